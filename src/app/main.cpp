#include <QApplication>

#include "ui/principal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  brindle::Principal window;
  window.show();
  return app.exec();
}
