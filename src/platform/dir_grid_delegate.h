// The directory grid's cell painter and in-place editor: it draws each cell
// (the row's stripe or the cell's own background, its indent, font, colour
// and alignment) and keeps what it drew, so that a cell drawn before is
// copied rather than laid out again; and it makes the editor of a cell and
// ends the edit on Enter, Tab, Esc or when the editor loses the focus.
//
// It reads the cells from the model (dir_grid_model.h) and asks the view it
// works for only what DirGridCellHost names.
#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>

namespace brindle {

struct GridCell;
class DirGridModel;

// What the cell painter asks of the view it paints and edits for. Rows and
// columns count from 0, as the model's do.
class DirGridCellHost {
 public:
  // The background of a row's cells that have none of their own.
  virtual QColor rowFill(int row) const = 0;
  // The editor of a cell; nullptr for a plain line edit.
  virtual QWidget* makeEditor(QWidget* parent, int row, int column) const = 0;
  // The user ends an edit (Enter, Tab, or leaving the editor): true takes
  // the editor's value, false keeps the editor open.
  virtual bool commitEditor(QWidget* editor) = 0;
  // A commit is running (and a refusal it shows may hold the focus).
  virtual bool committingEditor() const = 0;

 protected:
  ~DirGridCellHost() = default;
};

class DirGridDelegate : public QStyledItemDelegate {
 public:
  DirGridDelegate(const DirGridModel& model, DirGridCellHost& host, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override;
  // The editor starts with the cell's text, all of it selected, so that
  // what is typed replaces it (the view selects a line edit's text itself;
  // a list box with an edit field gets the same).
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  // The value reaches the model through the host's commit, after the
  // window's commit handler has accepted it.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

  // The editor open now, nullptr when none.
  QWidget* currentEditor() const { return current_; }
  // Closes the editor, keeping its value or dropping it.
  void finish(QWidget* editor, bool keep);
  // An editor's text: a line edit's, or else its user property's.
  static QString editorText(QWidget* editor);
  // The view is being torn down: an editor that loses the focus as it goes
  // asks it nothing and commits nothing.
  void forgetHost() { hostGone_ = true; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  // Everything that decides a kept cell's pixels.
  struct CellKey {
    QString Text;
    QSize Size;
    int Indent;
    int Align;
    int Elide;
    int State;
    QRgb Fill;
    QRgb Back;
    QRgb Pen;
    bool Bold;
    bool RightToLeft;
    QImage::Format Format;
    bool operator==(const CellKey&) const = default;
    friend size_t qHash(const CellKey& k, size_t seed = 0) {
      return qHashMulti(seed, k.Text, k.Size.width(), k.Size.height(), k.Indent, k.Align,
                        k.Elide, k.State, k.Fill, k.Back, k.Pen, k.Bold, k.RightToLeft,
                        static_cast<int>(k.Format));
    }
  };

  // A cell's text as the style lays it out for drawing: the line (elided
  // when it does not fit) and how far below the top of the text area it
  // starts.
  struct LaidOutText {
    std::unique_ptr<QTextLayout> Layout;
    int Top = 0;
  };
  struct TextKey {
    QString Text;
    int Width;
    int Height;
    int Align;
    int Elide;
    bool Bold;
    bool RightToLeft;
    bool operator==(const TextKey&) const = default;
    friend size_t qHash(const TextKey& k, size_t seed = 0) {
      return qHashMulti(seed, k.Text, k.Width, k.Height, k.Align, k.Elide, k.Bold, k.RightToLeft);
    }
  };

  void initCellOption(QStyleOptionViewItem* opt, const QModelIndex& index,
                      const GridCell* cell) const;
  void drawCell(QPainter* painter, const QStyleOptionViewItem& option,
                const QStyleOptionViewItem& opt, const QColor& fill, QStyle* style) const;
  bool drawKept(QPainter* painter, const QStyleOptionViewItem& option,
                const QStyleOptionViewItem& opt, const QColor& fill, QStyle* style) const;
  void keepFor(const QStyle* style, const QStyleOptionViewItem& option) const;
  bool drawCached(QPainter* painter, const QStyleOptionViewItem& option,
                  const QStyleOptionViewItem& opt, QStyle* style) const;
  const LaidOutText* laidOut(const QStyleOptionViewItem& opt, const QRect& textRect) const;

  const DirGridModel& model_;
  DirGridCellHost& host_;
  bool hostGone_ = false;
  mutable QWidget* current_ = nullptr;
  mutable QCache<TextKey, LaidOutText> texts_{2048};
  mutable QCache<CellKey, QImage> cells_{8 * 1024};  // cost in KiB
  mutable const QStyle* cacheStyle_ = nullptr;
  mutable QFont cacheFont_;
  mutable qint64 cachePalette_ = 0;
};

}  // namespace brindle
