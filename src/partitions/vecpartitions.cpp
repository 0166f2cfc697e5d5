/*
 * Derives new vectors, partitions and permutations from the current ones: cluster summaries,
 * extractions, orderings, classifications, conversions and compositions. An Ask function collects
 * the input and hands it to the routine that does the work. That routine binds its operands first,
 * because appending a result changes which object is current, then fills the result from index 1,
 * titles it and writes its log line. Where input can be refused, the decision falls before a
 * result is made, so a refusal leaves the object lists as they were.
 */
#include "partitions/vecpartitions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/heapsort.h"
#include "model/logline.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "model/utils.h"
#include "model/valueclasses.h"
#include "model/vector.h"
#include "partitions/results.h"
#include "partitions/veccommands.h"
#include "partitions/vecresults.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Negative numbers and numbers from kMissingClass up form no cluster.
bool Ordinary(int c) { return c >= 0 && c < kMissingClass; }

const char* const kKindText[] = {"", " [Sum] ", " [Mean] ", " [Min] ", " [Max] ", " [Median] "};

// map[v] := the result class of vertex v for shrinking with s kept apart (0: no class); returns the
// number of classes, singletons included. The classes other than s get 1..k by their first vertex.
int VecShrinkClasses(const clu1& c, int s, std::vector<int>& map) {
  const int n = c.dimen;
  map.assign(size_t(n) + 1, 0);
  // hi stays -1 when there is no ordinary class besides s; both numbering branches are then
  // skipped and only the vertices of s get numbers.
  int hi = -1;
  for (int v = 1; v <= n; ++v)
    if (c.p[size_t(v)] != s && Ordinary(c.p[size_t(v)])) hi = std::max(hi, c.p[size_t(v)]);
  int k = 0;
  // A direct table indexed by class number is used only while the highest number is modest for n
  // (up to 1424 for 100 vertices). One vertex with a huge class number would otherwise force a
  // huge table, so such partitions go through the hash map, with the same numbering.
  if (hi >= 0 && int64_t(hi) <= 4 * int64_t(n) + 1024) {
    std::vector<int> id(size_t(hi) + 1, 0);
    for (int v = 1; v <= n; ++v) {
      const int x = c.p[size_t(v)];
      if (x == s || !Ordinary(x)) continue;
      // 0 marks a class not met yet, so numbers follow first appearance. With s = 0, the classes
      // 5, 2, 5, 0 give map 1, 2, 1, 3: class 5 becomes 1, class 2 becomes 2, and the last vertex
      // gets its own number below.
      if (id[size_t(x)] == 0) id[size_t(x)] = ++k;
      map[size_t(v)] = id[size_t(x)];
    }
  } else if (hi >= 0) {
    std::unordered_map<int, int> id;
    for (int v = 1; v <= n; ++v) {
      const int x = c.p[size_t(v)];
      if (x == s || !Ordinary(x)) continue;
      // The number k + 1 is stored only if x is new, and k grows only then, so the numbers have no
      // gaps.
      auto [it, fresh] = id.try_emplace(x, k + 1);
      if (fresh) ++k;
      map[size_t(v)] = it->second;
    }
  }
  // Vertices of s are numbered after the k shrunk classes. ShrinkVector relies on this order when
  // it tells medians from single vertices.
  int next = k;
  for (int v = 1; v <= n; ++v)
    if (c.p[size_t(v)] == s) map[size_t(v)] = ++next;
  return next;
}

std::string Real3(double x) { return RealToText(x, 0, 3); }

// The value of the text RealToText (x, 0, 5), read back, computed without the text: x rounded to 5
// decimals (halves away from zero) is D / 100000 for the integer D, and reading that text gives the
// double nearest to it, which is the correctly rounded quotient D / 1e5. D comes from the exact product
// x * 1e5 = hi + lo (lo by a fused multiply-add). Values too large for that (and NaN) go through the text.
double RoundedTo5Decimals(double x) {
  const double a = std::fabs(x);
  // Written as a negated comparison so that NaN also takes this branch. Below 2e10 the product
  // stays under 2e15, where a double still holds every integer and the half exactly.
  if (!(a < 2e10)) {
    double t = 0;
    TryTextToReal(RealToText(x, 0, 5), t);
    return t;
  }
  const double hi = a * 1e5;
  const double lo = std::fma(a, 1e5, -hi);
  double d = std::floor(hi);
  const double f = hi - d;  // exact
  // When hi lands exactly on a half, the sign of lo tells whether the exact product is below it. A
  // negative lo means the true value is under the half and must round down.
  if (f > 0.5 || (f == 0.5 && lo >= 0)) d += 1;
  const double r = d / 1e5;
  // A result of zero is returned as plain 0.0, so a tiny negative x does not give negative zero.
  return d == 0 ? 0.0 : x < 0 ? -r : r;
}

}  // namespace

