// A read-only line box for a text far longer than the box (the allocation
// table's bytes). Until the user reaches into it, the box holds only as
// much of the text as fills it, and so lays out and paints only that; the
// whole text goes in, with the cursor where it was, as soon as the box gets
// the focus, a press of a mouse button or a context menu. What the box
// shows, and what the user can select and copy, are those of the box
// holding the whole text.
#pragma once

#include <QLineEdit>
#include <QString>

namespace brindle {

class LongTextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit LongTextBox(QWidget* parent = nullptr);

  // Shows text from its first character.
  void showText(const QString& text);
  // The whole text shown (text() may hold only its beginning).
  const QString& wholeText() const { return whole_; }
  // Whether the box holds the whole text.
  bool holdsWholeText() const { return QLineEdit::text().size() == whole_.size(); }

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // The beginning of the whole text that fills the box with room to spare,
  // ending before a space; the whole text when none is shorter.
  QString fillingPart() const;
  // Puts the whole text in, keeping the cursor at the start.
  void takeWholeText();
  // Holds the filling part, from its first character.
  void holdFillingPart();
  // Whether the box shows the text from its start, the user being neither
  // in it nor holding a choice of it: then the filling part shows the same.
  bool showsFromTheStart() const;

  QString whole_;
};

}  // namespace brindle
