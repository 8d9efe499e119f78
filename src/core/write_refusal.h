// Why the open image may be read and viewed but not changed, as a kind and
// its arguments: the readers note it, the session keeps it, and
// WriteRefusalText (disk/writer_messages.h) words it in the language chosen
// when it is shown, so a switch of language needs no rewording.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace brindle {

enum class WriteRefusalKind {
  kNone,
  kBytesAfterDisk,         // Number: the stray bytes; Name: the file system's name
  kForeignDisk,            // DECB only by default; Number: the ForeignDiskSign seen
  kDoubtfulHeader,         // Name: "JVC" (Number: its sectors per track; Other: the stray
                           // bytes) or "VDK" (Number: its length as stored; Second: the
                           // length its fields give)
  kContainer,              // Number: the ContainerProblem; Second: the finding's number
  kDecbPartSector,         // not a whole number of sectors, no file system recognised
  kDecbTooSmall,           // too small to hold a DECB directory
  kDamagedDirectory,       // a DECB or DragonDOS directory read with damage
  kDecbTwoSided,           // a DECB disk with two sides
  kDragonSectorsPerTrack,  // Number: the sectors per track the disk gives
  kDragonCopiesDiffer,     // tracks 16 and 20 differ and the bitmap does not fit either
  kFlexReadOnly,           // FLEX images are never changed
  kOs9Damaged,             // an OS-9 tree read with damage or in part
  Count,                   // not a kind: the number of kinds above
};

struct WriteRefusal {
  WriteRefusalKind Kind = WriteRefusalKind::kNone;
  std::int64_t Number = 0;
  std::int64_t Second = 0;
  std::string Name;
  std::string Other;

  WriteRefusal() = default;
  WriteRefusal(WriteRefusalKind kind, std::int64_t number = 0, std::int64_t second = 0,
               std::string name = {}, std::string other = {})
      : Kind(kind), Number(number), Second(second), Name(std::move(name)),
        Other(std::move(other)) {}

  bool empty() const { return Kind == WriteRefusalKind::kNone; }
  void clear() { *this = {}; }
  bool operator==(const WriteRefusal&) const = default;
};

}  // namespace brindle
