// Whole-file reading and writing: the one way the program reads a PC file
// into a byte string (ReadPcFile), writes a byte string out as a whole PC
// file (WritePcFile), and reads the file of an image to open
// (OpenImageSource).
//
// Only an image's file may be a hard-disk image: a file larger than
// 94,371,840 bytes opened as an image holds an OS-9 part and 256 DECB
// drives, and only the part the user picks is read (and later written back
// in place by SaveImageToSource). Copies and conversions read their files
// whole, and refuse, before reading it, a file larger than anything they can
// make sense of. Writing asks before it replaces an existing file and before
// it creates a new one, unless the caller turns the questions off, and
// always replaces the file atomically: a failed write leaves the old file as
// it was.
//
// Paths are in the platform's encoding (UTF-8 bytes); the questions show them
// converted to the prompter's Windows-1252.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/atomic_file.h"
#include "core/byte_source.h"
#include "core/bytes.h"
#include "core/file_handle.h"
#include "core/progress.h"
#include "core/session.h"

namespace brindle {

// Layout of a hard-disk image file.
inline constexpr std::uint64_t kHardDiskThreshold = 94'371'840;  // larger files are hard disks
inline constexpr std::uint64_t kHardDiskDriveBytes = 161'280;    // one DECB drive
inline constexpr std::uint64_t kHardDiskOs9PartBytes = 44'533'120;
inline constexpr int kHardDiskDrives = 256;

// Flags of WritePcFile.
inline constexpr int kNoCreateQuestion = 1;   // create a missing file without asking
inline constexpr int kNoReplaceQuestion = 2;  // replace an existing file without asking

struct PcFileResult {
  bool Ok = false;         // the file was read (Data holds it) or written
  bool Cancelled = false;  // the user cancelled a question; Path is empty
  std::string Error;       // what failed (already shown to the user)
  // OpenImageSource: where Data came from. The caller that makes Data the
  // working image copies this into Session::Source, so that a save of a
  // hard-disk drive or of the OS-9 part goes back to its own place.
  ImageSource Source;
  explicit operator bool() const { return Ok; }
};

// What a file is read as, and the most bytes such a file can hold: a longer
// one is refused before it is read, its refusal naming what it was to be
// read as ("a BASIC program", "un programa BASIC").
struct ReadLimit {
  std::uint64_t Largest = std::numeric_limits<std::uint64_t>::max();
  std::string_view English;
  std::string_view Spanish;
};
// The limit for a file, from its first bytes (up to kReadHeadBytes): what a
// file starts with can say what a conversion will take it for.
using ReadLimitOf = std::function<ReadLimit(std::string_view head)>;

// Reads the whole file at path into data. A file larger than its limit
// (when one is given) is refused, in the session's language, before any of
// it is read. Path returns the path used (its name made safe). A read that
// fails leaves data empty; a missing file is never created by reading it.
// Failures are reported through the session's prompter: a denied access
// offers to try again when someone is there to answer, and otherwise gives
// up at once.
PcFileResult ReadPcFile(Session& s, std::string& path, Bytes& data, const ReadLimitOf& limit = {});

// A PC file read a piece at a time (a long recording decoded without
// holding it whole). A read that fails after the file was opened is said
// once through the session's prompter, and what follows reads as the end
// of the file.
class PcFileSource final : public ByteSource {
 public:
  PcFileSource(Session& s, int fd, std::string path, std::uint64_t size)
      : s_(s), fd_(fd), path_(std::move(path)), size_(size) {}
  std::uint64_t size() const override { return size_; }
  std::string_view read(std::uint64_t offset, std::size_t length) override;
  bool failed() const override { return failed_; }

 private:
  Session& s_;
  Fd fd_;
  std::string path_;
  std::uint64_t size_;
  Bytes piece_;  // the bytes read last, from pieceAt_ on
  std::uint64_t pieceAt_ = 0;
  bool failed_ = false;
};

// Opens the file at path to be read in pieces, refusing what ReadPcFile
// refuses (a name that is no file name, a FIFO or a device, a file larger
// than its limit) and offering to try a denied access again as it does.
// nullptr when the file is not to be read (said through the prompter).
// Path returns the path used.
std::unique_ptr<PcFileSource> OpenPcFileSource(Session& s, std::string& path, const ReadLimitOf& limit = {});

// Writes data as the whole content of the file at path. Path returns the
// path actually used (its name made safe, or the new name typed at the
// replace question), or empty when a question was cancelled. Failures are
// reported as ReadPcFile reports them.
PcFileResult WritePcFile(Session& s, std::string& path, const Bytes& data, int flags = 0);

// Reads the file at path to be opened as an image: whole, or, for a file
// larger than kHardDiskThreshold, the part of the hard-disk image that the
// user picks (the drive question). Size and bytes come through one open of
// the file, the bytes in one read of the size it had when opened: a file
// cut short meanwhile is refused, never padded; an empty file is refused.
// The result's Source says where data came from. Failures are reported as
// ReadPcFile reports them. When nobody is there to answer, a drive answer
// that names no part ends the read instead of bringing the question back.
// The part of a hard-disk file is read a slice at a time under the
// progress: told to stop, the read ends Cancelled with nothing read.
PcFileResult OpenImageSource(Session& s, std::string& path, Bytes& data,
                             Progress& progress = NoProgress());

// What reading a PC file or saving an image's file can ask or refuse, as
// kinds; FileProblemText words each in the language given.
enum class FileProblem {
  kChooseDrive,        // the question for the drive of a hard-disk file
  kNoSuchDrive,        // Detail: the answer given
  kNotAFile,           // Detail: the path (a FIFO or a device)
  kTooLarge,           // Detail: what the file was to be read as; Size; Largest
  kEmptyFile,          // Detail: the path of an image file of 0 bytes
  kCutWhileRead,       // Detail: the path; Size: its bytes when opened; Largest: those read
  kNotAFileName,       // Detail: the path
  kNoFileToSaveTo,     // the image was read from no file
  kLargerThanItsPart,  // the image outgrew its part of a hard-disk file
  Count,               // not a kind: the number of kinds above
};

// The kind's text in the language given (Windows-1252; Detail as it is given).
std::string FileProblemText(FileProblem kind, const LanguageState& language,
                            std::string_view detail = {}, std::uint64_t size = 0,
                            std::uint64_t largest = 0);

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
