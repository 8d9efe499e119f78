// The File menu's work: New, Open, Save, Save As, ReOpen and Exit, driven
// with a scripted prompter and scripted file dialogs.
#include "workflow/file_menu_actions.h"

#include <gtest/gtest.h>

#include "support/byte_list.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/atomic_file.h"
#include "core/session.h"
#include "disk/analysis.h"
#include "disk/blank_image.h"
#include "disk/put_file.h"
#include "support/decb_builder.h"
#include "support/fake_file_dialogs.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::FakeFileDialogs;
using test::ReadAll;
using test::ScriptedPrompter;
using test::TempDir;
using test::WriteAll;

// Each entry is a caption, a colon, then semicolon-separated wildcards. The first four entries
// cover disks, the next names plain files, and the last is the catch-all.
const std::vector<std::string> kPatterns = {
    "Disks CoCo & Dragon: *.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV",
    "Disks CoCo: *.DSK;*.OS9;*.VHD;*.CAS;*.WAV",
    "Disks Dragon: *.VDK;*.OS9;*.VHD;*.CAS;*.WAV",
    "Files CoCo y Dragon: *.BAS;*.BIN;*.TXT;*.DAT",
    "Disks & Files CoCo & Dragon: *.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV;*.CCC;*.PAK;*.BAS;*.BIN;"
    "*.TXT;*.DAT",
    "All files: *.*"};

// The current pattern text is the first entry, the combined CoCo and Dragon disk list, so filters
// and dialog defaults below start from it.
PcBrowserPlace Place(const TempDir& dir) { return {dir.path(), kPatterns, kPatterns[0]}; }

// Opens an image file the way the PC file list does.
void Open(Session& s, const fs::path& p) {
  Bytes b = ReadAll(p);
  s.Disk.PcFolder = p.parent_path().string();
  // The length is taken before the move, because the bytes are handed over to OpenImage. The
  // source starts at offset 0, covers the whole file, is not a hard-disk part and carries no file
  // stamp.
  const std::size_t length = b.size();
  OpenImage(s, std::move(b), ImageSource{p, 0, length, false, {}});
}

// A DECB disk holding one file, HELLO.BIN.
Bytes DecbWithOneFile() {
  test::DecbImageBuilder b;
  b.addFile({"HELLO", "BIN", Bytes(300, 'h')});
  return b.image();
}

// An edit of the working image: the first letter of the first entry's name.
constexpr std::size_t kFirstNameByte = 78848;

// A commit that records that it ran and leaves a mark in the image.
struct RecordingCommit {
  int Runs = 0;
  // The returned step captures this, so the RecordingCommit must outlive every call of the step it
  // hands out.
  CommitStep step() {
    return [this](Session& s) {
      ++Runs;
      // The mark at byte 100 lets a test see whether the commit ran before the write: if it did,
      // the 'C' is in the file.
      s.Disk.DiskData.edit()[100] = 'C';
      // A commit that succeeded and has no message to show.
      return CommitOutcome{true, {}};
    };
  }
};

// ---------------------------------------------------------------------------
// Filters

TEST(FileMenuFilters, PatternListEntriesBecomeDialogFilters) {
  // Everything after the first colon is the pattern. Text without a colon, or with nothing after
  // it, gives an empty pattern.
  EXPECT_EQ(PatternOf("Disks CoCo: *.DSK;*.OS9"), "*.DSK;*.OS9");
  EXPECT_EQ(PatternOf("no colon"), "");
  EXPECT_EQ(PatternOf("ends:"), "");
  // The New dialog offers only the three disk entries and the catch-all, each as caption|pattern
  // with the pairs joined by '|'. The plain-file entry and the mixed disk-and-file entry are left
  // out.
  EXPECT_EQ(NewFileFilter(kPatterns), kPatterns[0] + "|*.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV|" +
                                          kPatterns[1] + "|*.DSK;*.OS9;*.VHD;*.CAS;*.WAV|" +
                                          kPatterns[2] +
                                          "|*.VDK;*.OS9;*.VHD;*.CAS;*.WAV|All files: *.*|*.*");
  // The current pattern alone becomes a single caption|pattern pair.
  EXPECT_EQ(CurrentPatternFilter("All files: *.*"), "All files: *.*|*.*");
}

// ---------------------------------------------------------------------------
// New

TEST(FileMenuNew, WritesTheBlankImageWhereTheSaveDialogSays) {
  struct Case {
    ImageFormat Format;
    const char* Extension;
    // Counted from 1 over the New filter's pairs: 2 is the CoCo disk pair and 3 the Dragon disk
    // pair.
    int FilterIndex;
  };
  for (const Case& k : {Case{ImageFormat::DskJvc, "DSK", 2}, Case{ImageFormat::Vdk, "VDK", 3}}) {
    TempDir dir;
    ScriptedPrompter prompter;
    Session s(prompter);
    FakeFileDialogs dialogs;
    // The typed name has no extension, so NewImageFile appends '.' plus the format's extension:
    // "fresh" becomes "fresh.DSK" or "fresh.VDK".
    dialogs.expectSave(dir / "fresh");  // typed without extension
    NewDiskChoices c;
    ChooseImageFormat(c, k.Format);

    std::optional<fs::path> made = NewImageFile(s, dialogs, c, Place(dir));
    const fs::path expected = dir / (std::string("fresh.") + k.Extension);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, expected);
    // The written bytes equal a fresh build from the same choices, so building a blank is the same
    // every time for equal choices.
    EXPECT_EQ(ReadAll(expected), BuildBlankImage(c).Image);

    const FileDialogRequest& r = dialogs.requests().at(0);
    EXPECT_EQ(r.Title, "Create a new file");
    EXPECT_EQ(r.DefaultExtension, k.Extension);
    EXPECT_EQ(r.FilterIndex, k.FilterIndex);
    // The New dialog always gets the disk-only filter, whatever the current pattern.
    EXPECT_EQ(r.Filter, NewFileFilter(kPatterns));
    EXPECT_EQ(r.Folder, dir.path());
  }
}

