// The macro lines of the affiliation-network commands (kind N): 2-mode networks into 1-mode ones and
// back, normalisation by loop values, and network multiplication. One routine per keyword for the rows
// of the network interpreter's keyword table.
#pragma once

namespace tulvo {

struct MacroLine;

bool MacroAffiliation(MacroLine& m);           // AFFIL      network; rows; loops; multiple (TRUE/FALSE)
bool MacroAffiliationRelations(MacroLine& m);  // AFFILMRN   network; partition; rows; loops; multiple
bool MacroAffiliationProduct(MacroLine& m);    // AFFILMULT  network; rows; loops
bool MacroOneModeToTwoMode(MacroLine& m);      // 1MODE2MODE network
bool MacroTwoModeToOneMode(MacroLine& m);      // 2MODE1MODE network
bool MacroTwoModeColsZero(MacroLine& m);       // 2MODE1MODESIMPLE network; flag
bool MacroNormalizeOneMode(MacroLine& m);      // NORM12     network; type
bool MacroMultiplyNetworks(MacroLine& m);      // MULTIPLYNET first; second; code

}  // namespace tulvo
