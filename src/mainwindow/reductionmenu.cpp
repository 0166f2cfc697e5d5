/*
 * Carries out the menu commands that reduce networks, expand a reduction, execute Petri nets and
 * build a network from a hierarchy. The commands first check the current objects they need, then
 * ask their questions, and then call a transform routine that works on the program's current
 * objects. The small AddTo helpers show whatever is current when they are called, so they must
 * come after the transform. WireReductionMenu binds the items with references to the program and
 * the window, so both must outlive the items' handlers.
 */
#include "mainwindow/reductionmenu.h"

#include <string>

#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "run/program.h"
#include "transform/frame.h"
#include "transform/hiernet.h"
#include "transform/petri.h"
#include "transform/reduction.h"

namespace tulvo::reductionmenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }
// Gives the pointer itself by reference, so a call made after a transform sees the network that
// has become current meanwhile.
Network*& Current(Program& p) { return p.nets.CurrentNetwork; }
void AddToRelations(Program& p) { UpdateNetworkCombo(p, Current(p), Window(p).Relations, true); }
void AddToClustering(Program& p) { AddTitleToSelector(Window(p).Clustering, p.Partitions.CurrentPartition->vsebina); }
void AddToHierarchy(Program& p) { AddTitleToSelector(Window(p).Hierarchy, p.Hierarchies.CurrentHierarchy->vsebina); }

void Hierarchy(Program& p) {
  if (!Current(p) || !Current(p)->HasVertexData()) return;
  BeginReport(p, "Reducing - hierarchy");
  ReduceToHierarchy(p);
  AddToHierarchy(p);
  AddToRelations(p);
  EndReport(p);
}

void Subdivisions(Program& p) {
  if (!Current(p)) return;
  BeginReport(p, "Reducing - betweenness");
  ReduceSubdivisions(p);
  AddToRelations(p);
  EndReport(p);
}

void McCabe(Program& p) {
  const clu1* part = p.Partitions.CurrentPartition;
  // The null tests come first, so that dimen is read from existing objects. A network of 10
  // vertices with a partition of 9 is refused.
  if (!Current(p) || !part || part->dimen != Current(p)->dimen) {
    ShowWarning(p.dialogs, "Natwork and Partition of equal size needed!");
    return;
  }
  BeginReport(p, "Reducing - McCabe");
  ReduceMcCabe(p);
  AddToRelations(p);
  EndReport(p);
}

void FlowGraph(Program& p) {
  if (!Current(p)) return;
  BeginReport(p, "Reducing - Structural (program flow graph)");
  // On false no title is added, but the report opened above is still closed below.
  if (ReduceFlowGraph(p))
    AddToRelations(p);
  else
    ShowWarning(p.dialogs, kNotDataFlow);
  EndReport(p);
}

void ExpandReductionCommand(Program& p) {
  Network* net = Current(p);
  hier* h = p.Hierarchies.CurrentHierarchy;
  // A longer hierarchy passes: 12 entries serve a network of 10 vertices, 9 do not.
  if (!net || !net->HasVertexData() || !h || h->dimen < net->dimen) return;
  // A hierarchy read from a file carries the file's path in its title (with a drive's ":" or a "/").
  if (h->vsebina.find_first_of(":/") != std::string::npos) {
    p.dialogs.Information("Hierarchy must be built, not read from file!");
    return;
  }
  BeginReport(p, "Expanding Reduction");
  if (ExpandReduction(p)) AddToRelations(p);
  EndReport(p);
}

bool NetworkAndMarking(Program& p) {
  if (Current(p) && p.Partitions.CurrentPartition) return true;
  ShowWarning(p.dialogs, "Network and appropriate partition (marking of places) needed!");
  return false;
}

void PetriRandom(Program& p) {
  if (!NetworkAndMarking(p)) return;
  if (RunPetriNetRandom(p)) AddToClustering(p);
}

void PetriComplete(Program& p) {
  if (!NetworkAndMarking(p)) return;
  int depth = 0;
  // The depth starts at the prompt's no-limit value 0; Cancel leaves before the run.
  if (!InputInteger(p.dialogs, "Maximum depth", "Input maximum depth (0-no limit)", depth)) return;
  if (RunPetriNetComplete(p, depth)) AddToHierarchy(p);
}

void MakeNetwork(Program& p) {
  if (!p.Hierarchies.CurrentHierarchy) return;
  const bool units = AskYesNo(p.dialogs, "Export also units not only clusters?");
  // Asked only when units are exported and a network is current. Otherwise labels is false and a
  // null network is passed on.
  const bool labels = units && Current(p) && AskYesNo(p.dialogs, "Use labels of vertices from network?");
  MakeNetworkFromHierarchy(p, units, labels, labels ? Current(p) : nullptr);
  AddToRelations(p);
}

}  // namespace

// The direction is stored even when the command then stops for lack of a network. The remembered
// minimum changes at the very end, so a cancelled prompt keeps the old one.
void ReduceDegreeCommand(Program& p, int direction, int& remembered) {
  p.nets.DirectionMode = direction;
  if (!Current(p)) return;
  MainWindow& w = Window(p);
  const bool clusterOnly = w.VerticesinClusteronly1.Checked();
  if (clusterOnly && !p.Clusters.CurrentCluster) {
    ShowWarning(p.dialogs, "Network and Cluster needed!");
    return;
  }
  int minimum = remembered;
  if (!InputInteger(p.dialogs, "Minimum degree of vertices", "", minimum)) return;
  const bool recursive = AskYesNo(p.dialogs, "Repeat recursively - as long as possible?");
  // One answer steers both the reduction and the selector update, so the two agree on whether a
  // network is added.
  const bool makeNew = MakeNewAboveLimit(p, *Current(p));
  BeginReport(p, "Reducing - according to degree");
  ReduceByDegree(p, minimum, recursive, makeNew, clusterOnly);
  UpdateNetworkCombo(p, Current(p), w.Relations, makeNew);
  AddToClustering(p);
  EndReport(p);
  remembered = minimum;
}

void WireReductionMenu(Program& p, MainWindow& w) {
  // The items start at minimum degree 2 and then differ, as each passes its own Tag by reference.
  w.Input3.Tag = w.Output4.Tag = w.All5.Tag = 2;
  w.Input3.OnClick = [&p, &w] { ReduceDegreeCommand(p, 0, w.Input3.Tag); };
  w.Output4.OnClick = [&p, &w] { ReduceDegreeCommand(p, 1, w.Output4.Tag); };
  w.All5.OnClick = [&p, &w] { ReduceDegreeCommand(p, 2, w.All5.Tag); };
  w.VerticesinClusteronly1.OnClick = [&w] {
    w.VerticesinClusteronly1.SetChecked(!w.VerticesinClusteronly1.Checked());
  };
  w.Hierarchy3.OnClick = [&p] { Hierarchy(p); };
  w.Betweenness1.OnClick = [&p] { Subdivisions(p); };
  w.McCabe1.OnClick = [&p] { McCabe(p); };
  w.Structuralflowgraph1.OnClick = [&p] { FlowGraph(p); };
  w.Reduction1.OnClick = [&p] { ExpandReductionCommand(p); };
  w.RandomExecution1.OnClick = [&p] { PetriRandom(p); };
  w.Complete1.OnClick = [&p] { PetriComplete(p); };
  w.MakeNetwork4.OnClick = [&p] { MakeNetwork(p); };
}

}  // namespace tulvo::reductionmenu
