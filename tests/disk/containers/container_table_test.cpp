// The table of containers: which row takes a file, what it takes apart, how
// a save puts the file back together, and the texts of the problems found.
#include "disk/containers/container_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/session.h"
#include "disk/analysis.h"
#include "disk/recording_prompter.h"
#include "disk/writer_messages.h"
#include "support/dmk_builder.h"
#include "support/kind_texts.h"
#include "support/os9_builder.h"

namespace brindle {
namespace {

using test::DmkBuilder;

Bytes Sectors(std::size_t n, char fill = '\xFF') { return Bytes(n * 256, fill); }

// A 12-byte VDK header of two sides, with the compression bits given.
Bytes VdkHeaderBytes(int compression = 0) {
  return Bytes("dk\x0C\x00\x10\x10\x00\x00\x23\x02\x00", 11) + static_cast<char>(compression);
}

std::vector<ContainerProblem> Problems(const ContainerReading& r) {
  std::vector<ContainerProblem> out;
  for (const ContainerFinding& f : r.Findings) out.push_back(f.Problem);
  return out;
}

TEST(ContainerTable, EachFileIsTakenApartByTheFirstRowThatTakesIt) {
  const Bytes os9 = test::Os9ImageBuilder(630).build();
  struct Case {
    const char* what;
    Bytes file;
    ImageContainer container;
    std::size_t header;
    std::size_t data;
    int sides;
    int sectorsPerTrack;
    std::int64_t bytesAfterDisk;
    std::vector<ContainerProblem> problems;
  };
  // clang-format off
  const Case cases[] = {
      {"VDK", VdkHeaderBytes() + Sectors(630), ImageContainer::Vdk, 12, 630 * 256, 2, 0, 0, {}},
      {"compressed VDK", VdkHeaderBytes(1) + Sectors(630), ImageContainer::Vdk, 12, 630 * 256, 2,
       0, 0, {ContainerProblem::VdkCompressed}},
      {"DMK, one side", DmkBuilder(35).build(), ImageContainer::Dmk, 16, 630 * 256, 1, 0, 0, {}},
      {"DMK, two sides", DmkBuilder(35, 2).build(), ImageContainer::Dmk, 16, 1260 * 256, 2, 0, 0,
       {}},
      {"DMK cut short", DmkBuilder(35).build().substr(0, 16 + 10 * 6400), ImageContainer::Dmk,
       16, 180 * 256, 1, 0, 0, {ContainerProblem::DmkFileCut}},
      {"VDK holding DMK tracks", VdkHeaderBytes() + DmkBuilder(35).build(), ImageContainer::Dmk,
       16, 630 * 256, 1, 0, 0, {}},
      {"JVC, two sides", Bytes("\x12\x02", 2) + Sectors(1260), ImageContainer::Jvc, 2, 1260 * 256,
       2, 18, 0, {}},
      {"JVC, three sides read as one", Bytes("\x0A\x03", 2) + Sectors(630), ImageContainer::Jvc,
       2, 630 * 256, 1, 10, 0, {}},
      {"JVC of 512-byte sectors", Bytes("\x12\x01\x02", 3) + Sectors(630), ImageContainer::Jvc, 3,
       630 * 256, 1, 18, 0, {ContainerProblem::JvcSectorSize}},
      {"JVC numbered from 0", Bytes("\x12\x01\x01\x00", 4) + Sectors(630), ImageContainer::Jvc, 4,
       630 * 256, 1, 18, 0, {ContainerProblem::JvcFirstSector}},
      {"plain", Sectors(630), ImageContainer::Plain, 0, 0, 0, 0, 0, {}},
      {"plain, ending inside a sector", Sectors(630) + Bytes(100, '\0'), ImageContainer::Plain, 0,
       0, 0, 0, 0, {}},
      {"an OS-9 disk with a stray byte after it", os9 + '\x12', ImageContainer::Plain, 0, 0, 0, 0,
       1, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ContainerReading r = ReadContainer(c.file);
    EXPECT_EQ(r.Container, c.container);
    EXPECT_EQ(r.Header.size(), c.header);
    EXPECT_EQ(r.WholeFile, c.container == ImageContainer::Plain);
    EXPECT_EQ(r.Data.size(), c.data);
    EXPECT_EQ(r.Sides, c.sides);
    EXPECT_EQ(r.SectorsPerTrack, c.sectorsPerTrack);
    EXPECT_EQ(r.BytesAfterDisk, c.bytesAfterDisk);
    EXPECT_EQ(Problems(r), c.problems);
    const bool jvcProblem =
        !c.problems.empty() && (c.problems[0] == ContainerProblem::JvcSectorSize ||
                                c.problems[0] == ContainerProblem::JvcFirstSector);
    EXPECT_EQ(r.sectorsReadable(), !jvcProblem);
    // What a container keeps, it gives back whole.
    if (r.Container != ImageContainer::Dmk) {
      const SavedContainer back = ContainerOpsFor(r.Container).PutBack(r.Header, r.Sides);
      EXPECT_EQ(back.Container, r.Container);
      EXPECT_EQ(back.Header + (r.WholeFile ? c.file : r.Data), c.file);
    }
  }
}

// A DMK file is converted when read: a save never writes over it, and Save
// As writes its sectors, behind a JVC header when they have two sides.
TEST(ContainerTable, SavingAndHeadersAskTheRow) {
  struct Case {
    ImageContainer container;
    int sides;
    Bytes savedHeader;
    ImageContainer savedAs;
    bool savedOverItsFile;
    bool takesVdkHeader;
  };
  const Bytes header("read", 4);
  const Case cases[] = {
      {ImageContainer::Vdk, 2, header, ImageContainer::Vdk, true, true},
      {ImageContainer::Jvc, 2, header, ImageContainer::Jvc, true, false},
      {ImageContainer::Plain, 1, header, ImageContainer::Plain, true, true},
      {ImageContainer::Dmk, 1, Bytes(), ImageContainer::Plain, false, false},
      {ImageContainer::Dmk, 2, Bytes("\x12\x02", 2), ImageContainer::Jvc, false, false},
  };
  for (const Case& c : cases) {
    const ContainerOps& row = ContainerOpsFor(c.container);
    SCOPED_TRACE(std::string(row.Name) + " " + std::to_string(c.sides));
    EXPECT_EQ(row.Container, c.container);
    const SavedContainer saved = row.PutBack(header, c.sides);
    EXPECT_EQ(saved.Header, c.savedHeader);
    EXPECT_EQ(saved.Container, c.savedAs);
    EXPECT_EQ(row.SavedOverItsFile, c.savedOverItsFile);
    EXPECT_EQ(!row.NoVdkHeader.has_value(), c.takesVdkHeader);
  }
}

TEST(ContainerProblems, EveryKindHasItsTextInBothLanguages) {
  test::ExpectTextsInBothLanguages(
      ContainerProblem::VdkCompressed, [](ContainerProblem kind, const LanguageState& language) {
        return ContainerProblemText({kind, 2, 35, 3, 1, 7}, language);
      });
  // The message a reading shows: a JVC problem alone, the DMK problems under
  // one heading, nothing for a compressed VDK (it only refuses changes).
  const LanguageState spanish = test::SpanishLanguage();
  EXPECT_EQ(ContainerMessage({{ContainerProblem::VdkCompressed}}, {}), "");
  EXPECT_EQ(ContainerMessage({{ContainerProblem::JvcFirstSector, 0}}, {}),
            ContainerProblemText({ContainerProblem::JvcFirstSector, 0}, UiLanguage::English));
  EXPECT_EQ(ContainerMessage({{ContainerProblem::DmkSlotLayout, 2},
                              {ContainerProblem::DmkSectorsMissing, 4, 0, 3, 1, 7}},
                             spanish),
            "Imagen DMK:\r\n2 track(s) sin identificadores de sector legibles se leyeron por las "
            "posiciones normales de los sectores.\r\n4 sector(es) no se encontraron (el primero: "
            "track 3, cara 1, sector 7); se leen como ceros.");
}

// The container's message comes before any question the file system's
// reading asks: a DMK file cut short says so before the OS-9 reading asks
// which of the two sizes to use.
TEST(ContainerTable, ContainerMessageComesBeforeTheReadingsQuestions) {
  const Bytes volume = test::Os9ImageBuilder(630).build();
  DmkBuilder dmk(35);
  for (int lsn = 0; lsn < 630; ++lsn)
    dmk.sector(lsn / 18, lsn % 18 + 1, volume.substr(static_cast<std::size_t>(lsn) * 256, 256));
  test::RecordingPrompter p;
  Session s(p);
  s.Disk.DiskData = dmk.build().substr(0, 16 + 20 * 6400);
  AnalyseImage(s);
  ASSERT_EQ(s.Disk.FileSystemType, kOs9);
  ASSERT_GE(p.prompts().size(), 2u);
  EXPECT_EQ(p.prompts()[0].Text.rfind("DMK image:\r\nThe file ends after 20 of its 35", 0), 0u)
      << p.prompts()[0].Text;
  EXPECT_EQ(p.prompts()[1].Kind, "yesNo");
  EXPECT_EQ(p.prompts()[1].Title, "Wrong size");
}

// A refusal the container gives is kept in both languages: a switch of
// language words it anew.
TEST(ContainerTable, ContainerRefusalFollowsALaterSwitchOfLanguage) {
  const Bytes files[] = {Bytes("\x12\x01\x02", 3) + Sectors(630), VdkHeaderBytes(1) + Sectors(630)};
  for (const Bytes& file : files) {
    test::RecordingPrompter p;
    Session s(p);
    s.Disk.DiskData = file;
    AnalyseImage(s);
    const std::string english = WriteRefusalReason(s);
    ASSERT_FALSE(english.empty());
    s.Language.Section = "Spanish";
    EXPECT_NE(WriteRefusalReason(s), english);
    EXPECT_NE(WriteRefusalReason(s).find("modificar"), std::string::npos) << WriteRefusalReason(s);
  }
}

}  // namespace
}  // namespace brindle
