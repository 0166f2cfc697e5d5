/*
 * Keeps a form of the program and a Qt window in step, in both directions. Attach builds a
 * FormMirror for the form, which makes the window, the menus and the controls' widgets, fills them
 * and then sets itself as the components' peer. From then on a component's change arrives in
 * Changed and goes on through Apply to its widget, while Qt's signals and events are turned into
 * calls on the component. Both ways share the counter updating_: while it is above zero Live() is
 * false, and what the widgets report is dropped as an echo. Window sizes and positions can be
 * reported later than they were asked for, so they are matched against lists of expected values
 * instead. The form must outlive its mirror, whose destructor still takes itself off the form's
 * components.
 */
#include "toolkit/qt/qt_binding.h"
#include "toolkit/qt/qt_virtuallist.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>

#include "toolkit/qt/qt_canvas.h"
#include "toolkit/qt/qt_text.h"

namespace tulvo::tk {

namespace {

// Hints are "short|long": the short part is the tooltip, the long one the status line's text.
QString ShortHint(const std::string& h) {
  // "Open|Opens a file" gives "Open". A hint without a bar serves whole as both the short and the
  // long text.
  size_t bar = h.find('|');
  return Q(bar == std::string::npos ? h : h.substr(0, bar));
}
// "Open|Opens a file" gives "Opens a file", and "Open|" gives an empty status text, since substr
// may start right at the end of the string.
QString LongHint(const std::string& h) {
  size_t bar = h.find('|');
  return Q(bar == std::string::npos ? h : h.substr(bar + 1));
}

// A label's caption marks its accelerator with "&" ("&&" is a plain ampersand); a QLabel without a buddy
// would show the marks, so they are taken out.
QString LabelText(const std::string& caption) {
  // Traced on "Save && &Exit": the pair puts out one "&" and skips its second half, the single
  // mark before "E" is dropped, and the result is "Save & Exit". A lone "&" at the very end is
  // dropped as well.
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return Q(out);
}

// A memo line is one text block; a line break inside it is shown as a line separator within the block so
// that block i stays line i.
QString MemoLine(const std::string& s) {
  // The pair "\r\n" has to be replaced before the single characters, or it would turn into two
  // separators and show an empty row between the two parts.
  QString q = Q(s);
  if (q.contains(QLatin1Char('\n')) || q.contains(QLatin1Char('\r'))) {
    q.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    q.replace(QLatin1Char('\n'), QChar::LineSeparator);
    q.replace(QLatin1Char('\r'), QChar::LineSeparator);
  }
  return q;
}

// The way back from MemoLine. Every separator becomes "\n", so a line that held "\r\n" or "\r"
// comes back with "\n" once the user has edited the memo.
std::string BlockLine(QString t) {
  t.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return S(t);
}

// A control whose font equals this one, and whose colour equals the constant below, counts as not
// styled by the program; ApplyCommon then leaves the desktop's look alone.
const FontSpec kDefaultFont{};
constexpr int kDefaultColor = 0xFFFFFF;

// Set once in CreateWidget and relied on by Apply, which casts the widget and the control by it
// without a further check. A new kind needs its branch in both places. Other covers the two
// virtual controls and any control without a widget class of its own.
enum class Kind {
  Memo, Combo, List, CheckList, Grid, Tree, Check, Radio, Edit, Panel, Group, Button, Label, Scroll, Paint, Other
};

// Window-like controls take Color as the colour of their text area.
bool WindowLike(Kind k) {
  return k == Kind::Memo || k == Kind::Combo || k == Kind::List || k == Kind::CheckList || k == Kind::Grid ||
         k == Kind::Tree || k == Kind::Edit;
}

// Counts a nesting depth up for the length of a scope, so that early returns bring it down again.
// A counter and not a flag, because Changed, Apply and the reset methods each raise it inside one
// another, and the end of an inner one must not end the outer one.
struct Guard {
  int& depth;
  explicit Guard(int& d) : depth(d) { ++depth; }
  ~Guard() { --depth; }
};

// Sizes and positions this side asked the window system for; their events are not a user's doing.
template <class T>
struct Expected {
  std::deque<T> pending;
  // Holds at most eight values; the ninth pushes out the oldest, so requests that are never
  // reported back cannot pile up.
  void Add(const T& v) {
    pending.push_back(v);
    if (pending.size() > 8) pending.pop_front();
  }
  // True when v was asked for (it and everything asked before it are done with).
  bool Consume(const T& v) {
    // With A, B and C pending, a report of B removes A and B and leaves C, because the window
    // system may merge steps and skip A. A value that was not asked for empties the list: the user
    // has taken over, and an old request must not hide a later move of theirs.
    auto it = std::find(pending.begin(), pending.end(), v);
    if (it == pending.end()) {
      pending.clear();
      return false;
    }
    pending.erase(pending.begin(), it + 1);
    return true;
  }
};

}  // namespace

// The Qt side of one form. It owns the window and, through Qt's parent and child rule, the widgets
// in it; the maps below hold plain pointers to them. Calls from the program come in through
// Changed, and the widgets come back through the User methods, FilterEvent and the lambdas
// connected in CreateWidget.
class QtBinding::FormMirror : public Peer {
 public:
  explicit FormMirror(Form& f);
  ~FormMirror() override;
  void Changed(Component& c, Prop what, int index) override;

  // A user's doing, not an echo of the program's own change.
  bool Live() const { return alive_ && updating_ == 0; }

  Form& form;
  QMainWindow* Window() const { return window_.get(); }
  // Null for a control this mirror has no widget for; callers such as Place fall back on the
  // client area then.
  QWidget* WidgetOf(const Control& c) const {
    auto it = controls_.find(&c);
    return it == controls_.end() ? nullptr : it->second.widget;
  }
  QAction* ActionOf(const MenuItem& m) const {
    auto it = actions_.find(&m);
    return it == actions_.end() ? nullptr : it->second;
  }
  // Asking for the canvas is what brings the kept picture into being, so a form that does not draw
  // has none.
  Canvas* ClientCanvas();
  // What was drawn on the client canvas, shown now rather than at the next turn of the event loop.
  void PresentNow();
  // The drawing side of the mirror as the program sees it. It holds nothing but a pointer back, so
  // it is valid as long as the mirror is.
  class MirrorSurface : public Surface {
   public:
    explicit MirrorSurface(FormMirror* m) : m_(m) {}
    Canvas& ClientCanvas() override { return *m_->ClientCanvas(); }
    void Present() override { m_->PresentNow(); }
    void Beep() override { QApplication::beep(); }
   private:
    FormMirror* m_;
  };
  MirrorSurface surface{this};
  // Goes by the address of the component in the mirror's own maps, without asking the component
  // itself.
  bool Owns(const Component& c) const {
    return &c == &form || &c == &form.Menu() || controls_.count(&c) != 0 || actions_.count(&c) != 0;
  }

  // From the widgets.
  void UserClose() {
    // The form decides whether it closes; its window goes away when the change of Visible comes
    // back through Changed.
    if (Live()) form.Close();
  }
  // Activation is never an echo of the program's own change; showing a window may activate it at once.
  void UserActivated() {
    if (alive_) form.Activate();
  }
  void UserMoved(QPoint p);
  void UserResized(QSize client);
  void UserMouse(QMouseEvent* e, int kind);  // 0 press, 1 move, 2 release
  bool UserKey(QKeyEvent* e);
  bool FilterEvent(QObject* o, QEvent* e);
  void PaintClient(QWidget* area, QPainter& p);
  void ResizeBacking(QWidget* area);

 private:
  // What the mirror knows of one control. The widget and the button group belong to their Qt
  // parents, not to the entry, so copying an entry is harmless.
  struct Entry {
    Control* control = nullptr;
    QWidget* widget = nullptr;
    Kind kind = Kind::Other;
    QButtonGroup* buttons = nullptr;  // radio group
    std::shared_ptr<bool> selectionChanged;  // list box: by the press of the click under way
    // Once set, these stay set: a control that had its own font or colour and goes back to the
    // default must still have the default written to its widget.
    bool customFont = false, customColor = false;
  };

  class WindowWidget;
  class ClientWidget;
  class Filter;

  void BuildMenu();
  void RebuildChildren(MenuItem& item);
  QMenu* MakeSubmenu(MenuItem& item, QWidget* container);
  void AddMenuItem(QWidget* container, MenuItem& item);
  void UpdateAction(MenuItem& item, QAction* a);
  void SyncChecks(MenuItem& item);

  void CreateWidget(Control& c);
  void Watch(QObject* o, Control& c);
  void PlaceChildren(Control& parent);
  void Place(Entry& e);
  void ApplyAll(Entry& e);
  void Apply(Entry& e, Prop what, int index);
  void ApplyCommon(Entry& e, Prop what);
  void ApplyGeometry();
  int MenuBarHeight();

  void MemoReset(Memo& m, QPlainTextEdit* w);
  void MemoAdd(Memo& m, QPlainTextEdit* w, int i);
  void MemoSet(Memo& m, QPlainTextEdit* w, int i);
  void MemoTake(Memo& m, QPlainTextEdit* w);
  void ItemsReset(Entry& e);
  void SyncSelection(ListBox& l, QListWidget* w);
  void GridReset(StringGrid& g, QTableWidget* w);
  void GridCell(StringGrid& g, QTableWidget* w, int col, int row);
  void TreeReset(TreeView& t, QTreeWidget* w);
  void RadioReset(RadioGroup& r, Entry& e);
  bool KeyPress(QObject* o, Control& c, QKeyEvent* ev);
  void DetachPeers();

