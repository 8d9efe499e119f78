// What was found wrong while reading an image (the container's problems, then
// the file-system reader's damage), and why the image may not be changed.
// Readers only record; ShowReadReport turns the report into the message boxes
// the user sees, in a fixed order, and sets the session's write refusal. The
// grid and the disk map can ask the same report where the damage lies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/ui_text.h"
#include "core/write_refusal.h"
#include "disk/containers/container_problems.h"
#include "disk/detect.h"

namespace brindle {

enum class ReadDamage {
  // Any file system
  kBytesAfterDisk,  // a disk read with stray bytes after it; Number: the bytes

  // DECB
  kDecbTooSmall,            // no granule table in the image
  kDecbPartSector,          // a plain image that ends inside a sector; Number: its bytes there
  kDecbLastSectorBytes,     // Where: file; Number: the bytes its entry gives
  kDecbStartInUse,          // Where: file; Number: granule; Other: the earlier file
  kDecbDirectoryCut,        // Number: entries read
  kDecbChainLoop,           // Where: file; Number: the granule read twice
  kDecbChainOutsideTable,   // Where: file; Number: the granule past the table
  kDecbChainOutsideImage,   // Where: file; Number: the granule past the image
  kDecbSharedGranule,       // Where: file; Number: a granule of its chain; Other: the earlier file
  kDecbChainReachesFree,    // Where: file; Number: the granule its chain reaches, marked free
  kDecbDataCut,             // the read allowance ran out
  kDecbLastGranuleSectors,  // Where: file; Number: its last granule; Found: its table byte
  kDecbFatDifference,       // Number: granule; Found / Expected: its byte
  kDecbForeignDisk,         // DECB only by default; Number: the ForeignDiskSign seen
  kDecbDoubtfulHeader,      // DECB only by default behind a header that does not fit it;
                            // Where: "JVC" (Number: its sectors per track; Other: its
                            // length) or "VDK" (Number: its length as stored; Expected: the
                            // length its fields give)

  // DragonDOS
  kDragonFormat,            // Number: the message that names the field
  kDragonSectorsPerTrack,   // Number: the sectors per track the disk gives
  kDragonBackupBitmap,      // the bitmaps on tracks 16 and 20 differ
  kDragonBackupDirectory,   // the system sectors of tracks 16 and 20 differ
  kDragonDirectoryCut,      // the image ends inside the directory
  kDragonBrokenChain,       // Where: the entry and the break
  kDragonExtentOutside,     // Where: file; Number: its first sector past the image or medium
  kDragonDataCut,           // the read allowance ran out
  kDragonBitmapDifference,  // Number: bitmap byte; Found / Expected: its bits

  // FLEX
  kFlexBootSignature,      // the system information record begins with the
                           // Dragon boot signature: told, no damage
  kFlexSystemInformation,  // Number: the sectors per track it gives
  kFlexDirectoryChain,     // Number: how the directory walk (or a walk on its own) ended
  kFlexFileChain,          // Where: file; Number: how the walk ended (ChainEnd)
  kFlexDataCut,            // the read allowance ran out
  kFlexTableFull,          // more entries than the table holds

  // OS-9: Where names the file and the LSN of its descriptor
  kOs9NoSectorsPerTrack,
  kOs9DescriptorOutside,
  kOs9DescriptorCut,
  kOs9SystemArea,
  kOs9DirectoryLoop,
  kOs9NegativeSize,
  kOs9SegmentOutside,
  kOs9SegmentOverlap,
  kOs9FileShorterThanSize,
  kOs9DataBeyondImage,
  kOs9TooMuchData,
  kOs9TableFull,
};

struct ReadFinding {
  ReadDamage Kind{};
  std::string Where;          // the file or place it was found at, when it has one
  std::int64_t Number = 0;    // the number the report names (see the kinds)
  std::string Other;          // a second file, when the report names one
  std::uint8_t Found = 0;     // the byte on the disk
  std::uint8_t Expected = 0;  // the byte rebuilt from the directory
  // The sectors the damage lies in, where the fields above do not give them
  // (OS-9: the descriptor, and the segment a segment finding names;
  // DragonDOS: the directory sector of a broken chain's entry, or of the
  // main entry of a file with a sector outside the disk).
  std::int64_t Lsn = -1;
  std::int64_t SegmentLsn = -1;
  std::int64_t SegmentSectors = 0;
};

class ReadReport {
 public:
  void note(ReadFinding finding) { findings_.push_back(std::move(finding)); }
  void note(ReadDamage kind, std::string where = {}, std::int64_t number = 0) {
    note(ReadFinding{kind, std::move(where), number, {}, 0, 0, -1, -1, 0});
  }
  // A problem of the file's container.
  void note(const ContainerFinding& finding) { containerFindings_.push_back(finding); }
  // What a later step of the reading found, after what this report holds;
  // its refusal counts when this report gives none.
  void append(const ReadReport& later);
  // Makes the image read-only; the first reason given is the one kept.
  void refuseWrites(WriteRefusal why) {
    if (readOnlyReason_.empty()) readOnlyReason_ = std::move(why);
  }

