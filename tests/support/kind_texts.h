// Walks every kind of a subsystem's texts: each gives a text in English and
// one in Spanish, and the two differ.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/language_state.h"

namespace brindle::test {

inline LanguageState SpanishLanguage() {
  LanguageState spanish;
  spanish.Section = "Spanish";
  return spanish;
}

// True when the list holds as many kinds as the enum's Count sentinel counts.
template <typename Kind, std::size_t N>
constexpr bool CoversEveryKind(const std::array<Kind, N>&) {
  return N == static_cast<std::size_t>(Kind::Count);
}

// `text(kind, language)` is the text under test; the kinds are every kind of
// the enum, tied to its count sentinel by the caller's static_assert.
template <typename Kind, std::size_t N, typename TextOf>
void ExpectTextsInBothLanguages(const std::array<Kind, N>& kinds, TextOf text) {
  const LanguageState english;
  const LanguageState spanish = SpanishLanguage();
  for (Kind kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string en(text(kind, english));
    const std::string es(text(kind, spanish));
    EXPECT_FALSE(en.empty());
    EXPECT_FALSE(es.empty());
    EXPECT_NE(en, es);
  }
}

}  // namespace brindle::test