// A cancelled save dialog gives no path and creates no file in the folder.
TEST(FileMenuNew, CancelWritesNothing) {
  TempDir dir;
  ScriptedPrompter prompter;
  Session s(prompter);
  FakeFileDialogs dialogs;
  dialogs.expectSaveCancel();
  EXPECT_FALSE(NewImageFile(s, dialogs, NewDiskChoices{}, Place(dir)));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(FileMenuNew, RefusedChoiceIsReportedBeforeAnyDialog) {
  TempDir dir;
  ScriptedPrompter prompter;
  // The prompter expects one OK message containing "OS9": the refusal of an OS-9 blank disk, shown
  // before any dialog opens.
  prompter.expectOk("OS9");
  Session s(prompter);
  FakeFileDialogs dialogs;  // no dialog expected
  NewDiskChoices c;
  ChooseFileSystem(c, kOs9);
  // NewImageFile stops as soon as the blank build refuses.
  EXPECT_FALSE(NewImageFile(s, dialogs, c, Place(dir)));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(FileMenuNew, FailedWriteIsReported) {
  TempDir dir;
  // A plain file named "notafolder" stands where the dialog's chosen path needs a folder, so
  // creating fresh.dsk under it must fail.
  WriteAll(dir / "notafolder", "x");
  ScriptedPrompter prompter;
  prompter.expectOk("Error!!!");
  Session s(prompter);
  FakeFileDialogs dialogs;
  dialogs.expectSave(dir / "notafolder" / "fresh.dsk");
  EXPECT_FALSE(NewImageFile(s, dialogs, NewDiskChoices{}, Place(dir)));
  // The failed write leaves the plain file that blocked it as it was.
  EXPECT_EQ(ReadAll(dir / "notafolder"), "x");
}

// ---------------------------------------------------------------------------
// Open

TEST(FileMenuOpen, AsksWithTheCurrentPattern) {
  TempDir dir;
  FakeFileDialogs dialogs;
  dialogs.expectOpen(dir / "disk.vdk");
  PcBrowserPlace place = Place(dir);
  // The Dragon disk entry is made current, so the open dialog should filter by it alone.
  place.PatternText = kPatterns[2];
  EXPECT_EQ(ChooseImageToOpen(LanguageState{}, dialogs, place), dir / "disk.vdk");
  const FileDialogRequest& r = dialogs.requests().at(0);
  EXPECT_EQ(r.Title, "Select the file");
  // The default extension stays DSK even while the Dragon pattern is current.
  EXPECT_EQ(r.DefaultExtension, "DSK");
  // Unlike New, Open filters by the single current pattern.
  EXPECT_EQ(r.Filter, kPatterns[2] + "|*.VDK;*.OS9;*.VHD;*.CAS;*.WAV");
}

// ---------------------------------------------------------------------------
// Save

TEST(FileMenuSave, CommitsThenWritesAndTheImageCountsAsSaved) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  Open(s, dir / "disk.dsk");
  s.Disk.DiskData.edit()[kFirstNameByte] = 'J';
  // One changed byte in the working image is enough to make it dirty.
  ASSERT_TRUE(IsDirty(s));

  RecordingCommit commit;
  ASSERT_TRUE(SaveImage(s, commit.step()));
  EXPECT_EQ(commit.Runs, 1);
  const Bytes onDisk = ReadAll(dir / "disk.dsk");
  EXPECT_EQ(onDisk[kFirstNameByte], 'J');
  // The commit's mark at byte 100 is in the file, so it ran before the write and its change was
  // saved too.
  EXPECT_EQ(onDisk[100], 'C');  // the commit ran before the write
  // After a save the saved copy is the file as written, so the image is clean again.
  EXPECT_EQ(s.Disk.DiskData.saved(), onDisk);
  EXPECT_FALSE(IsDirty(s));
}

TEST(FileMenuSave, VdkHeaderIsWrittenInFrontOfTheSectors) {
  TempDir dir;
  NewDiskChoices c;
  ChooseImageFormat(c, ImageFormat::Vdk);
  const Bytes blank = BuildBlankImage(c).Image;
  WriteAll(dir / "disk.vdk", blank);
  ScriptedPrompter prompter;
  Session s(prompter);
  Open(s, dir / "disk.vdk");
  // The VDK header is 12 bytes and is held apart from DiskData, which holds only the sectors.
  ASSERT_EQ(s.Disk.ImageHeader.size(), 12u);
  ASSERT_FALSE(IsDirty(s));
  s.Disk.DiskData.edit()[0] = 'x';
  ASSERT_TRUE(SaveImage(s, {}));
  Bytes expected = blank;
  // Because the header is held apart, DiskData byte 0 is byte 12 of the file.
  expected[12] = 'x';
  EXPECT_EQ(ReadAll(dir / "disk.vdk"), expected);
}

TEST(FileMenuSave, FailedWriteIsReportedAndTheImageStaysUnsaved) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  WriteAll(dir / "sub" / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  Open(s, dir / "sub" / "disk.dsk");
  // The saved copy as opened is kept, so the test can show that a failed save does not move it.
  const Bytes saved = s.Disk.DiskData.saved();
  s.Disk.DiskData.edit()[kFirstNameByte] = 'J';

  // The folder is gone and a file stands in its place.
  fs::remove_all(dir / "sub");
  // Removing the folder and putting a file in its place makes the save's target path unreachable.
  WriteAll(dir / "sub", "not a folder");
  prompter.expectOk("Error!!!");
  EXPECT_FALSE(SaveImage(s, {}));
  // A failed write leaves the saved copy as it was, so the change still counts as unsaved.
  EXPECT_EQ(s.Disk.DiskData.saved(), saved);
  EXPECT_TRUE(IsDirty(s));
  EXPECT_EQ(ReadAll(dir / "sub"), "not a folder");
}

// A folder in which nothing can be created or replaced, even by root;
// released when the test ends.
class LockedFolder {
 public:
  explicit LockedFolder(fs::path p) : path_(std::move(p)) {
    // chattr +i marks the folder immutable, and its error output is discarded. locked_ is set only
    // when the command exits with status 0, so where chattr is missing or not allowed the test can
    // skip.
    locked_ = std::system(("chattr +i '" + path_.string() + "' 2>/dev/null").c_str()) == 0;
  }
  ~LockedFolder() {
    // The flag is cleared only if it was set, so TempDir can then remove the folder.
    if (locked_) std::system(("chattr -i '" + path_.string() + "'").c_str());
  }
  bool locked() const { return locked_; }

 private:
  fs::path path_;
  bool locked_ = false;
};

TEST(FileMenuSave, FailedWriteLeavesTheOldImageAsItWas) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  const Bytes original = DecbWithOneFile();
  WriteAll(dir / "sub" / "disk.dsk", original);
  ScriptedPrompter prompter;
  Session s(prompter);
  Open(s, dir / "sub" / "disk.dsk");
  s.Disk.DiskData.edit()[kFirstNameByte] = 'J';

  LockedFolder lock(dir / "sub");
  // Without the immutable flag the save would succeed, so the test cannot check anything here and
  // is skipped.
  if (!lock.locked()) GTEST_SKIP() << "chattr +i is not available here";
  // A denied access offers to try again; the user gives up.
  prompter.expectOkCancel("Error!!!", false);
  EXPECT_FALSE(SaveImage(s, {}));
  // The file keeps its old bytes, so a failed save never leaves a partly written image in its
  // place.
  EXPECT_EQ(ReadAll(dir / "sub" / "disk.dsk"), original);
  EXPECT_TRUE(IsDirty(s));
}

