/*
 * Connects the centrality menu to the analysis routines. A command checks that the data it needs
 * is there, asks its questions, runs the computation on the Program's current objects and then
 * brings the main window's selectors up to date. The selector helpers read the current partition
 * or vector, so they must come after the computation. A cancelled number question or a computation
 * that reports false ends the command before any selector changes.
 */
#include "mainwindow/centralitymenu.h"

#include "analysis/centrality.h"
#include "analysis/coefficients.h"
#include "analysis/holes.h"
#include "analysis/hubauth.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo::centralitymenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }
bool HasNetwork(Program& p) { return p.nets.CurrentNetwork != nullptr; }

// Reads the current partition without a null test, so call it only once a computation has made
// one.
void AddPartitionTitle(Program& p) { AddTitleToSelector(Window(p).Clustering, p.Partitions.CurrentPartition->vsebina); }
void AddVectorTitle(Program& p) { AddTitleToSelector(Window(p).Vector, p.Vectors.CurrentVector->vsebina); }
// Rebuilds the whole selector from the vector list instead of adding one title, as needed after
// commands like C11Click that make more than one vector.
void RefillVectors(Program& p) { FillVectorCombo(p, p.Vectors.CurrentVector, Window(p).Vector); }

// Two counts: the first offered as 10, the second as the first answer; false on Cancel.
bool AskTwoCounts(Program& p, const char* first, const char* second, int& a, int& b) {
  // Cancelling the second question also gives false although a already holds an answer, so callers
  // must drop both values.
  a = 10;
  if (!InputInteger(p.dialogs, first, "", a)) return false;
  b = a;
  return InputInteger(p.dialogs, second, "", b);
}

}  // namespace

// The handlers keep a reference to p, so p has to outlive them; w is needed only while wiring.
// Items that differ only in direction share one command.
void WireCentralityMenu(Program& p, MainWindow& w) {
  w.Input19.OnClick = [&p] { DomainCommand(p, DirIn); };
  w.Output20.OnClick = [&p] { DomainCommand(p, DirOut); };
  w.All22.OnClick = [&p] { DomainCommand(p, DirAll); };
  w.Input17.OnClick = [&p] { ClosenessCommand(p, DirIn); };
  w.Output18.OnClick = [&p] { ClosenessCommand(p, DirOut); };
  w.All21.OnClick = [&p] { ClosenessCommand(p, DirAll); };
  w.Betweenness2.OnClick = [&p] { Betweenness2Click(p); };
  w.HubsAuyhorities1.OnClick = [&p] { HubsAuyhorities1Click(p); };
  w.ImportantVertices1.OnClick = [&p] { ImportantVertices1Click(p); };
  w.StructuralHoles1.OnClick = [&p] { StructuralHoles1Click(p); };
  w.C11.OnClick = [&p] { C11Click(p); };
  w.C21.OnClick = [&p] { C21Click(p); };
  w.Centers1.OnClick = [&p] { Centers1Click(p); };
  w.Input5.OnClick = [&p] { HarmonicFunctionCommand(p, DirIn); };
  w.Output6.OnClick = [&p] { HarmonicFunctionCommand(p, DirOut); };
  w.All11.OnClick = [&p] { HarmonicFunctionCommand(p, DirAll); };
  w.DiffusionPartition1.OnClick = [&p] { DiffusionPartition1Click(p); };
}

void DomainCommand(Program& p, int direction) {
  // At least two vertices are required, so a network of one vertex ends here without a question.
  if (!HasNetwork(p) || p.nets.CurrentNetwork->dimen <= 1) return;
  int distance = 0;
  if (!InputInteger(p.dialogs, "Maximal distance ", " Distance (0 - No limit):", distance)) return;
  ComputeInfluenceDomains(p, direction, distance);
  AddPartitionTitle(p);
  RefillVectors(p);
}

void ClosenessCommand(Program& p, int direction) {
  if (!HasNetwork(p)) return;
  ComputeCloseness(p, direction);
  AddVectorTitle(p);
}

void Betweenness2Click(Program& p) {
  if (!HasNetwork(p)) return;
  ComputeBetweenness(p);
  AddVectorTitle(p);
}

void HubsAuyhorities1Click(Program& p) {
  if (!HasNetwork(p)) return;
  // Left unset on purpose: AskTwoCounts fills both before it gives true, and neither is read after
  // false.
  int hubs, authorities;
  if (!AskTwoCounts(p, "How many hubs", "How many authorities", hubs, authorities)) return;
  ComputeHubsAuthorities(p, hubs, authorities);
  AddPartitionTitle(p);
  RefillVectors(p);
}

