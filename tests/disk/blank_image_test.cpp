// Blank images: their bytes, what our own analysis makes of them, what
// MAME's imgtool makes of them, and the choices that are refused.
#include "disk/blank_image.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/session.h"
#include "support/scripted_prompter.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::HaveImgtool;
using test::ReadAll;
using test::ScriptedPrompter;
using test::TempDir;
using test::WriteAll;

// Sets the four fields straight onto a default NewDiskChoices, without going through the Choose
// helpers that the later tests call.
NewDiskChoices Choices(ImageFormat format, FileSystem fs, int tracks, bool header) {
  NewDiskChoices c;
  c.Format = format;
  c.FileSystem = fs;
  c.Tracks = tracks;
  c.Header = header;
  return c;
}

// EXPECT_TRUE does not stop the test, so a refused choice records its Refusal text as the failure
// and still returns b.Image, which the refusal test expects to be empty.
Bytes Built(const NewDiskChoices& c) {
  BlankImage b = BuildBlankImage(c);
  EXPECT_TRUE(b) << b.Refusal;
  return b.Image;
}

// Each byte is cast to uint8_t before the compare because char may be signed, and a signed char
// never equals 0xFF.
std::size_t CountNotFF(std::string_view b) {
  std::size_t n = 0;
  for (char ch : b) n += static_cast<std::uint8_t>(ch) != 0xFF;
  return n;
}

// ---------------------------------------------------------------------------
// Bytes

TEST(BlankImage, DecbDiskIsEveryByteFF) {
  // The size is tracks × 18 sectors × 256 bytes, for example 35 × 18 × 256 = 161280 for the
  // smallest disk.
  for (int tracks : {35, 40, 80}) {
    Bytes image = Built(Choices(ImageFormat::DskJvc, kDecb, tracks, false));
    EXPECT_EQ(image.size(), static_cast<std::size_t>(tracks) * 18 * 256);
    EXPECT_EQ(CountNotFF(image), 0u) << tracks << " tracks";
  }
}

// 40 × 18 × 256 = 184320 bytes, and the two system sectors are the first sectors of tracks 20 and
// 16: 20 × 18 = 360 and 16 × 18 = 288.
TEST(BlankImage, DragonDosSystemSectorsOnTracks16And20) {
  Bytes image = Built(Choices(ImageFormat::DskJvc, kDragonDos, 40, false));
  ASSERT_EQ(image.size(), 184320u);
  for (std::size_t sector : {360u, 288u}) {
    const std::size_t at = sector * 256;
    // The last four bytes hold 40 and 18, and then 215 and 237, which are 255 − 40 and 255 − 18.
    EXPECT_EQ(ByteAt(image, at + 252), 40);
    EXPECT_EQ(ByteAt(image, at + 253), 18);
    EXPECT_EQ(ByteAt(image, at + 254), 215);
    EXPECT_EQ(ByteAt(image, at + 255), 237);
    // Sectors 288-305 and 360-377 used, every other bitmap bit free.
    for (std::size_t i = 0; i < 252; ++i) {
      // A set bit means a free sector, counted least significant bit first. Sectors 288–303 clear
      // bytes 36 and 37, and 304–305 clear the low two bits of byte 38, giving 0xFC. Track 20 does
      // the same in bytes 45–47. That makes six changed bitmap bytes plus the four trailer bytes
      // in each system sector, which is the 2 × (6 + 4) counted below.
      std::uint8_t expected = 0xFF;
      if (i == 36 || i == 37 || i == 45 || i == 46) expected = 0x00;
      if (i == 38 || i == 47) expected = 0xFC;
      EXPECT_EQ(ByteAt(image, at + i), expected) << "sector " << sector << " byte " << i;
    }
  }
  // Only the two system sectors hold anything but 0xFF.
  EXPECT_EQ(CountNotFF(image), 2u * (6 + 4));
}