bool AskShrinkVector(Program& p, int kind) {
  int s = 0;
  if (!InputInteger(p.dialogs, "Do no shrink selected cluster", "Select cluster that will not be shrunk", s))
    return false;
  ShrinkVector(p, s, kind);
  return true;
}

bool ShrinkVector(Program& p, int s, int kind) {
  const vec& v = *p.Vectors.CurrentVector;
  const clu1& c = *p.Partitions.CurrentPartition;
  // Only vertices present in both operands contribute, while the class map below covers the whole
  // partition.
  const int n = std::min(v.dimen, c.dimen);
  // As shrinking a network refuses them: a negative cluster number (other than the kept cluster's).
  for (int i = 1; i <= n; ++i)
    if (c.p[size_t(i)] != s && c.p[size_t(i)] < 0) {
      ShowWarning(p.dialogs, "Cannot shrink: negative or missing cluster numbers in partition!");
      return false;
    }
  std::vector<int> map;
  const int m = VecShrinkClasses(c, s, map);
  // Reading CurrentVector again after NewResultVector would give w, so the operand's number and
  // values are taken beforehand.
  const int vNum = v.oznaka_tabele, cNum = c.oznaka_tabele;
  const std::vector<double>& values = v.p;  // list nodes stay in place when the result is appended
  vec& w = NewResultVector(p, m);
  double* r = w.p.data();
  // Minimum and maximum start at the opposite infinity so that the first value replaces it; sums
  // start at 0.
  const double start = kind == 3 ? InfiniteReal : kind == 4 ? -InfiniteReal : 0;
  for (int i = 1; i <= m; ++i) r[i] = start;
  switch (kind) {
    case 1:
      for (int i = 1; i <= n; ++i)
        if (map[size_t(i)]) r[map[size_t(i)]] += values[size_t(i)];
      break;
    case 2: {
      std::vector<int> count(size_t(m) + 1, 0);
      for (int i = 1; i <= n; ++i)
        if (map[size_t(i)]) r[map[size_t(i)]] += values[size_t(i)], ++count[size_t(map[size_t(i)])];
      // The division is skipped for a class without a counted vertex, which can happen when the
      // vector is shorter than the partition. A kept vertex has count 1 and so keeps its own
      // value.
      for (int i = 1; i <= m; ++i)
        if (count[size_t(i)] > 0) r[i] /= count[size_t(i)];
      break;
    }
    case 3:
      for (int i = 1; i <= n; ++i)
        if (map[size_t(i)]) r[map[size_t(i)]] = std::min(r[map[size_t(i)]], values[size_t(i)]);
      break;
    case 4:
      for (int i = 1; i <= n; ++i)
        if (map[size_t(i)]) r[map[size_t(i)]] = std::max(r[map[size_t(i)]], values[size_t(i)]);
      break;
    default: {
      // This pass gives the separately kept vertices their values. Whatever it writes for the
      // classes 1..k is overwritten by their medians below.
      for (int i = 1; i <= n; ++i)
        if (map[size_t(i)]) r[map[size_t(i)]] = values[size_t(i)];
      // The values of each class bucketed once, in vertex order (a counting sort over the classes).
      int k = 0;
      for (int i = 1; i <= n; ++i)
        if (map[size_t(i)] && c.p[size_t(i)] != s) k = std::max(k, map[size_t(i)]);
      // Counts go one slot ahead, so that after the running sum class x occupies first[x] up to,
      // but not including, first[x + 1]. Two values in class 1 and three in class 2 give first =
      // 0, 0, 2, 5. Values from kMissingValue up are left out; the test must match the one in the
      // filling loop, or the buckets would overrun.
      std::vector<int> first(size_t(k) + 2, 0);
      for (int i = 1; i <= n; ++i)
        if (map[size_t(i)] >= 1 && map[size_t(i)] <= k && values[size_t(i)] < kMissingValue)
          ++first[size_t(map[size_t(i)]) + 1];
      for (int x = 1; x <= k + 1; ++x) first[size_t(x)] += first[size_t(x) - 1];
      std::vector<double> bucket(static_cast<size_t>(first[size_t(k) + 1]));
      {
        // The write positions advance in a copy, because first is still needed as the bucket
        // borders.
        std::vector<int> next(first.begin(), first.end());
        for (int i = 1; i <= n; ++i)
          if (map[size_t(i)] >= 1 && map[size_t(i)] <= k && values[size_t(i)] < kMissingValue)
            bucket[size_t(next[size_t(map[size_t(i)])]++)] = values[size_t(i)];
      }
      for (int x = 1; x <= k; ++x) {
        auto b = bucket.begin() + first[size_t(x)], e = bucket.begin() + first[size_t(x) + 1];
        const std::ptrdiff_t j = e - b;
        if (j == 0) {
          r[x] = kMissingValue;
          continue;
        }
        // A full sort is not needed: this puts the element of rank j / 2 in place with no larger
        // one before it. For 7, 1, 5, 3 the upper middle is 5, the largest of the front half is 3,
        // and the median is 4.
        std::nth_element(b, b + j / 2, e);
        const double upper = b[j / 2];
        if (j % 2 == 1) {
          r[x] = upper;
        } else {
          const double lower = *std::max_element(b, b + j / 2);
          r[x] = (lower + upper) / 2;
        }
      }
      break;
    }
  }
  // A kind outside 1..5 was computed as a median by the default branch, so it is titled as one
  // too.
  const int kd = kind >= 1 && kind <= 5 ? kind : 5;
  w.vsebina = Num(w.oznaka_tabele) + ". Shrinking" + kKindText[kd] + "in V" + Num(vNum) + " vertices determined by C" +
              Num(cNum) + " [" + Num(s) + "]" + SizeText(m);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " SHRV " + Num(vNum) + " " + Num(cNum) + " [" + Num(s) + "," +
                     Num(kind) + "]" + SizeText(m));
  return true;
}

