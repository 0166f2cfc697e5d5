#include "partitions/partcombine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/logline.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "partitions/results.h"
#include "run/program.h"
#include "toolkit/parallel.h"

namespace tulvo {

namespace {

const char kSameDimensions[] = "Select two partitions of same dimensions first!";
const char kTwoPartitions[] = "Select two partitions first!";

bool IsMissing(int c) { return c >= kMissingClass; }

void Show(Program& p, tk::ComboBox& selector) { AddTitleToSelector(selector, p.Partitions.CurrentPartition->vsebina); }

std::string Pair(const clu1& a, const clu1& b) { return Num(a.oznaka_tabele) + " " + Num(b.oznaka_tabele); }

// The current partition and the one titled `secondTitle`, of one dimension; else the warning.
bool TwoOfSameDimension(Program& p, const std::string& secondTitle, const clu1*& c1, const clu1*& c2) {
  c1 = p.Partitions.CurrentPartition;
  c2 = FindPartitionByTitle(p, secondTitle);
  if (c1 == nullptr || c2 == nullptr || c1->dimen != c2->dimen) {
    ShowWarning(p.dialogs, kSameDimensions);
    return false;
  }
  return true;
}

bool AskClusterList(Program& p, const std::string& defaultList, std::string& list) {
  std::string answer = defaultList;
  if (!InputCommaList(p.dialogs, "Select clusters", "Example: 1-3,6,10-15", answer)) return false;
  list = "[" + answer + "]";
  return true;
}

// Partitions of at least this many vertices are intersected on several threads.
constexpr int kParallelVertices = 1 << 17;

// Numbers 0, 1, 2 ... for the classes of a partition in the order of their first vertex: a table over the
// range of the classes when it is not much larger than the partition, else a hash map.
int DenseClassIds(const clu1& c, std::vector<int>& ids) {
  const int n = c.dimen;
  ids.resize(size_t(n) + 1);
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  for (int v = 1; v <= n; ++v) lo = std::min<int64_t>(lo, c.p[size_t(v)]), hi = std::max<int64_t>(hi, c.p[size_t(v)]);
  int k = 0;
  if (n > 0 && hi - lo <= 4 * int64_t(n) + 1024) {
    std::vector<int> table(size_t(hi - lo + 1), -1);
    for (int v = 1; v <= n; ++v) {
      int& t = table[size_t(c.p[size_t(v)] - lo)];
      if (t < 0) t = k++;
      ids[size_t(v)] = t;
    }
  } else {
    std::unordered_map<int, int> table;
    for (int v = 1; v <= n; ++v) {
      auto [it, fresh] = table.try_emplace(c.p[size_t(v)], k);
      if (fresh) ++k;
      ids[size_t(v)] = it->second;
    }
  }
  return k;
}

// The first vertex of range k of 1..n split into `parts` ranges of nearly equal size.
int RangeBegin(int n, int parts, int k) { return 1 + int(tk::PartBegin(size_t(n), parts, k)); }

// Numbers 0, 1, 2 ... for the classes of a partition in the order of their values, on several threads:
// the classes present are marked in a table over their range, the marks are counted per stretch of the
// table and numbered from the counts of the stretches before, and every vertex takes the number of its
// class. False, with ids untouched, when the range is much larger than the partition.
bool ClassRanksOnThreads(const clu1& c, int* ids, int threads, int& k) {
  const int n = c.dimen;
  std::vector<int64_t> los(size_t(threads), INT64_MAX), his(size_t(threads), INT64_MIN);
  tk::RunTasks(threads, [&](int t) {
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (int v = RangeBegin(n, threads, t), end = RangeBegin(n, threads, t + 1); v < end; ++v)
      lo = std::min<int64_t>(lo, c.p[size_t(v)]), hi = std::max<int64_t>(hi, c.p[size_t(v)]);
    los[size_t(t)] = lo, his[size_t(t)] = hi;
  });
  const int64_t lo = *std::min_element(los.begin(), los.end()), hi = *std::max_element(his.begin(), his.end());
  if (n == 0 || hi - lo > 4 * int64_t(n) + 1024) return false;
  const size_t range = size_t(hi - lo + 1);
  std::unique_ptr<int[]> rank(new int[range]);
  tk::RunTasks(threads, [&](int t) {
    std::fill(rank.get() + tk::PartBegin(range, threads, t), rank.get() + tk::PartBegin(range, threads, t + 1), 0);
  });
  tk::RunTasks(threads, [&](int t) {
    for (int v = RangeBegin(n, threads, t), end = RangeBegin(n, threads, t + 1); v < end; ++v) {
      std::atomic_ref<int> mark(rank[size_t(c.p[size_t(v)] - lo)]);
      if (mark.load(std::memory_order_relaxed) == 0) mark.store(1, std::memory_order_relaxed);
    }
  });
  std::vector<int> base(size_t(threads) + 1, 0);
  tk::RunTasks(threads, [&](int t) {
    int marks = 0;
    for (size_t j = tk::PartBegin(range, threads, t), end = tk::PartBegin(range, threads, t + 1); j < end; ++j)
      marks += rank[j];
    base[size_t(t) + 1] = marks;
  });
  for (int t = 0; t < threads; ++t) base[size_t(t) + 1] += base[size_t(t)];
  tk::RunTasks(threads, [&](int t) {
    int next = base[size_t(t)];
    for (size_t j = tk::PartBegin(range, threads, t), end = tk::PartBegin(range, threads, t + 1); j < end; ++j) {
      const int mark = rank[j];
      rank[j] = next;  // the number of the class when it is present
      next += mark;
    }
  });
  tk::RunTasks(threads, [&](int t) {
    for (int v = RangeBegin(n, threads, t), end = RangeBegin(n, threads, t + 1); v < end; ++v)
      ids[size_t(v)] = rank[size_t(c.p[size_t(v)] - lo)];
  });
  k = base[size_t(threads)];
  return true;
}

// first[v] := the first vertex whose pair of classes (in c1, c2) equals v's. The vertices are grouped by
// their class in c1 (a counting sort, vertex order kept inside a group, each entry carrying the vertex's
// class in c2 along, so that the groups are walked in order); inside a group a stamp per class of c2
// finds the first vertex of each pair. Linear in n and the numbers of classes.
void FirstVertexOfPairOnOneThread(const clu1& c1, const clu1& c2, std::vector<int>& first) {
  const int n = c1.dimen;
  std::vector<int> x, y;
  const int k1 = DenseClassIds(c1, x);
  const int k2 = DenseClassIds(c2, y);
  std::vector<int> start(size_t(k1) + 1, 0);
  for (int v = 1; v <= n; ++v) ++start[size_t(x[size_t(v)]) + 1];
  for (int g = 1; g <= k1; ++g) start[size_t(g)] += start[size_t(g) - 1];
  std::vector<uint64_t> order(static_cast<size_t>(n));  // class id in c2 in the high half, the vertex in the low
  for (int v = 1; v <= n; ++v)
    order[size_t(start[size_t(x[size_t(v)])]++)] = (uint64_t(uint32_t(y[size_t(v)])) << 32) | uint32_t(v);
  x.clear();
  x.shrink_to_fit();
  y.clear();
  y.shrink_to_fit();
  // start[g] is now the end of group g.
  std::vector<int> stamp(size_t(k2), -1), firstOf(size_t(k2), 0);
  size_t at = 0;
  for (int g = 0; g < k1; ++g) {
    for (const size_t end = size_t(start[size_t(g)]); at < end; ++at) {
      const int v = int(uint32_t(order[at])), b = int(order[at] >> 32);
      if (stamp[size_t(b)] != g) {
        stamp[size_t(b)] = g;
        firstOf[size_t(b)] = v;
      }
      first[size_t(v)] = firstOf[size_t(b)];
    }
  }
}

// The same on several threads. The pair of a vertex is the same whichever partition comes first, so the
// one of more classes groups the vertices (more groups to share out) and the stamps go to the classes of
// the other (fewer stamps per thread). The vertices are first sorted by a bucket of neighbouring group
// ids (counted per range of vertices, so that vertex order is kept inside a bucket); each bucket is then
// sorted by its groups and scanned with stamps by whichever thread takes it. The stamps name the group,
// unique over all buckets, so they are never cleared.
void FirstVertexOfPairOnThreads(const clu1& c1, const clu1& c2, std::vector<int>& first, int threads) {
  const int n = c1.dimen;
  // Class ids of the vertices 1..n, left unset until numbered (so not cleared first). Classes spread too
  // far for a table take a hash map each, the two partitions' maps built side by side.
  std::unique_ptr<int[]> x(new int[size_t(n) + 1]), y(new int[size_t(n) + 1]);
  int kx = 0, ky = 0;
  const bool xRanked = ClassRanksOnThreads(c1, x.get(), threads, kx);
  const bool yRanked = ClassRanksOnThreads(c2, y.get(), threads, ky);
  const clu1* spread[2];
  int* spreadIds[2];
  int* spreadCount[2];
  int spreads = 0;
  if (!xRanked) spread[spreads] = &c1, spreadIds[spreads] = x.get(), spreadCount[spreads++] = &kx;
  if (!yRanked) spread[spreads] = &c2, spreadIds[spreads] = y.get(), spreadCount[spreads++] = &ky;
  tk::RunTasks(spreads, [&](int k) {
    std::vector<int> dense;
    *spreadCount[k] = DenseClassIds(*spread[k], dense);
    std::copy(dense.begin(), dense.end(), spreadIds[k]);
  });
  if (kx < ky) std::swap(x, y), std::swap(kx, ky);
  const int shift = std::max(0, int(std::bit_width(unsigned(kx - 1))) - 10);
  const int buckets = ((kx - 1) >> shift) + 1;
  std::vector<size_t> at(size_t(threads) * size_t(buckets), 0);
  tk::RunTasks(threads, [&](int t) {
    size_t* count = &at[size_t(t) * size_t(buckets)];
    for (int v = RangeBegin(n, threads, t), end = RangeBegin(n, threads, t + 1); v < end; ++v)
      ++count[size_t(x[size_t(v)] >> shift)];
  });
  std::vector<size_t> bucketBegin(size_t(buckets) + 1);
  size_t sum = 0;
  for (int b = 0; b < buckets; ++b) {
    bucketBegin[size_t(b)] = sum;
    for (int t = 0; t < threads; ++t) {
      size_t& a = at[size_t(t) * size_t(buckets) + size_t(b)];
      const size_t count = a;
      a = sum;
      sum += count;
    }
  }
  bucketBegin[size_t(buckets)] = sum;
  struct Entry {
    uint32_t vertex, group, stamp;  // stamp: the class id in the partition of fewer classes
  };
  std::unique_ptr<Entry[]> order(new Entry[size_t(n)]);
  tk::RunTasks(threads, [&](int t) {
    size_t* next = &at[size_t(t) * size_t(buckets)];
    for (int v = RangeBegin(n, threads, t), end = RangeBegin(n, threads, t + 1); v < end; ++v) {
      const int g = x[size_t(v)];
      order[next[size_t(g >> shift)]++] = {uint32_t(v), uint32_t(g), uint32_t(y[size_t(v)])};
    }
  });
  x.reset();
  y.reset();
  // Two stamps per class of the stamping partition on each thread: at most about 4n entries in all.
  const int workers = int(std::clamp<int64_t>(2 * int64_t(n) / ky, 1, std::min(threads, buckets)));
  std::atomic<int> taken{0};
  tk::RunTasks(workers, [&](int) {
    std::vector<int> stamp(size_t(ky), -1), firstOf(size_t(ky), 0);
    std::vector<uint32_t> start;
    std::vector<Entry> sorted;
    for (int b; (b = taken.fetch_add(1, std::memory_order_relaxed)) < buckets;) {
      const size_t lo = bucketBegin[size_t(b)], hi = bucketBegin[size_t(b) + 1];
      if (lo == hi) continue;
      const uint32_t g0 = uint32_t(b) << shift;
      start.assign((size_t(1) << shift) + 1, 0);
      for (size_t i = lo; i < hi; ++i) ++start[order[i].group - g0 + 1];
      for (size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
      sorted.resize(hi - lo);
      for (size_t i = lo; i < hi; ++i) sorted[start[order[i].group - g0]++] = order[i];
      for (const Entry& e : sorted) {
        if (stamp[e.stamp] != int(e.group)) {
          stamp[e.stamp] = int(e.group);
          firstOf[e.stamp] = int(e.vertex);
        }
        first[e.vertex] = firstOf[e.stamp];
      }
    }
  });
}

void FirstVertexOfPair(const clu1& c1, const clu1& c2, std::vector<int>& first, int threads) {
  if (threads > 1 && c1.dimen >= kParallelVertices)
    FirstVertexOfPairOnThreads(c1, c2, first, threads);
  else
    FirstVertexOfPairOnOneThread(c1, c2, first);
}

// The number of characters IntToTextWidth writes for value in width: the width, or more for a longer
// number.
int FieldLength(int64_t value, int width) {
  int64_t limit = 1;  // 10^width
  for (int k = 0; k < width; ++k) limit *= 10;
  if (value < limit && value > -limit / 10) return width;
  int length = value < 0 ? 2 : 1;
  for (uint64_t u = value < 0 ? 0 - uint64_t(value) : uint64_t(value); u >= 10; u /= 10) ++length;
  return std::max(length, width);
}

}  // namespace

// ---------------------------------------------------------------- front ends

void AskExtractPartition(Program& p, const std::string& secondTitle, tk::ComboBox& selector,
                         const std::string& defaultList) {
  const clu1 *c1, *c2;
  if (!TwoOfSameDimension(p, secondTitle, c1, c2)) return;
  std::string list;
  if (!AskClusterList(p, defaultList, list)) return;
  if (ExtractPartition(p, *c1, *c2, list)) Show(p, selector);
}

void AskMergePartitions(Program& p, const std::string& secondTitle, const std::string& thirdTitle,
                        tk::ComboBox& selector) {
  const clu1* c1 = p.Partitions.CurrentPartition;
  const clu1* c2 = FindPartitionByTitle(p, secondTitle);
  const clu1* c3 = FindPartitionByTitle(p, thirdTitle);
  if (c1 == nullptr || c2 == nullptr || c3 == nullptr || c1->dimen != c2->dimen || c1->dimen != c3->dimen) {
    ShowWarning(p.dialogs, "Select three partitions of same dimensions first!");
    return;
  }
  if (MergePartitions(p, *c1, *c2, *c3)) Show(p, selector);
}

void AskCoverPartition(Program& p, const std::string& secondTitle, tk::ComboBox& selector) {
  const clu1 *c1, *c2;
  if (!TwoOfSameDimension(p, secondTitle, c1, c2)) return;
  int k = 0;
  if (!InputInteger(p.dialogs, "Select cluster number", "", k)) return;
  if (CoverPartition(p, *c1, *c2, k)) Show(p, selector);
}

void AskCombinePartitions(Program& p, const std::string& secondTitle, tk::ComboBox& selector, int way) {
  const clu1 *c1, *c2;
  if (!TwoOfSameDimension(p, secondTitle, c1, c2)) return;
  bool made = way == CombineAdd   ? AddPartitions(p, *c1, *c2)
              : way == CombineMin ? MinPartitions(p, *c1, *c2)
                                  : MaxPartitions(p, *c1, *c2);
  if (made) Show(p, selector);
}

void AskFusePartitions(Program& p, const std::string& secondTitle, tk::ComboBox& selector) {
  const clu1* c1 = p.Partitions.CurrentPartition;
  const clu1* c2 = FindPartitionByTitle(p, secondTitle);
  if (c1 == nullptr || c2 == nullptr) {
    ShowWarning(p.dialogs, kTwoPartitions);
    return;
  }
  if (FusePartitions(p, *c1, *c2)) Show(p, selector);
}

void AskExpandPartition(Program& p, const std::string& secondTitle, tk::ComboBox& selector) {
  const clu1* c1 = p.Partitions.CurrentPartition;
  const clu1* c2 = FindPartitionByTitle(p, secondTitle);
  if (c1 == nullptr || c2 == nullptr || c1->dimen > c2->dimen) {
    ShowWarning(p.dialogs,
                "Select two partitions first - dimension of first must be lower or equal as dimension of second!");
    return;
  }
  int k = 0;
  if (!InputInteger(p.dialogs, "Do no shrink selected cluster", "Select cluster which was not shrunk", k)) return;
  if (ExpandPartition(p, *c1, *c2, k)) Show(p, selector);
}

bool AskInsertPartition(Program& p, const std::string& secondTitle, const std::string& thirdTitle,
                        tk::ComboBox& selector, const std::string& defaultList) {
  const clu1* c1 = FindPartitionByTitle(p, secondTitle);
  const clu1* c2 = FindPartitionByTitle(p, thirdTitle);
  if (c1 == nullptr || c2 == nullptr || c1->dimen != c2->dimen) {
    ShowWarning(p.dialogs, kTwoPartitions);
    return false;
  }
  std::string list;
  if (!AskClusterList(p, defaultList, list)) return false;
  if (!InsertPartition(p, *c1, *c2, list)) return false;
  Show(p, selector);
  return true;
}

void AskIntersectPartitions(Program& p, const std::string& secondTitle, tk::ComboBox& selector) {
  const clu1 *c1, *c2;
  if (!TwoOfSameDimension(p, secondTitle, c1, c2)) return;
  if (IntersectPartitions(p, *c1, *c2)) Show(p, selector);
}

// ---------------------------------------------------------------- execute routines

clu1& ExtractPartitionByRanges(Program& p, const clu1& c1, const clu1& c2, const std::string& list) {
  RangeList ranges;
  ParseRangeList(list, ranges);
  const int n2 = c2.dimen;
  std::vector<char> in(size_t(n2) + 1, 0);
  int n = 0;
  for (int i = 1; i <= n2; ++i)
    if (InRangeList(c2.p[size_t(i)], ranges)) in[size_t(i)] = 1, ++n;
  clu1& w = NewResultPartition(p, n);
  int j = 0;
  for (int i = 1; i <= n2; ++i)
    if (in[size_t(i)]) w.p[size_t(++j)] = c1.p[size_t(i)];
  return w;
}

bool ExtractPartition(Program& p, const clu1& c1, const clu1& c2, const std::string& list) {
  if (c1.dimen < c2.dimen) return false;
  clu1& w = ExtractPartitionByRanges(p, c1, c2, list);
  const int n = w.dimen;
  w.vsebina = Num(w.oznaka_tabele) + ". Extracting from C" + Num(c1.oznaka_tabele) + " vertices determined by C" +
              Num(c2.oznaka_tabele) + " " + list + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " EXTP " + Pair(c1, c2) + " " + list + SizeText(n));
  return true;
}

bool MergePartitions(Program& p, const clu1& c1, const clu1& c2, const clu1& c3) {
  const int n = c1.dimen;
  if (c2.dimen != n || c3.dimen != n) return false;
  clu1& w = NewResultPartition(p, n);
  for (int i = 1; i <= n; ++i) w.p[size_t(i)] = c3.p[size_t(i)] != 0 ? c2.p[size_t(i)] : c1.p[size_t(i)];
  w.vsebina = Num(w.oznaka_tabele) + ". Merge C" + Num(c1.oznaka_tabele) + " and C" + Num(c2.oznaka_tabele) +
              " according to C" + Num(c3.oznaka_tabele) + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " MERGEP " + Pair(c1, c2) + " " + Num(c3.oznaka_tabele) + SizeText(n));
  return true;
}

