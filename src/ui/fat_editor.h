// The allocation-bitmap editor: a modal dialog showing, one character per
// sector, the DragonDOS bitmap as read (ORIGINAL) above the one rebuilt from
// the directory (CORRECT), with the sectors where they differ marked. Only
// the ORIGINAL line takes input: "0" and "1" over its bits, or the CORRECT
// line copied over it. OK stores the ORIGINAL line as the image's bitmap
// (written by the next save), after asking when it would mark free a sector
// that a live file uses; Cancel changes nothing. Any other image opens the
// dialog empty.
#pragma once

#include <QDialog>

#include "view/bitmap_editor.h"

class QPlainTextEdit;

namespace brindle {

class Session;

class FatEditor : public QDialog {
  Q_OBJECT
 public:
  FatEditor(Session& session, QWidget* owner);

  // The editor's text box, for tests.
  QPlainTextEdit* text() const { return text_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showLines(int column);
  // Moves a caret outside the ORIGINAL line to the same column of it.
  void keepCaretInOriginal();
  void accept() override;

  Session& session_;
  BitmapEditorModel model_;
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace brindle