  const std::vector<ReadFinding>& findings() const { return findings_; }
  const std::vector<ContainerFinding>& containerFindings() const { return containerFindings_; }
  int count(ReadDamage kind) const;
  bool empty() const {
    return findings_.empty() && containerFindings_.empty() && readOnlyReason_.empty();
  }
  const WriteRefusal& readOnlyReason() const { return readOnlyReason_; }

 private:
  std::vector<ReadFinding> findings_;
  std::vector<ContainerFinding> containerFindings_;
  WriteRefusal readOnlyReason_;
};

// What a reader returns: the number of records it filled (the new
// Disk.EntryCount) and what it found.
struct ReadResult {
  int EntryCount = 0;
  ReadReport Report;
};

// The texts of the read report's message boxes, as kinds; ReadTextOf words
// each in the language given. Number, Where and Other are the arguments a
// kind names (most take none).
enum class ReadText {
  // Any list of lines
  kMoreLines,  // Number: the lines left out of a list, in brackets

  // DECB
  kDecbTooSmall,               // no granule table in the image
  kDecbLastSectorBytes,        // Where: file; Number: the bytes its entry gives
  kDecbStartInUse,             // Number: granule; Where: file; Other: the earlier file
  kDecbPartSector,             // Number: the bytes of the image inside its last sector
  kDecbDirectoryCut,           // Number: entries read
  kDecbChainsHeading,          // heading of the list of damaged granule chains
  kDecbChainLoop,              // Number: the granule read twice
  kDecbChainOutsideTable,      // Number: the granule past the table
  kDecbChainOutsideImage,      // Number: the granule past the image
  kDecbChainReachesFree,       // Number: the granule marked free
  kDecbSharedGranule,          // Number: granule; Other: the earlier file; Where: the later
  kDecbSharedGranulesHeading,  // heading of the list of granules in two files
  kDecbLastGranulesHeading,    // heading of the list of last granules that count too much
  kDecbLastGranule,            // Number: the file's last granule
  kDecbDataCut,                // the read allowance ran out
  kDecbFatHeading,             // heading of the list of granule table differences
  kDecbFatColumns,             // the captions of its two columns

  // DragonDOS
  kDragonSectorsPerTrack,        // Number: the sectors per track the disk gives
  kDragonBackupBitmap,           // the bitmaps on tracks 16 and 20 differ
  kDragonBackupDirectory,        // the system sectors of tracks 16 and 20 differ
  kDragonDirectoryCut,           // the image ends inside the directory
  kDragonBrokenChainsHeading,    // heading of the list of broken chains
  kDragonExtentsOutsideHeading,  // heading of the list of files with sectors outside
  kDragonDataCut,                // the read allowance ran out
  kDragonBitmapTitle,            // title of the box of bitmap differences
  kDragonBitmapEdit,             // asks whether to edit the bitmap

  // FLEX
  kFlexBootSignature,      // the record begins with the Dragon boot signature
  kFlexSystemInformation,  // the system information record could not be read
  kFlexNoSectorsPerTrack,  // it gives 0 sectors per track
  kFlexFileChainsHeading,  // heading of the list of damaged file chains
  kFlexTableFull,          // more entries than the table holds

  // OS-9: the heading, a line for each kind of damage, how often, the end
  kOs9Heading,              // the tree could not be read in full
  kOs9NoSectorsPerTrack,    // LSN0 gives 0 sectors per track
  kOs9DescriptorOutside,    // a file descriptor past the end of the image
  kOs9DescriptorCut,        // a file descriptor cut short by the end of the image
  kOs9SystemArea,           // a descriptor or segment in LSN0 or the allocation map
  kOs9DirectoryLoop,        // a directory reached a second time
  kOs9NegativeSize,         // a negative file size
  kOs9SegmentOutside,       // a segment past the end of the volume
  kOs9SegmentOverlap,       // segments of one file overlap
  kOs9FileShorterThanSize,  // a file size larger than its segments hold
  kOs9DataBeyondImage,      // file data past the end of the image
  kOs9TooMuchData,          // more file data than the image holds; the rest not copied
  kOs9TableFull,            // more entries than the table holds; the rest not listed
  kOs9Times,                // Number: how often a kind of damage was found
  kOs9ViewOnly,             // the image is open for viewing only
  Count,                    // not a kind: the number of kinds above
};

// The kind's text in the language given (Windows-1252; Where and Other as
// they are given).
std::string ReadTextOf(ReadText kind, const LanguageState& language, std::int64_t number = 0,
                       std::string_view where = {}, std::string_view other = {});

// The refusals findings make: a doubtful DECB header, bytes after the disk
// read as fileSystem, a DECB reading with signs of another file system.
WriteRefusal DoubtfulHeaderRefusal(const ReadFinding& finding);
WriteRefusal BytesAfterDiskRefusal(std::int64_t extra, std::string_view fileSystem);
WriteRefusal ForeignDiskRefusal(std::int64_t sign);

// Shows every finding of the report in its message box, in the order the
// reading meets them (the container's message first), and makes the image
// read-only when the report says so (a refusal the session already holds,
// such as a compressed container's, is kept).
void ShowReadReport(Session& s, const ReadReport& report);

}  // namespace brindle