bool CoverPartition(Program& p, const clu1& c1, const clu1& c2, int k) {
  const int n = c1.dimen;
  if (c2.dimen != n) return false;
  clu1& w = NewResultPartition(p, n);
  for (int i = 1; i <= n; ++i) w.p[size_t(i)] = c2.p[size_t(i)] != 0 ? k : c1.p[size_t(i)];
  w.vsebina = Num(w.oznaka_tabele) + ". Cover C" + Num(c1.oznaka_tabele) + " with C" + Num(c2.oznaka_tabele) +
              " as cluster " + Num(k) + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " COVERWITHP " + Pair(c1, c2) + " " + Num(k) + SizeText(n));
  return true;
}

bool AddPartitions(Program& p, const clu1& c1, const clu1& c2) {
  const int n = c1.dimen;
  if (c2.dimen != n) return false;
  // Two valid classes are below 999999998 each, so only negative classes can leave the integers.
  for (int i = 1; i <= n; ++i) {
    const int a = c1.p[size_t(i)], b = c2.p[size_t(i)];
    if (!IsMissing(a) && !IsMissing(b) && int64_t(a) + b < INT_MIN) {
      ShowWarning(p.dialogs, "Sum of classes of vertex " + Num(i) + " is too small!");
      return false;
    }
  }
  clu1& w = NewResultPartition(p, n);
  for (int i = 1; i <= n; ++i) {
    const int a = c1.p[size_t(i)], b = c2.p[size_t(i)];
    w.p[size_t(i)] = (IsMissing(a) || IsMissing(b)) ? kMissingClass : a + b;
  }
  w.vsebina = Num(w.oznaka_tabele) + ". Sum of C" + Num(c1.oznaka_tabele) + " and C" + Num(c2.oznaka_tabele) +
              SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " ADDP " + Pair(c1, c2) + SizeText(n));
  return true;
}

