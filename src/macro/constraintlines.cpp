#include "macro/constraintlines.h"

#include "clustering/clustertree.h"
#include "clustering/relconstraint.h"
#include "clustering/symacyclic.h"
#include "macro/interpreters.h"
#include "model/network.h"
#include "model/prompts.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool MapVector(MacroLine& m) { return m.Map('V', m.Integer(), m.run.VectorStart) != 0; }

}  // namespace

bool MacroRelationalConstraint(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const int method = m.Integer(), strategy = m.Integer();
  // The menu item does nothing on a network without lines; a line says why it stops the run.
  if (m.p.nets.CurrentNetwork->LineCount() == 0) {
    ShowWarning(m.p.dialogs, "There are no lines in network!");
    return false;
  }
  const int kind = CheckUndirectedOrDirected(m.p);
  if (kind == 0) return false;
  return ClusterWithRelationalConstraint(m.p, kind == 1, method, strategy);
}

bool MacroCutTreeByThreshold(MacroLine& m) {
  if (!m.MapPartitionOperand() || !MapVector(m)) return false;
  // The rows of the two cuts are true: a refusal shows its reason and the run goes on.
  CutClusterTreeByThreshold(m.p, m.Real());
  return true;
}

bool MacroCutTreeBySize(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  CutClusterTreeBySize(m.p, m.Integer());
  return true;
}

bool MacroExtractSubtree(MacroLine& m) {
  if (!m.MapPartitionOperand() || !MapVector(m)) return false;
  return ExtractClusterSubtree(m.p, m.Integer());
}

// A network without anything to decompose is no failure of the line; one without vertex records is
// refused by the routine.
bool MacroSymmetricAcyclic(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.p.nets.CurrentNetwork->HasVertexData()) return DecomposeSymmetricAcyclic(m.p);
  DecomposeSymmetricAcyclic(m.p);
  return true;
}

}  // namespace tulvo
