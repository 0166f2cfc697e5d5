/*
 * Plays the macro lines that convert networks between 2-mode and 1-mode form, normalise them or
 * multiply them. A routine first maps the network number in its line, which makes that network
 * current, then reads the remaining operands from left to right and calls a transform through the
 * program state. False means that an operand could not be mapped, a code was refused or the
 * multiplication failed. When an affiliation or normalisation transform refuses its network, a
 * message is shown and the line still counts as done.
 */
#include "macro/twomodelines.h"

#include <string>

#include "macro/interpreters.h"
#include "model/prompts.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/twomode.h"

namespace tulvo {

namespace {

bool TwoModeMapNetwork(MacroLine& m) { return m.MapNetworkOperand() != 0; }
// A flag word as written: only "TRUE" is true.
bool Word(MacroLine& m) { return m.Token() == "TRUE"; }

// With relations, a partition number stands between the network and the three flags, so it has to
// be mapped before the first flag word is read.
bool Affiliation(MacroLine& m, bool relations) {
  if (!TwoModeMapNetwork(m)) return false;
  if (relations && m.MapPartitionOperand() == 0) return false;
  // Declarators in one declaration are evaluated left to right, which ties the words to their
  // names. As arguments of the call below, the three reads would have no fixed order.
  const bool rows = Word(m), loops = Word(m), multiple = Word(m);
  if (!TwoModeToOneModeNetwork(m.p, rows, loops, multiple, relations))
    ShowWarning(m.p.dialogs, "Selected network is not a 2-Mode network!");
  return true;
}

}  // namespace

bool MacroAffiliation(MacroLine& m) { return Affiliation(m, false); }
bool MacroAffiliationRelations(MacroLine& m) { return Affiliation(m, true); }

bool MacroAffiliationProduct(MacroLine& m) {
  if (!TwoModeMapNetwork(m)) return false;
  const bool rows = Word(m), loops = Word(m);
  if (!TwoModeToOneModeByMultiplication(m.p, rows, loops))
    ShowWarning(m.p.dialogs, "Selected network is not a 2-Mode network!");
  return true;
}

bool MacroOneModeToTwoMode(MacroLine& m) {
  if (!TwoModeMapNetwork(m)) return false;
  OneModeToTwoModeNetwork(m.p);
  return true;
}

bool MacroTwoModeToOneMode(MacroLine& m) {
  if (!TwoModeMapNetwork(m)) return false;
  TwoModeToOneModeRowsCols(m.p);
  return true;
}

bool MacroTwoModeColsZero(MacroLine& m) {
  if (!TwoModeMapNetwork(m)) return false;
  // Only the low byte of the flag counts: 256 arrives as 0.
  TwoModeToOneModeColsZero(m.p, MacroInteger(ScanQuotedToken(m.line, m.pos)) & 0xFF);
  return true;
}

bool MacroNormalizeOneMode(MacroLine& m) {
  if (!TwoModeMapNetwork(m)) return false;
  // The low byte is taken before the range test, so 257 passes as type 1, while -1 becomes 255 and
  // is refused.
  const int type = m.Integer() & 0xFF;
  if (type < 1 || type > 7) {
    ShowWarning(m.p.dialogs, "Unknown normalisation type " + IntToText(type) + " in line: " + m.line);
    return false;
  }
  if (!NormalizeOneModeNetwork(m.p, type)) m.p.dialogs.Information("Diagonal elements should not be 0!");
  return true;
}

bool MacroMultiplyNetworks(MacroLine& m) {
  if (!TwoModeMapNetwork(m)) return false;
  // Mapping the second number replaces the current network, so the first pointer has to be kept
  // before that.
  Network* first = m.p.nets.CurrentNetwork;
  if (!TwoModeMapNetwork(m)) return false;
  Network* second = m.p.nets.CurrentNetwork;
  const int code = m.Integer() & 0xFF;
  if (code != 1 && code != 21 && code != 22) {
    ShowWarning(m.p.dialogs, "Unknown multiplication code " + IntToText(code) + " in line: " + m.line);
    return false;
  }
  return MultiplyNetworks(m.p, first, second, code);
}

}  // namespace tulvo
