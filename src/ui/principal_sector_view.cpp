// The sector dump of the main window (Sectores). Until the sector editor is
// built the panel stays empty.
#include <QFrame>

#include "ui/principal.h"

namespace brindle {

void Principal::ShowSector(bool /*reset*/) { sectores_->update(); }

}  // namespace brindle
