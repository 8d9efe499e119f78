// Checks over every kind of an enum whose texts exist in English and Spanish.
// Each such enum ends with a Count sentinel (not a kind: the number of kinds
// above it), so the walk from the first kind reaches a kind added anywhere.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/language_state.h"

namespace brindle::test {

inline LanguageState Section(const char* name) {
  LanguageState language;
  language.Section = name;
  return language;
}

inline LanguageState SpanishLanguage() { return Section("Spanish"); }

// Walks each kind from first up to the enum's Count; text(kind, language)
// gives the kind's text. Each has a text in both languages, the two differ,
// and a user's own language section speaks English.
template <typename Kind, typename Text>
void ExpectTextsInBothLanguages(Kind first, Text text) {
  const LanguageState unset;
  for (int k = static_cast<int>(first); k < static_cast<int>(Kind::Count); ++k) {
    SCOPED_TRACE(k);
    const std::string english(text(static_cast<Kind>(k), Section("English")));
    const std::string spanish(text(static_cast<Kind>(k), Section("Spanish")));
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(spanish.empty());
    EXPECT_NE(english, spanish);
    const std::string own(text(static_cast<Kind>(k), Section("Klingon")));
    const std::string none(text(static_cast<Kind>(k), unset));
    EXPECT_EQ(own, english);
    EXPECT_EQ(none, english);
  }
}

}  // namespace brindle::test
