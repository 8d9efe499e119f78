// The preview panel of the main window (Archivo). Until the preview is built
// the panel stays empty.
#include <QFrame>

#include "ui/principal.h"

namespace brindle {

void Principal::ShowPreview(bool /*reset*/, int /*fileType*/) { archivo_->update(); }

}  // namespace brindle
