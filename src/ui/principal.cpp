#include "ui/principal.h"

#include "core/version.h"

namespace brindle {

Principal::Principal(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QString("Brindlemark Version: ") + kVersionText);
  resize(1000, 700);
}

}  // namespace brindle
