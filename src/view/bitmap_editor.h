// The allocation-bitmap editor apart from any window: five lines, one
// character per sector (character k of a line is logical sector k):
//
//   0 TRACK     "|---Track 00-----|" for each track
//   1 SECTOR    "1-------||------18" for each track (36 sectors: up to 36)
//   2 ORIGINAL  the bitmap as read, "0"/"1", bit 0 of byte 0 first
//   3 CORRECT   the bitmap rebuilt from the directory
//   4 ERROR     "|" where the two differ, " " where they agree
//
// Only the ORIGINAL line can change: "0" and "1" typed over its bits, or
// the CORRECT line copied over it. Positions are (line, column); the bit
// lines hold whole bytes, as many as the geometry covers and both maps hold.
#pragma once

#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/session.h"

namespace brindle {

enum BitmapEditorLine { kTrackLine = 0, kSectorLine, kOriginalLine, kCorrectLine, kErrorLine };

class BitmapEditorModel {
 public:
  BitmapEditorModel() = default;
  // Lines only for a DragonDOS image whose two bitmaps have the same,
  // non-zero length; else the editor is empty.
  explicit BitmapEditorModel(const Session& s);

  bool empty() const { return lines_.empty(); }
  const std::vector<std::string>& lines() const { return lines_; }
  // Bits on the ORIGINAL line (the columns a caret may stand on).
  int bits() const { return bits_; }

  // Overwrites the ORIGINAL bit at a column with '0' or '1'; false (and
  // nothing changed) for any other character or a column outside the bits.
  bool type(int column, char c);
  // ORIGINAL := CORRECT.
  void copyCorrect();
  // Packs the ORIGINAL line into the bitmap's bytes it covers; the bytes
  // past them stay. Nothing happens on an empty editor.
  void applyTo(Bytes& allocMap) const;

  // The live files (full names, in directory order) that use a sector which
  // the ORIGINAL line now marks free while the bitmap the editor opened with
  // marked it used: the files whose sectors OK would hand to the next file
  // written. Empty when OK frees nothing a live file uses.
  std::vector<std::string> liveFilesFreed(const Session& s) const;

 private:
  void refreshErrors();
  std::vector<std::string> lines_;
  std::string opened_;  // the ORIGINAL line as the editor opened
  int bits_ = 0;
};

// The question OK asks before it frees sectors of these files (Yes/No,
// default No), in the chosen language.
std::string FreesLiveSectorsQuestion(const std::vector<std::string>& files,
                                     const LanguageState& language);

}  // namespace brindle
