// The macro lines of the network commands driven by a partition, a cluster, a hierarchy or a permutation
// (kind N): shrinking, extracting and removing vertices, removing and directing lines by classes,
// reordering, arcs between a vertex and a cluster, and the 2-mode networks of a partition. One routine
// per keyword for the rows of the network interpreter's keyword table. The new-network choice is the
// line's own flag operand (1 = new); none of them uses the head number.
#pragma once

namespace tulvo {

struct MacroLine;

bool MacroShrinkByPartition(MacroLine& m);      // SHR     network; partition; [code density, unshrunk, option]
bool MacroShrinkByHierarchy(MacroLine& m);      // SHRH    network; hierarchy; [code density]
bool MacroExtractByPartition(MacroLine& m);     // EXT     network; partition; [list]; flag
bool MacroExtractTwoMode(MacroLine& m);         // EXT2M   network; partition; [rows]; [cols]
bool MacroRemoveVertices(MacroLine& m);         // REMVERT network; [list]; flag
bool MacroExtractByCluster(MacroLine& m);       // EXTS    network; cluster; flag
bool MacroRemoveInsideClusters(MacroLine& m);   // REMLINCLU network; partition; [list]; flag
bool MacroRemoveBetweenClusters(MacroLine& m);  // REMBETWCLU network; partition; flag
bool MacroRemoveArcsBetweenTwo(MacroLine& m);   // REMBTW2CLUA network; partition; [a, b, flag]
bool MacroRemoveEdgesBetweenTwo(MacroLine& m);  // REMBTW2CLUE network; partition; [a, b, flag]
bool MacroDirectIncreasing(MacroLine& m);       // ETOAINC network; partition; flag; [DEL]
bool MacroDirectDecreasing(MacroLine& m);       // ETOADEC network; partition; flag; [DEL]
bool MacroReorderNetwork(MacroLine& m);         // REOR    network; permutation
bool MacroArcsVertexToCluster(MacroLine& m);    // VERTCLUST network; cluster; [vertex]
bool MacroArcsClusterToVertex(MacroLine& m);    // CLUSTVERT network; cluster; [vertex]
bool MacroTwoModeFromPartition(MacroLine& m);   // PART2MODE partition; option
bool MacroTwoModeFromPartitionNet(MacroLine& m);  // PART2MODENET partition; network; option

}  // namespace tulvo
