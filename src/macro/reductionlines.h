// The macro lines of the reductions and their expansion, the networks made from hierarchies and the
// Petri-net runs.
#pragma once

namespace tulvo {

struct MacroLine;

// Network lines.
bool MacroReduceToHierarchy(MacroLine& m);   // RED       network
bool MacroReduceSubdivisions(MacroLine& m);  // REDB      network
bool MacroReduceFlowGraph(MacroLine& m);     // FLOWRED   network
bool MacroExpandReduction(MacroLine& m);     // INVRED    network hierarchy
bool MacroReduceMcCabe(MacroLine& m);        // MCCABE    network partition
bool MacroReduceByDegree(MacroLine& m);      // DEGRED    network [direction,minimum,once,new]
bool MacroReduceByDegreeInCluster(MacroLine& m);  // DEGREDCLS network cluster [direction,minimum,once,new]
bool MacroHierarchyNetwork(MacroLine& m);    // HIERNET   hierarchy [units]
bool MacroHierarchyNetworkLabels(MacroLine& m);  // HIERNETUL hierarchy network [units]
// Partition line.
bool MacroPetriRandom(MacroLine& m);         // PETRI     network partition
// Hierarchy line.
bool MacroPetriComplete(MacroLine& m);       // PETRIH    network partition [depth]

}  // namespace tulvo
