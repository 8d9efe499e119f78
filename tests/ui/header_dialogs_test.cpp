// The Header Info and identification sector dialogs as widgets: their boxes
// tied together as the user types, OK and Cancel, the language of their
// texts, and how the Options menu reaches them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

#include "disk/os9/os9_layout.h"
#include "principal_fixture.h"
#include "support/byte_list.h"
#include "support/decb_builder.h"
#include "support/os9_builder.h"
#include "ui/os9_id_dialog.h"
#include "ui/vdk_header_dialog.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::ScriptedPrompter;

// Hex({...}) turns a list of character codes into Bytes, so headers and expected sectors can be
// written out byte by byte and joined to images with +.
constexpr auto& Hex = test::ByteList;

// Finds a dialog's child widget by object name. A missing one is reported with its name through
// EXPECT_NE, so the test goes on, but the null pointer is still returned to the caller.
template <typename W>
W* Control(QWidget& dialog, const QString& name) {
  W* w = dialog.findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name.toStdString();
  return w;
}
QLineEdit* Box(QWidget& d, const QString& name) { return Control<QLineEdit>(d, name); }
QCheckBox* Check(QWidget& d, const QString& name) { return Control<QCheckBox>(d, name); }

// Types text into a box key by key, then leaves it.
void TypeInto(QLineEdit* box, const QString& text) {
  box->clear();
  for (QChar ch : text) box->insert(QString(ch));
  emit box->editingFinished();
}

// A plain DECB image with one 300-byte HELLO.BAS, used by the dialog tests and, after a VDK
// header, by the menu tests.
Bytes DecbImage() {
  test::DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
  return b.image();
}

// A 630-sector OS-9 volume with one startup file. Its identification sector's attribute byte is
// set to 0x0B, which the dialog shows as rwR.
Bytes Os9Image() {
  test::Os9ImageBuilder b(630);
  b.addFile(test::Os9ImageBuilder::kRoot, "startup", Bytes(40, 's'));
  Bytes image = b.build();
  image[os9::kDdAtt] = static_cast<char>(0x0B);
  return image;
}

// prompter is declared before session, so it already exists when session is built on it. Any
// question the code under test asks is checked against what the test told prompter to expect.
class HeaderDialogsTest : public ::testing::Test {
 protected:
  ScriptedPrompter prompter;
  Session session{prompter};
};

TEST_F(HeaderDialogsTest, VdkBoxesFollowEachOtherAsTheUserTypes) {
  OpenImage(session, Hex({'d', 'k', 12, 0, 0x10, 0x10, 80, 0x21, 40, 1, 12, 0}) + DecbImage());
  VdkHeaderDialog d(session);
  EXPECT_EQ(d.windowTitle(), "Header Info");
  EXPECT_EQ(Control<QComboBox>(d, "Signature")->currentText(), "dk = VDK");
  EXPECT_EQ(Control<QComboBox>(d, "SourceID")->currentText(), "P = PC-Dragon");
  EXPECT_EQ(Box(d, "ID")->text(), "80");
  EXPECT_EQ(Box(d, "SourceVersion")->text(), "V2.01");
  EXPECT_EQ(Control<QComboBox>(d, "Tracks")->currentText(), "40");
  EXPECT_EQ(Box(d, "HeaderLength")->text(), "12");
  // Flags 12: boxes 2 and 3 ticked.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Check(d, QString("Check(%1)").arg(i))->isChecked(), i >= 2) << i;

  // Flags are held to what the four boxes can show: 20 becomes 15 with every box ticked. Text that
  // is no number becomes 0. Ticking boxes 0 and 3 from 0 then gives 1 + 8 = 9.
  TypeInto(Box(d, "Flags"), "20");
  EXPECT_EQ(Box(d, "Flags")->text(), "15");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Check(d, QString("Check(%1)").arg(i))->isChecked());
  TypeInto(Box(d, "Flags"), "x");
  EXPECT_EQ(Box(d, "Flags")->text(), "0");
  Check(d, "Check(0)")->click();
  Check(d, "Check(3)")->click();
  EXPECT_EQ(Box(d, "Flags")->text(), "9");

  // A letter typed into ID is stored as its character code, 't' as 84. As 80 picked P = PC-Dragon,
  // 84 picks T = T3 in the SourceID list.
  TypeInto(Box(d, "ID"), "t");
  EXPECT_EQ(Box(d, "ID")->text(), "84");
  EXPECT_EQ(Control<QComboBox>(d, "SourceID")->currentText(), "T = T3");
  TypeInto(Box(d, "Version"), "V1.5");
  EXPECT_EQ(Box(d, "Version")->text(), "V1.15");
  // The header grows by the name's length: 12 + 7 = 19.
  TypeInto(Box(d, "DiskName"), "DRAGONS");
  EXPECT_EQ(Box(d, "HeaderLength")->text(), "19");
  EXPECT_EQ(Box(d, "DiskNameLength")->text(), "7");

  Control<QPushButton>(d, "Aceptar")->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // OK writes everything back into ImageHeader: length 19, ID 84, flags 9, the name length as 7 *
  // 8 in the last fixed byte, then the name's text.
  EXPECT_EQ(session.Disk.ImageHeader,
            Hex({'d', 'k', 19, 0, 0x1F, 0x10, 84, 0x21, 40, 1, 9, 7 * 8}) + "DRAGONS");
}

