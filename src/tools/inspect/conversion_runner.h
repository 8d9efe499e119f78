// How image-inspect's conversions (basic, cas, wav, uncas, picture, rom)
// run: their arguments taken in one pass, their input read as the window's
// conversion commands read a PC file (ReadPcFile) within the limit of what
// the conversion can make sense of, their problems said on stderr in the
// program's language, and their output written atomically. RunConversion
// runs a conversion command; the command supplies only its arguments' form
// and the conversion itself.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/byte_source.h"
#include "core/bytes.h"
#include "core/language_state.h"
#include "disk/file_io.h"

namespace brindle::inspect {

// Writes texts made in the program's language to stderr, one a line.
void ReportTexts(const std::function<std::vector<std::string>(const LanguageState&)>& textsOf);

// Writes each problem's text (textOf(problem, language)) in the program's
// language to stderr.
template <typename Problem, typename TextOf>
void ReportProblems(const std::vector<Problem>& problems, TextOf textOf) {
  if (problems.empty()) return;
  ReportTexts([&](const LanguageState& language) {
    std::vector<std::string> texts;
    for (const Problem& p : problems) texts.push_back(textOf(p, language));
    return texts;
  });
}

// A value option of a conversion, "--NAME VALUE". Check, when given, is
// called with the value as it is taken: false (having said why on stderr)
// ends the run with exit code 2.
struct ValueOption {
  std::string Name;
  std::function<bool(const std::string& value)> Check{};
};

// A value option whose value names one of choices: the choice it names is
// stored in chosen; any other value is refused with "REFUSAL 'VALUE'" on
// stderr.
template <typename T>
ValueOption OneOf(std::string name, std::string refusal,
                  std::vector<std::pair<std::string, T>> choices, T& chosen) {
  return {std::move(name), [refusal = std::move(refusal), choices = std::move(choices),
                            &chosen](const std::string& value) {
            for (const auto& [text, choice] : choices) {
              if (text == value) {
                chosen = choice;
                return true;
              }
            }
            std::fprintf(stderr, "%s '%s'\n", refusal.c_str(), value.c_str());
            return false;
          }};
}

// The arguments a conversion takes: one input path, --out OUT (unless
// TakesOut is false), the value options and the flags, in any order. A
// value option given twice keeps the last value. Anything else is an
// "unexpected argument" and a missing path or --out prints Usage (whole
// lines) on stderr; both exit with 2.
struct ConversionForm {
  std::string Command;  // the command's name, as its messages give it
  std::string Usage{};
  std::vector<ValueOption> Options{};
  std::vector<std::string> Flags{};
  bool TakesOut = true;
};

// One run of a conversion command: its arguments as taken, and its input
// and output.
struct ConversionRun {
  std::string Command;
  std::string Path;
  std::string Out;
  std::vector<std::pair<std::string, std::string>> Values{};  // the options given
  std::vector<std::string> Flags{};                           // the flags given

  // The last value given to option; nullopt when it was not given.
  std::optional<std::string> value(std::string_view option) const;
  bool has(std::string_view flag) const;

  // Reads the file at path (the input, unless another is named) whole
  // within limit; false (said on stderr) when it cannot be read.
  bool read(Bytes& data, const ReadLimitOf& limit) const { return read(Path, data, limit); }
  bool read(const std::string& path, Bytes& data, const ReadLimitOf& limit) const;
  // Opens the input to be read a piece at a time within limit (a recording
  // is decoded without being read whole); nullptr (said on stderr) when it
  // cannot be read.
  std::unique_ptr<ByteSource> open(const ReadLimitOf& limit) const;
  // Writes bytes to --out (or to path) atomically; false, with
  // "image-inspect COMMAND: why" on stderr, when it cannot.
  bool write(std::string_view bytes) const { return write(Out, bytes); }
  bool write(const std::string& path, std::string_view bytes) const;
};

// Runs a conversion command: takes its arguments as form says, then runs
// convert, which reads, converts, writes and prints through the run and
// returns the exit code.
int RunConversion(const std::vector<std::string>& args, const ConversionForm& form,
                  const std::function<int(const ConversionRun&)>& convert);

}  // namespace brindle::inspect
