#include "disk/containers/jvc_container.h"

#include "core/ui_text.h"
#include "disk/geometry.h"

namespace brindle {

bool HasJvcHeader(std::string_view file) {
  const std::size_t rest = file.size() % kSectorSize;
  return rest >= 1 && rest <= kJvcMaxHeaderBytes;
}

JvcHeader JvcHeader::Parse(std::string_view header) {
  JvcHeader h;
  const auto field = [&](std::size_t at, int& value) {
    if (at < header.size() && at < kJvcMaxHeaderBytes) value = ByteAt(header, at);
  };
  field(kSectorsPerTrack, h.SectorsPerTrack);
  field(kSides, h.Sides);
  field(kSectorSizeCode, h.SectorSizeCode);
  field(kFirstSector, h.FirstSector);
  field(kAttribute, h.Attribute);
  return h;
}

Bytes JvcHeader::Build() const {
  const JvcHeader defaults;
  const int fields[] = {SectorsPerTrack, Sides, SectorSizeCode, FirstSector, Attribute};
  const int fallback[] = {defaults.SectorsPerTrack, defaults.Sides, defaults.SectorSizeCode,
                          defaults.FirstSector, defaults.Attribute};
  std::size_t length = 0;
  for (std::size_t k = 0; k < kJvcMaxHeaderBytes; ++k)
    if (fields[k] != fallback[k]) length = k + 1;
  Bytes header;
  for (std::size_t k = 0; k < length; ++k) header += ToChar(static_cast<unsigned>(fields[k]));
  return header;
}

JvcSplit SplitJvc(std::string_view file) {
  JvcSplit j;
  const std::size_t length = file.size() % kSectorSize;
  j.Header = Bytes(file.substr(0, length));
  j.Data = Bytes(file.substr(length));
  static_cast<JvcHeader&>(j) = JvcHeader::Parse(j.Header);
  return j;
}

std::string JvcRefusal(const JvcSplit& jvc, const LanguageState& language) {
  const bool spanish = UiLanguageOf(language) == UiLanguage::Spanish;
  const std::string closing(Tr(language,
                               " The image is shown without a directory and cannot be changed.",
                               " La imagen se muestra sin directorio y no se puede modificar."));
  if (jvc.SectorSizeCode != 1) {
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
