/*
 * Runs conversion commands. RunConversion parses the arguments against a ConversionForm into a
 * ConversionRun, then passes that run to the command's convert, which reads through read or open
 * and writes through write. Reads and reports each build their own Session in the program's
 * language, so callers never hold one. InputPieces owns its prompter, session and opened source
 * together, so all three live as long as the returned ByteSource.
 */
#include "tools/inspect/conversion_runner.h"

#include <algorithm>
#include <cstdio>

#include "core/atomic_file.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/text.h"
#include "tools/inspect/cli_prompter.h"
#include "tools/inspect/program_language.h"

namespace brindle::inspect {

// The session exists only to set the program's language for textsOf; each text is passed through
// StderrText before it is printed.
void ReportTexts(const std::function<std::vector<std::string>(const LanguageState&)>& textsOf) {
  FirstChoicePrompter prompter;
  Session s(prompter);
  UseProgramLanguage(s);
  for (const std::string& text : textsOf(s.Language))
    std::fprintf(stderr, "%s\n", StderrText(text).c_str());
}

std::optional<std::string> ConversionRun::value(std::string_view option) const {
  std::optional<std::string> found;
  // Every pair is scanned rather than stopping at the first, so an option given twice yields its
  // last value.
  for (const auto& [name, value] : Values)
    if (name == option) found = value;
  return found;
}

bool ConversionRun::has(std::string_view flag) const {
  return std::find(Flags.begin(), Flags.end(), flag) != Flags.end();
}

bool ConversionRun::read(const std::string& path, Bytes& data, const ReadLimitOf& limit) const {
  CliPrompter prompter;
  Session s(prompter);
  UseProgramLanguage(s);
  std::string used = path;
  return ReadPcFile(s, used, data, limit).Ok;
}

namespace {

// A PC file read in pieces, with the session that says what goes wrong.
class InputPieces final : public ByteSource {
 public:
  // session_ is built from prompter_, which is declared before it and so is already constructed;
  // that member order must stay.
  InputPieces() : session_(prompter_) { UseProgramLanguage(session_); }
  bool open(std::string path, const ReadLimitOf& limit) {
    file_ = OpenPcFileSource(session_, path, limit);
    return file_ != nullptr;
  }
  // These forward to file_, so they may be called only after open returned true.
  std::uint64_t size() const override { return file_->size(); }
  std::string_view read(std::uint64_t offset, std::size_t length) override { return file_->read(offset, length); }
  bool failed() const override { return file_->failed(); }

 private:
  CliPrompter prompter_;
  Session session_;
  std::unique_ptr<PcFileSource> file_;
};

}  // namespace

std::unique_ptr<ByteSource> ConversionRun::open(const ReadLimitOf& limit) const {
  auto input = std::make_unique<InputPieces>();
  // On failure the InputPieces and its session are destroyed; the reason has already been said on
  // stderr.
  if (!input->open(Path, limit)) return nullptr;
  return input;
}

bool ConversionRun::write(const std::string& path, std::string_view bytes) const {
  if (FileResult written = WriteFileAtomically(path, bytes); !written) {
    std::fprintf(stderr, "image-inspect %s: %s\n", Command.c_str(), written.Error.c_str());
    return false;
  }
  return true;
}

namespace {

// Takes args as form says into taken; false (said) for a wrong call.
bool TakeArguments(const std::vector<std::string>& args, const ConversionForm& form,
                   ConversionRun& taken) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option in last position has no value and falls through to the later cases, so a trailing
    // --out is reported as an unexpected argument.
    const bool hasValue = i + 1 < args.size();
    const auto option = std::find_if(form.Options.begin(), form.Options.end(),
                                     [&](const ValueOption& o) { return o.Name == a; });
    if (form.TakesOut && a == "--out" && hasValue) {
      taken.Out = args[++i];
    } else if (option != form.Options.end() && hasValue) {
      const std::string& value = args[++i];
      if (option->Check && !option->Check(value)) return false;
      taken.Values.emplace_back(a, value);
    } else if (std::find(form.Flags.begin(), form.Flags.end(), a) != form.Flags.end()) {
      taken.Flags.push_back(a);
    } else if (taken.Path.empty() && a.rfind("--", 0) != 0) {
      taken.Path = a;
    } else {
      std::fprintf(stderr, "image-inspect %s: unexpected argument '%s'\n", form.Command.c_str(),
                   a.c_str());
      return false;
    }
  }
  // A missing path or --out prints the whole usage instead of a single message.
  if (taken.Path.empty() || (form.TakesOut && taken.Out.empty())) {
    std::fprintf(stderr, "%s", form.Usage.c_str());
    return false;
  }
  return true;
}

}  // namespace

int RunConversion(const std::vector<std::string>& args, const ConversionForm& form,
                  const std::function<int(const ConversionRun&)>& convert) {
  // Command is set first so that write can name it; a refused parse has already printed why.
  ConversionRun run{form.Command, {}, {}};
  if (!TakeArguments(args, form, run)) return 2;
  return convert(run);
}

}  // namespace brindle::inspect
