// Vectors with partitions and permutations: a vector shrunk by a partition (one value per cluster) or
// extracted by a list of classes, a vector ordered into a permutation or classified into a partition,
// partitions and permutations turned into vectors, counts and extremes per cluster, and the compositions
// of a partition or a permutation with a vector. Operands are the current vector, partition and
// permutation; each routine appends its result (which becomes current), titles it and writes its macro
// line. The routines do not check their operands' presence or sizes: the menu handlers and the macro
// lines do.
#pragma once

#include <string>

namespace tulvo {

class Program;

// Asks the cluster that is not shrunk (default 0) and shrinks; false on Cancel.
bool AskShrinkVector(Program& p, int kind);
// kind 1 Sum, 2 Mean, 3 Min, 4 Max, 5 Median. The classes other than s renumbered 1..k by their first
// vertex, then every vertex of class s alone. Vertices of a missing class (other than s) belong to no
// cluster and are left out; a negative class (other than s) is refused with a warning and nothing is
// made (false). The median is taken among the values below 999999998; a
// cluster without such a value gets 999999998.
bool ShrinkVector(Program& p, int s, int kind);
// Asks the list of classes (initial text offered) and extracts; false on Cancel.
bool AskExtractSubvector(Program& p, const std::string& initial);
// The values of the vertices whose class lies in the bracketed list, in vertex order.
void ExtractSubvector(Program& p, const std::string& list);
// The vertices in ascending order of their values, equal values as the heap sort leaves them. O(n log n)
// at worst (many equal values); values that are all different take a few linear passes.
void MakePermutationFromVector(Program& p);
// Asks the dividing values (InputLine is cleared first) and classifies in a report block; false on
// Cancel or when nothing can be divided.
bool AskMakePartitionFromVector(Program& p);
// Thresholds separated by blanks, or "#k" for k equal intervals of the values' range. False (nothing
// made, with a warning) for a number of clusters beyond 32 bits. A list of t thresholds costs n t; "#k"
// costs n + min(k, 2^20), and n log k at worst for a larger k.
bool MakePartitionFromVector(Program& p, const std::string& text);
// False (nothing made, with the classifier's warning) for a step not above 0 or a class beyond 32 bits.
bool MakePartitionByThresholdStep(Program& p, double first, double step);
void MakeVectorFromPartition(Program& p);
// False (nothing made, with a warning) when a value's truncation does not fit in 32 bits.
bool MakePartitionByTruncating(Program& p);
void MakeVectorFromPermutation(Program& p);
// False (nothing made, with a warning) when the count partition cannot be made.
bool CountMinMaxByClusters(Program& p);
void ComposePartitionWithVector(Program& p);
void ComposePermutationWithVector(Program& p);

}  // namespace tulvo
