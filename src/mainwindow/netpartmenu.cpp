/*
 * Starts the commands that derive a partition or permutation from the current network, often
 * together with an existing partition, permutation or cluster. A handler tests its inputs, asks
 * for parameters where needed, runs the routine between the opening and closing of a report where
 * one is written, and lists the new object in its selector. The routines receive only the program
 * object and few parameters; they find their inputs among the current objects and the direction in
 * DirectionMode. Both must therefore be right before the call, and the title may be added only
 * after it.
 */
#include "mainwindow/netpartmenu.h"

#include "mainwindow/unit1.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/partfile.h"
#include "model/selectors.h"
#include "partitions/clusterpartitions.h"
#include "partitions/genealogy.h"
#include "partitions/netpartitions.h"
#include "partitions/pcliques.h"
#include "partitions/renumeration.h"
#include "run/program.h"

namespace tulvo::netpartmenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }
// Takes the title from the current partition, so it belongs after a routine that has replaced it.
void AddPartitionTitle(Program& p) { AddTitleToSelector(Window(p).Clustering, p.Partitions.CurrentPartition->vsebina); }
void AddPermutationTitle(Program& p) {
  AddTitleToSelector(Window(p).Permutation, p.Partitions.CurrentPermutation->vsebina);
}

// True only when both exist and the partition has one entry for each vertex. Handlers also rely on
// it for a network that is not null.
bool NetworkAndPartition(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  const clu1* part = p.Partitions.CurrentPartition;
  return net && part && part->dimen == net->dimen;
}
// Permutations are held in the same type as partitions, so the test is the same with the other
// current object.
bool NetworkAndPermutation(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  const clu1* perm = p.Partitions.CurrentPermutation;
  return net && perm && perm->dimen == net->dimen;
}

void Refine(Program& p, int direction) {
  // The direction is stored before the inputs are tested, so it stays changed even when the
  // command is refused. The menu passes 1 for strong and 2 for weak.
  p.nets.DirectionMode = direction;
  if (!NetworkAndPartition(p)) {
    ShowWarning(p.dialogs, "Cannot Refine Partition!");
    return;
  }
  RefinePartitionByComponents(p);
  AddPartitionTitle(p);
}

void RefineLayers(Program& p) {
  if (!NetworkAndPartition(p)) {
    ShowWarning(p.dialogs, "Cannot Refine Partition!");
    return;
  }
  // The title is added only if the routine leaves this flag false; otherwise the selector stays as
  // it was.
  bool refused = false;
  RefineLayersPartition(p, refused);
  if (!refused) AddPartitionTitle(p);
}

void Influence(Program& p, int direction) {
  // Here 0 is input, 1 output and 2 all, as the wiring below shows.
  p.nets.DirectionMode = direction;
  if (!NetworkAndPartition(p)) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return;
  }
  BeginReport(p, "Influence");
  MakeInfluencePartition(p);
  EndReport(p);
  AddPartitionTitle(p);
}

void Greedy(Program& p, int direction) {
  p.nets.DirectionMode = direction;
  if (!NetworkAndPartition(p)) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return;
  }
  int depth = 1;
  // Proposes a depth of 1. Asking before BeginReport means that Cancel leaves no open report.
  if (!InputInteger(p.dialogs, "Depth to go ", "", depth)) return;
  BeginReport(p, "Greedy");
  MakeGreedyPartition(p, depth);
  AddPartitionTitle(p);
  EndReport(p);
}

// One handler serves two items: the flag is false for vertex labels and true for vertex shapes.
void Labels(Program& p, bool descriptions) {
  const Network* net = p.nets.CurrentNetwork;
  if (!net || !net->HasVertexData()) return;
  MakeVertexLabelsPartition(p, descriptions);
  AddPartitionTitle(p);
}

void TwoMode(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  if (!net || !net->HasVertexData()) return;
  // A second dimension of 0 marks an ordinary network, which has no two vertex sets to tell apart.
  if (net->dimen2 == 0) {
    ShowWarning(p.dialogs, "Selected network is not a 2-Mode network!");
    return;
  }
  MakeTwoModePartition(p);
  AddPartitionTitle(p);
}

