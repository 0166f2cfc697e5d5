#include "toolkit/qt/qt_virtuallist.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

namespace tulvo::tk {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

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
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setModel(model_);
    Connect();
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
      if (updating_ || !live_()) return;
      const QModelIndex top = indexAt(QPoint(1, 1));
      if (top.isValid()) list_.TakeUserTopIndex(top.row());
    });
  }

  void Reset() {
    updating_ = true;
    model_->Reset();
    updating_ = false;
  }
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
                       list_.Select(now.isValid() ? now.row() : -1);
                     });
  }
  VirtualListBox& list_;
  std::function<bool()> live_;
  RowsModel* model_;
  bool updating_ = false;
};

}  // namespace

QWidget* MakeVirtualListWidget(QWidget* parent, VirtualListBox& list, std::function<bool()> live) {
  auto* w = new VirtualListView(parent, list, std::move(live));
  w->Reset();
  return w;
}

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

QIcon SpeedButtonIcon(QWidget* widget, const std::string& glyph) {
  QStyle* style = widget->style();
  if (glyph == "open") return style->standardIcon(QStyle::SP_DialogOpenButton);
  if (glyph == "save") return style->standardIcon(QStyle::SP_DialogSaveButton);
  if (glyph == "edit") return style->standardIcon(QStyle::SP_FileDialogDetailedView);
  return {};
}

}  // namespace tulvo::tk
