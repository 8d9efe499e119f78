// Start-up of the main window: the settings file, the language, the option
// lists and the file used last; and the handlers that keep settings.
#include <QDir>

#include "core/version.h"
#include "disk/read_report.h"
#include "platform/qt_prompter.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "settings/language_loader.h"
#include "settings/settings_path.h"
#include "settings/stored_path.h"
#include "ui/directory_panel.h"
#include "ui/file_viewer.h"
#include "ui/pc_browser.h"
#include "ui/pc_browser_panel.h"
#include "ui/preview_panel.h"
#include "ui/principal.h"
#include "workflow/column_settings.h"

namespace brindle {

void Principal::storeSetting(const std::string& key, const std::string& value) {
  if (session_.SettingsPath.empty()) return;  // before start-up (tests of single controls)
  std::string v = value;
  IniValue(session_, kGeneralSection, key, v, "G");
}

std::string Principal::readSetting(const std::string& key, const std::string& defaultValue) {
  std::string v = defaultValue;
  IniValue(session_, kGeneralSection, key, v, "");
  return v;
}

bool Principal::start() {
  // The BASIC keyword lists are built by the BASIC converter itself.
  session_.CurrentEntryIndex = -1;
  session_.AppTitle = "Brindlemark";
  setWindowTitle(QString("Brindlemark Version: ") + kVersionText);

  const SettingsFileCheck check = PrepareSettingsFile(session_, SettingsFilePath(), kVersionText);
  switch (check.State) {
    case SettingsFileState::Failed:
      startFailed_ = true;
      return false;
    case SettingsFileState::OtherVersion:
      switch (session_.prompter().yesNoCancel(VersionQuestionText(session_.SettingsPath))) {
        case Answer::Cancel:
          return false;
        case Answer::Yes:
          ReinitialiseSettingsFile(session_, kVersionText);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }

  const std::string language = readSetting(std::string(kCurrentLanguageKey), "");
  LoadLanguage(session_, *controls_, language);
  directory_->setAlternateRowColor(GridColorOf(session_.Language, kAlternateRowColor));
  ControlRegistry& registry = controls_->registry();
  registry.selectListEntry(kCharSetList, 2);
  registry.setBaseText("Label3", registry.caption("Label3"));

  if (!pcBrowser_->showFolder(QDir::homePath())) pcBrowser_->showFolder("/");
  reopenLastFile();
  registry.selectListEntry(kPatternList, 5);
  return true;
}

void Principal::reopenLastFile() {
  const QString last =
      QString::fromStdString(PathFromSettingsText(readSetting(std::string(kArchivoActualKey), "")));
  const QString folder = FolderOf(last);
  if (folder.isEmpty() || !pcBrowser_->showFolder(folder)) return;
  if (pcBrowser_->selectFile(NameOf(last))) pcBrowser_->setPathText(last);
}

void Principal::chooseLanguage(int index) {
  const int count = menus_->entryCount(kLanguageMenu);
  if (index < 0 || index >= count) return;
  for (int j = 0; j < count; ++j) menus_->setEntryChecked(kLanguageMenu, j, j == index);
  const std::string section = menus_->entryBase(kLanguageMenu, index);
  LoadLanguage(session_, *controls_, section);
  storeSetting(std::string(kCurrentLanguageKey), section);
  // The width box now shows its choice in the new language; the next start
  // finds that text among the new language's entries.
  storeSetting(std::string(kAnchoActualKey), controls_->registry().listText(kWidthList));
  // The grid is filled again in the new language with the same rows chosen.
  const std::vector<int> chosen = directory_->selectedRecords();
  directory_->fill();
  directory_->selectRecords(chosen);
  if (FileViewer* viewer = FileViewer::Find(this)) viewer->followLanguage(*preview_);
}

}  // namespace brindle
