// The Header Info dialog's rules without the dialog: a VDK header shown as
// box texts, the boxes' checks, the header built back, and what OK does to
// the open image.
#include "disk/vdk_header_fields.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "disk/containers/vdk_container.h"

#include "support/byte_list.h"
#include "support/decb_builder.h"
#include "support/scripted_prompter.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::ScriptedPrompter;

constexpr auto& Hex = test::ByteList;

// The header as the dialog shows it, then as OK builds it untouched.
Bytes Untouched(const Bytes& header) {
  return BuildVdkHeader(VdkHeaderFieldsOf(header), VdkHeaderDefaults{});
}

TEST(VdkHeaderFields, ShowsEveryFieldOfAHeader) {
  // "dk", length 12, V1.00, V1.00, PC-Dragon, V2.01, 40 tracks, 1 side.
  const Bytes header = Hex({'d', 'k', 12, 0, 0x10, 0x10, 80, 0x21, 40, 1, 0, 0});
  const VdkHeaderFields f = VdkHeaderFieldsOf(header);
  EXPECT_EQ(f.Signature, 0);
  EXPECT_EQ(f.HeaderLength, "12");
  EXPECT_EQ(f.Version, "V1.00");
  EXPECT_EQ(f.CompatibilityVersion, "V1.00");
  EXPECT_EQ(f.SourceIdItem, 4);
  EXPECT_EQ(f.SourceIdText, "P = PC-Dragon");
  EXPECT_EQ(f.Id, "80");
  EXPECT_EQ(f.SourceVersion, "V2.01");
  EXPECT_EQ(f.Tracks, "40");
  EXPECT_EQ(f.Sides, "1");
  EXPECT_EQ(f.Flags, "0");
  EXPECT_EQ(f.Compresion, "0");
  EXPECT_EQ(f.DiskNameLength, "0");
  EXPECT_EQ(f.DiskName, "");
  // Fewer than 12 bytes (a plain image has none): every box stays empty.
  const VdkHeaderFields none = VdkHeaderFieldsOf(Bytes(11, 'd'));
  EXPECT_EQ(none.Signature, -1);
  EXPECT_TRUE(none.Version.empty() && none.Tracks.empty() && none.HeaderLength.empty());
}

TEST(VdkHeaderFields, OkWithoutChangesGivesTheSameHeaderBack) {
  const Bytes cases[] = {
      Hex({'d', 'k', 12, 0, 0x10, 0x10, 80, 0x21, 40, 1, 0, 0}),
      Hex({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 40, 1, 0, 0}),  // as imgtool writes it
      Hex({'D', 'K', 12, 0, 0x11, 0x10, 84, 0x10, 35, 2, 12, 0}),
      Hex({'d', 'k', 17, 0, 0x10, 0x10, 1, 0, 80, 2, 5, 0x2B, 'D', 'R', 'A', 'G', 'O'}),
      // Flag bits the dialog does not show, and an id above 126, stay as
      // they were: OK locks and protects nothing of its own accord.
      Hex({'d', 'k', 12, 0, 0x10, 0x10, 200, 0, 40, 1, 0x90, 0}),
  };
  for (const Bytes& header : cases) EXPECT_EQ(Untouched(header), header) << header;
  const VdkHeaderFields f = VdkHeaderFieldsOf(cases[3]);
  EXPECT_EQ(f.Compresion, "3");
  EXPECT_EQ(f.DiskNameLength, "5");
  EXPECT_EQ(f.DiskName, "DRAGO");
}

TEST(VdkHeaderFields, VersionTexts) {
  EXPECT_EQ(VersionByteToText(0x10), "V1.00");
  EXPECT_EQ(VersionByteToText(0x0A), "V0.10");
  EXPECT_EQ(VersionByteToText(0xFF), "V15.15");
  const struct {
    const char* typed;
    const char* shown;
    int byte;
  } cases[] = {
      {"V1.10", "V1.10", 0x1A}, {"V1.5", "V1.15", 0x1F}, {"V20", "V15.15", 0xFF},
      {"1.10", "V0.10", 0x0A},  {"", "V0.00", 0},        {"V-3", "V0.00", 0},
      {"V1.14", "V1.14", 0x1E}, {"V14.9", "V14.15", 0xEF}, {"Vx", "V0.00", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeVersionText(c.typed), c.shown) << c.typed;
    EXPECT_EQ(VersionTextToByte(c.typed), c.byte) << c.typed;
  }
}

