// Permutation commands: a permutation from a partition, random, random 2-mode and identity permutations,
// inverse and mirror, the fusion of two permutations, a partition reordered by a permutation and a
// partition of equal-size groups cut from a permutation. Each routine makes its result current, titles
// it and appends its macro line. Permutations are checked (each of 1..n once) before their entries are
// used as vertex numbers.
#pragma once

#include <string>

#include "model/partition.h"
#include "toolkit/components.h"

namespace tulvo {

class Program;

// The vertices of the current partition in increasing order of class, equal classes in vertex order;
// `perm` then refers to the new permutation.
void MakePermutationFromPartition(Program& p, kazclu& perm);
// False (nothing made) for a dimension that cannot be made.
bool MakeRandomPermutation(Program& p, int n);
// Places 1..n1 a random order of 1..n1, places n1+1..n one of n1+1..n. False for n1 outside 0..n.
bool MakeRandomTwoModePermutation(Program& p, int n, int n1);
bool MakeIdentityPermutation(Program& p, int n);
// Of the current permutation. False when it is not a permutation of 1..n.
bool MakeInversePermutation(Program& p);
void MakeMirrorPermutation(Program& p);
// "Select two permutations first!" when the current permutation or the one titled secondTitle is
// missing; else fuses them and shows the title in the selector.
bool AskFusePermutations(Program& p, const std::string& secondTitle, tk::ComboBox& selector);
// W(i) := P1(i), W(n1 + i) := P2(i) + n1.
bool FusePermutations(Program& p, const clu1& p1, const clu1& p2);
// W(i) := C(P(i)) for the current partition and permutation (of equal dimension, P a permutation).
bool ReorderPartition(Program& p);
// Classes 1..k of n div k places of the current permutation (the first n mod k one larger).
bool MakePartitionFromPermutation(Program& p, int k);

}  // namespace tulvo
