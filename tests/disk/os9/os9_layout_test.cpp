#include "disk/os9/os9_layout.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

// LSN0 of a 35-track single-sided disk: 630 sectors, 18 per track, a map
// of 79 bytes, the root descriptor at LSN 2, disk id -2, named "DEMO".
Bytes Lsn0() {
  Bytes b(256, '\0');
  PutBigEndian(b, 0x00, 630, 3);
  b[0x03] = 18;
  PutBigEndian(b, 0x04, 79, 2);
  PutBigEndian(b, 0x06, 1, 2);
  PutBigEndian(b, 0x08, 2, 3);
  PutBigEndian(b, 0x0B, 0x1234, 2);
  b[0x0D] = '\xFF';
  PutBigEndian(b, 0x0E, 0xFFFE, 2);
  b[0x10] = 2;
  PutBigEndian(b, 0x11, 18, 2);
  PutBigEndian(b, 0x15, 700, 3);
  PutBigEndian(b, 0x18, 0x8000, 2);
  b.replace(0x1F, 4, "DEM\xCF");
  b[0x3F] = 'R';
  return b;
}

TEST(Os9Layout, IdentificationSectorFieldsByName) {
  const os9::IdSector id(Lsn0() + Bytes(512, 'x'));
  EXPECT_EQ(id.totalSectors(), 630);
  EXPECT_EQ(id.trackSectors(), 18);
  EXPECT_EQ(id.mapBytes(), 79);
  EXPECT_EQ(id.sectorsPerBit(), 1);
  EXPECT_EQ(id.rootLsn(), 2);
  EXPECT_EQ(id.owner(), 0x1234);
  EXPECT_EQ(id.attributes(), 0xFF);
  EXPECT_EQ(id.diskId(), -2);
  EXPECT_EQ(id.format(), 2);
  EXPECT_EQ(id.sectorsPerTrack(), 18);
  EXPECT_EQ(id.bootLsn(), 700);
  EXPECT_EQ(id.bootSize(), -32768);
  EXPECT_EQ(id.name().substr(0, 4), "DEM\xCF");
  EXPECT_EQ(id.rest().size(), 192u);
  EXPECT_EQ(id.rest()[0], 'R');
  EXPECT_EQ(id.systemSectors(), 2);
  EXPECT_EQ(id.bytes(), Lsn0());
}

// A short image gives a short sector whose missing fields read as 0; a
// change makes it a whole sector and touches only its own field.
TEST(Os9Layout, ShortIdentificationSectorReadsZeroAndGrowsOnChange) {
  os9::IdSector id(Lsn0().substr(0, 0x12));
  EXPECT_EQ(id.totalSectors(), 630);
  EXPECT_EQ(id.sectorsPerTrack(), 0);  // its second byte is missing
  EXPECT_EQ(id.bootLsn(), 0);
  EXPECT_TRUE(id.rest().empty());

  id.setDiskId(-3);
  id.setTotalSectors(0x123456);
  ASSERT_EQ(id.bytes().size(), 256u);
  EXPECT_EQ(id.diskId(), -3);
  EXPECT_EQ(id.totalSectors(), 0x123456);
  EXPECT_EQ(id.trackSectors(), 18);
  EXPECT_EQ(id.bytes().substr(0x12), Bytes(256 - 0x12, '\0'));
}

TEST(Os9Layout, DescriptorFieldsAndSegments) {
  Bytes fd(256, '\0');
  fd[0] = '\xBF';
  PutBigEndian(fd, 1, 7, 2);
  fd.replace(3, 5, "\x56\x0C\x1F\x17\x3B");
  fd[8] = 2;
  PutBigEndian(fd, 9, 0xFFFFFFFF, 4);
  fd.replace(16, 5, os9::Segment(0x010203, 0x0405));
  const os9::Descriptor d(fd);
  EXPECT_EQ(d.attributes(), 0xBF);
  EXPECT_EQ(d.owner(), 7);
  EXPECT_EQ(d.modified(), Bytes("\x56\x0C\x1F\x17\x3B"));
  EXPECT_EQ(d.links(), 2);
  EXPECT_EQ(d.size(), -1);
  EXPECT_EQ(d.segments().size(), 240u);
  EXPECT_EQ(os9::SegmentLsn(d.segments(), 0), 0x010203);
  EXPECT_EQ(os9::SegmentSectors(d.segments(), 0), 0x0405);
  EXPECT_TRUE(os9::Descriptor(fd.substr(0, 16)).segments().empty());
}

}  // namespace
}  // namespace brindle