TEST_F(HeaderDialogsTest, Os9BoxesFollowEachOtherAndOkUnchangedKeepsTheSector) {
  OpenImage(session, Os9Image());
  const Bytes before = session.Disk.DiskData;
  {
    // The first dialog is destroyed at the end of this block, so the second one reads the session
    // afresh.
    Os9IdDialog d(session, NumberMarks{',', '.'});
    EXPECT_EQ(d.windowTitle(), "Header OS9/NitrOS-9");
    EXPECT_EQ(Box(d, "Text(0)")->text(), "630");
    EXPECT_EQ(Box(d, "Attr")->text(), "rwR");  // 0x0B
    Control<QPushButton>(d, "Aceptar")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(session.Disk.DiskData, before);
  }
  Os9IdDialog d(session, NumberMarks{',', '.'});
  // 131 is 128 + 2 + 1, so boxes 0, 1 and 7 are ticked. Ticking box 2 adds 4, giving 135.
  TypeInto(Box(d, "Text(6)"), "131");
  EXPECT_EQ(Box(d, "Attr")->text(), "rwD");
  EXPECT_EQ(Box(d, "Text(6)")->text(), "131");
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(Check(d, QString("Att(%1)").arg(k))->isChecked(), k == 0 || k == 1 || k == 7) << k;
  Check(d, "Att(2)")->click();
  EXPECT_EQ(Box(d, "Text(6)")->text(), "135");

  // 11 is 8 + 2 + 1. Bits 0 and 1 set the first two format lists to index 1, and bit 3 belongs to
  // no list. Setting the third list to 1 adds 4, giving 15.
  TypeInto(Box(d, "Text(8)"), "11");  // bit 3 is no list's, and stays
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(Control<QComboBox>(d, QString("DiskFormat(%1)").arg(k))->currentIndex(), k < 2 ? 1 : 0);
  Control<QComboBox>(d, "DiskFormat(2)")->setCurrentIndex(1);
  EXPECT_EQ(Box(d, "Text(8)")->text(), "15");

  // A count past three bytes is held to 16,777,215, the largest value three bytes hold. Cancel
  // then leaves the image untouched.
  TypeInto(Box(d, "Text(0)"), "16,777,216");
  EXPECT_EQ(Box(d, "Text(0)")->text(), "16,777,215");
  Control<QPushButton>(d, "Cancelar")->click();
  EXPECT_EQ(session.Disk.DiskData, before);
}

// On a volume whose name is blank, as imgtool creates it, the name box is
// empty and a name typed into it is written from the field's first byte.
TEST_F(HeaderDialogsTest, Os9NameTypedIntoABlankNameBoxIsWrittenAsTyped) {
  Bytes image = Os9Image();
  // The name field is 0x80 followed by 31 zero bytes, which the box shows as empty.
  image.replace(os9::kDdNam, 32, Hex({0x80}) + Bytes(31, '\0'));
  OpenImage(session, image);
  Os9IdDialog d(session, NumberMarks{',', '.'});
  QLineEdit* name = Box(d, "Text(14)");
  EXPECT_TRUE(name->text().isEmpty());
  // The cursor goes to the end without selecting, so the keys add to the empty box.
  name->end(false);
  QTest::keyClicks(name, "TESTVOL");
  Control<QPushButton>(d, "Aceptar")->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // 'L' is 0x4C; the name's last letter is written with its top bit set as 0xCC, and the byte
  // after it stays 0.
  EXPECT_EQ(session.Disk.DiskData.substr(os9::kDdNam, 8), Hex({'T', 'E', 'S', 'T', 'V', 'O', 0xCC, 0}));
}

