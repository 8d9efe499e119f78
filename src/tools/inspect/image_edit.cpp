/*
 * Holds the steps that image edit commands share: taking options out of the argument list, opening
 * an image in the program's language, finding, putting and deleting entries, saving, and printing
 * JSON outcomes. RunImageEdit chains them. It removes the --set pairs, then each value option,
 * then --out, and only what remains reaches ParseCommonOptions. It then opens the image, calls
 * edit, saves when edit returns Save and --out was given, and hands print the outcome or nullptr.
 */
#include "tools/inspect/image_edit.h"

#include <algorithm>
#include <cstdio>

#include "core/text.h"
#include "disk/delete_entry.h"
#include "disk/file_io.h"
#include "disk/record_names.h"
#include "disk/writer_messages.h"
#include "tools/inspect/image_json.h"
#include "tools/inspect/json.h"
#include "tools/inspect/program_language.h"

namespace brindle::inspect {

// Only the first occurrence is taken: args {"--out","a","--out","b"} gives "a" and leaves
// {"--out","b"}.
std::optional<std::string> TakeValueOption(std::vector<std::string>& args, const std::string& name,
                                           bool& ok) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return std::nullopt;
  if (it + 1 == args.end()) {
    std::fprintf(stderr, "image-inspect: %s needs a value\n", name.c_str());
    // ok is only ever set to false, so one flag gathers failures across several calls.
    ok = false;
    return std::nullopt;
  }
  std::string value = *(it + 1);
  args.erase(it, it + 2);
  return value;
}

bool TakeSetOptions(std::vector<std::string>& args,
                    std::vector<std::pair<std::string, std::string>>& sets) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--set") {
      rest.push_back(args[i]);
      continue;
    }
    // eq stays npos when --set is last or its value has no '='. Either case refuses the whole
    // call, leaving args untouched, though sets may already hold earlier pairs. An empty FIELD, as
    // in "=x", is accepted.
    const std::size_t eq = i + 1 < args.size() ? args[i + 1].find('=') : std::string::npos;
    if (eq == std::string::npos) {
      std::fprintf(stderr, "image-inspect: --set needs FIELD=VALUE\n");
      return false;
    }
    const std::string& pair = args[++i];
    sets.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
  }
  // args is replaced only on success and keeps the other arguments in their order.
  args = std::move(rest);
  return true;
}

bool OpenImageInProgramLanguage(Session& s, const std::string& path) {
  UseProgramLanguage(s);
  if (!OpenImageFile(s, path)) {
    std::fprintf(stderr, "image-inspect: cannot read %s\n", path.c_str());
    return false;
  }
  return true;
}

PutResult PutPcFile(Session& s, const std::string& pcPath,
                    const std::optional<std::string>& storedName, bool overwrite) {
  std::string path = pcPath;
  Bytes data;
  if (!ReadPcFile(s, path, data, PutFileLimit())) {
    // The message names pcPath as given, since ReadPcFile receives path as a modifiable copy.
    std::fprintf(stderr, "image-inspect: cannot read %s\n", pcPath.c_str());
    return PutResult::Refused;
  }
  // storedName, when given, replaces pcPath as the name; either one is converted to Cp1252 before
  // PutFileIntoImage decides the result.
  return PutFileIntoImage(s, Utf8ToCp1252(storedName ? *storedName : pcPath), overwrite, data);
}

const char* PutResultName(PutResult r) {
  switch (r) {
    case PutResult::Stored:
      return "stored";
    case PutResult::Cancelled:
      return "cancelled";
    case PutResult::Refused:
      return "refused";
    case PutResult::DirectoryFull:
      return "directoryFull";
    case PutResult::NoSpace:
      return "noSpace";
  }
  return "?";
}

std::vector<int> NamedRecords(Session& s, const std::string& name, RecordLookupEnd& end) {
  const std::string wanted = Utf8ToCp1252(name);
  RecordLookup found = LookUpLiveRecord(s, wanted);
  end = found.End;
  // A found lookup moves its records out and shows nothing. Otherwise the lookup's text goes
  // through the prompter and an empty list is returned, with end telling why.
  if (found.End == RecordLookupEnd::kFound) return std::move(found.Records);
  s.prompter().ok(RecordLookupText(s, found, wanted), s.AppTitle, PromptIcon::Exclamation);
  return {};
}

const char* LookupEndName(RecordLookupEnd end) {
  switch (end) {
    case RecordLookupEnd::kFound:
      return "found";
    case RecordLookupEnd::kNoSuchRecord:
      return "notFound";
    case RecordLookupEnd::kInSeveralFolders:
      return "inSeveralFolders";
    case RecordLookupEnd::Count:
      break;
  }
  return "?";
}

DeleteResult DeleteByName(Session& s, const std::string& name) {
  // The grid offers only live rows: a deleted record of the same name (a
  // file deleted earlier, perhaps put again since) is passed over.
  RecordLookupEnd end{};
  const std::vector<int> named = NamedRecords(s, name, end);
  // The index is set before returning, to -1 when nothing matched; only the first match is
  // deleted.
  s.CurrentEntryIndex = named.empty() ? -1 : named.front();
  if (named.empty())
    return end == RecordLookupEnd::kInSeveralFolders ? DeleteResult::InSeveralFolders
                                                     : DeleteResult::NotFound;
  return DeleteEntry(s, named.front()) ? DeleteResult::Deleted : DeleteResult::Refused;
}

