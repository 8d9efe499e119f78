// The language loader: applies the settings file to the main window.
//
// LoadLanguage reads the settings file again (it does not go through the
// settings store), restores the remembered choices of the option lists,
// takes the grid's column settings and colours from the general keys, and
// from the chosen language section sets every caption, menu entry, list
// entry and grid header and fills the message table. It runs at start-up
// and whenever the user picks a language.
//
// The rules, for every line of the file in order:
//   - a line that contains "Audio Convert" ends the language section (the
//     audio dialog's captions follow that marker); empty lines and comment
//     lines (starting with "'") are skipped;
//   - the general keys below apply wherever they stand;
//   - a line starting with "[" ends the section, a line starting with
//     "[Section]" starts (or re-opens) it;
//   - inside the section: ColumnsHeader, the "Mensaje" lines (counted in
//     file order: the n-th fills Messages[n]; the key's digits play no part),
//     the three lists, the menus, and any other key is the caption of the
//     control of that name.
// A text the section does not give, or gives empty (a section missing from
// the file, or an empty section name, gives none), is the built-in English
// one (BuiltInEnglishTexts), so that no caption, menu entry or message is
// empty or left in the previous language. The Language menu is built from
// Languages (the built-in languages when the file has no such key) whatever
// section applies, its captions from the section's LanguageMenu line where
// it gives them, else the section names; the entry of the chosen section is
// checked, none when no entry names it.
//
// For the main window: every control, menu and list the loader addresses is
// reached by name through LanguageSink. Names are Windows-1252 bytes as they
// stand in the file; controls are matched without regard to case (the key
// "ColumnsMenu" reaches a menu called "columnsMenu"). The default text
// addresses:
//   captions (setCaption): Label1 .. Label10, SaveBtn, UndoBtn, VerBorrados,
//     VerContinuaciones (a user's file may name any other control: a name
//     that is no control is ignored by the sink);
//   menus (entries by position, "-" is a separator line):
//     MainMenu     the three top-level menus (Files, Options, Help);
//     FilesMenu    the nine File menu entries;
//     OptionsMenu  the first two Options entries (Language, Colours);
//     LanguageMenu one entry per name of Languages; the base text is the
//                  section name, the caption its translation; the chosen
//                  one is checked;
//     HelpMenu     three entries;
//     ColumnsMenu  the 18 long column names;
//     PopMenu      the eight context-menu entries (base texts);
//     ConvMenu     the conversion submenu (11 English, 10 Spanish entries);
//   lists (combo boxes with an edit field):
//     DirPattern   file patterns; selected from MuestraActual (its selection
//                  handler runs and does its work even while busy);
//     Anchos       line widths; its edit text set from AnchoActual;
//     VerAsc       BASIC view; selected from VerAscActual;
//     "Opci\xF3nChar" (OpciónChar) character set; selected from
//                  OpciónCharActual (selection only, its entries are fixed);
//   the grid ListDirec: the alternate-row background (Colors entry 0) and
//     the column headers.
// The remembered positions (MuestraActual, VerAscActual, OpciónCharActual in
// [General]) are applied before the language section fills the lists, so
// the lists should hold their design entries before the first load; a
// position outside a list is ignored.
#pragma once

#include <string>
#include <string_view>

#include "core/session.h"

namespace brindle {

// The list names of the main window, as the loader passes them.
inline constexpr std::string_view kPatternList = "DirPattern";
inline constexpr std::string_view kWidthList = "Anchos";
inline constexpr std::string_view kBasicViewList = "VerAsc";
inline constexpr std::string_view kCharSetList = "Opci\xF3nChar";
inline constexpr std::string_view kLanguageMenu = "LanguageMenu";

// What the loader needs of the main window. All texts are Windows-1252
// bytes. The loader calls these in file order; it checks every position
// against the counts it is given (adding entries first where a menu or list
// is too short), so an implementation never sees an index outside its menus
// or lists.
class LanguageSink {
 public:
  virtual ~LanguageSink() = default;

  // The loader runs between these two calls: the window's busy flag is set
  // meanwhile, so that the preview's option lists ignore the selections the
  // loader makes. The grid headers are set after endLoad.
  virtual void beginLoad() = 0;
  virtual void endLoad() = 0;

  // Sets both the caption and the base text (kept beside the caption for the
  // handlers that decorate it) of the control with this name. A name that is
  // no control of the window is ignored.
  virtual void setCaption(std::string_view control, std::string_view text) = 0;

  // The number of entries of the menu with this name, or -1 when the window
  // has no such menu.
  virtual int menuEntryCount(std::string_view menu) = 0;
  // Appends an empty entry to the menu.
  virtual void addMenuEntry(std::string_view menu) = 0;
  // Sets entry index's caption and base text ("-" makes it a separator).
  virtual void setMenuEntry(std::string_view menu, int index, std::string_view caption,
                            std::string_view baseText) = 0;
  virtual void setMenuEntryChecked(std::string_view menu, int index, bool checked) = 0;
  // The language's list for the menu ended after `count` entries: entries
  // past them that an earlier language's longer list added go away. The
  // menu's own designed entries stay, with the texts they last had.
  virtual void endMenuEntries(std::string_view /*menu*/, int /*count*/) {}

  // The number of entries of the list with this name (-1 when there is none)
  // and the text of its edit field.
  virtual int listCount(std::string_view list) = 0;
  virtual std::string listText(std::string_view list) = 0;
  // The text of entry index (empty when there is no such entry).
  virtual std::string listEntryText(std::string_view list, int index) = 0;
  // Selects entry position; the list's selection handler runs at once.
  virtual void selectListEntry(std::string_view list, int position) = 0;
  // Sets the text of the list's edit field.
  virtual void setListText(std::string_view list, std::string_view text) = 0;
  // Replaces the text of entry index without touching the edit field or
  // the selection.
  virtual void replaceListEntry(std::string_view list, int index, std::string_view text) = 0;
  virtual void addListEntry(std::string_view list, std::string_view text) = 0;

  // The grid: background of every other row, number of columns (0 until its
  // first fill), and its headers (column counted from 1). The loader calls
  // suspendGridRedraw before setting the headers; the grid's next fill
  // redraws it.
  virtual void setAlternateRowColor(long color) = 0;
  virtual int gridColumnCount() = 0;
  virtual void suspendGridRedraw() = 0;
  virtual void setColumnHeader(int column, std::string_view text) = 0;
};

// Applies the settings file at session.SettingsPath for the language
// section named section (Windows-1252). Fills session.Messages and
// session.Language. Returns false, having applied nothing, when the file
// cannot be read (the settings store reports that); shows no messages.
bool LoadLanguage(Session& session, LanguageSink& window, std::string_view section);

// The same on the text of a settings file.
void ApplyLanguage(Session& session, LanguageSink& window, std::string_view fileText,
                   std::string_view section);

}  // namespace brindle
