#include "disk/containers/vdk_container.h"

#include <gtest/gtest.h>

#include "disk/blank_image.h"

namespace brindle {
namespace {

// A header as PC-Dragon writes it, with a name and two bytes of compression
// variables: its fields read by name, and built again from them it is the
// same bytes.
TEST(VdkHeader, ParsesFieldsAndBuildsTheSameBytes) {
  const Bytes header = Bytes("dk\x13\x00\x10\x10\x58\x02\x28\x02\x00", 11) +
                       static_cast<char>((5 << 3) | 0) + "DISK1" + Bytes("\x01\x02", 2);
  const VdkHeader h = VdkHeader::Parse(header + Bytes(256, '\xE5'));
  EXPECT_EQ(h.Length, 19u);
  EXPECT_EQ(h.Version, 0x10);
  EXPECT_EQ(h.SourceId, 0x58);
  EXPECT_EQ(h.SourceVersion, 2);
  EXPECT_EQ(h.Tracks, 40);
  EXPECT_EQ(h.Sides, 2);
  EXPECT_EQ(h.Compression, 0);
  EXPECT_EQ(h.DiskName, "DISK1");
  EXPECT_EQ(h.Rest, Bytes("\x01\x02", 2));
  EXPECT_EQ(h.Build(), header);
}

TEST(VdkHeader, NewDiskHeaderReadsBackItsGeometry) {
  const Bytes built = MakeVdkHeader(80, 2);
  EXPECT_EQ(built, Bytes("dk\x0C\x00\x10\x10\x00\x00\x50\x02\x00\x00", 12));
  const VdkSplit split = SplitVdk(built + Bytes(80 * 36 * 256, '\xFF'));
  EXPECT_EQ(split.Header, built);
  EXPECT_EQ(split.Sides, 2);
  EXPECT_EQ(split.Data.size(), 80u * 36 * 256);
  EXPECT_EQ(VdkHeader::Parse(built).Tracks, 80);
}

}  // namespace
}  // namespace brindle
