/*
 * Guards sizes before anything is allocated, makes the result objects and checks permutations. The
 * size checks show their own warning and return false, so a caller only has to stop; the makers
 * check nothing themselves and rely on those calls coming first.
 */
#include "partitions/results.h"

#include <climits>
#include <vector>

#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

bool CheckResultDimension(Program& p, int64_t n) { return CheckDimension(p, n, sizeof(int)); }

bool CheckDimension(Program& p, int64_t n, size_t entryBytes) {
  if (n < 0) {
    ShowWarning(p.dialogs, "Dimension must not be negative!");
    return false;
  }
  // The largest accepted n is INT_MAX - 1, so that n + 1 still fits an int.
  if (n > INT_MAX - 1) {
    ShowWarning(p.dialogs, "Dimension is too large!");
    return false;
  }
  // Entries run from 1 to n with place 0 spare, hence n + 1 of them.
  if (!FitsInMemory(p, uint64_t(n + 1) * entryBytes)) {
    ShowWarning(p.dialogs, kNotEnoughMemory);
    return false;
  }
  return true;
}

bool CheckClusterCount(Program& p, int64_t k) {
  if (k < 1) {
    ShowWarning(p.dialogs, "Number of clusters must be at least 1!");
    return false;
  }
  if (k > INT_MAX - 1 || !FitsInMemory(p, uint64_t(k + 1) * sizeof(int))) {
    ShowWarning(p.dialogs, kNotEnoughMemory);
    return false;
  }
  return true;
}

clu1& NewResultPartition(Program& p, int n) {
  PartitionLists& l = p.Partitions;
  return *NewPartition(p, l.PartitionList, l.CurrentPartition, n, true);
}

clu1& NewResultPermutation(Program& p, int n) {
  PartitionLists& l = p.Partitions;
  return *NewPartition(p, l.PermutationList, l.CurrentPermutation, n, false);
}

bool CheckPermutation(Program& p, const clu1& perm) {
  const int n = perm.dimen;
  std::vector<bool> seen(size_t(n) + 1, false);
  for (int i = 1; i <= n; ++i) {
    const int v = perm.p[size_t(i)];
    // The range test must precede the lookup in seen. With n entries in range and none repeated,
    // each number occurs once; 3, 1, 3 fails at the third entry.
    if (v < 1 || v > n || seen[size_t(v)]) {
      ShowWarning(p.dialogs, "Permutation " + Num(perm.oznaka_tabele) + " is not a permutation of the numbers 1 to " +
                                 Num(n) + "!");
      return false;
    }
    seen[size_t(v)] = true;
  }
  return true;
}

std::string Num(int64_t v) { return IntToText(v); }
std::string SizeText(int n) { return " (" + IntToText(n) + ")"; }

}  // namespace tulvo
