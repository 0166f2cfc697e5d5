// Every kind of object read and saved from the File menu and the speed buttons of the real window, and
// the same files and log lines from the macro rows; the network window's virtual list in Qt.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QListView>
#include <QScrollBar>
#include <QMainWindow>
#include <QToolButton>

#include <filesystem>
#include <string>

#include "drawing/dodforma.h"
#include "macro/macro_testing.h"
#include "macro/runner.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/network.h"
#include "toolkit/qt/qt_binding.h"

// The window system's way into the shortcut map, which a key press takes before it reaches a widget.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace tulvo {
namespace {

using testing::MacroRun;
using testing::ReadFile;
using testing::Strings;
using testing::WriteFile;
using tk::Answer;

// One output per kind, in the order in which the menu pass saves them. The same names are used
// under out/ and again/ and in both runs, so results can be paired by name.
const char* const kOutputs[] = {"n.net", "p.clu", "v.vec", "q.per", "s.cls", "h.hie"};

// Writes one small input file for each of the six kinds and makes the out directory the saves go
// to. Both runs call it, so they start from identical data in directories of their own.
void WriteInputs(const testing::TempDir& dir) {
  WriteFile(dir / "net.net", "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Arcs\r\n1 2 1\r\n2 3 2.5\r\n*Edges\r\n1 3 1\r\n");
  WriteFile(dir / "part.clu", "*Vertices 3\r\n1\r\n2\r\n1\r\n");
  WriteFile(dir / "vec.vec", "*Vertices 3\r\n0.5\r\n1.5\r\n-2\r\n");
  WriteFile(dir / "perm.per", "*Vertices 3\r\n3\r\n1\r\n2\r\n");
  WriteFile(dir / "cl.cls", "1\r\n3\r\n");
  WriteFile(dir / "tree.hie", " +Root 0 0 0 \"\"\r\n   +\"x\" 0 1 0 \"\"\r\n     *  1\r\n   *  2\r\n");
  std::filesystem::create_directories(dir / "out");
}

// The commands' own lines, the run's directory written as DIR.
Strings Commands(MacroRun& r) {
  Strings out;
  for (std::string line : r.LoggedLines()) {
    // Message lines are left out, so that the log holds one line for each read or save and can be
    // compared line by line.
    if (line.rfind("Msg ", 0) == 0) continue;
    // Replaces each occurrence of the path, so logs of runs in different directories compare
    // equal: in a run under /tmp/a, /tmp/a/net.net becomes DIR/net.net.
    for (size_t at; (at = line.find(r.dir.path())) != std::string::npos;) line.replace(at, r.dir.path().size(), "DIR");
    out.push_back(line);
  }
  return out;
}

TEST(FileMenuGui, EveryKindIsReadAndSavedFromItsItemsAndButtonsAsItsMacroRowsDo) {
  MacroRun a;
  WriteInputs(a.dir);
  tk::QtBinding binding;
  MainWindow& w = *a.p.Form1;
  binding.Attach(w);
  // Triggers the item's action as a menu choice would. A failed ASSERT leaves just this lambda and
  // the test goes on; the unused answer then shows up in the check that the script is empty.
  auto trigger = [&](tk::MenuItem& item) {
    QAction* action = binding.Action(item);
    ASSERT_NE(action, nullptr) << item.Name();
    action->trigger();
    QCoreApplication::processEvents();
  };
  // Does the same for a speed button, and on the way checks that the binding gave it a picture and
  // the component's hint.
  auto press = [&](tk::SpeedButton& b) {
    auto* button = qobject_cast<QToolButton*>(binding.Widget(b));
    ASSERT_NE(button, nullptr) << b.Name();
    EXPECT_FALSE(button->icon().isNull()) << b.Name();
    EXPECT_EQ(button->toolTip().toStdString(), b.Hint());
    button->click();
    QCoreApplication::processEvents();
  };
  // Read from the menu and save from the speed button, or the other way round.
  a.dialogs.Expect(Answer::File(a.dir / "net.net"));
  // The file dialog opens inside the trigger and takes the answer queued just before it, so each
  // Expect has to stay ahead of its command.
  trigger(w.Read1);
  a.dialogs.Expect(Answer::File(a.dir / "out/n.net", 1));
  press(w.SpeedButton5);
  a.dialogs.Expect(Answer::File(a.dir / "part.clu"));
  press(w.SpeedButton2);
  a.dialogs.Expect(Answer::File(a.dir / "out/p.clu"));
  trigger(w.Save3);
  a.dialogs.Expect(Answer::File(a.dir / "vec.vec"));
  trigger(w.Read6);
  a.dialogs.Expect(Answer::File(a.dir / "out/v.vec"));
  press(w.SpeedButton14);
  a.dialogs.Expect(Answer::File(a.dir / "perm.per"));
  press(w.SpeedButton3);
  a.dialogs.Expect(Answer::File(a.dir / "out/q.per"));
  trigger(w.Save1);
  a.dialogs.Expect(Answer::File(a.dir / "cl.cls"));
  trigger(w.Read4);
  a.dialogs.Expect(Answer::File(a.dir / "out/s.cls"));
  press(w.SpeedButton9);
  a.dialogs.Expect(Answer::File(a.dir / "tree.hie"));
  press(w.SpeedButton10);
  a.dialogs.Expect(Answer::File(a.dir / "out/h.hie"));
  trigger(w.Save5);
  // An empty script means that the commands used up the queued answers, so no expected dialog
  // failed to open.
  EXPECT_TRUE(a.dialogs.script.empty());
  // After one read of each kind each selector holds one entry, so saving must not have added an
  // object.
  for (tk::ComboBox* c : {&w.Relations, &w.Clustering, &w.Vector, &w.Permutation, &w.Cluster, &w.Hierarchy}) {
    auto* combo = qobject_cast<QComboBox*>(binding.Widget(*c));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 1) << c->Name();
  }
  // Taken before the second pass, which logs more commands. These lines serve as the expected
  // order of commands and later as the macro.
  const Strings menu = Commands(a);
  // Once more with the other control of each command: the same files.
  std::filesystem::create_directories(a.dir / "again");
  // The components are held by reference because they are members of the window and must be the
  // very objects the binding knows.
  struct Pass {
    tk::SpeedButton& read;
    const char* input;
    tk::MenuItem& save;
    const char* output;
  } again[] = {{w.SpeedButton1, "net.net", w.Save2, "n.net"},   {w.SpeedButton13, "vec.vec", w.Save6, "v.vec"},
               {w.SpeedButton8, "cl.cls", w.Save4, "s.cls"}};
  for (Pass& k : again) {
    a.dialogs.Expect(Answer::File(a.dir / k.input));
    press(k.read);
    a.dialogs.Expect(Answer::File(a.dir / (std::string("again/") + k.output), 1));
    // The vector's save needs a second answer here. In the first pass it came before cl.cls was
    // read and a single answer was enough. As save is a reference, comparing addresses tells
    // whether this row is the Save6 one.
    if (&k.save == &w.Save6) a.dialogs.Expect(Answer{Answer::No});  // a cluster with members is current now
    trigger(k.save);
  }
  // The remaining three kinds, with the controls swapped round: here the menu reads and the speed
  // button saves.
  struct Pass2 {
    tk::MenuItem& read;
    const char* input;
    tk::SpeedButton& save;
    const char* output;
  } again2[] = {{w.Read2, "part.clu", w.SpeedButton6, "p.clu"},
                {w.Read3, "perm.per", w.SpeedButton4, "q.per"},
                {w.Read5, "tree.hie", w.SpeedButton11, "h.hie"}};
  for (Pass2& k : again2) {
    a.dialogs.Expect(Answer::File(a.dir / k.input));
    trigger(k.read);
    a.dialogs.Expect(Answer::File(a.dir / (std::string("again/") + k.output)));
    press(k.save);
  }
  EXPECT_TRUE(a.dialogs.script.empty());
  for (const char* name : kOutputs)
    EXPECT_EQ(ReadFile(a.dir / (std::string("again/") + name)), ReadFile(a.dir / (std::string("out/") + name))) << name;
  binding.Detach(w);
  // A read and a write for each of six kinds make twelve lines. Each starts with a letter for the
  // kind and the object number 1, then the command's keyword.
  const Strings keywords = {"N 1 RDN ", "N 1 WN ", "C 1 RDC ", "C 1 WC ", "V 1 RDV ", "V 1 WV ",
                            "P 1 RDP ", "P 1 WP ", "S 1 RDS ", "S 1 WS ", "H 1 RDH ", "H 1 WH "};
  // The sizes must agree first, as the loop uses one index for both lists.
  ASSERT_EQ(menu.size(), keywords.size());
  for (size_t i = 0; i < menu.size(); ++i) EXPECT_EQ(menu[i].substr(0, keywords[i].size()), keywords[i]) << menu[i];

