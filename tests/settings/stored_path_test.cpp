#include "settings/stored_path.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteAll;

TEST(StoredPath, Windows1252WhenEveryCharacterFitsElseTheSystemsOwnBytes) {
  struct Case {
    const char* Path;    // as the system names it (UTF-8)
    const char* Stored;  // in the settings file
  };
  const Case cases[] = {
      {"/home/a/GAME.DSK", "/home/a/GAME.DSK"},
      {"/pc\xC3\xA9/d\xC3\xB3s.dsk", "/pc\xE9/d\xF3s.dsk"},                    // pcé/dós.dsk
      {"/\xE2\x82\xAC/a.dsk", "/\x80/a.dsk"},                                  // €
      {"/\xE6\x97\xA5\xE6\x9C\xAC/a.dsk", "/\xE6\x97\xA5\xE6\x9C\xAC/a.dsk"},  // 日本
      {"/ni\xC3\xB1o/\xCE\xB1.dsk", "/ni\xC3\xB1o/\xCE\xB1.dsk"},  // niño/α: α has no form
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathToSettingsText(c.Path), c.Stored) << c.Path;
    EXPECT_EQ(PathFromSettingsText(c.Stored), c.Path) << c.Path;
  }
}

TEST(StoredPath, AWindows1252TextThatReadsAsUtf8NamesTheFileThatExists) {
  // "Ä€" in Windows-1252 is C4 80, which reads as UTF-8 "Ā" (no Windows-1252
  // form): the file that exists decides.
  TempDir dir;
  const std::string cp1252Name = "\xC3\x84\xE2\x82\xAC";  // Ä€, as the system names it
  const std::string utf8Name = "\xC4\x80";                // Ā
  const std::string stored = dir.path().string() + "/\xC4\x80";
  WriteAll(dir / cp1252Name, "x");
  EXPECT_EQ(PathToSettingsText((dir / cp1252Name).string()), stored);
  EXPECT_EQ(PathFromSettingsText(stored), (dir / cp1252Name).string());
  WriteAll(dir / utf8Name, "x");  // both exist: the UTF-8 reading wins
  EXPECT_EQ(PathFromSettingsText(stored), (dir / utf8Name).string());
  fs::remove(dir / cp1252Name);
  EXPECT_EQ(PathFromSettingsText(stored), (dir / utf8Name).string());
}

}  // namespace
}  // namespace brindle
