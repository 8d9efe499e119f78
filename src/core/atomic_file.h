// Writing files safely: the bytes go to a temporary file in the target's
// folder, are flushed to disk, and the temporary file is then renamed over
// the target. A failure at any step leaves the old file as it was.
//
// A path that is a symbolic link is written through: the file the link leads
// to gets the new bytes (the temporary file is made in that file's folder)
// and the link stays a link. The new file keeps the mode and, where the
// system lets it, the owner of the file it replaces. A file the user may not
// write, or one that is not a regular file (a folder, a device, a FIFO), is
// refused before anything is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace brindle {

struct FileResult {
  bool Ok = false;
  std::string Error;  // what went wrong, for the message box
  int ErrorNumber = 0;  // the system's error number (errno) when it failed
  std::uint64_t RefusedLength = 0;  // EFBIG from a bounded read: the length refused
  explicit operator bool() const { return Ok; }
};

// Replaces (or creates) path with exactly bytes.
FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Replaces length bytes at offset inside an existing file with bytes (whose
// size must equal length), leaving every other byte of the file as it was.
// The whole file is rewritten through a temporary copy, so a failure leaves
// the old file untouched.
FileResult PatchFileAtomically(const std::filesystem::path& path, std::uint64_t offset,
                               std::string_view bytes);

// The most bytes a read of a whole file may take, decided from the file's
// first bytes (kReadHeadBytes of them, fewer in a shorter file): what a file
// starts with can say what it is, and so how long it can be.
inline constexpr std::size_t kReadHeadBytes = 16;
using ReadBound = std::function<std::uint64_t(std::string_view head)>;

// Reads a whole file; Ok is false (and out empty) when it cannot be read.
// Only regular files are read: a FIFO or a device is refused without waiting
// on it. A file longer than bound(head) is refused with EFBIG before any of
// it is held, and so is one that grows past the bound while it is read.
FileResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                         const ReadBound& bound = {});

// The file a write of path changes: path itself, or the file its chain of
// symbolic links ends at (which need not exist yet).
std::filesystem::path WriteTargetOf(const std::filesystem::path& path);

// Whether the user may write the existing file at path: 0, or the error
// number that says why not. The writes ask access(W_OK); a test may put its
// own answer in place (an empty function restores the system's), since a
// user who may write anything never sees a refusal otherwise. Returns the
// previous one.
using WriteAccessCheck = std::function<int(const std::filesystem::path&)>;
WriteAccessCheck SetWriteAccessCheck(WriteAccessCheck check);

// Whether the user may read the file at path: 0, or the error number that
// says why not. Reads take the system's answer when they open the file; a
// test may put its own answer in place (an empty function restores the
// system's), since a user who may read anything is never denied otherwise.
// Returns the previous one.
using ReadAccessCheck = std::function<int(const std::filesystem::path&)>;
ReadAccessCheck SetReadAccessCheck(ReadAccessCheck check);

}  // namespace brindle
