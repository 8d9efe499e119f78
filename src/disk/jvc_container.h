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

#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/language_state.h"

namespace brindle {

inline constexpr std::size_t kJvcMaxHeaderBytes = 5;

struct JvcSplit {
  Bytes Header;  // the header as it stands in the file (1 to 5 bytes)
  Bytes Data;    // the sectors after it
  int SectorsPerTrack = 18;
  int Sides = 1;
  int SectorSizeCode = 1;
  int FirstSector = 1;
  int Attribute = 0;

  int SectorBytes() const { return SectorSizeCode <= 7 ? 128 << SectorSizeCode : 0; }
};

// True when the file's length divided by 256 leaves 1 to 5 bytes: the
// length of a JVC header.
bool HasJvcHeader(std::string_view file);

// Takes the header off a file for which HasJvcHeader holds.
JvcSplit SplitJvc(std::string_view file);

// Why the sectors after this header cannot be read (they are not 256 bytes
// long, or are not numbered from 1), in the chosen language; empty when they
// can.
std::string JvcRefusal(const JvcSplit& jvc, const LanguageState& language);

}  // namespace brindle
