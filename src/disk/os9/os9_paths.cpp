#include "disk/os9/os9_paths.h"

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "disk/os9/os9_tree.h"
#include "disk/os9/os9_volume.h"

namespace brindle {

namespace {

int RecordCount(const Session& s) { return std::clamp(s.Disk.EntryCount, 0, kMaxDirEntries); }

const DirEntry& Record(const Session& s, int i) { return s.DirEntries[static_cast<std::size_t>(i)]; }

// The root directory's record: the one of the records outside every folder
// (depth 0) that the analysis names so; -1 when there is none.
int RootRecord(const Session& s) {
  for (int i = 0; i < RecordCount(s); ++i)
    if (Record(s, i).Depth == 0 && Record(s, i).Name == kOs9RootRecordName) return i;
  return -1;
}

// Of the live records among `candidates`, those the part of a path names: by
// their names, else by their full names.
std::vector<int> Named(const Session& s, const std::vector<int>& candidates,
                       std::string_view part) {
  const std::string wanted = UpperAscii(part);
  std::vector<int> found;
  for (auto field : {&DirEntry::Name, &DirEntry::FullName}) {
    for (int i : candidates) {
      const DirEntry& e = Record(s, i);
      if (!e.deleted() && UpperAscii(e.*field) == wanted) found.push_back(i);
    }
    if (!found.empty()) break;
  }
  return found;
}

std::vector<int> Children(const Session& s, int index) {
  std::vector<int> children;
  ForEachChild(s, index, [&children](int i) { children.push_back(i); });
  return children;
}

std::vector<std::string_view> PartsOf(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

RecordLookup Found(std::vector<int> records) {
  RecordLookup r;
  r.End = records.empty() ? RecordLookupEnd::kNoSuchRecord : RecordLookupEnd::kFound;
  r.Records = std::move(records);
  return r;
}

// A path with "/": each part names an entry of the folder the part before
// it named, the first one of the root.
RecordLookup FollowPath(const Session& s, std::string_view path) {
  int at = RootRecord(s);
  if (at < 0 || Record(s, at).deleted()) return {};
  for (std::string_view part : PartsOf(path)) {
    const std::vector<int> named = Named(s, Children(s, at), part);
    if (named.empty()) return {};
    at = named.front();  // a directory that lists a name twice: its first, as OS-9 finds it
  }
  return Found({at});
}

// A name without "/": the root's entry of that name (or a record outside
// every folder), else the one entry of that name in all the folders below.
RecordLookup FindBareName(const Session& s, std::string_view name) {
  // Only the root has entries one level down: the records outside every
  // folder hold none.
  std::vector<int> top;
  std::vector<int> deeper;
  for (int i = 0; i < RecordCount(s); ++i) (Record(s, i).Depth <= 1 ? top : deeper).push_back(i);
  if (std::vector<int> named = Named(s, top, name); !named.empty()) return Found(std::move(named));
  std::vector<int> named = Named(s, deeper, name);
  if (named.size() <= 1) return Found(std::move(named));
  RecordLookup several;
  several.End = RecordLookupEnd::kInSeveralFolders;
  several.Records = std::move(named);
  return several;
}

}  // namespace

std::string Os9RecordPath(const Session& s, int index) {
  const DirEntry& e = Record(s, index);
  if (e.Depth <= 0) return index == RootRecord(s) ? std::string("/") : e.Name;
  std::string path = e.Name;
  for (int up = ParentRecord(s, index); up >= 0 && Record(s, up).Depth > 0;
       up = ParentRecord(s, up))
    path = Record(s, up).Name + "/" + path;
  return path;
}

RecordLookup LookUpOs9Record(const Session& s, std::string_view name) {
  if (name.find('/') != std::string_view::npos) return FollowPath(s, name);
  return FindBareName(s, name);
}

}  // namespace brindle