mode_t ModeOf(const fs::path& p) {
  // st is value-initialised, so if stat fails the mode read back is 0.
  struct stat st {};
  ::stat(p.c_str(), &st);
  // 07777 keeps the permission bits and the setuid, setgid and sticky bits, and drops the
  // file-type bits.
  return st.st_mode & 07777;
}

// An image reached through a symbolic link: Save, Save As onto a link and a
// hard-disk part written back in place all change the file the link leads
// to, keep its mode, and leave the link a link.
TEST(FileMenuSave, ThroughALinkTheLinkedFileGetsTheImage) {
  enum class How { Save, SaveAs, HardDiskPart };
  for (How how : {How::Save, How::SaveAs, How::HardDiskPart}) {
    TempDir dir;
    fs::create_directory(dir / "real");
    const Bytes original = DecbWithOneFile();
    // Only the hard-disk case pads the image with 1000 bytes on each side, so the part sits at
    // offset 1000 inside a larger file.
    const std::size_t offset = how == How::HardDiskPart ? 1000 : 0;
    WriteAll(dir / "real" / "disk.dsk", Bytes(offset, 'h') + original + Bytes(offset, 't'));
    ::chmod((dir / "real" / "disk.dsk").c_str(), 0604);
    // The link target is relative, so it is resolved from the link's own folder, dir.
    fs::create_symlink("real/disk.dsk", dir / "disk.dsk");

    ScriptedPrompter prompter;
    Session s(prompter);
    FakeFileDialogs dialogs;
    if (how == How::SaveAs) {
      WriteAll(dir / "other.dsk", original);
      Open(s, dir / "other.dsk");
      // Save As chooses the link path itself, not the file it leads to.
      dialogs.expectSave(dir / "disk.dsk");
    } else {
      // The whole file, padded on both sides, is no disk of its own.
      if (how == How::HardDiskPart) prompter.expectOk("not a whole number of 256-byte sectors");
      Open(s, dir / "disk.dsk");
      if (how == How::HardDiskPart) {
        // The source is turned into the part at offset 1000 with the image's length. The true flag
        // marks it as a hard-disk part, so saving writes back only that stretch of the file.
        s.Source = ImageSource{dir / "disk.dsk", offset, original.size(), true, {}};
        s.Disk.DiskData = original;
        // keepAsSaved makes the current bytes the saved copy, so the part starts clean before it
        // is analysed.
        s.Disk.DiskData.keepAsSaved();
        AnalyseImage(s);
      }
    }
    s.Disk.DiskData.edit()[kFirstNameByte] = 'J';
    Bytes expected = original;
    expected[kFirstNameByte] = 'J';
    if (how == How::SaveAs)
      ASSERT_EQ(SaveImageAs(s, dialogs, {}, Place(dir)), dir / "disk.dsk");
    else
      ASSERT_TRUE(SaveImage(s, {}));

    EXPECT_TRUE(fs::is_symlink(dir / "disk.dsk"));
    EXPECT_EQ(fs::read_symlink(dir / "disk.dsk"), "real/disk.dsk");
    // Only the stretch of the part changes. The 'h' and 't' padding around it must come through
    // untouched.
    EXPECT_EQ(ReadAll(dir / "real" / "disk.dsk"),
              Bytes(offset, 'h') + expected + Bytes(offset, 't'));
    EXPECT_EQ(ModeOf(dir / "real" / "disk.dsk"), 0604u);
    EXPECT_FALSE(IsDirty(s));
    // Every scripted prompt has been used, so the hard-disk case did show its sector message and
    // no other prompt was shown.
    EXPECT_TRUE(prompter.done());
  }
}

