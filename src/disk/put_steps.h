// The file-system steps of a put, shared by put_file.cpp and the DECB and
// DragonDOS writers. Each check looks at the image without changing it; each
// write runs only after every check has passed.
#pragma once

#include <cstdint>
#include <vector>

#include "core/session.h"
#include "disk/put_file.h"

namespace brindle {

struct PutPlan {
  PutName Name;
  Bytes Data;
  int Index = -1;         // the record that receives the file
  int ReplaceIndex = -1;  // the live record being replaced, or -1
  // A file stored in place of a record keeps the record's ASCII flag (0: the
  // flag follows from the type and the bytes) and its attribute flags.
  char KeptFormat = 0;
  std::uint8_t KeptFlags = 0;
  // Filled by the space checks.
  std::int64_t FreeSectors = 0;    // in the real free table, the replaced file's space included
  std::int64_t NeededBytes = 0;    // in whole allocation units
  std::int64_t Units = 0;          // granules (DECB) or sectors (DragonDOS)
  std::vector<int> Continuations;  // DragonDOS continuation records, in chain order
  Bytes Bitmap;                    // DragonDOS bitmap with the replaced file's sectors freed
};

// Space: fills FreeSectors, NeededBytes and Units; true when the file fits.
bool CheckDecbSpace(const Session& s, PutPlan& plan);
bool CheckDragonSpace(const Session& s, PutPlan& plan);
// DragonDOS: picks the continuation records the file's extents need; false
// when the directory has too few free records.
bool PlanDragonContinuations(const Session& s, PutPlan& plan);

// Writes the planned file into the image and its record (already filled);
// false when something unforeseen stopped it (the caller then restores).
bool WriteDecbFile(Session& s, const PutPlan& plan, const Bytes& oldChain);
bool WriteDragonFile(Session& s, const PutPlan& plan);

// The first 16 bytes of a DECB directory entry for a record.
Bytes BuildDecbEntry(const DirEntry& e);

}  // namespace brindle