bool AskExtractSubvector(Program& p, const std::string& initial) {
  std::string answer = initial;
  if (!InputCommaList(p.dialogs, "Select clusters", "Example: 1-3,6,10-15", answer)) return false;
  // The brackets are part of the list form that ExtractSubvector expects, and they also appear in
  // its title and log line.
  ExtractSubvector(p, "[" + answer + "]");
  return true;
}

void ExtractSubvector(Program& p, const std::string& list) {
  const vec& v = *p.Vectors.CurrentVector;
  const clu1& c = *p.Partitions.CurrentPartition;
  const int n = std::min(v.dimen, c.dimen);
  RangeList ranges;
  ParseRangeList(list, ranges);
  // The values are gathered first because the result's dimension is known only after the whole
  // pass.
  std::vector<double> picked;
  for (int i = 1; i <= n; ++i)
    if (InRangeList(c.p[size_t(i)], ranges)) picked.push_back(v.p[size_t(i)]);
  FreeRangeList(ranges);
  const int vNum = v.oznaka_tabele, cNum = c.oznaka_tabele;
  const int m = int(picked.size());
  vec& w = NewResultVector(p, m);
  std::copy(picked.begin(), picked.end(), w.p.begin() + 1);
  w.vsebina = Num(w.oznaka_tabele) + ". Extracting from V" + Num(vNum) + " vertices determined by C" + Num(cNum) +
              " " + list + SizeText(m);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " EXTV " + Num(vNum) + " " + Num(cNum) + " " + list + SizeText(m));
}

void MakePermutationFromVector(Program& p) {
  const vec& v = *p.Vectors.CurrentVector;
  const int n = v.dimen, vNum = v.oznaka_tabele;
  clu1& perm = NewResultPermutation(p, n);
  OrderRealsAscending(v.p, perm.p, n);
  perm.vsebina = Num(perm.oznaka_tabele) + ". From Vector " + Num(vNum) + SizeText(n);
  AppendToLog(p, "P " + Num(perm.oznaka_tabele) + " MAKEVECPERM " + Num(vNum) + SizeText(n));
}

bool AskMakePartitionFromVector(Program& p) {
  p.InputLine.clear();
  double hi = 0, lo = 0;
  std::string text;
  if (!AskDividingValues(p, hi, lo, true, text)) return false;
  BeginReport(p, "Transforming Vector to Partition");
  // The outcome is kept so that the report block is closed after a refusal as well.
  const bool ok = MakePartitionFromVector(p, text);
  EndReport(p);
  return ok;
}