// Two sides: 36 sectors per track, the system sectors at LSN 720 and 576.
// Only the 18 sectors of the bitmap and directory on each of tracks 16 and
// 20 are used, as imgtool and the reader count them.
TEST(BlankImage, TwoSidedDragonDosSystemSectors) {
  // The bitmap still has one bit per sector, now counting 36 sectors a track. Sectors 576–593 span
  // bytes 72, 73 and two bits of 74, and 720–737 span bytes 90, 91 and two bits of 92.
  NewDiskChoices c = Choices(ImageFormat::Vdk, kDragonDos, 40, true);
  ChooseSides(c, 2);
  const Bytes image = Built(c);
  ASSERT_EQ(image.size(), 12u + 368640u);
  // This is the side count at offset 9 of the 12-byte VDK header. The sector data starts after the
  // header, hence the 12 + sector × 256 offsets.
  EXPECT_EQ(image[9], 2);  // the VDK header's sides
  for (std::size_t sector : {720u, 576u}) {
    const std::size_t at = 12 + sector * 256;
    // The trailer is 0x28 = 40 tracks, 0x24 = 36 sectors, then 0xD7 and 0xDB, which are 255 − 40
    // and 255 − 36.
    EXPECT_EQ(image.substr(at + 252, 4), Bytes("\x28\x24\xD7\xDB"));
    for (std::size_t i = 0; i < 252; ++i) {
      std::uint8_t expected = 0xFF;
      if (i == 72 || i == 73 || i == 90 || i == 91) expected = 0x00;
      if (i == 74 || i == 92) expected = 0xFC;
      EXPECT_EQ(ByteAt(image, at + i), expected) << "sector " << sector << " byte " << i;
    }
  }
  // The count skips the 12 header bytes, whose values are not 0xFF.
  EXPECT_EQ(CountNotFF(image.substr(12)), 2u * (6 + 4));

  // The same disk as a DSK: no header of the box's kind, but the JVC bytes
  // that say 18 sectors a side and two sides.
  ChooseImageFormat(c, ImageFormat::DskJvc);
  // After the format and file system are chosen again, the test resets Tracks to 40 so that the
  // DSK really holds the same disk as the VDK above.
  ChooseFileSystem(c, kDragonDos);
  c.Tracks = 40;
  EXPECT_FALSE(c.Header);
  EXPECT_EQ(Built(c), Bytes("\x12\x02") + image.substr(12));
}

// Offset 8 of the header is the track count, 0x28 = 40, and offset 9 is the side count, 1, as the
// unformatted test also checks. Everything after the header must be byte for byte the plain DSK.
TEST(BlankImage, VdkHeaderIsARealHeaderAndTheSectorsFollowIt) {
  Bytes image = Built(Choices(ImageFormat::Vdk, kDragonDos, 40, true));
  ASSERT_EQ(image.size(), 12u + 184320u);
  EXPECT_EQ(image.substr(0, 12), Bytes("dk\x0C\x00\x10\x10\x00\x00\x28\x01\x00\x00", 12));
  const Bytes plain = Built(Choices(ImageFormat::DskJvc, kDragonDos, 40, false));
  EXPECT_EQ(image.substr(12), plain);
}

TEST(BlankImage, UnformattedImageIgnoresTheFileSystem) {
  // OS-9 is chosen on purpose: with Formatted false the result is all 0xFF anyway. The size is 80
  // tracks × 36 sectors × 256 bytes.
  NewDiskChoices c = Choices(ImageFormat::Vdk, kOs9, 80, true);
  c.Formatted = false;
  ChooseSides(c, 2);
  Bytes image = Built(c);
  ASSERT_EQ(image.size(), 12u + 80u * 36 * 256);
  EXPECT_EQ(ByteAt(image, 8), 80);
  EXPECT_EQ(ByteAt(image, 9), 2);
  EXPECT_EQ(CountNotFF(image.substr(12)), 0u);
}

// ---------------------------------------------------------------------------
// Refusals: nothing is built, and the reason is given.