  // The same rows as a macro in a run of its own.
  MacroRun b;
  WriteInputs(b.dir);
  std::string macro;
  // Turns the logged lines back into a macro: DIR becomes the second run's directory, so the rows
  // read its inputs and write to its own out directory.
  for (std::string line : menu) {
    for (size_t at; (at = line.find("DIR")) != std::string::npos;) line.replace(at, 3, b.dir.path());
    macro += line + "\r\n";
  }
  ASSERT_TRUE(b.Play(macro));
  // The replay must log the same commands as the menu did, so a log made from a macro could be
  // played again in turn.
  EXPECT_EQ(Commands(b), menu);
  for (const char* name : kOutputs) {
    const std::string fromMenu = ReadFile(a.dir / (std::string("out/") + name));
    // Two missing or empty files would compare equal, so the menu's file must have content.
    EXPECT_FALSE(fromMenu.empty()) << name;
    EXPECT_EQ(ReadFile(b.dir / (std::string("out/") + name)), fromMenu) << name;
  }
}

TEST(FileMenuGui, TheVertexLineEditorShowsItsRowsThroughAVirtualList) {
  MacroRun t;
  Network& n = t.AddNetwork(3);
  const int lines = 20000;
  n.ReserveLines(lines);
  // Each line starts at vertex 1 and the other end alternates: k = 4 goes to vertex 2 and k = 5 to
  // vertex 3, with k as the value. Listing vertex 1 therefore has to show all 20000.
  for (int k = 0; k < lines; ++k) AddLine(n, 1, 2 + k % 2, 1, 1, double(k), false);
  TForm2& f = *NetworkWindow(t.p);
  tk::QtBinding binding;
  binding.Attach(f);
  f.ListVertexLines(1, 0);
  QCoreApplication::processEvents();
  auto* view = qobject_cast<QListView*>(binding.Widget(f.Lineslist));
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* model = view->model();
  // Rows 0 to 19999 are the lines and row 20000 is the extra Newline entry.
  ASSERT_EQ(model->rowCount(), lines + 1);
  EXPECT_EQ(model->data(model->index(lines, 0)).toString().toStdString(), "      Newline");
  // The model's text for a far row must equal what the form itself gives for that index.
  EXPECT_EQ(model->data(model->index(lines - 1, 0)).toString().toStdString(), f.Row(lines - 1));
  EXPECT_EQ(view->currentIndex().row(), 0);
  view->scrollToBottom();
  QCoreApplication::processEvents();
  // Reaching the bar's maximum shows that the scroll range covers the whole list.
  EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
  // A user's choice reaches the component, and a double click on the Newline row adds a line.
  view->setCurrentIndex(model->index(lines, 0));
  EXPECT_EQ(f.Lineslist.ItemIndex(), lines);
  t.dialogs.Expect(Answer::Typed("3"));
  // Calls the component's handler directly. It works on the row just selected in the view, takes
  // the typed answer, and the row count grows from 20001 to 20002.
  f.Lineslist.OnDblClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(model->rowCount(), lines + 2);
  EXPECT_EQ(t.LoggedLines().back(), "E 1 ADDE [3,1] (3)");
  binding.Detach(f);
}