void ImportantVertices1Click(Program& p) {
  if (!HasNetwork(p)) return;
  int first, second;
  if (!AskTwoCounts(p, "How many important vertices from first subset",
                    "How many important vertices from second subset", first, second))
    return;
  // On false nothing is added, so the selectors keep matching the lists.
  if (!ComputeImportantVertices(p, first, second)) return;
  AddPartitionTitle(p);
  RefillVectors(p);
}

void StructuralHoles1Click(Program& p) {
  if (!HasNetwork(p)) return;
  ComputeStructuralHoles(p);
  // The network selector is refilled as well, so that it agrees with the network list after the
  // run.
  FillNetworkCombo(p, p.nets.CurrentNetwork, Window(p).Relations);
  AddVectorTitle(p);
}

void C11Click(Program& p) {
  if (!HasNetwork(p)) return;
  if (!ComputeClusteringCoefficients(p, false)) return;
  AddPartitionTitle(p);
  RefillVectors(p);
  // Two vectors were made, CC1 and the scaled CC1': CC1 is the one shown.
  kazvec before = p.Vectors.VectorList;
  while (before && before->nasl && before->nasl->nasl) before = before->nasl;
  // The walk stops at the last vector but one: in a list A, CC1, CC1' that is CC1. A list with a
  // single vector fails this test and keeps its selection.
  if (before && before->nasl) {
    p.Vectors.CurrentVector = before;
    tk::ComboBox& selector = Window(p).Vector;
    // Positions count from 0, so with 5 entries CC1 is at 3. This holds only because RefillVectors
    // has already put both new vectors into the selector.
    selector.SetItemIndex(selector.Count() - 2);
  }
}

void C21Click(Program& p) {
  if (!HasNetwork(p)) return;
  // Counting the lines of every 2-neighbourhood can take long on a large network.
  if (p.nets.CurrentNetwork->dimen > p.state.LargeNetworkLimit &&
      !AskYesNo(p.dialogs, "Network has more than " + IntToText(p.state.LargeNetworkLimit) +
                               " vertices. Computing CC2 can take a long time. Still want to continue?"))
    return;
  if (!ComputeClusteringCoefficients(p, true)) return;
  AddPartitionTitle(p);
  RefillVectors(p);
}

void Centers1Click(Program& p) {
  if (!HasNetwork(p)) return;
  // The two answers are independent, giving four combinations. "No" picks the unweighted variant
  // and does not cancel the command.
  const char start = AskYesNo(p.dialogs, "Start with weighted values (degrees of vertices)?") ? 'w' : 'u';
  const char passing = AskYesNo(p.dialogs, "Use weighted algorithm?") ? 'w' : 'u';
  ComputeCenters(p, start, passing);
  AddVectorTitle(p);
}

void HarmonicFunctionCommand(Program& p, int direction) {
  const Network* net = p.nets.CurrentNetwork;
  const vec* v = p.Vectors.CurrentVector;
  const clu1* part = p.Partitions.CurrentPartition;
  const clu1* perm = p.Partitions.CurrentPermutation;
  // The null tests come first because the size comparisons after them read through the same
  // pointers.
  if (!net || !v || !part || !perm || v->dimen != net->dimen || part->dimen != net->dimen ||
      perm->dimen != net->dimen) {
    ShowWarning(p.dialogs, "Network, Vector, Partition and Permutation of equal size needed!");
    return;
  }
  // ComputeHarmonicFunction takes no direction argument, so the mode must be set before the call.
  // It is set only once the data has passed the check, and this command does not restore the
  // earlier value.
  p.nets.DirectionMode = direction;
  const bool once = AskYesNo(p.dialogs, "Execute iteration only once?");
  const bool oldValues = AskYesNo(p.dialogs, "Modify new vector completely at the end of each iteration?");
  if (ComputeHarmonicFunction(p, once, oldValues)) AddVectorTitle(p);
}

void DiffusionPartition1Click(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  const vec* v = p.Vectors.CurrentVector;
  const skupina* c = p.Clusters.CurrentCluster;
  // A cluster can exist without members, in which case k is null, so both the object and its
  // member list are tested.
  if (!net || !v || v->dimen != net->dimen || !c || c->k == nullptr) {
    ShowWarning(p.dialogs, "Network, Vector (of equal size) and nonempty Cluster needed!");
    return;
  }
  // The routine shows "Value in Cluster: ..." for a member that is not a vertex.
  if (ComputeDiffusionPartition(p)) AddPartitionTitle(p);
}

}  // namespace tulvo::centralitymenu
