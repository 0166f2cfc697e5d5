// The macro lines of the commands on partitions and permutations: one routine per keyword for the rows of
// the C and P keyword tables. Each reads its operands in line order, maps the object numbers, makes the
// row's checks, asks its questions while a macro is played from Macro > Play, and calls the routine that
// the menu command calls, which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// C lines.
bool MacroWriteVerticesAsLabels(MacroLine& m);    // WDEFL     head; [list]; "file"
bool MacroDefaultLabelsPartition(MacroLine& m);   // DEFAULTVERTPART network; size (P, C, V, ? or number)
bool MacroBinarize(MacroLine& m);                 // BIN       partition; [list]
bool MacroFuseClusters(MacroLine& m);             // FUSECL    partition; new class; [list]
bool MacroExtractPartition(MacroLine& m);         // EXTP      first; second; [list]
bool MacroAddPartitions(MacroLine& m);            // ADDP      first; second
bool MacroMinPartitions(MacroLine& m);            // MINP      first; second
bool MacroMaxPartitions(MacroLine& m);            // MAXP      first; second
bool MacroCoverPartition(MacroLine& m);           // COVERWITHP first; second; class
bool MacroMergePartitions(MacroLine& m);          // MERGEP    first; second; third
bool MacroFusePartitions(MacroLine& m);           // FUSEP     first; second
bool MacroIntersectPartitions(MacroLine& m);      // INTERSECTP first; second
bool MacroInsertPartition(MacroLine& m);          // EXPPEXT   first; second; third; [list]
bool MacroExpandPartition(MacroLine& m);          // EXPP      first; second; class
bool MacroNullPartition(MacroLine& m);            // NULLC     size (N, C, V or number)
bool MacroConstantPartition(MacroLine& m);        // CONSTANTC value; size (N, C, V or number)
bool MacroRandomTwoModePartition(MacroLine& m);   // RANDOMC2M rows; columns; row clusters; column clusters
bool MacroRandomPartition(MacroLine& m);          // RANDOMC   clusters; dimension
bool MacroCanonicalPartition(MacroLine& m);       // CAN       partition; [zero rule]
bool MacroCanonicalByFrequencies(MacroLine& m);   // CANDECR   partition
bool MacroReorderPartition(MacroLine& m);         // REORPART  partition; permutation
bool MacroPartitionFromPermutation(MacroLine& m); // MAKEPERMPAR permutation; [clusters]
bool MacroComposePartitionPermutation(MacroLine& m);  // FUNCCOMPPARTPERM partition; permutation
bool MacroComposePermutationPartition(MacroLine& m);  // FUNCCOMPPERMPART permutation; partition
bool MacroComposePartitionPartition(MacroLine& m);    // FUNCCOMPPARTPART first; second
// C and P lines.
bool MacroComposePermutations(MacroLine& m);      // FUNCCOMPPERMPERM first permutation; second
// P lines.
bool MacroPermutationFromPartition(MacroLine& m); // MPER      partition
bool MacroIdentityPermutation(MacroLine& m);      // IDPERM    size (N, C, V or number)
bool MacroRandomPermutation(MacroLine& m);        // RNDP      size
bool MacroRandomTwoModePermutation(MacroLine& m); // RNDP2M    [rows (N, C or number)]; size
bool MacroInversePermutation(MacroLine& m);       // INVPERM   permutation
bool MacroMirrorPermutation(MacroLine& m);        // MIRRORPERM permutation
bool MacroFusePermutations(MacroLine& m);         // FUSEPERM  first permutation; second

}  // namespace tulvo
