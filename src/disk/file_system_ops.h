// What one file system offers: one row of the file-system table (see
// file_system_table.h), given by the file system's own folder. Code outside
// the file-system folders asks a row instead of switching on the codes: only
// the row knows how its file system reads, writes, deletes and puts.
//
// An operation a file system does not have is absent (a null pointer): FLEX
// is read-only and keeps no allocation list per record, OS-9 takes no puts,
// DECB keeps a granule table rather than a bitmap. The texts and counts
// every row gives (ImageRefusal, PutRefusal, CountedSectors, UsedBytes,
// AllocationText, AttributeText) are never absent.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cas_target.h"
#include "core/session.h"
#include "disk/allocation_bitmap.h"
#include "disk/commit.h"
#include "disk/extents.h"
#include "disk/geometry.h"
#include "disk/read_report.h"
#include "disk/record_names.h"

namespace brindle {

struct PutPlan;

// The file-system steps of a put (see put_file.h and put_steps.h).
struct PutOperations {
  char NamePad = ' ';                     // padding of the name and extension fields
  bool BlankFirstByteMarksEntry = false;  // a first name byte 0 or 0xFF reads as no name
  int DirectoryRecords = 0;               // records the directory holds at most
  // Space: fills the plan's FreeSectors, NeededBytes and Units; true when
  // the file fits.
  bool (*CheckSpace)(const Session&, PutPlan&) = nullptr;
  // Further records the file needs (DragonDOS continuations); absent when a
  // file takes one record.
  bool (*PlanRecords)(const Session&, PutPlan&) = nullptr;
  // Writes the planned file; replacedChain is the replaced record's Chain.
  bool (*Write)(Session&, const PutPlan&, const Bytes& replacedChain) = nullptr;
  // The allocation units the record counts, as the reader counts them.
  std::int64_t (*AllocUnits)(const PutPlan&) = nullptr;
  // Sets the fields that the file system's entries do not store as its
  // reader derives them, so that the record of a file just put is the one a
  // reading of the disk gives (absent: the entry stores every field).
  void (*AsRead)(DirEntry&) = nullptr;
  // The flag bits (attributes) that a file stored in place of a record keeps.
  std::uint8_t KeptFlags = 0;
};

// An allocation table of one byte per unit (the DECB granule table) as the
// disk map shows it.
struct UnitTable {
  Bytes Shown;        // the table's bytes, listed beside the map
  Extents FreeUnits;  // where each unit the table marks free lies
};

// Sectors of one track that the file system keeps for itself, as the disk
// map paints them.
enum class SystemAreaKind { AllocationTable, Directory };
struct SystemArea {
  int Track = 0;
  int FirstSector = 1;  // 1-based, as on the disk
  int LastSector = 1;
  SystemAreaKind Kind = SystemAreaKind::Directory;
};

struct FileSystemOps {
  int Code = -1;
  const char* Name = "unknown";  // "DECB", "DragonDOS", "OS-9", "FLEX"
  const char* TitleName = "";    // as the directory title shows it: "CoCo", "Dragon", ...
  // Text files are tokenised and listed as CoCo BASIC (else Dragon BASIC).
  bool CocoBasic = false;
  // The kind of file a file taken off a tape is made into for this image.
  CasTarget TapeTarget = CasTarget::Other;

  // Reading: fills the session's records and returns their count with the
  // report of what was found on the way (shown by the caller, once).
  ReadResult (*Read)(Session&) = nullptr;
  bool ReaderEndsOnLastRecord = false;  // else it leaves its index one past the last record
  bool GeometryFromContainer = false;   // no geometry on the disk: a JVC header gives it
  // What speaks against the reading once it is over (reading is what the
  // reader reported): findings that refuse writes, put before the reader's
  // own. DECB, which has no signature and reads whatever no other file
  // system claims, looks for signs that the image is something else.
  // Absent: nothing does.
  ReadReport (*ReadingDoubts)(const Session&, const ReadReport& reading) = nullptr;

  // Why the image's own bytes keep it from being changed, or "".
  std::string (*ImageRefusal)(const Session&) = nullptr;
  // Why a put is refused, or "".
  std::string (*PutRefusal)(const Session&) = nullptr;
  // Why a live record of the table cannot be deleted, or "" (after the
  // checks every file system makes: see DeleteRefusal). Absent: any can.
  std::string (*RecordRefusal)(const Session&, int index) = nullptr;

  // Commit before saving. Absent: records are never written back, and
  // KeptAsRead (in English, and in Spanish) says so when the file system
  // has records (FLEX).
  CommitOutcome (*Commit)(Session&) = nullptr;
  const char* KeptAsRead = nullptr;
  const char* KeptAsReadSpanish = nullptr;

  // Lays the file system out on the sectors of a new blank disk (every byte
  // 0xFF). Absent: a blank disk is already an empty one (DECB).
  void (*FormatBlank)(Bytes& sectors, int tracks, int sectorsPerTrack) = nullptr;

  // The file-system step of a delete; `before` is the record as it was.
  void (*Delete)(Session&, int index, const DirEntry& before) = nullptr;
  // The sectors a record counts in Disk.UsedSectors.
  std::int64_t (*CountedSectors)(const DirEntry&) = nullptr;

  const PutOperations* Put = nullptr;  // absent where files cannot be put