TEST(VdkHeaderFields, SourceIdsAndFlags) {
  const struct {
    const char* typed;
    int id;
    int item;
  } ids[] = {{"t", 84, 5}, {"P", 80, 4}, {"0", 0, 0}, {"3", 3, 3},
             {"300", 255, -1}, {"10", 10, -1}, {"-4", 0, 0}, {"", 0, 0}};
  for (const auto& c : ids) {
    EXPECT_EQ(SourceIdFromText(c.typed), c.id) << c.typed;
    EXPECT_EQ(SourceIdItemOf(SourceIdFromText(c.typed)), c.item) << c.typed;
  }
  EXPECT_EQ(SourceIdFromListText("P = PC-Dragon"), 80);
  EXPECT_EQ(SourceIdFromListText(">126 = otro emulador"), 127);
  EXPECT_EQ(SourceIdFromListText("T"), 84);

  // Ids above 126 select the emulator item when the dialog opens; every id
  // is written back as it was.
  const auto written = [](int id) {
    const Bytes header = Hex({'d', 'k', 12, 0, 0x10, 0x10, id, 0, 40, 1, 0, 0});
    return static_cast<unsigned char>(Untouched(header)[6]);
  };
  EXPECT_EQ(written(127), 127);
  EXPECT_EQ(written(200), 200);
  EXPECT_EQ(written(10), 10);

  const VdkHeaderFields high = VdkHeaderFieldsOf(Hex({'d', 'k', 12, 0, 0x10, 0x10, 200, 0, 40, 1, 0x95, 0}));
  EXPECT_EQ(high.Flags, "5");  // the four bits the check boxes show
  EXPECT_EQ(high.Id, "200");
  EXPECT_EQ(high.SourceIdItem, 6);
  for (const auto& [typed, flags] :
       std::vector<std::pair<const char*, int>>{{"12", 12}, {"20", 15}, {"x", 0}, {"", 0}})
    EXPECT_EQ(FlagsFromText(typed), flags) << typed;
}

