/*
 * Carries out the language loader's requests, addressed by control name, on the main window.
 * Captions and list operations go to the control registry, and menu requests go to the window's
 * menus. Grid, row-colour and busy requests go to the panels handed over by setPanels. Those
 * panels must be set before any load, because beginLoad, endLoad and the grid calls dereference
 * them directly. A load is bracketed by beginLoad and endLoad. endLoad then switches Qt's texts,
 * the sector view, the disk map and the uncaptioned Options entries to the language held by
 * reference.
 */
#include "ui/window_controls.h"

#include <QMainWindow>

#include "core/text.h"
#include "core/ui_text.h"
#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "platform/qt_translations.h"
#include "ui/directory_panel.h"
#include "ui/disk_map_panel.h"
#include "ui/preview_panel.h"
#include "ui/sector_panel.h"
#include "ui/window_menus.h"

namespace brindle {

// WindowMenus takes the window as its Qt parent, so the window frees the menus. The LanguageState
// is kept by reference and must outlive this object.
WindowControls::WindowControls(QMainWindow& window, const LanguageState& language)
    : language_(language), menus_(new WindowMenus(window, language)) {}

// ---------------------------------------------------------------------------
// Controls addressed by name

void WindowControls::setCaption(std::string_view control, std::string_view text) {
  registry_.setCaption(control, text);
}

int WindowControls::menuEntryCount(std::string_view menu) { return menus_->entryCount(menu); }

void WindowControls::addMenuEntry(std::string_view menu) { menus_->addEntry(menu); }

void WindowControls::setMenuEntry(std::string_view menu, int index, std::string_view caption,
                                  std::string_view base) {
  menus_->setEntry(menu, index, caption, base);
}

void WindowControls::setMenuEntryChecked(std::string_view menu, int index, bool checked) {
  menus_->setEntryChecked(menu, index, checked);
}

// count is only a floor for the removal: WindowMenus::dropEntriesFrom never removes a menu's
// designed entries, and leaves the menu bar alone.
void WindowControls::endMenuEntries(std::string_view menu, int count) {
  menus_->dropEntriesFrom(menu, count);
}

int WindowControls::listCount(std::string_view list) { return registry_.listCount(list); }

std::string WindowControls::listText(std::string_view list) { return registry_.listText(list); }

std::string WindowControls::listEntryText(std::string_view list, int index) {
  return registry_.listEntryText(list, index);
}

void WindowControls::selectListEntry(std::string_view list, int position) {
  registry_.selectListEntry(list, position);
}

void WindowControls::setListText(std::string_view list, std::string_view text) {
  registry_.setListText(list, text);
}

void WindowControls::replaceListEntry(std::string_view list, int index, std::string_view text) {
  registry_.replaceListEntry(list, index, text);
}

void WindowControls::addListEntry(std::string_view list, std::string_view text) {
  registry_.addListEntry(list, text);
}

// Reads panels_.Preview, so setPanels must already have given a preview panel.
void WindowControls::beginLoad() { panels_.Preview->setBusy(true); }

void WindowControls::endLoad() {
  panels_.Preview->setBusy(false);
  // Qt's own buttons and dialogs speak the chosen language too.
  FollowLanguageInQtTexts(UiLanguageOf(language_));
  // The panels follow the language after Qt's texts have been switched.
  panels_.Sectors->followLanguage();
  panels_.Map->followLanguage();
  // The Options entries the language text does not caption.
  menus_->followLanguage(language_);
}

// The loader's long colour is cast to RgbValue unchanged.
void WindowControls::setAlternateRowColor(long color) {
  panels_.Directory->setAlternateRowColor(static_cast<RgbValue>(color));
}

// The count comes from the directory grid itself, not from the settings file.
int WindowControls::gridColumnCount() { return panels_.Directory->grid()->columnCount(); }

// Stops the grid redrawing while the loader rewrites its headers.
void WindowControls::suspendGridRedraw() { panels_.Directory->grid()->setRedraw(false); }

// The column index goes to the grid as given. The text is converted with ToQString.
void WindowControls::setColumnHeader(int column, std::string_view text) {
  panels_.Directory->grid()->setHeaderText(column, ToQString(text));
}

}  // namespace brindle
