// The macro lines of the generalized cores, the 2-mode cores and the islands. Each reads its operands,
// maps the object numbers and calls the routine the menu command calls, which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// V lines.
bool MacroPCores(MacroLine& m);               // PCORE        network; function number (1..12)
bool MacroTwoModeCoreBorder(MacroLine& m);    // CORE2MBORDER network
// C lines.
bool MacroTwoModeCores(MacroLine& m);         // CORE2M       network; minimum degrees of rows and columns
bool MacroTwoModeValuedCores(MacroLine& m);   // CORE2MS      network; minimum sums of rows and columns
bool MacroLineIslands(MacroLine& m);          // ISLANDSLW+d  network; minimum; maximum; line removal
bool MacroVertexIslands(MacroLine& m);        // ISLANDSVW+d  network; vector; minimum; maximum
// N lines.
bool MacroTwoModeCoreReview(MacroLine& m);    // CORE2MOVER   network; start values of k1 and k2

}  // namespace tulvo
