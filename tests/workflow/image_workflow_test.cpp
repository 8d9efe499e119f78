#include "workflow/image_workflow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "support/decb_builder.h"
#include "support/dmk_builder.h"
#include "support/foreign_disk.h"
#include "support/kind_texts.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::ReadAll;
using test::ScriptedPrompter;
using test::TempDir;
using test::WriteAll;

Bytes DecbWithOneFile() {
  test::DecbImageBuilder b;
  b.addFile({"HELLO", "BIN", Bytes(300, 'h')});
  return b.image();
}

TEST(ImageChangeState, HeaderAndDataAreComparedWithTheSavedFile) {
  ScriptedPrompter prompter;
  Session s(prompter);
  s.Disk.ImageHeader = "HD";
  s.Disk.DiskData = "abc";
  s.Disk.DiskData.keepAsSaved("HDabc");
  EXPECT_FALSE(IsDirty(s));

  struct Case {
    const char* what;
    void (*change)(DiskInfo&);
  };
  const Case cases[] = {
      {"a data byte", [](DiskInfo& d) { d.DiskData.edit()[1] = 'X'; }},
      {"a header byte", [](DiskInfo& d) { d.ImageHeader = "HE"; }},
      {"the data's length", [](DiskInfo& d) { d.DiskData.edit() += 'd'; }},
      {"the split of header and data",
       [](DiskInfo& d) { d.ImageHeader = "HDa", d.DiskData = "bc"; }},
      {"a record only (reaches the image on commit)", [](DiskInfo& d) { d.RecordsChanged = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session changed(prompter);
    changed.Disk = s.Disk;
    c.change(changed.Disk);
    // Header and data split differently still equal the saved file as a
    // whole: only what would be written counts.
    EXPECT_EQ(IsDirty(changed), std::string(c.what) != "the split of header and data");
  }
}

TEST(ImageChangeState, DmkImageIsComparedWithItsSectorsAsOpened) {
  FirstChoicePrompter prompter;  // the reader may report on the marker bytes
  Session s(prompter);
  const Bytes file = test::DmkBuilder(35).build();
  OpenImage(s, file);
  ASSERT_TRUE(IsDmkImage(s));
  ASSERT_NE(s.Disk.ImageHeader + s.Disk.DiskData, file);
  EXPECT_FALSE(IsDirty(s));  // the track file never equals the converted sectors

  const Bytes opened = s.Disk.DiskData;
  s.Disk.DiskData.edit()[300] ^= 1;
  EXPECT_TRUE(IsDirty(s));
  ASSERT_TRUE(RevertImage(s));
  EXPECT_EQ(s.Disk.DiskData, opened);
  EXPECT_FALSE(IsDirty(s));

  s.Disk.ImageHeader[5] ^= 1;
  EXPECT_TRUE(IsDirty(s));
}

TEST(ImageOpening, OpenImageFileReadsAnalysesAndKeepsTheSource) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  ASSERT_TRUE(OpenImageFile(s, dir / "disk.dsk"));
  EXPECT_EQ(s.Disk.EntryCount, 1);
  EXPECT_EQ(s.DirEntries[0].FullName, "HELLO.BIN");
  EXPECT_EQ(s.Source.Path, dir / "disk.dsk");
  EXPECT_EQ(s.Disk.DiskData.saved(), DecbWithOneFile());
  EXPECT_FALSE(IsDirty(s));

  // A file that cannot be read leaves the open image as it was.
  prompter.expectOk();
  EXPECT_FALSE(OpenImageFile(s, dir / "missing.dsk"));
  EXPECT_EQ(s.Disk.EntryCount, 1);
  EXPECT_EQ(s.Source.Path, dir / "disk.dsk");
}

TEST(ImageSaving, SaveImageToWritesTheImageThatThenBelongsToTheNewFile) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  ASSERT_TRUE(OpenImageFile(s, dir / "disk.dsk"));
  s.Disk.RecordsChanged = true;
  int commits = 0;
  const SaveOutcome saved = SaveImageTo(s, dir / "copy.dsk", [&](Session&) {
    ++commits;
    CommitOutcome c;
    c.Written = true;
    return c;
  });
  ASSERT_TRUE(saved);
  EXPECT_EQ(commits, 1);
  EXPECT_TRUE(saved.Commit.Written);
  EXPECT_EQ(ReadAll(dir / "copy.dsk"), DecbWithOneFile());
  EXPECT_EQ(s.Source.Path, dir / "copy.dsk");
  EXPECT_EQ(s.Disk.PcFolder, dir.path().string());
  EXPECT_FALSE(IsDirty(s));
}

