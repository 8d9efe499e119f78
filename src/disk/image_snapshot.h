// The open image as commands change it: its record, its directory table and
// the current record. Work that must leave the image as it was when it
// fails or is stopped takes one first and puts it back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/session.h"

namespace brindle {

struct ImageSnapshot {
  DiskInfo Disk;
  std::vector<DirEntry> DirEntries;
  int CurrentEntryIndex;
  std::string CurrentFileType;

  explicit ImageSnapshot(const Session& s)
      : Disk(s.Disk),
        DirEntries(s.DirEntries),
        CurrentEntryIndex(s.CurrentEntryIndex),
        CurrentFileType(s.CurrentFileType) {}
  void restore(Session& s) {
    s.Disk = std::move(Disk);
    s.DirEntries = std::move(DirEntries);
    s.CurrentEntryIndex = CurrentEntryIndex;
    s.CurrentFileType = std::move(CurrentFileType);
  }
};

}  // namespace brindle