  // Turned off first thing in the destructor, so that events sent while the widgets go down do not
  // reach the form.
  bool alive_ = true;
  // How many program-side updates are under way, raised by Guard; above zero, Live() is false.
  int updating_ = 0;
  // Set while a move or resize by the user is written into the form. The form reports those
  // changes back to Changed, which would otherwise set the window's geometry again in the middle
  // of the user's drag.
  bool feedingGeometry_ = false;
  // Set while KeyPress sends a changed character to the widget, since that event passes the same
  // filter again.
  bool resendingKey_ = false;
  std::unique_ptr<QMainWindow> window_;
  QWidget* client_ = nullptr;
  QWidget* menuRows_ = nullptr;  // the top-level menus, in rows
  std::unique_ptr<Filter> filter_;
  std::unordered_map<const Component*, Entry> controls_;
  std::unordered_map<const Component*, QAction*> actions_;
  // Keyed by the parent item and GroupIndex, so equal numbers under different parents are separate
  // groups. The window owns the groups; a QPointer turns null by itself when its group is deleted.
  std::map<std::pair<const MenuItem*, int>, QPointer<QActionGroup>> radioGroups_;
  // Which control an event belongs to. Several objects may lead to one control, such as a list and
  // its viewport.
  std::unordered_map<const QObject*, Control*> watched_;
  // Sizes of the client area, not of the whole window, because the client widget is the one that
  // reports them.
  Expected<QSize> expectedSizes_;
  Expected<QPoint> expectedMoves_;
  // The client area's picture, kept so that drawing outside a paint event shows and stays.
  QImage backing_;
  QtCanvas canvas_;
  // backingUsed_ stays false until someone draws or the form has an OnPaint; needPaint_ asks for
  // OnPaint at the next paint event; painting_ is true while OnPaint runs and keeps it from being
  // started again inside itself.
  bool backingUsed_ = false, needPaint_ = true, painting_ = false;
};

// ---------------------------------------------------------------- widget classes

class QtBinding::FormMirror::WindowWidget : public QMainWindow {
 public:
  explicit WindowWidget(FormMirror* m) : m_(m) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();  // the form decides, and hides the window through its peer
    m_->UserClose();
  }
  // Uses pos(), which counts the window's frame, and not the event's own position, which leaves it
  // out. ApplyGeometry compares and records the same kind of position, so the two can be matched.
  void moveEvent(QMoveEvent* e) override {
    QMainWindow::moveEvent(e);
    m_->UserMoved(pos());
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate) m_->UserActivated();
    return QMainWindow::event(e);
  }
  // Qt hands a key up to the window when the focused widget did not take it, so the form's handler
  // sees what its controls left over.
  void keyPressEvent(QKeyEvent* e) override {
    if (!m_->UserKey(e)) QMainWindow::keyPressEvent(e);
  }

 private:
  FormMirror* m_;
};

class QtBinding::FormMirror::ClientWidget : public QWidget {
 public:
  explicit ClientWidget(FormMirror* m) : m_(m) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    m_->PaintClient(this, p);
  }
  // The picture is brought to the new size before the form hears of the resize, so that a resize
  // handler that draws finds room for the whole new area.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    m_->ResizeBacking(this);
    m_->UserResized(size());
  }
  void mousePressEvent(QMouseEvent* e) override { m_->UserMouse(e, 0); }
  void mouseMoveEvent(QMouseEvent* e) override { m_->UserMouse(e, 1); }
  void mouseReleaseEvent(QMouseEvent* e) override { m_->UserMouse(e, 2); }

 private:
  FormMirror* m_;
};

class QtBinding::FormMirror::Filter : public QObject {
 public:
  explicit Filter(FormMirror* m) : m_(m) {}
  // True stops the event before it reaches the widget. FilterEvent returns true just for a key
  // that the program has swallowed or replaced.
  bool eventFilter(QObject* o, QEvent* e) override { return m_->FilterEvent(o, e) || QObject::eventFilter(o, e); }

 private:
  FormMirror* m_;
};

namespace {

// An editable combo box that tells before its list drops down.
class ComboWidget : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onDropDown;
  // The handler runs before the list opens, so entries it adds or changes are already in the
  // widget when the list is shown.
  void showPopup() override {
    if (onDropDown) onDropDown();
    QComboBox::showPopup();
  }
};

// A raised panel with its caption in the middle; a panel that holds controls is a group of them, and its
// caption is the group's title, above them in a band of its own.
class PanelWidget : public QFrame {
 public:
  explicit PanelWidget(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Raised); }
  QString caption;
  // The caption is painted by hand, so it is given to Qt as the accessible name too; screen
  // readers would not find it otherwise.
  void SetCaption(const QString& c) {
    caption = c;
    setAccessibleName(c);
    Arrange();
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    if (caption.isEmpty()) return;
    QPainter p(this);
    if (titled_) p.drawText(TitleRect(), Qt::AlignLeft | Qt::AlignVCenter, caption);
    else p.drawText(contentsRect(), Qt::AlignCenter, caption);
  }
  // Controls are put into their panel by Place, after the panel itself was made, so whether the
  // caption is a title is worked out again as children come and go.
  void childEvent(QChildEvent* e) override {
    QFrame::childEvent(e);
    if (e->added() || e->removed()) Arrange();
  }

 private:
  QRect TitleRect() const {
    // With a frame 1 pixel wide and a panel 200 wide, the band starts at x 9, y 3 and is 200 - 2 -
    // 16 = 182 wide, which leaves 8 pixels free inside the frame on both sides.
    const int fw = frameWidth();
    return QRect(fw + 8, fw + 2, width() - 2 * fw - 16, fontMetrics().height() + 2);
  }
  // The controls keep their places; the caption's band is kept free of them by the window's layout.
  void Arrange() {
    bool holds = false;
    for (QObject* o : children())
      if (o->isWidgetType()) holds = true;
    titled_ = holds && !caption.isEmpty();
  }
  bool titled_ = false;
};

// The menu bar of a window: the top-level menus in as many rows as the window's width needs, so that every
// menu stays in view however long the captions or large the font (a single bar would hide the menus that
// do not fit behind an extension button). The menus are this widget's own actions; each row is a plain
// menu bar that shows some of them, in their order.
class MenuRows : public QWidget {
 public:
  explicit MenuRows(QWidget* parent) : QWidget(parent) {
    setObjectName("MenuRows");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Without the height-for-width flag the window's layout would not ask heightForWidth, and the
    // rows after the first would get no room.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A hidden menu bar used for measuring: Split puts menus in it and asks how wide it would like
    // to be, so the style's own margins and spacing are counted.
    probe_ = new QMenuBar(this);
    probe_->setNativeMenuBar(false);
    probe_->hide();
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override {
    const size_t rows = Split(w).size();
    return rows == 0 ? 0 : int(rows) * RowHeight();
  }
  QSize sizeHint() const override {
    // Before the first layout the widget has no width; 640 stands in, so that the hint is not
    // worked out for a width of zero with a row for each menu.
    const int w = width() > 0 ? width() : 640;
    return QSize(w, heightForWidth(w));
  }
  // No least width, so the menus do not keep the user from making the window narrower; they wrap
  // into more rows instead.
  QSize minimumSizeHint() const override { return QSize(0, actions().isEmpty() ? 0 : RowHeight()); }

 protected:
  // A menu rebuild sends many of these events in a row. They are answered by one Distribute at the
  // next turn of the event loop, and pending_ keeps further timers from being started. The timer
  // is bound to this widget and does not fire once the widget is gone.
  void actionEvent(QActionEvent* e) override {
    QWidget::actionEvent(e);
    updateGeometry();
    if (!pending_) {
      pending_ = true;
      QTimer::singleShot(0, this, [this] {
        pending_ = false;
        Distribute();
      });
    }
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Distribute();
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
      updateGeometry();
      Distribute();
    }
  }

 private:
  // The menus row by row for a width: each row takes menus as long as they fit; a menu wider than the
  // whole width has a row of its own. Hidden menus go with the row before them and take no room.
  std::vector<std::vector<QAction*>> Split(int w) const {
    // Leaving margins aside, menus 60, 50 and 70 wide in a width of 120 give two rows: 60 and 50
    // make 110, and the third would make 180. The check that the row already holds something keeps
    // a menu wider than the window from leaving an empty row before it.
    std::vector<std::vector<QAction*>> rows;
    probe_->clear();
    for (QAction* a : actions()) {
      if (!rows.empty() && !a->isVisible()) {
        rows.back().push_back(a);
        continue;
      }
      if (rows.empty()) rows.emplace_back();
      probe_->addAction(a);
      if (probe_->sizeHint().width() > w && rows.back().size() > 0) {
        probe_->clear();
        probe_->addAction(a);
        rows.emplace_back();
      }
      rows.back().push_back(a);
    }
    probe_->clear();
    return rows;
  }
  int RowHeight() const {
    // The height is measured on a throwaway bar with one item and kept until the font differs; -1
    // means not measured yet. It is kept because layouts ask for heights often.
    if (rowHeight_ < 0 || rowFont_ != font()) {
      QMenuBar sample;
      sample.setNativeMenuBar(false);
      sample.setFont(font());
      sample.addAction("X");
      rowHeight_ = sample.sizeHint().height();
      rowFont_ = font();
    }
    return rowHeight_;
  }
  // Bars are added when more rows are needed and kept when fewer are; the surplus ones are emptied
  // and hidden, ready for a narrower window.
  void Distribute() {
    const auto split = Split(width() > 0 ? width() : sizeHint().width());
    while (rows_.size() < split.size()) {
      auto* bar = new QMenuBar(this);
      bar->setNativeMenuBar(false);
      layout()->addWidget(bar);
      rows_.push_back(bar);
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
      QMenuBar* bar = rows_[i];
      const QList<QAction*> want = i < split.size() ? QList<QAction*>(split[i].begin(), split[i].end()) : QList<QAction*>();
      // A bar whose menus stay the same is left alone, so a resize that moves no menu between rows
      // does not rebuild the bars.
      if (bar->actions() != want) {
        bar->clear();
        bar->addActions(want);
      }
      bar->setVisible(i < split.size());
    }
  }

