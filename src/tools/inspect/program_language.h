// The language image-inspect speaks: the program's own, as it stands at the
// program's first start (the default settings text and the language section
// its CurrentLanguage names), so that every message the engine shows is the
// program's text and not an empty entry of the message table.
#pragma once

#include <string>

#include "core/session.h"

namespace brindle::inspect {

// Fills the session's message table and language state as the program's
// first start does, or in the language section chosen with ChooseLanguage.
void UseProgramLanguage(Session& s);

// The language section to speak in place of the first start's
// ("--language Spanish" before the subcommand).
void ChooseLanguage(const std::string& section);

}  // namespace brindle::inspect
