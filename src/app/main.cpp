/*
 * Builds the Qt application, its prompter and the main window; a start that fails exits with 1,
 * one that stops without failing exits with 0.
 */
#include <QApplication>

#include "platform/qt_prompter.h"
#include "ui/principal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  brindle::QtPrompter prompter(nullptr, "Brindlemark");
  brindle::Principal window(prompter);
  prompter.setParent(&window);
  // start() runs before show(), so a start that gives up never puts the window on screen or enters
  // the event loop.
  if (!window.start()) return window.startFailed() ? 1 : 0;
  window.show();
  return app.exec();
}
