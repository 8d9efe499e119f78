/*
 * Builds DragonDOS directory entries from DirEntry records and writes each one, cut at the image's
 * end, to the same index in both directory copies. A main entry holds flags, name, extension, the
 * first part of the file's Chain and a last byte; continuation entries carry the rest of the Chain
 * in fixed slices. Each entry's last byte is the next record's index while the chain goes on, and
 * the last sector's byte count at its end. WriteDragonFileEntries writes nothing unless
 * DragonContinuations finds an unbroken chain long enough for the extents.
 */
#include "disk/dragondos/dragon_directory_writer.h"

#include <algorithm>

namespace brindle {

namespace {

constexpr std::size_t kSector = kSectorSize;

// Trims spaces at both ends, then pads with NUL bytes or cuts to width.
Bytes NameField(std::string_view text, std::size_t width) {
  // Example: "  AB " at width 8 gives AB and six NUL bytes; empty or all-space text gives width
  // NUL bytes.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return Bytes(width, '\0');
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  Bytes field(text.substr(0, width));
  field.resize(width, '\0');
  return field;
}

Bytes Padded(std::string_view bytes, std::size_t width) {
  Bytes field(bytes.substr(0, std::min(bytes.size(), width)));
  field.resize(width, '\0');
  return field;
}

void PutBytes(Bytes& image, std::size_t at, std::string_view bytes) {
  if (at >= image.size()) return;
  const std::size_t n = std::min(bytes.size(), image.size() - at);
  image.replace(at, n, bytes.substr(0, n));
}

std::uint8_t LastSectorByte(const DirEntry& e) {
  // A full final sector of 256 bytes is stored as 0; other counts keep their low byte, so 100
  // stays 100.
  return static_cast<std::uint8_t>(e.LastSectorBytes == 256 ? 0 : e.LastSectorBytes & 0xFF);
}

}  // namespace

bool DragonDirectoryInImage(std::string_view image, int spt) {
  // True only when the whole directory area of both copies lies inside the image.
  const std::size_t bytes = dragondos::kDirectorySectors * kSector;
  return HasBytes(image, dragondos::EntryOffset(0, spt), bytes) &&
         HasBytes(image, dragondos::BackupEntryOffset(0, spt), bytes);
}

void WriteDragonEntry(Session& s, int index, std::string_view entry) {
  if (index < 0 || index >= dragondos::kMaxEntries) return;
  // Longer entries are cut to kEntrySize. A shorter one replaces only its leading bytes, which is
  // how WriteDragonFlags changes just the flag byte.
  const std::string_view bytes =
      entry.substr(0, std::min(entry.size(), std::size_t{dragondos::kEntrySize}));
  const int spt = s.Disk.SectorsPerTrack;
  PutBytes(s.Disk.DiskData.edit(), dragondos::EntryOffset(index, spt), bytes);
  PutBytes(s.Disk.DiskData.edit(), dragondos::BackupEntryOffset(index, spt), bytes);
}

void WriteDragonFlags(Session& s, int index, std::uint8_t flags) {
  WriteDragonEntry(s, index, Bytes(1, ToChar(flags)));
}

Bytes BuildDragonMainEntry(const DirEntry& e, std::string_view extents, std::uint8_t last) {
  Bytes entry(1, ToChar(e.Flags));
  entry += NameField(e.Name, 8);
  entry += NameField(e.Ext, 3);
  // Extents are padded with NUL bytes or cut to the main entry's width, so the last byte always
  // lands at the same offset.
  entry += Padded(extents, kDragonMainExtentBytes);
  entry += ToChar(last);
  return entry;
}

Bytes BuildDragonContinuationEntry(std::uint8_t flags, std::string_view extents,
                                   std::uint8_t last) {
  Bytes entry(1, ToChar(flags));
  // The extent slice is padded with NUL bytes or cut to 23 bytes.
  entry += Padded(extents, 23);
  entry += ToChar(last);
  return entry;
}

std::optional<std::vector<int>> DragonContinuations(const Session& s, int index) {
  std::vector<int> chain;
  std::vector<bool> visited(dragondos::kMaxEntries, false);
  if (index < 0 || index >= dragondos::kMaxEntries) return std::nullopt;
  // The main record counts as visited, so a link back to it fails the whole chain, as any loop
  // does.
  visited[static_cast<std::size_t>(index)] = true;
  int j = index;
  while (s.DirEntries[static_cast<std::size_t>(j)].Flags & dragondos::kFlagContinued) {
    const int next = s.DirEntries[static_cast<std::size_t>(j)].NextEntry;
    // Any bad link, whether out of the table, repeated, or to a record that is not a live
    // continuation, rejects the chain instead of shortening it.
    if (next >= s.Disk.EntryCount || next >= dragondos::kMaxEntries ||
        visited[static_cast<std::size_t>(next)])
      return std::nullopt;
    const DirEntry& c = s.DirEntries[static_cast<std::size_t>(next)];
    if (!(c.Flags & dragondos::kFlagContinuation) || c.deleted()) return std::nullopt;
    visited[static_cast<std::size_t>(next)] = true;
    chain.push_back(next);
    j = next;
  }
  return chain;
}

int DragonContinuationsNeeded(std::size_t extentBytes) {
  if (extentBytes <= kDragonMainExtentBytes) return 0;
  const std::size_t rest = extentBytes - kDragonMainExtentBytes;
  // Rounds up: if the main entry holds M bytes and each continuation C, then M + C bytes need one
  // continuation and M + C + 1 need two.
  return static_cast<int>((rest + kDragonContinuationExtentBytes - 1) /
                          kDragonContinuationExtentBytes);
}

bool WriteDragonFileEntries(Session& s, int index) {
  std::optional<std::vector<int>> continuations = DragonContinuations(s, index);
  if (!continuations) return false;
  DirEntry& main = s.DirEntries[static_cast<std::size_t>(index)];
  const std::string_view extents = main.Chain;
  if (DragonContinuationsNeeded(extents.size()) > static_cast<int>(continuations->size()))
    return false;

  const std::uint8_t last = LastSectorByte(main);
  // The main entry stores the first continuation's index when a chain follows, otherwise the
  // last-sector count.
  const std::uint8_t mainLast = continuations->empty() ? last : main.NextEntry;
  WriteDragonEntry(
      s, index,
      BuildDragonMainEntry(main, SliceBytes(extents, 0, kDragonMainExtentBytes), mainLast));
  // Continuations beyond those needed get an empty slice, written as NUL padding.
  std::size_t from = kDragonMainExtentBytes;
  for (std::size_t k = 0; k < continuations->size(); ++k) {
    const DirEntry& c = s.DirEntries[static_cast<std::size_t>((*continuations)[k])];
    const bool isLast = k + 1 == continuations->size();
    WriteDragonEntry(s, (*continuations)[k],
                     BuildDragonContinuationEntry(
                         c.Flags, SliceBytes(extents, from, kDragonContinuationExtentBytes),
                         isLast ? last : c.NextEntry));
    from += kDragonContinuationExtentBytes;
  }
  return true;
}

}  // namespace brindle