// Puts the system's own access check back when a test ends.
class AccessCheckAnswer {
 public:
  explicit AccessCheckAnswer(WriteAccessCheck check)
      : previous_(SetWriteAccessCheck(std::move(check))) {}
  ~AccessCheckAnswer() { SetWriteAccessCheck(std::move(previous_)); }

 private:
  WriteAccessCheck previous_;
};

// A read-only image: refused with the access message before anything is
// written; the image stays unsaved. A user who may write anything (root) is
// never refused by the system, so the decision is also checked through the
// access check the writes ask.
TEST(FileMenuSave, AnImageTheUserMayNotWriteIsRefusedAndStaysUnsaved) {
  for (bool asked : {true, false}) {
    // Root can write a file with mode 0444, so the chmod case proves nothing as root and is
    // skipped there.
    if (!asked && ::geteuid() == 0) continue;  // root writes read-only files
    TempDir dir;
    const Bytes original = DecbWithOneFile();
    WriteAll(dir / "disk.dsk", original);
    ScriptedPrompter prompter;
    Session s(prompter);
    Open(s, dir / "disk.dsk");
    s.Disk.DiskData.edit()[kFirstNameByte] = 'J';
    const Bytes saved = s.Disk.DiskData.saved();

    std::optional<AccessCheckAnswer> denied;
    if (asked)
      denied.emplace([](const fs::path&) { return EACCES; });
    else
      ::chmod((dir / "disk.dsk").c_str(), 0444);
    // The user is offered another try, tries once more, then gives up.
    prompter.expectOkCancel("Error!!! 13 ", true).expectOkCancel("Permission denied", false);
    EXPECT_FALSE(SaveImage(s, {})) << asked;
    EXPECT_TRUE(prompter.done());
    EXPECT_EQ(ReadAll(dir / "disk.dsk"), original);
    // A refused save leaves the mode alone as well as the bytes.
    if (!asked) EXPECT_EQ(ModeOf(dir / "disk.dsk"), 0444u);
    EXPECT_EQ(s.Disk.DiskData.saved(), saved);
    EXPECT_TRUE(IsDirty(s));
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++entries;
    // Only disk.dsk may remain, so any temporary file made for the write was removed when the
    // write was refused.
    EXPECT_EQ(entries, 1) << "a temporary file was left";
  }
}

TEST(FileMenuSave, HardDiskDriveIsWrittenBackInPlace) {
  TempDir dir;
  // 161280 bytes is 630 sectors of 256 bytes. The file holds three such drives filled with 'a',
  // 'b' and 'c'.
  const std::size_t drive = 161280;
  Bytes hardDisk;
  for (int d = 0; d < 3; ++d) hardDisk += Bytes(drive, static_cast<char>('a' + d));
  WriteAll(dir / "hard.vhd", hardDisk);

  ScriptedPrompter prompter;
  Session s(prompter);
  const Bytes part = DecbWithOneFile();
  s.Disk.DiskData = part;
  // The saved copy is what the middle drive holds in the file, so the part differs from it and
  // counts as changed.
  s.Disk.DiskData.keepAsSaved(Bytes(drive, 'b'));
  // Offset drive with length drive selects the middle drive, bytes 161280 to 322559.
  s.Source = ImageSource{dir / "hard.vhd", drive, drive, true, {}};
  AnalyseImage(s);
  ASSERT_TRUE(SaveImage(s, {}));

  Bytes expected = hardDisk;
  // Only the middle drive's stretch is replaced. The first and last drives must stay as they were.
  expected.replace(drive, drive, part);
  EXPECT_EQ(ReadAll(dir / "hard.vhd"), expected);
  // After writing in place, the saved copy becomes the part as written.
  EXPECT_EQ(s.Disk.DiskData.saved(), part);
}