bool MakePartitionFromVector(Program& p, const std::string& text) {
  const vec& v = *p.Vectors.CurrentVector;
  const int n = v.dimen, vNum = v.oznaka_tabele;
  // Classes are collected here and swapped into the partition at the end, so a refused "#k" leaves
  // no half-made partition.
  std::vector<int> classes(size_t(n) + 1, 0);
  const bool counted = !text.empty() && text[0] == '#';
  if (counted) {
    // The k - 1 thresholds lo + i (hi - lo) / (k - 1), each rounded to 5 decimals as its text would be,
    // are not written out: a value's class is 1 + the number of thresholds below it, found from the
    // estimate i = (x - lo) / width and corrected against the rounded thresholds (they never decrease).
    size_t at = 1;
    while (at < text.size() && text[at] == ' ') ++at;
    size_t end = at;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    const size_t digits = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    int64_t k = 0;
    if (end > digits) {
      // More than ten digits are taken as too large without conversion. Ten digits always fit in
      // 64 bits, so stoll cannot overflow. Text without digits leaves k at 0, which puts every
      // vertex in class 1.
      if (end - digits > 10) k = INT64_MAX;
      else k = std::stoll(text.substr(digits, end - digits));
      if (text[at] == '-') k = -k;
    }
    if (k > INT_MAX) {
      ShowWarning(p.dialogs, "Number of clusters is too large!");
      return false;
    }
    double lo = InfiniteReal, hi = -InfiniteReal;
    for (int i = 1; i <= n; ++i) lo = std::min(lo, v.p[size_t(i)]), hi = std::max(hi, v.p[size_t(i)]);
    // The first threshold is the minimum itself, not one step above it. For values 0 to 10 and k =
    // 3 the width is 5 and the thresholds are 0 and 5: 0 falls in class 1, 3 and 5 in class 2, and
    // 10 in class 3.
    const int64_t count = k >= 2 ? k - 1 : 0;  // thresholds 0..count-1
    const double width = count > 0 ? (hi - lo) / double(k - 1) : 0;
    // The thresholds of a modest number of classes are made once; beyond that each is made when asked.
    std::vector<double> table;
    // Past 2^20 thresholds the table stays empty and the lambda computes each one by the same
    // formula, so both ways agree.
    if (count <= int64_t(1) << 20) {
      table.resize(size_t(count));
      for (int64_t i = 0; i < count; ++i) table[size_t(i)] = RoundedTo5Decimals(lo + double(i) * width);
    }
    auto threshold = [&table, lo, width](int64_t i) {
      return i < int64_t(table.size()) ? table[size_t(i)] : RoundedTo5Decimals(lo + double(i) * width);
    };
    for (int i = 1; i <= n; ++i) {
      const double x = v.p[size_t(i)];
      // below(j): thresholds 0..j-1 are below x; the answer is the largest such j in 0..count.
      int64_t j = 0;
      if (count > 0) {
        // With zero width the thresholds coincide, so either all or none lie below x. Otherwise
        // this is an estimate that can miss: in the example above, x = 5 gives 2, and the
        // correction steps back to 1 because threshold 5 is not below 5.
        const double e = width > 0 ? std::floor((x - lo) / width) + 1 : (x > threshold(0) ? double(count) : 0);
        j = e <= 0 ? 0 : e >= double(count) ? count : int64_t(e);
        int steps = 0;
        while (j < count && threshold(j) < x && steps < 4) ++j, ++steps;
        while (j > 0 && !(threshold(j - 1) < x) && steps < 8) --j, ++steps;
        // Rounding can make many neighbouring thresholds equal when the width is far below
        // 0.00001, and a few steps may not cross them. The binary search then settles it:
        // thresholds before a are below x, those from b on are not.
        if ((j < count && threshold(j) < x) || (j > 0 && !(threshold(j - 1) < x))) {
          int64_t a = 0, b = count;  // the first threshold that is not below x
          while (a < b) {
            const int64_t mid = a + (b - a) / 2;
            if (threshold(mid) < x) a = mid + 1;
            else b = mid;
          }
          j = a;
        }
      }
      // j is at most k - 1 and k was limited to INT_MAX, so the class fits in an int.
      classes[size_t(i)] = int(j + 1);
    }
  } else {
    ClassifyVectorByThresholds(v, classes, n, text);
  }
  clu1& c = NewResultPartition(p, n);
  c.p.swap(classes);
  if (counted) ReportLine(p, " Selected number of clusters: " + text.substr(1, 100));
  else ReportLine(p, " Selected thresholds: " + text);
  c.vsebina = Num(c.oznaka_tabele) + ". From Vector " + Num(vNum) + " [" + text + "]" + SizeText(n);
  AppendToLog(p, "C " + Num(c.oznaka_tabele) + " MAKEVECPAR " + Num(vNum) + " [" + text + "]" + SizeText(n));
  return true;
}

