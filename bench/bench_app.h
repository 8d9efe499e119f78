// The one application object of the benchmarks that need widgets, on the
// offscreen platform.
#pragma once

#include <QApplication>

namespace brindle::bench {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "brindle_bench";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: the benchmark library exits without
  // unwinding the widgets' world.
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace brindle::bench
