#include "core/prompter.h"

#include <gtest/gtest.h>

#include <string>

namespace brindle {
namespace {

// The command-line tool's prompter keeps what it showed for its report, but
// never more than a bounded record, however many boxes a command shows.
TEST(FirstChoicePrompter, KeepsABoundedRecordOfWhatItShowed) {
  FirstChoicePrompter p;
  Prompter& asked = p;
  const std::size_t shown = 3 * FirstChoicePrompter::kKeptTexts;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i % 2 == 0)
      asked.ok("message " + std::to_string(i));
    else
      EXPECT_TRUE(asked.okCancel("question " + std::to_string(i)));
  }
  ASSERT_EQ(p.shown().size(), FirstChoicePrompter::kKeptTexts);
  EXPECT_EQ(p.shown().front(), "message 0");
  EXPECT_EQ(p.shown().back(), "question " + std::to_string(FirstChoicePrompter::kKeptTexts - 1));
  EXPECT_EQ(p.omitted(), shown - FirstChoicePrompter::kKeptTexts);
  EXPECT_FALSE(p.attended());
}

}  // namespace
}  // namespace brindle
