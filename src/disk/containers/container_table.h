// One row per container an image file comes in: VDK, DMK, JVC and plain
// sectors. A row says whether a file is of its kind, takes such a file apart
// into a header and 256-byte sectors (with the sides and sectors per track
// the header gives, and what was wrong with it), puts an image back together
// for a save, and says whether a save may write over the file it came from.
//
// ReadContainer asks the rows in order, and the first whose test holds takes
// the file apart; plain comes last and takes any file:
//   1. VDK: "dk" (in any case) at the start.
//   2. DMK: a track image (see dmk_container.h), converted to plain sectors.
//   3. JVC: a file whose length leaves 1 to 5 bytes over whole sectors, the
//      header in front of them; unless, read from its first byte, the file is
//      an OS-9 or DragonDOS disk with stray bytes after it (DiskWithStrayBytes).
//   4. plain: the file as it stands.
// Code outside this folder asks the rows instead of testing the container.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/session.h"
#include "disk/containers/container_problems.h"
#include "disk/read_report.h"

namespace brindle {

// A file taken apart.
struct ContainerReading {
  ImageContainer Container = ImageContainer::Plain;
  Bytes Header;  // as it stands in the file (DMK: the track file's header)
  Bytes Data;    // the 256-byte sectors, unless WholeFile
  // The file is its own sectors (plain): Data stays empty, and the file's
  // bytes are not copied.
  bool WholeFile = false;
  // The sides the container gives (1 or 2); 0 when it gives none, so that a
  // plain image keeps the count shown.
  int Sides = 0;
  // The sectors per track (of one side) a header gives; 0 when it gives none.
  int SectorsPerTrack = 0;
  std::string DiskName;  // raw bytes (VDK)
  std::vector<ContainerFinding> Findings;
  // A plain file whose last bytes the JVC rule would have taken for a
  // header: the disk before them, and how many they are.
  std::int64_t BytesAfterDisk = 0;

  // False when the sectors cannot be read at all (a JVC header that gives
  // other than 256-byte sectors numbered from 1).
  bool sectorsReadable() const;
};

// What a save writes in front of the sectors, and the container the saved
// file then is.
struct SavedContainer {
  Bytes Header;
  ImageContainer Container = ImageContainer::Plain;
};

struct ContainerOps {
  ImageContainer Container = ImageContainer::Plain;
  const char* Name = "plain";  // "VDK", "DMK", "JVC", "plain"
  bool (*Detect)(std::string_view file) = nullptr;
  ContainerReading (*TakeApart)(std::string_view file) = nullptr;
  // The header a save writes (given the header as read and the image's
  // sides) and the container the file is then: the header as read, for a
  // container that keeps it.
  SavedContainer (*PutBack)(const Bytes& header, int sides) = nullptr;
  // A save writes the file back over the one it came from. False for a file
  // converted when read (DMK): it is never written over; Save As writes
  // PutBack's file elsewhere, and the image's changes are counted against its
  // sectors as converted, since the file never equals them.
  bool SavedOverItsFile = true;
  // Why the image may not be given a VDK header in place of its own; nothing
  // when it may (plain, VDK).
  std::optional<ContainerProblem> NoVdkHeader;
};

const ContainerOps& ContainerOpsFor(ImageContainer container);
inline const ContainerOps& ContainerOf(const Session& s) { return ContainerOpsFor(s.Container); }

// Takes the file apart by the first row whose test holds.
ContainerReading ReadContainer(std::string_view file);

// The read report of a container's findings: each noted, and each that keeps
// the image from being changed refusing writes (as kinds, worded when shown).
ReadReport ContainerReport(const ContainerReading& reading);

}  // namespace brindle
