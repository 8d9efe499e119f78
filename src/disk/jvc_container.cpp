/*
 * Splits a JVC disk file into its header and its sector data and explains why a header cannot be
 * read. The header is the file's remainder over 256 bytes, and each header field takes a default
 * when the header is too short to hold it. JvcRefusal returns an empty string for headers it
 * accepts.
 */
#include "disk/jvc_container.h"

#include "core/ui_text.h"
#include "disk/geometry.h"

namespace brindle {

bool HasJvcHeader(std::string_view file) {
  const std::size_t rest = file.size() % kSectorSize;
  // Example: a 161281-byte file has 1 header byte, while a file that is an exact multiple of 256
  // bytes has none.
  return rest >= 1 && rest <= kJvcMaxHeaderBytes;
}

JvcSplit SplitJvc(std::string_view file) {
  JvcSplit j;
  const std::size_t length = file.size() % kSectorSize;
  j.Header = Bytes(file.substr(0, length));
  j.Data = Bytes(file.substr(length));
  // Any header byte beyond the header's length takes the fallback: 18 sectors per track, 1 side,
  // size code 1, first sector 1 and attribute 0.
  const auto field = [&](std::size_t at, int fallback) {
    return at < length ? static_cast<int>(ByteAt(file, at)) : fallback;
  };
  j.SectorsPerTrack = field(0, 18);
  j.Sides = field(1, 1);
  j.SectorSizeCode = field(2, 1);
  j.FirstSector = field(3, 1);
  j.Attribute = field(4, 0);
  return j;
}

std::string JvcRefusal(const JvcSplit& jvc, const LanguageState& language) {
  const bool spanish = UiLanguageOf(language) == UiLanguage::Spanish;
  const std::string closing(Tr(language,
                               " The image is shown without a directory and cannot be changed.",
                               " La imagen se muestra sin directorio y no se puede modificar."));
  // The size code is checked before the first sector, so only the size is reported when both are
  // unusable.
  if (jvc.SectorSizeCode != 1) {
    // A question mark is shown in place of a size that is not positive.
    const std::string size = jvc.SectorBytes() > 0 ? std::to_string(jvc.SectorBytes()) : "?";
    const std::string code = std::to_string(jvc.SectorSizeCode);
    if (spanish)
      return "El encabezado JVC de esta imagen indica sectores de " + size +
             " bytes (c\xF3"
             "digo de tama\xF1o " +
             code + "); solo se leen im\xE1genes de sectores de 256 bytes." + closing;
    return "The JVC header of this image gives sectors of " + size + " bytes (size code " + code +
           "); only images of 256-byte sectors can be read." + closing;
  }
  if (jvc.FirstSector != 1) {
    const std::string first = std::to_string(jvc.FirstSector);
    if (spanish)
      return "El encabezado JVC de esta imagen numera sus sectores desde " + first +
             "; solo se leen im\xE1genes cuyos sectores se numeran desde 1." + closing;
    return "The JVC header of this image numbers its sectors from " + first +
           "; only images whose sectors are numbered from 1 can be read." + closing;
  }
  return {};
}

}  // namespace brindle
