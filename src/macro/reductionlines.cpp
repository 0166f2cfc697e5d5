/*
 * Carries out the macro lines for reductions, hierarchy networks and Petri nets. The Map helpers
 * at the top turn operand numbers into current objects, and the transform routines then find their
 * input through the Program, so mapping has to succeed before a transform is called. A false
 * result means that an operand could not be mapped, a question was cancelled, a check failed or
 * the transform itself refused.
 */
#include "macro/reductionlines.h"

#include "macro/interpreters.h"
#include "model/prompts.h"
#include "run/program.h"
#include "transform/hiernet.h"
#include "transform/petri.h"
#include "transform/reduction.h"

namespace tulvo {

namespace {

// The mapping calls report failure as 0; these helpers turn that into a bool so that they can be
// chained with ||.
bool MapNetwork(MacroLine& m) { return m.MapNetworkOperand() != 0; }
bool MapPartition(MacroLine& m) { return m.MapPartitionOperand() != 0; }
// Hierarchies and clusters are mapped through the general Map, with the start number of their own
// role from the run state.
bool MapHierarchy(MacroLine& m) { return m.Map('H', m.Integer(), m.run.HierarchyStart) != 0; }
bool MapCluster(MacroLine& m) { return m.Map('S', m.Integer(), m.run.ClusterStart) != 0; }

// Serves both degree keywords. The cluster operand stands between the network and the bracketed
// numbers, so it must be scanned here or the numbers would be read one place off.
bool Degree(MacroLine& m, bool cluster) {
  if (!MapNetwork(m)) return false;
  if (cluster && !MapCluster(m)) return false;
  const int direction = m.Integer();
  int minimum = m.Integer();
  const int once = m.Integer();
  // Only the low byte is tested: 1 gives true, while 256 & 0xFF is 0 and gives false.
  const bool makeNew = (m.Integer() & 0xFF) != 0;
  // The direction is not an argument of ReduceByDegree; it is placed in the shared network state
  // before the call.
  m.p.nets.DirectionMode = direction;
  if (m.p.state.MacroPlaying && !InputInteger(m.p.dialogs, "Minimum degree of each vertex", "", minimum))
    return false;
  // The third number is passed inverted: 0 arrives as true, anything else as false.
  ReduceByDegree(m.p, minimum, once == 0, makeNew, cluster);
  return true;
}

bool HierarchyNetwork(MacroLine& m, bool labels) {
  if (!MapHierarchy(m)) return false;
  // The label network is read only for the keyword that has this operand; the other form passes a
  // null network below.
  if (labels && !MapNetwork(m)) return false;
  const bool units = m.Integer() == 1;
  MakeNetworkFromHierarchy(m.p, units, labels, labels ? m.p.nets.CurrentNetwork : nullptr);
  return true;
}

}  // namespace

bool MacroReduceToHierarchy(MacroLine& m) {
  if (!MapNetwork(m)) return false;
  // This reduction hands back no result here, so the line succeeds as soon as its operand is
  // mapped.
  ReduceToHierarchy(m.p);
  return true;
}

bool MacroReduceSubdivisions(MacroLine& m) {
  if (!MapNetwork(m)) return false;
  ReduceSubdivisions(m.p);
  return true;
}

bool MacroReduceFlowGraph(MacroLine& m) {
  if (!MapNetwork(m)) return false;
  if (ReduceFlowGraph(m.p)) return true;
  ShowWarning(m.p.dialogs, kNotDataFlow);
  return false;
}

bool MacroExpandReduction(MacroLine& m) {
  // The order of the two calls is the operand order, and || leaves the hierarchy unread when the
  // network fails.
  if (!MapNetwork(m) || !MapHierarchy(m)) return false;
  return ExpandReduction(m.p);
}

bool MacroReduceMcCabe(MacroLine& m) {
  if (!MapNetwork(m) || !MapPartition(m)) return false;
  // The reduction reads a class for every vertex.
  if (m.p.Partitions.CurrentPartition->dimen != m.p.nets.CurrentNetwork->dimen) {
    ShowWarning(m.p.dialogs, "Natwork and Partition of equal size needed!");
    return false;
  }
  ReduceMcCabe(m.p);
  return true;
}

bool MacroReduceByDegree(MacroLine& m) { return Degree(m, false); }
bool MacroReduceByDegreeInCluster(MacroLine& m) { return Degree(m, true); }
bool MacroHierarchyNetwork(MacroLine& m) { return HierarchyNetwork(m, false); }
bool MacroHierarchyNetworkLabels(MacroLine& m) { return HierarchyNetwork(m, true); }

bool MacroPetriRandom(MacroLine& m) {
  if (!MapNetwork(m) || !MapPartition(m)) return false;
  if (RunPetriNetRandom(m.p)) return true;
  ShowWarning(m.p.dialogs, "Network and compatible partition (marking of places) needed.");
  return false;
}

bool MacroPetriComplete(MacroLine& m) {
  if (!MapNetwork(m) || !MapPartition(m)) return false;
  int depth = m.Integer();
  // Outside a played macro this is true without a question, and the depth from the line is used as
  // written.
  const bool asked = !m.p.state.MacroPlaying ||
                     InputInteger(m.p.dialogs, "Maximum depth", "Input maximum depth (0-no limit)", depth);
  if (asked && RunPetriNetComplete(m.p, depth)) return true;
  ShowWarning(m.p.dialogs, "Network and appropriate partition (marking of places) needed!");
  return false;
}

}  // namespace tulvo
