// image-inspect run IMAGE --out NEWIMAGE STEP... [--answers a,b,...]
//
// Opens IMAGE once and runs the steps on it in turn, as the window runs its
// commands one after another on the open image:
//   put:PCFILE[:NAME.EXT]  copies a PC file into the image (the copy command)
//   delete:FULLNAME        deletes the entry of that full name (the delete
//                          command)
//   save                   File > Save, into NEWIMAGE: commits, then writes
// IMAGE itself is never written. Questions are answered with their first
// choice (or with --answers in turn). Prints one JSON line per step:
// {"step", "ok", "result", "messages"}, messages being the texts the step
// showed. Exit code 0 when every step went well, 1 when one did not (the
// later steps still run), 2 for a malformed command line.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"
#include "tools/inspect/json.h"

namespace brindle::inspect {
namespace {

struct RunState {
  Session& S;
  std::string Out;  // NEWIMAGE
};

// How a step ended: whether it did what it was asked, and a short word for
// how ("stored", "notFound", "saved", ...).
struct StepResult {
  bool Ok = false;
  std::string Result;
};

StepResult PutStep(RunState& run, std::string_view arg) {
  // put:PCFILE or put:PCFILE:NAME.EXT
  const std::size_t colon = arg.find(':');
  const std::string pcPath(arg.substr(0, colon));
  std::optional<std::string> name;
  if (colon != std::string_view::npos) name = std::string(arg.substr(colon + 1));
  const PutResult r = PutPcFile(run.S, pcPath, name, false);
  return {r == PutResult::Stored, PutResultName(r)};
}

StepResult DeleteStep(RunState& run, std::string_view arg) {
  const DeleteResult r = DeleteByName(run.S, std::string(arg));
  return {r == DeleteResult::Deleted, DeleteResultName(r)};
}

StepResult SaveStep(RunState& run, std::string_view) {
  const SaveOutcome saved = CommitAndWrite(run.S, run.Out);
  if (saved.Refused) return {false, "commitRefused"};
  return {saved.Written, saved.Written ? "saved" : "notWritten"};
}

// The steps a run knows. A step is written NAME, or NAME:ARGUMENT when it
// takes an argument.
struct StepKind {
  std::string_view Name;
  std::string_view Form;  // as the usage shows it
  bool TakesArgument;
  StepResult (*Run)(RunState&, std::string_view arg);
};

constexpr StepKind kSteps[] = {
    {"put", "put:PCFILE[:NAME.EXT]", true, PutStep},
    {"delete", "delete:FULLNAME", true, DeleteStep},
    {"save", "save", false, SaveStep},
};

std::string StepForms() {
  std::string forms;
  for (const StepKind& k : kSteps) {
    if (!forms.empty()) forms += ", ";
    forms += k.Form;
  }
  return forms;
}

// One step of the command line, checked before anything runs.
struct Step {
  std::string Text;  // as given
  const StepKind* Kind = nullptr;
  std::string Argument;
};

std::optional<Step> ParseStep(const std::string& text) {
  const std::size_t colon = text.find(':');
  const std::string_view name = std::string_view(text).substr(0, colon);
  for (const StepKind& k : kSteps) {
    if (k.Name != name) continue;
    const bool hasArgument = colon != std::string::npos && colon + 1 < text.size();
    if (hasArgument != k.TakesArgument || (!k.TakesArgument && colon != std::string::npos)) {
      std::fprintf(stderr, "image-inspect: step \"%s\" must be written %s\n", text.c_str(),
                   std::string(k.Form).c_str());
      return std::nullopt;
    }
    return Step{text, &k, hasArgument ? text.substr(colon + 1) : std::string()};
  }
  std::fprintf(stderr, "image-inspect: unknown step \"%s\" (the steps are %s)\n", text.c_str(),
               StepForms().c_str());
  return std::nullopt;
}

void PrintStep(const Step& step, const StepResult& r, const std::vector<std::string>& shown,
               std::size_t firstShown) {
  JsonWriter j;
  j.beginObject();
  j.key("step").value(Utf8ToCp1252(step.Text));
  j.key("ok").value(r.Ok);
  j.key("result").value(r.Result);
  j.key("messages").beginArray();
  for (std::size_t i = firstShown; i < shown.size(); ++i) j.value(shown[i]);
  j.endArray();
  j.endObject();
  std::printf("%s\n", j.str().c_str());
  std::fflush(stdout);
}

int RunSteps(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  bool ok = true;
  const std::optional<std::string> out = TakeValueOption(args, "--out", ok);
  CommonOptions options;
  if (!ok || !ParseCommonOptions(args, {}, options) || options.Positional.size() < 2 || !out) {
    std::fprintf(stderr,
                 "usage: image-inspect run IMAGE --out NEWIMAGE STEP... [--answers a,b,...]\n"
                 "  steps: %s\n",
                 StepForms().c_str());
    return 2;
  }
  std::vector<Step> steps;
  for (std::size_t i = 1; i < options.Positional.size(); ++i) {
    std::optional<Step> step = ParseStep(options.Positional[i]);
    if (!step) return 2;
    steps.push_back(std::move(*step));
  }

  CliPrompter prompter(options.Answers);
  Session s(prompter);
  if (!OpenImageInProgramLanguage(s, options.Positional[0])) return 1;
  RunState run{s, *out};
  bool allOk = true;
  for (const Step& step : steps) {
    const std::size_t firstShown = prompter.shown().size();
    const StepResult r = step.Kind->Run(run, step.Argument);
    PrintStep(step, r, prompter.shown(), firstShown);
    allOk = allOk && r.Ok;
  }
  return allOk ? 0 : 1;
}

InspectCommandRegistrar registrar(
    {"run", "IMAGE --out NEWIMAGE STEP... [--answers a,b,...] (steps: put:PCFILE[:NAME.EXT], "
            "delete:FULLNAME, save)",
     RunSteps});

}  // namespace
}  // namespace brindle::inspect
