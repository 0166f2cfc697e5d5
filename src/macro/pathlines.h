// The macro lines of paths, flows, the critical path, geodesics, the diameter, k-neighbours and the
// distribution of distances: one routine per keyword for the rows of the interpreters' keyword tables.
// Each reads its operands, maps the object numbers, asks the vertex questions while a macro is played
// from Macro > Play, and calls the routine that the menu command calls, which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// N lines.
bool MacroShortestPath1N(MacroLine& m);      // SHP1N  network; from; to
bool MacroShortestPath1C(MacroLine& m);      // SHP1C
bool MacroShortestPathLN(MacroLine& m);      // SHPLN  (line values as lengths)
bool MacroShortestPathLC(MacroLine& m);      // SHPLC
bool MacroAllShortestPaths1N(MacroLine& m);  // SHPA1N network; from; to; maximum length
bool MacroAllShortestPaths1C(MacroLine& m);  // SHPA1C
bool MacroAllShortestPathsLN(MacroLine& m);  // SHPALN
bool MacroAllShortestPathsLC(MacroLine& m);  // SHPALC
bool MacroMaximumFlow1N(MacroLine& m);       // MAXF1N network; source; sink (line values as capacities)
bool MacroMaximumFlow1C(MacroLine& m);       // MAXF1C
bool MacroMaximumFlowLN(MacroLine& m);       // MAXFLN (capacity 1 per line)
bool MacroMaximumFlowLC(MacroLine& m);       // MAXFLC
bool MacroFlowsInCluster(MacroLine& m);      // MAFL + two letters: network; cluster
bool MacroCriticalPath(MacroLine& m);        // CPM    network; L or 1; S or D
bool MacroGeodesics(MacroLine& m);           // GEODES network
bool MacroDiameter(MacroLine& m);            // DIAMETER network
// C lines.
bool MacroKNeighbours(MacroLine& m);                // NEIG network; vertex; maximum distance; direction
bool MacroKNeighboursOfCluster(MacroLine& m);       // NEIS network; cluster; maximum distance; direction
// V lines.
bool MacroKNeighbourVectorsOfCluster(MacroLine& m); // NEIS network; cluster; maximum distance; direction
bool MacroDistancesFromCluster(MacroLine& m);       // DISTRDISTCLS network; cluster
bool MacroDistancesFromAll(MacroLine& m);           // DISTRDISTALL network

}  // namespace tulvo
