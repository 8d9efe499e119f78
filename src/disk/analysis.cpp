#include "disk/analysis.h"

#include "disk/readers.h"

namespace brindle {

// Placeholder until the container and detection code arrives.
void AnalyseImage(Session& s) {
  s.Disk.EntryCount = ReadDecb(s);
  s.CurrentEntryIndex = s.Disk.EntryCount;
}

}  // namespace brindle
