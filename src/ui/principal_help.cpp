// The Help menu: the help text in the text editor and the project's web page
// in the browser (the About box opens from the menu itself).
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "core/text.h"
#include "core/ui_text.h"
#include "platform/qt_prompter.h"
#include "ui/about_box.h"  // the project's web page
#include "ui/principal.h"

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
    session_.prompter().ok(
        std::string(Tr(language, "The help text \"", "No se encontr\xF3 el texto de ayuda \"")) +
            name +
            std::string(Tr(language,
                           "\" was not found. Put it, as a text file, beside the program (",
                           "\". P\xF3ngalo, como archivo de texto, junto al programa (")) +
            Utf8ToCp1252(programFolder.toStdString()) +
            std::string(Tr(language, ") or beside the settings file (",
                           ") o junto al archivo de configuraci\xF3n (")) +
            Utf8ToCp1252(settingsFolder.toStdString()) + ").",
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
    session_.prompter().ok(std::string(Tr(session_.Language, "The web page could not be opened: ",
                                          "No se pudo abrir la p\xE1gina web: ")) +
                               kProjectPage,
                           session_.AppTitle, PromptIcon::Exclamation);
  }
}

}  // namespace brindle
