// The context-menu commands of the main window (view, edit, convert, copy,
// delete). Until they are built, choosing one does nothing.
#include "ui/principal.h"

namespace brindle {

void Principal::PopMenu_Click(int /*index*/) {}

}  // namespace brindle
