// image-inspect vdk-header IMAGE [--set FIELD=VALUE ...] [--out NEWIMAGE]
//                           [--answers a,b,...]
//
// Shows the VDK header of an image as the Header Info dialog's boxes show
// it. With --set, each value is typed into its box (signature dk or DK,
// version, compatibility, id, sourceversion, tracks, sides, flags,
// compression, name); with --out, OK is pressed (an image without a header
// is asked first whether to get one) and the image is saved to NEWIMAGE as
// Save As does. Prints the boxes before the change, the header stored and
// the outcome as JSON.
#include <cstdio>
#include <map>
#include <optional>

#include "core/text.h"
#include "disk/vdk_header_fields.h"
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"
#include "tools/inspect/json.h"

namespace brindle::inspect {
namespace {

const std::map<std::string, std::string VdkHeaderFields::*> kBoxes = {
    {"version", &VdkHeaderFields::Version},
    {"compatibility", &VdkHeaderFields::CompatibilityVersion},
    {"id", &VdkHeaderFields::Id},
    {"sourceversion", &VdkHeaderFields::SourceVersion},
    {"tracks", &VdkHeaderFields::Tracks},
    {"sides", &VdkHeaderFields::Sides},
    {"flags", &VdkHeaderFields::Flags},
    {"compression", &VdkHeaderFields::Compresion},
    {"name", &VdkHeaderFields::DiskName},
};

// Types `value` into the box called `field`; false for an unknown field.
bool SetBox(VdkHeaderFields& f, const std::string& field, const std::string& value) {
  if (field == "signature") {
    if (value != "dk" && value != "DK") return false;
    f.Signature = value == "DK" ? 1 : 0;
    return true;
  }
  const auto box = kBoxes.find(field);
  if (box == kBoxes.end()) return false;
  f.*(box->second) = Utf8ToCp1252(value);
  return true;
}

void WriteFields(JsonWriter& j, const VdkHeaderFields& f) {
  j.beginObject();
  j.key("signature").value(f.Signature);
  j.key("headerLength").value(f.HeaderLength);
  j.key("version").value(f.Version);
  j.key("compatibility").value(f.CompatibilityVersion);
  j.key("sourceIdItem").value(f.SourceIdItem);
  j.key("sourceIdText").value(f.SourceIdText);
  j.key("id").value(f.Id);
  j.key("sourceVersion").value(f.SourceVersion);
  j.key("tracks").value(f.Tracks);
  j.key("sides").value(f.Sides);
  j.key("flags").value(f.Flags);
  j.key("compression").value(f.Compresion);
  j.key("nameLength").value(f.DiskNameLength);
  j.key("name").value(f.DiskName);
  j.endObject();
}

int Run(const std::vector<std::string>& args) {
  const ImageEditForm form{
      .Usage =
          "usage: image-inspect vdk-header IMAGE [--set FIELD=VALUE ...] [--out NEWIMAGE] "
          "[--answers a,b,...]\n  FIELD: signature version compatibility id "
          "sourceversion tracks sides flags compression name\n",
      .TakesSets = true,
      .OutRequired = false};
  VdkHeaderFields before;
  std::string refusal;
  bool stored = false;
  return RunImageEdit(
      args, form,
      [&](ImageEditRun& run) {
        Session& s = run.S;
        before = VdkHeaderFieldsOf(s.Disk.ImageHeader, s.Language);
        VdkHeaderFields f = before;
        for (const auto& [field, value] : run.Sets) {
          if (!SetBox(f, field, value)) {
            std::fprintf(stderr, "image-inspect vdk-header: cannot set '%s' to '%s'\n",
                         field.c_str(), value.c_str());
            return EditEnd::WrongArgument;
          }
        }
        refusal = VdkHeaderRefusal(s);
        if (!run.Out) return EditEnd::Keep;
        stored = StoreVdkHeader(s, f);
        return stored ? EditEnd::Save : EditEnd::Keep;
      },
      [&](const ImageEditRun& run, const SaveOutcome* saved) {
        PrintBoxesOutcome(
            run, "vdk-header", refusal, stored, saved,
            [&](JsonWriter& j) { WriteFields(j, before); },
            [&](JsonWriter& j) { j.key("header").hex(run.S.Disk.ImageHeader); });
      });
}

InspectCommandRegistrar registrar(
    {"vdk-header", "IMAGE [--set FIELD=VALUE ...] [--out NEWIMAGE] [--answers a,b,...]", Run});

}  // namespace
}  // namespace brindle::inspect
