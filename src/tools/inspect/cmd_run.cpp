// image-inspect run IMAGE --out NEWIMAGE STEP... [--answers a,b,...]
//
// Opens IMAGE once and runs the steps on it in turn, as the window runs its
// commands one after another on the open image:
//   put:PCFILE[:NAME.EXT]  copies a PC file into the image (the copy command)
//   delete:NAME            deletes the entry NAME names (the delete command)
//   rename:NAME:NEWNAME
//                          renames the entry as the grid's NAME and EXT
//                          editors do (NEWNAME as NAME.EXT; on OS-9 the
//                          whole name)
//   type:NAME:T:F          sets the entry's type digit and format letter (B
//                          or A) as the grid's T and F editors do
//   sort:COLUMN[:desc]     clicks the grid's header of COLUMN (NAME, EXT,
//                          SIZE, ... or its number) as few times as it takes
//                          to sort ascending (or descending), none when it
//                          does already: a DECB directory takes the new
//                          order, other images keep theirs. Back from
//                          descending to ascending passes the click that
//                          reads the image again; with unsaved changes the
//                          step refuses it ("wouldLoseChanges")
//   convert:NAME:N         runs the grid's conversion command N on the entry
//                          (command_table.h: 120 BASIC, 121 line ends, 123
//                          CAS, 124 BASIC replacing the file): "converted"
//                          when the image changed, "unchanged" (not ok) when
//                          it did not
//   save                   File > Save, into NEWIMAGE: commits, then writes
//                          ("unchanged" when NEWIMAGE is IMAGE and nothing
//                          changed: nothing is written)
// NAME is an entry's full name as `list` gives it; on OS-9 its path, such as
// CMDS/attr (disk/record_names.h). A name that names no entry, or that
// several folders hold, fails its step ("notFound", "inSeveralFolders") and
// says so on stderr.
// A rename or type step is checked whole before it edits: a refused one
// changes nothing. IMAGE itself is never written. Questions are answered
// with their first choice (or with --answers in turn). Prints one JSON
// line per step:
// {"step", "ok", "result", "messages"}, messages being the texts the step
// showed. Exit code 0 when every step went well, 1 when one did not (the
// later steps still run), 2 for a malformed command line.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "commands/command_runner.h"
#include "commands/command_table.h"
#include "commands/image_writers.h"
#include "core/text.h"
#include "disk/edit_entry.h"
#include "disk/file_system_table.h"
#include "disk/writer_messages.h"
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"
#include "tools/inspect/json.h"
#include "workflow/grid_sort.h"

namespace brindle::inspect {
namespace {

struct RunState {
  Session& S;
  std::string Out;  // NEWIMAGE
  SortKeys Keys;    // the grid's sort keys, kept from step to step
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

// Of the live records that name names (a path or full name, UTF-8, as `list`
// gives them), the one that can be edited, else the first (whose edit is
// refused); -1, with how the lookup ended in end, when it names none.
int EditedRecord(Session& s, const std::string& name, RecordLookupEnd& end) {
  const std::vector<int> named = NamedRecords(s, name, end);
  for (int i : named)
    if (EditRefusal(s, i, EditField::Name).empty()) return i;
  return named.empty() ? -1 : named.front();
}

// Runs the edits in turn as the grid's editors run them one after another.
// A step is refused whole: every value is checked before the first edit, so
// that a refusal changes nothing.
StepResult EditSteps(RunState& run, int index, RecordLookupEnd end,
                     const std::vector<std::pair<EditField, std::string>>& edits) {
  run.S.CurrentEntryIndex = index;
  if (index < 0) return {false, LookupEndName(end)};
  for (const auto& [field, text] : edits) {
    const std::string refusal = EditValueRefusal(run.S, index, field, Utf8ToCp1252(text));
    if (refusal.empty()) continue;
    ShowWriterMessage(run.S, refusal);
    return {false, "refused"};
  }
  bool changed = false;
  for (const auto& [field, text] : edits) {
    const EditOutcome o = EditEntry(run.S, index, field, Utf8ToCp1252(text));
    if (o.Result == EditResult::Refused) return {false, "refused"};
    changed = changed || o.Result == EditResult::Changed;
  }
  return {true, changed ? "changed" : "unchanged"};
}

StepResult RenameStep(RunState& run, std::string_view arg) {
  // rename:NAME:NEWNAME
  const std::size_t colon = arg.find(':');
  if (colon == std::string_view::npos || colon + 1 >= arg.size()) return {false, "malformed"};
  const std::string newName(arg.substr(colon + 1));
  RecordLookupEnd end{};
  const int index = EditedRecord(run.S, std::string(arg.substr(0, colon)), end);
  std::vector<std::pair<EditField, std::string>> edits;
  const std::size_t dot = newName.rfind('.');
  if (FileSystemOf(run.S).ExtWidth > 0 && dot != std::string::npos) {
    const std::string name = Utf8ToCp1252(newName.substr(0, dot));
    const std::string ext = Utf8ToCp1252(newName.substr(dot + 1));
    edits.push_back({EditField::Name, newName.substr(0, dot)});
    edits.push_back({EditField::Ext, newName.substr(dot + 1)});
    // The new name is checked whole before either field changes, so that a
    // refusal leaves the record as it was; the extension goes first where
    // the new name with the old extension is another file's.
    if (index >= 0 && EditRefusal(run.S, index, EditField::Name).empty()) {
      const DirEntry& e = run.S.DirEntries[static_cast<std::size_t>(index)];
      if (const std::string refusal = NameRefusal(run.S, index, name, ext); !refusal.empty()) {
        run.S.CurrentEntryIndex = index;
        ShowWriterMessage(run.S, refusal);
        return {false, "refused"};
      }
      if (!NameRefusal(run.S, index, name, e.Ext).empty()) std::swap(edits[0], edits[1]);
    }
  } else {
    edits.push_back({EditField::Name, newName});
  }
  return EditSteps(run, index, end, edits);
}

StepResult TypeStep(RunState& run, std::string_view arg) {
  // type:NAME:T:F, the name taken as all before the last two fields
  const std::size_t second = arg.rfind(':');
  if (second == std::string_view::npos || second == 0) return {false, "malformed"};
  const std::size_t first = arg.rfind(':', second - 1);
  if (first == std::string_view::npos || first == 0) return {false, "malformed"};
  RecordLookupEnd end{};
  const int index = EditedRecord(run.S, std::string(arg.substr(0, first)), end);
  return EditSteps(run, index, end,
                   {{EditField::Type, std::string(arg.substr(first + 1, second - first - 1))},
                    {EditField::Format, std::string(arg.substr(second + 1))}});
}

StepResult SortStep(RunState& run, std::string_view arg) {
  // sort:COLUMN or sort:COLUMN:desc
  const std::size_t colon = arg.find(':');
  const std::string_view mode = colon == std::string_view::npos ? "" : arg.substr(colon + 1);
  if (mode != "" && mode != "desc" && mode != "asc") return {false, "malformed"};
  const std::optional<GridColumn> column = ColumnByKeyName(std::string(arg.substr(0, colon)));
  if (!column) return {false, "unknownColumn"};
  const int wanted = mode == "desc" ? 2 : 1;
  switch (SortColumnTo(run.S, run.Keys, *column, wanted, GridOptions{})) {
    case SortToResult::AlreadySorted:
    case SortToResult::Sorted:
      return {true, "sorted"};
    case SortToResult::WouldLoseChanges:
      return {false, "wouldLoseChanges"};
    case SortToResult::Declined:
      break;
  }
  return {false, "declined"};
}

// The grid as a conversion command sees it: one selected row, and the
// folder of NEWIMAGE as the PC side.
class StepHost : public CommandHost {
 public:
  StepHost(std::string folder, int record) : folder_(std::move(folder)), record_(record) {}
  std::string pcFolder() override { return folder_; }
  std::vector<std::string> selectedPcFiles() override { return {}; }
  std::vector<int> selectedRecords() override { return {record_}; }
  void refreshPcList() override {}
  void refillGrid() override {}
  void viewFile(const std::string&) override {}