  QMenuBar* probe_ = nullptr;
  std::vector<QMenuBar*> rows_;
  bool pending_ = false;
  mutable int rowHeight_ = -1;
  mutable QFont rowFont_;
};

// A paint box: its OnPaint draws through a canvas that keeps its pen, brush and font between paints.
class PaintWidget : public QWidget {
 public:
  PaintWidget(QWidget* parent, PaintBox* box, std::function<bool()> live)
      : QWidget(parent), box_(box), live_(std::move(live)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // live_ is the mirror's Live(): the program's handler is not run for a repaint that falls
    // inside an update by the program itself.
    if (!box_->OnPaint || !live_()) return;
    QPainter p(this);
    canvas_.pixelsPerInch = logicalDpiY();
    canvas_.SetPainter(&p);
    box_->OnPaint(canvas_);
    // The painter lives on this method's stack, so the canvas must let go of it before the method
    // returns.
    canvas_.SetPainter(nullptr);
  }

 private:
  PaintBox* box_;
  std::function<bool()> live_;
  QtCanvas canvas_;
};

}  // namespace

// ---------------------------------------------------------------- the form

QtBinding::FormMirror::FormMirror(Form& f) : form(f) {
  // Events caused by filling the window are echoes, so the guard is up for the whole constructor.
  // The controls take two passes: Place looks up the parent's widget in controls_, which works for
  // a child listed before its parent only when every widget exists already. The menu is built
  // before ApplyGeometry, which adds the menu's height to the window's, and the window is shown
  // last, when it is complete.
  Guard g(updating_);
  window_ = std::make_unique<WindowWidget>(this);
  window_->setObjectName(Q(form.Name()));
  client_ = new ClientWidget(this);
  client_->setObjectName(Q(form.Name() + ".client"));
  client_->setFocusPolicy(Qt::ClickFocus);
  window_->setCentralWidget(client_);
  menuRows_ = new MenuRows(window_.get());
  window_->setMenuWidget(menuRows_);
  filter_ = std::make_unique<Filter>(this);
  // Drawing outside a paint event asks for a repaint, so that it shows. During OnPaint this is
  // left out: PaintClient copies the picture to the screen right afterwards.
  canvas_.SetOnChange([this] {
    if (!painting_ && client_ != nullptr) client_->update();
  });

  BuildMenu();
  for (Control* c : form.Controls()) CreateWidget(*c);
  for (Control* c : form.Controls()) {
    Entry& e = controls_.at(c);
    Place(e);
    ApplyAll(e);
    c->SetPeer(this);
  }
  form.SetPeer(this);
  window_->setWindowTitle(Q(form.Caption()));
  window_->setEnabled(form.Enabled());
  ApplyGeometry();
  if (form.Visible()) window_->show();
}

QtBinding::FormMirror::~FormMirror() {
  alive_ = false;
  DetachPeers();
  canvas_.Flush();
  canvas_.SetImage(nullptr);
  // The widgets go first; the filter and the maps they call into are still there meanwhile.
  window_.reset();
  client_ = nullptr;
}

// Walks the menu tree with a stack of its own and clears the peer just where it is this mirror, so
// a component that has been given another peer keeps it.
void QtBinding::FormMirror::DetachPeers() {
  if (form.GetPeer() == this) form.SetPeer(nullptr);
  std::vector<MenuItem*> stack{&form.Menu()};
  while (!stack.empty()) {
    MenuItem* m = stack.back();
    stack.pop_back();
    if (m->GetPeer() == this) m->SetPeer(nullptr);
    for (auto& child : m->Items()) stack.push_back(child.get());
  }
  for (auto& [c, e] : controls_)
    if (e.control->GetPeer() == this) e.control->SetPeer(nullptr);
}

// Sorts a change by its component: the form itself, then the menu, then a control. A component
// this mirror does not know is passed over. The guard makes whatever the widgets report meanwhile
// an echo.
void QtBinding::FormMirror::Changed(Component& c, Prop what, int index) {
  if (!alive_) return;
  Guard g(updating_);
  if (&c == &form) {
    switch (what) {
      case Prop::Caption: window_->setWindowTitle(Q(form.Caption())); break;
      case Prop::Visible:
        if (form.Visible()) {
          window_->show();
          window_->raise();
        } else {
          window_->hide();
        }
        break;
      case Prop::Enabled: window_->setEnabled(form.Enabled()); break;
      case Prop::Geometry:
        if (!feedingGeometry_) ApplyGeometry();
        break;
      case Prop::Raise:
        window_->raise();
        window_->activateWindow();
        break;
      default: break;
    }
    return;
  }
  // The menu's root has no action of its own, so a change of its children is the one thing that
  // matters there. For an ordinary item a change of children means a rebuild, and anything else
  // goes to UpdateAction.
  if (&c == &form.Menu() || (what == Prop::Children && actions_.count(&c) != 0)) {
    if (what == Prop::Children) RebuildChildren(static_cast<MenuItem&>(c));
    return;
  }
  if (auto a = actions_.find(&c); a != actions_.end()) {
    UpdateAction(static_cast<MenuItem&>(c), a->second);
    return;
  }
  if (auto e = controls_.find(&c); e != controls_.end()) Apply(e->second, what, index);
}

void QtBinding::FormMirror::ApplyGeometry() {
  Guard g(updating_);
  const int cw = std::max(1, form.ClientWidth());
  const int ch = std::max(1, form.ClientHeight());
  // The window is larger than the form's client area by the menu's height: a client area of 400 by
  // 300 under two menu rows of 22 needs a window of 400 by 344.
  const QSize want(cw, ch + MenuBarHeight());
  // A request is noted only when it changes something. Setting the same size brings no event, so
  // the note would stay in the list and could later swallow a real resize by the user to that
  // size. The same goes for the position below.
  if (window_->size() != want) {
    expectedSizes_.Add(QSize(cw, ch));
    window_->resize(want);
  }
  const QPoint at(form.Left(), form.Top());
  if (window_->pos() != at) {
    expectedMoves_.Add(at);
    window_->move(at);
  }
}

int QtBinding::FormMirror::MenuBarHeight() {
  if (form.Menu().Items().empty()) return 0;
  // Worked out from the client width the form asks for, not read from the widget, whose layout may
  // still be that of the old width.
  return menuRows_->heightForWidth(std::max(1, form.ClientWidth()));
}

void QtBinding::FormMirror::UserMoved(QPoint p) {
  if (!alive_) return;
  // Consumed before updating_ is looked at: a report that comes while the guard is up must use up
  // its entry too, or the entry would be left to match a later move.
  const bool expected = expectedMoves_.Consume(p);
  if (expected || updating_ > 0) return;
  if (p.x() == form.Left() && p.y() == form.Top()) return;
  feedingGeometry_ = true;
  form.SetLeft(p.x());
  form.SetTop(p.y());
  feedingGeometry_ = false;
}

void QtBinding::FormMirror::UserResized(QSize client) {
  if (!alive_) return;
  const bool expected = expectedSizes_.Consume(client);
  if (expected || updating_ > 0) return;
  if (client.width() == form.ClientWidth() && client.height() == form.ClientHeight()) return;
  // Both sides change before the form hears of it once.
  auto onResize = std::move(form.OnResize);
  form.OnResize = nullptr;
  feedingGeometry_ = true;
  form.SetClientWidth(client.width());
  form.SetClientHeight(client.height());
  feedingGeometry_ = false;
  form.OnResize = std::move(onResize);
  form.Resized();
}

Canvas* QtBinding::FormMirror::ClientCanvas() {
  if (!backingUsed_) {
    backingUsed_ = true;
    ResizeBacking(client_);
  }
  return &canvas_;
}

void QtBinding::FormMirror::PresentNow() {
  // Pending drawing goes into the picture first, then repaint shows it at once. Inside OnPaint
  // there is no repaint, since painting must not start again within a paint event.
  canvas_.Flush();
  if (painting_ || client_ == nullptr || !backingUsed_) return;
  needPaint_ = false;  // the picture was just drawn whole
  if (client_->isVisible()) client_->repaint();
}

void QtBinding::FormMirror::ResizeBacking(QWidget* area) {
  // The order matters: pending drawing is flushed into the old picture, the new one is filled with
  // the window's colour, the old one is copied to its top left corner, and the canvas is pointed
  // at the result. Growing therefore shows background in the new part until OnPaint has run.
  if (!backingUsed_ || backing_.size() == area->size()) return;
  canvas_.Flush();
  // At least 1 by 1, because an image without pixels is a null image and cannot be painted on.
  QImage next(area->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  // The picture takes over the screen's resolution, so that point sizes come out as they do on the
  // widget: 96 dots per inch / 0.0254 = 3779.5, rounded to 3780 dots per metre.
  next.setDotsPerMeterX(int(std::lround(area->logicalDpiX() / 0.0254)));
  next.setDotsPerMeterY(int(std::lround(area->logicalDpiY() / 0.0254)));
  next.fill(area->palette().color(QPalette::Window));
  if (!backing_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, backing_);
  }
  backing_ = std::move(next);
  canvas_.SetImage(&backing_);
  needPaint_ = true;
}

