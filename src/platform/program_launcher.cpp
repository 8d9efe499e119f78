#include "platform/program_launcher.h"

#include <QProcess>
#include <QStandardPaths>

#include "platform/qt_prompter.h"

namespace brindle {

namespace {

const char* KindName(ExternalProgram program) {
  switch (program) {
    case ExternalProgram::TextEditor:
      return "text editor";
    case ExternalProgram::HexEditor:
      return "hex editor";
    case ExternalProgram::Paint:
      return "paint program";
  }
  return "program";
}

}  // namespace

DesktopProgramLauncher::DesktopProgramLauncher()
    : system_{[](const char* name) { return qEnvironmentVariable(name); },
              [](const QString& program) { return QStandardPaths::findExecutable(program); },
              [](const QString& program, const QStringList& arguments) {
                return QProcess::startDetached(program, arguments);
              }} {}

const char* DesktopProgramLauncher::VariableFor(ExternalProgram program) {
  switch (program) {
    case ExternalProgram::TextEditor:
      return "BRINDLEMARK_TEXT_EDITOR";
    case ExternalProgram::HexEditor:
      return "BRINDLEMARK_HEX_EDITOR";
    case ExternalProgram::Paint:
      return "BRINDLEMARK_PAINT";
  }
  return "";
}

QStringList DesktopProgramLauncher::CandidatesFor(ExternalProgram program) {
  switch (program) {
    case ExternalProgram::TextEditor:
      return {"gnome-text-editor", "gedit",  "kate", "kwrite", "mousepad", "xed", "pluma",
              "featherpad",        "leafpad"};
    case ExternalProgram::HexEditor:
      return {"ghex", "okteta", "bless"};
    case ExternalProgram::Paint:
      return {"pinta", "kolourpaint", "mtpaint", "gimp"};
  }
  return {};
}

QStringList DesktopProgramLauncher::commandFor(ExternalProgram program) const {
  const QString chosen = system_.Variable(VariableFor(program)).trimmed();
  if (!chosen.isEmpty()) {
    // A program whose path holds spaces may be named without quotes.
    if (!system_.FindProgram(chosen).isEmpty()) return {chosen};
    return QProcess::splitCommand(chosen);
  }
  for (const QString& candidate : CandidatesFor(program)) {
    const QString found = system_.FindProgram(candidate);
    if (!found.isEmpty()) return {found};
  }
  const QString opener = system_.FindProgram("xdg-open");
  if (!opener.isEmpty()) return {opener};
  return {};
}

std::string DesktopProgramLauncher::open(ExternalProgram program, const std::string& path) {
  const std::string kind = KindName(program);
  const std::string variable = VariableFor(program);
  QStringList command = commandFor(program);
  if (command.isEmpty())
    return "No " + kind + " was found. Set " + variable + " to the program to use.";
  const QString executable = command.takeFirst();
  command << QString::fromStdString(path);
  if (system_.StartDetached(executable, command)) return {};
  return "The " + kind + " \"" + FromQString(executable) + "\" could not be started. Set " +
         variable + " to the program to use.";
}

}  // namespace brindle
