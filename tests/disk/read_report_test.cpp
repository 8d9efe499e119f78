#include "disk/read_report.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/session.h"
#include "disk/readers.h"
#include "disk/writer_messages.h"
#include "recording_prompter.h"

namespace brindle {
namespace {

using test::RecordingPrompter;

// Each reader, given an image it cannot read in full, records what it found
// and shows nothing; the boxes and the refusal come from ShowReadReport.
TEST(ReadReport, ReadersRecordAndShowNothingThemselves) {
  struct Case {
    const char* name;
    ReadResult (*read)(Session&);
    Bytes image;
    ReadDamage expected;
  };
  const std::vector<Case> cases = {
      {"DECB image too small for its granule table", ReadDecb, Bytes(1000, '\0'),
       ReadDamage::kDecbTooSmall},
      {"DragonDOS geometry against its complements", ReadDragonDos, Bytes(184320, '\0'),
       ReadDamage::kDragonFormat},
      {"OS-9 volume without sectors per track", AnalyseOs9Volume,
       Bytes("\0\0\4", 3) + Bytes(1021, '\0'), ReadDamage::kOs9NoSectorsPerTrack},
      {"FLEX system record without sectors per track", ReadFlex, Bytes(2560, '\0'),
       ReadDamage::kFlexSystemInformation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPrompter prompter;
    Session s(prompter);
    s.Disk.DiskData = c.image;
    const ReadResult read = c.read(s);
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_TRUE(s.WriteRefusal.empty());
    EXPECT_GE(read.Report.count(c.expected), 1);
    EXPECT_FALSE(read.Report.readOnlyReason().empty());

    ShowReadReport(s, read.Report);
    EXPECT_FALSE(prompter.prompts().empty());
    EXPECT_EQ(s.WriteRefusal, read.Report.readOnlyReason());

    // The refusal is worded in the reading's language.
    RecordingPrompter quiet;
    Session spanish(quiet);
    spanish.Language.Section = "Spanish";
    spanish.Disk.DiskData = c.image;
    const std::string reason =
        WriteRefusalText(c.read(spanish).Report.readOnlyReason(), spanish.Language);
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason, WriteRefusalText(read.Report.readOnlyReason(), s.Language));
  }
}

// The boxes come in the order the reading meets the damage, whatever the
// order of the findings: per-file boxes first, then the cut directory, the
// damaged chains together, the last granules that count too many sectors,
// and the granule table's differences last.
TEST(ReadReport, BoxesComeInReadingOrderAndListsAreOneBox) {
  ReadReport report;
  report.note({ReadDamage::kDecbFatDifference, {}, 5, {}, 0x06, 0xC1});
  report.note(ReadDamage::kDecbChainLoop, "A.BAS", 7);
  report.note(ReadDamage::kDecbDirectoryCut, {}, 3);
  report.note(ReadDamage::kDecbChainOutsideImage, "B.BIN", 70);
  report.note(ReadDamage::kDecbChainReachesFree, "E.BIN", 12);
  report.note(ReadDamage::kDecbLastSectorBytes, "C.DAT", 300);
  report.note({ReadDamage::kDecbLastGranuleSectors, "D.BIN", 9, {}, 0xCC, 0});

  // In the language chosen, and in that one alone.
  struct Case {
    const char* Section;
    const char* LastSector;
    const char* Cut;
    const char* Chains;
    const char* LastGranule;
    const char* Table;
    const char* TableLine;
    const char* OtherLanguage;  // a word of the other language's texts
  };
  const Case cases[] = {
      {"Spanish", "C.DAT, Tiene 300 Bytes", "solo se leyeron 3 entradas",
       "\r\nA.BAS: el granulo 7 se repite (bucle)\r\nB.BIN: el granulo 70 est\xE1 fuera de la "
       "imagen\r\nE.BIN: el granulo 12 figura libre en la FAT",
       "de su granulo:\r\nD.BIN: granulo 9 -> 204 (UltGr+12 Sec)",
       "En FAT en los granulos siguientes:", "GR5 ->  ProxGr=6<>193 (UltGr+1 Sec) ", " the "},
      {"English", "C.DAT, has 300 Bytes", "only 3 entries were read",
       "\r\nA.BAS: granule 7 repeats (a loop)\r\nB.BIN: granule 70 is outside the image"
       "\r\nE.BIN: granule 12 is marked free in the FAT",
       "of its granule:\r\nD.BIN: granule 9 -> 204 (LastGr+12 Sec)",
       "In the FAT, in the following granules:", "GR5 ->  NextGr=6<>193 (LastGr+1 Sec) ", " el "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Section);
    RecordingPrompter prompter;
    Session s(prompter);
    s.Language.Section = c.Section;
    ShowReadReport(s, report);
    const auto& shown = prompter.prompts();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_NE(shown[0].Text.find(c.LastSector), std::string::npos) << shown[0].Text;
    EXPECT_NE(shown[1].Text.find(c.Cut), std::string::npos) << shown[1].Text;
    EXPECT_NE(shown[2].Text.find(c.Chains), std::string::npos) << shown[2].Text;
    EXPECT_NE(shown[3].Text.find(c.LastGranule), std::string::npos) << shown[3].Text;
    EXPECT_NE(shown[4].Text.find(c.TableLine), std::string::npos) << shown[4].Text;
    EXPECT_NE(shown[4].Text.find(c.Table), std::string::npos) << shown[4].Text;
    for (const auto& p : shown)
      EXPECT_EQ(p.Text.find(c.OtherLanguage), std::string::npos) << p.Text;
  }
}

// Every damage report of every file system exists in both languages.
TEST(ReadReport, EveryKindIsReportedInEitherLanguage) {
  std::vector<ReadDamage> kinds;
  for (int k = 0; k <= static_cast<int>(ReadDamage::kOs9TableFull); ++k)
    kinds.push_back(static_cast<ReadDamage>(k));
  std::map<std::string, std::vector<std::string>> texts;
  for (const char* section : {"English", "Spanish"}) {
    RecordingPrompter prompter(false);
    Session s(prompter);
    s.Language.Section = section;
    s.Disk.SectorsPerTrack = 18;
    for (ReadDamage kind : kinds) {
      ReadReport report;
      report.note(kind, "F.BIN", 1);
      ShowReadReport(s, report);
      texts[section].push_back(prompter.prompts().empty() ? ""
                                                          : prompter.prompts().back().Text +
                                                                prompter.prompts().back().Title);
    }
  }
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(k);
    // A kind no box shows, and the format error the message table words.
    if (texts["English"][k].empty() || kinds[k] == ReadDamage::kDragonFormat) continue;
    EXPECT_NE(texts["English"][k], texts["Spanish"][k]);
  }
}

// The first reason given is kept, and a refusal the session already holds
// (a compressed container's) is not replaced by the reader's.
TEST(ReadReport, FirstRefusalIsKept) {
  ReadReport report;
  const WriteRefusal first{WriteRefusalKind::kDamagedDirectory};
  const WriteRefusal compressed{WriteRefusalKind::kContainer,
                                static_cast<std::int64_t>(ContainerProblem::VdkCompressed)};
  report.refuseWrites(first);
  report.refuseWrites({WriteRefusalKind::kFlexReadOnly});
  EXPECT_EQ(report.readOnlyReason(), first);
  EXPECT_TRUE(report.findings().empty());

  RecordingPrompter prompter;
  Session s(prompter);
  ShowReadReport(s, report);
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_EQ(s.WriteRefusal, first);

  s.WriteRefusal = compressed;
  ShowReadReport(s, report);
  EXPECT_EQ(s.WriteRefusal, compressed);
}

}  // namespace
}  // namespace brindle