// Every text the dialogs show, but those that are names or numbers in
// either language, changes with the language.
TEST_F(HeaderDialogsTest, EveryCaptionFollowsTheLanguage) {
  OpenImage(session, Os9Image());
  // Gathers every caption both dialogs show (titles, labels, group titles, check boxes, buttons
  // and list items) into one set for the current language.
  const auto texts = [this] {
    std::set<QString> all;
    const auto collect = [&all](QDialog& d) {
      all.insert(d.windowTitle());
      for (auto* w : d.findChildren<QLabel*>()) all.insert(w->text());
      for (auto* w : d.findChildren<QGroupBox*>()) all.insert(w->title());
      for (auto* w : d.findChildren<QCheckBox*>()) all.insert(w->text());
      for (auto* w : d.findChildren<QPushButton*>()) all.insert(w->text());
      for (auto* w : d.findChildren<QComboBox*>())
        for (int i = 0; i < w->count(); ++i) all.insert(w->itemText(i));
    };
    VdkHeaderDialog vdk(session);
    collect(vdk);
    Os9IdDialog os9(session);
    collect(os9);
    return all;
  };
  const std::set<QString> english = texts();
  session.Language.Section = "Spanish";
  const std::set<QString> spanish = texts();
  // Texts that read the same in both languages: arrows, signature and source names, track counts,
  // digits and the empty text.
  const std::set<QString> neutral = {"<-----", "dk = VDK", "2 = mkdsk.exe", "P = PC-Dragon",
                                     "T = T3", "35", "40", "80", "1", "2", ""};
  // Each Spanish text is either neutral or absent from the English set. The three checks after the
  // loop make sure real Spanish captions are present.
  for (const QString& t : spanish)
    EXPECT_TRUE(neutral.count(t) || !english.count(t)) << t.toStdString();
  EXPECT_TRUE(spanish.count("Cabecera OS9/NitrOS-9"));
  EXPECT_TRUE(spanish.count(QString::fromUtf8("Informaci\xC3\xB3n de cabecera")));
  EXPECT_TRUE(spanish.count(QString::fromUtf8("Bit 5 Ejecuci\xC3\xB3n p\xC3\xBA" "blica")));
}

// The window: the Options menu's entries are enabled only when their dialog
// has something to show, open the dialog, and show its change at once.
class HeaderMenuTest : public test::WindowTest {
 protected:
  // Looks the entry up by its caption in the Options menu. A missing caption fails the test and
  // gives nullptr.
  static QAction* Entry(Principal& w, const QString& caption) {
    for (QAction* a : w.findChild<QMenu*>("OptionsMenu")->actions())
      if (a->text() == caption) return a;
    ADD_FAILURE() << caption.toStdString();
    return nullptr;
  }
  // Triggers the entry; `inside` runs on the dialog it opens.
  static void Run(Principal& w, const QString& caption, std::function<void(QDialog&)> inside) {
    // The zero-delay timer runs only after trigger has opened the modal dialog and entered its
    // event loop, so activeModalWidget is that dialog. Rejecting a dialog still showing ends its
    // loop, so trigger returns.
    QTimer::singleShot(0, [inside] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      inside(*d);
      if (d->isVisible()) d->reject();
    });
    Entry(w, caption)->trigger();
  }
  static void Open(Principal& w, const char* name) {
    ASSERT_TRUE(w.pcBrowser()->selectFile(name));
  }
};

TEST_F(HeaderMenuTest, EntriesAreEnabledOnlyWithSomethingToShow) {
  test::WriteAll(files / "GAME.DSK", DecbImage());
  test::WriteAll(files / "SYS.OS9", Os9Image());
  auto w = started();
  EXPECT_FALSE(Entry(*w, "Header Info")->isEnabled());
  EXPECT_FALSE(Entry(*w, "Info OS9/NitrOS-9")->isEnabled());
  Open(*w, "GAME.DSK");
  EXPECT_TRUE(Entry(*w, "Header Info")->isEnabled());
  EXPECT_FALSE(Entry(*w, "Info OS9/NitrOS-9")->isEnabled());
  Open(*w, "SYS.OS9");
  EXPECT_TRUE(Entry(*w, "Header Info")->isEnabled());
  EXPECT_TRUE(Entry(*w, "Info OS9/NitrOS-9")->isEnabled());
  // Reached anyway, the identification sector dialog says why it cannot
  // open on a DECB image.
  Open(*w, "GAME.DSK");
  // The entry is enabled by hand only to reach its handler on a DECB image, which must answer with
  // this message.
  prompter.expectOk("No OS-9 disk image is open");
  Entry(*w, "Info OS9/NitrOS-9")->setEnabled(true);
  Entry(*w, "Info OS9/NitrOS-9")->trigger();
  EXPECT_TRUE(prompter.done());
}

