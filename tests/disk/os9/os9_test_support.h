// Shared helpers of the OS-9 reader tests.
#pragma once

#include <memory>
#include <string_view>

#include "core/session.h"
#include "disk/readers.h"
#include "support/scripted_prompter.h"

namespace brindle::test {

// A session with its own scripted prompter; the image goes straight to the
// OS-9 volume analysis (no container, no detection).
struct Os9Run {
  ScriptedPrompter prompter;
  Session s{prompter};
  int filled = 0;

  void analyse(Bytes image) {
    s.Disk.DiskData = std::move(image);
    const ReadResult read = AnalyseOs9Volume(s);
    ShowReadReport(s, read.Report);
    filled = read.EntryCount;
  }
  // The first record in use with this name, or nullptr.
  const DirEntry* find(std::string_view name) {
    for (int i = 0; i < s.Disk.EntryCount; ++i)
      if (s.DirEntries[i].Name == name) return &s.DirEntries[i];
    return nullptr;
  }
  int indexOf(std::string_view name) {
    const DirEntry* e = find(name);
    return e ? static_cast<int>(e - s.DirEntries.data()) : -1;
  }
};

// Deterministic filler bytes.
inline Bytes Pattern(std::size_t n, unsigned seed = 1) {
  Bytes b(n, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (auto& c : b) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return b;
}

}  // namespace brindle::test
