// Committing the directory before saving: the records of the open image are
// written back into its bytes (DECB granule table, entries and data; DragonDOS
// entries in both directory copies; the OS-9 directory tree, in place). The
// Save button runs it before writing ImageHeader + DiskData to the file.
#pragma once

#include <string>

#include "core/session.h"

namespace brindle {

struct CommitOutcome {
  // True when the records were written into DiskData. False when nothing
  // was written: a FLEX image (read-only), or an image whose directory was
  // read with damage, cut short or lies outside the image (Reason says why);
  // the bytes as they stand are then still safe to save, since nothing could
  // change them.
  bool Written = false;
  std::string Reason;
};

CommitOutcome CommitFileSystem(Session& s);

// The file-system steps (DiskData changes only when they return Written).
CommitOutcome CommitDecb(Session& s);       // decb/decb_commit.cpp
CommitOutcome CommitDragonDos(Session& s);  // dragondos/dragon_commit.cpp
CommitOutcome CommitOs9(Session& s);        // os9/os9_tree_writer.cpp

}  // namespace brindle