void QtBinding::FormMirror::PaintClient(QWidget* area, QPainter& p) {
  if (!backingUsed_ && !form.OnPaint) return;
  if (!backingUsed_) {
    backingUsed_ = true;
    ResizeBacking(area);
  }
  // OnPaint runs for the first paint and after the size has changed; other paint events just copy
  // the kept picture. When the guard is up, needPaint_ stays set and the handler runs at a later
  // paint.
  if (needPaint_ && form.OnPaint && Live() && !painting_) {
    needPaint_ = false;
    painting_ = true;
    form.OnPaint(canvas_);
    painting_ = false;
  }
  canvas_.Flush();
  p.drawImage(0, 0, backing_);
}

// ---------------------------------------------------------------- the menu

void QtBinding::FormMirror::BuildMenu() {
  Guard g(updating_);
  form.Menu().SetPeer(this);
  if (!form.Menu().Items().empty()) RebuildChildren(form.Menu());
  else menuRows_->setVisible(false);
}

// The actions of the item's children are made again, inside the item's submenu (or the menu bar); the old
// ones go at the next turn of the event loop, since one of them may be running its handler just now.
void QtBinding::FormMirror::RebuildChildren(MenuItem& item) {
  // Two jobs: find the widget that holds the children, turning a plain action into a submenu when
  // needed, then drop the old actions and add new ones for the item's present children. An item
  // without an action has no place in this menu and is left alone.
  Guard g(updating_);
  QWidget* container = nullptr;
  if (&item == &form.Menu()) {
    container = menuRows_;
  } else {
    QAction* a = ActionOf(item);
    if (a == nullptr) return;
    QMenu* menu = a->menu<QMenu*>();
    if (menu == nullptr) {
      // A plain item got its first child: it becomes a submenu in the same place.
      QAction* parentAction = item.Parent() == nullptr ? nullptr : ActionOf(*item.Parent());
      QWidget* holder = parentAction != nullptr ? parentAction->menu<QMenu*>() : nullptr;
      menu = MakeSubmenu(item, holder);
      QAction* ma = menu->menuAction();
      // The action can sit in a menu and, for its shortcut, in the window as well. In each of them
      // the submenu's action is put in front of the old one before the old one is taken out, which
      // keeps the position.
      for (QObject* o : a->associatedObjects()) {
        if (auto* w = qobject_cast<QWidget*>(o)) {
          w->insertAction(a, ma);
          w->removeAction(a);
        }
      }
      if (QActionGroup* group = a->actionGroup()) group->addAction(ma);
      ma->setShortcut(a->shortcut());
      actions_[&item] = ma;
      a->deleteLater();
      UpdateAction(item, ma);
    }
    container = menu;
  }
  for (QAction* old : container->actions()) {
    container->removeAction(old);
    if (QMenu* m = old->menu<QMenu*>())
      m->deleteLater();
    else
      old->deleteLater();
  }
  for (auto& child : item.Items()) AddMenuItem(container, *child);
  if (&item == &form.Menu()) {
    menuRows_->setVisible(!item.Items().empty());
    // With other menus the number of rows may differ, so the window is sized again to leave the
    // form's client area as it was.
    ApplyGeometry();
  }
}

// Menus and actions belong to the menu that shows them, so that a submenu goes with all it holds.
QMenu* QtBinding::FormMirror::MakeSubmenu(MenuItem& item, QWidget* container) {
  // A menu inside a menu is owned by it; a top-level one is owned by the window, because the row
  // widget is not a QMenu.
  auto* menu = new QMenu(qobject_cast<QMenu*>(container) != nullptr ? container : window_.get());
  MenuItem* it = &item;
  // Opening a submenu is its item's click, where the program brings the items up to date.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [this, it] {
    if (Live() && it->OnClick) it->Click();
  });
  return menu;
}