bool MinPartitions(Program& p, const clu1& c1, const clu1& c2) {
  const int n = c1.dimen;
  if (c2.dimen != n) return false;
  clu1& w = NewResultPartition(p, n);
  for (int i = 1; i <= n; ++i) w.p[size_t(i)] = std::min(c1.p[size_t(i)], c2.p[size_t(i)]);
  w.vsebina = Num(w.oznaka_tabele) + ". Min of C" + Num(c1.oznaka_tabele) + " and C" + Num(c2.oznaka_tabele) +
              SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " MINP " + Pair(c1, c2) + SizeText(n));
  return true;
}

bool MaxPartitions(Program& p, const clu1& c1, const clu1& c2) {
  const int n = c1.dimen;
  if (c2.dimen != n) return false;
  clu1& w = NewResultPartition(p, n);
  for (int i = 1; i <= n; ++i) {
    const int a = c1.p[size_t(i)], b = c2.p[size_t(i)];
    w.p[size_t(i)] = IsMissing(a) ? b : IsMissing(b) ? a : std::max(a, b);
  }
  w.vsebina = Num(w.oznaka_tabele) + ". Max of C" + Num(c1.oznaka_tabele) + " and C" + Num(c2.oznaka_tabele) +
              SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " MAXP " + Pair(c1, c2) + SizeText(n));
  return true;
}

