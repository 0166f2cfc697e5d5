/*
 * Replays the commands for cores and islands from macro lines. Every routine first makes the
 * network operand current and gives up with false if it cannot, then reads its numbers from left
 * to right and passes them to the analysis routine. Some return that routine's result; the others
 * report true whatever it did.
 */
#include "macro/corelines.h"

#include "analysis/gencores.h"
#include "analysis/islands.h"
#include "analysis/twomodecores.h"
#include "macro/interpreters.h"
#include "run/program.h"

namespace tulvo {

namespace {

// The thresholds are read with their signs (the range scanner takes a minus sign for a separator).
int SignedInteger(MacroLine& m) { return MacroInteger(m.SignedToken()); }

// The simple variant of the islands keywords: the keyword's tenth character, alone, read as 1.
bool SimpleVariant(const MacroLine& m) { return m.keyword.size() >= 10 && m.keyword[9] == '1'; }

}  // namespace

bool MacroPCores(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  return ComputePCores(m.p, m.Integer());
}

bool MacroTwoModeCoreBorder(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ComputeTwoModeCoreBorder(m.p);
  return true;
}

bool MacroTwoModeCores(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // Read in separate statements because C++ leaves the evaluation order of call arguments open,
  // and k1 must take the first token.
  const int k1 = SignedInteger(m);
  const int k2 = SignedInteger(m);
  ComputeTwoModeCores(m.p, k1, k2);
  return true;
}

bool MacroTwoModeValuedCores(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const double a = MacroReal(m.SignedToken());
  const double b = MacroReal(m.SignedToken());
  ComputeTwoModeValuedCores(m.p, a, b);
  return true;
}

bool MacroLineIslands(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const int minSize = m.Integer();
  const int maxSize = m.Integer();
  // Only the low byte is kept, so 257 is read as 1.
  const int removal = m.Integer() & 0xFF;
  ComputeLineIslands(m.p, minSize, maxSize, SimpleVariant(m), removal);
  return true;
}

bool MacroVertexIslands(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.Map('V', m.Integer(), m.run.VectorStart)) return false;
  const int minSize = m.Integer();
  const int maxSize = m.Integer();
  // A keyword ending in W1 selects the simple variant, W2 does not.
  return ComputeVertexIslands(m.p, minSize, maxSize, SimpleVariant(m));
}

bool MacroTwoModeCoreReview(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const int k1 = SignedInteger(m);
  const int k2 = SignedInteger(m);
  ReviewTwoModeCores(m.p, k1, k2);
  return true;
}

}  // namespace tulvo
