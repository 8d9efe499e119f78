// The disk map of the main window (TrackBlock). Until the map is built the
// panel stays empty.
#include <QFrame>

#include "ui/principal.h"

namespace brindle {

void Principal::DrawDiskMap(bool /*reset*/) { trackBlock_->update(); }

}  // namespace brindle
