// Checks over every kind of an enum whose texts exist in English and Spanish:
// each kind from the first to kLast has a text in both, and they differ.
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

// Walks each kind from first to last, so a kind added before an enum's kLast
// is walked too; text(kind, language) gives the kind's text.
template <typename Kind, typename Text>
void ExpectBothLanguages(Kind first, Kind last, Text text) {
  for (int k = static_cast<int>(first); k <= static_cast<int>(last); ++k) {
    SCOPED_TRACE(k);
    const std::string english = text(static_cast<Kind>(k), Section("English"));
    const std::string spanish = text(static_cast<Kind>(k), Section("Spanish"));
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(spanish.empty());
    EXPECT_NE(english, spanish);
    // A user's own language section speaks English.
    EXPECT_EQ(text(static_cast<Kind>(k), Section("Klingon")), english);
  }
}

}  // namespace brindle::test
