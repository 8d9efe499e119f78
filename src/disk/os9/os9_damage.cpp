/*
 * Collects the kinds of damage the OS-9 reader meets and reports them together. note counts each
 * kind and keeps the place of its first case. report runs once reading is done: it lists every
 * kind seen, in enum order, in a single exclamation box, then sets the session's write refusal so
 * the image stays read-only.
 */
#include "disk/os9/os9_damage.h"

namespace brindle {

namespace {

// kCount has no text of its own; it only sizes the arrays.
std::string_view Describe(Os9Damage kind) {
  switch (kind) {
    case Os9Damage::kNoSectorsPerTrack: return "LSN0 gives 0 sectors per track";
    case Os9Damage::kDescriptorOutside: return "file descriptor past the end of the image";
    case Os9Damage::kDescriptorCut: return "file descriptor cut short by the end of the image";
    case Os9Damage::kSystemArea:
      return "descriptor or segment inside the identification sector or the allocation map";
    case Os9Damage::kDirectoryLoop:
      return "directory reached a second time (a loop in the tree), not followed again";
    case Os9Damage::kNegativeSize: return "negative file size";
    case Os9Damage::kSegmentOutside: return "segment past the end of the volume";
    case Os9Damage::kSegmentOverlap: return "segments of one file overlap";
    case Os9Damage::kFileShorterThanSize: return "file size larger than its segments hold";
    case Os9Damage::kDataBeyondImage: return "file data past the end of the image";
    case Os9Damage::kTooMuchData:
      return "more file data than the image holds (files linked many times), the rest not copied";
    case Os9Damage::kTableFull: return "more than 1,701 entries, the rest of the tree not listed";
    case Os9Damage::kCount: break;
  }
  return {};
}

}  // namespace

void Os9DamageLog::note(Os9Damage kind, std::string_view where) {
  const int k = static_cast<int>(kind);
  // The count is tested before it is incremented, so only the place of the first case is kept.
  if (counts_[k]++ == 0) first_[k] = where;
}

bool Os9DamageLog::any() const {
  for (int c : counts_)
    if (c > 0) return true;
  return false;
}

void Os9DamageLog::report(Session& s) const {
  if (!any()) return;
  std::string text = "The OS-9 directory tree of this image could not be read in full:";
  for (int k = 0; k < static_cast<int>(Os9Damage::kCount); ++k) {
    if (counts_[k] == 0) continue;
    // Each line reads like "- negative file size (place), 3 times". The place appears only when
    // one was given, and the count only when it is above one.
    text += "\r\n- ";
    text += Describe(static_cast<Os9Damage>(k));
    if (!first_[k].empty()) text += " (" + first_[k] + ")";
    if (counts_[k] > 1) text += ", " + std::to_string(counts_[k]) + " times";
  }
  text += "\r\n\r\nThe image is open for viewing only.";
  s.prompter().ok(text, {}, PromptIcon::Exclamation);
  // The refusal is set after the box is shown; from then on this text is the reason given when a
  // change or save is refused.
  s.WriteRefusal = std::string(kOs9DamagedRefusal);
}

}  // namespace brindle