bool MakePartitionByThresholdStep(Program& p, double first, double step) {
  const vec& v = *p.Vectors.CurrentVector;
  const int n = v.dimen, vNum = v.oznaka_tabele;
  std::vector<int> classes(size_t(n) + 1, 0);
  // A refusal by the classifier returns before a partition is appended.
  if (!ClassifyVectorByIntervals(p, v, classes, n, first, step)) return false;
  clu1& c = NewResultPartition(p, n);
  c.p.swap(classes);
  const std::string fs = " [" + Real3(first) + "," + Real3(step) + "]";
  c.vsebina = Num(c.oznaka_tabele) + ". From Vector " + Num(vNum) + fs + SizeText(n);
  AppendToLog(p, "C " + Num(c.oznaka_tabele) + " MAKEVECPARSTEP " + Num(vNum) + " [" + LogReal(first, 0, 3) + "," +
                     LogReal(step, 0, 3) + "]" + SizeText(n));
  return true;
}

void MakeVectorFromPartition(Program& p) {
  const clu1& c = *p.Partitions.CurrentPartition;
  const int n = c.dimen, cNum = c.oznaka_tabele;
  vec& w = NewResultVector(p, n);
  // A double holds any 32-bit integer exactly, so no class number is altered.
  for (int i = 1; i <= n; ++i) w.p[size_t(i)] = double(c.p[size_t(i)]);
  w.vsebina = Num(w.oznaka_tabele) + ". From partition " + Num(cNum) + SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " MVEC " + Num(cNum) + SizeText(n));
}

bool MakePartitionByTruncating(Program& p) {
  const vec& v = *p.Vectors.CurrentVector;
  const int n = v.dimen, vNum = v.oznaka_tabele;
  std::vector<int> classes(size_t(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const double a = std::fabs(v.p[size_t(i)]);
    // The limit is 2^31, so 2147483647.9 still passes and becomes 2147483647. The negated form
    // also refuses NaN, whose conversion to int would be undefined. The sign is already gone: -2.7
    // gives class 2.
    if (!(a < double(INT_MAX) + 1)) {
      ShowWarning(p.dialogs, "Vector value " + RealToText(v.p[size_t(i)], 0, 4).substr(0, 40) + " of vertex " + Num(i) +
                                 " cannot be truncated to a class number!");
      return false;
    }
    classes[size_t(i)] = int(a);
  }
  clu1& c = NewResultPartition(p, n);
  c.p.swap(classes);
  c.vsebina = Num(c.oznaka_tabele) + ". Absolute Truncating Vector V" + Num(vNum) + SizeText(n);
  AppendToLog(p, "C " + Num(c.oznaka_tabele) + " MAKETRUNCPAR " + Num(vNum) + SizeText(n));
  return true;
}

void MakeVectorFromPermutation(Program& p) {
  const clu1& perm = *p.Partitions.CurrentPermutation;
  const int n = perm.dimen, pNum = perm.oznaka_tabele;
  vec& w = NewResultVector(p, n);
  for (int i = 1; i <= n; ++i) w.p[size_t(i)] = double(perm.p[size_t(i)]);
  w.vsebina = Num(w.oznaka_tabele) + ". From Permutation " + Num(pNum) + SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " MAKEPERMVEC " + Num(pNum) + SizeText(n));
}

