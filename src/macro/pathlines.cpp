/*
 * Runs the macro lines for paths, flows, critical paths, geodesics, diameters, k-neighbours and
 * distance distributions. A line's network operand is mapped before its other operands are read,
 * because the later steps reach the network through CurrentNetwork and take vertex ranges from it.
 * Keyword variants share one worker and differ only in the flags their thin wrappers pass. The
 * remaining operands have to be read in line order, since each read takes the next one. A failed
 * mapping or check returns false before the computation starts.
 */
#include "macro/pathlines.h"

#include <string>
#include <vector>

#include "analysis/cpm.h"
#include "analysis/distances.h"
#include "analysis/flow.h"
#include "analysis/paths.h"
#include "macro/interpreters.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/prompts.h"
#include "model/text.h"
#include "model/vertexprompt.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Keeps the lowest eight bits, so 2 stays 2, 258 becomes 2 and -1 becomes 255.
int PathLowByte(int v) { return v & 0xFF; }

// Dereferences the pointer without a null test, so call it only after MapNetworkOperand has
// succeeded.
Network& PathCurrent(MacroLine& m) { return *m.p.nets.CurrentNetwork; }

// The two vertices of a path or flow line: asked again while playing from Macro > Play (the numbers
// read are offered); otherwise they must be two different vertices of the network.
bool VertexPair(MacroLine& m, int kind, int& from, int& to) {
  // While playing, the dialog's result decides alone and the range test below is skipped; from and
  // to are references, so the answers replace the numbers read from the line.
  if (m.p.state.MacroPlaying) return InputVertexPair(m.p, kind, from, to);
  const int n = PathCurrent(m).dimen;
  if (from >= 1 && from <= n && to >= 1 && to <= n && from != to) return true;
  ShowWarning(m.p.dialogs, "Two different vertices between 1 and " + IntToText(n) + " needed: " + IntToText(from) +
                               " and " + IntToText(to) + "!");
  return false;
}

void CannotReach(MacroLine& m, int from, int to) {
  m.p.dialogs.Information("Cannot reach " + IntToText(to) + " from " + IntToText(from));
}

// A pair refused by VertexPair ends the line without the "Cannot reach" message, which is kept for
// a search that returned false.
bool ShortestPath(MacroLine& m, bool useValues, bool identify) {
  if (!m.MapNetworkOperand()) return false;
  int from = m.Integer(), to = m.Integer();
  if (!VertexPair(m, 1, from, to)) return false;
  if (FindShortestPath(m.p, m.p.nets.CurrentNetwork, from, to, useValues, identify)) return true;
  CannotReach(m, from, to);
  return false;
}

bool AllShortestPaths(MacroLine& m, bool useValues, bool identify) {
  if (!m.MapNetworkOperand()) return false;
  int from = m.Integer(), to = m.Integer();
  // The maximum is read before the vertex question, so the operands are all taken in line order:
  // after the network, "3 7 5" gives from 3, to 7 and maximum 5.
  const double maximum = m.Real();
  if (!VertexPair(m, 2, from, to)) return false;
  if (FindAllShortestPaths(m.p, m.p.nets.CurrentNetwork, from, to, useValues, identify, maximum)) return true;
  CannotReach(m, from, to);
  return false;
}

bool MaximumFlow(MacroLine& m, bool forgetValues, bool identify) {
  if (!m.MapNetworkOperand()) return false;
  int from = m.Integer(), to = m.Integer();
  if (!VertexPair(m, 3, from, to)) return false;
  // The null member list and the 0 after it mean that no cluster takes part; the flow runs between
  // the two vertices given.
  return ComputeMaximumFlow(m.p, m.p.nets.CurrentNetwork, from, to, forgetValues, identify, nullptr, 0);
}

// Takes the next integer of the line as a cluster number, so it must follow the network operand; a
// mapping result of 0 counts as failure.
bool PathReadCluster(MacroLine& m) { return m.Map('S', m.Integer(), m.run.ClusterStart) != 0; }

}  // namespace

