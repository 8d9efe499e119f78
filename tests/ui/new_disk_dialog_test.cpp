// The New disk dialog as a widget: its controls, its rules as the user
// clicks and types, and how it ends.
#include "ui/new_disk_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "disk/blank_image.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

using test::ScriptedPrompter;

// Each test gets a fresh prompter and dialog; the helpers look controls up by object name, so
// these tests fail if a control is renamed.
class NewDiskDialogTest : public ::testing::Test {
 protected:
  template <typename W>
  W* control(const QString& name) {
    W* w = dialog.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QComboBox* box(const char* name) { return control<QComboBox>(QLatin1String(name)); }
  // Grouped option buttons are named as array(index), so option("VDiskF", 1) looks for
  // "VDiskF(1)".
  QRadioButton* option(const char* array, int i) {
    return control<QRadioButton>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
  }
  QCheckBox* check(const char* name) { return control<QCheckBox>(QLatin1String(name)); }

  // Types text into a box, key by key as the edit field sees it, then leaves
  // the box.
  void typeInto(const char* name, const QString& text) {
    // The text goes in one character at a time, so any per-key handler sees "4" before "40". The
    // editingFinished signal is then sent by hand to run the check made on leaving the box.
    QLineEdit* edit = box(name)->lineEdit();
    edit->clear();
    for (QChar ch : text) edit->insert(QString(ch));
    emit edit->editingFinished();
  }
  QString text(const char* name) { return box(name)->currentText(); }

  // The prompter is declared before the dialog so that it is built first, since the dialog is
  // constructed from it.
  ScriptedPrompter prompter;
  NewDiskDialog dialog{prompter};
};

TEST_F(NewDiskDialogTest, EveryControlIsThereUnderItsOwnName) {
  EXPECT_EQ(dialog.objectName(), "NewDisk");
  EXPECT_EQ(dialog.windowTitle(), "New Disk");
  // Called only for its existence check; control records a failure for any missing frame.
  for (const char* frame : {"FrameVDF", "FrameDOS", "Parameters"}) control<QGroupBox>(frame);
  const char* formats[] = {"DSK-JVC", "VDK", "MDK", "VHD HardDisk"};
  const char* systems[] = {"DECB Coco", "DragonDos 1.0", "OS9/NITROS9", "FLEX"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(option("VDiskF", i)->text(), formats[i]);
    EXPECT_EQ(option("DOS", i)->text(), systems[i]);
  }
  for (const char* b : {"Sides", "Tracks", "Sectors", "Bytes", "Interleave", "FirstSector"}) box(b);
  for (const char* b : {"Aceptar", "Cancelar", "Command1"}) control<QPushButton>(b);
  EXPECT_EQ(control<QPushButton>("Command1")->text(), "Header info");
  // The Bytes list holds 7 sizes and the Interleave list 18 values.
  EXPECT_EQ(box("Bytes")->count(), 7);
  EXPECT_EQ(box("Interleave")->count(), 18);
}

TEST_F(NewDiskDialogTest, StartsFromTheDesignValues) {
  EXPECT_TRUE(option("VDiskF", 0)->isChecked());
  EXPECT_TRUE(option("DOS", 0)->isChecked());
  EXPECT_EQ(text("Sides"), "1");
  EXPECT_EQ(text("Tracks"), "35");
  EXPECT_EQ(text("Sectors"), "18");
  EXPECT_EQ(text("Bytes"), "256");
  EXPECT_EQ(text("Interleave"), "6");
  EXPECT_EQ(text("FirstSector"), "1");
  EXPECT_FALSE(check("Header")->isChecked());
  EXPECT_TRUE(check("Format")->isChecked());
  // Bytes is not editable, so a sector size can come only from its list.
  EXPECT_FALSE(box("Bytes")->isEditable());
}

TEST_F(NewDiskDialogTest, FormatChoicesSetHeaderFileSystemAndTracks) {
  option("VDiskF", 1)->click();
  EXPECT_TRUE(check("Header")->isChecked());
  EXPECT_TRUE(option("DOS", 1)->isChecked());
  EXPECT_EQ(text("Tracks"), "40");
  option("VDiskF", 0)->click();
  EXPECT_FALSE(check("Header")->isChecked());
  EXPECT_TRUE(option("DOS", 0)->isChecked());
  EXPECT_EQ(text("Tracks"), "35");

  // The header follows the format, never the file system, and cannot be
  // changed by hand: a VDK always has one, a DSK-JVC never.
  EXPECT_FALSE(check("Header")->isEnabled());
  // DragonDos under DSK-JVC leaves the header off. VDK with DECB then keeps it on, showing the
  // file system has no effect on it.
  option("DOS", 1)->click();
  EXPECT_FALSE(check("Header")->isChecked());
  option("VDiskF", 1)->click();
  option("DOS", 0)->click();
  EXPECT_TRUE(check("Header")->isChecked());
  EXPECT_FALSE(check("Header")->isEnabled());
}

TEST_F(NewDiskDialogTest, SidesSetTheSectors) {
  // A second side doubles the sectors, 18 per side becoming 36. A typed "7" is out of range for
  // Sides, so it reverts to 1 and the sectors stay 18.
  box("Sides")->setCurrentIndex(1);
  EXPECT_EQ(text("Sectors"), "36");
  box("Sides")->setCurrentIndex(0);
  EXPECT_EQ(text("Sectors"), "18");
  typeInto("Sides", "7");
  EXPECT_EQ(text("Sides"), "1");
  EXPECT_EQ(text("Sectors"), "18");
}

TEST_F(NewDiskDialogTest, TypedValuesAreCheckedWhenTheBoxIsLeft) {
  typeInto("Tracks", "40");  // "4" alone would be out of range
  EXPECT_EQ(text("Tracks"), "40");
  typeInto("Tracks", "4");
  EXPECT_EQ(text("Tracks"), "35");
  typeInto("Sectors", "300");
  EXPECT_EQ(text("Sectors"), "18");
  // Every box rejects 99999. Interleave and FirstSector fall back to their starting 6 and 1.
  for (const char* b : {"Tracks", "Sectors", "Interleave", "FirstSector"}) {
    typeInto(b, "99999");
    EXPECT_NE(text(b), "99999") << b;
  }
  EXPECT_EQ(text("Interleave"), "6");
  EXPECT_EQ(text("FirstSector"), "1");
  box("Tracks")->setCurrentIndex(2);  // chosen from the list
  EXPECT_EQ(text("Tracks"), "80");
}

TEST_F(NewDiskDialogTest, FormatBoxEnablesTheFileSystems) {
  check("Format")->click();
  EXPECT_FALSE(control<QGroupBox>("FrameDOS")->isEnabled());
  EXPECT_FALSE(option("DOS", 2)->isEnabled());
  check("Format")->click();
  EXPECT_TRUE(control<QGroupBox>("FrameDOS")->isEnabled());
  EXPECT_TRUE(option("DOS", 2)->isEnabled());
}

TEST_F(NewDiskDialogTest, OkReturnsTheChoices) {
  // VDK also selects DragonDos and the header, and Tracks entry 2 gives 80. The sectors keep their
  // starting 18.
  option("VDiskF", 1)->click();
  box("Tracks")->setCurrentIndex(2);
  control<QPushButton>("Aceptar")->click();
  EXPECT_FALSE(dialog.cancelled());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const NewDiskChoices c = dialog.choices();
  EXPECT_EQ(c.Format, ImageFormat::Vdk);
  EXPECT_EQ(c.FileSystem, kDragonDos);
  EXPECT_EQ(c.Tracks, 80);
  EXPECT_EQ(c.Sectors, 18);
  EXPECT_TRUE(c.Header);
  EXPECT_TRUE(c.Formatted);
}

TEST_F(NewDiskDialogTest, TwoSidedDragonDosIsAcceptedInBothFormats) {
  // Both passes use the same dialog, so the DSK-JVC pass starts from the VDK pass's state. The
  // expected size is 40 × 36 × 256 = 368,640 sector bytes, plus 12 with the VDK header (368,652)
  // or 2 otherwise.
  for (int format : {1, 0}) {
    SCOPED_TRACE(format);
    option("VDiskF", format)->click();
    option("DOS", 1)->click();
    box("Sides")->setCurrentIndex(1);
    box("Tracks")->setCurrentIndex(1);  // 40
    control<QPushButton>("Aceptar")->click();
    EXPECT_FALSE(dialog.cancelled());
    const NewDiskChoices c = dialog.choices();
    EXPECT_EQ(c.Sectors, 36);
    EXPECT_EQ(c.Header, format == 1);
    const BlankImage b = BuildBlankImage(c);
    ASSERT_TRUE(b) << b.Refusal;
    EXPECT_EQ(b.Image.size(), (format == 1 ? 12u : 2u) + 40 * 36 * 256);
  }
}

// Its captions and its refusals follow the language given.
TEST(NewDiskDialogLanguage, CaptionsAndRefusalsAreInSpanishUnderSpanish) {
  ScriptedPrompter prompter;
  LanguageState spanish;
  spanish.Section = "Spanish";
  // The language is given as the third constructor argument. The default fixture dialog has none
  // and shows English captions.
  NewDiskDialog dialog(prompter, nullptr, spanish);
  EXPECT_EQ(dialog.windowTitle(), "Disco nuevo");
  EXPECT_EQ(dialog.findChild<QGroupBox*>("FrameVDF")->title(), "Formato del disco virtual");
  EXPECT_EQ(dialog.findChild<QPushButton*>("Aceptar")->text(), "Aceptar");
  EXPECT_EQ(dialog.findChild<QPushButton*>("Cancelar")->text(), "Cancelar");
  // Entry 2 is MDK, which cannot be built, so Ok brings the refusal in Spanish through the
  // prompter.
  dialog.findChild<QRadioButton*>("VDiskF(2)")->click();
  prompter.expectOk("No se pueden crear im\xE1genes MDK");
  dialog.findChild<QPushButton*>("Aceptar")->click();
  EXPECT_TRUE(prompter.done());
}

TEST_F(NewDiskDialogTest, OkWithAChoiceThatCannotBeBuiltSaysWhyAndStaysOpen) {
  // With MDK chosen, Ok shows a refusal containing "MDK". The dialog is not accepted and
  // cancelled() reports true.
  option("VDiskF", 2)->click();
  prompter.expectOk("MDK");
  control<QPushButton>("Aceptar")->click();
  EXPECT_TRUE(dialog.cancelled());
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  // Back on DSK-JVC, the same dialog is accepted, so one refusal does not end it.
  option("VDiskF", 0)->click();
  control<QPushButton>("Aceptar")->click();
  EXPECT_FALSE(dialog.cancelled());
}

TEST_F(NewDiskDialogTest, CancelAndTheCloseBoxCancel) {
  // Both the Cancel button and the close box must end the dialog as cancelled. A second dialog on
  // the same prompter tests the close box, and it ends Rejected.
  control<QPushButton>("Cancelar")->click();
  EXPECT_TRUE(dialog.cancelled());

  NewDiskDialog other(prompter);
  other.show();
  other.close();
  EXPECT_TRUE(other.cancelled());
  EXPECT_EQ(other.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace brindle