TEST_F(HeaderMenuTest, TheVdkDialogChangesTheStateOnlyWhenItChangesTheHeader) {
  test::WriteAll(files / "GAME.VDK",
                 Hex({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1, 0, 0}) + DecbImage());
  auto w = started();
  Open(*w, "GAME.VDK");
  auto* undo = w->findChild<QPushButton*>("UndoBtn");
  ASSERT_FALSE(undo->isEnabled());

  // Neither Cancel nor OK with nothing changed marks the image dirty or enables Undo. Only a
  // changed flag does, and then FilesMenu entry 3 is enabled too.
  Run(*w, "Header Info", [](QDialog& d) { Control<QPushButton>(d, "Cancelar")->click(); });
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_FALSE(undo->isEnabled());
  Run(*w, "Header Info", [](QDialog& d) { Control<QPushButton>(d, "Aceptar")->click(); });
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_FALSE(undo->isEnabled());

  Run(*w, "Header Info", [](QDialog& d) {
    Check(d, "Check(0)")->click();
    Control<QPushButton>(d, "Aceptar")->click();
  });
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_TRUE(w->controls().menus().entryEnabled("FilesMenu", 3));
}

// Tracks typed beyond what the image holds bring a warning whose default is
// No; No leaves the header as it was.
TEST_F(HeaderMenuTest, TheVdkDialogWarnsBeforeTracksTheImageDoesNotHold) {
  // Byte 8 of this header says 35 tracks, matching the image after it.
  const Bytes header = Hex({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1, 0, 0});
  test::WriteAll(files / "GAME.VDK", header + DecbImage());
  auto w = started();
  Open(*w, "GAME.VDK");
  // Tracks is an editable list: its line editor is replaced with 40, then OK is clicked with the
  // mouse.
  const auto typeTracksAndOk = [](QDialog& d) {
    QLineEdit* tracks = Control<QComboBox>(d, "Tracks")->lineEdit();
    tracks->selectAll();
    QTest::keyClicks(tracks, "40");
    QTest::mouseClick(Control<QPushButton>(d, "Aceptar"), Qt::LeftButton);
  };
  // Answering No keeps the old header and leaves the image clean. The second run answers Yes and
  // byte 8 becomes 40.
  prompter.expectYesNoDefaultNo("would say 40 tracks, but the image holds only 35", false);
  Run(*w, "Header Info", typeTracksAndOk);
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(w->session().Disk.ImageHeader, header);
  EXPECT_FALSE(IsDirty(w->session()));

  prompter.expectYesNoDefaultNo("Write 40 tracks anyway?", true);
  Run(*w, "Header Info", typeTracksAndOk);
  EXPECT_EQ(w->session().Disk.ImageHeader[8], 40);
  EXPECT_TRUE(IsDirty(w->session()));
}

TEST_F(HeaderMenuTest, AnIdentificationSectorEditSurvivesTheSaveButton) {
  test::WriteAll(files / "SYS.OS9", Os9Image());
  auto w = started();
  Open(*w, "SYS.OS9");
  Run(*w, "Info OS9/NitrOS-9", [](QDialog& d) {
    TypeInto(Box(d, "Text(14)"), "DISK2");
    Control<QPushButton>(d, "Aceptar")->click();
  });
  ASSERT_TRUE(w->findChild<QPushButton*>("UndoBtn")->isEnabled());
  // Save writes the renamed volume to the file and clears dirty. On disk the name reads DISK then
  // 0xB2, which is '2' (0x32) with its top bit set, then 0.
  w->findChild<QPushButton*>("SaveBtn")->click();
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_EQ(test::ReadAll(files / "SYS.OS9").substr(os9::kDdNam, 6),
            Hex({0x44, 0x49, 0x53, 0x4B, 0xB2, 0}));
  EXPECT_TRUE(prompter.done());
}

}  // namespace
}  // namespace brindle
