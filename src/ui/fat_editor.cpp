/*
 * A modal dialog for editing the disk's allocation bitmap, one character per sector, in a
 * read-only text box. The lines come from model_ (a BitmapEditorModel built from the session), and
 * showLines redraws them after every change. eventFilter takes every key first: "0" and "1" go to
 * model_.type, and only keys that move the caret along the ORIGINAL line get through.
 * keepCaretInOriginal pulls any click, drag or focus back to that line. accept asks before freeing
 * sectors of live files, then writes the edited bits into Disk.AllocMap.
 */
#include "ui/fat_editor.h"

#include <algorithm>

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include "core/session.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "disk/dragondos/dragon_allocator.h"

namespace brindle {

namespace {

// Picks the English or the Spanish text by the session's language and converts it as Latin-1, so
// each byte becomes one character.
QString Text(const Session& s, std::string_view english, std::string_view spanish) {
  return QString::fromLatin1(std::string(Tr(s.Language, english, spanish)).c_str());
}

}  // namespace

FatEditor::FatEditor(Session& session, QWidget* owner)
    : QDialog(owner), session_(session), model_(session) {
  setObjectName("FatEditor");
  setWindowTitle(Text(session_, "Fat Editor", "Editor de la FAT"));
  setModal(true);
  auto* grid = new QGridLayout(this);
  auto* help =
      new QLabel(Text(session_,
                      "Change the Original       FOR COCO (Bit=0->Free Bit=1->Used)        "
                      "FOR DRAGON (Bit=0->Used Bit=1->Free)",
                      "Cambie el Original       PARA COCO (Bit=0->Libre Bit=1->Usado)        "
                      "PARA DRAGON (Bit=0->Usado Bit=1->Libre)"),
                 this);
  help->setObjectName("Label2");
  grid->addWidget(help, 0, 0, 1, 2);
  auto* rows = new QLabel(Text(session_, "TRACK:\nSECTOR:\nORIGINAL:\nCORRECT:\nERROR:",
                               "TRACK:\nSECTOR:\nORIGINAL:\nCORRECTO:\nERROR:"),
                          this);
  rows->setObjectName("Label1");
  rows->setAlignment(Qt::AlignTop | Qt::AlignRight);
  grid->addWidget(rows, 1, 0);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName("Text");
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setReadOnly(true);
  // Read-only keeps typed keys from changing the text; keyboard selection still shows the caret
  // and lets it move, and eventFilter does all the editing.
  text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  text_->setContextMenuPolicy(Qt::NoContextMenu);
  text_->setAcceptDrops(false);
  text_->setUndoRedoEnabled(false);
  // With the input method off, keys arrive as key events, which is what eventFilter handles.
  text_->setAttribute(Qt::WA_InputMethodEnabled, false);
  text_->setMinimumSize(716, 98);
  // eventFilter sees the text box's keys and focus before the box does.
  text_->installEventFilter(this);
  // Wherever a click, a drag or a key puts the caret, it ends up in the
  // ORIGINAL line.
  connect(text_, &QPlainTextEdit::cursorPositionChanged, this, [this] { keepCaretInOriginal(); });
  // With the box's fixed font, the five captions line up with the five text lines.
  rows->setFont(text_->font());
  grid->addWidget(text_, 1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* copy = new QPushButton(
      Text(session_, "Copy \"Correct\" to \"Original\"", "Copiar \"Correcto\" a \"Original\""),
      this);
  copy->setObjectName("cmdCopiar");
  // Not auto-default, so Return pressed while a button has focus does not press this button;
  // Return from the text box is passed on and presses OK.
  copy->setAutoDefault(false);
  auto* cancel = new QPushButton(Text(session_, "Cancel", "Cancelar"), this);
  cancel->setObjectName("cmdCancel");
  cancel->setAutoDefault(false);
  auto* ok = new QPushButton(Text(session_, "OK", "Aceptar"), this);
  ok->setObjectName("cmdOK");
  ok->setDefault(true);
  buttons->addWidget(copy);
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  grid->addLayout(buttons, 2, 0, 1, 2);
  connect(copy, &QPushButton::clicked, this, [this] {
    model_.copyCorrect();
    // Keeps the caret's column across the redraw.
    showLines(text_->textCursor().positionInBlock());
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &FatEditor::accept);

  showLines(0);
  text_->setFocus();
}

// Rebuilds the whole text from model_, so it works for any change; an empty model leaves the box
// blank. setPlainText resets the horizontal scroll, so its value is saved first and put back
// afterwards. The caret is placed on the ORIGINAL line at the column clamped to 0..bits; bits
// itself is the spot just past the last bit. For example, with 20 bits, column 25 gives 20.
void FatEditor::showLines(int column) {
  if (model_.empty()) {
    text_->clear();
    return;
  }
  QStringList lines;
  for (const std::string& l : model_.lines()) lines << QString::fromLatin1(l.c_str());
  const int h = text_->horizontalScrollBar()->value();
  text_->setPlainText(lines.join('\n'));
  QTextCursor c(text_->document()->findBlockByNumber(kOriginalLine));
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, std::clamp(column, 0, model_.bits()));
  text_->setTextCursor(c);
  text_->horizontalScrollBar()->setValue(h);
  text_->ensureCursorVisible();
}

// Column 20 is just past the last bit. The column is taken before the move and capped at bits. For
// example, with 20 bits, a click at column 30 of the CORRECT line lands at column 20 of ORIGINAL.
// The early return also ends the loop, because setTextCursor fires cursorPositionChanged again.
void FatEditor::keepCaretInOriginal() {
  if (model_.empty()) return;
  QTextCursor c = text_->textCursor();
  const int column = std::min(c.positionInBlock(), model_.bits());
  if (c.blockNumber() == kOriginalLine && !c.hasSelection() && c.positionInBlock() <= model_.bits())
    return;
  // A fresh cursor has no anchor, so moving to it also drops any selection a drag made.
  QTextCursor to(text_->document()->findBlockByNumber(kOriginalLine));
  to.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
  text_->setTextCursor(to);
}

// Returning true swallows the key. With no bitmap, only Escape, Return, Enter and Tab pass, so the
// dialog can still close.
bool FatEditor::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(event);
      if (model_.empty()) return k->key() != Qt::Key_Escape && k->key() != Qt::Key_Return &&
                                 k->key() != Qt::Key_Enter && k->key() != Qt::Key_Tab;
      const QTextCursor c = text_->textCursor();
      const int column = c.positionInBlock();
      // A bit is typed only over an existing bit (column below bits) and only when model_.type
      // accepts it. The caret then steps right, for example from column 4 to 5. The key is
      // swallowed either way.
      if (k->text() == "0" || k->text() == "1") {
        if (column < model_.bits() && model_.type(column, k->text().at(0).toLatin1()))
          showLines(std::min(column + 1, model_.bits()));
        return true;
      }
      switch (k->key()) {
        case Qt::Key_Left:
          // Left at column 0 and Right at column bits would wrap onto another line, so they are
          // swallowed.
          if (column == 0) return true;
          break;
        case Qt::Key_Right:
          if (column >= model_.bits()) return true;
          break;
        case Qt::Key_Home:
        case Qt::Key_End:
          break;
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
          return false;  // the dialog's own keys
        // Every other key is swallowed, including Up, Down and shortcuts that would edit or
        // select.
        default:
          return true;
      }
      // Checked after the switch, so Shift with Home, End or an arrow is swallowed too.
      if (k->modifiers() & Qt::ShiftModifier) return true;  // no selections
      // End stops just after the last bit rather than at the end of the line.
      if (k->key() == Qt::Key_End) {
        QTextCursor to = c;
        to.setPosition(c.block().position() + model_.bits());
        text_->setTextCursor(to);
        return true;
      }
      return false;
    }
    case QEvent::FocusIn:
      // Focus coming back to the box also puts the caret back on the ORIGINAL line.
      if (watched == text_) keepCaretInOriginal();
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

// Overrides QDialog::accept and is connected to OK. An empty model accepts with nothing stored.
// Escape and Cancel reject, so they never reach the write.
void FatEditor::accept() {
  if (!model_.empty()) {
    // Sectors of live files marked free would go to the next file written:
    // asked first, and No goes back to the editor with nothing stored.
    const std::vector<std::string> files = model_.liveFilesFreed(session_);
    if (!files.empty() &&
        !session_.prompter().yesNoDefaultNo(FreesLiveSectorsQuestion(files, session_.Language),
                                            session_.AppTitle, PromptIcon::Exclamation))
      return;
    // The map is filled before LoadOrSaveDragonBitmap runs with true.
    model_.applyTo(session_.Disk.AllocMap);
    LoadOrSaveDragonBitmap(session_, true);
  }
  QDialog::accept();
}

}  // namespace brindle
