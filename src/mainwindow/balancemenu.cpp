/*
 * Runs signed-graph partitioning from the Options window. The menu item prepares and shows the
 * signed group, and RUN then reads the current network and partition from the Program and the
 * parameters from the window's fields. Two checks come before a report is begun; the network's
 * kind and the window's boxes then choose the balance run, and the partition list is refreshed
 * before the report ends.
 */
#include "mainwindow/balancemenu.h"

#include "clustering/balance.h"
#include "clustering/relaxedbalance.h"
#include "mainwindow/unit1.h"
#include "model/guard.h"
#include "model/prompts.h"
#include "model/readfor.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo::balancemenu {

void WireBalanceMenu(Program& p, MainWindow& w) {
  tk::MenuItem& item = w.Operations1.Add("Balance1", "Balance*");
  item.OnClick = [&p] { Balance1Click(p); };
  if (p.Form9) {
    p.Form9->Button6.OnClick = [&p] {
      RunGuarded(p, [&p] {
        RunSignedGraphPartitioning(p);
        return true;
      });
    };
  }
}

void Balance1Click(Program& p) {
  OptionsWindow& f = *p.Form9;
  f.Show();
  f.SizePrespecificationGrid();
  f.ApplySignedModeRule();
  f.ShowGroup(f.SignedOptions);
}

void RunSignedGraphPartitioning(Program& p) {
  OptionsWindow& f = *p.Form9;
  // net is dereferenced further down, so the check that follows must stay ahead of the read of
  // dimen2; a non-empty text is the reason to stop.
  const Network* net = p.nets.CurrentNetwork;
  const std::string problem = BalancePartitionProblem(net, p.Partitions.CurrentPartition, false);
  if (!problem.empty()) {
    ShowWarning(p.dialogs, problem);
    return;
  }
  const int repetitions = TextToInt(f.Edit10.Text());
  const double alpha = double(TextToSingle(f.alpha.Text()));
  const int nullCount = TextToInt(f.Edit13.Text());
  const int minRow = TextToInt(f.Edit11.Text());
  const int minCol = TextToInt(f.Edit12.Text());
  const double penalty = double(TextToSingle(f.Edit14.Text()));
  const int location = f.RadioGroup2.ItemIndex();
  const bool twoMode = net->dimen2 > 0;
  // A 2-mode network takes the relaxed path whatever the box says, so its repetitions go to
  // RelaxedBalanceProblem; a 1-mode network follows the box.
  const bool relaxed = twoMode || f.RelaxedBalance.Checked();
  // Refusals are settled before BeginReport, so a refused run does not leave a report begun
  // without its EndReport.
  const std::string refusal = relaxed ? RelaxedBalanceProblem(p, repetitions) : ClassicBalanceProblem(p);
  if (!refusal.empty()) {
    ShowWarning(p.dialogs, refusal);
    return;
  }
  if (twoMode) {
    BeginReport(p, "Partitioning 2-Mode Signed Graphs");
    if (f.RelPrespec.Checked()) RunTwoModePrespecifiedBalance(p, repetitions, alpha, penalty, minRow, minCol);
    else RunTwoModeBalance(p, repetitions, alpha, penalty, nullCount, minRow, minCol);
  } else if (!f.RelaxedBalance.Checked()) {
    BeginReport(p, "Signed graphs: positive diagonal blocks, negative off-diagonal blocks");
    RunClassicBalance(p, repetitions, alpha, minRow);
  } else {
    BeginReport(p, f.CheckBox18.Checked()
                       ? "Signed graphs: non-negative diagonal blocks, other blocks can be positive, negative, or null"
                       : "Signed graphs: any block can be positive, negative, or null");
    if (f.RelPrespec.Checked()) RunPrespecifiedBalance(p, repetitions, alpha, penalty, minRow);
    else RunPosNegNullBalance(p, repetitions, alpha, penalty, nullCount, minRow, location, f.CheckBox18.Checked());
  }
  if (p.Form1) FillPartitionCombo(p, p.Partitions.CurrentPartition, p.Form1->Clustering, true);
  EndReport(p);
}

}  // namespace tulvo::balancemenu
