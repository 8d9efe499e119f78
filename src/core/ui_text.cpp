/*
 * Maps the language section's name to English or Spanish, and words the out-of-memory report
 * through Tr.
 */
#include "core/ui_text.h"

#include "core/text.h"

namespace brindle {

UiLanguage UiLanguageOf(const LanguageState& language) {
  // Only a-z are upper-cased, so a name holding other bytes must equal a listed form byte for
  // byte.
  const std::string name = UpperAscii(language.Section);
  if (name == "SPANISH" || name == "ESPA\xD1OL" || name == "ESPA\xF1OL" || name == "ESPANOL" || name == "CASTELLANO")
    return UiLanguage::Spanish;
  return UiLanguage::English;
}

std::string OutOfMemoryText(const LanguageState& language) {
  return std::string(Tr(language, "There was not enough memory to finish: the command was stopped.",
                        "No hubo memoria suficiente para terminar: se detuvo la orden."));
}

}  // namespace brindle
