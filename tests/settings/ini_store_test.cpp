/*
 * Tests IniValue, which finds a key in a named section of the settings lines held in
 * session.IniLines and returns its line index. With a non-empty last argument it stores the
 * caller's value; with an empty one it reads the stored value into it. A missing key is added with
 * the value passed in. The file is read once per session and is not rewritten when nothing
 * changes. IniStoreTest gives a session over a file in a temporary folder, Inode tells a rewrite
 * from none, and FileSizeLimit makes writes fail, to check that the old file survives and each
 * failure is reported once.
 */
#include "settings/ini_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::ReadAll;
using test::ScriptedPrompter;
using test::TempDir;
using test::WriteAll;

// The identity of the file on disk: a write replaces the file by a new one,
// so an unchanged inode shows that nothing was written.
ino_t Inode(const std::filesystem::path& p) {
  // A failed stat fails the test and returns inode 0.
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_ino;
}

class IniStoreTest : public ::testing::Test {
 protected:
  // The session reads the file on its first IniValue call, so the bytes and the path must both be
  // in place before any call.
  void useFile(std::string_view bytes) {
    WriteAll(path_, bytes);
    session_.SettingsPath = path_;
  }
  // dir_ must precede path_, and prompter_ must precede session_, because each later member is
  // built from the earlier one.
  TempDir dir_;
  std::filesystem::path path_ = dir_ / "Brindlemark.INI";
  ScriptedPrompter prompter_;
  Session session_{prompter_};
};

// Index is the line IniValue returns. Value is what the value argument holds after the call,
// starting from Default.
struct LookupCase {
  const char* Name;
  std::string File;  // "<missing>" for no file at all
  const char* Section;
  const char* Key;
  const char* Default;
  int Index;
  const char* Value;
  std::string After;  // the file's bytes after the call
};

