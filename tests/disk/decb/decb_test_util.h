// Shared bits of the DECB reader tests.
#pragma once

#include <string>

#include "core/bytes.h"
#include "core/session.h"
#include "disk/readers.h"

namespace brindle::test {

// Recognisable file contents: no two nearby offsets hold the same byte, so
// a shifted or misplaced granule shows.
inline Bytes Pattern(std::size_t n, int seed = 0) {
  Bytes b(n, '\0');
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + i / 251 + seed) & 0xFF);
  return b;
}

// Runs the reader over `image` in a session as the analysis leaves it, and
// records the entry count as the analysis would.
inline int ReadImage(Session& s, Bytes image) {
  s.Disk.DiskData = std::move(image);
  const ReadResult read = ReadDecb(s);
  ShowReadReport(s, read.Report);
  s.Disk.EntryCount = read.EntryCount;
  return s.Disk.EntryCount;
}

}  // namespace brindle::test
