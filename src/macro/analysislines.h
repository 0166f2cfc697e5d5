// The macro lines of the components, numberings, degree, core and depth partitions: one routine per
// keyword for the rows of the interpreters' keyword tables. Each reads its operands from the line, maps
// the object numbers, sets the direction where the command counts by direction and calls the routine
// the menu command calls, which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// C lines.
bool MacroDegreePartition(MacroLine& m);      // DEGC    network; direction
bool MacroNeighbourColours(MacroLine& m);     // DEGCOL  network; partition; cluster; direction
bool MacroComponents(MacroLine& m);           // COMP    network; kind (1 strong, other weak); minimum size
bool MacroPeriodicComponents(MacroLine& m);   // COMPPER network; minimum size
bool MacroCorePartition(MacroLine& m);        // CORE    network; direction
bool MacroValuedCoresByVector(MacroLine& m);  // VALCORET network; vector; MAX or other; direction
bool MacroValuedCoresByStep(MacroLine& m);    // VALCORES network; first; step; MAX or other; direction
bool MacroDepthPartition(MacroLine& m);       // DEP     network
// P lines.
bool MacroNumbering(MacroLine& m);            // NUMB    network; search (1 depth first); strong/weak (1 strong)
bool MacroRcmNumbering(MacroLine& m);         // RCM     network; start vertex (0 random)
// N lines.
bool MacroBiComponents(MacroLine& m);         // BIC     network (a new network when the head differs); size

}  // namespace tulvo
