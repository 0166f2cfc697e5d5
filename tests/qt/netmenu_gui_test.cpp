/*
 * Runs a network command from its menu action and follows the result through to the partition
 * selector and the partition itself.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>

#include "fixture.h"
#include "model/network.h"
#include "toolkit/qt/qt_binding.h"

namespace tulvo {
namespace {

TEST(NetMenuGui, StrongComponentsFromTheMenuAppearInThePartitionSelector) {
  testing::TestRun t;
  NewCurrentNetwork(t.p.nets, 3, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  net.vsebina = "1. N (3)";
  AddLine(net, 1, 2, 1, 1, 1, false);
  AddLine(net, 2, 1, 1, 1, 1, false);
  tk::QtBinding binding;
  MainWindow& w = *t.p.Form1;
  binding.Attach(w);
  QAction* strong = binding.Action(w.Strong1);
  ASSERT_NE(strong, nullptr);
  // The command's dialog is answered during the trigger, so the answer is queued first.
  t.dialogs.Expect({tk::Answer::Ok});
  strong->trigger();
  QCoreApplication::processEvents();
  auto* combo = qobject_cast<QComboBox*>(binding.Widget(w.Clustering));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 1);
  EXPECT_NE(combo->itemText(0).toStdString().find("Strong Components of N1"), std::string::npos)
      << combo->itemText(0).toStdString();
  ASSERT_NE(t.p.Partitions.CurrentPartition, nullptr);
  // Entry 0 is not a vertex. The arcs 1 to 2 and 2 to 1 put those vertices into component 1, and
  // vertex 3, without lines, is component 2.
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, (std::vector<int>{0, 1, 1, 2}));
  binding.Detach(w);
}

}  // namespace
}  // namespace tulvo
