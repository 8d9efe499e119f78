// DECB keeps no signature: an image is read as DECB whenever no other file
// system is recognised, a damaged OS-9 or DragonDOS disk, a disk read from
// the wrong place or a file that is no disk at all among them. Once the DECB
// reader is done, this looks at what speaks against its reading, in this
// order (the first found is the one reported):
//   - a header that does not fit a DECB disk: a JVC header giving other than
//     18 sectors per track, or a VDK header longer or shorter than its own
//     fields make it (more likely damage, or the first bytes of a disk, than
//     a header: the sectors behind it may be read from the wrong place);
//   - signs of a damaged disk of another file system (see SignOfDamagedDisk)
//     outside the granules of the files the reading found, unless that
//     reading found live files and nothing wrong;
//   - an image that ends inside a sector.
// Each makes the image read-only, so that no DECB write lands on what it
// really holds.
#pragma once

#include "core/session.h"
#include "disk/read_report.h"

namespace brindle {

// The findings, with their refusal, of what speaks against the DECB reading
// of the open image; reading is what the DECB reader reported. Empty when
// nothing does.
ReadReport DecbReadingDoubts(const Session& s, const ReadReport& reading);

}  // namespace brindle
