// Functional compositions of partitions and permutations read as functions on vertex numbers (a partition
// maps a vertex to its class, a permutation a place to a vertex). X*Y applies X first: W(i) := Y(X(i))
// when 1 <= X(i) <= the dimension of Y, else the missing class 999999998. W has X's dimension.
#pragma once

#include <vector>

#include "model/partition.h"

namespace tulvo {

class Program;

// The index rule into `target` (entries 1..x.dimen).
void ComposeByIndex(const clu1& x, const clu1& y, std::vector<int>& target);

// Current partition * current permutation, current permutation * current partition: a new partition.
bool ComposePartitionPermutation(Program& p);
bool ComposePermutationPartition(Program& p);
// c1 * c2: a new partition.
bool ComposePartitionPartition(Program& p, const clu1& c1, const clu1& c2);
// p1 * p2: a new permutation when both have one dimension, else a new partition.
bool ComposePermutations(Program& p, const clu1& p1, const clu1& p2);

}  // namespace tulvo
