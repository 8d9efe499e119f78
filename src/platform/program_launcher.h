// Starts the text editor, hex editor or paint program on a file, detached:
// the program is not waited for. Each program comes from an environment
// variable when it is set (BRINDLEMARK_TEXT_EDITOR, BRINDLEMARK_HEX_EDITOR,
// BRINDLEMARK_PAINT; a program with its leading arguments, e.g. "kate -n"),
// else the first one installed of a short list of common desktop programs,
// else the desktop's default opener, xdg-open.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>

#include "core/language_state.h"
#include "core/program_launcher.h"

namespace brindle {

// Why a program could not be opened, as kinds, with what the text names.
enum class LaunchProblem {
  NotFound,    // no program of the kind was found
  NotStarted,  // Executable: the program found, which could not be started
  Count        // not a problem: the number of kinds above
};
struct LaunchFailure {
  LaunchFailure(LaunchProblem problem, ExternalProgram program, std::string executable = {})
      : Problem(problem), Program(program), Executable(std::move(executable)) {}
  LaunchProblem Problem{};
  ExternalProgram Program{};
  std::string Executable;  // Windows-1252
};

// The failure's text in the chosen language, naming the kind of program and
// the environment variable that chooses it.
std::string LaunchFailureText(const LaunchFailure& failure, const LanguageState& language);

class DesktopProgramLauncher : public ProgramLauncher {
 public:
  // What the launcher asks of the system; tests replace it.
  struct System {
    // The value of an environment variable; empty when it is not set.
    std::function<QString(const char* name)> Variable;
    // The full path of an installed program; empty when there is none.
    std::function<QString(const QString& program)> FindProgram;
    // Starts a program detached; false when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments)> StartDetached;
  };

  DesktopProgramLauncher();  // the real system
  explicit DesktopProgramLauncher(System system) : system_(std::move(system)) {}

  // The environment variable that chooses the program.
  static const char* VariableFor(ExternalProgram program);
  // The programs looked for, in order, when the variable is not set.
  static QStringList CandidatesFor(ExternalProgram program);

  // The program and its leading arguments that open a file in it; empty
  // when none can be found.
  QStringList commandFor(ExternalProgram program) const;

  std::string open(ExternalProgram program, const std::string& path) override;

  // The language of the texts open() returns (English until one is given);
  // language must outlive the launcher.
  void followLanguage(const LanguageState& language) { language_ = &language; }

 private:
  System system_;
  const LanguageState* language_ = nullptr;
};

}  // namespace brindle
