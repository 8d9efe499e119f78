// Taking granules of a DECB disk for a file being written: the search order
// that spreads files outwards from the directory track, and the step that
// links a granule into the file's chain and the FAT and fills it.
#pragma once

#include <cstddef>
#include <vector>

#include "core/bytes.h"
#include "core/session.h"
#include "disk/decb/decb_layout.h"

namespace brindle {

// The granules that the chains of live records hold as read, indexed by
// granule number (every number a chain byte can hold), leaving out the record
// except. A table byte that wrongly reads free for one of them must never let
// a put write over that file.
std::vector<bool> LiveDecbGranules(const Session& s, int except = -1);

// Granules of the standard 68-granule table whose byte reads free and that
// no live record claims (claimed, when given, as LiveDecbGranules gives it):
// the space a put may take, on every track count.
int CountFreeDecbGranules(std::string_view fat, const std::vector<bool>& claimed = {});

// The first count bytes of the granule table where the file system keeps
// it: track 17 sector 2 of the image, or of its first side on a two-sided
// image. Fewer when the image ends first.
Bytes GranuleTableBytes(const Session& s, std::size_t count);

// The granules a put may take, as CountFreeDecbGranules counts them in the
// open image's table; with replaced (a live record the put replaces), its
// granules that no other live record claims count as free. This one count
// is the free space the grid shows and the space a put checks against.
int FreeDecbGranules(const Session& s, int replaced = -1);

// The next granule the search tests after g (Part order, no FAT test):
// first-granule order when first is true, next-granule order otherwise.
// May return values outside 0..67, which the search steps over.
int StepGranuleSearch(int g, bool first);

// The free granule the search finds from start, or -1; free as
// CountFreeDecbGranules counts it. When the search order ends without one
// while free granules remain, the first free granule of the first-granule
// order from 32 is taken, so a file never fails for lack of space that
// the count shows free.
int FindFreeGranule(std::string_view fat, int start, bool first,
                    const std::vector<bool>& claimed = {});

// Takes one granule for record index of the table: the search starts at
// granule; first = -1 begins a new chain (sets Start and Chain), any other
// non-zero value uses the first-granule order without starting a chain, 0
// the next-granule order. Links the granule into fat (the previous granule
// points to it, it is marked as the file's last with the record's
// LastGranuleSectors), writes the next 2,304 bytes of data into it (taking
// them off data) and returns the granule, also stored in granule. Granules
// that a live record's chain holds are never taken, whatever fat says of
// them. Returns -1 (and changes nothing) when no granule is free or index is
// not a record of the table.
int AllocateGranule(Session& s, int index, int& granule, int first, Bytes& fat, Bytes& data);

}  // namespace brindle