bool FusePartitions(Program& p, const clu1& c1, const clu1& c2) {
  const int n1 = c1.dimen, n2 = c2.dimen;
  if (!CheckResultDimension(p, int64_t(n1) + n2)) return false;
  int64_t a = -int64_t(InfiniteInt), b = InfiniteInt;
  for (int i = 1; i <= n1; ++i) a = std::max<int64_t>(a, c1.p[size_t(i)]);
  for (int i = 1; i <= n2; ++i) b = std::min<int64_t>(b, c2.p[size_t(i)]);
  const int64_t shift = b > a ? 0 : a + (b == 0 ? 1 : 0);
  // The shifted classes are computed in 64 bits; a class that would not fit is refused, not wrapped.
  for (int i = 1; i <= n2; ++i) {
    const int64_t v = c2.p[size_t(i)] + shift;
    if (v > INT_MAX || v < INT_MIN) {
      ShowWarning(p.dialogs, "Classes of the fused partition are too large!");
      return false;
    }
  }
  const int n = n1 + n2;
  clu1& w = NewResultPartition(p, n);
  for (int i = 1; i <= n1; ++i) w.p[size_t(i)] = c1.p[size_t(i)];
  for (int i = 1; i <= n2; ++i) w.p[size_t(n1 + i)] = int(c2.p[size_t(i)] + shift);
  w.vsebina = Num(w.oznaka_tabele) + ". Fusion of C" + Num(c1.oznaka_tabele) + " and C" + Num(c2.oznaka_tabele) +
              SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " FUSEP " + Pair(c1, c2) + SizeText(n));
  return true;
}