// A drive of a hard-disk file written back in place is a save of that file:
// when another program changed the file since, it asks first.
TEST(FileMenuSave, HardDiskDriveAsksBeforeWritingOverAnotherProgramsChanges) {
  TempDir dir;
  const std::size_t drive = 161280;
  const fs::path path = dir / "hard.vhd";
  WriteAll(path, Bytes(drive, 'a') + Bytes(drive, 'b'));
  ScriptedPrompter prompter;
  Session s(prompter);
  s.Disk.DiskData = DecbWithOneFile();
  s.Disk.DiskData.keepAsSaved(Bytes(drive, 'b'));
  // The file's stamp is recorded when the source is set, before anyone else writes to the file.
  s.Source = ImageSource{path, drive, drive, true, FileStampAt(path)};
  AnalyseImage(s);
  const Bytes theirs = Bytes(drive, 'A') + Bytes(drive, 'b');  // drive 0 written elsewhere
  WriteAll(path, theirs);
  // The file time is moved 5 seconds later, so the stamp surely differs even where file times are
  // coarse and the rewrite happened within the same tick.
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  prompter.expectYesNoDefaultNo("Another program has changed the file", false);
  // Answering No to the question leaves the other program's bytes in place and the save fails.
  EXPECT_FALSE(SaveImage(s, {}));
  EXPECT_EQ(ReadAll(path), theirs);
  prompter.expectYesNoDefaultNo("Another program has changed the file", true);
  ASSERT_TRUE(SaveImage(s, {}));
  // After a Yes only drive 1 is written, so the other program's change to drive 0 survives.
  EXPECT_EQ(ReadAll(path), Bytes(drive, 'A') + DecbWithOneFile());
}

// A session holding an image converted from a DMK file.
void OpenAsDmk(Session& s, const fs::path& p) {
  // The DMK file is these 12 bytes, which is why the source length is 12.
  WriteAll(p, "the DMK file");
  s.Disk.DiskData = DecbWithOneFile();
  // The saved copy is the DMK file's own bytes, not the sectors converted from it.
  s.Disk.DiskData.keepAsSaved("the DMK file");
  s.Source = ImageSource{p, 0, 12, false, {}};
  AnalyseImage(s);
  s.Disk.ImageHeader = Bytes(16, '\0');
  s.Container = ImageContainer::Dmk;
  // The baseline is the 16-byte header followed by the sectors. Comparing against it, rather than
  // against the saved copy, is what lets an unchanged DMK image count as clean.
  s.Disk.DmkBaseline = s.Disk.ImageHeader + s.Disk.DiskData;  // as OpenImage keeps it
}

TEST(FileMenuSave, DmkFileIsNeverWrittenOver) {
  TempDir dir;
  ScriptedPrompter prompter;
  Session s(prompter);
  OpenAsDmk(s, dir / "disk.dmk");
  RecordingCommit commit;
  prompter.expectOk("DMK");
  // The refusal comes before the commit, so the commit never runs and the DMK file is not touched.
  EXPECT_FALSE(SaveImage(s, commit.step()));
  EXPECT_EQ(commit.Runs, 0);
  EXPECT_EQ(ReadAll(dir / "disk.dmk"), "the DMK file");

  // Save As onto the same file is refused too.
  FakeFileDialogs dialogs;
  dialogs.expectSave(dir / "disk.dmk");
  prompter.expectOk("DMK");
  // Choosing the DMK file itself in Save As is refused with the same message.
  EXPECT_FALSE(SaveImageAs(s, dialogs, commit.step(), Place(dir)));
  EXPECT_EQ(ReadAll(dir / "disk.dmk"), "the DMK file");
}

TEST(FileMenuSave, ChangesToANewDiskSurviveSaveAndReopen) {
  // New, open, put a file, rename it, save with the writers' commit, open
  // again: a change held only in the records reaches the file.
  for (FileSystem fs : {kDecb, kDragonDos}) {
    TempDir dir;
    ScriptedPrompter prompter;
    Session s(prompter);
    FakeFileDialogs dialogs;
    dialogs.expectSave(dir / "fresh");
    NewDiskChoices c;
    ChooseFileSystem(c, fs);
    // No header and 40 tracks give a plain image for both file systems.
    c.Header = false;
    c.Tracks = 40;
    // A name before :: is looked up ignoring variables, so fs::path still names
    // std::filesystem::path even though the loop variable is also called fs.
    std::optional<fs::path> made = NewImageFile(s, dialogs, c, Place(dir));
    ASSERT_TRUE(made);
    Open(s, *made);

    const Bytes data(5000, 'd');
    ASSERT_EQ(PutFileIntoImage(s, "DATA.BIN", false, data), PutResult::Stored);
    // A rename that only changes the record, as the grid's edit does on
    // DragonDOS.
    DirEntry& e = s.DirEntries[0];
    e.Name = "RENAMED ";
    e.FullName = "RENAMED.BIN";
    // The rename only changes the record, so RecordsChanged is the only sign that the image needs
    // the commit to write it.
    s.Disk.RecordsChanged = true;
    // CommitBeforeSaving writes the changed records into the sectors before the file is written.
    // Without it, the rename would not reach the file.
    ASSERT_TRUE(SaveImage(s, CommitBeforeSaving));
    EXPECT_FALSE(IsDirty(s));

    Session again(prompter);
    Open(again, *made);
    // The caption names the file system in a failure message, since the loop runs over two of
    // them.
    ASSERT_EQ(again.Disk.EntryCount, 1) << kFileSystemCaptions[int(fs)];
    EXPECT_EQ(again.DirEntries[0].FullName, "RENAMED.BIN");
    EXPECT_EQ(again.DirEntries[0].Data, data);
  }
}

