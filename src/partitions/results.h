// What the partition and permutation commands share: making their result object (after the checks that
// keep a bad size from reaching an allocation), the texts of their titles and macro lines, and the check
// that a permutation holds each of 1..n once before its entries are used as indexes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/partition.h"

namespace tulvo {

class Program;

// A dimension that a command may make: 0..INT_MAX and within the memory of the run. Otherwise a warning
// ("Dimension must not be negative!", "Dimension is too large!" or "Not enough memory!") and false.
bool CheckResultDimension(Program& p, int64_t n);
// The same for entries of the given size.
bool CheckDimension(Program& p, int64_t n, size_t entryBytes);
// A number of clusters of at least 1 whose work array fits; else "Number of clusters must be at least 1!"
// (or the memory warning) and false.
bool CheckClusterCount(Program& p, int64_t k);

// A new partition (permutation) of n entries, all 0, appended to its list and made current.
clu1& NewResultPartition(Program& p, int n);
clu1& NewResultPermutation(Program& p, int n);

// True when the object holds each of 1..dimen exactly once; otherwise a warning naming the object and
// false.
bool CheckPermutation(Program& p, const clu1& perm);

// Decimal text of a number (no blanks).
std::string Num(int64_t v);
// " (" + n + ")".
std::string SizeText(int n);

}  // namespace tulvo
