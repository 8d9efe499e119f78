// Writing files safely: the bytes go to a temporary file in the target's
// folder, are flushed to disk, and the temporary file is then renamed over
// the target. A failure at any step leaves the old file as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace brindle {

struct FileResult {
  bool Ok = false;
  std::string Error;  // what went wrong, for the message box
  int ErrorNumber = 0;  // the system's error number (errno) when it failed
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

// Reads a whole file; Ok is false (and out empty) when it cannot be read.
FileResult ReadWholeFile(const std::filesystem::path& path, std::string& out);

}  // namespace brindle
