#include "view/view_texts.h"

#include <gtest/gtest.h>

#include <array>

#include "support/kind_texts.h"

namespace brindle {
namespace {

constexpr std::array kViewTexts = {
    ViewText::Track,          ViewText::CurrentFile,      ViewText::OverlappingSectors,
    ViewText::UsedSectors,    ViewText::WronglyFree,      ViewText::FreeSectors,
    ViewText::DamagedSectors, ViewText::FreesLiveSectors, ViewText::AndMoreBefore,
    ViewText::AndMoreAfter,   ViewText::MarkFreeAnyway,
};
static_assert(test::CoversEveryKind(kViewTexts));

TEST(ViewTextOf, EveryKindHasItsTextInBothLanguages) {
  test::ExpectTextsInBothLanguages(kViewTexts, ViewTextOf);
  const LanguageState english;
  const LanguageState spanish = test::SpanishLanguage();
  EXPECT_EQ(ViewTextOf(ViewText::Track, english), "Track ");
  EXPECT_EQ(ViewTextOf(ViewText::Track, spanish), "Pista ");
  EXPECT_EQ(ViewTextOf(ViewText::UsedSectors, english), "Used sectors");
  EXPECT_EQ(ViewTextOf(ViewText::UsedSectors, spanish), "Sectores Usados");
}

}  // namespace
}  // namespace brindle