void BowTie(Program& p) {
  if (!p.nets.CurrentNetwork) return;
  BeginReport(p, "Bow-tie partition");
  MakeBowTiePartition(p);
  EndReport(p);
  AddPartitionTitle(p);
}

void CreateColoring(Program& p) {
  // The permutation is an input here; the colouring that results is a partition and goes to the
  // other selector.
  if (!NetworkAndPermutation(p)) {
    ShowWarning(p.dialogs, "Network and Permutation of equal size needed!");
    return;
  }
  BeginReport(p, "Coloring network");
  MakeColoringPartition(p);
  EndReport(p);
  AddPartitionTitle(p);
}

void CompleteColoring(Program& p) {
  if (!p.nets.CurrentNetwork || !p.Partitions.CurrentPartition || !p.Partitions.CurrentPermutation) {
    ShowWarning(p.dialogs, "Network, Partition  and Permutation of equal size needed!");
    return;
  }
  // Both are compared with the network, so passing the two tests also means that partition and
  // permutation have equal size.
  if (!NetworkAndPartition(p) || !NetworkAndPermutation(p)) {
    ShowWarning(p.dialogs, "Network, Partition and Permutation of equal size needed!");
    return;
  }
  BeginReport(p, "Completing coloring using existing partition");
  // The title depends on success, but the report is closed either way.
  if (CompleteColoringPartition(p)) AddPartitionTitle(p);
  EndReport(p);
}

void CoreDegree(Program& p) {
  if (!p.nets.CurrentNetwork) return;
  BeginReport(p, "Computing Permutation: Core+Degree");
  MakeCoreDegreeNumbering(p);
  EndReport(p);
  // The result is an ordering of the vertices, so it is listed among the permutations.
  AddPermutationTitle(p);
}

void PartitionFromCluster(Program& p) {
  if (p.Clusters.CurrentCluster == nullptr) return;
  // Nothing is listed when the question is cancelled or no partition is made.
  if (AskMakePartitionFromCluster(p, p.Partitions.CurrentPartition)) AddPartitionTitle(p);
}

void BinarizeByCluster(Program& p) {
  if (p.Clusters.CurrentCluster == nullptr || p.Partitions.CurrentPartition == nullptr) {
    ShowWarning(p.dialogs, "Cluster and Partition needed!");
    return;
  }
  BinarizePartitionByCluster(p);
  AddPartitionTitle(p);
}

void Leader(Program& p) {
  // The first test ensures that a network exists before its vertex data is asked for. A network
  // without vertex data gets the same warning as unequal sizes.
  if (!NetworkAndPartition(p) || !p.nets.CurrentNetwork->HasVertexData()) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return;
  }
  ComputeLeaderPartition(p);
  AddPartitionTitle(p);
}

void REnumeration(Program& p) {
  if (!NetworkAndPermutation(p)) {
    ShowWarning(p.dialogs, "Network and Permutation of equal size needed!");
    return;
  }
  int steps = 50;
  // Proposes 50 steps; Cancel returns before the report opens or the direction changes.
  if (!InputInteger3(p.dialogs, "Maximum number of steps", "", steps)) return;
  BeginReport(p, "R-Enumeration");
  // The direction is fixed at 2 and replaces whatever an earlier command left in this shared
  // setting.
  p.nets.DirectionMode = 2;
  const bool weighted = AskYesNo(p.dialogs, "Use weighted average?");
  MakeREnumerationPermutation(p, steps, weighted);
  AddPermutationTitle(p);
  EndReport(p);
}

void Identify(Program& p) {
  if (!NetworkAndPartition(p)) {
    ShowWarning(p.dialogs, "Dimensions of Network and Partition do not match!");
    return;
  }
  // On success the current network is the result, so it is the network selector that gets a title;
  // a partition containing class 0 is refused.
  if (IdentifyByPartition(p))
    AddTitleToSelector(Window(p).Relations, p.nets.CurrentNetwork->vsebina);
  else
    ShowWarning(p.dialogs, "Error - number 0 in partition!");
}

