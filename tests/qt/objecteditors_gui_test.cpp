/*
 * Edits a partition and a hierarchy through the Qt widgets of their windows and checks the object,
 * the text shown and the logged command, then checks the fonts these windows take on activation.
 * In the editing tests the object is made first, the window is attached, its view is filled, and
 * the user's step is carried out on the Qt model or tree.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QTableView>
#include <QTreeWidget>

#include "macro/macro_testing.h"
#include "mainwindow/objecteditors.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "toolkit/qt/qt_binding.h"

namespace tulvo {
namespace {

using testing::MacroRun;
using testing::Strings;

TEST(ObjectEditorsGui, TypingInAGridCellSetsTheClassAndLogsIt) {
  MacroRun t;
  clu1& c = t.AddPartition({1, 2, 3});
  // The cast to a reference throws if the form is of another type, so the test cannot go on with a
  // wrong window.
  TForm3& f = dynamic_cast<TForm3&>(*t.p.Form3);
  tk::QtBinding binding;
  binding.Attach(f);
  EditCurrentPartition(t.p);
  QCoreApplication::processEvents();
  auto* view = qobject_cast<QTableView*>(binding.Widget(f.StringGrid1));
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* model = view->model();
  // Three vertices and the header row. Vertex v is therefore in row v, and row 2 below belongs to
  // c.p[2].
  ASSERT_EQ(model->rowCount(), 4);
  EXPECT_EQ(model->data(model->index(0, 1)).toString().toStdString(), "Val");
  EXPECT_FALSE(model->flags(model->index(2, 0)) & Qt::ItemIsEditable);
  ASSERT_TRUE(model->flags(model->index(2, 1)) & Qt::ItemIsEditable);
  // Setting data under the edit role is how Qt's cell editor hands over typed text, so this goes
  // the way of a user's entry.
  EXPECT_TRUE(model->setData(model->index(2, 1), QString("7"), Qt::EditRole));
  EXPECT_EQ(c.p[2], 7);
  // The cell shows the value as the program formats it, with a leading blank, and not the string
  // that was typed.
  EXPECT_EQ(model->data(model->index(2, 1)).toString().toStdString(), " 7");
  EXPECT_EQ(t.LoggedLines(), Strings({"C 1 PUT 2 7"}));
  binding.Detach(f);
}

TEST(ObjectEditorsGui, ANodeChosenInTheTreeIsRetypedFromTheMenu) {
  MacroRun t;
  kazhi h = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  h->vsebina = "1. h (2)";
  h->dimen = 2;
  // Node a hangs under the root h->k and b under a, so a has a child and is the first item below
  // the top one in the tree.
  kaza a = AddChildNode(h->k, "a", "", 2, 0, kNodePlain, 0);
  AddChildNode(a, "b", "", 3, 0, kNodePlain, 0);
  TForm7& f = dynamic_cast<TForm7&>(*t.p.Form7);
  tk::QtBinding binding;
  binding.Attach(f);
  ASSERT_TRUE(f.BuildHierarchyView());
  QCoreApplication::processEvents();
  auto* tree = qobject_cast<QTreeWidget*>(binding.Widget(f.TreeView1));
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItem* item = tree->topLevelItem(0)->child(0);
  ASSERT_NE(item, nullptr);
  tree->setCurrentItem(item);
  // The menu command works on the selected node, so the choice made in the widget must have
  // reached the form before the trigger.
  EXPECT_EQ(f.SelectedNode(), a);
  binding.Action(f.ChangeType1)->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(a->tip, kNodeClose);
  // The item is looked up again and not read through the earlier pointer, which would dangle if
  // the retyping had rebuilt the tree.
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0).toStdString(), " a (0) (Close)");
  // The selection must survive the change, so that a user can go on with the same node.
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0));
  EXPECT_EQ(t.LoggedLines(), Strings({"H 1 CHTYPE [a,1] (2)"}));
  binding.Detach(f);
}

// Activating an object window brings the user's fonts to its rows: the monospaced font for the memo, grid
// and lists (so that right-aligned numbers line up), the tree font for the hierarchy.
TEST(ObjectEditorsGui, ActivationSetsTheUsersFonts) {
  MacroRun t;
  t.p.state.FontMonospacedName = "DejaVu Sans Mono";
  t.p.state.FontName = "DejaVu Serif";
  t.p.state.FontSize = 14;
  TForm3& partitions = dynamic_cast<TForm3&>(*t.p.Form3);
  // Form12 has the same type as Form3, so both the partition and the vector window are checked
  // through TForm3.
  TForm3& vectors = dynamic_cast<TForm3&>(*t.p.Form12);
  TForm5& permutations = dynamic_cast<TForm5&>(*t.p.Form5);
  TForm6& clusters = dynamic_cast<TForm6&>(*t.p.Form6);
  TForm7& hierarchies = dynamic_cast<TForm7&>(*t.p.Form7);
  struct Case {
    tk::Form& form;
    tk::Control& control;
    const char* family;
    int points;
  };
  // The user's size is 14, yet the grids are expected at 12: they take the family from the
  // settings but not the size. The tree follows FontName and the other controls follow
  // FontMonospacedName.
  const Case cases[] = {
      {partitions, partitions.Memo1, "DejaVu Sans Mono", 14}, {partitions, partitions.StringGrid1, "DejaVu Sans Mono", 12},
      {vectors, vectors.Memo1, "DejaVu Sans Mono", 14},       {vectors, vectors.StringGrid1, "DejaVu Sans Mono", 12},
      {permutations, permutations.Memo1, "DejaVu Sans Mono", 14}, {permutations, permutations.ListBox1, "DejaVu Sans Mono", 14},
      {clusters, clusters.Memo1, "DejaVu Sans Mono", 14},     {clusters, clusters.ListBox1, "DejaVu Sans Mono", 14},
      {hierarchies, hierarchies.TreeView1, "DejaVu Serif", 14}};
  tk::QtBinding binding;
  // The windows have different types, so each pointer is cast to the base to give the list a
  // single element type.
  for (tk::Form* f : {static_cast<tk::Form*>(&partitions), static_cast<tk::Form*>(&vectors),
                      static_cast<tk::Form*>(&permutations), static_cast<tk::Form*>(&clusters),
                      static_cast<tk::Form*>(&hierarchies)}) {
    binding.Attach(*f);
    // Activation comes after attaching, so the font change has to travel from the component to a
    // widget that already exists.
    f->Activate();
  }
  QCoreApplication::processEvents();
  for (const Case& c : cases) {
    // Names the form and control in a failure message, which the loop alone would not tell.
    SCOPED_TRACE(c.form.Name() + "." + c.control.Name());
    QWidget* w = binding.Widget(c.control);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->font().family().toStdString(), c.family);
    EXPECT_EQ(w->font().pointSize(), c.points);
  }
  for (tk::Form* f : {static_cast<tk::Form*>(&partitions), static_cast<tk::Form*>(&vectors),
                      static_cast<tk::Form*>(&permutations), static_cast<tk::Form*>(&clusters),
                      static_cast<tk::Form*>(&hierarchies)})
    binding.Detach(*f);
}

}  // namespace
}  // namespace tulvo
