// image-inspect os9-id IMAGE [--set FIELD=VALUE ...] [--out NEWIMAGE]
//                       [--answers a,b,...]
//
// Shows the identification sector (LSN0) of an OS-9 image as the
// identification sector dialog's boxes show it (numbers grouped with ",").
// With --set, each value is typed into its box (tot tks map bit dir own att
// dsk fmt spt res bt bsz dat nam) and checked as the box checks it when
// left; with --out, OK is pressed and the image is saved to NEWIMAGE as the
// Save button does (the directory committed first). Prints the boxes before
// and after, the sector's first 63 bytes and the outcome as JSON.
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "core/text.h"
#include "disk/os9/os9_id_fields.h"
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"
#include "tools/inspect/json.h"

namespace brindle::inspect {
namespace {

constexpr std::array<std::string_view, os9::kIdFieldCount> kNames = {
    "tot", "tks", "map", "bit", "dir", "own", "att", "dsk", "fmt", "spt",
    "res", "bt",  "bsz", "dat", "nam", "opt", "syn", "mls", "lsz", "s0v"};
constexpr std::size_t kFieldBytes = 63;

int Usage() {
  std::fprintf(stderr,
               "usage: image-inspect os9-id IMAGE [--set FIELD=VALUE ...] [--out NEWIMAGE] "
               "[--answers a,b,...]\n  FIELD: tot tks map bit dir own att dsk fmt spt res bt bsz "
               "dat nam\n");
  return 2;
}

int FieldNamed(std::string_view name) {
  for (int i = 0; i <= os9::kNamField; ++i)
    if (kNames[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

void WriteTexts(JsonWriter& j, const os9::IdFieldTexts& t) {
  j.beginObject();
  for (int i = 0; i < os9::kIdFieldCount; ++i)
    j.key(kNames[static_cast<std::size_t>(i)]).value(t[static_cast<std::size_t>(i)]);
  j.endObject();
}

int Run(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  std::vector<std::pair<std::string, std::string>> sets;
  if (!TakeSetOptions(args, sets)) return Usage();
  bool ok = true;
  const std::optional<std::string> out = TakeValueOption(args, "--out", ok);
  CommonOptions options;
  if (!ok || !ParseCommonOptions(args, {}, options) || options.Positional.size() != 1)
    return Usage();

  CliPrompter prompter(options.Answers);
  Session s(prompter);
  if (!OpenImageInProgramLanguage(s, options.Positional[0])) return 1;
  const NumberMarks marks;
  const std::string refusal = os9::IdSectorRefusal(s);
  os9::IdFieldTexts shown;
  if (os9::IdDialogFilled(s)) shown = os9::IdFieldTextsOf(s.Disk.DiskData, marks);
  os9::IdFieldTexts edited = shown;
  for (const auto& [name, value] : sets) {
    const int field = FieldNamed(name);
    if (field < 0) {
      std::fprintf(stderr, "image-inspect os9-id: no field '%s'\n", name.c_str());
      return 2;
    }
    edited[static_cast<std::size_t>(field)] =
        os9::LeftBoxText(field, Utf8ToCp1252(value), marks);
  }
  bool stored = false;
  std::optional<SaveOutcome> saved;
  if (out) {
    stored = os9::StoreIdFields(s, shown, edited, marks);
    if (stored) saved = CommitAndWrite(s, *out);
  }

  JsonWriter j;
  j.beginObject();
  j.key("command").value("os9-id");
  j.key("refusal").value(refusal);
  j.key("fields");
  WriteTexts(j, shown);
  j.key("stored").value(stored);
  j.key("after");
  WriteTexts(j, os9::IdDialogFilled(s) ? os9::IdFieldTextsOf(s.Disk.DiskData, marks)
                                       : os9::IdFieldTexts{});
  j.key("lsn0").hex(std::string_view(s.Disk.DiskData).substr(0, kFieldBytes));
  j.key("saved").value(saved && saved->Written);
  j.key("messages").beginArray();
  for (const std::string& m : prompter.shown()) j.value(m);
  j.endArray();
  j.endObject();
  std::printf("%s\n", j.str().c_str());
  return !out || (saved && saved->Written) ? 0 : 1;
}

InspectCommandRegistrar registrar(
    {"os9-id", "IMAGE [--set FIELD=VALUE ...] [--out NEWIMAGE] [--answers a,b,...]", Run});

}  // namespace
}  // namespace brindle::inspect