bool ExpandPartition(Program& p, const clu1& c1, const clu1& c2, int k) {
  const int n1 = c1.dimen, n2 = c2.dimen;
  if (n1 > n2) return false;
  // The shrunk network's numbering of c2 with the classes k and 0 exchanged, computed on a copy: c2
  // itself is never changed.
  std::vector<int> swapped(size_t(n2) + 1, 0), m(size_t(n2) + 1, 0);
  for (int v = 1; v <= n2; ++v) {
    const int c = c2.p[size_t(v)];
    swapped[size_t(v)] = k == 0 ? c : c == k ? 0 : c == 0 ? k : c;
  }
  int total = 0, without = 0;
  CanonicalRenumberZerosApart(swapped, m, n2, total, without);
  // A negative class of c2 names no vertex of the shrunk network: refused before anything is made.
  // A class beyond the shrunk network stops the filling there, the rest keeping class 0.
  for (int v = 1; v <= n2 && m[size_t(v)] <= n1; ++v)
    if (m[size_t(v)] < 1) {
      ShowWarning(p.dialogs, "Negative number in second partition!");
      return false;
    }
  clu1& w = NewResultPartition(p, n2);
  for (int v = 1; v <= n2; ++v) {
    const int j = m[size_t(v)];
    if (j > n1) {
      ShowWarning(p.dialogs, "Number in second partition too big!");
      break;
    }
    w.p[size_t(v)] = c1.p[size_t(j)];
  }
  w.vsebina = Num(w.oznaka_tabele) + ". Expanding C" + Num(c1.oznaka_tabele) + " according to C" +
              Num(c2.oznaka_tabele) + " [" + Num(k) + "]" + SizeText(n2);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " EXPP " + Pair(c1, c2) + " " + Num(k) + SizeText(n2));
  return true;
}

