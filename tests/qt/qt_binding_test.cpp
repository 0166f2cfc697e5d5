/*
 * Exercises the link between toolkit components and Qt widgets in both directions. A change made
 * to a component must show in its action or widget, and a user's step on the Qt side must come
 * back as the component's event, without the program's own changes returning as if the user had
 * made them. The fixture attaches a small form before each of its tests; the control tests build
 * forms of their own and attach them once filled. Later tests cover painting and what remains of
 * the components when the binding goes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>

#include "toolkit/components.h"
#include "toolkit/qt/qt_binding.h"
#include "toolkit/qt/qt_canvas.h"

namespace tulvo::tk {
namespace {

// Delivers the posted events and then the pending ones, so that layout and resizing are done
// before sizes are checked.
void Pump() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Gives one string per text block, which is how memo lines are kept. In toPlainText a break inside
// a block would look the same as one between two blocks.
std::vector<std::string> DocumentLines(QPlainTextEdit* w) {
  std::vector<std::string> out;
  for (QTextBlock b = w->document()->begin(); b.isValid(); b = b.next()) out.push_back(b.text().toStdString());
  return out;
}

// A small main window: File > Open / Secret, Options > Big / Small (a radio pair) / Wrap (auto check),
// and a report memo.
struct TestForm {
  // Has to come first: the references below are initialized from it in order of declaration. They
  // are kept while items are added later, so adding must not move the existing items.
  Form form{"Form1", "Tulvo"};
  MenuItem& file = form.Menu().Add("File1", "&File");
  MenuItem& open = file.Add("Open1", "&Open...");
  MenuItem& secret = file.Add("Secret1", "Secret");
  MenuItem& options = form.Menu().Add("Options1", "&Options");
  MenuItem& big = options.Add("Big1", "Big");
  MenuItem& small = options.Add("Small1", "Small");
  MenuItem& wrap = options.Add("Wrap1", "Wrap");
  Memo& memo = form.Make<Memo>("Memo1");
  int opened = 0;

  TestForm() {
    // The handler holds this, so a TestForm must stay where it was made.
    open.OnClick = [this] { ++opened; };
    open.ShortCut = "Ctrl+O";
    for (MenuItem* m : {&big, &small}) {
      m->RadioItem = true;
      // The shared group number makes the two items a radio pair, which the binding has to turn
      // into one action group.
      m->GroupIndex = 1;
    }
    big.SetChecked(true);
    wrap.AutoCheck = true;
    form.SetWidth(500);
    form.SetHeight(400);
    memo.SetBounds(0, 0, 484, 341);
  }
};

class QtBindingTest : public ::testing::Test {
 protected:
  // Declared before the binding, so it is destroyed after it and the binding can still reach the
  // form while it detaches.
  TestForm t;
  QtBinding binding;
  void SetUp() override { binding.Attach(t.form); }
  QAction* A(const MenuItem& m) { return binding.Action(m); }
  QPlainTextEdit* MemoWidget() { return qobject_cast<QPlainTextEdit*>(binding.Widget(t.memo)); }
};

TEST_F(QtBindingTest, MenuIsBuiltFromTheForm) {
  QMainWindow* w = binding.Window(t.form);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(A(t.file), nullptr);
  // The two top-level items, File and Options.
  EXPECT_EQ(w->menuWidget()->actions().size(), 2);
  EXPECT_EQ(A(t.file)->text(), "&File");
  ASSERT_NE(A(t.file)->menu(), nullptr);
  EXPECT_EQ(A(t.file)->menu()->actions().size(), 2);
  EXPECT_EQ(A(t.open)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_TRUE(A(t.big)->isChecked());
  EXPECT_NE(A(t.big)->actionGroup(), nullptr);
  EXPECT_EQ(A(t.big)->actionGroup(), A(t.small)->actionGroup());
  EXPECT_EQ(w->windowTitle(), "Tulvo");
}

TEST_F(QtBindingTest, MenuItemChangesReachTheirActions) {
  t.secret.SetVisible(false);
  t.open.SetCaption("&Read...");
  t.open.SetEnabled(false);
  // The hint has two parts divided by a bar: the first becomes the tool tip and the second the
  // status tip.
  t.open.SetHint("Read a file|Reads a network file");
  t.small.SetChecked(true);  // unchecks its radio partner
  EXPECT_FALSE(A(t.secret)->isVisible());
  EXPECT_EQ(A(t.open)->text(), "&Read...");
  EXPECT_FALSE(A(t.open)->isEnabled());
  EXPECT_EQ(A(t.open)->toolTip(), "Read a file");
  EXPECT_EQ(A(t.open)->statusTip(), "Reads a network file");
  EXPECT_TRUE(A(t.small)->isChecked());
  EXPECT_FALSE(A(t.big)->isChecked());
}

TEST_F(QtBindingTest, TriggeringAnActionClicksTheItem) {
  A(t.open)->trigger();
  EXPECT_EQ(t.opened, 1);

  A(t.wrap)->trigger();  // auto check: the item's mark toggles, and the action shows it
  EXPECT_TRUE(t.wrap.Checked());
  EXPECT_TRUE(A(t.wrap)->isChecked());

  // A radio item without auto check keeps its marks: the handler decides.
  A(t.small)->trigger();
  EXPECT_TRUE(t.big.Checked());
  // Qt would check a triggered action of an exclusive group by itself. As the item's mark did not
  // move, the action has to be set back to match it.
  EXPECT_TRUE(A(t.big)->isChecked());
  EXPECT_FALSE(A(t.small)->isChecked());

  t.open.SetEnabled(false);
  // A disabled action ignores the trigger, so the count stays at 1.
  A(t.open)->trigger();
  EXPECT_EQ(t.opened, 1);
}

TEST_F(QtBindingTest, ItemsAddedLaterJoinTheMenu) {
  // Added after the form was attached, so the binding must hear of it without a new Attach.
  MenuItem& added = t.file.Add("Recent1", "Recent");
  int clicked = 0;
  added.OnClick = [&] { ++clicked; };
  ASSERT_NE(A(added), nullptr);
  EXPECT_EQ(A(t.file)->menu()->actions().size(), 3);
  A(added)->trigger();
  EXPECT_EQ(clicked, 1);
  A(t.open)->trigger();  // the remade actions still reach the old items
  EXPECT_EQ(t.opened, 1);

  // A plain item that gets a child becomes a submenu in its place.
  MenuItem& sub = t.secret.Add("Deeper1", "Deeper");
  ASSERT_NE(A(t.secret)->menu(), nullptr);
  // Secret was the second item of File, and index 1 must still be its place after its action is
  // replaced.
  EXPECT_EQ(A(t.file)->menu()->actions().at(1), A(t.secret));
  EXPECT_EQ(A(t.secret)->menu()->actions().front(), A(sub));
  Pump();  // the replaced actions go
  EXPECT_EQ(A(t.file)->menu()->actions().size(), 3);
}

TEST_F(QtBindingTest, OpeningASubmenuClicksItsItemFirst) {
  int tools = 0;
  t.options.OnClick = [&] {
    // The counter lets the item be added on the first opening only; a handler that added one each
    // time would make the menu grow.
    if (tools++ == 0) t.options.Add("Tool1", "Registered tool");
  };
  QMenu* menu = A(t.options)->menu();
  // QMenu sends this signal just before it shows, so emitting it stands for the user opening the
  // menu. The menu pointer was taken earlier, so the new item must join this same QMenu.
  emit menu->aboutToShow();
  EXPECT_EQ(tools, 1);
  // Big, Small and Wrap plus the item added by the click.
  ASSERT_EQ(menu->actions().size(), 4);  // the new item is there as the menu opens
  EXPECT_EQ(menu->actions().back()->text(), "Registered tool");
}

TEST_F(QtBindingTest, MemoLinesReachThePlainTextEdit) {
  QPlainTextEdit* w = MemoWidget();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->lineWrapMode(), QPlainTextEdit::NoWrap);
  t.memo.AddLine("first");
  t.memo.AddLine("second");
  t.memo.AddLine("third");
  // Replaces one line in place; its neighbours and the line count must stay as they are.
  t.memo.SetLine(1, "middle");
  EXPECT_EQ(DocumentLines(w), (std::vector<std::string>{"first", "middle", "third"}));
  t.memo.SetLines({"a", "b"});
  EXPECT_EQ(w->toPlainText(), "a\nb");
  t.memo.Clear();
  EXPECT_TRUE(w->document()->isEmpty());
  EXPECT_EQ(t.memo.LineCount(), 0);  // the program's own changes do not come back as the user's
}

TEST_F(QtBindingTest, AppendingALineDoesNotResetTheText) {
  QPlainTextEdit* w = MemoWidget();
  t.memo.SetLines({"one", "two"});
  // The end of the first block is position 3, after "one". It is neither the start nor the end of
  // the text, so either kind of jump would show.
  QTextCursor cur(w->document()->findBlockByNumber(0));
  cur.movePosition(QTextCursor::EndOfBlock);
  w->setTextCursor(cur);
  const int position = w->textCursor().position();
  t.memo.AddLine("three");
  // A reset would have put the cursor back at the start.
  EXPECT_EQ(w->textCursor().position(), position);
  EXPECT_EQ(DocumentLines(w), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(QtBindingTest, MemoLinesStayLinesAtTheEdges) {
  QPlainTextEdit* w = MemoWidget();
  t.memo.AddLine("");  // one empty line is an empty document ...
  t.memo.AddLine("x");  // ... and the next line is still the second
  EXPECT_EQ(DocumentLines(w), (std::vector<std::string>{"", "x"}));
  t.memo.AddLine("two\nparts");  // a break inside a line keeps it one line
  t.memo.SetLine(1, "y");
  // The inner break of the third line must not open a block of its own: a count of 4 would shift
  // the numbers of later lines.
  EXPECT_EQ(w->document()->blockCount(), 3);
  EXPECT_EQ(DocumentLines(w)[1], "y");
}

TEST_F(QtBindingTest, KeyPressGoesThroughOnKeyPress) {
  QPlainTextEdit* w = MemoWidget();
  std::vector<char> seen;
  char answer = '#';
  // The character is passed by reference and whatever the handler leaves in it is typed: '#' goes
  // in unchanged, 0 drops the key, and '*' takes its place.
  t.memo.OnKeyPress = [&](char& c) {
    seen.push_back(c);
    c = answer;
  };
  QKeyEvent hash(QEvent::KeyPress, Qt::Key_NumberSign, Qt::NoModifier, "#");
  QCoreApplication::sendEvent(w, &hash);
  ASSERT_EQ(seen, (std::vector<char>{'#'}));
  EXPECT_EQ(w->toPlainText(), "#");
  EXPECT_EQ(t.memo.Lines(), (std::vector<std::string>{"#"}));  // the user's text, taken over

  answer = 0;  // swallowed
  QCoreApplication::sendEvent(w, &hash);
  // The dropped key leaves the text as it was, although the handler saw it.
  EXPECT_EQ(w->toPlainText(), "#");

  answer = '*';  // replaced
  QCoreApplication::sendEvent(w, &hash);
  EXPECT_EQ(w->toPlainText(), "#*");
  // Three keys and three calls, so no key went through the handler twice.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(t.memo.Lines(), (std::vector<std::string>{"#*"}));
}

TEST_F(QtBindingTest, FormPropertiesReachTheWindow) {
  QMainWindow* w = binding.Window(t.form);
  EXPECT_FALSE(w->isVisible());
  t.form.Show();
  EXPECT_TRUE(w->isVisible());
  t.form.SetCaption("Tulvo - net");
  EXPECT_EQ(w->windowTitle(), "Tulvo - net");
  t.form.SetEnabled(false);
  EXPECT_FALSE(w->isEnabled());
  t.form.Hide();
  EXPECT_FALSE(w->isVisible());
}

TEST_F(QtBindingTest, ClientAreaHasTheFormsClientSize) {
  t.form.Show();
  Pump();
  QWidget* client = binding.Window(t.form)->centralWidget();
  EXPECT_EQ(client->size(), QSize(t.form.ClientWidth(), t.form.ClientHeight()));
  // A size set by the program must change the central widget and not the outer window size, which
  // includes the menu bar.
  t.form.SetClientWidth(300);
  Pump();
  EXPECT_EQ(client->width(), 300);
  EXPECT_EQ(t.form.ClientWidth(), 300);
}

TEST_F(QtBindingTest, UserResizeSetsTheGeometryAndResizesOnce) {
  t.form.Show();
  Pump();
  int resized = 0;
  std::pair<int, int> seen;
  t.form.OnResize = [&] {
    ++resized;
    // Read inside the handler to prove that the form already has its new size when OnResize runs.
    seen = {t.form.ClientWidth(), t.form.ClientHeight()};
  };
  QMainWindow* w = binding.Window(t.form);
  const int bar = w->menuWidget()->height();
  // The menu bar takes its height from the window, so it is added to leave 250 for the client
  // area.
  w->resize(350, 250 + bar);
  Pump();
  EXPECT_EQ(t.form.ClientWidth(), 350);
  EXPECT_EQ(t.form.ClientHeight(), 250);
  // A single user resize must give one event, however many layout steps Qt goes through.
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(seen, std::make_pair(350, 250));
}

TEST_F(QtBindingTest, CloseButtonAsksTheForm) {
  bool allow = false;
  int closed = 0;
  t.form.OnCloseQuery = [&](bool& can) { can = allow; };
  t.form.OnClose = [&] { ++closed; };
  t.form.Show();
  QMainWindow* w = binding.Window(t.form);
  // The form refuses through OnCloseQuery, so both the Qt window and the component have to stay
  // visible.
  w->close();
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(t.form.Visible());
  allow = true;
  w->close();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(t.form.Visible());
  // Two attempts but one call: OnClose runs for the allowed close and not for the refused one.
  EXPECT_EQ(closed, 1);
}

TEST(QtBindingControls, EachControlGetsItsWidgetInsideItsParent) {
  Form form("Form2");
  auto& panel = form.Make<Panel>("Panel1");
  auto& combo = form.Make<ComboBox>("Combo1");
  auto& list = form.Make<ListBox>("List1");
  auto& checks = form.Make<CheckListBox>("Checks1");
  auto& grid = form.Make<StringGrid>("Grid1");
  auto& tree = form.Make<TreeView>("Tree1");
  auto& check = form.Make<CheckBox>("Check1");
  auto& radio = form.Make<RadioGroup>("Radio1");
  auto& edit = form.Make<Edit>("Edit1");
  auto& group = form.Make<GroupBox>("Group1");
  auto& button = form.Make<Button>("Button1");
  auto& speed = form.Make<SpeedButton>("Speed1");
  auto& label = form.Make<Label>("Label1");
  auto& scroll = form.Make<ScrollBar>("Scroll1");
  auto& paint = form.Make<PaintBox>("Paint1");
  panel.SetBounds(10, 20, 200, 100);
  // The button moves from the form into the panel, so its bounds (5, 6) count from the panel's
  // corner and its widget must be a child of the panel's.
  panel.Adopt(button);
  button.SetBounds(5, 6, 70, 25);
  // A single & marks the access key and && stands for a literal one, so the label shows "Name &
  // number".
  label.SetCaption("&Name && number");
  radio.SetItems({"one", "two"});
  radio.SetItemIndex(1);
  grid.SetSize(3, 2);
  grid.SetCell(1, 1, "x");
  tree.Root().Add("top").Add("inner");
  tree.Changed();

  // Attached after the contents are set: texts, items, cells and nodes already there must be
  // carried over into the new widgets.
  QtBinding binding;
  binding.Attach(form);
  EXPECT_NE(qobject_cast<QFrame*>(binding.Widget(panel)), nullptr);
  EXPECT_NE(qobject_cast<QComboBox*>(binding.Widget(combo)), nullptr);
  EXPECT_NE(qobject_cast<QListWidget*>(binding.Widget(list)), nullptr);
  EXPECT_NE(qobject_cast<QListWidget*>(binding.Widget(checks)), nullptr);
  EXPECT_NE(qobject_cast<QCheckBox*>(binding.Widget(check)), nullptr);
  EXPECT_NE(qobject_cast<QLineEdit*>(binding.Widget(edit)), nullptr);
  EXPECT_NE(qobject_cast<QGroupBox*>(binding.Widget(group)), nullptr);
  EXPECT_NE(qobject_cast<QToolButton*>(binding.Widget(speed)), nullptr);
  EXPECT_NE(qobject_cast<QScrollBar*>(binding.Widget(scroll)), nullptr);
  EXPECT_NE(binding.Widget(paint), nullptr);
  EXPECT_EQ(binding.Widget(label)->objectName(), "Label1");
  EXPECT_EQ(qobject_cast<QLabel*>(binding.Widget(label))->text(), "Name & number");

  auto* b = qobject_cast<QPushButton*>(binding.Widget(button));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->parentWidget(), binding.Widget(panel));
  EXPECT_EQ(b->geometry(), QRect(5, 6, 70, 25));
  EXPECT_EQ(binding.Widget(panel)->geometry(), QRect(10, 20, 200, 100));

  auto* g = qobject_cast<QTableWidget*>(binding.Widget(grid));
  ASSERT_NE(g, nullptr);
  // SetSize takes columns first, so 3, 2 means three columns and two rows.
  EXPECT_EQ(g->columnCount(), 3);
  EXPECT_EQ(g->item(1, 1)->text(), "x");
  grid.SetCell(2, 0, "y");
  // The toolkit names a cell by column and row, Qt by row and column: SetCell(2, 0) is item(0, 2).
  EXPECT_EQ(g->item(0, 2)->text(), "y");

  auto* tw = qobject_cast<QTreeWidget*>(binding.Widget(tree));
  ASSERT_NE(tw, nullptr);
  ASSERT_EQ(tw->topLevelItemCount(), 1);
  EXPECT_EQ(tw->topLevelItem(0)->child(0)->text(0), "inner");

  auto radios = binding.Widget(radio)->findChildren<QAbstractButton*>();
  // The group's two choices are separate buttons inside its widget, and the second is the one
  // selected before attaching.
  ASSERT_EQ(radios.size(), 2);
  EXPECT_TRUE(radios[1]->isChecked());
}

TEST(QtBindingControls, UserActionsComeBackAsTheComponentsEvents) {
  Form form("Form3");
  auto& check = form.Make<CheckBox>("Check1");
  auto& combo = form.Make<ComboBox>("Combo1");
  auto& edit = form.Make<Edit>("Edit1");
  auto& button = form.Make<Button>("Button1");
  auto& list = form.Make<ListBox>("List1");
  int checkClicks = 0, comboChanges = 0, dropped = 0, buttonClicks = 0, listClicks = 0;
  check.OnClick = [&] { ++checkClicks; };
  combo.SetItems({"alpha", "beta"});
  combo.OnChange = [&] { ++comboChanges; };
  combo.OnDropDown = [&] {
    ++dropped;
    combo.AddItem("gamma");  // filled as it opens
  };
  button.OnClick = [&] { ++buttonClicks; };
  list.SetItems({"a", "b", "c"});
  list.OnClick = [&] { ++listClicks; };

  QtBinding binding;
  binding.Attach(form);

  auto* cb = qobject_cast<QCheckBox*>(binding.Widget(check));
  cb->click();
  EXPECT_TRUE(check.Checked());
  EXPECT_TRUE(cb->isChecked());
  EXPECT_EQ(checkClicks, 1);
  // Setting the mark from the program runs OnClick too, so the count reaches 2. It must not reach
  // 3 through the widget's own change coming back.
  check.SetChecked(false);  // from the program: the click rule runs once, the widget follows
  EXPECT_EQ(checkClicks, 2);
  EXPECT_FALSE(cb->isChecked());

  auto* co = qobject_cast<QComboBox*>(binding.Widget(combo));
  // OnDropDown adds its item before the list is shown, so the popup already has three entries.
  co->showPopup();
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(co->count(), 3);
  co->hidePopup();
  // QComboBox sends activated for a user's choice and not for an index set by the program, so it
  // is emitted here by hand.
  emit co->activated(1);
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(combo.Text(), "beta");
  EXPECT_EQ(comboChanges, 1);
  combo.SetText("typed by the program");
  EXPECT_EQ(co->currentText(), "typed by the program");
  int keys = 0;
  combo.OnKeyPress = [&](char& c) {
    ++keys;
    c = 0;
  };
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  // An editable combo box hands its keys on to its line edit. Handling them in both places would
  // count 2 here.
  QCoreApplication::sendEvent(co, &key);
  EXPECT_EQ(keys, 1);
  QCoreApplication::sendEvent(co->lineEdit(), &key);  // once more, not twice, whichever gets the key
  EXPECT_EQ(keys, 2);
  // The handler set the character to 0, so neither key may change the text.
  EXPECT_EQ(co->currentText(), "typed by the program");

  auto* le = qobject_cast<QLineEdit*>(binding.Widget(edit));
  // Stands for typing, as QLineEdit does not send this signal when the program sets the text.
  emit le->textEdited("abc");
  EXPECT_EQ(edit.Text(), "abc");
  edit.SetText("xyz");
  EXPECT_EQ(le->text(), "xyz");

  qobject_cast<QPushButton*>(binding.Widget(button))->click();
  EXPECT_EQ(buttonClicks, 1);

  auto* lw = qobject_cast<QListWidget*>(binding.Widget(list));
  lw->setCurrentRow(2);  // as a user's selection would
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(listClicks, 1);
  // Unlike SetChecked on the check box, selecting a list row from the program does not run
  // OnClick, so the count stays at 1.
  list.SetItemIndex(0);  // the program's selection is no click
  EXPECT_EQ(lw->currentRow(), 0);
  EXPECT_EQ(listClicks, 1);
}

TEST(QtBindingControls, FormCanvasPaintsTheClientArea) {
  Form form("Form4");
  form.SetClientWidth(120);
  form.SetClientHeight(80);
  int painted = 0;
  form.OnPaint = [&](Canvas& c) {
    ++painted;
    // Red is in the low byte, so this is red and 0x00FF00 below is green.
    c.brush.color = 0x0000FF;
    c.FillRect(0, 0, 10, 10);
  };
  QtBinding binding;
  binding.Attach(form);
  form.Show();
  QWidget* client = binding.Window(form)->centralWidget();
  // Grabbing the widget makes it paint, which runs OnPaint for the first time.
  QImage shot = client->grab().toImage();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(FromQColor(shot.pixelColor(5, 5)), 0x0000FF);

  Canvas* c = binding.FormCanvas(form);  // drawing outside OnPaint stays and shows
  ASSERT_NE(c, nullptr);
  c->brush.color = 0x00FF00;
  // Drawn straight on the form's canvas. Both squares must be in the second grab with OnPaint
  // still run once, so the picture is kept between paints.
  c->FillRect(20, 20, 30, 30);
  shot = client->grab().toImage();
  EXPECT_EQ(FromQColor(shot.pixelColor(25, 25)), 0x00FF00);
  EXPECT_EQ(FromQColor(shot.pixelColor(5, 5)), 0x0000FF);
  EXPECT_EQ(painted, 1);  // not painted again for that
}

TEST(QtBindingControls, PaintBoxPaintsThroughItsOnPaint) {
  Form form("Form5");
  auto& box = form.Make<PaintBox>("Paint1");
  box.SetBounds(0, 0, 30, 20);
  int color = 0x0000FF;
  // The handler reads color when it runs, so a later change of the variable shows up with the next
  // painting.
  box.OnPaint = [&](Canvas& c) {
    c.brush.color = color;
    c.FillRect(0, 0, 30, 20);
  };
  QtBinding binding;
  binding.Attach(form);
  form.Show();
  QWidget* w = binding.Widget(box);
  EXPECT_EQ(FromQColor(w->grab().toImage().pixelColor(3, 3)), 0x0000FF);
  color = 0xFF0000;
  // Changing the variable tells the box nothing; Invalidate asks for OnPaint to run again.
  box.Invalidate();
  EXPECT_EQ(FromQColor(w->grab().toImage().pixelColor(3, 3)), 0xFF0000);
}

TEST(QtBindingControls, DestroyingTheBindingDetachesThePeers) {
  TestForm t;
  {
    // The binding lives in a block of its own and is destroyed without a Detach, while the form
    // goes on.
    QtBinding binding;
    binding.Attach(t.form);
    EXPECT_NE(t.memo.GetPeer(), nullptr);
    EXPECT_NE(t.open.GetPeer(), nullptr);
    EXPECT_NE(t.form.GetPeer(), nullptr);
  }
  EXPECT_EQ(t.memo.GetPeer(), nullptr);
  EXPECT_EQ(t.open.GetPeer(), nullptr);
  EXPECT_EQ(t.form.GetPeer(), nullptr);
  // With the peers gone, changes must stay within the components and not reach for the destroyed
  // binding.
  t.memo.AddLine("still fine");
  t.open.SetCaption("still fine");
  EXPECT_EQ(t.memo.LineCount(), 1);
}

}  // namespace
}  // namespace tulvo::tk
