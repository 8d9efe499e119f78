// The panels the main window is composed of, each owning its controls: the
// PC browser, the directory with its grid and totals, the preview, the
// sector view and the disk map. The window builds them; the parts of the
// window that work across panels (the language's controls, the File menu,
// the context commands) reach them through this.
#pragma once

namespace brindle {

class DirectoryPanel;
class DiskMapPanel;
class PcBrowserPanel;
class PreviewPanel;
class SectorPanel;

struct WindowPanels {
  PcBrowserPanel* PcBrowser = nullptr;
  DirectoryPanel* Directory = nullptr;
  PreviewPanel* Preview = nullptr;
  SectorPanel* Sectors = nullptr;
  DiskMapPanel* Map = nullptr;
};

}  // namespace brindle
