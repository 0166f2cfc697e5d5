/*
 * Runs the structural analyses named by macro lines on the network each line selects. Every
 * routine maps its network first, then a partition or numbers where the line has them, and passes
 * the program to the analysis, which works on the objects made current by the mapping. Whether a
 * refused analysis stops the run differs by row, so the returned value matters as much as the
 * call.
 */
#include "macro/structurelines.h"

#include "analysis/citation.h"
#include "analysis/genetic.h"
#include "analysis/rings.h"
#include "analysis/triads.h"
#include "macro/interpreters.h"
#include "model/prompts.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Keeps 0 to 255: 257 becomes 1, 256 becomes 0 and -1 becomes 255.
int StructureLowByte(int v) { return v & 0xFF; }

// The rows are true: a refused ring count (a kind outside the list, lines of the wrong kind) shows its
// reason and the run goes on.
bool Rings(MacroLine& m, bool three) {
  if (!m.MapNetworkOperand()) return false;
  // The kind is read before the make-new operand. Any non-zero low byte asks for a new network.
  const int kind = StructureLowByte(m.Integer());
  const bool makeNew = StructureLowByte(m.Integer()) != 0;
  if (three)
    CountThreeRings(m.p, kind, makeNew);
  else
    CountFourRings(m.p, kind, makeNew);
  return true;
}

bool Citation(MacroLine& m, int method) {
  if (!m.MapNetworkOperand()) return false;
  const int normalisation = m.Integer();
  const bool makeCopy = m.Integer() != 0;
  // Both numbers are read before this test, and only 0 to 3 go on to the computation.
  if (normalisation < 0 || normalisation > 3) {
    ShowWarning(m.p.dialogs, "Normalization of weights must be 0, 1, 2 or 3!");
    return false;
  }
  // A network with cycles gets its own message. Every other result except Done fails the line
  // without a message from here.
  switch (ComputeCitationWeights(m.p, method, normalisation, makeCopy)) {
    case CitationResult::Done: return true;
    case CitationResult::NotAcyclic: ShowWarning(m.p.dialogs, "Network is not acyclic!"); return false;
    default: return false;
  }
}

}  // namespace

bool MacroTriadicCensus(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // Read with its sign, so that -1 is not taken for 1.
  const bool withModels = MacroInteger(m.SignedToken()) == 1;
  ComputeTriadicCensus(m.p, false, false, withModels);
  return true;
}

bool MacroThreeRings(MacroLine& m) { return Rings(m, true); }
bool MacroFourRings(MacroLine& m) { return Rings(m, false); }

bool MacroBrokerageRoles(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.MapPartitionOperand()) return false;
  const Program& p = m.p;
  // Both pointers can be followed here because both operands have been mapped. The roles need a
  // class for each vertex, hence the equal sizes.
  if (p.Partitions.CurrentPartition->dimen != p.nets.CurrentNetwork->dimen) {
    ShowWarning(m.p.dialogs, "Network and Partition of equal size needed!");
    return false;
  }
  ComputeTriadicCensus(m.p, true, true, true);
  return true;
}

bool MacroGeneticStructure(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.MapPartitionOperand()) return false;
  // The line succeeds or fails with the computation itself, unlike the census rows, which return
  // true after it.
  return ComputeGeneticStructure(m.p);
}

// The three citation rows differ only in the method number, 0, 1 or 2, and share the operand
// reading and messages of Citation.
bool MacroCitationSPC(MacroLine& m) { return Citation(m, 0); }
bool MacroCitationSPLC(MacroLine& m) { return Citation(m, 1); }
bool MacroCitationSPNP(MacroLine& m) { return Citation(m, 2); }

}  // namespace tulvo
