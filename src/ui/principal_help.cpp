// The Help menu: the help text in the text editor and the project's web page
// in the browser (the About box opens from the menu itself).
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "core/text.h"
#include "platform/qt_prompter.h"
#include "ui/about_box.h"  // the project's web page
#include "ui/principal.h"
#include "ui/window_reports.h"

namespace brindle {

namespace {

// The help text's file: "NAME" or "NAME.txt" in one of the folders, first
// folder first; empty when there is none.
QString FindHelpFile(const QString& name, const QStringList& folders) {
  for (const QString& folder : folders) {
    if (folder.isEmpty()) continue;
    for (const QString& file : {name, name + ".txt"}) {
      const QFileInfo info(folder + "/" + file);
      if (info.isFile()) return info.filePath();
    }
  }
  return {};
}

}  // namespace

void Principal::showHelpText() {
  const LanguageState& language = session_.Language;
  // The help text is named after the program and the language's own
  // caption in the language menu ("Brindlemark English").
  std::string caption = menus_->entryCaption(kLanguageMenu, language.CurrentLanguageIndex);
  if (caption.empty()) caption = language.Section.empty() ? "English" : language.Section;
  const std::string program = session_.AppTitle.empty() ? "Brindlemark" : session_.AppTitle;
  const std::string name = program + " " + caption;
  const QString programFolder = QCoreApplication::applicationDirPath();
  const QString settingsFolder =
      session_.SettingsPath.empty()
          ? QString()
          : QString::fromStdString(session_.SettingsPath.parent_path().string());
  const QString file = FindHelpFile(ToQString(name), {programFolder, settingsFolder});
  if (file.isEmpty()) {
    session_.prompter().ok(WindowReportText({WindowReport::HelpTextMissing, name,
                                             Utf8ToCp1252(programFolder.toStdString()),
                                             Utf8ToCp1252(settingsFolder.toStdString())},
                                            language),
                           session_.AppTitle, PromptIcon::Exclamation);
    return;
  }
  const std::string failure = launcher_->open(ExternalProgram::TextEditor, file.toStdString());
  if (!failure.empty()) session_.prompter().ok(failure, session_.AppTitle, PromptIcon::Exclamation);
}

void Principal::openProjectPage() {
  const bool opened = openWebPage_ ? openWebPage_(kProjectPage)
                                   : QDesktopServices::openUrl(QUrl(QString(kProjectPage)));
  if (!opened) {
    session_.prompter().ok(
        WindowReportText({WindowReport::WebPageNotOpened, kProjectPage}, session_.Language),
        session_.AppTitle, PromptIcon::Exclamation);
  }
}

}  // namespace brindle
