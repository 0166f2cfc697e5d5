/*
 * Runs the macro lines that compute a partition or permutation from a network. Each function maps
 * its operands in the order of the line, which makes them the current objects, then reads any
 * numbers, checks sizes and calls a routine that works on the program's current objects. The
 * direction of lines is not passed as an argument but left in the shared DirectionMode, so it has
 * to be set before the routine is called. A false result marks the line as failed; a true result
 * lets the run go on.
 */
#include "macro/netpartlines.h"

#include "macro/interpreters.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "partitions/genealogy.h"
#include "partitions/netpartitions.h"
#include "partitions/pcliques.h"
#include "partitions/renumeration.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Keeps the lowest eight bits, so the result lies between 0 and 255: 2 stays 2, 258 becomes 2 and
// -1 becomes 255.
int NetPartLowByte(int v) { return v & 0xFF; }

// Also false, with the same warning, when there is no current network or no object. After a true
// result both can be used without a further test.
bool SizesMatch(MacroLine& m, const clu1* object, const std::string& message) {
  const Network* net = m.p.nets.CurrentNetwork;
  if (net && object && object->dimen == net->dimen) return true;
  ShowWarning(m.p.dialogs, message);
  return false;
}

// Turns the mapped number into a yes or no; 0 stands for a permutation that could not be mapped.
bool MapPermutation(MacroLine& m) { return m.Map('P', m.Integer(), m.run.PermutationStart) != 0; }

}  // namespace

bool MacroLabelsPartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // The flag is all that separates this line from MacroShapesPartition, which passes true to the
  // same routine.
  MakeVertexLabelsPartition(m.p, false);
  return true;
}

bool MacroShapesPartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  MakeVertexLabelsPartition(m.p, true);
  return true;
}

bool MacroTwoModePartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // The row is true: a 1-mode network is named and the run goes on.
  if (m.p.nets.CurrentNetwork->dimen2 == 0) {
    ShowWarning(m.p.dialogs, "Selected network is not a 2-Mode network!");
    return true;
  }
  MakeTwoModePartition(m.p);
  return true;
}

bool MacroRefinePartition(MacroLine& m) {
  // The partition comes first here, while the influence and greedy lines name the network first.
  // The order of the two calls has to follow the line.
  if (!m.MapPartitionOperand()) return false;
  if (!m.MapNetworkOperand()) return false;
  m.p.nets.DirectionMode = NetPartLowByte(m.Integer());
  if (!SizesMatch(m, m.p.Partitions.CurrentPartition, "Cannot Refine Partition!")) return false;
  RefinePartitionByComponents(m.p);
  return true;
}

bool MacroInfluencePartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.MapPartitionOperand()) return false;
  m.p.nets.DirectionMode = NetPartLowByte(m.Integer());
  if (!SizesMatch(m, m.p.Partitions.CurrentPartition, "Network and Partition of equal size needed!")) return false;
  MakeInfluencePartition(m.p);
  return true;
}

bool MacroGreedyPartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.MapPartitionOperand()) return false;
  m.p.nets.DirectionMode = NetPartLowByte(m.Integer());
  // Depth follows the direction on the line, so it must be read after it, and it goes to the
  // routine as an argument.
  const int depth = m.Integer();
  if (!SizesMatch(m, m.p.Partitions.CurrentPartition, "Network and Partition of equal size needed!")) return false;
  MakeGreedyPartition(m.p, depth);
  return true;
}

bool MacroBowTiePartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  MakeBowTiePartition(m.p);
  return true;
}

bool MacroRefineLayers(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  if (!m.MapNetworkOperand()) return false;
  if (!SizesMatch(m, m.p.Partitions.CurrentPartition, "Cannot Refine Partition!")) return false;
  // Starts as false, so the line succeeds unless the routine sets it.
  bool refused = false;
  RefineLayersPartition(m.p, refused);
  return !refused;
}

bool MacroColoring(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!MapPermutation(m)) return false;
  if (!SizesMatch(m, m.p.Partitions.CurrentPermutation, "Network and Permutation of equal size needed!"))
    return false;
  MakeColoringPartition(m.p);
  return true;
}

bool MacroCompleteColoring(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!MapPermutation(m)) return false;
  if (!m.MapPartitionOperand()) return false;
  const std::string message = "Network, Partition and Permutation of equal size needed!";
  // Both objects are compared with the network, which makes all three sizes equal. One shared text
  // serves both checks, so a mismatch gives the same warning whichever object causes it.
  if (!SizesMatch(m, m.p.Partitions.CurrentPermutation, message)) return false;
  if (!SizesMatch(m, m.p.Partitions.CurrentPartition, message)) return false;
  CompleteColoringPartition(m.p);
  return true;
}

bool MacroCoreDegreeNumbering(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  MakeCoreDegreeNumbering(m.p);
  return true;
}

namespace {

// Shared body of the plain and the weighted line. The number of steps is read from the line, while
// the direction is fixed at 2.
bool REnumeration(MacroLine& m, bool weighted) {
  if (!m.MapNetworkOperand() || !MapPermutation(m)) return false;
  const int steps = m.Integer();
  m.p.nets.DirectionMode = 2;
  const clu1* perm = m.p.Partitions.CurrentPermutation;
  if (perm->dimen != m.p.nets.CurrentNetwork->dimen) {
    ShowWarning(m.p.dialogs, "Network and Permutation of equal size needed!");
    return false;
  }
  MakeREnumerationPermutation(m.p, steps, weighted);
  return true;
}

}  // namespace

bool MacroREnumeration(MacroLine& m) { return REnumeration(m, false); }
bool MacroREnumerationWeighted(MacroLine& m) { return REnumeration(m, true); }

bool MacroIdentify(MacroLine& m) {
  if (!m.MapNetworkOperand() || !m.MapPartitionOperand()) return false;
  if (!SizesMatch(m, m.p.Partitions.CurrentPartition, "Dimensions of Network and Partition do not match!"))
    return false;
  // The routine reports failure by false, and the warning explains it to the user as a 0 in the
  // partition.
  if (IdentifyByPartition(m.p)) return true;
  ShowWarning(m.p.dialogs, "Cannot identify - number 0 in partition!");
  return false;
}

// Genealogical layers and p-cliques.
bool MacroGenealogyLayers(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // The GEDCOM setting at replay time chooses the routine.
  if (m.p.state.GedcomAsPgraph) return MakeGenealogicalDepthLayers(m.p);
  MakeGenealogyLayers(m.p);
  return true;
}

bool MacroGenerationalLayers(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  return MakeGenerationalDepthLayers(m.p);
}

bool MacroPCliques(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // Only 1 selects mode 1; any other number, such as 0 or 3, gives 2.
  m.p.nets.DirectionMode = m.Integer() == 1 ? 1 : 2;
  double proportion = m.Real();
  // The proportion on the line is read first and handed to the question as its starting value.
  // Outside a played macro no question is put and the written value is used; a cancel fails the
  // line.
  if (m.p.state.MacroPlaying &&
      !InputReal(m.p.dialogs, "Proportion of linkage with members of group ", "", proportion))
    return false;
  MakePCliquesPartition(m.p, proportion);
  return true;
}

}  // namespace tulvo
