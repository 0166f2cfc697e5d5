/*
 * Shows long lists and grids through Qt's model/view classes without copying their contents. The
 * models hold just the row and column counts and ask the component for a text when the view needs
 * it. User actions travel back through signals and event handlers, which first ask the live
 * callback whether the component may still be called. The Make functions build a widget and load
 * its counts; the Apply functions then carry each changed property from the component to the
 * widget.
 */
#include "toolkit/qt/qt_virtuallist.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QIcon>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include "toolkit/qt/qt_text.h"

namespace tulvo::tk {

namespace {

// The view sees count_, not the list's current count, so a change in the number of rows shows up
// after Reset. Child indexes report no rows, which keeps the list flat.
class RowsModel : public QAbstractListModel {
 public:
  RowsModel(QObject* parent, VirtualListBox& list) : QAbstractListModel(parent), list_(list) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count_) return {};
    return Q(list_.Row(index.row()));
  }
  // The rows were replaced: the view forgets what it had asked for.
  void Reset() {
    beginResetModel();
    count_ = list_.Count();
    endResetModel();
  }

 private:
  VirtualListBox& list_;
  int count_ = 0;
};

class VirtualListView : public QListView {
 public:
  VirtualListView(QWidget* parent, VirtualListBox& list, std::function<bool()> live)
      : QListView(parent), list_(list), live_(std::move(live)), model_(new RowsModel(this, list)) {
    // Rows of one height: the view places a million rows without measuring them.
    setUniformItemSizes(true);
    // All rows are laid out in one go rather than in batches, so scrollTo can reach a far row
    // straight away.
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setModel(model_);
    // Must follow setModel, which creates the selection model that Connect listens to.
    Connect();
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
      if (updating_ || !live_()) return;
      // The row under a point just inside the viewport's corner is the top one; an empty list
      // gives an invalid index and reports nothing.
      const QModelIndex top = indexAt(QPoint(1, 1));
      if (top.isValid()) list_.TakeUserTopIndex(top.row());
    });
  }

  // A model reset changes the current row and can move the scroll bar. updating_ keeps those
  // signals from reaching the list as if the user had caused them.
  void Reset() {
    updating_ = true;
    model_->Reset();
    updating_ = false;
  }
  // Pushes the list's selection into the view without calling Select again. An index of -1, or one
  // past the loaded rows, clears the selection.
  void ShowSelection() {
    updating_ = true;
    const int i = list_.ItemIndex();
    if (i >= 0 && i < model_->rowCount({})) {
      setCurrentIndex(model_->index(i));
      scrollTo(model_->index(i));
    } else {
      clearSelection();
      setCurrentIndex({});
    }
    updating_ = false;
  }
  void ShowTop() {
    updating_ = true;
    const int i = list_.TopIndex();
    if (i >= 0 && i < model_->rowCount({})) scrollTo(model_->index(i), QAbstractItemView::PositionAtTop);
    updating_ = false;
  }
  void ShowExtent() {
    // The widest row decides how far the rows scroll sideways; Qt measures the rows it shows itself, so
    // the extent only widens the range.
    if (list_.HorizontalExtent() > viewport()->width())
      horizontalScrollBar()->setRange(0, list_.HorizontalExtent() - viewport()->width());
  }

 protected:
  // The base class goes first so the view has finished its own handling. Its signals may run other
  // code, so live_ is asked afterwards. Buttons are reported as 1 left, 2 right, 3 middle; others
  // are dropped.
  void mouseReleaseEvent(QMouseEvent* e) override {
    QListView::mouseReleaseEvent(e);
    if (!live_()) return;
    int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2
                 : e->button() == Qt::MiddleButton ? 3 : 0;
    if (button != 0) list_.MouseUp(button);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QListView::mouseDoubleClickEvent(e);
    if (live_() && list_.OnDblClick) list_.OnDblClick();
  }

 private:
  void Connect() {
    QObject::connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this](const QModelIndex& now, const QModelIndex&) {
                       if (updating_ || !live_()) return;
                       // Losing the current row is passed on as -1.
                       list_.Select(now.isValid() ? now.row() : -1);
                     });
  }
  VirtualListBox& list_;
  std::function<bool()> live_;
  RowsModel* model_;
  // Set while the program itself changes the view. It is a plain flag, not a count, so a method
  // that sets it must not call another that does, or it would be cleared too early.
  bool updating_ = false;
};

// Qt gives cells as row, column while the grid takes column, row, so the order is swapped at each
// call. The displayed text and the text to edit are fetched separately, as the two may differ.
class CellsModel : public QAbstractTableModel {
 public:
  CellsModel(QObject* parent, VirtualGrid& grid, std::function<bool()> live)
      : QAbstractTableModel(parent), grid_(grid), live_(std::move(live)) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : cols_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= cols_) return {};
    if (role == Qt::DisplayRole) return Q(grid_.Cell(index.column(), index.row()));
    if (role == Qt::EditRole) return Q(grid_.EditText(index.column(), index.row()));
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && grid_.Editable(index.column(), index.row())) f |= Qt::ItemIsEditable;
    return f;
  }
  // Takes the final text when an editor closes. dataChanged makes the view fetch the cell again,
  // so it shows what the grid made of the text. False means nothing was stored.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !index.isValid() || !live_()) return false;
    const QByteArray u = value.toString().toUtf8();
    grid_.SetEditText(index.column(), index.row(), std::string(u.constData(), size_t(u.size())));
    emit dataChanged(index, index);
    return true;
  }
  void Reset() {
    beginResetModel();
    rows_ = grid_.RowCount();
    cols_ = grid_.ColCount();
    endResetModel();
  }
  void CellChanged(int col, int row) {
    if (row < rows_ && col < cols_) emit dataChanged(index(row, col), index(row, col));
  }

 private:
  VirtualGrid& grid_;
  std::function<bool()> live_;
  int rows_ = 0, cols_ = 0;
};

