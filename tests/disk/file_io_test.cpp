#include "disk/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "core/atomic_file.h"
#include "disk/access_retry.h"
#include "support/denied_read.h"
#include "support/fifo_guard.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::DeniedRead;
using test::ReadAll;
using test::ScriptedPrompter;
using test::TempDir;
using test::WriteAll;

constexpr const char* kDriveQuestion = "Choose the drive";

// A sparse hard-disk file: length bytes, with marker bytes written at the
// given offsets (nothing else is stored on the disk).
void MakeSparseFile(const fs::path& p, std::uint64_t length,
                    const std::vector<std::pair<std::uint64_t, std::string>>& markers) {
  WriteAll(p, "");
  fs::resize_file(p, length);
  int fd = ::open(p.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  for (const auto& [offset, bytes] : markers)
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

void SetEnglishMessages(Session& s) {
  s.Messages[0] =
      "The file: []\xAC"
      "Already exist, overwrite? or rename";
  s.Messages[2] = "File: ";
  s.Messages[3] = " not exist, create?";
}

// The two ways a file is read: whole, and as an image's file.
PcFileResult ReadWhole(Session& s, std::string& path, Bytes& data) {
  return ReadPcFile(s, path, data);
}
PcFileResult ReadImage(Session& s, std::string& path, Bytes& data) {
  return OpenImageSource(s, path, data);
}
using Reader = PcFileResult (*)(Session&, std::string&, Bytes&);
const std::pair<const char*, Reader> kReaders[] = {{"ReadPcFile", ReadWhole},
                                                   {"OpenImageSource", ReadImage}};

std::uint64_t DriveOffset(int n) {
  return kHardDiskThreshold + static_cast<std::uint64_t>(n) * kHardDiskDriveBytes;
}

TEST(HardDisk, DriveQuestionIsAskedUntilTheAnswerNamesAPart) {
  TempDir dir;
  auto hd = dir / "hd.vhd";
  // Ten drives; each marked at its first byte, the OS-9 part at byte 0.
  std::vector<std::pair<std::uint64_t, std::string>> markers = {{0, "OS9PART"}};
  for (int n = 0; n < 10; ++n) markers.push_back({DriveOffset(n), "DRIVE" + std::to_string(n)});
  MakeSparseFile(hd, DriveOffset(10), markers);

  struct Case {
    std::vector<std::optional<std::string>> answers;  // nullopt: Cancel
    std::uint64_t offset;
    std::uint64_t length;
    std::string marker;
  };
  const Case cases[] = {
      {{"300", "-1", "7"}, 95'500'800, kHardDiskDriveBytes, "DRIVE7"},
      {{"abc"}, DriveOffset(0), kHardDiskDriveBytes, "DRIVE0"},
      {{"3 "}, DriveOffset(3), kHardDiskDriveBytes, "DRIVE3"},
      {{"1.5", "2"}, DriveOffset(2), kHardDiskDriveBytes, "DRIVE2"},
      {{""}, 0, kHardDiskOs9PartBytes, "OS9PART"},
      {{std::nullopt}, 0, kHardDiskOs9PartBytes, "OS9PART"},
      {{"255"}, DriveOffset(255), kHardDiskDriveBytes, ""},  // past the end: zeros
  };
  for (const Case& c : cases) {
    ScriptedPrompter p;
    for (const auto& a : c.answers) {
      if (a)
        p.expectInput(kDriveQuestion, *a);
      else
        p.expectInputCancel(kDriveQuestion);
    }
    Session s(p);
    s.DriveAnswer = "9";
    std::string path = hd.string();
    Bytes data = "stale";
    PcFileResult r = OpenImageSource(s, path, data);
    SCOPED_TRACE(c.marker + " after " + std::to_string(c.answers.size()) + " answer(s)");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(path, hd.string());
    EXPECT_EQ(r.Source.Offset, c.offset);
    EXPECT_EQ(r.Source.Length, c.length);
    EXPECT_TRUE(r.Source.IsPartOfHardDisk);
    ASSERT_EQ(data.size(), c.length);
    EXPECT_EQ(data.substr(0, c.marker.size()), c.marker);
    EXPECT_EQ(data.find_first_not_of('\0', c.marker.size()), std::string::npos);
    // Each question offers the answer given before it.
    ASSERT_EQ(p.defaults().size(), c.answers.size());
    EXPECT_EQ(p.defaults()[0], "9");
    for (std::size_t i = 1; i < c.answers.size(); ++i)
      EXPECT_EQ(p.defaults()[i], c.answers[i - 1].value_or(""));
    EXPECT_EQ(s.DriveAnswer, c.answers.back().value_or(""));
  }
}

// Answers the drive question with drive 0, after another program did
// something to the file.
class MeanwhilePrompter : public FirstChoicePrompter {
 public:
  explicit MeanwhilePrompter(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {}
  std::optional<std::string> inputText(std::string_view prompt, std::string_view title,
                                       std::string_view defaultAnswer) override {
    FirstChoicePrompter::inputText(prompt, title, defaultAnswer);
    meanwhile_();
    return "0";
  }

 private:
  std::function<void()> meanwhile_;
};

// An image's size, its drive question and its bytes all come from the one
// file that was opened, whatever another program does to the path in the
// meantime: a file put in its place is not read, and a file cut short is
// refused, never read as zeros where its bytes were.
TEST(HardDisk, TheBytesReadAreThoseOfTheFileOpened) {
  struct Case {
    const char* What;
    void (*Meanwhile)(const fs::path&);
    const char* Said;  // the refusal, "" when the drive is read
  };
  const Case cases[] = {
      {"another file put in its place",
       [](const fs::path& p) {
         WriteAll(p.string() + ".new", "another program's");
         fs::rename(p.string() + ".new", p);
       },
       ""},
      {"cut short inside the drive",
       [](const fs::path& p) { fs::resize_file(p, DriveOffset(0) + 1000); },
       "The file was cut short while it was read (161280 bytes when it was opened, 1000 read); "
       "it was not opened."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    const fs::path hd = dir / "hd.vhd";
    MakeSparseFile(hd, DriveOffset(2), {{DriveOffset(0), "DRIVE0"}});
    MeanwhilePrompter p([&] { c.Meanwhile(hd); });
    Session s(p);
    std::string path = hd.string();
    Bytes data;
    const PcFileResult r = OpenImageSource(s, path, data);
    if (std::string_view(c.Said).empty()) {
      ASSERT_TRUE(r.Ok);
      EXPECT_EQ(data.size(), kHardDiskDriveBytes);
      EXPECT_EQ(data.substr(0, 6), "DRIVE0");
      continue;
    }
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(data.empty());
    ASSERT_EQ(p.shown().size(), 2u);
    EXPECT_NE(p.shown()[1].find(c.Said), std::string::npos) << p.shown()[1];
  }
}

// The part of a hard-disk file is read a slice at a time, each told to the
// progress; told to stop, the read ends as a cancelled question does, with
// nothing read and nothing reported. A whole image file tells nothing.
TEST(HardDisk, ThePartIsReadUnderTheProgressAndAStopReadsNothing) {
  TempDir dir;
  const auto hd = dir / "hd.vhd";
  MakeSparseFile(hd, DriveOffset(2), {{0, "OS9PART"}, {40'000'000, "DEEP"}});
  WriteAll(dir / "small.dsk", Bytes(161280, 'd'));
  struct Counting final : Progress {
    explicit Counting(int stopAt) : StopAt(stopAt) {}
    bool advance(std::uint64_t done, std::uint64_t total) override {
      EXPECT_EQ(total, kHardDiskOs9PartBytes);
      EXPECT_LT(done, total);
      return ++Steps < StopAt;
    }
    int StopAt;
    int Steps = 0;
  };
  for (int stopAt : {1000, 1, 3}) {
    SCOPED_TRACE(stopAt);
    ScriptedPrompter p;
    p.expectInput(kDriveQuestion, "");
    Session s(p);
    std::string path = hd.string();
    Bytes data = "stale";
    Counting progress(stopAt);
    const PcFileResult r = OpenImageSource(s, path, data, progress);
    EXPECT_TRUE(p.done());
    if (stopAt == 1000) {
      ASSERT_TRUE(r.Ok);
      EXPECT_GT(progress.Steps, 10);
      ASSERT_EQ(data.size(), kHardDiskOs9PartBytes);
      EXPECT_EQ(data.substr(0, 7), "OS9PART");
      EXPECT_EQ(data.substr(40'000'000, 4), "DEEP");
    } else {
      EXPECT_FALSE(r.Ok);
      EXPECT_TRUE(r.Cancelled);
      EXPECT_EQ(progress.Steps, stopAt);
      EXPECT_TRUE(data.empty());
    }
  }
  ScriptedPrompter p;
  Session s(p);
  std::string path = (dir / "small.dsk").string();
  Bytes data;
  Counting untold(1);
  ASSERT_TRUE(OpenImageSource(s, path, data, untold).Ok);
  EXPECT_EQ(untold.Steps, 0);
  EXPECT_EQ(data, Bytes(161280, 'd'));
}

TEST(HardDisk, OnlyFilesLargerThanTheThresholdAreHardDisks) {
  TempDir dir;
  auto exact = dir / "exact.img";
  MakeSparseFile(exact, kHardDiskThreshold, {{kHardDiskThreshold - 3, "END"}});
  {
    ScriptedPrompter p;  // no question
    Session s(p);
    std::string path = exact.string();
    Bytes data;
    PcFileResult r = OpenImageSource(s, path, data);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(data.size(), kHardDiskThreshold);
    EXPECT_EQ(data.substr(data.size() - 3), "END");
    EXPECT_FALSE(r.Source.IsPartOfHardDisk);
  }
  auto larger = dir / "larger.img";
  MakeSparseFile(larger, kHardDiskThreshold + 1, {});
  // The drive question speaks the chosen language.
  for (const char* section : {"English", "Spanish"}) {
    ScriptedPrompter p;
    p.expectInput(std::string(section) == "Spanish" ? "Seleccione la unidad" : kDriveQuestion, "0");
    Session s(p);
    s.Language.Section = section;
    std::string path = larger.string();
    Bytes data;
    ASSERT_TRUE(OpenImageSource(s, path, data).Ok);
    EXPECT_EQ(data, Bytes(kHardDiskDriveBytes, '\0'));  // one byte of the drive, the rest zeros
    EXPECT_TRUE(p.done());
  }
}

// Every byte lands where it belongs, whatever the size of the file and
// wherever the read is cut into pieces; a drive the file ends inside reads
// as its bytes followed by zeros.
TEST(ReadFile, BytesArriveWholeAndInOrder) {
  TempDir dir;
  auto noise = [](std::size_t n) {
    Bytes b(n, '\0');
    unsigned x = 12345;
    for (char& c : b) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    return b;
  };
  for (std::size_t size : {1u, 255u, 131'071u, 131'072u, 131'073u, 300'001u}) {
    SCOPED_TRACE(size);
    const Bytes written = noise(size);
    WriteAll(dir / "file.bin", written);
    for (const auto& [name, read] : kReaders) {
      ScriptedPrompter p;
      Session s(p);
      std::string path = (dir / "file.bin").string();
      Bytes data = "stale";
      ASSERT_TRUE(read(s, path, data).Ok) << name;
      EXPECT_TRUE(data == written) << name;
    }
  }
  const Bytes drive = noise(100'000);  // the file ends inside drive 1
  auto hd = dir / "hd.img";
  MakeSparseFile(hd, DriveOffset(1) + drive.size(), {{DriveOffset(1), drive}});
  ScriptedPrompter p;
  p.expectInput(kDriveQuestion, "1");
  Session s(p);
  std::string path = hd.string();
  Bytes data;
  ASSERT_TRUE(OpenImageSource(s, path, data).Ok);
  ASSERT_EQ(data.size(), kHardDiskDriveBytes);
  EXPECT_TRUE(data.substr(0, drive.size()) == drive);
  EXPECT_EQ(data.find_first_not_of('\0', drive.size()), std::string::npos);
}

TEST(ReadFile, FailedReadReportsAndLeavesNoStaleBytes) {
  TempDir dir;
  for (const auto& [name, read] : kReaders) {
    SCOPED_TRACE(name);
    for (const fs::path& missing : {dir / "gone.dsk", dir / "no" / "such" / "folder.dsk"}) {
      ScriptedPrompter p;
      p.expectOk("Error!!!");
      Session s(p);
      std::string path = missing.string();
      Bytes data = "bytes of the previous file";
      PcFileResult r = read(s, path, data);
      EXPECT_FALSE(r.Ok);
      EXPECT_TRUE(data.empty());
      EXPECT_FALSE(fs::exists(missing)) << "reading must not create the file";
    }
    ScriptedPrompter p;
    p.expectOk("Error!!!");
    Session s(p);
    std::string path = dir.path().string();  // a folder
    Bytes data = "stale";
    EXPECT_FALSE(read(s, path, data).Ok);
    EXPECT_TRUE(data.empty());
  }
}

TEST(ReadFile, NameRulesApplyToTheFileNameOnly) {
  TempDir dir;
  fs::create_directory(dir / "x<y>*");
  WriteAll(dir / "x<y>*" / "AAB-1-.TXT", "contents");
  for (const auto& [name, read] : kReaders) {
    ScriptedPrompter p;
    Session s(p);
    std::string path = (dir / "x<y>*" / "A*B<1>.TXT").string();
    Bytes data;
    ASSERT_TRUE(read(s, path, data).Ok) << name;
    EXPECT_EQ(path, (dir / "x<y>*" / "AAB-1-.TXT").string()) << name;
    EXPECT_EQ(data, "contents") << name;
    EXPECT_EQ(read(s, path, data).Source.Length, 8u) << name;
  }
}

TEST(ReadFile, PathWithoutAFileNameIsRefused) {
  TempDir dir;
  for (const auto& [reader, read] : kReaders) {
    for (std::string name : {"..", ".", ""}) {
      ScriptedPrompter p;
      p.expectOk("Not a file name");
      Session s(p);
      std::string path = dir.path().string() + "/" + name;
      Bytes data = "stale";
      EXPECT_FALSE(read(s, path, data).Ok) << reader << " " << name;
      EXPECT_TRUE(data.empty());
    }
  }
}

// Writing: which questions are asked, what ends up where.
TEST(WriteFile, QuestionsFollowTheFlags) {
  enum class Reply { None, Same, OtherExisting, New, Cancel, Empty };
  struct Case {
    const char* what;
    int flags;
    bool exists;
    Reply replace;        // answer to the replace question (None: not asked)
    int create;           // create question: -1 not asked, 0 Cancel, 1 OK
    const char* written;  // file that must hold the new bytes ("" nothing written)
  };
  const Case cases[] = {
      {"flags 0, existing, same name", 0, true, Reply::Same, -1, "target"},
      {"flags 0, existing, another existing name", 0, true, Reply::OtherExisting, -1, "other"},
      {"flags 0, existing, a new name", 0, true, Reply::New, 1, "new"},
      {"flags 0, existing, a new name, create cancelled", 0, true, Reply::New, 0, ""},
      {"flags 0, existing, cancelled", 0, true, Reply::Cancel, -1, ""},
      {"flags 0, existing, empty answer", 0, true, Reply::Empty, -1, ""},
      {"flags 0, missing, create", 0, false, Reply::None, 1, "target"},
      {"flags 0, missing, create cancelled", 0, false, Reply::None, 0, ""},
      {"flags 1, existing", 1, true, Reply::Same, -1, "target"},
      {"flags 1, missing", 1, false, Reply::None, -1, "target"},
      {"flags 2, existing", 2, true, Reply::None, -1, "target"},
      {"flags 2, missing", 2, false, Reply::None, 1, "target"},
      {"flags 3, existing", 3, true, Reply::None, -1, "target"},
      {"flags 3, missing", 3, false, Reply::None, -1, "target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string target = (dir / "target").string();
    const std::string other = (dir / "other").string();
    const std::string fresh = (dir / "new").string();
    const Bytes oldBytes(5000, 'o');
    if (c.exists) WriteAll(target, oldBytes);
    WriteAll(other, oldBytes);

    ScriptedPrompter p;
    std::string answerPath;
    switch (c.replace) {
      case Reply::None:
        break;
      case Reply::Same:
        answerPath = target;
        break;
      case Reply::OtherExisting:
        answerPath = other;
        break;
      case Reply::New:
        answerPath = fresh;
        break;
      case Reply::Cancel:
        p.expectInputCancel("Already exist");
        break;
      case Reply::Empty:
        p.expectInput("Already exist", "");
        break;
    }
    if (!answerPath.empty()) p.expectInput("The file: " + target + "\r\nAlready exist", answerPath);
    std::string createdPath = c.replace == Reply::New ? fresh : target;
    if (c.create >= 0)
      p.expectOkCancel("File: " + createdPath + " not exist, create?", c.create == 1);

    Session s(p);
    SetEnglishMessages(s);
    std::string path = target;
    Bytes data = "new";
    PcFileResult r = WritePcFile(s, path, data, c.flags);

    std::string written = c.written;
    EXPECT_EQ(r.Ok, !written.empty());
    if (written.empty()) {
      EXPECT_TRUE(r.Cancelled);
      EXPECT_EQ(path, "");
    } else {
      EXPECT_EQ(path, (dir / written).string());
      EXPECT_EQ(ReadAll(dir / written), "new");  // no byte of the old file left
    }
    if (c.exists && written != "target") {
      EXPECT_EQ(ReadAll(target), oldBytes);
    }
    if (written != "other") {
      EXPECT_EQ(ReadAll(other), oldBytes);
    }
    if (written != "new") {
      EXPECT_FALSE(fs::exists(fresh));
    }
    if (!c.exists && written != "target") {
      EXPECT_FALSE(fs::exists(target));
    }
  }
}

TEST(WriteFile, NewNameTypedAtTheReplaceQuestionIsMadeSafe) {
  TempDir dir;
  WriteAll(dir / "a.txt", "old");
  ScriptedPrompter p;
  p.expectInput("", (dir / "b<1>.txt").string());
  Session s(p);
  std::string path = (dir / "a.txt").string();
  Bytes data = "new";
  ASSERT_TRUE(WritePcFile(s, path, data, kNoCreateQuestion).Ok);
  EXPECT_EQ(path, (dir / "b-1-.txt").string());
  EXPECT_EQ(ReadAll(dir / "b-1-.txt"), "new");
  EXPECT_EQ(ReadAll(dir / "a.txt"), "old");
}

// A name typed at the replace question without the folder shown, or with a
// folder that is not absolute, names a file in the folder the question is
// about, never one in the program's working folder.
TEST(WriteFile, ANameTypedWithoutItsFolderGoesIntoTheFolderAsked) {
  TempDir dir;
  fs::create_directories(dir / "asked" / "inner");
  fs::create_directories(dir / "elsewhere");
  const std::pair<std::string, fs::path> cases[] = {
      {"b.bin", dir / "asked" / "b.bin"},
      {"inner/c.bin", dir / "asked" / "inner" / "c.bin"},
      {(dir / "elsewhere" / "d.bin").string(), dir / "elsewhere" / "d.bin"},
  };
  for (const auto& [typed, written] : cases) {
    SCOPED_TRACE(typed);
    WriteAll(dir / "asked" / "a.bin", "old");
    ScriptedPrompter p;
    p.expectInput("", typed);
    Session s(p);
    std::string path = (dir / "asked" / "a.bin").string();
    ASSERT_TRUE(WritePcFile(s, path, "new", kNoCreateQuestion).Ok);
    EXPECT_EQ(path, written.string());
    EXPECT_EQ(ReadAll(written), "new");
    EXPECT_EQ(ReadAll(dir / "asked" / "a.bin"), "old");
    EXPECT_FALSE(fs::exists(fs::current_path() / fs::path(typed).filename()));
  }
}

TEST(WriteFile, FailedWriteIsReportedAndKeepsTheOldFile) {
  TempDir dir;
  // A path under a plain file, and a target that is a folder holding a file:
  // neither can be written, even by root.
  WriteAll(dir / "plain", "old");
  fs::create_directory(dir / "folder.dsk");
  WriteAll(dir / "folder.dsk" / "inside", "kept");
  for (const fs::path& target : {dir / "plain" / "x.dsk", dir / "folder.dsk"}) {
    ScriptedPrompter p;
    p.expectOk("Error!!!");
    Session s(p);
    std::string path = target.string();
    Bytes data = "new";
    PcFileResult r = WritePcFile(s, path, data, kNoCreateQuestion | kNoReplaceQuestion);
    EXPECT_FALSE(r.Ok) << target;
    EXPECT_FALSE(r.Error.empty());
  }
  EXPECT_EQ(ReadAll(dir / "plain"), "old");
  EXPECT_EQ(ReadAll(dir / "folder.dsk" / "inside"), "kept");
  int files = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2) << "no temporary file may be left behind";
}

TEST(WriteFile, ReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  WriteAll(dir / "a.dsk", "old");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  ScriptedPrompter p;
  p.expectOkCancel("Error!!!", false);  // a denied access may be tried again
  Session s(p);
  std::string path = (dir / "a.dsk").string();
  Bytes data = "new";
  EXPECT_FALSE(WritePcFile(s, path, data, kNoReplaceQuestion).Ok);
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(ReadAll(dir / "a.dsk"), "old");
}

TEST(AccessRetry, DeniedAccessIsRetriedUntilItWorksOrTheUserCancels) {
  auto failing = [](int times, int err) {
    return [times, err]() mutable {
      if (times-- > 0) return FileResult{false, "Cannot open x: denied", err};
      return FileResult{true, {}, 0};
    };
  };
  {
    ScriptedPrompter p;
    p.expectOkCancel("Error!!! 13 Cannot open x", true).expectOkCancel("Error!!!", true);
    Session s(p);
    EXPECT_TRUE(RunWithAccessRetry(s, failing(2, EACCES)).Ok);
  }
  {
    ScriptedPrompter p;
    p.expectOkCancel("Error!!!", false);
    Session s(p);
    EXPECT_FALSE(RunWithAccessRetry(s, failing(5, EBUSY)).Ok);
  }
  {
    ScriptedPrompter p;
    p.expectOk("Error!!! 2 ");  // not an access error: reported once, no retry
    Session s(p);
    EXPECT_FALSE(RunWithAccessRetry(s, failing(5, ENOENT)).Ok);
  }
}

// Where nobody answers (the command-line tool), the retry question would be
// answered the same way for ever: the first denial ends the operation, said
// once.
TEST(AccessRetry, NobodyThereGivesUpAtTheFirstDenial) {
  int calls = 0;
  auto deniedTwice = [&calls] {
    return ++calls <= 2 ? FileResult{false, "Cannot open x: Permission denied", EACCES}
                        : FileResult{true, {}, 0};
  };
  FirstChoicePrompter p({"ok", "ok", "ok"});
  Session s(p);
  EXPECT_FALSE(RunWithAccessRetry(s, deniedTwice).Ok);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(p.shown().size(), 1u);
  EXPECT_EQ(p.shown()[0], "Error!!! 13 Cannot open x: Permission denied");
}

// A file that may not be read: where nobody answers, one message and no
// retry, for every way a file is read or written; the window still offers
// to try again.
TEST(ReadFile, ADeniedFileIsSaidOnceWhereNobodyAnswers) {
  TempDir dir;
  WriteAll(dir / "x.dsk", Bytes(200, 'x'));
  DeniedRead denied(dir / "x.dsk");
  for (const auto& [name, read] : kReaders) {
    SCOPED_TRACE(name);
    // Answers OK twice, then Cancel: a retry loop ends, and shows its count.
    FirstChoicePrompter unattended({"ok", "ok", "cancel"});
    Session s(unattended);
    std::string path = (dir / "x.dsk").string();
    Bytes data = "stale";
    EXPECT_FALSE(read(s, path, data).Ok);
    EXPECT_TRUE(data.empty());
    ASSERT_EQ(unattended.shown().size(), 1u);
    EXPECT_NE(unattended.shown()[0].find("Error!!! 13 Cannot open"), std::string::npos);
    EXPECT_NE(unattended.shown()[0].find("Permission denied"), std::string::npos);

    ScriptedPrompter window;
    window.expectOkCancel("Error!!! 13", true).expectOkCancel("Error!!! 13", false);
    Session ws(window);
    EXPECT_FALSE(read(ws, path, data).Ok);
  }
  // A write the system refuses, likewise.
  const WriteAccessCheck previous = SetWriteAccessCheck([](const fs::path&) { return EACCES; });
  WriteAll(dir / "y.dsk", "old");
  FirstChoicePrompter unattended({"ok", "ok", "cancel"});
  Session s(unattended);
  std::string path = (dir / "y.dsk").string();
  EXPECT_FALSE(WritePcFile(s, path, "new", kNoReplaceQuestion).Ok);
  SetWriteAccessCheck(previous);
  EXPECT_EQ(unattended.shown().size(), 1u);
  EXPECT_EQ(ReadAll(dir / "y.dsk"), "old");
}

// Where nobody answers, a drive answer that names no drive would come back
// for ever: the read ends with one message. Answers given in turn still
// take the question to a drive.
TEST(HardDisk, NobodyThereEndsADriveQuestionThatNamesNoDrive) {
  TempDir dir;
  auto hd = dir / "hd.vhd";
  MakeSparseFile(hd, DriveOffset(8), {{DriveOffset(7), "DRIVE7"}});
  {
    FirstChoicePrompter unattended({"300", "300", "300", "7"});
    Session s(unattended);
    std::string path = hd.string();
    Bytes data;
    EXPECT_FALSE(OpenImageSource(s, path, data).Ok);
    ASSERT_EQ(unattended.shown().size(), 3u);  // the question twice, then why it ended
    EXPECT_EQ(unattended.shown()[2], "No such drive: 300");
  }
  FirstChoicePrompter unattended({"300", "7"});
  Session s(unattended);
  std::string path = hd.string();
  Bytes data;
  ASSERT_TRUE(OpenImageSource(s, path, data).Ok);
  EXPECT_EQ(data.substr(0, 6), "DRIVE7");
}

// A file larger than what it is read as is refused before any of it is
// read, in the chosen language; the limit is chosen from the file's first
// bytes. An image's file is read whatever its size.
TEST(ReadFile, AFileAboveItsLimitIsRefusedBeforeItIsRead) {
  TempDir dir;
  MakeSparseFile(dir / "four.gib", std::uint64_t{4} << 30, {{0, "HEAD"}});
  WriteAll(dir / "limit", Bytes("HEAD") + Bytes(996, 'x'));
  WriteAll(dir / "over", Bytes("HEAD") + Bytes(997, 'x'));
  std::string headSeen;
  auto limit = [&headSeen](std::string_view head) {
    headSeen = head;
    return ReadLimit{1000, "a test file", "un archivo de prueba"};
  };
  struct Case {
    const char* File;
    const char* Language;
    const char* Refusal;  // "" when read
  };
  const Case cases[] = {
      {"limit", "English", ""},
      {"over", "English",
       "Too large to be read as a test file: 1001 bytes, and no more than 1000 can make sense."},
      {"four.gib", "English",
       "Too large to be read as a test file: 4294967296 bytes, and no more than 1000 can make "
       "sense."},
      {"four.gib", "Spanish",
       "Demasiado grande para leerse como un archivo de prueba: 4294967296 bytes, y no pueden "
       "tener sentido m\xE1s de 1000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + c.Language);
    ScriptedPrompter p;
    const std::string refusal = c.Refusal;
    if (!refusal.empty()) p.expectOk(refusal + "\r\n" + (dir / c.File).string());
    Session s(p);
    s.Language.Section = c.Language;
    std::string path = (dir / c.File).string();
    Bytes data = "stale";
    headSeen.clear();
    EXPECT_EQ(ReadPcFile(s, path, data, limit).Ok, refusal.empty());
    EXPECT_EQ(headSeen.substr(0, 4), "HEAD");
    EXPECT_EQ(data.size(), refusal.empty() ? 1000u : 0u);
    EXPECT_TRUE(p.done());
  }
}

TEST(SaveImage, PartOfAHardDiskIsWrittenInPlace) {
  TempDir dir;
  auto hd = dir / "small.vhd";
  Bytes original(5000, '\0');
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i * 7);
  WriteAll(hd, original);
  ScriptedPrompter p;
  Session s(p);
  s.Source = {hd, 1000, 500, true};
  ASSERT_TRUE(SaveImageToSource(s, Bytes(500, 'Z')).Ok);
  Bytes expected = original;
  expected.replace(1000, 500, Bytes(500, 'Z'));
  EXPECT_EQ(ReadAll(hd), expected);
}

TEST(SaveImage, RefusesWhatWouldDamageTheFile) {
  TempDir dir;
  auto file = dir / "image";
  WriteAll(file, "original");
  struct Case {
    const char* what;
    ImageSource source;
    ImageContainer container;
    Bytes bytes;
    const char* message;
    const char* spanish;  // the refusal in the Spanish section
  };
  const Case cases[] = {
      {"larger than its part",
       {file, 2, 3, true},
       ImageContainer::Plain,
       "abcd",
       "larger than its part",
       "La imagen es mayor que su parte del archivo de disco duro y no se guard\xF3."},
      {"a converted DMK file", {file, 0, 8, false}, ImageContainer::Dmk, "plain", "DMK",
       "Una imagen DMK no se puede guardar"},
      {"no file", {}, ImageContainer::Plain, "x", "no file",
       "La imagen no tiene ning\xFAn archivo en el que guardarse."},
  };
  for (const char* section : {"English", "Spanish"}) {
    const bool spanish = std::string(section) == "Spanish";
    for (const Case& c : cases) {
      ScriptedPrompter p;
      p.expectOk(spanish ? c.spanish : c.message);
      Session s(p);
      s.Language.Section = section;
      s.Source = c.source;
      s.Container = c.container;
      const FileResult saved = SaveImageToSource(s, c.bytes);
      EXPECT_FALSE(saved.Ok) << c.what;
      EXPECT_NE(saved.Error.find(spanish ? c.spanish : c.message), std::string::npos)
          << c.what << ": " << saved.Error;
      EXPECT_EQ(ReadAll(file), "original") << c.what;
      EXPECT_TRUE(p.done()) << c.what;
    }
  }
}

TEST(SaveImage, WholeFileIsReplaced) {
  TempDir dir;
  auto file = dir / "a.vdk";
  WriteAll(file, Bytes(1000, 'o'));
  ScriptedPrompter p;
  Session s(p);
  s.Source = {file, 0, 1000, false};
  ASSERT_TRUE(SaveImageToSource(s, "header+data").Ok);
  EXPECT_EQ(ReadAll(file), "header+data");
}

TEST(ReadFile, AFifoOrADeviceIsRefusedAtOnceAsNoFile) {
  struct Case {
    const char* Language;
    const char* Message;
  };
  const Case cases[] = {{"English", "This is not a file"}, {"Spanish", "Esto no es un archivo"}};
  for (const Case& c : cases) {
    TempDir dir;
    test::FifoGuard fifo(dir / "pipe.dsk");
    ASSERT_TRUE(fifo.made());
    for (const auto& [name, read] : kReaders) {
      ScriptedPrompter p;
      p.expectOk(c.Message);
      Session s(p);
      s.Language.Section = c.Language;
      std::string path = fifo.path().string();
      Bytes data = "stale";
      EXPECT_FALSE(read(s, path, data).Ok) << c.Language << " " << name;
      EXPECT_FALSE(fifo.blocked()) << "the read waited on the FIFO";
      EXPECT_TRUE(p.done()) << c.Language << " " << name;
      EXPECT_TRUE(data.empty());
    }
    std::string path = fifo.path().string();
    Bytes data;

    // Written over, it is refused and stays a FIFO.
    ScriptedPrompter w;
    w.expectOk("not a regular file");
    Session ws(w);
    EXPECT_FALSE(WritePcFile(ws, path, data, kNoReplaceQuestion).Ok);
    EXPECT_TRUE(fs::is_fifo(fifo.path()));
    EXPECT_FALSE(fifo.blocked());
  }
  // A device node (a null device of the test's own, where it may be made).
  TempDir dir;
  const fs::path device = dir / "null.dsk";
  if (::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0) return;
  for (const auto& [name, read] : kReaders) {
    ScriptedPrompter p;
    p.expectOk("This is not a file");
    Session s(p);
    std::string path = device.string();
    Bytes data = "stale";
    EXPECT_FALSE(read(s, path, data).Ok) << name;
    EXPECT_TRUE(p.done());
    EXPECT_TRUE(data.empty());
  }
}

TEST(WriteFile, PathsBeyondWindows1252KeepTheirFolderAtTheReplaceQuestion) {
  TempDir dir;
  const fs::path folder = dir / "\xE6\x97\xA5\xE6\x9C\xAC pc\xC3\xA9";  // 日本 pcé
  fs::create_directory(folder);
  WriteAll(folder / "d\xC3\xB3s.dsk", "old");  // dós.dsk
  ScriptedPrompter p;
  // The question shows the path in Windows-1252 (日本 as "??"); the user
  // types another name in the same folder.
  const std::string shownFolder = dir.path().string() + "/?? pc\xE9";
  p.expectInput("Already exist", shownFolder + "/n\xFA.dsk");
  Session s(p);
  SetEnglishMessages(s);
  std::string path = (folder / "d\xC3\xB3s.dsk").string();
  Bytes data = "new";
  ASSERT_TRUE(WritePcFile(s, path, data, kNoCreateQuestion).Ok);
  EXPECT_EQ(path, (folder / "n\xC3\xBA.dsk").string());  // nú.dsk
  EXPECT_EQ(ReadAll(folder / "n\xC3\xBA.dsk"), "new");
  EXPECT_EQ(ReadAll(folder / "d\xC3\xB3s.dsk"), "old");
  Bytes back;
  ASSERT_TRUE(ReadPcFile(s, path, back).Ok);
  EXPECT_EQ(back, "new");
}

TEST(SafeName, NamesFromImagesStayInTheirFolder) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  };
  const Case cases[] = {
      {"HELLO.BAS", "HELLO.BAS"},
      {"A*B<1>.TXT", "AAB-1-.TXT"},
      {"../ETC", "..-ETC"},
      {"X/Y.BAS", "X-Y.BAS"},
      {std::string("\0NAME.BAS", 9), "-NAME.BAS"},
      {"\xC9T\xC9", "\xC3\x89T\xC3\x89"},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SafePcFileName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace brindle
