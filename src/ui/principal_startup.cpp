// Start-up of the main window: the settings file, the language, the option
// lists and the file used last.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "core/version.h"
#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "ui/pc_browser.h"
#include "ui/principal.h"
#include "ui/settings_bridge.h"
#include "ui/settings_file_setup.h"

namespace brindle {

void Principal::storeSetting(const std::string& key, const std::string& value) {
  SetGeneralSetting(session_, key, value);
}

std::string Principal::readSetting(const std::string& key, const std::string& defaultValue) {
  return GetGeneralSetting(session_, key, defaultValue);
}

bool Principal::start() {
  session_.CurrentEntryIndex = -1;
  session_.AppTitle = "Brindlemark";
  setWindowTitle(QString("Brindlemark Version: ") + kVersionText);

  session_.SettingsPath = SettingsFilePath();
  switch (PrepareSettingsFile(session_.SettingsPath, kVersionText, DefaultSettingsText(),
                              prompter())) {
    case SettingsSetup::Quit:
    case SettingsSetup::Failed:
      return false;
    case SettingsSetup::Ready:
      break;
  }

  const std::string language = readSetting("CurrentLanguage", "");
  ApplyLanguage(session_, *this, gridSettings_, language);
  listDirec_->setAlternateRowColor(colorOf(gridSettings_.color(0)));
  selectListIndex("Opci\xF3nChar", 2);
  setBaseText("Label3", caption("Label3"));

  if (!showFolder(QDir::homePath())) showFolder("/");
  reopenLastFile();
  selectListIndex("DirPattern", 5);
  return true;
}

void Principal::reopenLastFile() {
  const QString last = ToQString(readSetting("ArchivoActual", ""));
  if (last.isEmpty()) return;
  const QString folder = FolderOf(last);
  if (folder.isEmpty() || !showFolder(folder)) return;
  if (selectFile(NameOf(last))) filePath_->setText(last);
}

void Principal::LanguageMenu_Click(int index) {
  const int count = menuEntryCount("LanguageMenu");
  if (index < 0 || index >= count) return;
  for (int j = 0; j < count; ++j) setMenuEntryChecked("LanguageMenu", j, j == index);
  const std::string section = menuEntryBase("LanguageMenu", index);
  ApplyLanguage(session_, *this, gridSettings_, section);
  storeSetting("CurrentLanguage", section);
  FillDirectoryGrid();
}

// The preview's option lists keep their last choice in the settings file;
// while the language loader fills them they do nothing.
void Principal::OpcionChar_Click(int index) {
  if (busy_) return;
  storeSetting("Opci\xF3nCharActual", std::to_string(index));
  ShowPreview(false, session_.CurrentFileType == "0" ? 0 : 2);
}

void Principal::VerAsc_Click(int index) {
  if (busy_) return;
  storeSetting("VerAscActual", std::to_string(index));
  ShowPreview(false, session_.CurrentFileType == "0" ? 0 : 2);
}

void Principal::Anchos_Click(int index) {
  if (busy_) return;
  storeSetting("AnchoActual", FromQString(anchos_->itemText(index)));
  ShowPreview(false, session_.CurrentFileType == "0" ? 0 : 2);
}

}  // namespace brindle
