/*
 * Runs the Net menu's path, distance, flow and neighbour commands. A handler tests its objects,
 * and the question step, often in an Ask function, collects the answers before the computation
 * runs in a report block. Results come back through the run's current network, partition or
 * vector, which the handler then puts into the matching selector. WirePathsMenu has to run first,
 * since it fills the Tags from which the Ask functions take their remembered vertices.
 */
#include "mainwindow/pathsmenu.h"

#include <string>
#include <vector>

#include "analysis/cpm.h"
#include "analysis/distances.h"
#include "analysis/flow.h"
#include "analysis/paths.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/vertexprompt.h"
#include "run/program.h"

namespace tulvo::pathsmenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }

// The null test comes first because LineCount is read through the same pointer. Callers end
// without a message when this is false.
bool HasLines(const Program& p) { return p.nets.CurrentNetwork && p.nets.CurrentNetwork->LineCount() > 0; }

// The members of the current cluster in list order (none without a cluster).
std::vector<int> ClusterMembers(const Program& p) {
  std::vector<int> out;
  if (p.Clusters.CurrentCluster)
    for (int v : CircularMembers(p.Clusters.CurrentCluster->k)) out.push_back(v);
  return out;
}

// The new network into the network selector, the partition too when the command made one.
void ShowNewNetwork(Program& p, const clu1* partitionBefore) {
  MainWindow& w = Window(p);
  AddTitleToSelector(w.Relations, p.nets.CurrentNetwork->vsebina);
  // A changed pointer is the sign that the command made a partition, so callers must save the old
  // pointer before they run it. Without the comparison an older partition's title would be added
  // again.
  if (p.Partitions.CurrentPartition && p.Partitions.CurrentPartition != partitionBefore)
    AddTitleToSelector(w.Clustering, p.Partitions.CurrentPartition->vsebina);
}

}  // namespace

// The Tags hold remembered vertex numbers, not anything about their own items: one pair for paths,
// one for flows and a single vertex for neighbours. The handlers capture the Program by reference,
// so it must outlive their use.
void WirePathsMenu(Program& p, MainWindow& w) {
  w.Oneshortest1.Tag = 1;
  w.Allshortest1.Tag = 2;
  w.SelectedPair1.Tag = 1;
  w.PairsinCluster1.Tag = 2;
  w.kneighbours1.Tag = 1;
  w.Oneshortest1.OnClick = [&p] { PathCommand(p, 1, false); };
  w.Allshortest1.OnClick = [&p] { PathCommand(p, 2, false); };
  // Walks share kind 2 with all shortest paths; the flag adds the question for a length limit.
  w.Porecje1.OnClick = [&p] { PathCommand(p, 2, true); };
  w.LongestShortest1.OnClick = [&p] { LongestShortest1Click(p); };
  w.GeodesicsMatrix1.OnClick = [&p] { GeodesicsMatrix1Click(p); };
  w.AllVertices1.OnClick = [&p] { AllVertices1Click(p); };
  w.FromVerticesinCluster1.OnClick = [&p] { FromVerticesinCluster1Click(p); };
  w.CPM1.OnClick = [&p] { CPM1Click(p); };
  w.SelectedPair1.OnClick = [&p] { SelectedPair1Click(p); };
  w.PairsinCluster1.OnClick = [&p] { PairsinCluster1Click(p); };
  w.Input2.OnClick = [&p] { KNeighboursCommand(p, DirIn); };
  w.Output3.OnClick = [&p] { KNeighboursCommand(p, DirOut); };
  w.All3.OnClick = [&p] { KNeighboursCommand(p, DirAll); };
  w.FromCluster1.OnClick = [&p] { FromCluster1Click(p); };
}