TEST(BlankImage, ChoicesWithoutALayoutAreRefused) {
  // Says is a piece of text the refusal must contain, not the whole message.
  struct Case {
    const char* What;
    NewDiskChoices Choice;
    const char* Says;
  };
  // Each case starts from a default NewDiskChoices and applies one change, so the refusal comes
  // from that one change. The default itself builds, as DecbDiskIsTheDiskImgtoolCreates shows.
  const auto with = [](auto change) {
    NewDiskChoices c;
    change(c);
    return c;
  };
  const Case cases[] = {
      {"MDK", with([](auto& c) { ChooseImageFormat(c, ImageFormat::Mdk); }), "MDK"},
      {"VHD", with([](auto& c) { ChooseImageFormat(c, ImageFormat::VhdHardDisk); }), "VHD"},
      {"OS-9", with([](auto& c) { ChooseFileSystem(c, kOs9); }), "OS9"},
      {"FLEX", with([](auto& c) { ChooseFileSystem(c, kFlex); }), "FLEX"},
      {"512-byte sectors", with([](auto& c) { c.SectorBytes = 512; }), "256"},
      {"unformatted 128", with([](auto& c) {
         // The case is unformatted too, which shows the 256-byte sector rule applies even when no
         // file system is written.
         c.SectorBytes = 128;
         c.Formatted = false;
       }),
       "256"},
      {"DECB two sides", with([](auto& c) { ChooseSides(c, 2); }), "DECB"},
      {"DragonDOS 200 tracks", with([](auto& c) {
         ChooseImageFormat(c, ImageFormat::Vdk);
         c.Tracks = 200;
       }),
       "160"},
      {"DragonDOS two sides, 81 tracks", with([](auto& c) {
         ChooseImageFormat(c, ImageFormat::Vdk);
         ChooseSides(c, 2);
         c.Tracks = 81;
       }),
       "80 tracks of 36"},
      {"DragonDOS 20 sectors", with([](auto& c) {
         ChooseFileSystem(c, kDragonDos);
         c.Sectors = 20;
       }),
       "DragonDOS"},
      {"VDK without its header", with([](auto& c) {
         ChooseImageFormat(c, ImageFormat::Vdk);
         c.Header = false;
       }),
       "VDK"},
      {"DSK with a header", with([](auto& c) { c.Header = true; }), "DSK-JVC"},
      {"VDK header, 20 sectors", with([](auto& c) {
         // Even unformatted, 20 sectors is refused, and the refusal cites VDK rather than the file
         // system.
         ChooseImageFormat(c, ImageFormat::Vdk);
         c.Formatted = false;
         c.Sectors = 20;
       }),
       "VDK"},
      {"DECB 98 tracks", with([](auto& c) { c.Tracks = 98; }), "97"},
      {"tracks 300", with([](auto& c) { c.Tracks = 300; }), "Tracks"},
      {"tracks 34", with([](auto& c) { c.Tracks = 34; }), "Tracks"},
      {"sectors 0", with([](auto& c) {
         // Sectors = 0 is refused even with Formatted false.
         c.Sectors = 0;
         c.Formatted = false;
       }),
       "Sectors"},
  };
  // NewDiskRefusal must return exactly the same text that BuildBlankImage reports, so the check
  // and the build agree for every case.
  for (const Case& k : cases) {
    BlankImage b = BuildBlankImage(k.Choice);
    EXPECT_FALSE(b) << k.What;
    EXPECT_TRUE(b.Image.empty()) << k.What;
    EXPECT_NE(b.Refusal.find(k.Says), std::string::npos) << k.What << ": " << b.Refusal;
    EXPECT_EQ(NewDiskRefusal(k.Choice), b.Refusal);
  }
}

// ---------------------------------------------------------------------------
// Our own analysis reads every image New offers as an empty disk.

struct Analysed {
  int FileSystem;
  int Entries;
  std::int64_t FreeBytes;
};

// The image is opened in a fresh Session, and the file system, entry count and free space are read
// back from the analysed disk.
Analysed Analyse(const Bytes& image) {
  ScriptedPrompter prompter;  // a blank image raises no report
  Session s(prompter);
  OpenImage(s, image);
  Analysed a{s.Disk.FileSystemType, s.Disk.EntryCount, 0};
  if (a.FileSystem == kDecb) {
    // For DECB, each AllocMap byte of 0xFF is a free granule worth 2304 bytes (9 × 256). A blank
    // DECB disk shows 68 of them whatever its track count.
    for (char g : s.Disk.AllocMap) a.FreeBytes += static_cast<std::uint8_t>(g) == 0xFF ? 2304 : 0;
  } else if (a.FileSystem == kDragonDos) {
    // For DragonDOS, each set bit n of byte n / 8 is one free 256-byte sector. The loop stops at
    // the disk's sector count or the end of the map, whichever comes first.
    const std::int64_t sectors = std::int64_t{s.Disk.Tracks} * s.Disk.SectorsPerTrack;
    for (std::int64_t n = 0; n < sectors && n / 8 < std::int64_t(s.Disk.AllocMap.size()); ++n)
      a.FreeBytes += (ByteAt(s.Disk.AllocMap, n / 8) >> (n % 8) & 1) ? 256 : 0;
  }
  return a;
}