// Every keystroke in the in-place editor reaches the grid, not only the text left when the cell is left.
class KeystrokeDelegate : public QStyledItemDelegate {
 public:
  KeystrokeDelegate(QObject* parent, VirtualGrid& grid, std::function<bool()> live)
      : QStyledItemDelegate(parent), grid_(grid), live_(std::move(live)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* e = new QLineEdit(parent);
    const int col = index.column(), row = index.row();
    // textEdited fires for the user's typing but not for setText, so loading the cell's text into
    // the editor is not written back. The editor is the connection's context, which ends the
    // connection with it, and the position is copied as numbers because a model index should not
    // be kept.
    QObject::connect(e, &QLineEdit::textEdited, e, [this, col, row](const QString& t) {
      if (!live_()) return;
      const QByteArray u = t.toUtf8();
      grid_.SetEditText(col, row, std::string(u.constData(), size_t(u.size())));
    });
    return e;
  }

 private:
  VirtualGrid& grid_;
  std::function<bool()> live_;
};

class VirtualGridView : public QTableView {
 public:
  VirtualGridView(QWidget* parent, VirtualGrid& grid, std::function<bool()> live)
      : QTableView(parent), grid_(grid), model_(new CellsModel(this, grid, live)) {
    setModel(model_);
    // live is copied into both the model and the delegate, so it must not be moved into the first.
    setItemDelegate(new KeystrokeDelegate(this, grid, live));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Rows of one height: ten million rows are placed without measuring them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Selecting or clicking a cell is enough to start editing; the model's flags decide which
    // cells allow it.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
  }
  // The counts are loaded first so the columns exist when widths are set. With ColWidths of 80, 0,
  // 50 and two columns, column 0 becomes 80, column 1 keeps its width and the third value is
  // ignored.
  void Reset() {
    model_->Reset();
    verticalHeader()->setDefaultSectionSize(grid_.DefaultRowHeight);
    for (int c = 0; c < int(grid_.ColWidths.size()) && c < grid_.ColCount(); ++c)
      if (grid_.ColWidths[size_t(c)] > 0) setColumnWidth(c, grid_.ColWidths[size_t(c)]);
  }
  CellsModel* Model() const { return model_; }

 private:
  VirtualGrid& grid_;
  CellsModel* model_;
};

}  // namespace

QWidget* MakeVirtualGridWidget(QWidget* parent, VirtualGrid& grid, std::function<bool()> live) {
  auto* w = new VirtualGridView(parent, grid, std::move(live));
  // The model starts with zero rows and columns; this loads the real counts.
  w->Reset();
  return w;
}

// The cast is unchecked: the widget must come from MakeVirtualGridWidget. Items reloads the counts
// and sizes, while Cells just repaints, which asks the grid again for the visible texts.
void ApplyVirtualGrid(QWidget* widget, VirtualGrid& grid, Prop what) {
  auto* w = static_cast<VirtualGridView*>(widget);
  switch (what) {
    case Prop::Items: w->Reset(); break;
    case Prop::Cells: w->viewport()->update(); break;
    case Prop::Color: {
      QPalette pal = w->palette();
      // The low byte is red: 0x336699 gives red 153, green 102, blue 51.
      pal.setColor(QPalette::Base, QColor(grid.Color() & 0xFF, (grid.Color() >> 8) & 0xFF, (grid.Color() >> 16) & 0xFF));
      w->setPalette(pal);
      break;
    }
    default: break;
  }
}

QWidget* MakeVirtualListWidget(QWidget* parent, VirtualListBox& list, std::function<bool()> live) {
  auto* w = new VirtualListView(parent, list, std::move(live));
  w->Reset();
  return w;
}

// The widget must come from MakeVirtualListWidget. Here Cells moves the view to the list's top
// row, unlike in the grid, and Caption refreshes the sideways range.
void ApplyVirtualList(QWidget* widget, VirtualListBox& list, Prop what) {
  auto* w = static_cast<VirtualListView*>(widget);
  switch (what) {
    case Prop::Items: w->Reset(); w->ShowExtent(); break;
    case Prop::ItemIndex: w->ShowSelection(); break;
    case Prop::Cells: w->ShowTop(); break;
    case Prop::Caption: w->ShowExtent(); break;
    case Prop::Color: {
      QPalette pal = w->palette();
      pal.setColor(QPalette::Base, QColor(list.Color() & 0xFF, (list.Color() >> 8) & 0xFF, (list.Color() >> 16) & 0xFF));
      w->setPalette(pal);
      break;
    }
    default: break;
  }
}

// The icons come from the widget's own style, so they follow its look. Names are matched exactly,
// and an unknown one gives a null icon.
QIcon SpeedButtonIcon(QWidget* widget, const std::string& glyph) {
  QStyle* style = widget->style();
  if (glyph == "open") return style->standardIcon(QStyle::SP_DialogOpenButton);
  if (glyph == "save") return style->standardIcon(QStyle::SP_DialogSaveButton);
  if (glyph == "edit") return style->standardIcon(QStyle::SP_FileDialogDetailedView);
  return {};
}

}  // namespace tulvo::tk
