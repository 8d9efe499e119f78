// A fresh temporary folder for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

#include "core/bytes.h"

namespace brindle::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Whole-file helpers for fixtures (not the program's own I/O).
Bytes ReadAll(const std::filesystem::path& p);
void WriteAll(const std::filesystem::path& p, std::string_view bytes);

}  // namespace brindle::test
