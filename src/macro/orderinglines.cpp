#include "macro/orderinglines.h"

#include <string>

#include "macro/interpreters.h"
#include "model/prompts.h"
#include "model/text.h"
#include "partitions/seriation.h"
#include "partitions/tsp.h"
#include "run/program.h"

namespace tulvo {

namespace {

// The network and the starting permutation, mapped and made current; the sizes as the menu items need
// them (a network with vertices for seriation and clumping).
bool MapOperands(MacroLine& m, bool needVertices, const std::string& message) {
  if (!m.MapNetworkOperand()) return false;
  if (m.Map('P', m.Integer(), m.run.PermutationStart) == 0) return false;
  const Network* net = m.p.nets.CurrentNetwork;
  const clu1* perm = m.p.Partitions.CurrentPermutation;
  if (net && perm && perm->dimen == net->dimen && (!needVertices || net->dimen >= 1)) return true;
  ShowWarning(m.p.dialogs, message);
  return false;
}

// The 2-mode commands refuse, as their menu items do, a network with a line inside one mode.
const char* const kNotTwoMode = "Selected network is not a 2-Mode network!";

// A number of the bracket, with its sign.
int OrderingSigned(MacroLine& m) { return MacroInteger(ScanSignedToken(m.line, m.pos)); }

}  // namespace

bool MacroSeriationOneMode(MacroLine& m) {
  if (!MapOperands(m, true, "Network and initial Permutation needed!")) return false;
  SeriateOneModeNetwork(m.p, OrderingSigned(m));
  return true;
}

bool MacroSeriationTwoMode(MacroLine& m) {
  if (!MapOperands(m, true, "2-Mode Network and initial Permutation needed!")) return false;
  if (SeriateTwoModeNetwork(m.p, OrderingSigned(m))) return true;
  ShowWarning(m.p.dialogs, kNotTwoMode);
  return false;
}

bool MacroClumpingOneMode(MacroLine& m) {
  if (!MapOperands(m, true, "Network and initial Permutation needed!")) return false;
  return ClumpOneModeNetwork(m.p) == OrderingOutcome::Made;
}

bool MacroClumpingTwoMode(MacroLine& m) {
  if (!MapOperands(m, true, "2-Mode Network and initial Permutation needed!")) return false;
  const OrderingOutcome made = ClumpTwoModeNetwork(m.p);
  if (made == OrderingOutcome::NotTwoMode) ShowWarning(m.p.dialogs, kNotTwoMode);
  return made == OrderingOutcome::Made;
}

bool MacroTravellingSalesman(MacroLine& m) {
  if (!MapOperands(m, false, "Network and Permutation of equal size needed!")) return false;
  TspOptions o;
  o.repetitions = OrderingSigned(m);
  o.diagonalValue = OrderingSigned(m);
  o.additionalVertices = OrderingSigned(m);
  o.additionalLineValue = OrderingSigned(m);
  o.zeroReplacement = OrderingSigned(m);
  return RunTravellingSalesman(m.p, o);
}

}  // namespace tulvo