TEST(BlankImage, EveryOfferedDiskAnalysesAsAnEmptyDiskOfItsFileSystem) {
  struct Case {
    ImageFormat Format;
    FileSystem Fs;
    int Tracks;
    int ExpectedFs;
    std::int64_t FreeBytes;
    int Sides = 1;
  };
  // For DragonDOS, 36 sectors (18 on each system track) are used. For example, 40 × 18 − 36 = 684
  // sectors × 256 = 175104 bytes free.
  const Case cases[] = {
      {ImageFormat::DskJvc, kDecb, 35, kDecb, 68 * 2304},
      {ImageFormat::DskJvc, kDecb, 40, kDecb, 68 * 2304},
      {ImageFormat::DskJvc, kDecb, 80, kDecb, 68 * 2304},
      {ImageFormat::Vdk, kDecb, 35, kDecb, 68 * 2304},
      {ImageFormat::DskJvc, kDragonDos, 40, kDragonDos, (40 * 18 - 36) * 256},
      {ImageFormat::DskJvc, kDragonDos, 80, kDragonDos, (80 * 18 - 36) * 256},
      {ImageFormat::Vdk, kDragonDos, 35, kDragonDos, (35 * 18 - 36) * 256},
      {ImageFormat::Vdk, kDragonDos, 40, kDragonDos, (40 * 18 - 36) * 256},
      {ImageFormat::Vdk, kDragonDos, 80, kDragonDos, (80 * 18 - 36) * 256},
      // Double-sided: only the 18 system sectors of tracks 16 and 20 are used.
      {ImageFormat::DskJvc, kDragonDos, 40, kDragonDos, (40 * 36 - 36) * 256, 2},
      {ImageFormat::DskJvc, kDragonDos, 80, kDragonDos, (80 * 36 - 36) * 256, 2},
      {ImageFormat::Vdk, kDragonDos, 40, kDragonDos, (40 * 36 - 36) * 256, 2},
      {ImageFormat::Vdk, kDragonDos, 80, kDragonDos, (80 * 36 - 36) * 256, 2},
  };
  for (const Case& k : cases) {
    NewDiskChoices c;
    ChooseImageFormat(c, k.Format);
    ChooseFileSystem(c, k.Fs);
    ChooseSides(c, k.Sides);
    c.Tracks = k.Tracks;
    // A DSK with Header set is refused by the refusal test, so each DSK case clears it.
    if (k.Format == ImageFormat::DskJvc) c.Header = false;
    const Analysed a = Analyse(Built(c));
    SCOPED_TRACE(std::string(kImageFormatCaptions[int(k.Format)]) + " " +
                 std::string(kFileSystemCaptions[int(k.Fs)]) + " " + std::to_string(k.Tracks));
    EXPECT_EQ(a.FileSystem, k.ExpectedFs);
    EXPECT_EQ(a.Entries, 0);
    EXPECT_EQ(a.FreeBytes, k.FreeBytes);
  }
}

// ---------------------------------------------------------------------------
// MAME's imgtool, an independent reader, sees the same empty disks.

// imgtool's messages go with its listing, to show when a check fails.
bool Shell(const TempDir& dir, const std::string& command, std::string* out = nullptr) {
  return test::RunShell(dir.path(), command, out, test::Stderr::Merge);
}

// "N File(s) ... M bytes free" from imgtool's listing; -1 when absent.
std::pair<long, long> FilesAndFree(const std::string& listing) {
  // The non-greedy .*? takes the nearest "bytes free", and '.' does not cross a line break, so
  // both numbers must sit on one line. For example, "0 File(s) 175104 bytes free" gives {0,
  // 175104}.
  std::smatch m;
  if (!std::regex_search(listing, m, std::regex(R"((\d+) File\(s\).*?(\d+) bytes free)")))
    return {-1, -1};
  return {std::stol(m[1]), std::stol(m[2])};
}

