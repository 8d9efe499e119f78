// The file-system table: one row per file system (file_system_ops.h), each
// given by the file system's own folder, looked up by the file-system code
// of DiskInfo::FileSystemType. A code outside the table (-1 while
// detecting) gets a row that refuses every change and has no operations.
#pragma once

#include <cstdint>
#include <optional>

#include "core/session.h"
#include "disk/extents.h"
#include "disk/file_system_ops.h"

namespace brindle {

// The entry of a code; every operation is absent for a code outside the table.
const FileSystemOps& FileSystemOpsFor(int code);
inline const FileSystemOps& FileSystemOf(const Session& s) {
  return FileSystemOpsFor(s.Disk.FileSystemType);
}

// The free sectors the directory's totals show: the allocation table's count
// where the file system takes its free space from it (OS-9, whose map counts
// every sector a file, a descriptor or a directory holds; DECB, the granules
// a put may take), the system information record's count of its free chain
// (FLEX), else Disk.DataSectors less Disk.UsedSectors. The used
// sectors the totals show are Disk.DataSectors less these.
std::int64_t FreeSectors(const Session& s);

// Where record index of the open image lies in the image; empty for a
// record outside the table or a file system that keeps no allocation list.
Extents RecordExtents(const Session& s, int index);

// The sector the sector view shows when record index is chosen, where it
// lies in the image: the first sector of the file's data (an OS-9 file
// without segments: its descriptor); nothing for a record that has none.
std::optional<std::int64_t> FirstShownSector(const Session& s, int index);

}  // namespace brindle
