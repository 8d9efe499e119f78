#include "tools/inspect/image_edit.h"

#include <algorithm>
#include <cstdio>

#include "core/atomic_file.h"
#include "disk/analysis.h"
#include "disk/file_io.h"
#include "tools/inspect/image_json.h"
#include "tools/inspect/json.h"
#include "tools/inspect/program_language.h"

namespace brindle::inspect {

std::optional<std::string> TakeValueOption(std::vector<std::string>& args, const std::string& name,
                                           bool& ok) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return std::nullopt;
  if (it + 1 == args.end()) {
    std::fprintf(stderr, "image-inspect: %s needs a value\n", name.c_str());
    ok = false;
    return std::nullopt;
  }
  std::string value = *(it + 1);
  args.erase(it, it + 2);
  return value;
}

bool OpenImageFile(Session& s, std::string path) {
  UseProgramLanguage(s);
  Bytes data;
  LoadSaveResult read = LoadOrSaveFile(s, "A", path, data);
  if (!read) {
    std::fprintf(stderr, "image-inspect: cannot read %s\n", path.c_str());
    return false;
  }
  s.Disk.DiskData = data;
  s.Disk.SavedFile = std::move(data);
  s.Source = read.Source;
  AnalyseImage(s);
  return true;
}

SaveOutcome CommitAndWrite(Session& s, const std::string& out) {
  SaveOutcome o;
  o.Commit = CommitFileSystem(s);
  const Bytes file =
      s.Container == ImageContainer::Dmk ? s.Disk.DiskData : s.Disk.ImageHeader + s.Disk.DiskData;
  FileResult w = WriteFileAtomically(out, file);
  o.Written = w.Ok;
  o.Error = w.Error;
  if (!w.Ok)
    std::fprintf(stderr, "image-inspect: cannot write %s: %s\n", out.c_str(), w.Error.c_str());
  return o;
}

void PrintOutcome(const Session& s, const std::string& command, const std::string& result,
                  const SaveOutcome* saved, const std::string& out, const std::string& imagePath,
                  const std::vector<std::string>& shown) {
  JsonWriter j;
  j.beginObject();
  j.key("command").value(command);
  j.key("result").value(result);
  j.key("messages").beginArray();
  for (const std::string& m : shown) j.value(m);
  j.endArray();
  if (saved) {
    j.key("committed").value(saved->Commit.Written);
    j.key("commitReason").value(saved->Commit.Reason);
    j.key("saved").value(saved->Written);
    j.key("out").value(out);
  } else {
    j.key("saved").value(false);
  }
  j.key("image");
  WriteImage(j, s, imagePath, false);
  j.endObject();
  std::printf("%s\n", j.str().c_str());
}

}  // namespace brindle::inspect
