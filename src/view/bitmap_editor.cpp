/*
 * Models a text editor for a disk's allocation bitmap as five parallel lines, one character per
 * sector. The lines are a track ruler, a sector ruler, the map as read, the computed map, and an
 * error line marking where the two maps differ. Edits change only the line holding the map as
 * read, and refreshErrors rebuilds the error line after each change. applyTo packs the edited bits
 * back into bytes. liveFilesFreed lists live files whose sectors the edits freed, and
 * FreesLiveSectorsQuestion words a question about them.
 */
#include "view/bitmap_editor.h"

#include <algorithm>

#include "core/disk_record.h"
#include "core/text.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/extents.h"
#include "disk/file_system_table.h"
#include "view/view_texts.h"

namespace brindle {

namespace {

// Writes text into segment from 1-based position `at`, cut to the segment.
void Put(std::string& segment, long long at, const std::string& text) {
  // Characters falling before position 1 or past the end are dropped; for example, "ab" at
  // position 0 writes only 'b', at index 0.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long pos = at - 1 + static_cast<long long>(i);
    if (pos >= 0 && pos < static_cast<long long>(segment.size()))
      segment[static_cast<std::size_t>(pos)] = text[i];
  }
}

// One character per sector, framed by '|', with the track label placed near the middle. For 18
// sectors, RoundHalfEven(9 - 4) = 5, so the label starts at position 5. The number is padded to
// two digits ("07").
std::string TrackSegment(int track, int spt, const LanguageState& language) {
  std::string seg(static_cast<std::size_t>(spt), '-');
  seg.front() = '|';
  seg.back() = '|';
  std::string number = std::to_string(track);
  if (number.size() < 2) number.insert(0, "0");
  Put(seg, std::max(1LL, RoundHalfEven(spt / 2.0 - 4)),
      std::string(ViewTextOf(ViewText::Track, language)) + number);
  return seg;
}

// For one track this puts '1' at position 1, "||" at 9, "18" at 17, and past 18 sectors also "19",
// "||" at 26 and "36" at 35. Put cuts whatever lies beyond spt.
std::string SectorSegment(int spt) {
  std::string seg(static_cast<std::size_t>(spt), '-');
  seg.front() = '1';
  Put(seg, 9, "||");
  Put(seg, 17, "18");
  if (spt > 18) {
    Put(seg, 19, "19");
    Put(seg, 26, "||");
    Put(seg, 35, "36");
  }
  return seg;
}

// Bit b of byte k becomes character k*8+b, least significant bit first, so byte 0x05 gives
// "10100000".
std::string Bits(const Bytes& map, int bytes) {
  std::string out;
  out.reserve(static_cast<std::size_t>(bytes) * 8);
  for (int k = 0; k < bytes; ++k)
    for (int b = 0; b < 8; ++b)
      out += (static_cast<std::uint8_t>(map[static_cast<std::size_t>(k)]) >> b) & 1 ? '1' : '0';
  return out;
}

}  // namespace

// lines_ is left empty, which makes empty() true, when the bitmap is not editable, the two maps
// differ in size, either map is empty or the geometry is not positive.
BitmapEditorModel::BitmapEditorModel(const Session& s) {
  const DiskInfo& d = s.Disk;
  if (!FileSystemOf(s).BitmapEditable || d.AllocMap.size() != d.ComputedAllocMap.size() ||
      d.ComputedAllocMap.empty() || d.Tracks <= 0 || d.SectorsPerTrack <= 0)
    return;
  const long long sectors = static_cast<long long>(d.Tracks) * d.SectorsPerTrack;
  // One bit per sector, capped by the map's size. For example, 40 tracks of 18 sectors give 720
  // sectors, so 90 bytes when the map holds at least 90.
  const int bytes =
      static_cast<int>(std::min<long long>(sectors / 8, static_cast<long long>(d.AllocMap.size())));
  lines_.assign(5, {});
  const std::string ruler = SectorSegment(d.SectorsPerTrack);
  for (int t = 0; t < d.Tracks; ++t) {
    lines_[kTrackLine] += TrackSegment(t, d.SectorsPerTrack, s.Language);
    lines_[kSectorLine] += ruler;
  }
  lines_[kOriginalLine] = Bits(d.AllocMap, bytes);
  // opened_ keeps the map as first shown, so liveFilesFreed can tell bits the edits turned to 1
  // from bits that were 1 already.
  opened_ = lines_[kOriginalLine];
  lines_[kCorrectLine] = Bits(d.ComputedAllocMap, bytes);
  // bits_ is a multiple of 8 and bounds every column used below.
  bits_ = bytes * 8;
  refreshErrors();
}