void QtBinding::FormMirror::AddMenuItem(QWidget* container, MenuItem& item) {
  QAction* a = nullptr;
  MenuItem* it = &item;
  // An item with children becomes a submenu, filled by recursion before it is put into its
  // container; one without becomes a plain action. Peer and map entry are set for both, so later
  // changes find them.
  if (!item.Items().empty()) {
    QMenu* menu = MakeSubmenu(item, container);
    a = menu->menuAction();
    for (auto& child : item.Items()) AddMenuItem(menu, *child);
  } else {
    a = new QAction(qobject_cast<QMenu*>(container) != nullptr ? static_cast<QObject*>(container) : window_.get());
    // The action is the connection's context object, so the connection ends with the action. Once
    // the click has been handled, the check marks are taken from the items again.
    QObject::connect(a, &QAction::triggered, a, [this, it] {
      if (!Live()) return;
      it->Click();
      if (alive_) SyncChecks(*it);
    });
  }
  container->addAction(a);
  if (item.RadioItem) {
    // Items under one parent with the same GroupIndex share a group, made when the first of them
    // is added. The exclusion is optional, because the program may have none of them checked,
    // which a strictly exclusive group would not allow.
    QPointer<QActionGroup>& group = radioGroups_[{item.Parent(), item.GroupIndex}];
    if (group == nullptr) {
      group = new QActionGroup(window_.get());
      group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    group->addAction(a);
  }
  if (!item.ShortCut.empty()) {
    // Portable text means the English key names, such as "Ctrl+S", whatever language the desktop
    // uses.
    a->setShortcut(QKeySequence::fromString(Q(item.ShortCut), QKeySequence::PortableText));
    // The window holds it too, so that the shortcut works while its menu is hidden (the hidden menu's
    // items are reached only by their keys); the item's own visibility still switches it off.
    window_->addAction(a);
  }
  actions_[&item] = a;
  item.SetPeer(this);
  UpdateAction(item, a);
}

void QtBinding::FormMirror::UpdateAction(MenuItem& item, QAction* a) {
  Guard g(updating_);
  a->setSeparator(item.Caption() == "-");
  a->setText(Q(item.Caption()));
  // Checkable comes before checked, as Qt ignores a check on an action that is not checkable. An
  // action that has been checkable stays so, which lets an item that is now unchecked be checked
  // again.
  a->setCheckable(a->isCheckable() || item.RadioItem || item.AutoCheck || item.Checked());
  a->setChecked(item.Checked());
  a->setVisible(item.Visible());
  a->setEnabled(item.Enabled());
  a->setStatusTip(LongHint(item.Hint()));
  a->setToolTip(ShortHint(item.Hint()));
  // The font is set just when its weight has to change; an action without a font of its own keeps
  // following the desktop's.
  if (a->font().bold() != item.Default()) {
    QFont font = a->font();
    font.setBold(item.Default());
    a->setFont(font);
  }
}

// Qt has toggled the clicked action already; the items' own marks are what counts.
void QtBinding::FormMirror::SyncChecks(MenuItem& item) {
  // Goes through the siblings as well as the clicked item, since a click on a radio item can
  // change the marks of the others. The root has no parent and no marks.
  Guard g(updating_);
  MenuItem* parent = item.Parent();
  if (parent == nullptr) return;
  for (auto& sib : parent->Items()) {
    if (QAction* a = ActionOf(*sib)) {
      if (sib->Checked()) a->setCheckable(true);
      a->setChecked(sib->Checked());
    }
  }
}

// ---------------------------------------------------------------- controls

void QtBinding::FormMirror::Watch(QObject* o, Control& c) {
  watched_[o] = &c;
  o->installEventFilter(filter_.get());
}

// Picks the widget by the first type that fits, so a narrower type has to be tested before the one
// it builds on, as SpeedButton is before Button. Each widget starts out in the client area and is
// moved to its real parent by Place. The connected lambdas check Live() first, because many Qt
// signals fire for the program's own changes too.
void QtBinding::FormMirror::CreateWidget(Control& c) {
  Entry e;
  e.control = &c;
  QWidget* parent = client_;
  auto live = [this] { return Live(); };

  if (auto* vl = dynamic_cast<VirtualListBox*>(&c)) {
    e.kind = Kind::Other;
    e.widget = MakeVirtualListWidget(parent, *vl, live);
  } else if (auto* vg = dynamic_cast<VirtualGrid*>(&c)) {
    e.kind = Kind::Other;
    e.widget = MakeVirtualGridWidget(parent, *vg, live);
  } else if (auto* m = dynamic_cast<Memo*>(&c)) {
    auto* w = new QPlainTextEdit(parent);
    e.kind = Kind::Memo;
    QObject::connect(w, &QPlainTextEdit::textChanged, w, [this, m, w] {
      if (Live()) MemoTake(*m, w);
    });
    e.widget = w;
    // In scrolling widgets the mouse goes to the viewport and the keys to the widget itself, so
    // both are watched; the widget's own turn comes at the end of this method.
    Watch(w->viewport(), c);
  } else if (auto* cb = dynamic_cast<ComboBox*>(&c)) {
    auto* w = new ComboWidget(parent);
    w->setEditable(true);
    // Enter in the text field must not add the text to the list, and no completer may finish what
    // is typed: the entries and the text belong to the component.
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setCompleter(nullptr);
    e.kind = Kind::Combo;
    w->onDropDown = [this, cb] {
      if (Live() && cb->OnDropDown) cb->OnDropDown();
    };
    // activated is sent for a choice by the user and not for setCurrentIndex, and textEdited below
    // likewise for typing and not for setEditText.
    QObject::connect(w, &QComboBox::activated, w, [this, cb](int i) {
      if (Live()) cb->Select(i);
    });
    QObject::connect(w->lineEdit(), &QLineEdit::textEdited, w, [this, cb](const QString& s) {
      if (!Live()) return;
      cb->SetText(S(s));
      if (cb->OnChange) cb->OnChange();
    });
    e.widget = w;
    Watch(w->lineEdit(), c);
  } else if (auto* clb = dynamic_cast<CheckListBox*>(&c)) {
    auto* w = new QListWidget(parent);
    e.kind = Kind::CheckList;
    QObject::connect(w, &QListWidget::itemChanged, w, [this, clb, w](QListWidgetItem* item) {
      if (!Live()) return;
      clb->SetItemChecked(w->row(item), item->checkState() == Qt::Checked);
    });
    QObject::connect(w, &QListWidget::currentRowChanged, w, [this, clb](int row) {
      if (Live()) clb->SetItemIndex(row);
    });
    e.widget = w;
    Watch(w->viewport(), c);
  } else if (auto* ml = dynamic_cast<ListBox*>(&c); ml != nullptr && ml->MultiSelect) {
    // A multi-selection list: a click turns an item's selection over; OnClick runs once the selection
    // has changed, with the whole selection taken over.
    auto* w = new QListWidget(parent);
    w->setSelectionMode(QAbstractItemView::MultiSelection);
    e.kind = Kind::List;
    QObject::connect(w, &QListWidget::itemSelectionChanged, w, [this, ml, w] {
      if (!Live()) return;
      std::vector<bool> selected(size_t(w->count()), false);
      for (int i = 0; i < w->count(); ++i) selected[size_t(i)] = w->item(i)->isSelected();
      ml->TakeUserSelection(std::move(selected));
      {
        // The current row is taken over with the guard up, so a change this causes in the widget
        // is not read as another choice. The guard ends before OnClick runs, leaving the handler
        // outside the update.
        Guard g(updating_);
        ml->SetItemIndex(w->currentRow());
      }
      if (ml->OnClick) ml->OnClick();
    });
    QObject::connect(w, &QListWidget::itemDoubleClicked, w, [this, ml, w](QListWidgetItem* item) {
      if (!Live()) return;
      ml->SetItemIndex(w->row(item));
      if (ml->OnDblClick) ml->OnDblClick();
    });
    e.widget = w;
    Watch(w->viewport(), c);
  } else if (auto* lb = dynamic_cast<ListBox*>(&c)) {
    auto* w = new QListWidget(parent);
    e.kind = Kind::List;
    // A click runs OnClick once: on the change of the selection, or on the selected item itself.
    auto changed = std::make_shared<bool>(false);
    e.selectionChanged = changed;
    // The flag passes through three places. The press clears it in FilterEvent, a change of row
    // sets it here and runs OnClick, and the itemClicked that follows finds it set and does
    // nothing more. A click on the row that is already current finds it clear and runs OnClick
    // there.
    QObject::connect(w, &QListWidget::currentRowChanged, w, [this, lb, changed](int row) {
      if (!Live()) return;
      *changed = true;
      lb->SetItemIndex(row);
      if (lb->OnClick) lb->OnClick();
    });
    QObject::connect(w, &QListWidget::itemClicked, w, [this, lb, changed](QListWidgetItem*) {
      if (!Live()) return;
      if (*changed) {
        *changed = false;
        return;
      }
      if (lb->OnClick) lb->OnClick();
    });
    QObject::connect(w, &QListWidget::itemDoubleClicked, w, [this, lb, w](QListWidgetItem* item) {
      if (!Live()) return;
      lb->SetItemIndex(w->row(item));
      if (lb->OnDblClick) lb->OnDblClick();
    });
    e.widget = w;
    Watch(w->viewport(), c);
  } else if (auto* sg = dynamic_cast<StringGrid*>(&c)) {
    auto* w = new QTableWidget(parent);
    e.kind = Kind::Grid;
    w->horizontalHeader()->hide();
    w->verticalHeader()->hide();
    w->horizontalHeader()->setDefaultSectionSize(64);
    w->verticalHeader()->setDefaultSectionSize(24);
    QObject::connect(w, &QTableWidget::itemChanged, w, [this, sg](QTableWidgetItem* item) {
      if (!Live()) return;
      const int col = item->column(), row = item->row();
      const std::string text = S(item->text());
      sg->SetCell(col, row, text);
      if (sg->OnSetEditText) sg->OnSetEditText(col, row, text);
    });
    QObject::connect(w, &QTableWidget::currentCellChanged, w, [this, sg](int row, int col, int, int) {
      // Qt names the row first, the grid the column. Row and column are -1 when no cell is
      // current, as after a reset, and that is not passed on.
      if (Live() && row >= 0 && col >= 0) sg->SelectCell(col, row);
    });
    e.widget = w;
    Watch(w->viewport(), c);
  } else if (dynamic_cast<TreeView*>(&c) != nullptr) {
    auto* w = new QTreeWidget(parent);
    w->setHeaderHidden(true);
    e.kind = Kind::Tree;
    if (auto* st = dynamic_cast<SelectTreeView*>(&c)) {
      // Each item carries its node, so a user's choice and double click reach the component.
      QObject::connect(w, &QTreeWidget::currentItemChanged, w, [this, st](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (!Live() || updating_) return;
        st->Select(item ? reinterpret_cast<TreeNode*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr);
      });
      QObject::connect(w, &QTreeWidget::itemDoubleClicked, w, [this, st](QTreeWidgetItem*, int) {
        if (Live()) st->DblClick();
      });
    }
    e.widget = w;
    Watch(w->viewport(), c);
  } else if (auto* chk = dynamic_cast<CheckBox*>(&c)) {
    auto* w = new QCheckBox(parent);
    e.kind = Kind::Check;
    // Qt has flipped the box before this runs. The component decides what the click means, and the
    // box is then set to its state, so a click the program turns down leaves no wrong mark.
    QObject::connect(w, &QCheckBox::clicked, w, [this, chk, w] {
      if (!Live()) return;
      chk->Click();
      Guard g(updating_);
      w->setChecked(chk->Checked());
    });
    e.widget = w;
  } else if (auto* rg = dynamic_cast<RadioGroup*>(&c)) {
    auto* w = new QGroupBox(parent);
    // The items share the group's height below its caption, with narrow margins as on the desktop the
    // program's windows were laid out for.
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(8, 0, 4, 0);
    layout->setSpacing(0);
    e.kind = Kind::Radio;
    e.buttons = new QButtonGroup(w);
    e.buttons->setExclusive(true);
    QObject::connect(e.buttons, &QButtonGroup::idClicked, w, [this, rg](int id) {
      // The ids are the item indexes given out in RadioReset. A click on the button already chosen
      // is no change and is not reported.
      if (Live() && id != rg->ItemIndex()) rg->Click(id);
    });
    e.widget = w;
  } else if (auto* ed = dynamic_cast<Edit*>(&c)) {
    auto* w = new QLineEdit(parent);
    e.kind = Kind::Edit;
    QObject::connect(w, &QLineEdit::textEdited, w, [this, ed](const QString& s) {
      if (Live()) ed->SetText(S(s));
    });
    e.widget = w;
  } else if (dynamic_cast<Panel*>(&c) != nullptr) {
    e.kind = Kind::Panel;
    e.widget = new PanelWidget(parent);
  } else if (dynamic_cast<GroupBox*>(&c) != nullptr) {
    e.kind = Kind::Group;
    e.widget = new QGroupBox(parent);
  } else if (auto* sb = dynamic_cast<SpeedButton*>(&c)) {
    auto* w = new QToolButton(parent);
    e.kind = Kind::Button;
    if (!sb->Glyph.empty()) w->setIcon(SpeedButtonIcon(w, sb->Glyph));
    QObject::connect(w, &QToolButton::clicked, w, [this, sb] {
      if (Live()) sb->Click();
    });
    e.widget = w;
  } else if (auto* bt = dynamic_cast<Button*>(&c)) {
    auto* w = new QPushButton(parent);
    e.kind = Kind::Button;
    QObject::connect(w, &QPushButton::clicked, w, [this, bt] {
      if (Live()) bt->Click();
    });
    e.widget = w;
  } else if (dynamic_cast<Label*>(&c) != nullptr) {
    auto* w = new QLabel(parent);
    // A caption that looks like markup is shown letter by letter instead of being laid out as rich
    // text.
    w->setTextFormat(Qt::PlainText);
    e.kind = Kind::Label;
    e.widget = w;
  } else if (auto* sc = dynamic_cast<ScrollBar*>(&c)) {
    auto* w = new QScrollBar(parent);
    e.kind = Kind::Scroll;
    QObject::connect(w, &QScrollBar::valueChanged, w, [this, sc](int v) {
      // The comparison stops the round trip: when the component holds the value already, as after
      // Scroll below, it is not set a second time.
      if (Live() && v != sc->Position()) sc->SetPosition(v);
    });
    // A user's scroll comes to the program with its code before the bar moves.
    QObject::connect(w, &QAbstractSlider::actionTriggered, w, [this, sc, w](int action) {
      if (!Live() || !sc->OnScroll) return;
      ScrollCode code = ScrollCode::Position;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;
        case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
        case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
        case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
        case QAbstractSlider::SliderToMinimum: code = ScrollCode::Top; break;
        case QAbstractSlider::SliderToMaximum: code = ScrollCode::Bottom; break;
        case QAbstractSlider::SliderMove: code = ScrollCode::Track; break;
        default: break;
      }
      // Qt sends this signal with the slider's position moved but the value not yet taken over. If
      // the bar is at 10, a page step asks for 20 and the program settles on 15, the position is
      // put to 15 here and the value then follows it to 15.
      sc->Scroll(code, w->sliderPosition());
      if (alive_) {
        Guard g(updating_);
        w->setSliderPosition(sc->Position());
      }
    });
    e.widget = w;
  } else if (auto* pb = dynamic_cast<PaintBox*>(&c)) {
    e.kind = Kind::Paint;
    e.widget = new PaintWidget(parent, pb, live);
  } else {
    e.kind = Kind::Other;
    e.widget = new QWidget(parent);
  }
  e.widget->setObjectName(Q(c.Name()));
  Watch(e.widget, c);
  controls_[&c] = e;
}