TEST(BlankImageImgtool, ImgtoolListsAnEmptyDiskWithAllItsSpaceFree) {
  // These cases depend on an outside tool, so they are skipped rather than failed where it is
  // absent.
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  struct Case {
    ImageFormat Format;
    FileSystem Fs;
    int Tracks;
    const char* Driver;
    long FreeBytes;
    int Sides = 1;
  };
  // The free byte counts match the analysis table above. For example, (80 × 36 − 36) × 256 =
  // 728064 for an 80-track two-sided disk.
  const Case cases[] = {
      {ImageFormat::DskJvc, kDecb, 35, "coco_jvc_rsdos", 156672},
      {ImageFormat::DskJvc, kDragonDos, 40, "coco_jvc_dgndos", 175104},
      {ImageFormat::Vdk, kDragonDos, 40, "coco_vdk_dgndos", 175104},
      {ImageFormat::Vdk, kDragonDos, 80, "coco_vdk_dgndos", 359424},
      {ImageFormat::DskJvc, kDragonDos, 40, "coco_jvc_dgndos", 359424, 2},
      {ImageFormat::DskJvc, kDragonDos, 80, "coco_jvc_dgndos", 728064, 2},
      {ImageFormat::Vdk, kDragonDos, 40, "coco_vdk_dgndos", 359424, 2},
      {ImageFormat::Vdk, kDragonDos, 80, "coco_vdk_dgndos", 728064, 2},
  };
  // One directory serves every case, and blank.img is overwritten by each build.
  TempDir dir;
  for (const Case& k : cases) {
    NewDiskChoices c;
    ChooseImageFormat(c, k.Format);
    ChooseFileSystem(c, k.Fs);
    ChooseSides(c, k.Sides);
    c.Tracks = k.Tracks;
    if (k.Format == ImageFormat::DskJvc) c.Header = false;
    WriteAll(dir / "blank.img", Built(c));
    std::string listing;
    ASSERT_TRUE(Shell(dir, std::string("imgtool dir ") + k.Driver + " blank.img", &listing))
        << k.Driver << "\n"
        << listing;
    EXPECT_EQ(FilesAndFree(listing), std::make_pair(0L, k.FreeBytes)) << k.Driver << "\n"
                                                                      << listing;
    // And it takes a file.
    WriteAll(dir / "hello.bin", "HELLO");
    // Only the success of the put is checked, not where the file lands on the disk.
    EXPECT_TRUE(Shell(
        dir, std::string("imgtool put ") + k.Driver + " blank.img hello.bin HELLO.BIN", &listing))
        << k.Driver << "\n"
        << listing;
  }
}

TEST(BlankImageImgtool, DecbDiskIsTheDiskImgtoolCreates) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  std::string out;
  ASSERT_TRUE(Shell(dir, "imgtool create coco_jvc_rsdos theirs.dsk", &out)) << out;
  // A default NewDiskChoices must build exactly the file that imgtool's coco_jvc_rsdos create
  // writes.
  EXPECT_EQ(ReadAll(dir / "theirs.dsk"), Built(NewDiskChoices{}));
}

TEST(BlankImageImgtool, EveryOtherDiskNewMakesOpensInImgtool) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  struct Case {
    const char* What;
    ImageFormat Format;
    int Sides;
    int Tracks;
    bool Formatted;
    const char* Driver;
  };
  // Only an empty listing is required here, not a free byte count. The unformatted two-sided
  // images are still listed through the rsdos drivers.
  const Case cases[] = {
      {"VDK DECB", ImageFormat::Vdk, 1, 35, true, "coco_vdk_rsdos"},
      {"DSK DECB 80", ImageFormat::DskJvc, 1, 80, true, "coco_jvc_rsdos"},
      {"DSK unformatted, two sides", ImageFormat::DskJvc, 2, 40, false, "coco_jvc_rsdos"},
      {"VDK unformatted, two sides", ImageFormat::Vdk, 2, 40, false, "coco_vdk_rsdos"},
  };
  TempDir dir;
  for (const Case& k : cases) {
    NewDiskChoices c;
    ChooseImageFormat(c, k.Format);
    ChooseFileSystem(c, kDecb);
    ChooseSides(c, k.Sides);
    c.Tracks = k.Tracks;
    c.Formatted = k.Formatted;
    WriteAll(dir / "blank.img", Built(c));
    std::string listing;
    ASSERT_TRUE(Shell(dir, std::string("imgtool dir ") + k.Driver + " blank.img", &listing))
        << k.What << "\n"
        << listing;
    // Just the file count is compared. A missing summary line gives −1 and fails.
    EXPECT_EQ(FilesAndFree(listing).first, 0) << k.What << "\n" << listing;
  }
}

}  // namespace
}  // namespace brindle
