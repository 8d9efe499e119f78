#include "disk/flex/flex_ops.h"

#include <algorithm>

#include "core/bytes.h"
#include "core/ui_text.h"
#include "disk/flex/flex_layout.h"
#include "disk/readers.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

std::string FlexImageRefusal(const Session& s) {
  return std::string(Tr(s.Language, "FLEX images are read-only: nothing can be changed in them.",
                        "Las im\xE1genes FLEX son solo de lectura: no se puede modificar nada en "
                        "ellas."));
}

// The free sectors the system information record counts (those of its free
// chain), never more than the data sectors.
std::int64_t FlexFreeSectors(const Session& s) {
  const std::size_t sir = static_cast<std::size_t>(flex::kSirLsn) * kSectorSize;
  const std::int64_t counted = BigEndian16(s.Disk.DiskData, sir + flex::kSirFreeCountByte);
  return std::clamp<std::int64_t>(counted, 0, std::max<std::int64_t>(s.Disk.DataSectors, 0));
}

std::string FlexAttributeText(const DirEntry& e) {
  static const char kLetters[] = "MCRDW";
  std::string out;
  for (int j = 3; j <= 7; ++j)
    if ((e.Attributes >> j) & 1) out += kLetters[j - 3];
  return out;
}

}  // namespace

const FileSystemOps kFlexOps = {
    .Code = kFlex,
    .Name = "FLEX",
    .TitleName = "FLEX/UniFlex",
    .Read = ReadFlex,
    .ImageRefusal = FlexImageRefusal,
    .PutRefusal = WriteRefusalReason,
    .KeptAsRead = "FLEX images are written back unchanged.",
    .KeptAsReadSpanish = "Las im\xE1genes FLEX se graban sin cambios.",
    .CountedSectors = SectorsField,
    .MapFreeSectors = FlexFreeSectors,
    // The sectors the file takes, as its directory entry counts them.
    .UsedBytes = [](const DirEntry& e) { return e.Sectors * kSectorSize; },
    .AllocationText = NoText,
    .AttributeText = FlexAttributeText,
};

}  // namespace brindle