void QtBinding::FormMirror::Place(Entry& e) {
  // A control without a parent, or whose parent has no widget, lies directly on the client area.
  QWidget* parent = client_;
  if (Control* p = e.control->Parent()) {
    if (QWidget* pw = WidgetOf(*p)) parent = pw;
  }
  // Changing the parent hides a widget in Qt, so visibility has to be set after it, at the end.
  if (e.widget->parentWidget() != parent) e.widget->setParent(parent);
  const Control& c = *e.control;
  e.widget->setGeometry(c.Left(), c.Top(), std::max(0, c.Width()), std::max(0, c.Height()));
  e.widget->setVisible(c.Visible());
}

void QtBinding::FormMirror::PlaceChildren(Control& parent) {
  for (Control* child : parent.Children()) {
    auto it = controls_.find(child);
    if (it != controls_.end()) Place(it->second);
  }
}

void QtBinding::FormMirror::ApplyAll(Entry& e) {
  Guard g(updating_);
  // Items come before Text, so that a combo box has its list before its text is set. ItemIndex
  // need not be in the row: for the kinds handled in this class the work for Items sets the
  // current item as well. The index -1 means the whole property and not one entry.
  for (Prop p : {Prop::Geometry, Prop::Visible, Prop::Enabled, Prop::Hint, Prop::Font, Prop::Color, Prop::Caption,
                 Prop::Checked, Prop::Items, Prop::Text})
    Apply(e, p, -1);
}

void QtBinding::FormMirror::ApplyCommon(Entry& e, Prop what) {
  Control& c = *e.control;
  QWidget* w = e.widget;
  switch (what) {
    case Prop::Geometry:
      w->setGeometry(c.Left(), c.Top(), std::max(0, c.Width()), std::max(0, c.Height()));
      if (e.kind == Kind::Scroll)
        static_cast<QScrollBar*>(w)->setOrientation(c.Height() > c.Width() ? Qt::Vertical : Qt::Horizontal);
      break;
    case Prop::Visible: w->setVisible(c.Visible()); break;
    case Prop::Enabled: w->setEnabled(c.Enabled()); break;
    case Prop::Hint:
      w->setToolTip(ShortHint(c.Hint()));
      w->setStatusTip(LongHint(c.Hint()));
      break;
    case Prop::Font:
      // The program's own fonts only; the default one leaves the desktop's.
      if (e.customFont || !(c.Font() == kDefaultFont)) {
        e.customFont = true;
        w->setFont(ToQFont(c.Font()));
        // The text colour goes into three palette roles because widgets differ in the one they
        // draw with: Text in edit fields and lists, WindowText in labels, ButtonText on buttons.
        QPalette pal = w->palette();
        const QColor text = ToQColor(c.Font().color);
        pal.setColor(QPalette::Text, text);
        pal.setColor(QPalette::WindowText, text);
        pal.setColor(QPalette::ButtonText, text);
        w->setPalette(pal);
      }
      break;
    case Prop::Color:
      if (e.kind == Kind::Paint) break;  // a paint box paints all of itself
      if (e.customColor || c.Color() != kDefaultColor) {
        e.customColor = true;
        QPalette pal = w->palette();
        if (WindowLike(e.kind)) {
          pal.setColor(QPalette::Base, ToQColor(c.Color()));
        } else {
          pal.setColor(QPalette::Window, ToQColor(c.Color()));
          // A button's face is its colour too (a colour panel shows its class's colour).
          if (e.kind == Kind::Button) pal.setColor(QPalette::Button, ToQColor(c.Color()));
          // A child widget normally lets its parent's background show through; without this the
          // colour set as Window would not be seen.
          w->setAutoFillBackground(true);
        }
        w->setPalette(pal);
      }
      break;
    case Prop::Children: PlaceChildren(c); break;
    default: break;
  }
}

