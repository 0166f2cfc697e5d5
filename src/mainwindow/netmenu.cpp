/*
 * Starts the analyses of components, numberings, degrees, cores and depth for the current network
 * and lists their results in the main window's selectors. The analyses leave their results in the
 * program's current partition, permutation, vector, hierarchy or network, so a title is added only
 * after the computation has run. The direction is handed over through the shared DirectionMode,
 * which the handlers set before calling an analysis that counts by direction. Without a network
 * most commands return silently. Parameters are asked before a report is opened, so Cancel leaves
 * no report behind.
 */
#include "mainwindow/netmenu.h"

#include "analysis/components.h"
#include "analysis/cores.h"
#include "analysis/numbering.h"
#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "run/program.h"

namespace tulvo::netmenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }

// The minimum size of components, offered from and kept in the item's Tag; false on Cancel.
bool AskMinimumSize(Program& p, tk::MenuItem& item) {
  // The prompt edits a copy, so the remembered size changes only when the answer is confirmed.
  int size = item.Tag;
  if (!InputInteger(p.dialogs, "Minimum size of components", "", size)) return false;
  item.Tag = size;
  return true;
}

void ShowCurrentPartition(Program& p) {
  // Reads the partition that is current now; calling it before the analysis would list the old one
  // again.
  AddTitleToSelector(Window(p).Clustering, p.Partitions.CurrentPartition->vsebina);
}

void ComponentsCommand(Program& p, tk::MenuItem& item, int kind) {
  if (p.nets.CurrentNetwork == nullptr) return;
  if (!AskMinimumSize(p, item)) return;
  // Kind 0 selects the periodic components, which have their own routine; 1 for strong and 2 for
  // weak go on to the common one.
  if (kind == 0)
    ComputePeriodicComponents(p, item.Tag);
  else
    ComputeComponentPartition(p, p.Partitions.CurrentPartition, kind, item.Tag, true);
  ShowCurrentPartition(p);
}

}  // namespace

void WireNetMenu(Program& p, MainWindow& w) {
  // These are the sizes the first prompts propose: 1 for the strong, weak and periodic components
  // and 3 for the bicomponents.
  w.Strong1.Tag = 1;
  w.Weak1.Tag = 1;
  w.StrongPeriodic1.Tag = 1;
  w.Bicomponents2.Tag = 3;
  w.Strong1.OnClick = [&p] { Strong1Click(p); };
  w.Weak1.OnClick = [&p] { Weak1Click(p); };
  w.StrongPeriodic1.OnClick = [&p] { StrongPeriodic1Click(p); };
  w.Bicomponents2.OnClick = [&p] { Bicomponents2Click(p); };
  w.Strong4.OnClick = [&p] { NumberingCommand(p, 1, 1); };
  w.Weak4.OnClick = [&p] { NumberingCommand(p, 1, 2); };
  w.Strong5.OnClick = [&p] { NumberingCommand(p, 2, 1); };
  w.Weak5.OnClick = [&p] { NumberingCommand(p, 2, 2); };
  w.ReverseCuthillMcKee1.OnClick = [&p] { ReverseCuthillMcKee1Click(p); };
  w.Inout1.OnClick = [&p] { DegreeCommand(p, DirIn); };
  w.Output1.OnClick = [&p] { DegreeCommand(p, DirOut); };
  w.All1.OnClick = [&p] { DegreeCommand(p, DirAll); };
  w.Input1.OnClick = [&p] { CoreCommand(p, DirIn); };
  w.Output2.OnClick = [&p] { CoreCommand(p, DirOut); };
  w.All2.OnClick = [&p] { CoreCommand(p, DirAll); };
  w.Input9.OnClick = [&p] { ValuedCoreStepCommand(p, DirIn); };
  w.Output10.OnClick = [&p] { ValuedCoreStepCommand(p, DirOut); };
  w.All12.OnClick = [&p] { ValuedCoreStepCommand(p, DirAll); };
  w.Input10.OnClick = [&p] { ValuedCoreVectorCommand(p, DirIn); };
  w.Output11.OnClick = [&p] { ValuedCoreVectorCommand(p, DirOut); };
  w.All13.OnClick = [&p] { ValuedCoreVectorCommand(p, DirAll); };
  w.UseMaxinsteadofSum1.OnClick = [&p] { UseMaxinsteadofSum1Click(p); };
  w.Acyclic1.OnClick = [&p] { Acyclic1Click(p); };
}

void Strong1Click(Program& p) { ComponentsCommand(p, Window(p).Strong1, 1); }
void Weak1Click(Program& p) { ComponentsCommand(p, Window(p).Weak1, 2); }
void StrongPeriodic1Click(Program& p) { ComponentsCommand(p, Window(p).StrongPeriodic1, 0); }

