// Putting a file into the open image: naming, the name-clash question, the
// choice of a directory record, the space check against the real free table,
// and the write. A put is all or nothing: whatever stops it leaves the image,
// the table and the counts exactly as they were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/session.h"
#include "disk/file_io.h"

namespace brindle {

// How a PC file name becomes a directory name on DECB (pad ' ') or DragonDOS
// (pad NUL): the text after the last "\" or "/", upper-cased (a-z only),
// trimmed, inner spaces made "-", split at "." into an 8-character name part
// and a 3-character extension part.
struct PutName {
  std::string Working;   // the upper-cased, trimmed file part
  std::string Name;      // 8 characters, padded
  std::string Ext;       // 3 characters, padded
  std::string FullName;  // name and extension without padding, joined by "."
  std::uint8_t FileType = 2;
};
PutName MakePutName(std::string_view pathOrName, int fileSystem);

// True when a name stored with this first byte would not read as a name on
// that file system: a DECB entry whose first byte is 0 or 0xFF reads as
// deleted or as the end of the directory. MakePutName makes such a byte "-".
bool FirstByteMarksEntry(int fileSystem, std::string_view name);

// A stored name or extension without its padding (trailing spaces and NULs).
std::string TrimPadding(std::string_view text);

// The live main record other than `except` whose stored name and extension
// (padding aside) are those of n, or -1.
int FindClash(const Session& s, const PutName& n, int except = -1);

// Whether a put stored the file, and if not, why. Every outcome but Stored
// leaves the image unchanged; the reason has been shown to the user, except
// for Cancelled (the user's own choice).
enum class PutResult {
  Stored,
  Cancelled,      // the name-clash or the no-name question was answered with nothing
  Refused,        // the image, or the entry the file would replace, may not be changed
  DirectoryFull,  // no free directory record (also for continuation entries)
  NoSpace,        // the file does not fit in the free space
};

// Stores data (a PC file the caller has read) in the open DECB or DragonDOS
// image under the file part of pathOrName. A live entry of
// the same stored name is replaced when overwrite is set (its space freed, its
// record reused); otherwise the user is asked for another name. A name
// without a name part (".profile", "..") is never stored: the user is asked
// for one. pathOrName is Windows-1252, as names stored in images are. On success the
// new record is current and CurrentFileType holds its type; the caller
// refreshes the grid. The record's ASCII flag is `format` ('A' or 'B') when
// given, else 'B' for machine language and tokenised BASIC and 'A' for the
// rest.
PutResult PutFileIntoImage(Session& s, std::string_view pathOrName, bool overwrite,
                           const Bytes& data, char format = 0);

// The largest PC file a put can take: no image is opened whole above
// kHardDiskThreshold bytes (a larger file is a hard disk, whose parts are
// smaller still), so no disk holds a larger file. A larger one is refused
// before it is read; a smaller one that does not fit the open disk is the
// put's to refuse.
inline constexpr std::uint64_t kLargestPutFile = kHardDiskThreshold;
ReadLimitOf PutFileLimit();

// Stores data in place of the live record index, as the edit and paint
// cycles replace the file they were run on: the record is reused and keeps
// its stored name and extension byte for byte (spaces, dots and all, which
// a put by name would reshape), its type, its ASCII flag (but for BASIC,
// tokenised or text as the bytes say) and its attributes. All or nothing,
// as a put; the reason for a refusal has been shown.
PutResult PutFileIntoRecord(Session& s, int index, const Bytes& data);

}  // namespace brindle
