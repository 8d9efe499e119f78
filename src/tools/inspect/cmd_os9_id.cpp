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

int Run(const std::vector<std::string>& args) {
  const ImageEditForm form{
      .Usage =
          "usage: image-inspect os9-id IMAGE [--set FIELD=VALUE ...] [--out NEWIMAGE] "
          "[--answers a,b,...]\n  FIELD: tot tks map bit dir own att dsk fmt spt res bt "
          "bsz dat nam\n",
      .TakesSets = true,
      .OutRequired = false};
  const NumberMarks marks;
  std::string refusal;
  os9::IdFieldTexts shown;
  bool stored = false;
  return RunImageEdit(
      args, form,
      [&](ImageEditRun& run) {
        Session& s = run.S;
        refusal = os9::IdSectorRefusal(s);
        if (os9::IdDialogFilled(s)) shown = os9::IdFieldTextsOf(s.Disk.DiskData, marks);
        os9::IdFieldTexts edited = shown;
        for (const auto& [name, value] : run.Sets) {
          const int field = FieldNamed(name);
          if (field < 0) {
            std::fprintf(stderr, "image-inspect os9-id: no field '%s'\n", name.c_str());
            return EditEnd::WrongArgument;
          }
          edited[static_cast<std::size_t>(field)] =
              os9::LeftBoxText(field, Utf8ToCp1252(value), marks);
        }
        if (!run.Out) return EditEnd::Keep;
        stored = os9::StoreIdFields(s, shown, edited, marks);
        return stored ? EditEnd::Save : EditEnd::Keep;
      },
      [&](const ImageEditRun& run, const SaveOutcome* saved) {
        PrintBoxesOutcome(
            run, "os9-id", refusal, stored, saved, [&](JsonWriter& j) { WriteTexts(j, shown); },
            [&](JsonWriter& j) {
              const Session& s = run.S;
              j.key("after");
              WriteTexts(j, os9::IdDialogFilled(s) ? os9::IdFieldTextsOf(s.Disk.DiskData, marks)
                                                   : os9::IdFieldTexts{});
              j.key("lsn0").hex(std::string_view(s.Disk.DiskData).substr(0, kFieldBytes));
            });
      });
}

InspectCommandRegistrar registrar(
    {"os9-id", "IMAGE [--set FIELD=VALUE ...] [--out NEWIMAGE] [--answers a,b,...]", Run});

}  // namespace
}  // namespace brindle::inspect