void BitmapEditorModel::refreshErrors() {
  std::string& err = lines_[kErrorLine];
  err.assign(static_cast<std::size_t>(bits_), ' ');
  for (int i = 0; i < bits_; ++i)
    if (lines_[kOriginalLine][static_cast<std::size_t>(i)] !=
        lines_[kCorrectLine][static_cast<std::size_t>(i)])
      err[static_cast<std::size_t>(i)] = '|';
}

bool BitmapEditorModel::type(int column, char c) {
  // Only '0' or '1' at a column below bits_ is accepted. false means nothing changed.
  if (empty() || column < 0 || column >= bits_ || (c != '0' && c != '1')) return false;
  lines_[kOriginalLine][static_cast<std::size_t>(column)] = c;
  refreshErrors();
  return true;
}

// Copying the computed map makes the error line all blanks.
void BitmapEditorModel::copyCorrect() {
  if (empty()) return;
  lines_[kOriginalLine] = lines_[kCorrectLine];
  refreshErrors();
}

void BitmapEditorModel::applyTo(Bytes& allocMap) const {
  if (empty()) return;
  const std::string& bits = lines_[kOriginalLine];
  // Packs every 8 characters least significant bit first, the reverse of Bits. Bytes past bits_/8
  // keep their value.
  for (int k = 0; k < bits_ / 8 && k < static_cast<int>(allocMap.size()); ++k) {
    std::uint8_t v = 0;
    for (int b = 0; b < 8; ++b)
      if (bits[static_cast<std::size_t>(k * 8 + b)] == '1') v |= static_cast<std::uint8_t>(1u << b);
    allocMap[static_cast<std::size_t>(k)] = static_cast<char>(v);
  }
}

std::vector<std::string> BitmapEditorModel::liveFilesFreed(const Session& s) const {
  std::vector<std::string> files;
  if (empty()) return files;
  const FileSystemOps& fs = FileSystemOf(s);
  // File systems without RecordExtents report no files.
  if (!fs.RecordExtents) return files;
  // DragonDOS: a set bit means free.
  const auto freed = [&](std::int64_t lsn) {
    const auto at = static_cast<std::size_t>(lsn);
    return lsn >= 0 && lsn < bits_ && opened_[at] == '0' && lines_[kOriginalLine][at] == '1';
  };
  // Bounded by both the disk's entry count and kMaxDirEntries.
  for (int i = 0; i < s.Disk.EntryCount && i < kMaxDirEntries; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    // A main record's allocation holds its continuations' extents too.
    if (e.deleted() || (e.Flags & dragondos::kFlagContinuation)) continue;
    bool uses = false;
    ForEachExtentSector(fs.RecordExtents(e), [&](std::int64_t lsn) { uses = uses || freed(lsn); });
    // uses accumulates over all sectors, so each file is listed at most once.
    if (uses) files.push_back(TrimRight(e.FullName));
  }
  return files;
}

std::string FreesLiveSectorsQuestion(const std::vector<std::string>& files,
                                     const LanguageState& language) {
  // Shows at most 15 names. With 20 files, the question lists 15 and then counts 5 more.
  constexpr std::size_t kNamesShown = 15;
  std::string text(ViewTextOf(ViewText::FreesLiveSectors, language));
  for (std::size_t k = 0; k < files.size() && k < kNamesShown; ++k) text += "\r\n    " + files[k];
  if (files.size() > kNamesShown)
    text += "\r\n    " + std::string(ViewTextOf(ViewText::AndMoreBefore, language)) +
            std::to_string(files.size() - kNamesShown) +
            std::string(ViewTextOf(ViewText::AndMoreAfter, language));
  text += "\r\n";
  text += ViewTextOf(ViewText::MarkFreeAnyway, language);
  return text;
}

}  // namespace brindle
