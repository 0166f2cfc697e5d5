/*
 * Replays the macro lines of centrality and related measures: each routine maps the objects its
 * line names, reads the remaining settings and starts the computation. Reads consume the line from
 * left to right, so their order is part of the line format. A failed mapping returns false at
 * once. Some routines pass on the success of the computation, while the others report true once it
 * has been called.
 */
#include "macro/centralitylines.h"

#include <cctype>

#include "analysis/centrality.h"
#include "analysis/coefficients.h"
#include "analysis/holes.h"
#include "analysis/hubauth.h"
#include "macro/interpreters.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Directions are bytes: the low eight bits of what the line holds.
int CentralityReadDirection(MacroLine& m) { return m.Integer() & 0xFF; }

// "TRUE" in any case means true.
bool ReadTrue(MacroLine& m) {
  std::string word = m.Token();
  for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
  return word == "TRUE";
}

// The first character of the token: "w" weighted, anything else unweighted.
char ReadMode(MacroLine& m) {
  // The test is case-sensitive and looks at one character: "weighted" gives 'w', but "W" and an
  // empty token give 'u'.
  const std::string word = m.Token();
  return !word.empty() && word[0] == 'w' ? 'w' : 'u';
}

}  // namespace

bool MacroBetweenness(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ComputeBetweenness(m.p);
  return true;
}

// The direction is both stored in the shared DirectionMode and passed on, so it remains the
// current mode for later code, unlike in MacroInfluenceDomains.
bool MacroCloseness(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  m.p.nets.DirectionMode = CentralityReadDirection(m);
  ComputeCloseness(m.p, m.p.nets.DirectionMode);
  return true;
}

bool MacroCenters(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const char start = ReadMode(m);
  const char passing = ReadMode(m);
  ComputeCenters(m.p, start, passing);
  return true;
}

// The line holds network, vector, permutation, partition, direction and two flags, in this order.
// All four objects have to map before DirectionMode is changed, so a line that fails on one of
// them leaves the mode alone.
bool MacroHarmonicFunction(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.Map('V', m.Integer(), m.run.VectorStart)) return false;
  if (!m.Map('P', m.Integer(), m.run.PermutationStart)) return false;
  if (!m.MapPartitionOperand()) return false;
  m.p.nets.DirectionMode = CentralityReadDirection(m);
  // The flags are read into locals to fix their order; as two arguments of one call they could be
  // read the wrong way round.
  const bool once = ReadTrue(m);
  const bool oldValues = ReadTrue(m);
  return ComputeHarmonicFunction(m.p, once, oldValues);
}

bool MacroStructuralHoles(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ComputeStructuralHoles(m.p);
  return true;
}

bool MacroClusteringCoefficients(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  return ComputeClusteringCoefficients(m.p, false);
}

// Differs from MacroClusteringCoefficients just in the flag, which selects the other variant of
// the same computation.
bool MacroClusteringCoefficients2(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  return ComputeClusteringCoefficients(m.p, true);
}

bool MacroInfluenceDomains(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // The distance stands before the direction in the line, although the call takes them the other
  // way round, so it has to be read first.
  const int maxDistance = m.Integer();
  // Passed as an argument: DirectionMode stays as it was.
  ComputeInfluenceDomains(m.p, CentralityReadDirection(m), maxDistance);
  return true;
}

bool MacroHubsAuthorities(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const int hubs = m.Integer();
  const int authorities = m.Integer();
  ComputeHubsAuthorities(m.p, hubs, authorities);
  return true;
}

bool MacroImportantVertices(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const int first = m.Integer();
  const int second = m.Integer();
  ComputeImportantVertices(m.p, first, second);  // a 1-mode network is refused with a warning; the run goes on
  return true;
}

// Takes no settings from the line: once network, vector and cluster are mapped, the computation
// gets nothing but the program object and decides the result.
bool MacroDiffusionPartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.Map('V', m.Integer(), m.run.VectorStart)) return false;
  if (!m.Map('S', m.Integer(), m.run.ClusterStart)) return false;
  return ComputeDiffusionPartition(m.p);
}

}  // namespace tulvo
