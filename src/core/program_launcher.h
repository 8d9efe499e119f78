// Starting an external program (text editor, hex editor, paint program) on
// one file, without waiting for it. The running program uses the desktop
// launcher of src/platform/; tests use a fake that starts nothing.
#pragma once

#include <string>

namespace brindle {

enum class ExternalProgram { TextEditor, HexEditor, Paint };

class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;

  // Starts the program on path (UTF-8) and returns at once. Returns an empty
  // text when the program was started, else what went wrong, worded for a
  // message box (Windows-1252); the caller shows it.
  virtual std::string open(ExternalProgram program, const std::string& path) = 0;
};

}  // namespace brindle