TEST(FileMenuGui, F12ReachesTheItemOfTheHiddenMenu) {
  MacroRun t;
  t.AddNetwork(2);
  kazsku& c = t.p.Clusters.CurrentCluster;
  NewCluster(t.p, t.p.Clusters.ClusterList, c);
  // Two members in a cluster of a two-vertex network; dimen is set by hand to match the two
  // AppendCircular calls.
  AppendCircular(c->k, 1);
  AppendCircular(c->k, 2);
  c->dimen = 2;
  MainWindow& w = *t.p.Form1;
  // Hidden before the binding is attached, so the shortcut has to work although its menu was not
  // visible at any time in the window.
  w.Ulmar1.SetVisible(false);
  tk::QtBinding binding;
  binding.Attach(w);
  w.Show();
  QMainWindow* window = binding.Window(w);
  ASSERT_NE(window, nullptr);
  // Qt matches a window shortcut only while its window is active.
  window->activateWindow();
  QCoreApplication::processEvents();
  // Cancelling is enough: the test wants to see which dialog opens, not to write a file.
  t.dialogs.Expect(Answer{Answer::Cancel});
  // A key event sent straight to the widget would pass by the shortcut map, and the action would
  // not fire.
  qt_sendShortcutOverrideEvent(window, 0, Qt::Key_F12, Qt::NoModifier);
  QCoreApplication::processEvents();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  // The filter text in the dialog tells which command F12 reached.
  EXPECT_NE(t.dialogs.shown[0].text.find("Tulvo Arcs/Edges (*.net)"), std::string::npos);
  binding.Detach(w);
}

}  // namespace
}  // namespace tulvo
