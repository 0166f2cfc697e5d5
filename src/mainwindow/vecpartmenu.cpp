/*
 * Connects menu items that turn vectors, partitions and permutations into one another, combine
 * them or compare two partitions. A click tests the current objects, runs a command that works on
 * them through the Program, and then shows the title of whichever object is current afterwards.
 * Short handlers are written inline in the wiring, longer ones as functions above it.
 */
#include "mainwindow/vecpartmenu.h"

#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/vector.h"
#include "partitions/partcompare.h"
#include "partitions/vecpartitions.h"
#include "run/program.h"

namespace tulvo::vecpartmenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }
vec* Vec(Program& p) { return p.Vectors.CurrentVector; }
clu1* Part(Program& p) { return p.Partitions.CurrentPartition; }
clu1* Perm(Program& p) { return p.Partitions.CurrentPermutation; }

// This and the two helpers below read the title without a null test, so they belong after a
// command that has left a current object of that kind.
void ShowVector(Program& p) { AddTitleToSelector(Window(p).Vector, Vec(p)->vsebina); }
void ShowPartition(Program& p) { AddTitleToSelector(Window(p).Clustering, Part(p)->vsebina); }
void ShowPermutation(Program& p) { AddTitleToSelector(Window(p).Permutation, Perm(p)->vsebina); }

// Tests presence before size, so callers can go straight on to a command that pairs the values one
// to one.
bool VectorAndPartition(Program& p) {
  if (Vec(p) != nullptr && Part(p) != nullptr && Vec(p)->dimen == Part(p)->dimen) return true;
  ShowWarning(p.dialogs, "Vector and Partition of equal size needed!");
  return false;
}

// kind runs from 1 to 5, in the order of the items wired below. A false result from the command
// leaves the selector unchanged.
void Shrink(Program& p, int kind) {
  if (VectorAndPartition(p) && AskShrinkVector(p, kind)) ShowVector(p);
}

void Extract2Click(Program& p) {
  if (VectorAndPartition(p) && AskExtractSubvector(p, Window(p).Partition2.Hint())) ShowVector(p);
}

void SelectedThresholds2Click(Program& p) {
  // Happens before the vector test, so the input line is emptied even when the click then does
  // nothing.
  p.InputLine.clear();
  if (Vec(p) == nullptr) return;
  if (AskMakePartitionFromVector(p)) ShowPartition(p);
}

void FirstThresholdandStep1Click(Program& p) {
  if (Vec(p) == nullptr) return;
  double first = 0, step = 1;
  // A cancelled dialog returns before the report is opened; from there on, success and failure
  // both reach EndReport.
  if (!InputThresholds(p.dialogs, first, step)) return;
  BeginReport(p, "Transforming Vector to Partition");
  if (MakePartitionByThresholdStep(p, first, step)) ShowPartition(p);
  EndReport(p);
}

void MinMaxVector1Click(Program& p) {
  if (Part(p) == nullptr) {
    ShowWarning(p.dialogs, "Partition (and Vector of equal size) needed!");
    return;
  }
  // Decided before the command runs, since the command may change which partition is current and
  // the comparison is meant for its input. The vector is optional: without one of equal size, only
  // the partition is shown.
  const bool withVector = Vec(p) != nullptr && Vec(p)->dimen == Part(p)->dimen;
  if (!CountMinMaxByClusters(p)) return;
  ShowPartition(p);
  if (withVector) FillVectorCombo(p, p.Vectors.CurrentVector, Window(p).Vector);
}

}  // namespace

// The lambdas hold p by reference, so it must live as long as the items can be clicked.
void WireVecPartMenu(Program& p, MainWindow& w) {
  // The second partition is passed as the title read from its selector at the moment of the click;
  // 1 and 2 tell the command which comparison to make.
  w.CramersV1.OnClick = [&p] { AskComparePartitions(p, Window(p).Drugipart.Text(), 1); };
  w.SpearmanRank1.OnClick = [&p] { AskComparePartitions(p, Window(p).Drugipart.Text(), 2); };
  w.MakeVector1.ShortCut = "Ctrl+V";
  w.MakeVector1.OnClick = [&p] {
    if (Part(p) == nullptr) return;
    MakeVectorFromPartition(p);
    ShowVector(p);
  };
  w.MinMaxVector1.OnClick = [&p] { MinMaxVector1Click(p); };
  w.Extract2.OnClick = [&p] { Extract2Click(p); };
  w.Sum2.OnClick = [&p] { Shrink(p, 1); };
  w.a1.OnClick = [&p] { Shrink(p, 2); };
  w.Min3.OnClick = [&p] { Shrink(p, 3); };
  w.Max4.OnClick = [&p] { Shrink(p, 4); };
  w.Median2.OnClick = [&p] { Shrink(p, 5); };
  w.SelectedThresholds2.OnClick = [&p] { SelectedThresholds2Click(p); };
  w.FirstThresholdandStep1.OnClick = [&p] { FirstThresholdandStep1Click(p); };
  w.byTruncating1.OnClick = [&p] {
    // The null test comes first and stops the command from running without a vector; the partition
    // is shown only if one was made.
    if (Vec(p) != nullptr && MakePartitionByTruncating(p)) ShowPartition(p);
  };
  w.MakePermutation2.OnClick = [&p] {
    if (Vec(p) == nullptr) return;
    MakePermutationFromVector(p);
    ShowPermutation(p);
  };
  w.MakeVector2.OnClick = [&p] {
    if (Perm(p) == nullptr) return;
    MakeVectorFromPermutation(p);
    ShowVector(p);
  };
  w.VectorPartition1.OnClick = [&p] {
    // Only the presence of both objects is tested at this point; unlike in VectorAndPartition,
    // their sizes are not compared.
    if (Part(p) == nullptr || Vec(p) == nullptr) {
      ShowWarning(p.dialogs, "Partition and Vector needed!");
      return;
    }
    ComposePartitionWithVector(p);
    ShowVector(p);
  };
  w.VectorPermutation1.OnClick = [&p] {
    if (Perm(p) == nullptr || Vec(p) == nullptr) {
      ShowWarning(p.dialogs, "Permutation and Vector needed!");
      return;
    }
    ComposePermutationWithVector(p);
    ShowVector(p);
  };
}

}  // namespace tulvo::vecpartmenu
