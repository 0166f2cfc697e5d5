/*
 * Builds permutations and partitions out of the current ones, from typed sizes or at random. The
 * routines share one path: test the input, obtain a new object, fill its entries 1..n, then title
 * it and append the macro line that names the result and its sources. All refusals come before the
 * new object is made, so a refused command leaves no half-filled result behind. Entry i of a
 * permutation is the vertex at position i, which is how a partition is reordered by one and how a
 * sorted partition yields one.
 */
#include "partitions/permcommands.h"

#include <climits>
#include <vector>

#include "model/heapsort.h"
#include "model/logline.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "partitions/results.h"
#include "run/program.h"

namespace tulvo {

void MakePermutationFromPartition(Program& p, kazclu& perm) {
  const clu1* c = p.Partitions.CurrentPartition;
  if (c == nullptr) return;
  const int n = c->dimen;
  kazclu made = nullptr;
  NewPartition(p, p.Partitions.PermutationList, made, n, false);
  clu1& w = *made;
  // The sort writes vertex numbers, not classes, into w.p. Being stable, it keeps the vertices of
  // one class in vertex order, so a partition with a single class gives 1, 2, 3 ...
  SortIntegersStable(c->p, w.p, n);
  w.vsebina = Num(w.oznaka_tabele) + ". From partition " + Num(c->oznaka_tabele) + SizeText(n);
  AppendToLog(p, "P " + Num(w.oznaka_tabele) + " MPER " + Num(c->oznaka_tabele) + SizeText(n));
  perm = &w;
  p.Partitions.CurrentPermutation = &w;
}

bool MakeRandomPermutation(Program& p, int n) {
  if (!CheckResultDimension(p, n)) return false;
  clu1& w = NewResultPermutation(p, n);
  p.random.Randomize(p.clock);
  RandomPermutation(p, w.p, n);
  w.vsebina = Num(w.oznaka_tabele) + ". Random permutation" + SizeText(n);
  AppendToLog(p, "P " + Num(w.oznaka_tabele) + " RNDP " + SizeText(n));
  return true;
}

// Keeps the two modes apart: positions 1..n1 receive vertices 1..n1 and the later positions the
// rest, each block shuffled by itself. With n1 equal to 0 or n one block is empty.
bool MakeRandomTwoModePermutation(Program& p, int n, int n1) {
  if (!CheckResultDimension(p, n)) return false;
  if (n1 < 0 || n1 > n) {
    ShowWarning(p.dialogs, "Number of vertices in subset cannot be larger than total number of vertices!");
    return false;
  }
  clu1& w = NewResultPermutation(p, n);
  p.random.Randomize(p.clock);
  const int rest = n - n1;
  RandomPermutation(p, w.p, rest);
  // The second block is drawn in the low entries and moved up by n1, from the end so that no entry
  // is overwritten before it is read. With n = 5, n1 = 2 and the draw 3, 1, 2, positions 3..5
  // become 5, 3, 4. The first block is drawn only afterwards, because it reuses the low entries.
  for (int i = rest; i >= 1; --i) w.p[size_t(i + n1)] = w.p[size_t(i)] + n1;
  RandomPermutation(p, w.p, n1);
  w.vsebina = Num(w.oznaka_tabele) + ". Random 2-Mode permutation [" + Num(n1) + "]" + SizeText(n);
  AppendToLog(p, "P " + Num(w.oznaka_tabele) + " RNDP2M [" + Num(n1) + "]" + SizeText(n));
  return true;
}

bool MakeIdentityPermutation(Program& p, int n) {
  if (!CheckResultDimension(p, n)) return false;
  clu1& w = NewResultPermutation(p, n);
  for (int i = 1; i <= n; ++i) w.p[size_t(i)] = i;
  w.vsebina = Num(w.oznaka_tabele) + ". Identity permutation" + SizeText(n);
  AppendToLog(p, "P " + Num(w.oznaka_tabele) + " IDPERM" + SizeText(n));
  return true;
}

bool MakeInversePermutation(Program& p) {
  // The source pointer is taken before the result is made, since the result then becomes the
  // current permutation.
  const clu1* src = p.Partitions.CurrentPermutation;
  if (src == nullptr || !CheckPermutation(p, *src)) return false;
  const int n = src->dimen;
  clu1& w = NewResultPermutation(p, n);
  InvertPermutation(src->p, w.p, n);
  w.vsebina = Num(w.oznaka_tabele) + ". Inverse permutation of P" + Num(src->oznaka_tabele) + SizeText(n);
  AppendToLog(p, "P " + Num(w.oznaka_tabele) + " INVPERM " + Num(src->oznaka_tabele) + SizeText(n));
  return true;
}

void MakeMirrorPermutation(Program& p) {
  const clu1* src = p.Partitions.CurrentPermutation;
  if (src == nullptr) return;
  const int n = src->dimen;
  clu1& w = NewResultPermutation(p, n);
  MirrorPermutation(*src, w, n);
  w.vsebina = Num(w.oznaka_tabele) + ". Mirror permutation of P" + Num(src->oznaka_tabele) + SizeText(n);
  AppendToLog(p, "P " + Num(w.oznaka_tabele) + " MIRRORPERM " + Num(src->oznaka_tabele) + SizeText(n));
}

bool AskFusePermutations(Program& p, const std::string& secondTitle, tk::ComboBox& selector) {
  const clu1* p1 = p.Partitions.CurrentPermutation;
  const clu1* p2 = FindPermutationByTitle(p, secondTitle);
  if (p1 == nullptr || p2 == nullptr) {
    ShowWarning(p.dialogs, "Select two permutations first!");
    return false;
  }
  if (!FusePermutations(p, *p1, *p2)) return false;
  // After the fusion the current permutation is the new one, so this adds the title of the result,
  // not of the first source.
  AddTitleToSelector(selector, p.Partitions.CurrentPermutation->vsebina);
  return true;
}

bool FusePermutations(Program& p, const clu1& p1, const clu1& p2) {
  const int n1 = p1.dimen, n2 = p2.dimen;
  // The sum is formed in 64 bits, so that two large dimensions cannot overflow before the test;
  // the int addition further down relies on it.
  if (!CheckResultDimension(p, int64_t(n1) + n2)) return false;
  // The shifted entries of the second must stay integers (entries read from a file may be anything).
  for (int i = 1; i <= n2; ++i) {
    const int64_t v = int64_t(p2.p[size_t(i)]) + n1;
    if (v > INT_MAX || v < INT_MIN) {
      ShowWarning(p.dialogs, "Numbers in second permutation too big!");
      return false;
    }
  }
  const int n = n1 + n2;
  clu1& w = NewResultPermutation(p, n);
  for (int i = 1; i <= n1; ++i) w.p[size_t(i)] = p1.p[size_t(i)];
  // The second permutation follows the first, renumbered past its vertices: 2, 1 and 3, 1, 2 give
  // 2, 1, 5, 3, 4.
  for (int i = 1; i <= n2; ++i) w.p[size_t(n1 + i)] = p2.p[size_t(i)] + n1;
  w.vsebina = Num(w.oznaka_tabele) + ". Fusion of P" + Num(p1.oznaka_tabele) + " and P" + Num(p2.oznaka_tabele) +
              SizeText(n);
  AppendToLog(p, "P " + Num(w.oznaka_tabele) + " FUSEPERM " + Num(p1.oznaka_tabele) + " " + Num(p2.oznaka_tabele) +
                     SizeText(n));
  return true;
}

bool ReorderPartition(Program& p) {
  const clu1* c = p.Partitions.CurrentPartition;
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (c == nullptr || perm == nullptr || c->dimen != perm->dimen) return false;
  // The entries serve as indices into the partition below, so they must be known to lie in 1..n.
  if (!CheckPermutation(p, *perm)) return false;
  const int n = perm->dimen;
  clu1& w = NewResultPartition(p, n);
  // Position i takes the class of the vertex placed there: classes 7, 8, 9 under the permutation
  // 3, 1, 2 become 9, 7, 8.
  for (int i = 1; i <= n; ++i) w.p[size_t(i)] = c->p[size_t(perm->p[size_t(i)])];
  w.vsebina = Num(w.oznaka_tabele) + ". Reordering of C" + Num(c->oznaka_tabele) + " according to P" +
              Num(perm->oznaka_tabele) + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " REORPART " + Num(c->oznaka_tabele) + " " + Num(perm->oznaka_tabele) +
                     SizeText(n));
  return true;
}

bool MakePartitionFromPermutation(Program& p, int k) {
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (perm == nullptr) return false;
  if (k < 1) {
    ShowWarning(p.dialogs, "Number of clusters must be at least 1!");
    return false;
  }
  if (!CheckPermutation(p, *perm)) return false;
  const int n = perm->dimen;
  clu1& w = NewResultPartition(p, n);
  EqualSizePartition(*perm, w, n, k);
  w.vsebina = Num(w.oznaka_tabele) + ". From Permutation " + Num(perm->oznaka_tabele) + " [" + Num(k) + "]" +
              SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " MAKEPERMPAR " + Num(perm->oznaka_tabele) + " [" + Num(k) + "]" +
                     SizeText(n));
  return true;
}

}  // namespace tulvo
