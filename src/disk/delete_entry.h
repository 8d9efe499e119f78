// Deleting directory records. On DECB and DragonDOS the file's space is freed
// and its directory entry marked deleted in the image at once; on OS-9 the
// file's space is freed in the allocation map at once and its directory entry
// is cleared by the commit before saving.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/session.h"

namespace brindle {

// Makes the first record (0 .. EntryCount - 1) whose FullName equals name
// exactly the current record; nothing else changes. Returns false, as the
// deleting form's caller expects of a selection.
bool SelectEntryByName(Session& s, std::string_view name);

// Why record index cannot be deleted, or "" when it can: the image refuses
// changes, the record is no live record of the table, or it is a part of the
// volume that must stay (an OS-9 root, identification or boot record, a
// directory still holding live entries, a DragonDOS continuation entry).
std::string DeleteRefusal(const Session& s, int index);

// Deletes record index, makes it the current record and returns true;
// keepChain leaves a DragonDOS or OS-9 record's Chain in place (a DECB
// record's chain is always emptied). A record that cannot be deleted is
// reported in a message box (an index outside the table silently) and false
// is returned with nothing changed.
bool DeleteEntry(Session& s, int index, bool keepChain = false);

// The deletion itself, without checks or questions (index must be a live
// record that DeleteRefusal accepts).
void DeleteRecord(Session& s, int index, bool keepChain);

// File-system steps of DeleteRecord and DeleteRefusal.
void DeleteDecbFile(Session& s, int index);  // decb/decb_delete.cpp
void DeleteDragonFile(Session& s, int index,
                      std::uint8_t flagsBefore);  // dragondos/dragon_delete.cpp
void DeleteOs9File(Session& s, int index,
                   std::int64_t descriptorLsn);  // os9/os9_delete.cpp
std::string DragonDeleteRefusal(const Session& s, int index);  // dragondos/dragon_delete.cpp
std::string Os9DeleteRefusal(const Session& s, int index);     // os9/os9_delete.cpp

}  // namespace brindle