// ---------------------------------------------------------------------------
// Save As

TEST(FileMenuSaveAs, WritesTheImageToTheNewFileWhichItThenBelongsTo) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  Open(s, dir / "disk.dsk");
  s.Disk.DiskData.edit()[kFirstNameByte] = 'J';

  FakeFileDialogs dialogs;
  dialogs.expectSave(dir / "copy");
  RecordingCommit commit;
  std::optional<fs::path> chosen = SaveImageAs(s, dialogs, commit.step(), Place(dir));
  // The dialog's default extension is appended to the typed name, giving the upper-case ".DSK".
  ASSERT_EQ(chosen, dir / "copy.DSK");
  EXPECT_EQ(commit.Runs, 1);
  const Bytes written = ReadAll(dir / "copy.DSK");
  EXPECT_EQ(written[kFirstNameByte], 'J');
  EXPECT_EQ(written[100], 'C');
  EXPECT_EQ(ReadAll(dir / "disk.dsk"), DecbWithOneFile());  // the old file is untouched
  // After Save As the session belongs to the new file, so later Saves go there.
  EXPECT_EQ(s.Source.Path, dir / "copy.DSK");
  EXPECT_EQ(s.Disk.DiskData.saved(), written);
  EXPECT_FALSE(IsDirty(s));

  const FileDialogRequest& r = dialogs.requests().at(0);
  EXPECT_EQ(r.Title, "Select the file");
  EXPECT_EQ(r.DefaultExtension, "DSK");
  // Save As filters by the current pattern, like Open.
  EXPECT_EQ(r.Filter, CurrentPatternFilter(kPatterns[0]));
}

TEST(FileMenuSaveAs, CancelChangesNothing) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  Open(s, dir / "disk.dsk");
  s.Disk.DiskData.edit()[kFirstNameByte] = 'J';
  // A copy of the working image, so the test can show that a cancel leaves it unchanged.
  const Bytes working = s.Disk.DiskData;
  FakeFileDialogs dialogs;
  dialogs.expectSaveCancel();
  RecordingCommit commit;
  EXPECT_FALSE(SaveImageAs(s, dialogs, commit.step(), Place(dir)));
  // The commit runs only once a path has been chosen, so cancelling the dialog skips it.
  EXPECT_EQ(commit.Runs, 0);
  EXPECT_EQ(s.Disk.DiskData, working);
  EXPECT_EQ(s.Source.Path, dir / "disk.dsk");
}

TEST(FileMenuSaveAs, ACommitThatRefusesStopsSaveAndSaveAs) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  Open(s, dir / "disk.dsk");
  s.Disk.DiskData.edit()[kFirstNameByte] = 'J';
  const CommitStep refusing = [](Session& session) {
    session.Disk.DiskData.edit()[100] = 'C';  // what it wrote before it refused
    // A commit that refuses with a message. The message is shown after "The image was not saved.
    // ".
    return CommitOutcome{false, "The records could not be written.", true};
  };

  prompter.expectOk("The image was not saved. The records could not be written.");
  EXPECT_FALSE(SaveImage(s, refusing));
  FakeFileDialogs dialogs;
  dialogs.expectSave(dir / "copy.dsk");
  prompter.expectOk("The image was not saved. The records could not be written.");
  // Save As shows the same refusal after the path is chosen, and creates no file at it.
  EXPECT_FALSE(SaveImageAs(s, dialogs, refusing, Place(dir)));
  EXPECT_TRUE(prompter.done());

  // The 'C' the refusing commit wrote into the working image never reaches the file.
  EXPECT_EQ(ReadAll(dir / "disk.dsk"), DecbWithOneFile());
  EXPECT_FALSE(fs::exists(dir / "copy.dsk"));
  EXPECT_EQ(s.Source.Path, dir / "disk.dsk");
  EXPECT_TRUE(IsDirty(s));
  prompter.expectOkCancelDefaultCancel("unsaved changes", false);
  // The refusal leaves the image dirty, so Exit still asks, and the false answer keeps the program
  // open.
  EXPECT_FALSE(ConfirmExit(s));
}

