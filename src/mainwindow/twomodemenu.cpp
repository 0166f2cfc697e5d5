/*
 * Connects the affiliation-network menu items to their transforms. A handler checks that the
 * current network suits the command, asks for what is still undecided and calls a transform on the
 * current network. The transform leaves its result as the current network, so the network selector
 * is updated afterwards. When a check fails, the selector is left alone.
 */
#include "mainwindow/twomodemenu.h"

#include "mainwindow/unit1.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "run/program.h"
#include "transform/frame.h"
#include "transform/twomode.h"

namespace tulvo::twomodemenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }
Network*& Current(Program& p) { return p.nets.CurrentNetwork; }

// Call this after a transform has made its result current: it is the current network that gets
// listed, as a new entry.
void AddToRelations(Program& p) { UpdateNetworkCombo(p, Current(p), Window(p).Relations, true); }

void TwoModeToOneModeCommand(Program& p, bool rows) {
  if (!Current(p)) return;
  MainWindow& w = Window(p);
  const bool loops = w.IncludeLoops1.Checked();
  bool ok;
  if (w.MultipleLines2.Checked()) {
    // The question is asked when the partition has one entry per vertex of the network. With 10
    // vertices and a partition of 8 it is skipped and relations stays false.
    const clu1* part = p.Partitions.CurrentPartition;
    bool relations = false;
    if (part && part->dimen == Current(p)->dimen)
      relations = AskYesNo(p.dialogs, "Generate Multi Relational Network?");
    ok = TwoModeToOneModeNetwork(p, rows, loops, true, relations);
  } else {
    ok = TwoModeToOneModeByMultiplication(p, rows, loops);
  }
  if (ok)
    AddToRelations(p);
  else
    ShowWarning(p.dialogs, "Selected network is not a 2-Mode network!");
}

void Normalize(Program& p, int type) {
  if (!Current(p)) return;
  if (NormalizeOneModeNetwork(p, type))
    AddToRelations(p);
  else
    p.dialogs.Information("Diagonal elements should not be 0!");
}

void RowsCols(Program& p) {
  const Network* net = Current(p);
  // A dimen2 of 0 marks a network that is not 2-mode. With 10 vertices dimen2 must be 5; 4 fails
  // because 2 * 4 is not 10.
  if (!net || net->dimen2 == 0 || 2 * net->dimen2 != net->dimen) {
    ShowWarning(p.dialogs, "2-Mode Network with the same number of vertices in both subsets needed!");
    return;
  }
  if (TwoModeToOneModeRowsCols(p)) AddToRelations(p);
}

void ColsZero(Program& p) {
  const Network* net = Current(p);
  if (!net || net->dimen2 == 0) {
    ShowWarning(p.dialogs, "2-Mode Network needed!");
    return;
  }
  // One answer drives both the transform and the selector, so a network changed in place gets no
  // second entry.
  const bool makeNew = MakeNewAboveLimit(p, *net);
  TwoModeToOneModeColsZero(p, makeNew ? 1 : 0);
  UpdateNetworkCombo(p, Current(p), Window(p).Relations, makeNew);
}

void MultiplyFirstSecond(Program& p) {
  Network* first = Current(p);
  Network* second = nullptr;
  FindNetworkByTitle(p.nets, second, Window(p).Druginet.Text());
  if (!first || !second) {
    ShowWarning(p.dialogs, "Select two networks first!");
    return;
  }
  bool both;
  // Code 0 means the pair cannot be multiplied. When both readings are possible, the user's answer
  // picks 21 or 22.
  int code = MultiplicationCode(*first, *second, both);
  if (code == 0) {
    ShowWarning(p.dialogs, "Selected two Networks cannot be multiplied!");
    return;
  }
  if (both) code = AskYesNo(p.dialogs, "Result is a 1-Mode Network?") ? 21 : 22;
  if (MultiplyNetworks(p, first, second, code)) AddToRelations(p);
}

}  // namespace

void WireTwoModeMenu(Program& p, MainWindow& w) {
  // These two items are switches: TwoModeToOneModeCommand reads their check marks when Rows or
  // Columns is chosen.
  w.IncludeLoops1.AutoCheck = true;
  w.MultipleLines2.AutoCheck = true;
  w.N1Modeto2Mode1.OnClick = [&p] {
    if (!Current(p)) return;
    OneModeToTwoModeNetwork(p);
    AddToRelations(p);
  };
  w.Rows1.OnClick = [&p] { TwoModeToOneModeCommand(p, true); };
  w.Columns1.OnClick = [&p] { TwoModeToOneModeCommand(p, false); };
  w.Geo1.OnClick = [&p] { Normalize(p, 1); };
  w.Input20.OnClick = [&p] { Normalize(p, 2); };
  w.Output21.OnClick = [&p] { Normalize(p, 3); };
  w.Min2.OnClick = [&p] { Normalize(p, 4); };
  w.Max3.OnClick = [&p] { Normalize(p, 5); };
  w.MinDir1.OnClick = [&p] { Normalize(p, 6); };
  w.MaxDir1.OnClick = [&p] { Normalize(p, 7); };
  w.RowsCols1.OnClick = [&p] { RowsCols(p); };
  w.Cols01.OnClick = [&p] { ColsZero(p); };
  w.MultiplyFirstSecond1.OnClick = [&p] { MultiplyFirstSecond(p); };
}

}  // namespace tulvo::twomodemenu
