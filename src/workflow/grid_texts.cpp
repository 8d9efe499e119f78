/*
 * Gives each directory-grid caption or sorting text kind its English or Spanish wording, as chosen
 * for the language state by Tr.
 */
#include "workflow/grid_texts.h"

#include "core/ui_text.h"

namespace brindle {

std::string GridTextOf(GridText kind, const LanguageState& language) {
  // Turns Tr's view into a std::string, so the returned text owns its own characters.
  const auto text = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  switch (kind) {
    case GridText::kTracksTimes:
      return text(" Tracks X ", " Pistas X ");
    case GridText::kSectorsPerTrackMakes:
      return text(" SecXTracks = ", " SecXPista = ");
    case GridText::kSectorsMake:
      return text(" Sectors = ", " Sectores = ");
    case GridText::kImageHolds:
      return text(" SecXTracks; the image holds ", " SecXPista; la imagen tiene ");
    case GridText::kSortAgainLosesChanges:
      // The Spanish literal is split after \xED because a hex escape takes in every hex digit
      // after it, and the next letter "a" would otherwise be read as part of it.
      return text(
          "Sorting this column ascending again takes the third click on its header, which "
          "reads the image again and would lose its unsaved changes. Nothing was changed; "
          "save the image first.",
          "Volver a ordenar esta columna de forma ascendente requiere el tercer clic en su "
          "cabecera, que vuelve a leer la imagen y perder\xED"
          "a sus cambios sin grabar. No "
          "se ha cambiado nada; grabe antes la imagen.");
    case GridText::Count:
      break;
  }
  // Count and any value outside the listed kinds get an empty string.
  return {};
}

}  // namespace brindle
