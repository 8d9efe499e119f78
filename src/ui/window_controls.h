// The main window's controls as the settings file names them: the registry
// of every panel's captions and lists, and the menus. The language loader
// talks to this object: it sets captions, menu entries, list entries and the
// grid's headers by name, and the panels follow the language once a load
// ends. Names are the controls' object names ("Label3", "File1",
// "ListDirec", "Opci\xF3nChar"), Windows-1252 as the settings file writes
// them.
#pragma once

#include <string>
#include <string_view>

#include "core/language_state.h"
#include "settings/language_loader.h"
#include "ui/control_registry.h"
#include "ui/window_panels.h"

class QMainWindow;

namespace brindle {

class WindowMenus;

class WindowControls : public LanguageSink {
 public:
  // Builds the window's menus into its menu bar; the language is the one
  // the session follows.
  WindowControls(QMainWindow& window, const LanguageState& language);

  // The panels the loader reaches beyond their named controls (the grid,
  // and what follows the language), once the window has built them.
  void setPanels(const WindowPanels& panels) { panels_ = panels; }

  ControlRegistry& registry() { return registry_; }
  const ControlRegistry& registry() const { return registry_; }
  WindowMenus& menus() const { return *menus_; }

  // --- LanguageSink ---------------------------------------------------------
  // While a load runs the preview's option lists ignore the selections the
  // loader makes; when it ends, Qt's own texts and the panels' own texts
  // follow the language.
  void beginLoad() override;
  void endLoad() override;
  void setCaption(std::string_view control, std::string_view text) override;
  int menuEntryCount(std::string_view menu) override;
  void addMenuEntry(std::string_view menu) override;
  void setMenuEntry(std::string_view menu, int index, std::string_view caption,
                    std::string_view baseText) override;
  void setMenuEntryChecked(std::string_view menu, int index, bool checked) override;
  void endMenuEntries(std::string_view menu, int count) override;
  int listCount(std::string_view list) override;
  std::string listText(std::string_view list) override;
  std::string listEntryText(std::string_view list, int index) override;
  void selectListEntry(std::string_view list, int position) override;
  void setListText(std::string_view list, std::string_view text) override;
  void replaceListEntry(std::string_view list, int index, std::string_view text) override;
  void addListEntry(std::string_view list, std::string_view text) override;
  void setAlternateRowColor(long color) override;
  int gridColumnCount() override;
  void suspendGridRedraw() override;
  void setColumnHeader(int column, std::string_view text) override;

 private:
  const LanguageState& language_;
  ControlRegistry registry_;      // every panel's captions and lists, by name
  WindowMenus* menus_ = nullptr;  // owned by the window
  WindowPanels panels_;
};

}  // namespace brindle
