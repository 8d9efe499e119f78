/*
 * Checks the view texts in English and Spanish: the shared helper runs over the kinds starting
 * from ViewText::Track, then the Track and UsedSectors wordings are pinned exactly, including
 * Track's trailing space.
 */
#include "view/view_texts.h"

#include <gtest/gtest.h>

#include "support/kind_texts.h"

namespace brindle {
namespace {

TEST(ViewTextOf, EveryKindHasItsTextInBothLanguages) {
  test::ExpectTextsInBothLanguages(ViewText::Track, ViewTextOf);
  const LanguageState english;
  const LanguageState spanish = test::SpanishLanguage();
  EXPECT_EQ(ViewTextOf(ViewText::Track, english), "Track ");
  EXPECT_EQ(ViewTextOf(ViewText::Track, spanish), "Pista ");
  EXPECT_EQ(ViewTextOf(ViewText::UsedSectors, english), "Used sectors");
  EXPECT_EQ(ViewTextOf(ViewText::UsedSectors, spanish), "Sectores Usados");
}

}  // namespace
}  // namespace brindle
