// Texts the program shows that the settings file does not hold (refusals,
// damage reports, questions of its own): each exists in English and
// Spanish and follows the language section the user chose. Texts are
// Windows-1252 bytes, as the message table's are.
#pragma once

#include <string>
#include <string_view>

#include "core/language_state.h"

namespace brindle {

enum class UiLanguage { English, Spanish };

// Spanish for the "Spanish" section (and its own names for itself), English
// for every other section, a user's own language included.
UiLanguage UiLanguageOf(const LanguageState& language);

// The English or the Spanish text, as the chosen language asks.
inline std::string_view Tr(UiLanguage language, std::string_view english,
                           std::string_view spanish) {
  return language == UiLanguage::Spanish ? spanish : english;
}
inline std::string_view Tr(const LanguageState& language, std::string_view english,
                           std::string_view spanish) {
  return Tr(UiLanguageOf(language), english, spanish);
}

// Said when a command ran out of memory and was stopped where it stood.
std::string OutOfMemoryText(const LanguageState& language);

}  // namespace brindle
