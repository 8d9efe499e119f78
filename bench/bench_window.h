// The main window of the benchmarks that measure it, on the offscreen
// platform: started and shown over a folder of the benchmark's files, its
// settings in a folder of their own so that no run sees another's choices.
#pragma once

#include <QApplication>
#include <QSize>
#include <QString>
#include <cstdlib>
#include <filesystem>

#include "bench_app.h"
#include "core/prompter.h"
#include "ui/pc_browser_panel.h"
#include "ui/principal.h"

namespace brindle::bench {

// A new window whose settings live in settingsFolder (under the temporary
// folder), of the given size (the window's own when empty), showing folder
// in its PC list. Every question takes its first choice (an empty answer to
// the drive question, its default, picks the OS-9 part). The window is kept
// to the end of the process, as the application is.
inline Principal* StartedWindow(const char* settingsFolder, const std::filesystem::path& folder,
                                QSize size = {}) {
  App();
  const std::filesystem::path settings = std::filesystem::temp_directory_path() / settingsFolder;
  std::filesystem::create_directories(settings);
  setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
  static FirstChoicePrompter prompter;
  auto* w = new Principal(prompter);
  w->start();
  if (size.isValid()) w->resize(size);
  w->show();
  w->pcBrowser()->showFolder(QString::fromStdString(folder.string()));
  QApplication::processEvents();
  return w;
}

}  // namespace brindle::bench