// The path pair lives in the Tags of the two shortest-path items, whichever kind is asked for. All
// questions precede the report block, so a cancel returns without leaving it open.
bool AskPathsBetweenVertices(Program& p, int kind, bool walks) {
  MainWindow& w = Window(p);
  const int n = p.nets.CurrentNetwork->dimen;
  int a = w.Oneshortest1.Tag, b = w.Allshortest1.Tag;
  // The remembered end vertex may come from a larger network: 40 remembered with 25 vertices is
  // offered as 25. The Tag itself changes only after the pair is confirmed.
  if (b > n) b = n;
  double maximum = 0;
  if (!InputVertexPair(p, kind, a, b)) return false;
  // Stored before the remaining questions, so the pair is kept even if the length prompt is
  // cancelled.
  w.Oneshortest1.Tag = a;
  w.Allshortest1.Tag = b;
  // The answer is inverted: Yes to forgetting means the search does not use the values.
  const bool useValues = !AskYesNo(p.dialogs, "Forget values on lines?");
  const bool identify = AskYesNo(p.dialogs, "Identify vertices in source network?");
  if (walks) {
    // Asks again until the length is positive; 0 and negative input are refused. Without walks the
    // maximum stays 0 and is passed on as such.
    do {
      if (!InputReal(p.dialogs, "Maximum length", "Input maximum length of walk allowed (>0)", maximum)) return false;
    } while (!(maximum > 0));
  }
  BeginReport(p, "Searching paths");
  const bool found = kind == 1
                         ? FindShortestPath(p, p.nets.CurrentNetwork, a, b, useValues, identify)
                         : FindAllShortestPaths(p, p.nets.CurrentNetwork, a, b, useValues, identify, maximum);
  EndReport(p);
  return found;
}

// True means the questions were answered, whatever flow was found. Here Yes to forgetting is
// passed on directly as unit, not inverted as for paths.
bool AskMaximumFlow(Program& p) {
  MainWindow& w = Window(p);
  const int n = p.nets.CurrentNetwork->dimen;
  int source = w.SelectedPair1.Tag, sink = w.PairsinCluster1.Tag;
  if (sink > n) sink = n;
  if (!InputVertexPair(p, 3, source, sink)) return false;
  w.SelectedPair1.Tag = source;
  w.PairsinCluster1.Tag = sink;
  const bool unit = AskYesNo(p.dialogs, "Forget values on lines?");
  const bool identify = AskYesNo(p.dialogs, "Identify vertices in source network?");
  BeginReport(p, "Searching maximum flow");
  // The null list and 0 mark a single pair; PairsinCluster1Click fills these two arguments and
  // passes 0 for both vertices instead.
  ComputeMaximumFlow(p, p.nets.CurrentNetwork, source, sink, unit, identify, nullptr, 0);
  EndReport(p);
  return true;
}

bool AskKNeighbours(Program& p) {
  MainWindow& w = Window(p);
  const int n = p.nets.CurrentNetwork->dimen;
  int v = w.kneighbours1.Tag;
  // An outdated vertex falls back to 1, not to the last vertex as the pairs do.
  if (v > n) v = 1;
  if (!InputVertex(p, v, "Select vertex")) return false;
  w.kneighbours1.Tag = v;
  int maxDistance = 0;
  if (!InputInteger(p.dialogs, "Maximal distance from " + IntToText(v), " Distance (0 - No limit):", maxDistance))
    return false;
  BeginReport(p, "k-Neighbours");
  // The final false asks for a partition, which is what KNeighboursCommand then shows.
  ComputeKNeighbours(p, v, maxDistance, false);
  EndReport(p);
  return true;
}

// The block is still open on return, whatever the result, so the caller must reach EndReport on
// both outcomes.
bool AskCriticalPath(Program& p) {
  const bool forget = AskYesNo(p.dialogs, "Forget values on lines?");
  bool criticalOnly = false;
  // Smaller networks skip this question and get the full computation.
  if (p.nets.CurrentNetwork->dimen > p.state.LargeNetworkLimit)
    criticalOnly = AskYesNo(p.dialogs, "Network is large: Compute Critical Path only?");
  BeginReport(p, "Critical Path Method");
  return ComputeCriticalPath(p, p.nets.CurrentNetwork, !forget, criticalOnly);
}

void PathCommand(Program& p, int kind, bool walks) {
  if (p.nets.CurrentNetwork == nullptr) return;
  // Taken before the search, because ShowNewNetwork compares it with the partition current
  // afterwards.
  const clu1* before = p.Partitions.CurrentPartition;
  if (AskPathsBetweenVertices(p, kind, walks)) ShowNewNetwork(p, before);
}

void LongestShortest1Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr) return;
  ComputeDiameter(p);
}

void GeodesicsMatrix1Click(Program& p) {
  // The null test must stay first, as the size is read through the pointer.
  if (p.nets.CurrentNetwork == nullptr || p.nets.CurrentNetwork->dimen > 5000) {
    ShowWarning(p.dialogs, "Option can be used for networks with less than 5000 vertices only!");
    return;
  }
  if (ComputeGeodesicsMatrices(p)) FillNetworkCombo(p, p.nets.CurrentNetwork, Window(p).Relations);
}

