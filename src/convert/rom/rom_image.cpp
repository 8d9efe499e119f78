/*
 * Converts a ROM pack between its CCC and PAK images, choosing the direction from the file name,
 * and gives the message text for a refused image. ConvertCccPak asks IsCccName for the direction,
 * builds or strips the 4-byte header and 35-byte trailer, and only on success rewrites the
 * caller's name through RomOutputName.
 */
#include "convert/rom/rom_image.h"

#include "core/text.h"
#include "core/ui_text.h"

namespace brindle {

std::string RomProblemText(RomProblem problem, const LanguageState& language) {
  switch (problem) {
    case RomProblem::ShortPak:
      return std::string(Tr(language,
                            "This is not a PAK image: it is too short to hold any ROM bytes besides "
                            "its 4-byte header and 35-byte trailer. Nothing was converted.",
                            "Esto no es una imagen PAK: es demasiado corta para contener bytes de ROM "
                            "adem\xE1s de su cabecera de 4 bytes y su cola de 35 bytes. No se convirti\xF3 nada."));
    // Count is not a problem kind, so it falls through to the empty text.
    case RomProblem::Count:
      break;
  }
  return {};
}

bool IsCccName(std::string_view name) {
  return name.size() >= 3 && UpperAscii(std::string(name.substr(name.size() - 3))) == "CCC";
}

std::string RomOutputName(std::string_view name) {
  // The extension is searched only after the last "/": for "disks/v1.2/ROM" the last "." lies
  // before fileStart, so the name stays unchanged.
  const std::size_t fileStart = name.find_last_of('/') == std::string_view::npos
                                    ? 0
                                    : name.find_last_of('/') + 1;
  const std::size_t dot = name.find_last_of('.');
  std::string out(name);
  if (dot == std::string_view::npos || dot < fileStart) return out;
  out.resize(dot);
  out += IsCccName(name) ? ".PAK" : ".CCC";
  return out;
}

Bytes ConvertCccPak(std::string_view data, std::string& name, std::vector<RomProblem>& problems) {
  const bool toPak = IsCccName(name);
  Bytes out;
  if (toPak) {
    const std::size_t n = data.size();
    out.reserve(n + kPakFrameSize);
    // Only the low 16 bits of the length are stored: 0x12345 bytes give 0x45, 0x23, and the higher
    // bits are lost.
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>((n >> 8) & 0xFF));
    out.push_back('\0');
    out.push_back(static_cast<char>(kPakMark));
    out.append(data);
    // 34 zero bytes plus the mark make the 35-byte trailer.
    out.append(kPakTrailerSize - 1, '\0');
    out.push_back(static_cast<char>(kPakMark));
  } else {
    // A 39-byte image holds only the frame and is refused with name left as it was; 40 bytes give
    // one ROM byte.
    if (data.size() <= kPakFrameSize) {
      problems.push_back(RomProblem::ShortPak);
      return {};
    }
    // Skips the 4-byte header and drops the 35-byte trailer: 50 bytes give bytes 4 to 14.
    out.assign(data.substr(kPakHeaderSize, data.size() - kPakFrameSize));
  }
  name = RomOutputName(name);
  return out;
}

}  // namespace brindle