bool InsertPartition(Program& p, const clu1& c1, const clu1& c2, const std::string& list) {
  const clu1* e = p.Partitions.CurrentPartition;
  if (e == nullptr || c1.dimen != c2.dimen) return false;
  RangeList ranges;
  ParseRangeList(list, ranges);
  const int n = c2.dimen;
  int m = 0;
  for (int i = 1; i <= n; ++i)
    if (InRangeList(c2.p[size_t(i)], ranges)) ++m;
  if (m != e->dimen) {
    p.dialogs.Information(
        "Current partition was not obtained by extracting selected clusters from first partition according to "
        "second partition!");
    return false;
  }
  clu1& w = NewResultPartition(p, n);
  int j = 0;
  for (int i = 1; i <= n; ++i)
    w.p[size_t(i)] = InRangeList(c2.p[size_t(i)], ranges) ? e->p[size_t(++j)] : c1.p[size_t(i)];
  w.vsebina = Num(w.oznaka_tabele) + ". Inserting C" + Num(e->oznaka_tabele) + " into C" + Num(c1.oznaka_tabele) +
              " according to C" + Num(c2.oznaka_tabele) + " " + list + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " EXPPEXT " + Pair(c1, c2) + " " + Num(e->oznaka_tabele) + " " + list +
                     SizeText(n));
  return true;
}