const char* DeleteResultName(DeleteResult r) {
  switch (r) {
    case DeleteResult::Deleted:
      return "deleted";
    case DeleteResult::NotFound:
      // Both reuse the lookup names, so the two enums print the same text for the same case.
      return LookupEndName(RecordLookupEnd::kNoSuchRecord);
    case DeleteResult::InSeveralFolders:
      return LookupEndName(RecordLookupEnd::kInSeveralFolders);
    case DeleteResult::Refused:
      return "refused";
  }
  return "?";
}

SaveOutcome CommitAndWrite(Session& s, const std::string& out) {
  SaveOutcome o = SaveImageTo(s, out, CommitBeforeSaving, DeniedAccess::GiveUp);
  // Only failures that are not refusals are printed here; a refusal is left to the caller in o.
  if (!o.Refused && !o)
    std::fprintf(stderr, "image-inspect: cannot write %s: %s\n", out.c_str(), o.Error.c_str());
  return o;
}

// Values holds a pair for every form option, with absent ones as nullopt, so a name found here can
// still give nullopt. The first match is returned.
std::optional<std::string> ImageEditRun::value(std::string_view option) const {
  for (const auto& [name, value] : Values)
    if (name == option) return value;
  return std::nullopt;
}

int RunImageEdit(const std::vector<std::string>& given, const ImageEditForm& form,
                 const std::function<EditEnd(ImageEditRun&)>& edit,
                 const std::function<void(const ImageEditRun&, const SaveOutcome*)>& print) {
  std::vector<std::string> args = given;
  auto usage = [&] {
    std::fprintf(stderr, "%s", form.Usage.c_str());
    return 2;
  };
  std::vector<std::pair<std::string, std::string>> sets;
  if (form.TakesSets && !TakeSetOptions(args, sets)) return usage();
  bool ok = true;
  std::vector<std::pair<std::string, std::optional<std::string>>> values;
  for (const std::string& option : form.ValueOptions)
    values.emplace_back(option, TakeValueOption(args, option, ok));
  std::optional<std::string> out = TakeValueOption(args, "--out", ok);
  CommonOptions options;
  // Positional counts IMAGE too, so a form with Positional 2 needs IMAGE plus exactly one more
  // argument.
  if (!ok || !ParseCommonOptions(args, form.Flags, options) ||
      options.Positional.size() != form.Positional || (form.OutRequired && !out))
    return usage();

  CliPrompter prompter(options.Answers);
  Session s(prompter);
  if (!OpenImageInProgramLanguage(s, options.Positional[0])) return 1;
  ImageEditRun run{
      s, prompter, std::move(options), std::move(values), std::move(sets), std::move(out)};
  const EditEnd end = edit(run);
  // WrongArgument returns before saving or printing, with the same exit code as a usage error.
  if (end == EditEnd::WrongArgument) return 2;
  std::optional<SaveOutcome> saved;
  if (end == EditEnd::Save && run.Out) saved = CommitAndWrite(s, *run.Out);
  print(run, saved ? &*saved : nullptr);
  // Without --out the exit code is 0 whatever edit returned. With --out it is 0 only when a save
  // ran and succeeded, so Keep with --out gives 1.
  return !run.Out || (saved && *saved) ? 0 : 1;
}

namespace {

// Writes "messages": the texts the run has shown, in order.
void WriteShown(JsonWriter& j, const ImageEditRun& run) {
  j.key("messages").beginArray();
  for (const std::string& m : run.shown()) j.value(m);
  j.endArray();
}

}  // namespace

void PrintBoxesOutcome(const ImageEditRun& run, const std::string& command,
                       const std::string& refusal, bool stored, const SaveOutcome* saved,
                       const std::function<void(JsonWriter&)>& fields,
                       const std::function<void(JsonWriter&)>& after) {
  JsonWriter j;
  j.beginObject();
  j.key("command").value(command);
  j.key("refusal").value(refusal);
  j.key("fields");
  fields(j);
  j.key("stored").value(stored);
  after(j);
  // saved is false both when nothing was saved and when the save failed.
  j.key("saved").value(saved && *saved);
  WriteShown(j, run);
  j.endObject();
  std::printf("%s\n", j.str().c_str());
}

void PrintOutcome(const ImageEditRun& run, const std::string& command, const std::string& result,
                  const SaveOutcome* saved) {
  JsonWriter j;
  j.beginObject();
  j.key("command").value(command);
  j.key("result").value(result);
  WriteShown(j, run);
  // The commit fields and out appear only when a save was attempted; otherwise just saved:false is
  // written. In both cases the image follows.
  if (saved) {
    j.key("committed").value(saved->Commit.Written);
    j.key("commitReason").value(saved->Commit.Reason);
    j.key("commitRefused").value(saved->Commit.Refused);
    j.key("saved").value(static_cast<bool>(*saved));
    j.key("out").utf8(*run.Out);
  } else {
    j.key("saved").value(false);
  }
  j.key("image");
  WriteImage(j, run.S, run.image(), false);
  j.endObject();
  std::printf("%s\n", j.str().c_str());
}

}  // namespace brindle::inspect
