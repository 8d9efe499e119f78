/*
 * Finds and starts an external program of the asked kind on a file, and builds the message shown
 * when that fails. commandFor takes the command from the kind's environment variable, else from
 * the first listed candidate found on the path, else from the desktop opener. open appends the
 * file path and starts the command detached through the System functions, so tests can replace the
 * environment, the lookup and the start. Failure texts use the launcher's chosen language and fall
 * back to English when none was given.
 */
#include "platform/program_launcher.h"

#include <QProcess>
#include <QStandardPaths>

#include "core/ui_text.h"
#include "platform/qt_prompter.h"

namespace brindle {

namespace {

// This name is spliced into the failure texts; an ExternalProgram value the switch does not list
// gets the generic word.
std::string KindName(const LanguageState& language, ExternalProgram program) {
  switch (program) {
    case ExternalProgram::TextEditor:
      return std::string(Tr(language, "text editor", "editor de textos"));
    case ExternalProgram::HexEditor:
      return std::string(Tr(language, "hex editor", "editor hexadecimal"));
    case ExternalProgram::Paint:
      return std::string(Tr(language, "paint program", "programa de dibujo"));
  }
  return std::string(Tr(language, "program", "programa"));
}

}  // namespace

// Each message names the kind and the variable that chooses it. Count is not a problem and yields
// an empty string.
std::string LaunchFailureText(const LaunchFailure& failure, const LanguageState& language) {
  auto t = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  const std::string kind = KindName(language, failure.Program);
  const std::string variable = DesktopProgramLauncher::VariableFor(failure.Program);
  switch (failure.Problem) {
    case LaunchProblem::NotFound:
      return t("No ", "No se encontr\xF3 ning\xFAn ") + kind +
             t(" was found. Set ", ". Ponga en ") + variable +
             t(" to the program to use.", " el programa a usar.");
    case LaunchProblem::NotStarted:
      // The executable sits in quotes so that a path with spaces reads as one name.
      return t("The ", "No se pudo iniciar el ") + kind + " \"" + failure.Executable +
             t("\" could not be started. Set ", "\". Ponga en ") + variable +
             t(" to the program to use.", " el programa a usar.");
    case LaunchProblem::Count:
      break;
  }
  return {};
}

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
  // A set variable wins even when nothing it names exists. The whole value is first tried as one
  // program, and only if that is not found is it split into a program and its arguments: for
  // example, "editor -n" is not found whole, so it becomes the program editor with the argument
  // -n.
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
  static const LanguageState kEnglish;
  // The static default is used until followLanguage is called.
  const LanguageState& language = language_ ? *language_ : kEnglish;
  QStringList command = commandFor(program);
  if (command.isEmpty()) return LaunchFailureText({LaunchProblem::NotFound, program}, language);
  // The first element is the executable; any leading arguments stay in command, and the file path
  // goes after them.
  const QString executable = command.takeFirst();
  command << QString::fromStdString(path);
  if (system_.StartDetached(executable, command)) return {};
  return LaunchFailureText({LaunchProblem::NotStarted, program, FromQString(executable)}, language);
}

}  // namespace brindle
