/*
 * Chains two class arrays by using each value of the first as an index into the second. The public
 * routines pick the operands, their order and the kind of result; one shared helper creates the
 * result, fills it, titles it and logs it. Operands are bound to their objects before the result
 * is created, so a change of the current object does not redirect them.
 */
#include "partitions/compositions.h"

#include "model/logline.h"
#include "partitions/results.h"
#include "run/program.h"

namespace tulvo {

// `target` needs x.dimen + 1 slots, and slot 0 is not written. With x = 2, 5, 1 and y = 7, 8, 9
// the result is 8, missing, 7.
void ComposeByIndex(const clu1& x, const clu1& y, std::vector<int>& target) {
  const int n = x.dimen, m = y.dimen;
  for (int i = 1; i <= n; ++i) {
    const int v = x.p[size_t(i)];
    target[size_t(i)] = (v >= 1 && v <= m) ? y.p[size_t(v)] : kMissingClass;
  }
}

namespace {

// W := x * y as a partition, titled "<w>. Functional Composition <xa><x>*<ya><y> (n)" and logged as
// "<kind> <w> <keyword> <x> <y> (n)".
void Compose(Program& p, const clu1& x, const clu1& y, bool partition, const char* xa, const char* ya,
             const std::string& keyword) {
  const int n = x.dimen;
  clu1& w = partition ? NewResultPartition(p, n) : NewResultPermutation(p, n);
  ComposeByIndex(x, y, w.p);
  w.vsebina = Num(w.oznaka_tabele) + ". Functional Composition " + xa + Num(x.oznaka_tabele) + "*" + ya +
              Num(y.oznaka_tabele) + SizeText(n);
  AppendToLog(p, std::string(partition ? "C " : "P ") + Num(w.oznaka_tabele) + " " + keyword + " " +
                     Num(x.oznaka_tabele) + " " + Num(y.oznaka_tabele) + SizeText(n));
}

}  // namespace

bool ComposePartitionPermutation(Program& p) {
  const clu1* c = p.Partitions.CurrentPartition;
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (c == nullptr || perm == nullptr) return false;
  Compose(p, *c, *perm, true, "C", "P", "FUNCCOMPPARTPERM");
  return true;
}

bool ComposePermutationPartition(Program& p) {
  const clu1* c = p.Partitions.CurrentPartition;
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (c == nullptr || perm == nullptr) return false;
  // The permutation goes first: a place leads to its vertex, and that vertex to its class.
  Compose(p, *perm, *c, true, "P", "C", "FUNCCOMPPERMPART");
  return true;
}

bool ComposePartitionPartition(Program& p, const clu1& c1, const clu1& c2) {
  Compose(p, c1, c2, true, "C", "C", "FUNCCOMPPARTPART");
  return true;
}

bool ComposePermutations(Program& p, const clu1& p1, const clu1& p2) {
  // Unequal dimensions can break the permutation property: 2, 1 composed with 2, 3, 1 gives 3, 2,
  // which is no ordering of 1..2.
  Compose(p, p1, p2, p1.dimen != p2.dimen, "P", "P", "FUNCCOMPPERMPERM");
  return true;
}

}  // namespace tulvo