// Net > Partitions > Depth > Genealogical: the GEDCOM setting chooses the depth layers or the plain ones.
void GenealogicalLayers(Program& p) {
  if (!p.nets.CurrentNetwork) return;
  BeginReport(p, "Genealogy Layers");
  // Starts as true because only the routine for the GEDCOM setting reports whether it made a
  // partition; the plain layers are listed without a test.
  bool made = true;
  if (p.state.GedcomAsPgraph)
    made = MakeGenealogicalDepthLayers(p);
  else
    MakeGenealogyLayers(p);
  if (made) AddPartitionTitle(p);
  EndReport(p);
}

void GenerationalLayers(Program& p) {
  if (!p.nets.CurrentNetwork) return;
  BeginReport(p, "Generational depth partition");
  // The title is skipped when no layers could be made, and the report still gets its end.
  if (MakeGenerationalDepthLayers(p)) AddPartitionTitle(p);
  EndReport(p);
}

void PCliques(Program& p, int direction) {
  if (!p.nets.CurrentNetwork) return;
  p.nets.DirectionMode = direction;
  double proportion = 0.5;
  // Proposes 0.5, that is, links to half of the group's members. The direction is already stored
  // when this question is cancelled.
  if (!InputReal(p.dialogs, "Proportion of linkage with members of group ", "", proportion)) return;
  BeginReport(p, "Negopy");
  MakePCliquesPartition(p, proportion);
  AddPartitionTitle(p);
  EndReport(p);
}

}  // namespace

void WireNetPartMenu(Program& p, MainWindow& w) {
  // The number means strong or weak (1, 2) for Refine and PCliques, but input, output or all (0,
  // 1, 2) for Influence and Greedy.
  w.Strong3.OnClick = [&p] { Refine(p, 1); };
  w.Weak3.OnClick = [&p] { Refine(p, 2); };
  w.Layers1.OnClick = [&p] { RefineLayers(p); };
  w.Input16.OnClick = [&p] { Influence(p, 0); };
  w.Output17.OnClick = [&p] { Influence(p, 1); };
  w.All20.OnClick = [&p] { Influence(p, 2); };
  w.In1.OnClick = [&p] { Greedy(p, 0); };
  w.Out1.OnClick = [&p] { Greedy(p, 1); };
  w.All4.OnClick = [&p] { Greedy(p, 2); };
  w.Permutation2.OnClick = [&p] { CreateColoring(p); };
  w.Continue1.OnClick = [&p] { CompleteColoring(p); };
  w.BowTie1.OnClick = [&p] { BowTie(p); };
  w.Heuristic1.OnClick = [&p] { CoreDegree(p); };
  w.VertexLabels1.OnClick = [&p] { Labels(p, false); };
  w.VertexShapes1.OnClick = [&p] { Labels(p, true); };
  w.TwoMode8.OnClick = [&p] { TwoMode(p); };
  w.MakePartition1.OnClick = [&p] { PartitionFromCluster(p); };
  w.BinarizePartition1.OnClick = [&p] { BinarizeByCluster(p); };
  w.Median1.OnClick = [&p] { Leader(p); };
  // Item names are a poor guide here: Negopy1 starts the R-enumeration, while the report titled
  // "Negopy" comes from PCliques, started by Strong2 and Weak2.
  w.Negopy1.OnClick = [&p] { REnumeration(p); };
  w.Identify1.OnClick = [&p] { Identify(p); };
  w.Genealogy21.OnClick = [&p] { GenealogicalLayers(p); };
  w.DAGWuad2.OnClick = [&p] { GenerationalLayers(p); };
  w.Strong2.OnClick = [&p] { PCliques(p, 1); };
  w.Weak2.OnClick = [&p] { PCliques(p, 2); };
}

}  // namespace tulvo::netpartmenu
