// Running other programs from tests: MAME's imgtool, our image-inspect and
// plain shell commands, with their standard output collected.
#pragma once

#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

namespace brindle::test {

// What becomes of a command's standard error.
enum class Stderr {
  Discard,  // thrown away, so only standard output is collected
  Merge,    // collected with standard output, to show in failure messages
  Keep,     // left alone: where the command sends it, else the test's own
};

// The exit code of a command (-1 when it did not exit normally) and its
// standard output.
struct ProgramRun {
  int Exit = -1;
  std::string Out;
};

// True when MAME's imgtool (Debian mame-tools) can be run.
bool HaveImgtool();

// Runs a shell command; its exit code and standard output.
ProgramRun RunProgram(const std::string& command, Stderr err = Stderr::Discard);

// Runs a shell command in `dir`; true when it exits with 0. Its standard
// output goes to `out` when given.
bool RunShell(const std::filesystem::path& dir, const std::string& command,
              std::string* out = nullptr, Stderr err = Stderr::Discard);

// The file rows of an `imgtool dir` listing (the lines between its first two
// rules of dashes), each split at white space.
std::vector<std::vector<std::string>> ImgtoolDirRows(const std::string& listing);

// True, with the value, when text is a whole decimal number (not "<DIR>").
bool ParseWhole(const std::string& text, std::int64_t& value);

// Runs our image-inspect program with these (already quoted) arguments.
ProgramRun RunImageInspect(const std::string& args, Stderr err = Stderr::Discard);

}  // namespace brindle::test
