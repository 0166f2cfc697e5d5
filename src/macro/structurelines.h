// The macro lines of the triadic census, the brokerage roles, the 3- and 4-rings, the genetic structure
// and the citation weights: one routine per keyword for the rows of the interpreters' keyword tables.
#pragma once

namespace tulvo {

struct MacroLine;

// N lines.
bool MacroTriadicCensus(MacroLine& m);  // TRIADS    network; 1 with models, other without
bool MacroThreeRings(MacroLine& m);     // RINGS3    network; [kind, make new]
bool MacroFourRings(MacroLine& m);      // RINGS4    network; [kind, make new]
// C lines.
bool MacroBrokerageRoles(MacroLine& m); // BROKERAGE network; partition
// V lines.
bool MacroGeneticStructure(MacroLine& m);  // GENETIC network; partition
bool MacroCitationSPC(MacroLine& m);       // CITSPC  network; normalisation; make copy
bool MacroCitationSPLC(MacroLine& m);      // CITSPLC network; normalisation; make copy
bool MacroCitationSPNP(MacroLine& m);      // CITSPNP network; normalisation; make copy

}  // namespace tulvo