// Values typed into boxes and never left still reach the header within
// their bits: nothing spills into the neighbouring field.
TEST(VdkHeaderFields, EveryFieldIsKeptToItsBitsOnOk) {
  VdkHeaderFields f = VdkHeaderFieldsOf(Hex({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 40, 1, 0, 0}));
  f.DiskName = "ABC";
  f.Compresion = "9";
  f.Version = "V1.5";
  f.CompatibilityVersion = "V20";
  f.SourceVersion = "V99.99";
  f.Id = "300";
  f.Tracks = "300";
  f.Sides = "-1";
  f.Flags = "99";
  const Bytes h = BuildVdkHeader(f, {});
  ASSERT_EQ(h.size(), 15u);
  EXPECT_EQ(h[2], 15);                      // the length of what is written
  EXPECT_EQ(h[4], 0x1F);                    // V1.15
  EXPECT_EQ(static_cast<unsigned char>(h[5]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(h[7]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(h[6]), 255);
  EXPECT_EQ(static_cast<unsigned char>(h[8]), 255);
  EXPECT_EQ(h[9], 0);
  EXPECT_EQ(h[10], 15);
  EXPECT_EQ(h[11], 7 + 3 * 8);              // compression 7, name length 3
  EXPECT_EQ(h.substr(12), "ABC");
}

TEST(VdkHeaderFields, TheLengthFieldAlwaysMatchesTheHeaderWritten) {
  // A 16-byte DMK-style header (bytes 2-3 say 6,400) and a header with
  // compression variables after its name.
  Bytes dmk = Hex({0, 40, 0x00, 0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const VdkHeaderFields shown = VdkHeaderFieldsOf(dmk);
  EXPECT_EQ(shown.HeaderLength, "6400");
  Bytes built = BuildVdkHeader(shown, {});
  EXPECT_EQ(built.size(), 12u);
  EXPECT_EQ(built.substr(2, 2), Hex({12, 0}));

  const Bytes withVariables = Hex({'d', 'k', 16, 0, 0x10, 0x10, 0, 0, 40, 1, 0, 0x10, 'A', 'B', 1, 2});
  VdkHeaderFields f = VdkHeaderFieldsOf(withVariables);
  EXPECT_EQ(f.HeaderLength, "14");
  f.DiskName = "ABCDEFG";
  built = BuildVdkHeader(f, {});
  EXPECT_EQ(built.size(), 19u);
  EXPECT_EQ(built[2], 19);
  EXPECT_EQ(built[11], 7 * 8);
}

class VdkHeaderStoreTest : public ::testing::Test {
 protected:
  void open(Bytes file, ImageSource source = {}) { OpenImage(session, std::move(file), source); }
  static Bytes PlainImage() {
    test::DecbImageBuilder b;
    b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
    return b.image();
  }
  ScriptedPrompter prompter;
  Session session{prompter};
};

// A plain image gets a header that other tools take: "dk", versions V1.00,
// the image's own tracks and sides.
TEST_F(VdkHeaderStoreTest, APlainImageAsksThenGetsAHeaderOtherToolsRead) {
  open(PlainImage());
  prompter.expectOkCancel("header", false);
  EXPECT_FALSE(StoreVdkHeader(session, VdkHeaderFieldsOf(session.Disk.ImageHeader)));
  EXPECT_TRUE(session.Disk.ImageHeader.empty());
  EXPECT_FALSE(IsDirty(session));

  prompter.expectOkCancel("Do you want to give this disk a header?", true);
  ASSERT_TRUE(StoreVdkHeader(session, VdkHeaderFieldsOf(session.Disk.ImageHeader)));
  EXPECT_EQ(session.Disk.ImageHeader, Hex({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1, 0, 0}));
  EXPECT_TRUE(IsDirty(session));

  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (Debian mame-tools) is not installed";
  test::TempDir dir;
  test::WriteAll(dir / "new.vdk", session.Disk.ImageHeader + session.Disk.DiskData);
  std::string listing;
  ASSERT_TRUE(test::RunShell(dir.path(), "imgtool dir coco_vdk_rsdos new.vdk", &listing));
  EXPECT_NE(listing.find("HELLO"), std::string::npos) << listing;
}

TEST_F(VdkHeaderStoreTest, TheQuestionFollowsTheLanguage) {
  session.Language.Section = "Spanish";
  open(PlainImage());
  prompter.expectOkCancel("Desea crearle un encabezado a este disco?", true);
  EXPECT_TRUE(StoreVdkHeader(session, VdkHeaderFields{}));
}

TEST_F(VdkHeaderStoreTest, AnEditedHeaderIsStoredAndOkUnchangedLeavesTheImageSaved) {
  const Bytes header = Hex({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1, 0, 0});
  open(header + PlainImage());
  ASSERT_TRUE(StoreVdkHeader(session, VdkHeaderFieldsOf(session.Disk.ImageHeader)));
  EXPECT_FALSE(IsDirty(session));
  VdkHeaderFields f = VdkHeaderFieldsOf(session.Disk.ImageHeader);
  f.Flags = "1";
  f.DiskName = "GAMES";
  ASSERT_TRUE(StoreVdkHeader(session, f));
  EXPECT_EQ(session.Disk.ImageHeader,
            Hex({'d', 'k', 17, 0, 0x10, 0x10, 0, 0, 35, 1, 1, 5 * 8}) + "GAMES");
  EXPECT_TRUE(IsDirty(session));
}

// A header that would give the disk more tracks (or sides) than its bytes
// hold is written only when the user says Yes to a warning whose default is
// No; a count the bytes hold, or the count the header had, asks nothing.
TEST_F(VdkHeaderStoreTest, ATrackCountTheDataDoesNotHoldIsWrittenOnlyWhenConfirmed) {
  const Bytes header = Hex({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1, 0, 0});
  struct Case {
    const char* tracks;
    const char* sides;
    bool asked;
  };
  const Case cases[] = {{"40", "1", true}, {"35", "2", true}, {"80", "1", true},
                        {"35", "1", false}, {"34", "1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tracks) + " tracks, " + c.sides + " sides");
    open(header + PlainImage());
    VdkHeaderFields f = VdkHeaderFieldsOf(session.Disk.ImageHeader);
    f.Tracks = c.tracks;
    f.Sides = c.sides;
    if (c.asked) {
      prompter.expectYesNoDefaultNo(
          std::string("The header would say ") + c.tracks + " tracks, but the image holds only ",
          false);
      EXPECT_FALSE(StoreVdkHeader(session, f));
      EXPECT_EQ(session.Disk.ImageHeader, header);
      prompter.expectYesNoDefaultNo("anyway?", true);
    }
    ASSERT_TRUE(StoreVdkHeader(session, f));
    EXPECT_EQ(session.Disk.ImageHeader[VdkHeader::kTracks], std::atoi(c.tracks));
    EXPECT_TRUE(prompter.done());
  }
  // A header that said so already keeps saying it without a question.
  const Bytes forty = Hex({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 40, 1, 0, 0});
  open(forty + PlainImage());
  EXPECT_TRUE(StoreVdkHeader(session, VdkHeaderFieldsOf(forty)));
  EXPECT_EQ(session.Disk.ImageHeader, forty);

  session.Language.Section = "Spanish";
  VdkHeaderFields f = VdkHeaderFieldsOf(header);
  f.Tracks = "40";
  prompter.expectYesNoDefaultNo("La cabecera dir\xED" "a 40 pistas, pero la imagen solo tiene 35",
                                false);
  open(header + PlainImage());
  EXPECT_FALSE(StoreVdkHeader(session, f));
}

// Images whose header the dialog cannot stand for are refused, and say why.
TEST_F(VdkHeaderStoreTest, RefusesImagesWhoseHeaderItCannotRewrite) {
  EXPECT_NE(VdkHeaderRefusal(session), "");  // no image open

  open(PlainImage(), ImageSource{"disk.vhd", 161280, 161280, true, {}});
  const std::string refusal = VdkHeaderRefusal(session);
  EXPECT_NE(refusal.find("hard-disk"), std::string::npos);
  prompter.expectOk("hard-disk");
  EXPECT_FALSE(StoreVdkHeader(session, VdkHeaderFields{}));
  EXPECT_TRUE(session.Disk.ImageHeader.empty());

  session.Container = ImageContainer::Jvc;  // as a JVC header leaves it
  session.Source = {};
  EXPECT_NE(VdkHeaderRefusal(session).find("JVC"), std::string::npos);
  session.Container = ImageContainer::Dmk;
  EXPECT_NE(VdkHeaderRefusal(session).find("DMK"), std::string::npos);
}

}  // namespace
}  // namespace brindle
