// The JVC header: up to five bytes in front of the sectors of a plain image,
// the remainder of the file's length divided by 256.
//
//   0  sectors per track (of one side)   default 18
//   1  sides                             default 1
//   2  sector size code (128 << code)    default 1 (256 bytes)
//   3  number of the first sector        default 1
//   4  attribute (sector attribute flag) default 0
//
// A header shorter than five bytes leaves the later fields at their
// defaults. On a double-sided image the sectors of a track's two sides
// follow each other (side 0, then side 1), so the image reads as tracks of
// sectors per track x sides sectors.
#pragma once

#include <optional>
#include <string_view>

#include "core/bytes.h"
#include "disk/containers/container_problems.h"

namespace brindle {

inline constexpr std::size_t kJvcMaxHeaderBytes = 5;

// The fields of a JVC header, each at its default unless the header holds
// it.
struct JvcHeader {
  static constexpr std::size_t kSectorsPerTrack = 0;
  static constexpr std::size_t kSides = 1;
  static constexpr std::size_t kSectorSizeCode = 2;
  static constexpr std::size_t kFirstSector = 3;
  static constexpr std::size_t kAttribute = 4;

  int SectorsPerTrack = 18;
  int Sides = 1;
  int SectorSizeCode = 1;
  int FirstSector = 1;
  int Attribute = 0;

  int SectorBytes() const { return SectorSizeCode <= 7 ? 128 << SectorSizeCode : 0; }

  // Reads the fields a header of 0 to 5 bytes holds.
  static JvcHeader Parse(std::string_view header);
  // The shortest header that gives these fields: empty when all are the
  // defaults, else up to the last field that differs from its default.
  Bytes Build() const;
};

struct JvcSplit : JvcHeader {
  Bytes Header;  // the header as it stands in the file (1 to 5 bytes)
  Bytes Data;    // the sectors after it
};

// True when the file's length divided by 256 leaves 1 to 5 bytes: the
// length of a JVC header.
bool HasJvcHeader(std::string_view file);

// Takes the header off a file for which HasJvcHeader holds.
JvcSplit SplitJvc(std::string_view file);

// Why the sectors after this header cannot be read (they are not 256 bytes
// long, or are not numbered from 1); nothing when they can.
std::optional<ContainerFinding> JvcProblem(const JvcHeader& jvc);

}  // namespace brindle