// First what controls have in common, then what depends on the kind. For single entries index is
// the entry's number, for a grid the number of the cell.
void QtBinding::FormMirror::Apply(Entry& e, Prop what, int index) {
  Guard g(updating_);
  ApplyCommon(e, what);
  QWidget* w = e.widget;
  Control& c = *e.control;
  switch (e.kind) {
    case Kind::Memo: {
      auto& m = static_cast<Memo&>(c);
      auto* pw = static_cast<QPlainTextEdit*>(w);
      if (what == Prop::Items) MemoReset(m, pw);
      else if (what == Prop::ItemAdded) MemoAdd(m, pw, index);
      else if (what == Prop::ItemChanged) MemoSet(m, pw, index);
      else if (what == Prop::Text) {
        pw->setReadOnly(m.ReadOnly);
        pw->setLineWrapMode(m.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        // Repainted at once, not at the next turn of the event loop, so the text shows even while
        // the program is busy.
        pw->viewport()->repaint();
      }
      break;
    }
    case Kind::Combo: {
      auto& cb = static_cast<ComboBox&>(c);
      auto* cw = static_cast<QComboBox*>(w);
      // One entry is added or changed in place only when the widget is in step. With 3 entries
      // shown, a new entry number 3 belongs at the end and is appended; any other number means
      // that the two sides differ, and the list is filled again. The lists below follow the same
      // rule.
      if (what == Prop::Items || (what == Prop::ItemAdded && cw->count() != index) ||
          (what == Prop::ItemChanged && cw->count() != cb.Count())) {
        ItemsReset(e);
      } else if (what == Prop::ItemAdded) {
        cw->addItem(Q(cb.Items()[size_t(index)]));
      } else if (what == Prop::ItemChanged) {
        cw->setItemText(index, Q(cb.Items()[size_t(index)]));
      } else if (what == Prop::ItemIndex) {
        const int i = cb.ItemIndex();
        // Setting the index of an editable box puts that entry's text into its field, so the
        // component's own text is written afterwards.
        cw->setCurrentIndex(i >= 0 && i < cw->count() ? i : -1);
        cw->setEditText(Q(cb.Text()));
      } else if (what == Prop::Text) {
        // Equal text is not written again: that would move the cursor while the user is typing, as
        // their own edits come back this way.
        if (cw->currentText() != Q(cb.Text())) cw->setEditText(Q(cb.Text()));
      }
      break;
    }
    case Kind::List:
    case Kind::CheckList: {
      auto& ic = static_cast<ItemsControl&>(c);
      auto* lw = static_cast<QListWidget*>(w);
      if (what == Prop::Items || (what == Prop::ItemAdded && lw->count() != index) ||
          (what == Prop::ItemChanged && lw->count() != ic.Count())) {
        ItemsReset(e);
      } else if (what == Prop::ItemAdded) {
        auto* item = new QListWidgetItem(Q(ic.Items()[size_t(index)]));
        if (e.kind == Kind::CheckList) {
          item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
          item->setCheckState(static_cast<CheckListBox&>(c).ItemChecked(index) ? Qt::Checked : Qt::Unchecked);
        }
        lw->addItem(item);
      } else if (what == Prop::ItemChanged) {
        QListWidgetItem* item = lw->item(index);
        if (item != nullptr) {
          item->setText(Q(ic.Items()[size_t(index)]));
          if (e.kind == Kind::CheckList)
            item->setCheckState(static_cast<CheckListBox&>(c).ItemChecked(index) ? Qt::Checked : Qt::Unchecked);
        }
      } else if (what == Prop::ItemIndex) {
        const int i = ic.ItemIndex();
        auto* ml = dynamic_cast<ListBox*>(&c);
        if (ml != nullptr && ml->MultiSelect) {
          // The current item of a multi-selection list moves without touching the selection.
          if (i >= 0 && i < lw->count()) lw->setCurrentRow(i, QItemSelectionModel::NoUpdate);
          SyncSelection(*ml, lw);
        } else if (i >= 0 && i < lw->count()) {
          lw->setCurrentRow(i);
        } else {
          // Without a valid index nothing may stay marked, so both the current row and the
          // selection are cleared.
          lw->setCurrentRow(-1);
          lw->clearSelection();
        }
      } else if (what == Prop::Checked) {
        if (auto* ml = dynamic_cast<ListBox*>(&c); ml != nullptr && ml->MultiSelect) SyncSelection(*ml, lw);
      }
      // New widget items start out unselected, so the component's selection is put on them again.
      if (what == Prop::Items || what == Prop::ItemAdded || what == Prop::ItemChanged)
        if (auto* ml = dynamic_cast<ListBox*>(&c); ml != nullptr && ml->MultiSelect) SyncSelection(*ml, lw);
      break;
    }
    case Kind::Grid: {
      auto& sg = static_cast<StringGrid&>(c);
      auto* tw = static_cast<QTableWidget*>(w);
      if (what == Prop::Items) GridReset(sg, tw);
      else if (what == Prop::Cells && index >= 0 && sg.ColCount() > 0) {
        // Cells are numbered row by row: with 5 columns, index 13 is column 13 % 5 = 3 in row 13 /
        // 5 = 2. When the dimensions differ, the whole grid is filled again.
        if (tw->columnCount() != sg.ColCount() || tw->rowCount() != sg.RowCount()) GridReset(sg, tw);
        else GridCell(sg, tw, index % sg.ColCount(), index / sg.ColCount());
      }
      break;
    }
    case Kind::Tree:
      if (what == Prop::Items) TreeReset(static_cast<TreeView&>(c), static_cast<QTreeWidget*>(w));
      if (what == Prop::ItemIndex || what == Prop::Items)
        if (auto* st = dynamic_cast<SelectTreeView*>(&c)) {
          Guard g(updating_);
          auto* tw = static_cast<QTreeWidget*>(w);
          QTreeWidgetItem* found = nullptr;
          // Looks for the item that carries the selected node's address. After a reset the items
          // are new, so this has to run for Items too. If none matches, found stays null and the
          // tree has no current item.
          for (QTreeWidgetItemIterator it(tw); *it != nullptr && found == nullptr; ++it)
            if (reinterpret_cast<TreeNode*>((*it)->data(0, Qt::UserRole).value<quintptr>()) == st->Selected()) found = *it;
          tw->setCurrentItem(found);
        }
      break;
    case Kind::Check: {
      auto& cb = static_cast<CheckBox&>(c);
      auto* qw = static_cast<QCheckBox*>(w);
      if (what == Prop::Caption) qw->setText(Q(cb.Caption()));
      else if (what == Prop::Checked) qw->setChecked(cb.Checked());
      break;
    }
    case Kind::Radio: {
      auto& rg = static_cast<RadioGroup&>(c);
      auto* gb = static_cast<QGroupBox*>(w);
      if (what == Prop::Caption) {
        gb->setTitle(Q(rg.Caption()));
      } else if (what == Prop::Items || what == Prop::ItemAdded || what == Prop::ItemChanged) {
        RadioReset(rg, e);
      } else if (what == Prop::ItemIndex) {
        // An index without a button means no choice. An exclusive group refuses to uncheck its
        // last button, so exclusivity is lifted for that one step.
        QAbstractButton* b = e.buttons->button(rg.ItemIndex());
        if (b != nullptr) {
          b->setChecked(true);
        } else if (QAbstractButton* on = e.buttons->checkedButton()) {
          e.buttons->setExclusive(false);
          on->setChecked(false);
          e.buttons->setExclusive(true);
        }
      }
      break;
    }
    case Kind::Edit: {
      auto& ed = static_cast<Edit&>(c);
      auto* le = static_cast<QLineEdit*>(w);
      // Setting the text moves the cursor to the end and clears the undo history, so it is done
      // just for a real difference and not for the user's own typing coming back.
      if (what == Prop::Text && le->text() != Q(ed.Text())) le->setText(Q(ed.Text()));
      break;
    }
    case Kind::Panel:
      if (what == Prop::Caption) {
        auto* pw = static_cast<PanelWidget*>(w);
        pw->SetCaption(LabelText(static_cast<Panel&>(c).Caption()));
      }
      break;
    case Kind::Group:
      // The caption goes in with its "&" marks, because Qt reads them as accelerators in group
      // titles and button texts; panels and labels use LabelText instead.
      if (what == Prop::Caption) static_cast<QGroupBox*>(w)->setTitle(Q(static_cast<GroupBox&>(c).Caption()));
      break;
    case Kind::Button:
      if (what == Prop::Caption) static_cast<QAbstractButton*>(w)->setText(Q(static_cast<Button&>(c).Caption()));
      break;
    case Kind::Label:
      if (what == Prop::Caption) static_cast<QLabel*>(w)->setText(LabelText(static_cast<Label&>(c).Caption()));
      break;
    case Kind::Scroll:
      if (what == Prop::ItemIndex || what == Prop::Items) {
        auto& sc = static_cast<ScrollBar&>(c);
        auto* bar = static_cast<QScrollBar*>(w);
        // The range comes before the value, which Qt clamps to it. Limits given the wrong way
        // round, such as Min 10 and Max 0, become 0 to 10, and steps of zero or less become 1.
        bar->setRange(std::min(sc.Min, sc.Max), std::max(sc.Min, sc.Max));
        bar->setSingleStep(std::max(1, sc.SmallChange));
        bar->setPageStep(std::max(1, sc.LargeChange));
        bar->setValue(sc.Position());
      }
      break;
    case Kind::Paint:
      if (what == Prop::Text) w->update();
      break;
    case Kind::Other:
      if (auto* vl = dynamic_cast<VirtualListBox*>(&c)) ApplyVirtualList(w, *vl, what);
      else if (auto* vg = dynamic_cast<VirtualGrid*>(&c)) ApplyVirtualGrid(w, *vg, what);
      break;
  }
}

void QtBinding::FormMirror::ItemsReset(Entry& e) {
  // Clears the widget and fills it from the component. For a combo box the text comes last, since
  // it need not be that of the current entry; for lists an index out of range leaves no current
  // row.
  Guard g(updating_);
  auto& ic = static_cast<ItemsControl&>(*e.control);
  QStringList items;
  items.reserve(qsizetype(ic.Items().size()));
  for (const std::string& s : ic.Items()) items << Q(s);
  if (e.kind == Kind::Combo) {
    auto& cb = static_cast<ComboBox&>(ic);
    auto* cw = static_cast<QComboBox*>(e.widget);
    cw->clear();
    cw->addItems(items);
    const int i = cb.ItemIndex();
    cw->setCurrentIndex(i >= 0 && i < cw->count() ? i : -1);
    cw->setEditText(Q(cb.Text()));
    return;
  }
  auto* lw = static_cast<QListWidget*>(e.widget);
  lw->clear();
  if (e.kind == Kind::CheckList) {
    auto& clb = static_cast<CheckListBox&>(ic);
    for (int i = 0; i < int(items.size()); ++i) {
      auto* item = new QListWidgetItem(items[i]);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(clb.ItemChecked(i) ? Qt::Checked : Qt::Unchecked);
      lw->addItem(item);
    }
  } else {
    lw->addItems(items);
  }
  const int i = ic.ItemIndex();
  if (i >= 0 && i < lw->count()) lw->setCurrentRow(i);
}

// ---- memo

void QtBinding::FormMirror::MemoReset(Memo& m, QPlainTextEdit* w) {
  Guard g(updating_);
  w->setReadOnly(m.ReadOnly);
  w->setLineWrapMode(m.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  QStringList lines;
  lines.reserve(qsizetype(m.Lines().size()));
  for (const std::string& s : m.Lines()) lines << MemoLine(s);
  // The "\n" between the lines starts a new block. MemoLine has taken the breaks out of the lines
  // themselves, so "a" and "b\nc" give two blocks, not three.
  w->setPlainText(lines.join(QLatin1Char('\n')));
}

// An empty document stands for no line or for one empty line; otherwise block i is line i.
void QtBinding::FormMirror::MemoAdd(Memo& m, QPlainTextEdit* w, int i) {
  Guard g(updating_);
  QTextDocument* d = w->document();
  // Four cases: the first line into an empty document, the second after a single empty line, a
  // line at the end, and a full reset for whatever else does not fit, such as a line put in the
  // middle.
  if (i < 0 || i >= m.LineCount()) return MemoReset(m, w);
  const QString line = MemoLine(m.Lines()[size_t(i)]);
  if (d->isEmpty() && i == 0) {
    w->appendPlainText(line);
  } else if (d->isEmpty() && i == 1 && m.Lines()[0].empty()) {
    QTextCursor cur(d);
    cur.movePosition(QTextCursor::End);
    cur.insertBlock();
    cur.insertText(line);
  } else if (!d->isEmpty() && d->blockCount() == i) {
    w->appendPlainText(line);  // keeps the view at the bottom when it was there
  } else {
    MemoReset(m, w);
  }
}

void QtBinding::FormMirror::MemoSet(Memo& m, QPlainTextEdit* w, int i) {
  Guard g(updating_);
  QTextDocument* d = w->document();
  // Qt counts one block even in an empty document, so the number of blocks cannot tell no line
  // from one. An empty document is in step with exactly one line here, since there is a line to
  // change.
  const bool inStep = d->isEmpty() ? m.LineCount() == 1 : d->blockCount() == m.LineCount();
  if (!inStep || i < 0 || i >= m.LineCount()) return MemoReset(m, w);
  // Replaces the text of block i alone; the other blocks are not touched, and a long memo need not
  // be set anew for one line.
  QTextCursor cur(d->findBlockByNumber(i));
  cur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cur.insertText(MemoLine(m.Lines()[size_t(i)]));
}

void QtBinding::FormMirror::MemoTake(Memo& m, QPlainTextEdit* w) {
  std::vector<std::string> lines;
  // An empty document is taken as no lines at all, not as one empty line.
  QTextDocument* d = w->document();
  if (!d->isEmpty()) {
    lines.reserve(size_t(d->blockCount()));
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) lines.push_back(BlockLine(b.text()));
  }
  m.TakeUserText(std::move(lines));
}

// ---- grid, tree, radio group

void QtBinding::FormMirror::SyncSelection(ListBox& l, QListWidget* w) {
  Guard g(updating_);
  for (int i = 0; i < w->count(); ++i) w->item(i)->setSelected(l.Selected(i));
}

void QtBinding::FormMirror::GridReset(StringGrid& g, QTableWidget* w) {
  Guard guard(updating_);
  // Clearing drops the old items, so GridCell makes new ones and decides afresh which cells are
  // fixed and which can be edited.
  w->clear();
  w->horizontalHeader()->setDefaultSectionSize(g.DefaultColWidth());
  w->verticalHeader()->setDefaultSectionSize(g.DefaultRowHeight());
  w->setShowGrid(g.GridLineWidth() > 0);
  w->setColumnCount(g.ColCount());
  w->setRowCount(g.RowCount());
  for (int r = 0; r < g.RowCount(); ++r)
    for (int col = 0; col < g.ColCount(); ++col) GridCell(g, w, col, r);
}

void QtBinding::FormMirror::GridCell(StringGrid& g, QTableWidget* w, int col, int row) {
  Guard guard(updating_);
  QTableWidgetItem* item = w->item(row, col);
  // Flags and background are set when the item is made. A later change of the fixed rows or
  // columns, or of OnSetEditText, therefore shows after the next GridReset and not with a change
  // of one cell.
  if (item == nullptr) {
    item = new QTableWidgetItem();
    const bool fixed = col < g.FixedCols || row < g.FixedRows;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!fixed && g.OnSetEditText) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (fixed) item->setBackground(w->palette().color(QPalette::Button));
    w->setItem(row, col, item);
  }
  item->setText(Q(g.Cell(col, row)));
}