bool IntersectPartitions(Program& p, const clu1& c1, const clu1& c2) {
  const int n = c1.dimen;
  if (c2.dimen != n) return false;
  const std::string rule(30, '-');
  BeginReport(p, "Intersection of Partitions");
  ReportLine(p, rule);
  ReportLine(p, "Intersect     First    Second  ");
  ReportLine(p, rule);
  clu1& w = NewResultPartition(p, n);
  // Each pair of classes gets its number at its first vertex, so the classes are numbered in the order
  // of their first vertices and the report lists them in that order. w first holds for each vertex the
  // first vertex of its pair, then, in vertex order, the class (a first vertex comes before the others).
  const int threads = n < kParallelVertices ? 1 : std::min(tk::ThreadCount(), 16);
  FirstVertexOfPair(c1, c2, w.p, threads);
  int t = 0;
  const bool report = !ReportsSilenced(p);
  // The first vertex of each class, for the report: a line per class, in the order of the classes.
  std::vector<int> firstOf;
  std::unique_ptr<int[]> firstOfOnThreads;  // the same, filled by several threads (so not cleared first)
  const int* firstAt = nullptr;
  if (threads == 1) {
    if (report) firstOf.push_back(0);
    for (int i = 1; i <= n; ++i) {
      const int f = w.p[size_t(i)];
      if (f == i) {
        w.p[size_t(i)] = ++t;
        if (report) firstOf.push_back(i);
      } else {
        w.p[size_t(i)] = w.p[size_t(f)];
      }
    }
    firstAt = firstOf.data();
  } else {
    // The first vertices of each range of vertices are counted, then numbered from the count of the
    // ranges before; only then do the others take the class of their first vertex, which may lie in
    // another range.
    std::vector<char> isFirst(size_t(n) + 1, 0);
    std::vector<int> base(size_t(threads) + 1, 0);
    tk::RunTasks(threads, [&](int k) {
      int firsts = 0;
      for (int i = RangeBegin(n, threads, k), end = RangeBegin(n, threads, k + 1); i < end; ++i) {
        const bool f = w.p[size_t(i)] == i;
        isFirst[size_t(i)] = f;
        firsts += f;
      }
      base[size_t(k) + 1] = firsts;
    });
    for (int k = 0; k < threads; ++k) base[size_t(k) + 1] += base[size_t(k)];
    t = base[size_t(threads)];
    if (report) firstOfOnThreads.reset(new int[size_t(t) + 1]);
    firstAt = firstOfOnThreads.get();
    tk::RunTasks(threads, [&](int k) {
      int q = base[size_t(k)];
      for (int i = RangeBegin(n, threads, k), end = RangeBegin(n, threads, k + 1); i < end; ++i)
        if (isFirst[size_t(i)]) {
          w.p[size_t(i)] = ++q;
          if (report) firstOfOnThreads[size_t(q)] = i;
        }
    });
    tk::RunTasks(threads, [&](int k) {
      for (int i = RangeBegin(n, threads, k), end = RangeBegin(n, threads, k + 1); i < end; ++i)
        if (!isFirst[size_t(i)]) w.p[size_t(i)] = w.p[size_t(w.p[size_t(i)])];
    });
  }
  if (report) {
    // Millions of lines are written by several threads into blocks, which the report takes in order.
    const int writers = t < (1 << 16) ? 1 : std::min(tk::ThreadCount(), 16);
    // A block holds at most 2^25 lines, far below the 4 GiB of text it may take.
    const int parts = std::max(writers == 1 ? 1 : writers * 4, (t >> 25) + 1);
    std::vector<tk::Memo::Block> blocks(static_cast<size_t>(parts));
    tk::RunTasksPulled(parts, writers, [&](int k) {
      const size_t lo = 1 + tk::PartBegin(size_t(t), parts, k), hi = 1 + tk::PartBegin(size_t(t), parts, k + 1);
      tk::Memo::Block& b = blocks[size_t(k)];
      // The length of the block first (a field is wider than its width only for large numbers), then the
      // lines written straight into it.
      size_t length = 0;
      for (size_t q = lo; q < hi; ++q) {
        const int i = firstAt[q];
        length += size_t(FieldLength(int64_t(q), 9) + FieldLength(c1.p[size_t(i)], NumberWidth) +
                         FieldLength(c2.p[size_t(i)], NumberWidth));
      }
      b.text.resize(length);
      b.ends.resize(hi - lo);
      char* const text = b.text.data();
      char* end = text;
      for (size_t q = lo; q < hi; ++q) {
        const int i = firstAt[q];
        end = PutIntWidth(end, int64_t(q), 9);
        end = PutIntWidth(end, c1.p[size_t(i)], NumberWidth);
        end = PutIntWidth(end, c2.p[size_t(i)], NumberWidth);
        b.ends[q - lo] = uint32_t(end - text);
      }
    });
    ReportLines(p, blocks);
  }
  w.vsebina = Num(w.oznaka_tabele) + ". Intersection of C" + Num(c1.oznaka_tabele) + " and C" +
              Num(c2.oznaka_tabele) + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " INTERSECTP " + Pair(c1, c2) + SizeText(n));
  ReportLine(p, rule);
  EndReport(p);
  return true;
}

}  // namespace tulvo
