/*
 * Words each DragonRefusal kind in English or Spanish through Tr. The three kinds that name a file
 * put the given name inside the sentence, and the other kinds ignore it.
 */
#include "disk/dragondos/dragon_refusals.h"

#include "core/ui_text.h"

namespace brindle {

std::string DragonRefusalText(DragonRefusal kind, const LanguageState& language,
                              std::string_view name) {
  // The text Tr picks is copied into a std::string, so the pieces can be joined with +.
  const auto text = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  // Copied once, so it can sit between the translated pieces.
  const std::string n(name);
  switch (kind) {
    case DragonRefusal::kLinkOutsideDirectory:
      return text("outside the directory", "fuera del directorio");
    case DragonRefusal::kLinkEntryUsed:
      return text("entry already used", "entrada ya usada");
    case DragonRefusal::kLinkNotContinuation:
      return text("not a continuation entry",
                  "no es de continuaci\xF3"
                  "n");
    case DragonRefusal::kLinkDeletedDifferently:
      return text("deleted differently", "borrado distinto");
    case DragonRefusal::kSectorsPerTrack:
      return text(
          "This DragonDOS disk does not have 18 or 36 sectors per track: it "
          "can be read but not changed.",
          "Este disco DragonDOS no tiene 18 ni 36 sectores por track: se "
          "puede leer pero no modificar.");
    case DragonRefusal::kImageCut:
      return text(
          "The image ends inside its allocation bitmap or directory: it can be "
          "read but not changed.",
          "La imagen termina dentro de su mapa de bits o de su directorio: se "
          "puede leer pero no modificar.");
    case DragonRefusal::kContinuationEdit:
      return text("This is a continuation entry of \"",
                  "Esta es una entrada de continuaci\xF3n de \"") +
             n +
             text("\": edit the file it belongs to.", "\": modifique el fichero al que pertenece.");
    case DragonRefusal::kContinuationDelete:
      return text("This is a continuation entry of \"",
                  "Esta es una entrada de continuaci\xF3n de \"") +
             n +
             text("\": delete the file it belongs to.", "\": borre el archivo al que pertenece.");
    case DragonRefusal::kDamagedEntries:
      return text("The directory entries of ", "Las entradas de directorio de ") + n +
             text(" are damaged: the directory was not rewritten.",
                  " est\xE1n da\xF1"
                  "adas: el directorio no se reescribi\xF3.");
    case DragonRefusal::kSharedContinuation:
      return text(
          "Two files share a continuation entry: the directory was not "
          "rewritten.",
          "Dos archivos comparten una entrada de continuaci\xF3n: el "
          "directorio no se reescribi\xF3.");
    // Count is not a kind and gets the empty string, as does any value outside the enumeration.
    case DragonRefusal::Count:
      break;
  }
  return {};
}

}  // namespace brindle