TEST(ImageSaving, ARefusedCommitWritesNothing) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  ASSERT_TRUE(OpenImageFile(s, dir / "disk.dsk"));
  s.Disk.DiskData.edit()[0] = 'x';
  prompter.expectOk("cannot be written");
  const SaveOutcome saved = SaveImageTo(s, dir / "copy.dsk", [](Session&) {
    CommitOutcome c;
    c.Refused = true;
    c.Reason = "the records cannot be written";
    return c;
  });
  EXPECT_FALSE(saved);
  EXPECT_TRUE(saved.Refused);
  EXPECT_FALSE(std::filesystem::exists(dir / "copy.dsk"));
  EXPECT_EQ(s.Source.Path, dir / "disk.dsk");
  EXPECT_TRUE(IsDirty(s));
}

TEST(ImageSaving, GivingUpOnAFailedWriteAsksNothing) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  std::filesystem::create_directory(dir / "folder.dsk");
  ScriptedPrompter prompter;
  Session s(prompter);
  ASSERT_TRUE(OpenImageFile(s, dir / "disk.dsk"));
  // A folder is refused before anything is written; the caller reports it.
  const SaveOutcome saved = SaveImageTo(s, dir / "folder.dsk", {}, DeniedAccess::GiveUp);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(saved.Refused);
  EXPECT_FALSE(saved.Error.empty());
  EXPECT_EQ(s.Source.Path, dir / "disk.dsk");
}

// Another program wrote the file after it was opened (imgtool putting a file
// into it, say): a save over it asks first, and No writes nothing. Whatever
// shows the change counts: the size, the modification time, or the file
// itself (replaced by another of the same size and time).
TEST(ImageSaving, ASaveAsksBeforeWritingOverWhatAnotherProgramWrote) {
  namespace fs = std::filesystem;
  struct Case {
    const char* What;
    const char* Language;
    void (*Change)(const fs::path&);
    const char* Asked;
  };
  static const auto kLater = [](const fs::path& p) {
    fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5));
  };
  for (const Case& c : std::vector<Case>{
           {"written in place, same size", "English",
            [](const fs::path& p) {
              Bytes b = ReadAll(p);
              b[200] = 'O';
              WriteAll(p, b);  // not atomic: the same file
              kLater(p);
            },
            "Another program has changed the file"},
           {"grown", "Spanish", [](const fs::path& p) { WriteAll(p, ReadAll(p) + "more"); },
            "Otro programa ha modificado el archivo"},
           {"replaced by another file of the same size and time", "English",
            [](const fs::path& p) {
              const auto when = fs::last_write_time(p);
              Bytes b = ReadAll(p);
              b[200] = 'O';
              WriteAll(p.string() + ".new", b);
              fs::last_write_time(p.string() + ".new", when);
              fs::rename(p.string() + ".new", p);
            },
            "Save anyway?"},
       }) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    const fs::path path = dir / "disk.vdk";
    WriteAll(path, DecbWithOneFile());
    ScriptedPrompter prompter;
    Session s(prompter);
    s.Language.Section = c.Language;
    ASSERT_TRUE(OpenImageFile(s, path));
    s.Disk.DiskData.edit()[100] = 'x';
    c.Change(path);
    const Bytes theirs = ReadAll(path);

    prompter.expectYesNoDefaultNo(c.Asked, false);
    const SaveOutcome kept = SaveImageTo(s, path, {});
    EXPECT_FALSE(kept);
    EXPECT_TRUE(kept.Refused);
    prompter.expectYesNoDefaultNo(c.Asked, false);
    EXPECT_FALSE(SaveImage(s, {}));
    EXPECT_EQ(ReadAll(path), theirs);
    EXPECT_TRUE(IsDirty(s));

    prompter.expectYesNoDefaultNo(c.Asked, true);
    ASSERT_TRUE(SaveImage(s, {}));
    EXPECT_EQ(ReadAll(path), s.Disk.DiskData);
    // The file as saved is what the next save compares with.
    s.Disk.DiskData.edit()[101] = 'y';
    ASSERT_TRUE(SaveImage(s, {}));
    EXPECT_TRUE(prompter.done());
  }
}

