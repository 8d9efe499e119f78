// The image-inspect list command, run as a separate program.
#include <gtest/gtest.h>

#include "support/decb_builder.h"
#include "support/dmk_builder.h"
#include "support/os9_builder.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::ProgramRun;

// Each call runs the list command; an empty argument leaves it with no image, which exits with 2
// below.
ProgramRun Inspect(const std::string& args) { return test::RunImageInspect("list " + args); }

TEST(InspectList, PrintsTheImageAsJson) {
  test::TempDir dir;
  // Eleven fixed bytes, one computed byte and the five characters of HELLO make the 17-byte header
  // the JSON must report, followed by 630 sectors of 256 bytes.
  Bytes vdk("dk\x11\x00\x10\x10\x00\x00\x28\x01\x00", 11);
  vdk += static_cast<char>(5 << 3);
  vdk += "HELLO";
  vdk += Bytes(630 * 256, '\0');
  test::WriteAll(dir / "a.vdk", vdk);
  test::WriteAll(dir / "b.dmk", test::DmkBuilder(35).build());

  ProgramRun v = Inspect("'" + (dir / "a.vdk").string() + "'");
  EXPECT_EQ(v.Exit, 0);
  EXPECT_NE(v.Out.find("\"container\":\"VDK\""), std::string::npos) << v.Out;
  EXPECT_NE(v.Out.find("\"headerLength\":17"), std::string::npos);
  EXPECT_NE(v.Out.find("\"entries\":["), std::string::npos);

  ProgramRun d = Inspect("'" + (dir / "b.dmk").string() + "'");
  EXPECT_EQ(d.Exit, 0);
  // 35 tracks of 18 sectors of 256 bytes give the 161,280 data bytes after the DMK's 16-byte
  // header.
  EXPECT_NE(d.Out.find("\"container\":\"DMK\",\"headerLength\":16,\"dataLength\":161280"),
            std::string::npos)
      << d.Out;

  // A missing image exits with 1, while a command with no image at all exits with 2.
  EXPECT_EQ(Inspect("'" + (dir / "missing.dsk").string() + "'").Exit, 1);
  EXPECT_EQ(Inspect("").Exit, 2);
}

// What image-inspect prints is part of its result: output it could not
// write fails the command; a path in another encoding than UTF-8 is escaped,
// so the output stays JSON; messages end their lines with LF; an empty file
// is no image.
TEST(InspectList, ExitsAndOutputAreHonest) {
  test::TempDir dir;
  const std::string image = "'" + (dir / "a.dsk").string() + "'";
  test::WriteAll(dir / "a.dsk", test::DecbImageBuilder(35).image());
  test::WriteAll(dir / "put.bin", "data");
  test::WriteAll(dir / "caf\xE9.dsk", test::DecbImageBuilder(35).image());
  test::Os9ImageBuilder os9(630);
  // The builder's image is 630 sectors, but the file holds 640 sectors' worth of bytes, and the
  // listing must take the 640.
  test::WriteAll(dir / "long.os9", os9.build(640 * 256));  // asks which size to take
  test::WriteAll(dir / "empty.dsk", "");

  struct Case {
    std::string Args;
    int Exit;
    std::string Said;     // a part of stderr
    std::string Printed;  // a part of stdout
  };
  // Writing to /dev/full fails, so the first two cases check that a failed write of the output
  // ends with exit 1 and a message in the chosen language.
  const Case cases[] = {
      {"list " + image + " >/dev/full", 1, "image-inspect: its output could not be written", ""},
      {"--language Spanish put " + image + " '" + (dir / "put.bin").string() + "' --out '" +
           (dir / "b.dsk").string() + "' >/dev/full",
       1, "image-inspect: no se pudo escribir su salida", ""},
      {"list '" + (dir / "caf\xE9.dsk").string() + "'", 0, "", "caf\\udce9.dsk\""},
      {"list '" + (dir / "long.os9").string() + "'", 0, "By the virtual file: 640 sectors",
       "\"totalSectors\":640"},
      {"list '" + (dir / "empty.dsk").string() + "'", 1,
       "The file is empty: it holds no disk image.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args);
    const std::string err = (dir / "stderr.txt").string();
    // Standard error goes to its own file, so it can be checked apart from standard output and
    // searched for a carriage return.
    const ProgramRun run = test::RunImageInspect(c.Args + " 2>'" + err + "'", test::Stderr::Keep);
    const Bytes said = test::ReadAll(err);
    EXPECT_EQ(run.Exit, c.Exit) << said;
    EXPECT_NE(said.find(c.Said), std::string::npos) << said;
    EXPECT_EQ(said.find('\r'), std::string::npos) << said;
    EXPECT_NE(run.Out.find(c.Printed), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find('\xE9'), std::string::npos);
  }
}

TEST(InspectList, PrintsWhereEachRecordLies) {
  test::TempDir dir;
  test::DecbImageBuilder image(35);
  test::DecbFile file;
  file.Name = "SPLIT";
  file.Ext = "BIN";
  file.Data = Bytes(4 * 2304, 'x');
  // Four granules of 2,304 bytes, each nine sectors: 33 is the second half of track 16 (LSN 297),
  // 34 and 35 are adjacent and merge into one extent of 18 sectors at LSN 324, and 2 starts at LSN
  // 18.
  file.Granules = {33, 34, 35, 2};
  image.addFile(file);
  test::WriteAll(dir / "a.dsk", image.image());

  ProgramRun r = Inspect("'" + (dir / "a.dsk").string() + "'");
  EXPECT_EQ(r.Exit, 0);
  // Granule 33 ends track 16; 34 and 35 are track 18, past the directory.
  EXPECT_NE(r.Out.find("\"extents\":[[297,9],[324,18],[18,9]]"), std::string::npos) << r.Out;
}

TEST(InspectList, AnswersChooseTheHardDiskDrive) {
  test::TempDir dir;
  auto hd = dir / "hd.vhd";
  test::WriteAll(hd, "");
  // The file is 94,371,840 bytes plus room for ten drives of 161,280 bytes; answering 7 places the
  // drive at 94,371,840 + 7 × 161,280 = 95,500,800.
  std::filesystem::resize_file(hd, 94'371'840 + 10 * 161'280);
  ProgramRun r = Inspect("'" + hd.string() + "' --answers 300,7");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_NE(r.Out.find("\"offset\":95500800,\"length\":161280,\"partOfHardDisk\":true"),
            std::string::npos)
      << r.Out;
}

}  // namespace
}  // namespace brindle
