// What the main window's tests share: a fresh settings folder per test, a
// folder of PC files, a scripted prompter, and a program launcher that
// starts nothing.
#pragma once

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/program_launcher.h"
#include "support/decb_builder.h"
#include "support/fake_colour_picker.h"
#include "support/fake_file_dialogs.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/directory_panel.h"
#include "ui/context_menu_controller.h"
#include "ui/file_menu_controller.h"
#include "ui/pc_browser_panel.h"
#include "ui/principal.h"

namespace brindle::test {

// A fresh settings folder for one test: XDG_CONFIG_HOME points into a
// temporary folder and APPDATA is unset; both come back afterwards.
class FreshConfig {
 public:
  FreshConfig() {
    save("APPDATA", appData_);
    save("XDG_CONFIG_HOME", xdg_);
    unsetenv("APPDATA");
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
  }
  ~FreshConfig() {
    restore("APPDATA", appData_);
    restore("XDG_CONFIG_HOME", xdg_);
  }
  std::filesystem::path ini() const { return dir_.path() / "Brindlemark" / "Brindlemark.INI"; }
  std::filesystem::path bak() const { return dir_.path() / "Brindlemark" / "Brindlemark.BAK"; }

 private:
  static void save(const char* name, std::optional<std::string>& out) {
    if (const char* v = std::getenv(name)) out = v;
  }
  static void restore(const char* name, const std::optional<std::string>& v) {
    if (v) {
      setenv(name, v->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  TempDir dir_;
  std::optional<std::string> appData_, xdg_;
};

// Records the programs the window would start.
class FakeLauncher : public ProgramLauncher {
 public:
  std::vector<std::string> Opened;
  std::string open(ExternalProgram, const std::string& path) override {
    Opened.push_back(path);
    return {};
  }
};

// A started window over a folder of PC files, with fakes for everything
// outside the program: the prompter, the program launcher, the file dialogs
// and the New disk dialog.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  QString folder() const { return QString::fromStdString(files.path().string()); }

  std::unique_ptr<Principal> started() {
    PrincipalExternals externals;
    externals.Launcher = &launcher;
    externals.Dialogs = &dialogs;
    externals.AskNewDisk = [this] {
      ++newDiskAsked;
      return newDiskAnswer;
    };
    // The modal bitmap editor would wait for a user: tests answer for it.
    externals.EditBitmap = [this](Session& s, QWidget* owner) {
      ++bitmapEditorOpened;
      return editBitmap ? editBitmap(s, owner) : false;
    };
    externals.Colours = &colourPicker;
    externals.Progress = progress;
    auto w = std::make_unique<Principal>(prompter, externals);
    EXPECT_TRUE(w->start());
    EXPECT_TRUE(w->pcBrowser()->showFolder(folder()));
    return w;
  }

  FreshConfig config;
  TempDir files;
  ScriptedPrompter prompter;
  FakeLauncher launcher;
  FakeFileDialogs dialogs;
  FakeColourPicker colourPicker;
  // What the New disk dialog answers (nothing: cancelled).
  std::optional<NewDiskChoices> newDiskAnswer;
  int newDiskAsked = 0;
  // What the allocation-bitmap editor does (nothing stored when unset).
  std::function<bool(Session&, QWidget*)> editBitmap;
  int bitmapEditorOpened = 0;
  // The progress of long work (empty: the window's own dialogs).
  StartProgress progress;
};

}  // namespace brindle::test
