/*
 * Maps each ViewText kind to its wording by passing the English and Spanish texts, together with
 * the language state, to Tr.
 */
#include "view/view_texts.h"

#include "core/ui_text.h"

namespace brindle {

// Count, or any value outside the enumerators, falls through the switch and gives an empty view.
std::string_view ViewTextOf(ViewText text, const LanguageState& language) {
  switch (text) {
    case ViewText::Track:
      return Tr(language, "Track ", "Pista ");
    case ViewText::CurrentFile:
      return Tr(language, "Current file", "Archivo actual");
    case ViewText::OverlappingSectors:
      return Tr(language, "Overlapping sectors", "Sectores Solapados");
    case ViewText::UsedSectors:
      return Tr(language, "Used sectors", "Sectores Usados");
    case ViewText::WronglyFree:
      return Tr(language, "Sectors or granules wrongly free in the FAT",
                "Sectores o Granulos FAT incorrectamente libres");
    case ViewText::FreeSectors:
      return Tr(language, "Free sectors", "Sectores Libres");
    case ViewText::DamagedSectors:
      // The literals are split right after each hex escape, because an escape keeps consuming hex
      // digits and letters such as a and d that follow would otherwise join it.
      return Tr(language, "Damaged sectors, as reported when the image was read",
                "Sectores da\xF1"
                "ados, seg\xFA"
                "n el informe de la lectura");
    case ViewText::FreesLiveSectors:
      return Tr(language, "The new bitmap marks free sectors that these files use:",
                "El nuevo mapa marca como libres sectores que usan estos archivos:");
    case ViewText::AndMoreBefore:
      // AndMoreBefore and AndMoreAfter carry their own spaces, so a caller puts the count between
      // them with nothing added.
      return Tr(language, "and ", "y ");
    case ViewText::AndMoreAfter:
      return Tr(language, " more", " m\xE1s");
    case ViewText::MarkFreeAnyway:
      return Tr(language,
                "The next file written to the disk may overwrite them. Mark them free anyway?",
                "El pr\xF3ximo archivo que se grabe en el disco puede sobrescribirlos. \xBF"
                "Marcarlos como libres de todos modos?");
    case ViewText::Count:
      break;
  }
  // Reached only for Count or an out-of-range value.
  return {};
}

}  // namespace brindle