  // Where a record lies: its descriptor (OS-9) and its allocation.
  Extents (*RecordExtents)(const DirEntry&) = nullptr;
  // Where the sectors of RecordExtents lie in the image, when the file
  // system numbers them otherwise (a two-sided DECB image, whose file
  // system lives on side 0). Absent: where they are numbered.
  Extents (*PlaceInImage)(const Session&, Extents) = nullptr;
  // The first sector of a record's data, where RecordExtents lists
  // something before it (an OS-9 descriptor). Absent: the first sector of
  // RecordExtents.
  std::optional<std::int64_t> (*FirstDataSector)(const DirEntry&) = nullptr;
  // The allocation bitmap as read, with its bit order and meaning.
  std::optional<AllocationBitmap> (*AllocationMap)(const Session&) = nullptr;
  // Notes where the allocation table as it now is differs from what the
  // live records use, as the reading notes it. Absent: the reading's notes
  // stand until the image is read again.
  void (*CheckAllocation)(const Session&, ReadReport&) = nullptr;
  // The free sectors the file system keeps count of, where the free space
  // is taken from that (see FreeSectors): the OS-9 allocation map, the DECB
  // granule table, the FLEX system information record. Absent: from the
  // records' counts.
  std::int64_t (*MapFreeSectors)(const Session&) = nullptr;
  // Where a finding of the reading lies that names one of the file
  // system's allocation units by its number (a granule, a byte of the
  // bitmap): the sectors on a disk of `sectorsPerTrack` (none where the
  // units do not lie as the number says); nullopt for any other finding.
  // Absent: no finding names a unit.
  std::optional<Extents> (*UnitFindingPlace)(const ReadFinding&, int sectorsPerTrack) = nullptr;
  // The allocation bitmap is edited bit by bit in its own window (Edit BAT):
  // one bit per sector, the least significant bit first, a set bit free.
  bool BitmapEditable = false;

  // How the disk map paints the image.
  // The allocation table where it lists one byte per unit rather than
  // holding a bitmap, as far as a map of `tracks` tracks shows it; nullopt
  // when the image ends before it. Absent: no such table (AllocationMap
  // gives the bitmap, where there is one).
  std::optional<UnitTable> (*ShownUnitTable)(const Session&, int tracks) = nullptr;
  // The system's own sectors, painted once the allocation table or bitmap
  // has been shown.
  std::span<const SystemArea> SystemAreas;
  // The selected file's sectors that another file also holds show in the
  // pale overlap colour (else as any file's overlaps).
  bool PaleSelectedOverlap = true;
  // The caption of the allocation unit a sector belongs to, as the sector
  // view's Granulo box shows it. Absent: the box is off.
  std::string (*UnitCaption)(int track, int sector) = nullptr;

  // How the grid shows a record.
  std::int64_t (*UsedBytes)(const DirEntry&) = nullptr;
  std::string (*AllocationText)(const DirEntry&) = nullptr;  // the Sequence column
  std::string (*AttributeText)(const DirEntry&) = nullptr;
  bool HasDirectories = false;      // attribute bit 7 marks a directory (OS-9)
  bool ShowsProtection = false;     // the protect flag inverts the attribute cell (DragonDOS)
  bool DotEntriesAreLinks = false;  // "." and ".." rows go with the continuations (OS-9)
  // Writes the directory in a sorted order: entry i takes what entry
  // order[i] held, and the records and the current record follow; false
  // when nothing was written. Absent: a sort orders the view only.
  bool (*WriteSortedDirectory)(Session&, const std::vector<int>& order) = nullptr;

  // How a command names a record (record_names.h): by its path from the
  // root, where folders can hold files of the same name. Absent: by its
  // full name.
  std::string (*RecordPath)(const Session&, int index) = nullptr;
  RecordLookup (*LookUpRecord)(const Session&, std::string_view name) = nullptr;

  // Editing a record in place (edit_entry.h).
  int NameWidth = 0;  // characters a name holds at most; 0: records are not renamed
  int ExtWidth = 0;   // 0: the extension is the end of the name, not a field of its own
  bool KeepsTypeAndFormat = false;  // the entry stores the type and the ASCII flag
  // Why a live record cannot be edited (part of the volume's structure), or
  // "". Absent: any live record can.
  std::string (*EditRecordRefusal)(const Session&, int index) = nullptr;
  // Why record index cannot take this name (upper-cased as typed), or "".
  // Absent: a file system that takes puts applies the put's rules (see
  // NameRefusal in edit_entry.h).
  std::string (*NameRefusal)(const Session&, int index, std::string_view name) = nullptr;
  // Brings what follows from an edited record up to date: its FullName and
  // what the reader derives from the name, and the image where the entry is
  // written at once.
  void (*Edited)(Session&, int index) = nullptr;
};

// Pieces several rows share.
inline std::int64_t WholeSectors(std::int64_t bytes) {
  return (bytes + kSectorSize - 1) / kSectorSize;
}
inline std::int64_t ExtentSectors(const Extents& extents) {
  std::int64_t n = 0;
  for (const Extent& x : extents) n += x.Count;
  return n;
}
inline std::int64_t SectorsField(const DirEntry& e) { return e.Sectors; }
inline std::int64_t AllocUnitBytes(const DirEntry& e) { return e.AllocUnits * kSectorSize; }
inline std::string NoText(const DirEntry&) { return {}; }

}  // namespace brindle
