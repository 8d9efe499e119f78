// The image-inspect sector command, run as a separate program.
#include <gtest/gtest.h>

#include "support/decb_builder.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

TEST(InspectSector, PrintsTheDumpOfAClampedSector) {
  test::TempDir dir;
  test::DecbImageBuilder image(35);
  test::DecbFile file;
  file.Name = "HELLO";
  file.Ext = "TXT";
  file.Data = "AB\tC\r\nD";
  file.Granules = {0};
  image.addFile(file);
  test::WriteAll(dir / "a.dsk", image.image());
  const std::string path = "'" + (dir / "a.dsk").string() + "'";

  test::ProgramRun r = test::RunImageInspect("sector " + path + " 0 1");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_NE(r.Out.find("\"track\":0,\"sector\":1,\"granule\":\"0\",\"offset\":0,\"bytes\":256"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("\"lines\":[\"AB\\u0000C\\u0000\\u0000D"), std::string::npos) << r.Out;

  // Past the last track and sector: the last sector, on the directory track
  // numbering past granule 67.
  r = test::RunImageInspect("sector " + path + " 99 20");
  EXPECT_NE(r.Out.find("\"track\":34,\"sector\":18,\"granule\":\"67\""), std::string::npos)
      << r.Out;
  r = test::RunImageInspect("sector " + path + " 17 2");
  EXPECT_NE(r.Out.find("\"granule\":\"FAT\""), std::string::npos) << r.Out;

  EXPECT_EQ(test::RunImageInspect("sector " + path + " 1").Exit, 2);
}

TEST(InspectMap, DrawsTheMapAsAPicture) {
  test::TempDir dir;
  test::DecbImageBuilder image(35);
  test::DecbFile file;
  file.Name = "HELLO";
  file.Ext = "TXT";
  file.Data = "hello";
  file.Granules = {0};
  image.addFile(file);
  test::WriteAll(dir / "a.dsk", image.image());
  const std::string path = "'" + (dir / "a.dsk").string() + "'";
  const std::string out = (dir / "map.ppm").string();

  test::ProgramRun r = test::RunImageInspect("map " + path + " --out '" + out + "'");
  ASSERT_EQ(r.Exit, 0) << r.Out;
  EXPECT_NE(r.Out.find("\"width\":191,\"height\":49,\"ruler\":[\"Track 0-9\",\"10-19\","
                       "\"20-29\",\"30-34\"],\"fat\":\"193 255 255 "),
            std::string::npos)
      << r.Out;
  const Bytes ppm = test::ReadAll(out);
  const std::string header = "P6\n191 49\n255\n";
  ASSERT_EQ(ppm.size(), header.size() + 191 * 49 * 3);
  EXPECT_EQ(ppm.substr(0, header.size()), header);
  // The outline's corner, then granule 0 in the colour of a file.
  EXPECT_EQ(ppm.substr(header.size(), 3), Bytes(3, '\0'));
  const std::size_t cell = header.size() + (191 * 1 + 1) * 3;
  EXPECT_EQ(ppm.substr(cell, 3), Bytes("\x64\x64\xC8", 3));

  EXPECT_NE(r.Out.find("\"damaged\":[]"), std::string::npos) << r.Out;

  // Granule 20 marked used with no file in it: its nine sectors (track 10,
  // the second row) in the damage colour, and listed.
  image.setFat(20, 0xC1);
  test::WriteAll(dir / "a.dsk", image.image());
  r = test::RunImageInspect("map " + path + " --out '" + out + "'");
  ASSERT_EQ(r.Exit, 0) << r.Out;
  EXPECT_NE(r.Out.find("\"damaged\":[180,181,182,183,184,185,186,187,188]"), std::string::npos)
      << r.Out;
  const Bytes marked = test::ReadAll(out);
  EXPECT_EQ(marked.substr(header.size() + (191 * 13 + 1) * 3, 3), Bytes("\xFF\x00\xFF", 3));
  EXPECT_EQ(marked.substr(header.size() + (191 * 13 + 10) * 3, 3), Bytes("\x64\xC8\x64", 3));

  EXPECT_EQ(test::RunImageInspect("map " + path).Exit, 2);
}

}  // namespace
}  // namespace brindle
