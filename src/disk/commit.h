// Committing the directory before saving: the records of the open image are
// written back into its bytes (DECB granule table, entries and data; DragonDOS
// entries in both directory copies; the OS-9 directory tree, in place). The
// Save button runs it before writing ImageHeader + DiskData to the file, and
// writes nothing when it refuses.
#pragma once

#include <string>

#include "core/session.h"

namespace brindle {

struct CommitOutcome {
  // True when the records were written into DiskData. False when nothing
  // was written (Reason says why), either because nothing could change the
  // records (a FLEX image, or an image that refuses every change since its
  // directory was read with damage, cut short or lies outside the image: its
  // bytes as they stand are safe to save), or because the records could not
  // be written back (Refused).
  bool Written = false;
  std::string Reason;
  // The records may hold changes that did not reach the image: a save must
  // stop, say Reason and leave the image unsaved.
  bool Refused = false;
};

CommitOutcome CommitFileSystem(Session& s);

// What a save does with the commit's outcome: true when it may go on; false
// when the commit refused, after saying why in an OK box (the save must then
// write nothing and leave the image unsaved).
bool CommitAllowsSave(Session& s, const CommitOutcome& outcome);

// The text CommitAllowsSave shows for a refused commit.
std::string CommitRefusalText(const Session& s, const CommitOutcome& outcome);

// The file-system steps (DiskData changes only when they return Written).
CommitOutcome CommitDecb(Session& s);       // decb/decb_commit.cpp
CommitOutcome CommitDragonDos(Session& s);  // dragondos/dragon_commit.cpp
CommitOutcome CommitOs9(Session& s);        // os9/os9_tree_writer.cpp

}  // namespace brindle
