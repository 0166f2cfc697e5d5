// The macro lines of the comparison of two partitions and of the commands between vectors, partitions
// and permutations. Each reads its operands, maps the object numbers (the objects become current) and
// calls the routine that the menu command calls, which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// C lines.
bool MacroComparePartitions(MacroLine& m);       // INFO2CLU<mode> partition; second partition
bool MacroPartitionFromVector(MacroLine& m);     // MAKEVECPAR     vector; [text]
bool MacroPartitionByStep(MacroLine& m);         // MAKEVECPARSTEP vector; [first,step]
bool MacroPartitionByTruncating(MacroLine& m);   // MAKETRUNCPAR   vector
bool MacroCountMinMaxVector(MacroLine& m);       // INFPARVEC      partition; vector
bool MacroCountByClusters(MacroLine& m);         // INFPAR         partition
// P lines.
bool MacroPermutationFromVector(MacroLine& m);   // MAKEVECPERM    vector
// V lines.
bool MacroShrinkVector(MacroLine& m);            // SHRV           vector; partition; [s,kind]
bool MacroExtractSubvector(MacroLine& m);        // EXTV           vector; partition; [list]
bool MacroVectorFromPartition(MacroLine& m);     // MVEC           partition
bool MacroVectorFromPermutation(MacroLine& m);   // MAKEPERMVEC    permutation
bool MacroComposePartitionVector(MacroLine& m);  // FUNCCOMPPARTVECT partition; vector
bool MacroComposePermutationVector(MacroLine& m);  // FUNCCOMPPERMVECT permutation; vector

}  // namespace tulvo
