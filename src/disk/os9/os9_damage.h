// What the OS-9 reader found wrong while reading a volume. Every kind of
// damage is told once, in one message box at the end of the analysis, and
// any of them makes the image read-only so that a save cannot drop what was
// not read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/session.h"

namespace brindle {

enum class Os9Damage {
  kNoSectorsPerTrack,
  kDescriptorOutside,
  kDescriptorCut,
  kSystemArea,
  kDirectoryLoop,
  kNegativeSize,
  kSegmentOutside,
  kSegmentOverlap,
  kFileShorterThanSize,
  kDataBeyondImage,
  kTooMuchData,
  kTableFull,
  kCount
};

class Os9DamageLog {
 public:
  // Records one case; `where` names it (the file and LSN) for the first one.
  void note(Os9Damage kind, std::string_view where);
  bool any() const;
  int count(Os9Damage kind) const { return counts_[static_cast<int>(kind)]; }

  // Shows everything found in one message box and sets the session's write
  // refusal; does nothing when nothing was found.
  void report(Session& s) const;

 private:
  std::array<int, static_cast<int>(Os9Damage::kCount)> counts_{};
  std::array<std::string, static_cast<int>(Os9Damage::kCount)> first_{};
};

// The reason given when an edit, put, delete or save is refused.
inline constexpr std::string_view kOs9DamagedRefusal =
    "This OS-9 image was read with damage or only in part. It is open for viewing and for "
    "copying files out, but it cannot be changed or saved, so that nothing the reader could "
    "not list is lost.";

}  // namespace brindle