 private:
  std::string folder_;
  int record_;
};

class NoPrograms : public ProgramLauncher {
 public:
  std::string open(ExternalProgram, const std::string&) override { return "No program is started here."; }
};

StepResult ConvertStep(RunState& run, std::string_view arg) {
  // convert:NAME:N, the name taken as all before the last field
  const std::size_t colon = arg.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return {false, "malformed"};
  const std::string_view number = arg.substr(colon + 1);
  // The command table names the command; only its number written plainly
  // ("120", not "0120") is taken.
  int command = 0;
  std::from_chars(number.data(), number.data() + number.size(), command);
  const CommandAction action =
      std::to_string(command) == number ? GridConversionAction(command) : CommandAction::None;
  if (action == CommandAction::None) return {false, "unknownCommand"};
  RecordLookupEnd end{};
  const std::vector<int> named = NamedRecords(run.S, std::string(arg.substr(0, colon)), end);
  if (named.empty()) return {false, LookupEndName(end)};
  const int record = named.front();
  const Bytes before = run.S.Disk.DiskData;
  std::string folder = std::filesystem::path(run.Out).parent_path().string();
  if (folder.empty()) folder = ".";
  StepHost host(folder, record);
  NoPrograms launcher;
  CommandRunner runner(run.S, host, launcher, DiskImageWriters());
  runner.PopupOrigin = kGridOrigin;
  runner.runAction(action);
  const bool changed = run.S.Disk.DiskData != before;
  if (runner.MetProblem) return {false, changed ? "convertedWithProblems" : "notConverted"};
  return {changed, changed ? "converted" : "unchanged"};
}

StepResult SaveStep(RunState& run, std::string_view) {
  const SaveOutcome saved = CommitAndWrite(run.S, run.Out);
  if (saved.Refused) return {false, "commitRefused"};
  if (saved.Unchanged) return {true, "unchanged"};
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
    {"delete", "delete:NAME", true, DeleteStep},
    {"rename", "rename:NAME:NEWNAME", true, RenameStep},
    {"type", "type:NAME:T:F", true, TypeStep},
    {"sort", "sort:COLUMN[:desc]", true, SortStep},
    {"convert", "convert:NAME:N", true, ConvertStep},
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
  j.key("step").utf8(step.Text);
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
  RunState run{s, *out, {}};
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
            "delete:NAME, rename:NAME:NEWNAME, type:NAME:T:F, sort:COLUMN[:desc], "
            "convert:NAME:N, save)",
     RunSteps});

}  // namespace
}  // namespace brindle::inspect
