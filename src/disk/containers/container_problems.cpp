/*
 * Words container findings in English or Spanish, with non-ASCII letters as Windows-1252 escapes.
 * ContainerProblemText gives one text per kind, and JvcText builds the whole message for both JVC
 * kinds. ContainerMessage then joins the findings of one reading. A JVC finding's message stands
 * alone. DMK lines are gathered under one heading. Every other kind adds nothing to the message.
 */
#include "disk/containers/container_problems.h"

#include <string_view>

namespace brindle {

namespace {

std::string Pick(UiLanguage language, std::string_view english, std::string_view spanish) {
  return std::string(Tr(language, english, spanish));
}

// These are the four kinds ContainerMessage gathers under the DMK heading. NotSavedOverItsFile and
// DmkKeepsNoVdkHeader also concern DMK, but they are left out because they arise at save time.
bool IsDmkLine(ContainerProblem p) {
  return p == ContainerProblem::DmkHeaderUnusable || p == ContainerProblem::DmkFileCut ||
         p == ContainerProblem::DmkSlotLayout || p == ContainerProblem::DmkSectorsMissing;
}

// For JvcSectorSize, Number is the header's size code; for any other kind passed here, it is the
// first sector number. Both texts end with the same closing sentence.
std::string JvcText(const ContainerFinding& f, UiLanguage language) {
  const bool spanish = language == UiLanguage::Spanish;
  const std::string closing =
      Pick(language, " The image is shown without a directory and cannot be changed.",
           " La imagen se muestra sin directorio y no se puede modificar.");
  if (f.Problem == ContainerProblem::JvcSectorSize) {
    const std::int64_t code = f.Number;
    // A size code n means 128 << n bytes, so code 1 gives 256 and code 3 gives 1024. Codes outside
    // 0..7 are shown as "?", which also keeps the shift in range, while the raw code is still
    // printed.
    const std::string size = code >= 0 && code <= 7 ? std::to_string(128 << code) : "?";
    // The Spanish literal is split after \xF3 because a hex escape would otherwise swallow the
    // following "d" as another hex digit.
    if (spanish)
      return "El encabezado JVC de esta imagen indica sectores de " + size +
             " bytes (c\xF3"
             "digo de tama\xF1o " +
             std::to_string(code) + "); solo se leen im\xE1genes de sectores de 256 bytes." +
             closing;
    return "The JVC header of this image gives sectors of " + size + " bytes (size code " +
           std::to_string(code) + "); only images of 256-byte sectors can be read." + closing;
  }
  const std::string first = std::to_string(f.Number);
  if (spanish)
    return "El encabezado JVC de esta imagen numera sus sectores desde " + first +
           "; solo se leen im\xE1genes cuyos sectores se numeran desde 1." + closing;
  return "The JVC header of this image numbers its sectors from " + first +
         "; only images whose sectors are numbered from 1 can be read." + closing;
}

}  // namespace

std::string ContainerProblemText(const ContainerFinding& f, UiLanguage language) {
  const auto t = [language](std::string_view english, std::string_view spanish) {
    return Pick(language, english, spanish);
  };
  switch (f.Problem) {
    case ContainerProblem::VdkCompressed:
      return t("The VDK image is compressed; it can be viewed but not changed.",
               "La imagen VDK est\xE1 comprimida; se puede ver pero no modificar.");
    case ContainerProblem::JvcSectorSize:
    case ContainerProblem::JvcFirstSector:
      return JvcText(f, language);
    case ContainerProblem::DmkHeaderUnusable:
      return t(
          "Its header does not describe a usable track layout; it was read as 35 tracks of 6,400 "
          "bytes.",
          "Su encabezado no describe una disposici\xF3n de tracks utilizable; se ley\xF3 como 35 "
          "tracks de 6.400 bytes.");
    // With Number 30 and Of 40, this reads "The file ends after 30 of its 40 track records."
    case ContainerProblem::DmkFileCut:
      return t("The file ends after ", "El archivo termina despu\xE9s de ") +
             std::to_string(f.Number) + t(" of its ", " de sus ") + std::to_string(f.Of) +
             t(" track records.", " registros de track.");
    case ContainerProblem::DmkSlotLayout:
      return std::to_string(f.Number) +
             t(" track(s) had no readable sector IDs and were read by the standard sector "
               "positions.",
               " track(s) sin identificadores de sector legibles se leyeron por las posiciones "
               "normales de los sectores.");
    case ContainerProblem::DmkSectorsMissing: {
      std::string place = t("track ", "track ") + std::to_string(f.Track);
      // Side is -1 on a one-sided image, so the side is left out of the place.
      if (f.Side >= 0) place += t(", side ", ", cara ") + std::to_string(f.Side);
      return std::to_string(f.Number) +
             t(" sector(s) could not be found (the first: ",
               " sector(es) no se encontraron (el primero: ") +
             place + t(", sector ", ", sector ") + std::to_string(f.Sector) +
             t("); they read as zeros.", "); se leen como ceros.");
    }
    case ContainerProblem::NotSavedOverItsFile:
      // Only a DMK file is converted when it is read.
      return t(
          "A DMK image cannot be saved over its file; use Save As to write its sectors to a "
          "new file.",
          "Una imagen DMK no se puede guardar sobre su archivo; use Guardar como para "
          "escribir sus sectores en un archivo nuevo.");
    case ContainerProblem::DmkKeepsNoVdkHeader:
      return t(
          "A DMK image is saved as plain sectors and keeps no VDK header; "
          "save it as a plain image first and give that one a header.",
          "Una imagen DMK se guarda como sectores sin cabecera VDK; "
          "gu\xE1rdela primero como imagen simple y d\xE9le a esa una cabecera.");
    // The literal breaks after \xED because the "a" that follows is a hex digit and would join the
    // escape.
    case ContainerProblem::JvcHeaderStays:
      return t(
          "This image has a JVC header, which tells its geometry; it cannot be "
          "replaced by a VDK header.",
          "Esta imagen tiene una cabecera JVC, que indica su geometr\xED"
          "a; no se "
          "puede sustituir por una cabecera VDK.");
    // Count is not a kind, so it falls through to the empty string below.
    case ContainerProblem::Count:
      break;
  }
  return {};
}

// The first JVC finding returns its own message at once, and any DMK lines gathered before it are
// dropped.
std::string ContainerMessage(const std::vector<ContainerFinding>& findings,
                             const LanguageState& language) {
  const UiLanguage ui = UiLanguageOf(language);
  std::string dmkLines;
  for (const ContainerFinding& f : findings) {
    if (f.Problem == ContainerProblem::JvcSectorSize ||
        f.Problem == ContainerProblem::JvcFirstSector)
      return ContainerProblemText(f, ui);
    if (!IsDmkLine(f.Problem)) continue;
    // Lines are separated by CRLF, with none before the first.
    if (!dmkLines.empty()) dmkLines += "\r\n";
    dmkLines += ContainerProblemText(f, ui);
  }
  // A reading with only VdkCompressed or save-time kinds gives "", so no message is shown.
  if (dmkLines.empty()) return {};
  return Pick(ui, "DMK image:\r\n", "Imagen DMK:\r\n") + dmkLines;
}

// VdkCompressed only refuses changes, while both JVC kinds refuse changes and also leave the
// sectors unread.
bool RefusesWrites(ContainerProblem problem) {
  return problem == ContainerProblem::VdkCompressed || LeavesSectorsUnread(problem);
}

bool LeavesSectorsUnread(ContainerProblem problem) {
  return problem == ContainerProblem::JvcSectorSize || problem == ContainerProblem::JvcFirstSector;
}

}  // namespace brindle
