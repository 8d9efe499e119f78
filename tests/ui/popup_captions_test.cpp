/*
 * Builds PC-list popup captions from base texts. A single chosen file is named after each base and
 * several are counted with the suffix, "-" passes unchanged, Convert and Save gain "To", and Save
 * also "Virtual".
 */
#include "ui/popup_captions.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

const std::vector<std::string> kBases = {"View", "Edit",    "Edit HEX", "Paint",
                                         "-",    "Convert", "Save",     "Delete"};

TEST(PcListPopupCaptionsTest, OneFileIsNamedSeveralAreCounted) {
  auto one = PcListPopupCaptions(kBases, {"FOO.BAS"}, " Files", "To");
  EXPECT_EQ(one[0], "View  FOO.BAS");
  EXPECT_EQ(one[4], "-");
  EXPECT_EQ(one[5], "Convert  FOO.BAS To");
  EXPECT_EQ(one[6], "Save  FOO.BAS To Virtual");
  EXPECT_EQ(one[7], "Delete  FOO.BAS");
  auto three = PcListPopupCaptions(kBases, {"A", "B", "C"}, " Files", "To");
  EXPECT_EQ(three[0], "View  3 Files");
  EXPECT_EQ(three[6], "Save  3 Files To Virtual");
}

}  // namespace
}  // namespace brindle
