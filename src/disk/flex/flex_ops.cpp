#include "disk/flex/flex_ops.h"

#include "core/ui_text.h"
#include "disk/readers.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

std::string FlexImageRefusal(const Session& s) {
  return std::string(Tr(s.Language, "FLEX images are read-only: nothing can be changed in them.",
                        "Las im\xE1genes FLEX son solo de lectura: no se puede modificar nada en "
                        "ellas."));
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
    .UsedBytes = AllocUnitBytes,
    .AllocationText = NoText,
    .AttributeText = FlexAttributeText,
};

}  // namespace brindle
