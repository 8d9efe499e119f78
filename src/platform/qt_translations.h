// Qt's own texts (the buttons of message boxes, the file dialogs) in the
// language the user chose: Qt's translations for Spanish are loaded from the
// folder Qt keeps them in when they are installed; without them Qt's texts
// stay in English and nothing else changes.
#pragma once

#include "core/ui_text.h"

namespace brindle {

// Installs Qt's translations for language (or removes them for English).
// True when Qt's texts now follow language.
bool FollowLanguageInQtTexts(UiLanguage language);

}  // namespace brindle