TEST_F(IniStoreTest, GetFindsOrAddsKeysByTheStoresOwnRules) {
  const std::string gl = "[General]\r\nLanguages=English,Spanish\r\n\r\n[English]";
  // A missing key is inserted after the section's last key line: before a line of only spaces, an
  // empty line or the next header. A missing section is appended with its header. Header names and
  // keys match case-sensitively, and the key is everything before the first '='. For "final line
  // end", splitting gives [S], A=1 and an empty line, so B goes in before the empty line and the
  // file still ends in CR LF.
  const LookupCase cases[] = {
      {"found", gl, "General", "Languages", "x", 1, "English,Spanish", gl},
      {"lower-case header does not match", "[general]\r\nLanguages=E", "General", "Languages", "D",
       3, "D", "[general]\r\nLanguages=E\r\n[General]\r\nLanguages=D"},
      {"spaces around = are not the key", "[General]\r\nVersion = 1\r\n[Audio Options]", "General",
       "Version", "0.1.0", 2, "0.1.0",
       "[General]\r\nVersion = 1\r\nVersion=0.1.0\r\n[Audio Options]"},
      {"a blank line ends the section", "[S]\r\nA=1\r\n  \r\nK=old", "S", "K", "new", 2, "new",
       "[S]\r\nA=1\r\nK=new\r\n  \r\nK=old"},
      {"only the first = separates", "[S]\r\nLabel1=A=B", "S", "Label1", "", 1, "A=B",
       "[S]\r\nLabel1=A=B"},
      {"Label1 is not Label10", "[S]\r\nLabel10=ten\r\nLabel1=one", "S", "Label1", "", 2, "one",
       "[S]\r\nLabel10=ten\r\nLabel1=one"},
      {"missing file", "<missing>", "S", "K", "D", 1, "D", "[S]\r\nK=D"},
      {"empty file", "", "S", "K", "D", 1, "D", "[S]\r\nK=D"},
      {"header is the last line", "[A]\r\nX=1\r\n[S]", "A", "Y", "2", 2, "2",
       "[A]\r\nX=1\r\nY=2\r\n[S]"},
      {"key added to a last section", "[A]\r\nX=1\r\n[S]", "S", "K", "v", 3, "v",
       "[A]\r\nX=1\r\n[S]\r\nK=v"},
      {"final line end: added before it", "[S]\r\nA=1\r\n", "S", "B", "2", 2, "2",
       "[S]\r\nA=1\r\nB=2\r\n"},
      {"header with text after it", "[S] note\r\nK=v", "S", "K", "", 1, "v", "[S] note\r\nK=v"},
      {"a tab line does not end the section", "[S]\r\n\t\r\nK=v", "S", "K", "", 2, "v",
       "[S]\r\n\t\r\nK=v"},
      {"key before the header is not in it", "K=out\r\n[S]\r\nA=1", "S", "K", "in", 3, "in",
       "K=out\r\n[S]\r\nA=1\r\nK=in"},
      {"keys are case-sensitive", "[S]\r\nkey=1", "S", "Key", "2", 2, "2", "[S]\r\nkey=1\r\nKey=2"},
      {"a value keeps its spaces", "[S]\r\nK= a b ", "S", "K", "", 1, " a b ", "[S]\r\nK= a b "},
      {"a lone CR or LF is no line end here", "[S]\r\nK=a\rb\nc", "S", "K", "", 1, "a\rb\nc",
       "[S]\r\nK=a\rb\nc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own folder and session, so the read-once cache of one case never leaks
    // into the next.
    TempDir dir;
    std::filesystem::path path = dir / "settings.ini";
    // The marker string means no file is written at all.
    if (c.File != "<missing>") WriteAll(path, c.File);
    ScriptedPrompter prompter;
    Session session(prompter);
    session.SettingsPath = path;
    std::string value = c.Default;
    EXPECT_EQ(IniValue(session, c.Section, c.Key, value, ""), c.Index);
    EXPECT_EQ(value, c.Value);
    EXPECT_EQ(ReadAll(path), c.After);
  }
}

TEST_F(IniStoreTest, SetChangesOnlyItsLineAndKeepsEveryOtherByte) {
  const std::string before =
      "[General]\r\nLanguages=English,Spanish\r\n'Visible Columns: CoCo, Dragon, Nitro, Flex\r\n"
      "ColumnOrder=1,2,3\r\nOpci\xF3nCharActual=1\r\n\r\n[Spanish]\r\nLabel2=Pista:\r\n"
      "Mensaje00=El archivo: []\xACYa existe\r\n";
  useFile(before);
  std::string value = "3,2,1";
  EXPECT_EQ(IniValue(session_, "General", "ColumnOrder", value, "G"), 3);
  std::string expected = before;
  expected.replace(expected.find("1,2,3"), 5, "3,2,1");
  EXPECT_EQ(ReadAll(path_), expected);

  // The Windows-1252 key is matched byte for byte, not re-added.
  value = "2";
  EXPECT_EQ(IniValue(session_, "General", "Opci\xF3nCharActual", value, "G"), 4);
  value = "";
  EXPECT_EQ(IniValue(session_, "General", "Opci\xF3nCharActual", value, ""), 4);
  EXPECT_EQ(value, "2");
  // Ten lines: nine from the file plus the empty one after its final CR LF, with nothing added.
  EXPECT_EQ(session_.IniLines.size(), 10u);
}

TEST_F(IniStoreTest, SetAddsAMissingKeyAtTheEndOfItsSection) {
  useFile("[General]\r\nA=1\r\n[Audio Options]\r\nShow=False");
  std::string value = "/home/u/disk.dsk";
  EXPECT_EQ(IniValue(session_, "General", "ArchivoActual", value, "G"), 2);
  EXPECT_EQ(ReadAll(path_),
            "[General]\r\nA=1\r\nArchivoActual=/home/u/disk.dsk\r\n[Audio Options]\r\nShow=False");
  value = "x";
  EXPECT_EQ(IniValue(session_, "New", "K", value, "G"), 6);
  EXPECT_EQ(session_.IniLines[5], "[New]");
}

TEST_F(IniStoreTest, GettingAnExistingKeyDoesNotWriteTheFile) {
  useFile("[General]\r\nCurrentLanguage=Spanish");
  ino_t before = Inode(path_);
  std::string value;
  EXPECT_EQ(IniValue(session_, "General", "CurrentLanguage", value, ""), 1);
  EXPECT_EQ(value, "Spanish");
  EXPECT_EQ(Inode(path_), before);
}

// A choice set again to the value it holds (a cursor step onto a file of
// the same kind) leaves the file alone; a new value is written.
TEST_F(IniStoreTest, SettingTheValueAKeyHoldsDoesNotWriteTheFile) {
  useFile("[General]\r\nOpcionCharActual=1");
  const ino_t before = Inode(path_);
  std::string value = "1";
  // Setting the value the key already holds returns the index but makes no new file, so the inode
  // is unchanged.
  EXPECT_EQ(IniValue(session_, "General", "OpcionCharActual", value, "G"), 1);
  EXPECT_EQ(Inode(path_), before);
  value = "2";
  IniValue(session_, "General", "OpcionCharActual", value, "G");
  // A changed value replaces the file, which gives it a new inode.
  EXPECT_NE(Inode(path_), before);
  EXPECT_EQ(ReadAll(path_), "[General]\r\nOpcionCharActual=2");
}

TEST_F(IniStoreTest, ReadsTheFileOnlyOnce) {
  useFile("[S]\r\nK=1");
  std::string value;
  IniValue(session_, "S", "K", value, "");
  // Changing the file behind the session has no effect: the lines from the first read are still
  // used.
  WriteAll(path_, "[S]\r\nK=2");
  IniValue(session_, "S", "K", value, "");
  EXPECT_EQ(value, "1");
}

TEST_F(IniStoreTest, ReadsAFileWithLinuxLineEndsAndWritesCrLf) {
  useFile("[General]\nA=1\nB=2\n");
  std::string value;
  EXPECT_EQ(IniValue(session_, "General", "B", value, ""), 2);
  EXPECT_EQ(value, "2");
  value = "9";
  IniValue(session_, "General", "A", value, "G");
  // A file without CR LF is split on LF. The write joins every line with CR LF, and the empty last
  // line keeps a final CR LF.
  EXPECT_EQ(ReadAll(path_), "[General]\r\nA=9\r\nB=2\r\n");
}

TEST_F(IniStoreTest, AFileWithAnyCrLfIsSplitOnlyThere) {
  // Once any CR LF is present, a lone LF stays inside its line. An empty text gives no lines,
  // while a lone CR LF gives two empty ones.
  EXPECT_EQ(SplitSettingsLines("A=1\nB=2\r\nC=3"), (std::vector<std::string>{"A=1\nB=2", "C=3"}));
  EXPECT_EQ(SplitSettingsLines(""), std::vector<std::string>{});
  EXPECT_EQ(SplitSettingsLines("\r\n"), (std::vector<std::string>{"", ""}));
}

TEST_F(IniStoreTest, AnUnreadableFileIsReportedOnceAndNeverWrittenOver) {
  // A folder in place of the file cannot be read, not even by root.
  std::filesystem::create_directory(path_);
  WriteAll(path_ / "inside", "kept");
  session_.SettingsPath = path_;
  // The report is scripted before the first access, because IniValue shows it during that call.
  prompter_.expectOk("Cannot read the settings file");
  std::string value = "English";
  EXPECT_EQ(IniValue(session_, "General", "CurrentLanguage", value, ""), 1);
  EXPECT_EQ(value, "English");
  // Later sets live in memory only; no write is tried, so nothing more is
  // reported.
  value = "Spanish";
  // This set would normally write. The folder survives and nothing further is reported.
  IniValue(session_, "General", "CurrentLanguage", value, "G");
  value.clear();
  IniValue(session_, "General", "CurrentLanguage", value, "");
  EXPECT_EQ(value, "Spanish");
  EXPECT_TRUE(std::filesystem::is_directory(path_));
  EXPECT_EQ(ReadAll(path_ / "inside"), "kept");
  EXPECT_TRUE(prompter_.done());
}

// Before a language is chosen the report is in both languages; after, in the
// chosen one alone.
TEST_F(IniStoreTest, AFailedWriteIsReportedInTheChosenLanguage) {
  struct Case {
    const char* Section;
    const char* Shown;
    const char* NotShown;
  };
  // The first case's NotShown is an empty C string, so *c.NotShown is false and the absence check
  // is skipped.
  const Case cases[] = {
      {"", "No se puede grabar el archivo de configuraci\xF3n.\r\nCannot write the settings file.",
       "\0"},
      {"English", "Cannot write the settings file.", "No se puede"},
      {"Spanish", "No se puede grabar el archivo de configuraci\xF3n.", "Cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Section);
    test::ScriptedPrompter prompter;
    Session s(prompter);
    s.Language.Section = c.Section;
    // A parent folder that does not exist makes the write fail.
    s.SettingsPath = dir_ / "no-such-folder" / "Brindlemark.INI";
    prompter.expectOk(c.Shown);
    std::string value = "1";
    IniValue(s, "S", "A", value, "G");
    // One failing write produces exactly one message.
    ASSERT_EQ(prompter.shown().size(), 1u);
    if (*c.NotShown) EXPECT_EQ(prompter.shown()[0].find(c.NotShown), std::string::npos);
  }
}

TEST_F(IniStoreTest, AWriteIntoAMissingFolderIsReportedOnceAndKeptInMemory) {
  session_.SettingsPath = dir_ / "no-such-folder" / "Brindlemark.INI";
  prompter_.expectOk("Cannot write the settings file");
  std::string value = "1";
  IniValue(session_, "S", "A", value, "G");
  value = "2";
  IniValue(session_, "S", "B", value, "G");  // the same failure again: not repeated
  value.clear();
  EXPECT_EQ(IniValue(session_, "S", "A", value, ""), 1);
  EXPECT_EQ(value, "1");
  // The failed write creates neither the folder nor the file.
  EXPECT_FALSE(std::filesystem::exists(session_.SettingsPath));
}

// Makes every write in this process larger than limit bytes fail (as a full
// disk would) while it lives.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored first, so a write past the limit fails with an error instead of ending the
  // process. The destructor puts back the limit and then the handler.
  explicit FileSizeLimit(rlim_t limit) {
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit now = old_;
    // Only the soft limit changes; the hard limit stays, so the old soft limit can be set back.
    now.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &now);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

TEST_F(IniStoreTest, AFailedWriteLeavesTheOldFileWholeAndIsReported) {
  // The file is 124 bytes: 11 for the header line, 13 for "ColumnWidths=" and 100 digits.
  const std::string before = "[General]\r\nColumnWidths=" + std::string(100, '9');
  useFile(before);
  std::string value;
  // A get loads the file while writing still works, so the later set has lines to change.
  IniValue(session_, "General", "ColumnWidths", value, "");
  prompter_.expectOk("Cannot write the settings file");
  {
    // The new content is 144 bytes, past the 50-byte limit, so the write fails inside this scope.
    FileSizeLimit limit(50);
    value = std::string(120, '1');
    IniValue(session_, "General", "ColumnWidths", value, "G");
  }
  // The failed write leaves the old bytes on disk unchanged.
  EXPECT_EQ(ReadAll(path_), before);
  // Once writing works again the next change is written, with the earlier one.
  value = "7";
  IniValue(session_, "General", "Other", value, "G");
  // The next successful write carries the 120-digit value kept in memory from the failed set.
  EXPECT_EQ(ReadAll(path_), "[General]\r\nColumnWidths=" + std::string(120, '1') + "\r\nOther=7");
  // Only the settings file is left in the folder: neither write leaves any other file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

}  // namespace
}  // namespace brindle