void QtBinding::FormMirror::TreeReset(TreeView& t, QTreeWidget* w) {
  Guard g(updating_);
  // Clearing makes the tree report a change of its current item; the guard keeps that from
  // reaching the component as a choice by the user.
  w->clear();
  // Breadth first with a queue: every parent gets its children in their order, and depth costs no stack.
  std::deque<std::pair<const TreeNode*, QTreeWidgetItem*>> queue;
  for (auto& n : t.Root().children) {
    auto* item = new QTreeWidgetItem(w, QStringList{Q(n->text)});
    // The node's address travels with the item, so a click can be led back to its node without a
    // search. It is good as long as the node exists, so a change of the nodes needs a new reset.
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(n.get())));
    queue.push_back({n.get(), item});
  }
  while (!queue.empty()) {
    auto [node, item] = queue.front();
    queue.pop_front();
    for (auto& child : node->children) {
      auto* ci = new QTreeWidgetItem(item, QStringList{Q(child->text)});
      ci->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(child.get())));
      queue.push_back({child.get(), ci});
    }
  }
}

void QtBinding::FormMirror::RadioReset(RadioGroup& r, Entry& e) {
  Guard g(updating_);
  auto* box = static_cast<QGroupBox*>(e.widget);
  // The old buttons are deleted at once, and the new ones get their item's index as id, which
  // idClicked hands back. If the component's index has no button, none is checked.
  for (QAbstractButton* b : e.buttons->buttons()) {
    e.buttons->removeButton(b);
    delete b;
  }
  for (int i = 0; i < r.Count(); ++i) {
    auto* b = new QRadioButton(Q(r.Items()[size_t(i)]), box);
    e.buttons->addButton(b, i);
    box->layout()->addWidget(b);
  }
  if (QAbstractButton* b = e.buttons->button(r.ItemIndex())) b->setChecked(true);
}

// ---- keys and clicks

bool QtBinding::FormMirror::FilterEvent(QObject* o, QEvent* e) {
  // Looks up the control behind the object and passes on what Qt has no fitting signal for. Apart
  // from a key the program has dealt with, events go on to the widget, so its normal behaviour
  // stays.
  if (!Live()) return false;
  auto it = watched_.find(o);
  if (it == watched_.end()) return false;
  Control& c = *it->second;
  switch (e->type()) {
    case QEvent::KeyPress: return KeyPress(o, c, static_cast<QKeyEvent*>(e));
    case QEvent::MouseButtonPress:
      // A new press starts a new click: a mark left by a change of row through the keyboard must
      // not hide the coming OnClick.
      if (auto en = controls_.find(&c); en != controls_.end() && en->second.selectionChanged)
        *en->second.selectionChanged = false;
      return false;
    case QEvent::MouseButtonDblClick:
      if (c.OnDblClick) c.OnDblClick();
      return false;
    case QEvent::MouseButtonRelease:
      if (auto* pn = dynamic_cast<Panel*>(&c); pn != nullptr && pn->OnClick &&
                                               static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        pn->Click();
        return false;
      }
      if (auto* ed = dynamic_cast<Edit*>(&c); ed != nullptr && ed->OnClick &&
                                               static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        ed->OnClick();
      return false;
    default: return false;
  }
}

// The handler sees the character typed; it may change it (the widget then gets the new one) or clear it
// to 0 (the widget gets nothing).
bool QtBinding::FormMirror::KeyPress(QObject* o, Control& c, QKeyEvent* ev) {
  // The first test lets the replacement sent below pass to the widget; without it the handler
  // would be called again for its own character.
  if (resendingKey_ || !c.OnKeyPress) return false;
  const QString t = ev->text();
  // Arrows and function keys carry no text, and characters from 128 up do not fit the handler's
  // single char; both go to the widget unasked.
  if (t.size() != 1 || t[0].unicode() >= 128) return false;
  const char typed = char(t[0].unicode());
  char ch = typed;
  c.OnKeyPress(ch);
  if (ch == 0) return true;
  if (ch == typed) return false;
  const unsigned char u = static_cast<unsigned char>(ch);
  int key;
  switch (u) {
    case '\r': key = Qt::Key_Return; break;
    case '\b': key = Qt::Key_Backspace; break;
    case '\t': key = Qt::Key_Tab; break;
    case 27: key = Qt::Key_Escape; break;
    // Qt's key codes for letters are those of the capitals: "a" is 97 - 97 + 65 = 65. Other
    // characters keep their own code, so a comma changed to a point is sent as key 46 with the
    // text ".".
    default: key = u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u; break;
  }
  QKeyEvent replacement(QEvent::KeyPress, key, ev->modifiers(), QString(QChar(char16_t(u))), ev->isAutoRepeat());
  resendingKey_ = true;
  // sendEvent delivers before it returns, so the event may live on the stack and the flag covers
  // exactly this one delivery.
  QCoreApplication::sendEvent(o, &replacement);
  resendingKey_ = false;
  return true;
}

// ---- the mouse over the client area, and the keys of the window

namespace {

// The buttons are those held down after the event: a press includes the button just pressed, a
// release no longer includes the one let go.
ShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  ShiftState s;
  s.shift = m.testFlag(Qt::ShiftModifier);
  s.alt = m.testFlag(Qt::AltModifier);
  s.ctrl = m.testFlag(Qt::ControlModifier);
  s.left = b.testFlag(Qt::LeftButton);
  s.right = b.testFlag(Qt::RightButton);
  s.middle = b.testFlag(Qt::MiddleButton);
  return s;
}

}  // namespace

void QtBinding::FormMirror::UserMouse(QMouseEvent* e, int kind) {
  if (!Live()) return;
  const QPoint at = e->position().toPoint();
  const ShiftState s = ShiftOf(e->modifiers(), e->buttons());
  if (kind == 1) {
    form.MouseMove(s, at.x(), at.y());
    return;
  }
  MouseButton b;
  switch (e->button()) {
    case Qt::LeftButton: b = MouseButton::Left; break;
    case Qt::RightButton: b = MouseButton::Right; break;
    case Qt::MiddleButton: b = MouseButton::Middle; break;
    // Side buttons and others the form has no name for are dropped for press and release; a move
    // is passed on whatever is held.
    default: return;
  }
  if (kind == 0)
    form.MouseDown(b, s, at.x(), at.y());
  else
    form.MouseUp(b, s, at.x(), at.y());
}

bool QtBinding::FormMirror::UserKey(QKeyEvent* e) {
  // Without a handler the key is left to Qt. With one, a single character below 128 counts as
  // dealt with, whatever the handler makes of it, and the window does nothing more with it.
  if (!Live() || !form.OnKeyPress) return false;
  const QString t = e->text();
  if (t.size() != 1 || t[0].unicode() >= 128) return false;
  char ch = char(t[0].unicode());
  form.KeyPress(ch);
  return true;
}

// ---------------------------------------------------------------- the binding

QtBinding::QtBinding() = default;
// The mirrors go one by one, the last attached first, each taking itself off its form's
// components.
QtBinding::~QtBinding() {
  while (!mirrors_.empty()) mirrors_.pop_back();
}

// Attaching a form a second time changes nothing; the mirror it has stays.
void QtBinding::Attach(Form& form) {
  for (auto& m : mirrors_)
    if (&m->form == &form) return;
  mirrors_.push_back(std::make_unique<FormMirror>(form));
}

void QtBinding::Detach(Form& form) {
  for (auto it = mirrors_.begin(); it != mirrors_.end(); ++it) {
    if (&(*it)->form == &form) {
      // Erasing destroys the mirror and its window, so pointers handed out for this form by the
      // methods below are no longer valid.
      mirrors_.erase(it);
      return;
    }
  }
}

// Null for a component of a form that is not attached; the lookups below pass that null on to
// their callers.
QtBinding::FormMirror* QtBinding::MirrorOf(const Component& c) const {
  for (auto& m : mirrors_)
    if (m->Owns(c)) return m.get();
  return nullptr;
}

QMainWindow* QtBinding::Window(const Form& form) const {
  FormMirror* m = MirrorOf(form);
  return m == nullptr ? nullptr : m->Window();
}

QWidget* QtBinding::Widget(const Control& control) const {
  FormMirror* m = MirrorOf(control);
  return m == nullptr ? nullptr : m->WidgetOf(control);
}

QAction* QtBinding::Action(const MenuItem& item) const {
  FormMirror* m = MirrorOf(item);
  return m == nullptr ? nullptr : m->ActionOf(item);
}

Surface* QtBinding::FormSurface(Form& form) {
  FormMirror* m = MirrorOf(form);
  return m == nullptr ? nullptr : &m->surface;
}

// Asking for the canvas switches the form's kept picture on for as long as the mirror lives.
Canvas* QtBinding::FormCanvas(Form& form) {
  FormMirror* m = MirrorOf(form);
  return m == nullptr ? nullptr : m->ClientCanvas();
}

}  // namespace tulvo::tk
