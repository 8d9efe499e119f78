// Internals of the OS-9 tree reader shared with the volume analysis, so that
// one analysis tells all the damage it found in one report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/session.h"
#include "core/ui_text.h"
#include "disk/read_report.h"

namespace brindle {

// Makes a damaged OS-9 image read-only: edits, puts, deletes and saves are
// then refused.
inline void RefuseDamagedOs9(ReadReport& report) {
  report.refuseWrites({WriteRefusalKind::kOs9Damaged});
}

struct Os9TreeWalk {
  explicit Os9TreeWalk(Session& session);

  Session& s;
  ReadReport report;
  // `lsn` is the descriptor's sector; a segment finding also gives the
  // segment (first sector, count).
  void note(ReadDamage kind, std::string where, std::int64_t lsn = -1,
            std::int64_t segmentLsn = -1, std::int64_t segmentSectors = 0) {
    report.note({kind, std::move(where), 0, {}, 0, 0, lsn, segmentLsn, segmentSectors});
    RefuseDamagedOs9(report);
  }
  // Sectors that can hold files: the volume size in use, but never past the
  // image's last (possibly partial) sector.
  std::int64_t boundSectors = 0;
  // LSN0 and the allocation map: no descriptor or segment may lie there.
  std::int64_t systemSectors = 1;
  // Bytes that file data copied into records may still take: a small
  // multiple of the image, so that files linked many times cannot exhaust
  // memory.
  std::int64_t dataBudget = 0;
  // Descriptor LSNs of the directories entered, so that no directory is
  // entered twice (a loop in a damaged tree).
  std::unordered_set<std::int64_t> entered;
  bool tableFull = false;
};

void ReadOs9Record(Os9TreeWalk& w, std::string_view name, std::int64_t descriptorPosition,
                   int& index, int level);

}  // namespace brindle