// Unchanged since the last save, or saved as another file: nothing is asked.
TEST(ImageSaving, AnUnchangedFileOrAnotherFileIsWrittenWithoutAQuestion) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  ASSERT_TRUE(OpenImageFile(s, dir / "disk.dsk"));
  s.Disk.DiskData.edit()[100] = 'x';
  ASSERT_TRUE(SaveImage(s, {}));
  s.Disk.DiskData.edit()[100] = 'z';
  ASSERT_TRUE(SaveImageTo(s, dir / "disk.dsk", {}));
  WriteAll(dir / "disk.dsk", "another program's");
  s.Disk.DiskData.edit()[100] = 'w';
  ASSERT_TRUE(SaveImageTo(s, dir / "copy.dsk", {}));
  EXPECT_EQ(ReadAll(dir / "disk.dsk"), "another program's");
  EXPECT_EQ(ReadAll(dir / "copy.dsk"), s.Disk.DiskData);
}

// Save with nothing changed writes nothing: the file keeps its bytes, its
// time and its identity, a disk of another machine (open for viewing only)
// as much as a sound one. A change is written as ever.
TEST(ImageSaving, ASaveWithNothingChangedLeavesTheFileAlone) {
  namespace fs = std::filesystem;
  for (const Bytes& image : {DecbWithOneFile(), test::ForeignDisk(test::kAppleIIDiskBytes)}) {
    TempDir dir;
    const fs::path path = dir / "disk.dsk";
    WriteAll(path, image);
    const auto then = fs::last_write_time(path) - std::chrono::hours(1);
    fs::last_write_time(path, then);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    FirstChoicePrompter prompter;
    Session s(prompter);
    ASSERT_TRUE(OpenImageFile(s, path));

    EXPECT_TRUE(SaveImage(s, CommitBeforeSaving));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(fs::last_write_time(path), then);

    s.Disk.DiskData.edit()[5] ^= 1;
    EXPECT_TRUE(SaveImage(s, {}));
    EXPECT_EQ(ReadAll(path), s.Disk.DiskData);
    EXPECT_NE(ReadAll(path), image);
  }
}

// Every title and question of opening, saving and leaving an image exists in
// both languages.
TEST(ImagePrompts, EveryKindHasItsTextInBothLanguages) {
  test::ExpectTextsInBothLanguages(ImagePrompt::kNewFileTitle,
                                   [](ImagePrompt kind, const LanguageState& language) {
                                     return ImagePromptText(kind, language, "A.DSK");
                                   });
  EXPECT_EQ(ImagePromptText(ImagePrompt::kOpenTitle, test::Section("Spanish")),
            "Seleccione el Archivo");
  const std::string changed =
      ImagePromptText(ImagePrompt::kChangedByAnother, test::Section("English"), "A.DSK");
  EXPECT_EQ(changed.rfind("Another program has changed the file A.DSK since", 0), 0u) << changed;
}

}  // namespace
}  // namespace brindle
