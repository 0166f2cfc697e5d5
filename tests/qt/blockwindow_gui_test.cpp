#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QCoreApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include "fixture.h"
#include "mainwindow/blockmodelmenu.h"
#include "mainwindow/blockwindow1m.h"
#include "mainwindow/blockwindow2m.h"
#include "model/network.h"
#include "model/partition.h"
#include "toolkit/qt/qt_binding.h"

namespace tulvo {
namespace {

// Two groups of vertices, {1..3} and {4..7}, complete inside, with every arc from the first to the second.
void TwoBlocks(testing::TestRun& t) {
  NewCurrentNetwork(t.p.nets, 7, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  for (int a = 1; a <= 7; ++a)
    for (int b = 1; b <= 7; ++b)
      if (a != b && ((a <= 3) == (b <= 3) || a <= 3)) AddLine(net, a, b, 1, 1, 1, false);
}

// Both blockmodeling windows are real windows: the model chosen in the combo box, an image cell picked
// in the grid and edited in the multi-selection list, the penalty panel clicked, and RUN pressed.
TEST(BlockmodelWindowGui, AnImageCellIsEditedAndARunStarts) {
  testing::TestRun t;
  TwoBlocks(t);
  TForm1m& w = static_cast<TForm1m&>(*t.p.Form1m);
  Tform2m& v = static_cast<Tform2m&>(*t.p.Form2m);
  tk::QtBinding binding;
  binding.Attach(w);
  binding.Attach(v);
  blockmodelmenu::Random3Click(t.p);
  QCoreApplication::processEvents();
  ASSERT_TRUE(binding.Window(w)->isVisible());
  EXPECT_EQ(binding.Window(w)->windowTitle().toStdString(), "1-Mode BlockModeling");

  auto* choice = qobject_cast<QComboBox*>(binding.Widget(w.ComboBox1));
  ASSERT_NE(choice, nullptr);
  emit choice->activated(2);  // User Defined
  auto* grid = qobject_cast<QTableWidget*>(binding.Widget(w.StringGrid1));
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->isVisible());
  ASSERT_EQ(grid->rowCount(), 2);
  ASSERT_EQ(grid->columnCount(), 2);
  EXPECT_EQ(grid->item(0, 1)->text().toStdString(), " -  com ");
  EXPECT_EQ(grid->horizontalHeader()->defaultSectionSize(), 100);

  grid->setCurrentCell(0, 1);  // image cell (1, 2)
  EXPECT_EQ(w.SelectedRow(), 1);
  EXPECT_EQ(w.SelectedCol(), 2);
  EXPECT_TRUE(binding.Widget(w.Panel2)->isVisible());
  auto* types = qobject_cast<QListWidget*>(binding.Widget(w.ListBox3));
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->selectionMode(), QAbstractItemView::MultiSelection);
  EXPECT_TRUE(types->item(0)->isSelected());
  EXPECT_TRUE(types->item(1)->isSelected());
  EXPECT_FALSE(types->item(4)->isSelected());
  types->item(0)->setSelected(false);  // null off: only complete blocks allowed
  EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "com ");
  EXPECT_EQ(w.Model().allowedTypes[1][2], 1u << Complete);

  // The penalty panel answers a click.
  t.dialogs.Expect(tk::Answer::Typed("9"));
  QWidget* penalty = binding.Widget(w.Panel1);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(penalty, &press);
  QCoreApplication::sendEvent(penalty, &release);
  EXPECT_EQ(w.Model().penalties[1][2], 9);

  // Back to structural equivalence and RUN: the run makes the planted partition.
  emit choice->activated(0);
  EXPECT_FALSE(grid->isVisible());
  auto* run = qobject_cast<QPushButton*>(binding.Widget(w.RUN));
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->text().toStdString(), "RUN");
  t.dialogs.Expect(tk::Answer::Typed("5"));
  qobject_cast<QPushButton*>(binding.Widget(w.Button3))->click();
  run->click();
  ASSERT_NE(t.p.Partitions.CurrentPartition, nullptr);
  const clu1& found = *t.p.Partitions.CurrentPartition;
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(found.p[size_t(i)] == found.p[1], i <= 3) << i;

  // A 2-mode network opens the other window and hides this one.
  NewCurrentNetwork(t.p.nets, 8, 4);
  for (int r = 1; r <= 4; ++r) AddLine(*t.p.nets.CurrentNetwork, r, r <= 2 ? 5 : 7, 1, 1, 1, false);
  blockmodelmenu::Random3Click(t.p);
  QCoreApplication::processEvents();
  EXPECT_FALSE(binding.Window(w)->isVisible());
  ASSERT_TRUE(binding.Window(v)->isVisible());
  auto* choice2 = qobject_cast<QComboBox*>(binding.Widget(v.ComboBox1));
  emit choice2->activated(2);
  auto* grid2 = qobject_cast<QTableWidget*>(binding.Widget(v.StringGrid1));
  ASSERT_EQ(grid2->rowCount(), 2);
  ASSERT_EQ(grid2->columnCount(), 2);
  grid2->setCurrentCell(1, 0);
  qobject_cast<QListWidget*>(binding.Widget(v.ListBox3))->item(1)->setSelected(false);
  EXPECT_EQ(grid2->item(1, 0)->text().toStdString(), " -  ");
  const clu1* before = t.p.Partitions.CurrentPartition;
  qobject_cast<QPushButton*>(binding.Widget(v.RUN))->click();
  EXPECT_NE(t.p.Partitions.CurrentPartition, before);
  binding.Detach(v);
  binding.Detach(w);
}

}  // namespace
}  // namespace tulvo
