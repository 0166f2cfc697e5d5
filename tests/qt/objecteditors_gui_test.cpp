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
  TForm3& f = dynamic_cast<TForm3&>(*t.p.Form3);
  tk::QtBinding binding;
  binding.Attach(f);
  EditCurrentPartition(t.p);
  QCoreApplication::processEvents();
  auto* view = qobject_cast<QTableView*>(binding.Widget(f.StringGrid1));
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* model = view->model();
  ASSERT_EQ(model->rowCount(), 4);
  EXPECT_EQ(model->data(model->index(0, 1)).toString().toStdString(), "Val");
  EXPECT_FALSE(model->flags(model->index(2, 0)) & Qt::ItemIsEditable);
  ASSERT_TRUE(model->flags(model->index(2, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model->setData(model->index(2, 1), QString("7"), Qt::EditRole));
  EXPECT_EQ(c.p[2], 7);
  EXPECT_EQ(model->data(model->index(2, 1)).toString().toStdString(), " 7");
  EXPECT_EQ(t.LoggedLines(), Strings({"C 1 PUT 2 7"}));
  binding.Detach(f);
}

TEST(ObjectEditorsGui, ANodeChosenInTheTreeIsRetypedFromTheMenu) {
  MacroRun t;
  kazhi h = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  h->vsebina = "1. h (2)";
  h->dimen = 2;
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
  EXPECT_EQ(f.SelectedNode(), a);
  binding.Action(f.ChangeType1)->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(a->tip, kNodeClose);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0).toStdString(), " a (0) (Close)");
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0));
  EXPECT_EQ(t.LoggedLines(), Strings({"H 1 CHTYPE [a,1] (2)"}));
  binding.Detach(f);
}

}  // namespace
}  // namespace tulvo