bool CountMinMaxByClusters(Program& p) {
  const clu1& c = *p.Partitions.CurrentPartition;
  const int n = c.dimen, cNum = c.oznaka_tabele;
  int k = 0;
  for (int i = 1; i <= n; ++i)
    if (c.p[size_t(i)] < kMissingClass) k = std::max(k, c.p[size_t(i)]);
  // Without a vector of matching dimension only the counts are made. The pointer is copied, so it
  // still names the operand once the result vectors become current.
  const vec* v = p.Vectors.CurrentVector;
  const bool withVector = v != nullptr && v->dimen == n;
  // Room for the counts and for both vectors together is checked before anything is made; the
  // 64-bit product keeps 2 * k from overflowing.
  if (!CheckResultDimension(p, k) || (withVector && !CheckVectorDimension(p, 2 * int64_t(k)))) return false;
  const std::vector<int>& classes = c.p;
  // Class 0 and negative classes have no slot in the 1..k results, so they are skipped along with
  // missing ones.
  auto counts = [&classes](int i) { return classes[size_t(i)] > 0 && classes[size_t(i)] < kMissingClass; };
  clu1& K = NewResultPartition(p, k);
  for (int i = 1; i <= n; ++i)
    if (counts(i)) ++K.p[size_t(classes[size_t(i)])];
  const std::string tail = " according to C" + Num(cNum) + SizeText(k);
  K.vsebina = Num(K.oznaka_tabele) + ". Number of vertices in clusters of C" + Num(cNum) + SizeText(k);
  const int kNum = K.oznaka_tabele;
  if (!withVector) {
    AppendToLog(p, "C " + Num(kNum) + " INFPAR " + Num(cNum) + SizeText(k));
    return true;
  }
  const int vNum = v->oznaka_tabele;
  const std::vector<double>& values = v->p;
  vec& mx = NewResultVector(p, k);
  // A cluster number without vertices keeps this start value. Classes 1, 3, 3 with values 4, 9, 2
  // give counts 1, 0, 2, maxima 4, -InfiniteInt, 9 and minima 4, InfiniteInt, 2.
  for (int x = 1; x <= k; ++x) mx.p[size_t(x)] = -double(InfiniteInt);
  for (int i = 1; i <= n; ++i)
    if (counts(i) && values[size_t(i)] > mx.p[size_t(classes[size_t(i)])]) mx.p[size_t(classes[size_t(i)])] = values[size_t(i)];
  mx.vsebina = Num(mx.oznaka_tabele) + ". Max in V" + Num(vNum) + tail;
  vec& mn = NewResultVector(p, k);
  for (int x = 1; x <= k; ++x) mn.p[size_t(x)] = double(InfiniteInt);
  for (int i = 1; i <= n; ++i)
    if (counts(i) && mn.p[size_t(classes[size_t(i)])] > values[size_t(i)]) mn.p[size_t(classes[size_t(i)])] = values[size_t(i)];
  mn.vsebina = Num(mn.oznaka_tabele) + ". Min in V" + Num(vNum) + tail;
  // One log line stands for all three results; the minimum vector was made last and is the current
  // one.
  AppendToLog(p, "C " + Num(kNum) + " INFPARVEC " + Num(cNum) + " " + Num(vNum) + SizeText(k));
  return true;
}

namespace {

// Uses the numbers in c as indices into the current vector, so partitions and permutations share
// it and differ only in title letter and keyword. A number outside 1..d has no value to fetch and
// yields InfiniteReal: 2, 0, 1 composed with the vector 10, 20 gives 20, InfiniteReal, 10.
void ComposeWithVector(Program& p, const clu1& c, char letter, const char* keyword) {
  const vec& v = *p.Vectors.CurrentVector;
  const int n = c.dimen, d = v.dimen, cNum = c.oznaka_tabele, vNum = v.oznaka_tabele;
  const std::vector<double>& values = v.p;
  const std::vector<int>& index = c.p;
  vec& w = NewResultVector(p, n);
  for (int i = 1; i <= n; ++i) {
    const int x = index[size_t(i)];
    w.p[size_t(i)] = x >= 1 && x <= d ? values[size_t(x)] : InfiniteReal;
  }
  w.vsebina = Num(w.oznaka_tabele) + ". Functional Composition " + letter + Num(cNum) + "*V" + Num(vNum) + SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " " + keyword + " " + Num(cNum) + " " + Num(vNum) + SizeText(n));
}

}  // namespace

void ComposePartitionWithVector(Program& p) {
  ComposeWithVector(p, *p.Partitions.CurrentPartition, 'C', "FUNCCOMPPARTVECT");
}

void ComposePermutationWithVector(Program& p) {
  ComposeWithVector(p, *p.Partitions.CurrentPermutation, 'P', "FUNCCOMPPERMVECT");
}

}  // namespace tulvo
