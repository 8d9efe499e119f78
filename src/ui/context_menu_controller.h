// The context commands of the main window (view, edit, convert, copy,
// delete) over both lists, the PC file list and the directory grid: the
// context menu's captions as it opens, the entry points of both lists (right
// button, Delete key, drag and drop), and what the command runner sees of
// the window.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_host.h"
#include "commands/command_names.h"
#include "core/program_launcher.h"
#include "core/session.h"
#include "platform/progress_dialog.h"
#include "ui/window_panels.h"

class QWidget;

namespace brindle {

class CommandRunner;
class WindowMenus;

class ContextMenuController : public QObject, private CommandHost {
  Q_OBJECT
 public:
  // Connects itself to the context menu's entries and to both lists' entry
  // points; window is the parent of the viewer windows it opens.
  ContextMenuController(Session& session, const WindowPanels& panels, WindowMenus& menus,
                        ProgramLauncher& launcher, QWidget& window, StartProgress startProgress);
  ~ContextMenuController() override;

  // Gets the context menu ready for the list of origin (kPcListOrigin or
  // kGridOrigin): sets the origin, writes the captions for that list's
  // selection and enables the conversion entries that run from it. False
  // when the list has nothing selected to work on (no menu opens).
  bool prepare(int origin);
  // The list the commands work on: kPcListOrigin or kGridOrigin.
  int origin() const { return origin_; }
  // Runs what a context-menu entry, or an entry of its conversion submenu,
  // says, for the list of origin.
  void run(ContextEntry entry);
  void runConversion(ConversionEntry entry);
  // The runner of the commands.
  CommandRunner& runner() { return *runner_; }

  // The lists' own entry points to the same commands: the right button
  // opens the menu over the list, the Delete key deletes, and what is
  // dropped from the other list (source names it) is copied.
  void pcListMenuAsked(QPoint at);
  void pcListKeyReleased(int key);
  void droppedOnPcList(const QString& source);
  void gridMenuAsked(QPoint at);
  void gridKeyReleased(int key);
  void droppedOnGrid(const QString& source);

 private:
  // Runs an entry for the list of origin, without the menu.
  void runFrom(int origin, ContextEntry entry);

  // --- CommandHost: what the context commands see of the window -----------
  std::string pcFolder() override;
  std::vector<std::string> selectedPcFiles() override;
  std::vector<int> selectedRecords() override;
  void refreshPcList() override;
  void refillGrid() override;
  void viewFile(const std::string& path) override;
  std::string conversionCaption(ConversionEntry entry) override;
  std::unique_ptr<Progress> startProgress(const std::string& label) override;
  void imageRestored() override;
  // The image shown afresh after a command; `changed` notes a change of
  // the records too.
  void showImageAfterCommand(bool changed);

  Session& session_;
  WindowPanels panels_;
  WindowMenus& menus_;
  QWidget& window_;
  StartProgress startProgress_;
  std::unique_ptr<CommandRunner> runner_;
  int origin_ = kPcListOrigin;
};

}  // namespace brindle