void AllVertices1Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr) {
    ShowWarning(p.dialogs, "Network needed!");
    return;
  }
  BeginReport(p, "Distribution of Distances");
  // The flag selects the start vertices: false for the whole network, true for those in the
  // cluster. The result is picked up as the current vector.
  ComputeDistanceDistribution(p, false);
  EndReport(p);
  AddTitleToSelector(Window(p).Vector, p.Vectors.CurrentVector->vsebina);
}

void FromVerticesinCluster1Click(Program& p) {
  // An absent cluster also gives an empty list, so one test covers both cases.
  if (p.nets.CurrentNetwork == nullptr || ClusterMembers(p).empty()) {
    ShowWarning(p.dialogs, "Network and nonempty Cluster needed!");
    return;
  }
  BeginReport(p, "Distribution of Distances from Vertices in Cluster");
  ComputeDistanceDistribution(p, true);
  EndReport(p);
  AddTitleToSelector(Window(p).Vector, p.Vectors.CurrentVector->vsebina);
}

void CPM1Click(Program& p) {
  if (!HasLines(p)) return;
  MainWindow& w = Window(p);
  if (AskCriticalPath(p)) {
    FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
    FillPartitionCombo(p, p.Partitions.CurrentPartition, w.Clustering, true);
    FillVectorCombo(p, p.Vectors.CurrentVector, w.Vector);
  } else {
    ShowWarning(p.dialogs, "Network is not acyclic!");
  }
  // Closes the block that AskCriticalPath opened, after success and failure alike; a return added
  // above would leave it open.
  EndReport(p);
}

void SelectedPair1Click(Program& p) {
  if (!HasLines(p)) return;
  const clu1* before = p.Partitions.CurrentPartition;
  if (AskMaximumFlow(p)) ShowNewNetwork(p, before);
}

void PairsinCluster1Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr) return;
  const std::vector<int> members = ClusterMembers(p);
  // A pair takes two members, so smaller clusters end the command silently.
  if (members.size() < 2) return;
  const int n = p.nets.CurrentNetwork->dimen;
  // Members are checked before the question and before any report opens, stopping at the first bad
  // one. With 10 vertices, 12 gets the first warning and 0 the second.
  for (int v : members) {
    if (v > n) {
      ShowWarning(p.dialogs, "Value in cluster: " + IntToText(v) + " larger than dimension of network!");
      return;
    }
    if (v < 1) {
      ShowWarning(p.dialogs, "Value in cluster: " + IntToText(v) + " is not a vertex number!");
      return;
    }
  }
  const bool unit = AskYesNo(p.dialogs, "Forget values on lines?");
  BeginReport(p, "Searching maximum flow");
  // The list is passed by pointer, so it must live until the call returns.
  ComputeMaximumFlow(p, p.nets.CurrentNetwork, 0, 0, unit, false, &members,
                     p.Clusters.CurrentCluster->oznaka_tabele);
  AddTitleToSelector(Window(p).Relations, p.nets.CurrentNetwork->vsebina);
  EndReport(p);
}

// The From Cluster switch picks between a run over the cluster's members and one from a single
// asked vertex. Only the cluster run offers vectors as output.
void KNeighboursCommand(Program& p, int direction) {
  MainWindow& w = Window(p);
  if (w.FromCluster1.Checked()) {
    if (p.nets.CurrentNetwork == nullptr || ClusterMembers(p).empty()) return;
    // The computation takes no direction argument, so the choice is left in the network state
    // beforehand. It stays there even if a later question is cancelled.
    p.nets.DirectionMode = direction;
    const bool asVectors = AskYesNo(p.dialogs, "Store results as vectors not as partitions?");
    int maxDistance = 0;
    if (!InputInteger(p.dialogs, "Maximal distance from vertices", " Distance (0 - No limit):", maxDistance)) return;
    BeginReport(p, "k-Neighbours");
    // There is no single start vertex here, so 0 is passed in its place.
    ComputeKNeighbours(p, 0, maxDistance, asVectors);
    EndReport(p);
    if (asVectors)
      FillVectorCombo(p, p.Vectors.CurrentVector, w.Vector);
    else
      FillPartitionCombo(p, p.Partitions.CurrentPartition, w.Clustering, true);
    return;
  }
  if (p.nets.CurrentNetwork == nullptr) return;
  p.nets.DirectionMode = direction;
  if (AskKNeighbours(p)) FillPartitionCombo(p, p.Partitions.CurrentPartition, w.Clustering, true);
}

// Computes nothing itself; the next Input, Output or All click reads the mark.
void FromCluster1Click(Program& p) {
  tk::MenuItem& item = Window(p).FromCluster1;
  item.SetChecked(!item.Checked());
}

}  // namespace tulvo::pathsmenu
