// What the window's own rooms (the PC browser, the help menu, the PC panes)
// report on their own, as kinds with their arguments, and the one function
// that gives their texts in the chosen language. Plain C++: the rooms show
// the text through the prompter.
#pragma once

#include <string>
#include <utility>

#include "core/language_state.h"

namespace brindle {

enum class WindowReport {
  DeviceUnavailable,  // Name: the drive that cannot be shown
  HelpTextMissing,    // Name: the help text; Folder and OtherFolder: where it is looked for
  WebPageNotOpened,   // Name: the page
  DiskTooSmall,       // a virtual disk too small to hold a directory
  ReadingHardDisk,    // what a progress dialog says while a hard-disk file is read
  Count               // not a report: the number of kinds above
};
struct WindowFinding {
  WindowFinding(WindowReport kind, std::string name = {}, std::string folder = {},
                std::string otherFolder = {})
      : Kind(kind),
        Name(std::move(name)),
        Folder(std::move(folder)),
        OtherFolder(std::move(otherFolder)) {}
  WindowReport Kind{};
  std::string Name;         // Windows-1252
  std::string Folder;       // Windows-1252
  std::string OtherFolder;  // Windows-1252
};

// The report's text in the chosen language (Windows-1252).
std::string WindowReportText(const WindowFinding& finding, const LanguageState& language);

}  // namespace brindle
