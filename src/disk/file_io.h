// Whole-file reading and writing: the one way the program reads a PC file
// into a byte string or writes a byte string out as a whole PC file.
//
// Reading also covers hard-disk image files: a file larger than 94,371,840
// bytes holds an OS-9 part and 256 DECB drives, and only the part the user
// picks is read (and later written back in place by SaveImageToSource).
// Writing asks before it replaces an existing file and before it creates a
// new one, unless the caller turns the questions off, and always replaces
// the file atomically: a failed write leaves the old file as it was.
//
// Paths are in the platform's encoding (UTF-8 bytes); the questions show them
// converted to the prompter's Windows-1252.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/atomic_file.h"
#include "core/bytes.h"
#include "core/session.h"

namespace brindle {

// Layout of a hard-disk image file.
inline constexpr std::uint64_t kHardDiskThreshold = 94'371'840;  // larger files are hard disks
inline constexpr std::uint64_t kHardDiskDriveBytes = 161'280;    // one DECB drive
inline constexpr std::uint64_t kHardDiskOs9PartBytes = 44'533'120;
inline constexpr int kHardDiskDrives = 256;

// Flags of LoadOrSaveFile mode "G" (ignored when reading).
inline constexpr int kNoCreateQuestion = 1;   // create a missing file without asking
inline constexpr int kNoReplaceQuestion = 2;  // replace an existing file without asking

struct LoadSaveResult {
  bool Ok = false;         // the file was read (Data holds it) or written
  bool Cancelled = false;  // the user cancelled a question; Path is empty
  std::string Error;       // what failed (already shown to the user)
  // Mode "A": where Data came from. The caller that makes Data the working
  // image copies this into Session::Source, so that a save of a hard-disk
  // drive or of the OS-9 part goes back to its own place.
  ImageSource Source;
  explicit operator bool() const { return Ok; }
};

// Mode "A" reads the file Path into Data; mode "G" writes Data as the whole
// content of the file Path. Path returns the path actually used (its name
// made safe, or the new name typed at the replace question), or empty when
// a question was cancelled. A read that fails or is cancelled leaves Data
// empty; a missing file is never created by reading it. Errors are reported
// through the session's prompter; a denied access offers to try again.
LoadSaveResult LoadOrSaveFile(Session& s, std::string_view mode, std::string& path, Bytes& data,
                              int flags = 0);

// Writes the working image (header followed by data) back where it was read
// from (Session::Source): a whole file is replaced atomically; a DECB drive
// or the OS-9 part of a hard-disk file is written in place at its offset,
// leaving the rest of that file untouched. Refuses a converted DMK file and
// bytes larger than their part. Failures are reported through the prompter
// as well as returned.
FileResult SaveImageToSource(Session& s, std::string_view bytes);

// Turns a name taken from an image or a tape (Windows-1252 bytes) into the
// name of a PC file (UTF-8) that stays inside the folder it is put in: "/",
// "<" and ">" become "-", "*" becomes "A", NUL bytes become "-". Returns
// nullopt for a name that cannot be a file name ("", "." or "..").
std::optional<std::string> SafePcFileName(std::string_view name);

// The drive question's answer, interpreted: nullopt when the question must be
// asked again (a number outside 0..255, or not a whole number); -1 for the
// OS-9 part (an empty answer or Cancel); otherwise the drive number.
std::optional<int> ParseDriveAnswer(const std::optional<std::string>& answer);

}  // namespace brindle
