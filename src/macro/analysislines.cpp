/*
 * Replays macro lines by reading their operands and starting the matching computation. The
 * operands are taken from the line one after another, so the reads have to stay in the order in
 * which the line holds them. An object number that fails to map ends a routine with false before
 * its computation starts. Directions go into the shared DirectionMode, which is not restored here
 * afterwards.
 */
#include "macro/analysislines.h"

#include <cctype>

#include "analysis/components.h"
#include "analysis/cores.h"
#include "analysis/numbering.h"
#include "macro/interpreters.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Directions and kinds are bytes: the low eight bits of what the line holds.
int LowByte(int v) { return v & 0xFF; }

// Only the low byte is stored: 257 becomes 1 and -1 becomes 255. The core computations get no
// direction argument, so their routines have to call this first.
void ReadDirection(MacroLine& m) { m.p.nets.DirectionMode = LowByte(m.Integer()); }

// "MAX" in any case means maxima, any other word sums.
bool ReadMaximum(MacroLine& m) {
  std::string word = m.Token();
  // The cast is needed because toupper is undefined for negative char values other than EOF.
  for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
  return word == "MAX";
}

}  // namespace

bool MacroDegreePartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ReadDirection(m);
  ComputeDegreePartition(m.p, m.p.Partitions.CurrentPartition, m.p.nets.DirectionMode);
  return true;
}

bool MacroNeighbourColours(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.MapPartitionOperand()) return false;
  if (!m.Map('S', m.Integer(), m.run.ClusterStart)) return false;
  ReadDirection(m);
  return CountNeighbourColors(m.p, m.p.nets.DirectionMode);
}

bool MacroComponents(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // Kind and size are read in separate statements because C++ does not fix the order in which the
  // arguments of one call are evaluated.
  const int kind = LowByte(m.Integer());
  const int minSize = m.Integer();
  ComputeComponentPartition(m.p, m.p.Partitions.CurrentPartition, kind, minSize, true);
  return true;
}

bool MacroPeriodicComponents(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ComputePeriodicComponents(m.p, m.Integer());
  return true;
}

bool MacroCorePartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ReadDirection(m);
  ComputeCorePartition(m.p, m.p.Partitions.CurrentPartition);
  return true;
}

// The values come from a vector here, so the two -1.0 arguments only fill the places that
// MacroValuedCoresByStep uses for the first threshold and the step.
bool MacroValuedCoresByVector(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.Map('V', m.Integer(), m.run.VectorStart)) return false;
  const bool maximum = ReadMaximum(m);
  ReadDirection(m);
  return ComputeValuedCorePartition(m.p, true, maximum, -1.0, -1.0);
}

bool MacroValuedCoresByStep(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // Signed: a first threshold below 0 keeps its sign.
  const double first = MacroReal(m.SignedToken());
  const double step = MacroReal(m.SignedToken());
  const bool maximum = ReadMaximum(m);
  ReadDirection(m);
  return ComputeValuedCorePartition(m.p, false, maximum, first, step);
}

// A result below 1 means that there is no partition: the user gets a message and the line counts
// as failed.
bool MacroDepthPartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (ComputeDepthPartition(m.p, m.p.Partitions.CurrentPartition) >= 1) return true;
  m.p.dialogs.Information("Depth partition not possible!");
  return false;
}

bool MacroNumbering(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const int search = m.Integer();
  const int connectivity = LowByte(m.Integer());
  ComputeNumbering(m.p, search, connectivity);
  return true;
}

bool MacroRcmNumbering(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ComputeRcmNumbering(m.p, m.Integer());
  return true;
}

// Works with the operand's number as written instead of calling MapNetworkOperand, because the
// comparison with the head needs it before mapping. Head 5 with operand 3 asks for a new network;
// head 3 with operand 3 does not.
bool MacroBiComponents(MacroLine& m) {
  // The recording made a new network when the number of its result differs from its operand's.
  const int written = m.Integer();
  const bool makeNew = m.HeadNumber() != written;
  if (!m.Map('N', written, m.run.NetworkStart)) return false;
  const int minSize = m.Integer();
  ComputeBiComponents(m.p, m.p.Hierarchies.CurrentHierarchy, true, true, minSize, makeNew);
  return true;
}

}  // namespace tulvo
