// The image-inspect list command, run as a separate program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "support/dmk_builder.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

struct InspectRun {
  int Exit = -1;
  std::string Out;
};

InspectRun Inspect(const std::string& args) {
  InspectRun r;
  std::string cmd = std::string(BRINDLE_IMAGE_INSPECT) + " list " + args + " 2>/dev/null";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.Out.append(buf, n);
  int status = ::pclose(pipe);
  r.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(InspectList, PrintsTheImageAsJson) {
  test::TempDir dir;
  Bytes vdk("dk\x11\x00\x10\x10\x00\x00\x28\x01\x00", 11);
  vdk += static_cast<char>(5 << 3);
  vdk += "HELLO";
  vdk += Bytes(630 * 256, '\0');
  test::WriteAll(dir / "a.vdk", vdk);
  test::WriteAll(dir / "b.dmk", test::DmkBuilder(35).build());

  InspectRun v = Inspect("'" + (dir / "a.vdk").string() + "'");
  EXPECT_EQ(v.Exit, 0);
  EXPECT_NE(v.Out.find("\"container\":\"VDK\""), std::string::npos) << v.Out;
  EXPECT_NE(v.Out.find("\"headerLength\":17"), std::string::npos);
  EXPECT_NE(v.Out.find("\"entries\":["), std::string::npos);

  InspectRun d = Inspect("'" + (dir / "b.dmk").string() + "'");
  EXPECT_EQ(d.Exit, 0);
  EXPECT_NE(d.Out.find("\"container\":\"DMK\",\"headerLength\":16,\"dataLength\":161280"),
            std::string::npos)
      << d.Out;

  EXPECT_EQ(Inspect("'" + (dir / "missing.dsk").string() + "'").Exit, 1);
  EXPECT_EQ(Inspect("").Exit, 2);
}

TEST(InspectList, AnswersChooseTheHardDiskDrive) {
  test::TempDir dir;
  auto hd = dir / "hd.vhd";
  test::WriteAll(hd, "");
  std::filesystem::resize_file(hd, 94'371'840 + 10 * 161'280);
  InspectRun r = Inspect("'" + hd.string() + "' --answers 300,7");
  EXPECT_EQ(r.Exit, 0);
  EXPECT_NE(r.Out.find("\"offset\":95500800,\"length\":161280,\"partOfHardDisk\":true"),
            std::string::npos)
      << r.Out;
}

}  // namespace
}  // namespace brindle