void Bicomponents2Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr) return;
  MainWindow& w = Window(p);
  if (!AskMinimumSize(p, w.Bicomponents2)) return;
  // The question asks about keeping the original network, so the answer is negated: Yes gives
  // makeNew false, and the selector's present entry is updated instead of a new one being added.
  const bool makeNew =
      !AskYesNo(p.dialogs, "Store partition of lines in the original Network (do not generate a new Network)?");
  ComputeBiComponents(p, p.Hierarchies.CurrentHierarchy, true, true, w.Bicomponents2.Tag, makeNew);
  ReportLine(p, " Partition of lines according to biconnected components stored as a Multiple Relation Network.");
  // One computation yields a hierarchy, a partition and a network with the lines classified, so
  // three selectors have to be brought up to date.
  AddTitleToSelector(w.Hierarchy, p.Hierarchies.CurrentHierarchy->vsebina);
  FillPartitionCombo(p, p.Partitions.CurrentPartition, w.Clustering, true);
  UpdateNetworkCombo(p, p.nets.CurrentNetwork, w.Relations, makeNew);
}

void NumberingCommand(Program& p, int method, int connectivity) {
  if (p.nets.CurrentNetwork == nullptr) return;
  BeginReport(p, "Numbering");
  ComputeNumbering(p, method, connectivity);
  EndReport(p);
  AddTitleToSelector(Window(p).Permutation, p.Partitions.CurrentPermutation->vsebina);
}

void ReverseCuthillMcKee1Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr) return;
  int start = 0;
  // Vertices are numbered from 1, which leaves 0 free for a random start; a network of 50 vertices
  // accepts 0 to 50.
  if (!InputIntegerInRange(p.dialogs, "Starting vertex", "0 - Random vertex", start, 0, p.nets.CurrentNetwork->dimen))
    return;
  BeginReport(p, "Reverse Cuthill-McKee Numbering");
  ComputeRcmNumbering(p, start);
  EndReport(p);
  AddTitleToSelector(Window(p).Permutation, p.Partitions.CurrentPermutation->vsebina);
}

void DegreeCommand(Program& p, int direction) {
  if (p.nets.CurrentNetwork == nullptr) return;
  p.nets.DirectionMode = direction;
  ComputeDegreePartition(p, p.Partitions.CurrentPartition, p.nets.DirectionMode);
  ShowCurrentPartition(p);
  // The degree command also lists the current vector, whereas the core command lists a partition
  // only.
  AddTitleToSelector(Window(p).Vector, p.Vectors.CurrentVector->vsebina);
}

void CoreCommand(Program& p, int direction) {
  if (p.nets.CurrentNetwork == nullptr) return;
  // The core routine gets no direction argument, so this has to be set before the call.
  p.nets.DirectionMode = direction;
  ComputeCorePartition(p, p.Partitions.CurrentPartition);
  ShowCurrentPartition(p);
}

void ValuedCoreStepCommand(Program& p, int direction) {
  if (p.nets.CurrentNetwork == nullptr) return;
  // The prompt proposes 0 as the first threshold and 1 as the step.
  double first = 0, step = 1;
  if (!InputThresholds(p.dialogs, first, step)) return;
  p.nets.DirectionMode = direction;
  ValuedCoreCommand(p, false, Window(p).UseMaxinsteadofSum1.Checked(), first, step);
}

void ValuedCoreVectorCommand(Program& p, int direction) {
  if (p.nets.CurrentNetwork == nullptr || p.Vectors.CurrentVector == nullptr) {
    ShowWarning(p.dialogs, "Network and Vector containing threshold values needed!");
    return;
  }
  p.nets.DirectionMode = direction;
  // The pair -1, -1 stands for thresholds taken from the vector and makes the shared part check
  // their order.
  ValuedCoreCommand(p, true, Window(p).UseMaxinsteadofSum1.Checked(), -1, -1);
}

void ValuedCoreCommand(Program& p, bool fromVector, bool useMax, double first, double step) {
  if (first == -1 && step == -1 && p.Vectors.CurrentVector != nullptr) {
    const vec& v = *p.Vectors.CurrentVector;
    // Vector values start at index 1, so k stops one short of dimen and compares each value with
    // its successor. Equal neighbours are refused too: 1, 2, 2 fails at k = 2. The negated
    // comparison also refuses a NaN, and a vector with a single value passes.
    for (int k = 1; k < v.dimen; ++k) {
      if (!(v.p[size_t(k)] < v.p[size_t(k) + 1])) {
        ShowWarning(p.dialogs, "Thresholds in vector must be increasing numbers!");
        return;
      }
    }
  }
  // Opened after the threshold check, so the early return above has no report to close.
  BeginReport(p, "Valued Core Partition");
  // A computation that fails adds no title, but the report is closed in either case.
  if (ComputeValuedCorePartition(p, fromVector, useMax, first, step)) ShowCurrentPartition(p);
  EndReport(p);
}

void UseMaxinsteadofSum1Click(Program& p) {
  tk::MenuItem& item = Window(p).UseMaxinsteadofSum1;
  // The mark is flipped by hand here; both valued core commands read it when they start.
  item.SetChecked(!item.Checked());
}

void Acyclic1Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr) return;
  BeginReport(p, "Depth Partition of acyclic network");
  const int depth = ComputeDepthPartition(p, p.Partitions.CurrentPartition);
  // A depth of 0 or less means that the network has a cycle. The report is closed before the
  // warning, and the selector stays unchanged.
  if (depth <= 0) {
    EndReport(p);
    ShowWarning(p.dialogs, "Network is not acyclic!");
    return;
  }
  ShowCurrentPartition(p);
  EndReport(p);
}

}  // namespace tulvo::netmenu