TEST(FileMenuSaveAs, DmkImageBecomesAPlainImage) {
  TempDir dir;
  ScriptedPrompter prompter;
  Session s(prompter);
  OpenAsDmk(s, dir / "disk.dmk");
  FakeFileDialogs dialogs;
  dialogs.expectSave(dir / "plain.dsk");
  ASSERT_TRUE(SaveImageAs(s, dialogs, {}, Place(dir)));
  // A one-sided DMK image is saved as bare sectors, without the 16-byte header.
  EXPECT_EQ(ReadAll(dir / "plain.dsk"), DecbWithOneFile());
  EXPECT_EQ(ReadAll(dir / "disk.dmk"), "the DMK file");
  EXPECT_FALSE(IsDmkImage(s));
  // The session is a plain image now, so its header is empty and later Saves may write over the
  // file.
  EXPECT_TRUE(s.Disk.ImageHeader.empty());
  EXPECT_FALSE(IsDirty(s));
}

// Plain sectors alone would read as one side of twice the tracks.
TEST(FileMenuSaveAs, TwoSidedDmkImageGetsAHeaderSayingSo) {
  TempDir dir;
  ScriptedPrompter prompter;
  Session s(prompter);
  OpenAsDmk(s, dir / "disk.dmk");
  // With two sides, bare sectors alone would not say how many sides the disk has.
  s.Disk.Sides = 2;
  FakeFileDialogs dialogs;
  dialogs.expectSave(dir / "plain.dsk");
  ASSERT_TRUE(SaveImageAs(s, dialogs, {}, Place(dir)));
  // A two-byte header whose second byte gives the two sides.
  const Bytes header = test::ByteList({18, 2});
  EXPECT_EQ(ReadAll(dir / "plain.dsk"), header + DecbWithOneFile());
  EXPECT_FALSE(IsDmkImage(s));
  EXPECT_EQ(s.Disk.ImageHeader, header);
  EXPECT_FALSE(IsDirty(s));

  Session again(prompter);
  ASSERT_TRUE(OpenImageFile(again, dir / "plain.dsk"));
  // Reopening reads the sides back from the header.
  EXPECT_EQ(again.Disk.Sides, 2);
  // The header is held apart from the sectors on reopening, so DiskData holds the same sectors
  // that were saved.
  EXPECT_TRUE(again.Disk.DiskData == DecbWithOneFile());
}

TEST(FileMenuSaveAs, OntoItsOwnHardDiskFileWritesOnlyItsPart) {
  TempDir dir;
  const std::size_t drive = 161280;
  const Bytes hardDisk = Bytes(drive, 'a') + Bytes(drive, 'b');
  WriteAll(dir / "hard.vhd", hardDisk);
  ScriptedPrompter prompter;
  Session s(prompter);
  s.Disk.DiskData = DecbWithOneFile();
  s.Disk.DiskData.keepAsSaved(Bytes(drive, 'b'));
  s.Source = ImageSource{dir / "hard.vhd", drive, drive, true, {}};
  AnalyseImage(s);
  FakeFileDialogs dialogs;
  dialogs.expectSave(dir / "hard.vhd");
  // Choosing its own hard-disk file in Save As writes only the part, not the whole file.
  ASSERT_TRUE(SaveImageAs(s, dialogs, {}, Place(dir)));
  EXPECT_EQ(ReadAll(dir / "hard.vhd"), Bytes(drive, 'a') + DecbWithOneFile());
  // The session stays a hard-disk part after this Save As.
  EXPECT_TRUE(s.Source.IsPartOfHardDisk);
}

// ---------------------------------------------------------------------------
// ReOpen and Undo

TEST(FileMenuReOpen, BringsBackTheLastSavedState) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  Open(s, dir / "disk.dsk");
  ASSERT_EQ(s.Disk.EntryCount, 1);
  ASSERT_EQ(s.DirEntries[0].FullName, "HELLO.BIN");

  // Edit, save, edit again, revert: the saved state comes back.
  s.Disk.DiskData.edit()[kFirstNameByte] = 'J';
  // This save moves the saved copy to the 'J' state, so the revert below comes back to it and not
  // to the file as first opened.
  ASSERT_TRUE(SaveImage(s, {}));
  s.Disk.DiskData.edit()[kFirstNameByte] = 'Y';
  ASSERT_TRUE(IsDirty(s));
  ASSERT_TRUE(RevertImage(s));
  // Reverting analyses the image again, so the directory entries show the saved name too.
  EXPECT_EQ(s.DirEntries[0].FullName, "JELLO.BIN");
  EXPECT_EQ(s.Disk.DiskData, ReadAll(dir / "disk.dsk"));
  EXPECT_FALSE(IsDirty(s));

  // With nothing changed it analyses all the same.
  ASSERT_TRUE(RevertImage(s));
  EXPECT_EQ(s.Disk.EntryCount, 1);
}

TEST(FileMenuReOpen, VdkImageKeepsItsHeaderApart) {
  TempDir dir;
  NewDiskChoices c;
  ChooseImageFormat(c, ImageFormat::Vdk);
  WriteAll(dir / "disk.vdk", BuildBlankImage(c).Image);
  ScriptedPrompter prompter;
  Session s(prompter);
  Open(s, dir / "disk.vdk");
  s.Disk.DiskData.edit()[5] = 'x';
  ASSERT_TRUE(RevertImage(s));
  // Reverting splits the 12-byte VDK header off again instead of folding it into the sectors.
  EXPECT_EQ(s.Disk.ImageHeader.size(), 12u);
  // The revert also finds DragonDOS on the image again.
  EXPECT_EQ(s.Disk.FileSystemType, kDragonDos);
  EXPECT_FALSE(IsDirty(s));
}

