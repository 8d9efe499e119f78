// The tabbed options dialog (object name frmOptions): four tabs whose pages
// hold only sample frames, and the buttons OK, Cancel and Apply, which say
// that the options are yet to be placed there. It reads and stores no
// setting. Its texts, in the chosen language, and its tab order come from
// settings/tabbed_options.h; its messages go through the session's
// Prompter with the program's name as title.
//
// Controls keep their names: the tab strip tbsOptions (each tab's key is
// its tab data), the pages picOptions0 .. picOptions3, the frames
// fraSample2 .. fraSample4 and the buttons cmdOK, cmdCancel and cmdApply.
#pragma once

#include <QDialog>

#include "core/session.h"

class QTabWidget;

namespace brindle {

class TabbedOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TabbedOptionsDialog(Session& session, QWidget* parent = nullptr);

  // Opens a fresh dialog modally, centred on the screen.
  static void Open(Session& session, QWidget* parent);

  QTabWidget* tabs() const { return tabs_; }

  // Handlers, named after their controls.
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdApply_Click();

 protected:
  // Ctrl+Tab, wherever the focus is in the window, selects the next tab.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Session& session_;
  QTabWidget* tabs_ = nullptr;
};

}  // namespace brindle
