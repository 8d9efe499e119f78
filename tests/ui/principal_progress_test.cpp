// Long work in the window: reading cassette audio, reading the part of a
// hard-disk file and putting many files show a progress dialog at once
// here (the window's own wait about a second first), and its Cancel,
// clicked while the work goes on, leaves everything as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <set>

#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "disk/file_io.h"
#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "principal_fixture.h"
#include "ui/preview_panel.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::WriteAll;

class PrincipalProgressTest : public test::WindowTest {
 protected:
  PrincipalProgressTest() { progress = ProgressDialogs({0, 0}); }

  // Clicks Cancel on the progress dialog once it shows and `ready` says so;
  // returns the dialog's label (empty until then).
  void cancelWhen(std::function<bool(const QProgressDialog&)> ready) {
    canceller_.setInterval(0);
    QObject::connect(&canceller_, &QTimer::timeout, [this, ready] {
      auto* d = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      if (d == nullptr || !ready(*d)) return;
      Label = d->labelText().toStdString();
      QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton);
      canceller_.stop();
    });
    canceller_.start();
  }

  std::set<std::string> folderFiles() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(files.path()))
      names.insert(e.path().filename().string());
    return names;
  }

  std::string Label;

 private:
  QTimer canceller_;
};

TEST_F(PrincipalProgressTest, CancelWhileReadingAudioWritesNothing) {
  std::vector<WavProblem> problems;
  WriteAll(files / "TAPE.WAV",
           SynthesizeWav(EncodeCas(Bytes(8000, 'x'), "LONG").Cas, AudioSettings{}, problems));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("TAPE.WAV"));
  const std::set<std::string> before = folderFiles();
  cancelWhen([](const QProgressDialog&) { return true; });
  ASSERT_TRUE(w->contextMenu().prepare(kPcListOrigin));
  w->contextMenu().runConversion(ConversionEntry::ToCas);
  EXPECT_EQ(Label, "Reading the cassette audio...");
  EXPECT_EQ(folderFiles(), before);
  EXPECT_TRUE(prompter.shown().empty());  // no damage reported, nothing asked
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PrincipalProgressTest, CancelWhilePuttingFilesLeavesTheImageAsItWas) {
  test::DecbImageBuilder b;
  b.addFile({"OLD", "TXT", Bytes(10, 'o'), 3, true, {}});
  WriteAll(files / "DISK.DSK", b.image());
  const char* names[] = {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"};
  for (const char* name : names) WriteAll(files / name, std::string(2000, name[0]));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  const Bytes image = w->session().Disk.DiskData;
  const int rows = w->directory()->grid()->rowCount();
  auto* list = w->findChild<QListWidget*>("File1");
  list->clearSelection();
  for (const char* name : names) list->findItems(name, Qt::MatchExactly).front()->setSelected(true);

  // Two of the five files are in when Cancel is clicked.
  int putBeforeCancel = 0;
  cancelWhen([&](const QProgressDialog& d) {
    if (d.value() < 400) return false;
    putBeforeCancel = w->directory()->grid()->rowCount() - rows;
    return true;
  });
  w->contextMenu().droppedOnGrid("File1");
  EXPECT_EQ(Label, "Copying the files into the image...");
  EXPECT_EQ(putBeforeCancel, 2);
  EXPECT_EQ(w->directory()->grid()->rowCount(), rows);
  EXPECT_EQ(w->session().Disk.DiskData, image);
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_FALSE(w->findChild<QPushButton*>("UndoBtn")->isEnabled());
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(PrincipalProgressTest, CancelWhileReadingAHardDiskKeepsTheOpenImage) {
  test::DecbImageBuilder b;
  b.addFile({"KEEP", "BIN", Bytes(300, 'k'), 2, false, {}});
  WriteAll(files / "DISK.DSK", b.image());
  WriteAll(files / "hd.vhd", "");
  fs::resize_file(files / "hd.vhd", kHardDiskThreshold + kHardDiskDriveBytes);
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  const Bytes image = w->session().Disk.DiskData;
  const Bytes preview = w->preview()->previewText();

  prompter.expectInput("Choose the drive", "");  // the OS-9 part: 44.5 MB
  cancelWhen([](const QProgressDialog&) { return true; });
  w->pcBrowser()->selectFile("hd.vhd");
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(Label, "Reading the hard-disk file...");
  EXPECT_FALSE(w->session().Source.IsPartOfHardDisk);
  EXPECT_EQ(w->session().Disk.DiskData, image);
  EXPECT_EQ(w->session().DirEntries[0].Name, "KEEP    ");
  EXPECT_EQ(w->preview()->previewText(), preview);
}

}  // namespace
}  // namespace brindle