TEST(FileMenuReOpen, NothingOpenDoesNothing) {
  ScriptedPrompter prompter;
  Session s(prompter);
  // With no image open there is nothing to revert to, and RevertImage returns false.
  EXPECT_FALSE(RevertImage(s));
}

// ---------------------------------------------------------------------------
// Exit

TEST(FileMenuExit, AsksOnlyWhenThereAreUnsavedChanges) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  // The expected question below does not contain this text, so ConfirmExit must word its question
  // without using Messages[4].
  s.Messages[4] =
      "If you select another file without saving first, you lose any changes, continue?";
  // With no image open Exit asks nothing and goes ahead.
  EXPECT_TRUE(ConfirmExit(s));  // nothing open
  Open(s, dir / "disk.dsk");
  EXPECT_TRUE(ConfirmExit(s));  // nothing changed

  s.Disk.DiskData.edit()[kFirstNameByte] = 'J';
  prompter.expectOkCancelDefaultCancel("unsaved changes", false);
  // The question defaults to Cancel. A false answer keeps the program open, and a true one lets it
  // exit.
  EXPECT_FALSE(ConfirmExit(s));
  prompter.expectOkCancelDefaultCancel("unsaved changes", true);
  EXPECT_TRUE(ConfirmExit(s));
}

// The dialogs' titles and the exit question are in the chosen language
// alone.
TEST(FileMenuExit, TitlesAndTheExitQuestionSpeakTheChosenLanguageAlone) {
  struct Case {
    const char* Section;
    const char* NewTitle;
    const char* OpenTitle;
    const char* Question;
  };
  const Case cases[] = {
      {"English", "Create a new file", "Select the file",
       "The open image has unsaved changes; close and lose them?"},
      {"Spanish", "Crear archivo nuevo", "Seleccione el Archivo",
       "La imagen abierta tiene cambios sin grabar, \xBF"
       "cerrar y perderlos?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Section);
    TempDir dir;
    WriteAll(dir / "disk.dsk", DecbWithOneFile());
    ScriptedPrompter prompter;
    Session s(prompter);
    s.Language.Section = c.Section;
    FakeFileDialogs dialogs;
    // The three scripted cancels answer the dialogs in order: New's save dialog, Open's dialog,
    // then Save As's save dialog.
    dialogs.expectSaveCancel().expectOpenCancel().expectSaveCancel();
    NewDiskChoices choices;
    EXPECT_FALSE(NewImageFile(s, dialogs, choices, Place(dir)));
    EXPECT_FALSE(ChooseImageToOpen(s.Language, dialogs, Place(dir)));
    Open(s, dir / "disk.dsk");
    RecordingCommit commit;
    EXPECT_FALSE(SaveImageAs(s, dialogs, commit.step(), Place(dir)));
    ASSERT_EQ(dialogs.requests().size(), 3u);
    EXPECT_EQ(dialogs.requests()[0].Title, c.NewTitle);
    EXPECT_EQ(dialogs.requests()[1].Title, c.OpenTitle);
    // Save As uses the Open dialog's title, not New's.
    EXPECT_EQ(dialogs.requests()[2].Title, c.OpenTitle);

    s.Disk.DiskData.edit()[kFirstNameByte] = 'J';
    // An empty expected text lets any message through; the exact wording is checked afterwards
    // from shown().
    prompter.expectOkCancelDefaultCancel("", false);
    EXPECT_FALSE(ConfirmExit(s));
    ASSERT_EQ(prompter.shown().size(), 1u);
    // Exactly one message was shown, and it is the whole question in the chosen language.
    EXPECT_EQ(prompter.shown()[0], c.Question);
  }
}

TEST(FileMenuExit, DmkImageAsksOnlyWhenChanged) {
  TempDir dir;
  ScriptedPrompter prompter;
  Session s(prompter);
  OpenAsDmk(s, dir / "disk.dmk");
  // An unchanged DMK image matches its baseline, so Exit asks nothing.
  EXPECT_TRUE(ConfirmExit(s));
  s.Disk.DiskData.edit()[kFirstNameByte] = 'J';
  prompter.expectOkCancelDefaultCancel("", false);
  EXPECT_FALSE(ConfirmExit(s));
}

TEST(FileMenuExit, RecordOnlyChangesCountAndASaveClearsThem) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", DecbWithOneFile());
  ScriptedPrompter prompter;
  Session s(prompter);
  Open(s, dir / "disk.dsk");
  // No byte of the image changes, only RecordsChanged is set.
  s.Disk.RecordsChanged = true;  // a rename that reaches the image at the commit
  EXPECT_TRUE(IsDirty(s));
  // A save with no commit step still clears RecordsChanged, so the image counts as clean
  // afterwards.
  ASSERT_TRUE(SaveImage(s, {}));
  EXPECT_FALSE(IsDirty(s));
  EXPECT_TRUE(ConfirmExit(s));
}

}  // namespace
}  // namespace brindle
