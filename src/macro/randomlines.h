// The macro lines of the random network generators: one routine per keyword for the rows of the network
// interpreter's keyword table. Each reads the numbers the generator wrote (the bracketed values and the
// size in parentheses come as ordinary operands), asks them again while a macro is played from the menu
// where the command asks, and calls the generator, which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// N lines.
bool MacroRandomSimpleByOutDegree(MacroLine& m);  // RNDNS   min; max; n
bool MacroRandomByOutDegree(MacroLine& m);        // RNDNF   min; max; n
bool MacroRandomSimpleByArcCount(MacroLine& m);   // RNDNFS  m; n, or "N" for the current network's size
bool MacroRandomByArcCount(MacroLine& m);         // RNDNFF  as RNDNFS
bool MacroBernoulliNetwork(MacroLine& m);         // ERDREN  n; average degree; kind; first subset
bool MacroSmallWorldNetwork(MacroLine& m);        // SMALLWORLD n; neighbours; probability
bool MacroScaleFreeNetwork(MacroLine& m);         // SCALEF  five integers, four reals
bool MacroRandomByPartition(MacroLine& m);        // RNDNP   partition; mode; TRUE (simple) or other
bool MacroRandomUndirectedByPartition(MacroLine& m);   // RNDNPUN partition
bool MacroRandomDirectedByPartitions(MacroLine& m);    // RNDNPINOUT input partition; output partition

}  // namespace tulvo
