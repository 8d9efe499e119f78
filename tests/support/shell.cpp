/*
 * Runs shell commands through popen and collects their standard output and exit code, and parses
 * an imgtool directory listing and whole numbers taken from it.
 */
#include "support/shell.h"

#include <sys/wait.h>

#include <array>
#include <charconv>
#include <sstream>
#include <cstdio>
#include <cstdlib>

namespace brindle::test {

// command -v exits with 0 only when the shell finds imgtool.
bool HaveImgtool() { return std::system("command -v imgtool >/dev/null 2>&1") == 0; }

ProgramRun RunProgram(const std::string& command, Stderr err) {
  std::string full = command;
  if (err == Stderr::Discard) full += " 2>/dev/null";
  if (err == Stderr::Merge) full += " 2>&1";
  ProgramRun run;
  FILE* pipe = ::popen(full.c_str(), "r");
  // When popen fails, the result keeps Exit -1 and an empty Out.
  if (!pipe) return run;
  std::array<char, 4096> buf;
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;)
    run.Out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool RunShell(const std::filesystem::path& dir, const std::string& command, std::string* out,
              Stderr err) {
  // The cd and the command run in one shell, so the change of directory applies only to this
  // command.
  ProgramRun run = RunProgram("cd '" + dir.string() + "' && " + command, err);
  if (out) *out = std::move(run.Out);
  return run.Exit == 0;
}

std::vector<std::vector<std::string>> ImgtoolDirRows(const std::string& listing) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(listing);
  std::string line;
  int rules = 0;
  while (std::getline(in, line)) {
    // Lines starting with four dashes count as rules. Only rows after the first rule and before
    // the second are kept, and blank lines between them are skipped.
    if (line.rfind("----", 0) == 0) {
      ++rules;
      continue;
    }
    if (rules != 1) continue;
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    if (!fields.empty()) rows.push_back(std::move(fields));
  }
  return rows;
}

bool ParseWhole(const std::string& text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  // Succeeds only when every character is consumed, so "<DIR>", "" and "12k" all fail.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

ProgramRun RunImageInspect(const std::string& args, Stderr err) {
  return RunProgram(std::string(BRINDLE_IMAGE_INSPECT) + " " + args, err);
}

}  // namespace brindle::test