bool MacroShortestPath1N(MacroLine& m) { return ShortestPath(m, false, false); }
bool MacroShortestPath1C(MacroLine& m) { return ShortestPath(m, false, true); }
bool MacroShortestPathLN(MacroLine& m) { return ShortestPath(m, true, false); }
bool MacroShortestPathLC(MacroLine& m) { return ShortestPath(m, true, true); }
bool MacroAllShortestPaths1N(MacroLine& m) { return AllShortestPaths(m, false, false); }
bool MacroAllShortestPaths1C(MacroLine& m) { return AllShortestPaths(m, false, true); }
bool MacroAllShortestPathsLN(MacroLine& m) { return AllShortestPaths(m, true, false); }
bool MacroAllShortestPathsLC(MacroLine& m) { return AllShortestPaths(m, true, true); }
// The third argument turns round compared with the path wrappers: there L passes true to use the
// line values, here L passes true to forget them.
bool MacroMaximumFlow1N(MacroLine& m) { return MaximumFlow(m, false, false); }
bool MacroMaximumFlow1C(MacroLine& m) { return MaximumFlow(m, false, true); }
bool MacroMaximumFlowLN(MacroLine& m) { return MaximumFlow(m, true, false); }
bool MacroMaximumFlowLC(MacroLine& m) { return MaximumFlow(m, true, true); }

bool MacroFlowsInCluster(MacroLine& m) {
  // The fifth character of the keyword selects the variant: MAFLLN forgets the line values, MAFL1N
  // keeps them. The size test guards the index.
  const bool forgetValues = m.keyword.size() > 4 && m.keyword[4] == 'L';
  if (!m.MapNetworkOperand()) return false;
  if (!PathReadCluster(m)) return false;
  const skupina& cluster = *m.p.Clusters.CurrentCluster;
  std::vector<int> members;
  for (int v : CircularMembers(cluster.k)) members.push_back(v);
  const int n = PathCurrent(m).dimen;
  // The whole cluster is checked before any flow is computed: in a network of 10 vertices a member
  // 12 stops the line.
  for (int v : members)
    if (v < 1 || v > n) {
      ShowWarning(m.p.dialogs, "Value in cluster: " + IntToText(v) + " larger than dimension of network!");
      return false;
    }
  // Source and sink are 0 because the member list takes their place; the cluster's own number goes
  // along with it.
  return ComputeMaximumFlow(m.p, m.p.nets.CurrentNetwork, 0, 0, forgetValues, false, &members,
                            cluster.oznaka_tabele);
}

bool MacroCriticalPath(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // Two separate statements fix the order of the tokens. Any token other than L or S counts as
  // false, so "L D" uses the line values and does not restrict the result to the critical part.
  const bool useValues = m.Token() == "L";
  const bool criticalOnly = m.Token() == "S";
  if (ComputeCriticalPath(m.p, m.p.nets.CurrentNetwork, useValues, criticalOnly)) return true;
  m.p.dialogs.Information("Cannot execute CPM!");
  return false;
}

bool MacroGeodesics(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  return ComputeGeodesicsMatrices(m.p);
}

// Once the network is mapped the line counts as done, whereas MacroGeodesics passes on the result
// of its computation.
bool MacroDiameter(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ComputeDiameter(m.p);
  return true;
}

bool MacroKNeighbours(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  int vertex = m.Integer();
  const int maxDistance = m.Integer();
  // The direction is shared program state, not an argument, so it must be set before
  // ComputeKNeighbours runs. It keeps the new value even when the vertex is refused below.
  m.p.nets.DirectionMode = PathLowByte(m.Integer());
  const int n = PathCurrent(m).dimen;
  if (m.p.state.MacroPlaying) {
    if (!InputVertex(m.p, vertex, "Select vertex")) return false;
  } else if (vertex < 1 || vertex > n) {
    ShowWarning(m.p.dialogs, "Vertex " + IntToText(vertex) + " is not a vertex of the network (1 to " +
                                 IntToText(n) + ")!");
    return false;
  }
  return ComputeKNeighbours(m.p, vertex, maxDistance, false);
}

namespace {

bool KNeighboursOfCluster(MacroLine& m, bool asVectors) {
  if (!m.MapNetworkOperand()) return false;
  if (!PathReadCluster(m)) return false;
  const int maxDistance = m.Integer();
  m.p.nets.DirectionMode = PathLowByte(m.Integer());
  // Vertex 0 is no vertex number, as they start at 1; it stands for the cluster that
  // PathReadCluster has just mapped.
  return ComputeKNeighbours(m.p, 0, maxDistance, asVectors);
}

}  // namespace

bool MacroKNeighboursOfCluster(MacroLine& m) { return KNeighboursOfCluster(m, false); }
bool MacroKNeighbourVectorsOfCluster(MacroLine& m) { return KNeighboursOfCluster(m, true); }

bool MacroDistancesFromCluster(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!PathReadCluster(m)) return false;
  // The flag separates the two distance lines: true starts from the mapped cluster, false below
  // needs no cluster operand.
  ComputeDistanceDistribution(m.p, true);
  return true;
}

bool MacroDistancesFromAll(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ComputeDistanceDistribution(m.p, false);
  return true;
}

}  // namespace tulvo
