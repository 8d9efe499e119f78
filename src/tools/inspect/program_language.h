// The language image-inspect speaks: the program's own, as it stands at the
// program's first start (the default settings text and the language section
// its CurrentLanguage names), so that every message the engine shows is the
// program's text and not an empty entry of the message table.
#pragma once

#include "core/session.h"

namespace brindle::inspect {

// Fills the session's message table and language state as the program's
// first start does.
void UseProgramLanguage(Session& s);

}  // namespace brindle::inspect
