/*
 * Derives networks from 2-mode ones, in which vertices 1..dimen2 are rows and the rest columns,
 * and from 1-mode ones: projections, conversions between the two forms, division by loop values,
 * and sparse matrix products. Input checks come before a result network is created, so a refused
 * command leaves the network list as it was. The two matrix-style commands gather lines per middle
 * vertex into flat sorted arrays, transpose these by result row and sum one row at a time. Lines
 * appended in bulk stay outside the vertex lists until LinkVertexListsInListOrder runs, so that
 * call must follow the last append.
 */
#include "transform/twomode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/frame.h"

namespace tulvo {

namespace {

// Loop values closer to zero than this make NormalizeOneModeNetwork refuse the network, which
// keeps its divisors away from zero.
constexpr double kEpsilon = 0.0001;
// The value Geo gives a line at a vertex whose loop is negative (its square root is not real).
constexpr double kNoRealRoot = 999999998;

const char* TwoModeFlag(bool b) { return b ? "TRUE" : "FALSE"; }

// The lines at each of a range of vertices, in one direction, as (other end, value) sorted by the other
// end; lines with the same other end keep the order of the walk around the vertex (newest line first,
// then from the oldest on).
struct SortedLists {
  std::vector<uint32_t> start;  // per listed vertex, index into ends/values; one more at the end
  std::vector<int> ends;
  std::vector<double> values;
};

// Vertices first..first+count-1 of net; `map` turns an other end into the number used in the lists.
template <class Map>
SortedLists ListLines(const Network& net, int first, int count, int dir, Map&& map) {
  SortedLists s;
  // Entry 0 stays 0 and entry k + 1 is set once vertex k is done, so the lines of vertex k lie at
  // start[k] .. start[k + 1] - 1. A vertex without lines gets an empty range.
  s.start.assign(size_t(count) + 1, 0);
  std::vector<std::pair<int, double>> row;
  for (int k = 0; k < count; ++k) {
    const int v = first + k;
    row.clear();
    const LineRef st = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, st, v, dir); e; e = NextLineAt(net, st, e, v, dir)) {
      const Line& L = net.line(e);
      row.emplace_back(map(OtherLineEnd(L, v)), L.val);
    }
    // The sort must be stable: parallel lines keep their walk order, and with it the order in
    // which floating-point products are added later.
    std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [end, value] : row) {
      s.ends.push_back(end);
      s.values.push_back(value);
    }
    s.start[size_t(k) + 1] = uint32_t(s.ends.size());
  }
  return s;
}

// For every result row x, the positions in the sorted lists whose other end is x, by listed vertex in
// ascending order and, within one vertex, in list order.
struct TwoModeTransposed {
  std::vector<uint32_t> start;  // per row 1..m (index x - 1), one more at the end
  std::vector<uint32_t> pos;    // positions into SortedLists::ends
  std::vector<int> owner;       // the listed vertex (0-based) of each position
};

// A counting sort of the list positions by other end, linear in the number of lines. The ends must
// lie in 1..m, since they index the counters directly.
TwoModeTransposed Transpose(const SortedLists& s, int m) {
  TwoModeTransposed t;
  // Two extra entries, because row x is counted at x + 1 and read at start[x] .. start[x + 1] - 1.
  // With m = 2 and ends 2, 1, 2 the counts 0, 0, 1, 2 add up to 0, 0, 1, 3: row 1 has position 0,
  // row 2 has positions 1 and 2.
  t.start.assign(size_t(m) + 2, 0);
  for (int x : s.ends) ++t.start[size_t(x) + 1];
  for (size_t x = 1; x < t.start.size(); ++x) t.start[x] += t.start[x - 1];
  // The next free position of each row; a copy, so that start keeps the row boundaries while the
  // rows fill up.
  std::vector<uint32_t> fill(t.start.begin(), t.start.end() - 1);
  t.pos.resize(s.ends.size());
  t.owner.resize(s.ends.size());
  const int count = int(s.start.size()) - 1;
  for (int k = 0; k < count; ++k)
    for (uint32_t q = s.start[size_t(k)]; q < s.start[size_t(k) + 1]; ++q) {
      // Vertices and positions are visited in ascending order, so the entries of a row come out
      // ordered by owner without a sort.
      const uint32_t at = fill[size_t(s.ends[q])]++;
      t.pos[at] = q;
      t.owner[at] = k;
    }
  return t;
}

// A dense row accumulator: sums by column, the columns touched, in the order of their first addition.
struct Accumulator {
  // Columns are 1-based, hence the extra element.
  explicit Accumulator(int size) : sum(size_t(size) + 1, 0), seen(size_t(size) + 1, 0) {}
  void Add(int col, double x) {
    // A separate flag is needed because a sum can return to zero through cancelling values;
    // testing the sum would then list the column twice.
    if (!seen[size_t(col)]) {
      seen[size_t(col)] = 1;
      touched.push_back(col);
    }
    sum[size_t(col)] += x;
  }
  // Calls f(column, sum) in ascending column order and clears the row.
  template <class F>
  void Drain(F&& f) {
    // Sorting and clearing go over the touched columns alone, so a sparse row costs little even
    // when the accumulator is wide.
    std::sort(touched.begin(), touched.end());
    for (int c : touched) {
      f(c, sum[size_t(c)]);
      sum[size_t(c)] = 0;
      seen[size_t(c)] = 0;
    }
    touched.clear();
  }
  std::vector<double> sum;
  std::vector<uint8_t> seen;
  std::vector<int> touched;
};

// Gives vertices first .. first + count - 1 of the target the record entries of offset .. offset +
// count - 1 of the source. Does nothing when either network has no vertex data.
void ShareRecords(const Network& from, int offset, Network& to, int first, int count) {
  if (!from.HasVertexData() || !to.HasVertexData()) return;
  for (int k = 0; k < count; ++k) to.vd[size_t(first + k)] = from.vd[size_t(offset + k)];
}

// The edge of each pair of new vertices, by its two ends: open addressing over 64-bit keys (smaller end
// in the high half), which keeps the look-ups of millions of pairs to about one cache miss each.
class TwoModePairTable {
 public:
  // The line stored for the key, or a slot to store one in (`fresh` set).
  LineRef& Find(int a, int b, bool& fresh) {
    // Keeps the table at most half full, so the probe loop below is sure to meet an empty slot and
    // end. The first call finds no slots at all and so creates them; 1024 slots take 512 pairs
    // before they double.
    if ((size_ + 1) * 2 > keys_.size()) Grow();
    // Ordering the ends makes the key independent of direction: (5, 2) and (2, 5) both give 2 in
    // the high half and 5 in the low half.
    const uint64_t key = uint64_t(uint32_t(std::min(a, b))) << 32 | uint32_t(std::max(a, b));
    for (size_t s = Hash(key) & mask_;; s = (s + 1) & mask_) {
      // An empty slot is recognised by its line, not its key. The caller must therefore store a
      // line in a fresh slot before the next Find, and must not hold the reference across that
      // call, because growing moves the slots.
      if (lines_[s] == NoLine) {
        keys_[s] = key;
        ++size_;
        fresh = true;
        return lines_[s];
      }
      if (keys_[s] == key) {
        fresh = false;
        return lines_[s];
      }
    }
  }

 private:
  // The slot comes from the low bits, which in the raw key hold the larger end alone. The shifts
  // bring the smaller end down into them; otherwise the pairs that share a larger end would all
  // start at one slot.
  static uint64_t Hash(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
  }
  void Grow() {
    std::vector<uint64_t> keys(std::max<size_t>(1024, keys_.size() * 2));
    std::vector<LineRef> lines(keys.size(), NoLine);
    keys.swap(keys_);
    lines.swap(lines_);
    // The size starts at 1024 and doubles, so it stays a power of two and size - 1 works as a bit
    // mask.
    mask_ = keys_.size() - 1;
    for (size_t k = 0; k < keys.size(); ++k) {
      if (lines[k] == NoLine) continue;
      // The stored keys are distinct, so reinserting needs no key comparison, just the next empty
      // slot.
      size_t s = Hash(keys[k]) & mask_;
      while (lines_[s] != NoLine) s = (s + 1) & mask_;
      keys_[s] = keys[k];
      lines_[s] = lines[k];
    }
  }
  std::vector<uint64_t> keys_;
  std::vector<LineRef> lines_;
  size_t mask_ = 0, size_ = 0;
};

std::string Percent(double x) { return RealToText(x, 7, 2); }

// A vertex without a record gets a label made from its number, such as v12.
std::string VertexLabel(const Network& net, int v) {
  if (net.HasVertexData() && net.vd[size_t(v)]) return net.vd[size_t(v)]->id;
  return "v" + IntToText(v);
}

}  // namespace

// ---------------------------------------------------------------- 2-mode into 1-mode

bool TwoModeToOneModeNetwork(Program& p, bool rows, bool loops, bool multiple, bool relations) {
  Network* src = p.nets.CurrentNetwork;
  if (!src || !LinesJoinTwoModes(*src)) return false;
  const clu1* part = p.Partitions.CurrentPartition;
  // Without a partition of matching size the request for relations is dropped silently, and the
  // command is titled and logged as the plain one. The later uses of part rely on this test.
  if (relations && (!part || part->dimen != src->dimen)) relations = false;
  const int r = src->dimen2, n = src->dimen;
  BeginReport(p, "Generating 1-mode network from 2-mode network");
  const int size = rows ? r : n - r;
  // Kept columns are renumbered from 1 by subtracting the row count. With 10 vertices and 4 rows,
  // keeping columns gives size 6, turns vertex 7 into 3 and makes 1..4 the middle vertices.
  const int shift = rows ? 0 : r;
  const int first = rows ? r + 1 : 1, last = rows ? n : r;
  Network* dst = nullptr;
  NewNetwork(p.nets, dst, size, 0);
  ShareRecords(*src, shift + 1, *dst, 1, size);
  // Without multiple lines: the edge of each pair, found by its ends. Those edges go to the list of all
  // lines only and the vertices' lists are linked at the end, which gives the lists that adding them one
  // by one gives.
  TwoModePairTable pairs;
  std::vector<LineRef> at;
  for (int m = first; m <= last; ++m) {
    // The lines at the middle vertex are collected first because the pair loop below runs over
    // them repeatedly by index.
    at.clear();
    const LineRef st = src->vl[size_t(m)];
    for (LineRef e = FirstLineAt(*src, st, m, DirAll); e; e = NextLineAt(*src, st, e, m, DirAll)) at.push_back(e);
    if (at.empty()) continue;
    const std::string label = multiple ? " l \"" + VertexLabel(*src, m) + "\"" : std::string();
    const int relation = relations ? part->p[size_t(m)] : 1;
    for (size_t a = 0; a < at.size(); ++a) {
      const Line& P = src->line(at[a]);
      const int t = OtherLineEnd(P, m) - shift;
      // Starting at a pairs a line with itself too, which gives the loops. Three lines at a middle
      // vertex make 6 pairs with loops and 3 without.
      for (size_t b = loops ? a : a + 1; b < at.size(); ++b) {
        const Line& Q = src->line(at[b]);
        const int u = OtherLineEnd(Q, m) - shift;
        if (multiple) {
          AddLine(*dst, t, u, 1, relation, P.val * Q.val, true, label);
          continue;
        }
        bool fresh;
        // The line values play no part here: the edge starts at 1 and gains 1 for each further
        // pair of lines joining the same two vertices, so two vertices with single lines to three
        // common middle vertices end with 3.
        LineRef& e = pairs.Find(t, u, fresh);
        if (fresh)
          e = AppendUnlinkedLine(*dst, t, u, 1, 1, 1, true, 0);
        else
          dst->line(e).val += 1;
      }
    }
  }
  // The bulk edges are in no vertex list yet. The branch for multiple lines goes through AddLine
  // instead and skips this step.
  if (!multiple) LinkVertexListsInListOrder(*dst);
  ReportLine(p, Percent(100) + "% finished.");
  const std::string s = rows ? "ROWS" : "COLS";
  const int a = src->oznaka_tabele;
  std::string title = ". Network from " + s + " in affiliation network N" + IntToText(a);
  if (relations) title += " relations determined by C" + IntToText(part->oznaka_tabele);
  dst->vsebina = IntToText(dst->oznaka_tabele) + title + " (" + IntToText(dst->dimen) + ")";
  // The order of the flags, rows then loops then multiple, is part of the macro line's format.
  const std::string flags = std::string(TwoModeFlag(rows)) + " " + TwoModeFlag(loops) + " " + TwoModeFlag(multiple);
  if (relations)
    LogTransform(p, *dst, "AFFILMRN", a, " " + IntToText(part->oznaka_tabele) + " " + flags);
  else
    LogTransform(p, *dst, "AFFIL", a, " " + flags);
  p.nets.CurrentNetwork = dst;
  EndReport(p);
  return true;
}

// Computes the product row by row instead of storing pairs: the transposed lists tell at which
// middle vertices x has a line, and the sorted list of such a vertex supplies the partners. Unlike
// the counting projection, it uses the line values.
bool TwoModeToOneModeByMultiplication(Program& p, bool rows, bool loops) {
  Network* src = p.nets.CurrentNetwork;
  if (!src || !LinesJoinTwoModes(*src)) return false;
  BeginReport(p, "Generating 1-mode network from 2-mode network");
  const double start = p.clock.Now();
  const int r = src->dimen2, n = src->dimen;
  const int m = rows ? r : n - r;
  const int shift = rows ? 0 : r;
  // The middle vertices' lines by their kept ends, ascending.
  const SortedLists mid = ListLines(*src, rows ? r + 1 : 1, n - m, DirAll, [&](int x) { return x - shift; });
  const TwoModeTransposed byRow = Transpose(mid, m);
  ReportLine(p, " Generating lines....." + Percent(100) + "% finished. Time spent: " +
                    FormatElapsed(p.clock.Now() - start));
  Network* dst = nullptr;
  NewNetwork(p.nets, dst, m, 0);
  ShareRecords(*src, shift + 1, *dst, 1, m);
  Accumulator acc(m);
  size_t lines = 0;
  std::vector<std::pair<int, double>> out;
  for (int x = 1; x <= m; ++x) {
    if (x % 200000 == 0)
      ReportLine(p, " Generating network..." + Percent(100.0 * x / m) + "% finished. Time spent: " +
                        FormatElapsed(p.clock.Now() - start));
    for (uint32_t k = byRow.start[size_t(x)]; k < byRow.start[size_t(x) + 1]; ++k) {
      const uint32_t q0 = byRow.pos[k];
      const uint32_t end = mid.start[size_t(byRow.owner[k]) + 1];
      const double w = mid.values[q0];
      // The list is sorted, so going on from q0 meets ends from x upwards and a pair is produced
      // from its smaller end. With ends 2, 5, 7 and values 1, 2, 3, row 5 adds 2 * 2 = 4 to column
      // 5 if loops are wanted and 2 * 3 = 6 to column 7; the pairs with 2 belong to row 2.
      for (uint32_t q = loops ? q0 : q0 + 1; q < end; ++q) acc.Add(mid.ends[q], w * mid.values[q]);
    }
    acc.Drain([&](int y, double sum) {
      // Products of opposite sign can cancel; such a pair gets no edge.
      if (sum != 0) {
        AppendUnlinkedLine(*dst, x, y, 1, 1, sum, true, 0);
        ++lines;
      }
    });
  }
  LinkVertexListsInListOrder(*dst);
  ReportLine(p, " Generating network..." + Percent(100) + "% finished. Time spent: " +
                    FormatElapsed(p.clock.Now() - start));
  const int a = src->oznaka_tabele;
  SetTransformTitle(*dst, a, std::string("Network from ") + (rows ? "ROWS" : "COLS") + " in affiliation network N");
  LogTransform(p, *dst, "AFFILMULT", a, std::string(" ") + TwoModeFlag(rows) + " " + TwoModeFlag(loops));
  p.nets.CurrentNetwork = dst;
  EndReport(p);
  return true;
}

// ---------------------------------------------------------------- 1-mode into 2-mode and back

void OneModeToTwoModeNetwork(Program& p) {
  // Needs a current network. CopyNetwork redirects the local pointer to the copy, while src, bound
  // before that, goes on naming the original whose lines are read below.
  Network* net = p.nets.CurrentNetwork;
  const Network& src = *net;
  const int n = src.dimen;
  const int a = src.oznaka_tabele;
  CopyNetwork(p.nets, net, n, false);
  Network& dst = *net;
  dst.dimen2 = n;
  if (src.HasVertexData() && dst.HasVertexData())
    for (int v = 1; v <= n; ++v)
      if (src.vd[size_t(v)]) dst.vd[size_t(n + v)] = CopyVertexRecord(*src.vd[size_t(v)]);
  // An upper bound: an edge becomes two lines, an arc one.
  dst.ReserveLines(size_t(src.LineCount()) * 2);
  // With n = 5 the edge 2-4 becomes 2-9 and 4-7, since an undirected line fills two cells of the
  // matrix, while the arc 2->4 becomes 2->9 alone.
  ForEachLine(src, [&](LineRef, const Line& L) {
    if (L.edge) {
      AppendUnlinkedLine(dst, L.i, L.j + n, L.k, L.nnum, L.val, true, L.opis);
      AppendUnlinkedLine(dst, L.j, L.i + n, L.k, L.nnum, L.val, true, L.opis);
    } else {
      int tail, head;
      GetArcEnds(L, tail, head);
      AppendUnlinkedLine(dst, tail, head + n, L.k, L.nnum, L.val, false, L.opis);
    }
  });
  LinkVertexListsInListOrder(dst);
  p.nets.CurrentNetwork = net;
  FinishTransform(p, dst, a, "2-Mode Network obtained from N", "1MODE2MODE");
}

bool TwoModeToOneModeRowsCols(Program& p) {
  Network* src = p.nets.CurrentNetwork;
  if (!src) return false;
  const int n = src->dimen, half = n / 2;
  // Comparing twice the row count with n also refuses an odd n, which half would hide by rounding
  // down: 4 rows of 9 vertices give 8, not 9.
  if (src->dimen2 == 0 || 2 * src->dimen2 != n || !LinesJoinTwoModes(*src)) {
    ShowWarning(p.dialogs, "2-Mode Network with the same number of vertices in both subsets needed!");
    return false;
  }
  // An arc with smer unset runs from L.j to L.i, here from column to row. Searching for one before
  // the new network is created lets the command stop with nothing to undo.
  bool backwards = false;
  ForEachLine(*src, [&](LineRef, const Line& L) {
    if (!L.edge && !L.smer) backwards = true;
  });
  if (backwards) {
    ShowWarning(p.dialogs, "Arcs from columns to rows cannot be converted!");
    return false;
  }
  Network* dst = nullptr;
  NewNetwork(p.nets, dst, half, 0);
  ClearNetworkVertexArrays(p.nets, *dst);
  // The result takes its vertex records from the rows; those of the columns are not carried over.
  ShareRecords(*src, 1, *dst, 1, half);
  dst->ReserveLines(src->LineCount());
  // With 10 vertices the arc 2->9 becomes 2->4, and 4->7 becomes 4->2.
  ForEachLine(*src, [&](LineRef, const Line& L) {
    // The row stays the tail of an arc also when the column's new number comes below it.
    AppendUnlinkedLine(*dst, L.i, L.j - half, L.k, L.nnum, L.val, L.edge, L.opis);
  });
  LinkVertexListsInListOrder(*dst);
  const int a = src->oznaka_tabele;
  p.nets.CurrentNetwork = dst;
  FinishTransform(p, *dst, a, "1-Mode Network obtained from 2-Mode Network N", "2MODE1MODE");
  return true;
}

void TwoModeToOneModeColsZero(Program& p, int flag) {
  // A reference to the current-network pointer itself, so that after BeginTransform it names the
  // network to change, copied or not.
  Network*& net = p.nets.CurrentNetwork;
  const int a = BeginTransform(p, net, flag == 1);
  // Resetting the row count is the whole conversion: lines and vertex numbers stay as they are.
  net->dimen2 = 0;
  SetTransformTitle(*net, a, "1-Mode Network (Cols=0) obtained from 2-Mode Network N");
  LogTransform(p, *net, "2MODE1MODESIMPLE", a, " " + IntToText(flag));
}

// ---------------------------------------------------------------- normalisation

const char* NormalizationName(int type) {
  // The blank entry at 0 lets the type serve as the index.
  static const char* const kNames[] = {"", "Geo", "Input", "Output", "Min", "Max", "MinDir", "MaxDir"};
  return type >= 1 && type <= 7 ? kNames[type] : "";
}

bool NormalizeOneModeNetwork(Program& p, int type) {
  Network*& net = p.nets.CurrentNetwork;
  if (!net || type < 1 || type > 7) return false;
  BeginReport(p, std::string("Normalisation - ") + NormalizationName(type));
  const int n = net->dimen;
  // The loop values are read out before any line changes, so the divisors stay fixed although the
  // loops are divided as well: under Geo a loop of 4 becomes 4 / 2 / 2 = 1.
  std::vector<double> d(size_t(n) + 1, 0);
  if (net->l) {
    // This line is read first and skipped in the walk, so another loop at the same vertex replaces
    // its value. Among several other loops the one met last counts.
    const Line& last = net->line(net->l);
    if (last.i == last.j) d[size_t(last.i)] = last.val;
    ForEachLine(*net, [&](LineRef e, const Line& L) {
      if (e != net->l && L.i == L.j) d[size_t(L.i)] = L.val;
    });
  }
  for (int v = 1; v <= n; ++v)
    if (std::fabs(d[size_t(v)]) < kEpsilon) {
      EndReport(p);
      return false;
    }
  const int a = BeginTransform(p, net, true);
  // These types treat the two ends differently, by direction or by comparing tail with head, so an
  // edge must first become a pair of arcs. The other types are symmetric and leave edges whole.
  if (type == 2 || type == 3 || type == 6 || type == 7) SplitEdgesIntoArcs(*net, false);
  bool marked = false;
  ForEachLine(*net, [&](LineRef, Line& L) {
    int f = L.i, h = L.j;
    if (!L.edge) GetArcEnds(L, f, h);
    const double df = d[size_t(f)], dh = d[size_t(h)];
    // For a line of value 12 from a vertex with loop 4 to one with loop 9, Geo gives 12 / 2 / 3 =
    // 2, Output and Min give 12 / 4 = 3, and Input and Max give 12 / 9.
    switch (type) {
      case 1: L.val = df < 0 || dh < 0 ? kNoRealRoot : L.val / std::sqrt(df) / std::sqrt(dh); break;
      case 2: L.val /= dh; break;
      case 3: L.val /= df; break;
      case 4: L.val /= std::min(df, dh); break;
      case 5: L.val /= std::max(df, dh); break;
      default:
        // The directed types keep arcs running from the smaller loop value to the larger, so df is
        // the minimum and dh the maximum in the else branch. With equal values both arcs of a
        // split edge stay. Rejected arcs are marked here and deleted after the walk, not during
        // it.
        if (df > dh) {
          L.k = 0;
          marked = true;
        } else {
          L.val /= type == 6 ? df : dh;
        }
    }
  });
  if (marked) DeleteMarkedLines(*net, 1);
  SetTransformTitle(*net, a, std::string("Normalisation [") + NormalizationName(type) + "] of N");
  LogTransform(p, *net, "NORM12", a, " " + IntToText(type));
  EndReport(p);
  return true;
}

// ---------------------------------------------------------------- multiplication

int MultiplicationCode(const Network& a, const Network& b, bool& both) {
  // Two 1-mode networks need equal sizes, and a mix of modes is refused. Otherwise the columns of
  // a must match the rows of b: 3x5 times 5x4 gives 22, while 3x5 times 5x3 gives 21 with both
  // set, as its result is square.
  both = false;
  const int ra = a.dimen2, rb = b.dimen2, ca = a.dimen - ra, cb = b.dimen - rb;
  if (ra == 0 && rb == 0) return a.dimen == b.dimen ? 1 : 0;
  if (ra == 0 || rb == 0 || ca != rb) return 0;
  if (a.dimen == b.dimen && cb == ra) {
    both = true;
    return 21;
  }
  return 22;
}

bool MultiplyNetworks(Program& p, Network* a, Network* b, int code) {
  if (!a || !b) {
    ShowWarning(p.dialogs, "Select two networks first!");
    return false;
  }
  bool both;
  const int fits = MultiplicationCode(*a, *b, both);
  // A square 2-mode product may also be asked for as a 2-mode result, so code 22 is accepted when
  // both is set.
  const bool ok = (code == 1 && fits == 1) || (code == 21 && fits == 21) || (code == 22 && (fits == 22 || both));
  if (!ok) {
    ShowWarning(p.dialogs, "Selected two Networks cannot be multiplied!");
    return false;
  }
  if (code != 1 && (!LinesJoinTwoModes(*a) || !LinesJoinTwoModes(*b))) {
    ShowWarning(p.dialogs, "Selected network is not a 2-Mode network!");
    return false;
  }
  BeginReport(p, "Multiplying matrices");
  const double start = p.clock.Now();
  ReportLine(p, "Lines around vertices in input networks sorted in ascending order");
  const int ra = a->dimen2, rb = b->dimen2, ca = a->dimen - ra, cb = b->dimen - rb;
  const int rowsOut = code == 1 ? a->dimen : ra;
  const int size = code == 22 ? ra + cb : rowsOut;
  // Moves b's columns to their numbers in the result: to 1 onwards for code 21, behind a's rows
  // for code 22. For 3x5 times 5x4 the shift is 2, so b's first column, vertex 6, becomes vertex
  // 4.
  const int shift = code == 21 ? rb : code == 22 ? rb - ra : 0;
  // A's lines into its columns by their rows, B's lines out of its rows by their columns.
  const SortedLists in = ListLines(*a, ra + 1, ca, DirIn, [](int x) { return x; });
  const SortedLists out = ListLines(*b, 1, code == 1 ? b->dimen : rb, DirOut, [&](int x) { return x - shift; });
  const TwoModeTransposed byRow = Transpose(in, rowsOut);
  Network* dst = nullptr;
  if (code == 1) {
    // The copy brings a's vertices along; a itself still points to the operand, whose number the
    // title and macro line need.
    dst = a;
    CopyNetwork(p.nets, dst, 0, false);
  } else {
    NewNetwork(p.nets, dst, size, code == 22 ? ra : 0);
    ShareRecords(*a, 1, *dst, 1, ra);
    if (code == 22) ShareRecords(*b, rb + 1, *dst, ra + 1, cb);
  }
  Accumulator acc(size);
  // Row i of the product is the sum of b's rows j, weighted by the values of a's lines from i to
  // j. A line of value 3 from 1 to j and one of value 5 from j to column 4 add 15 to cell (1, 4).
  for (int i = 1; i <= rowsOut; ++i) {
    if (i % 100000 == 0)
      ReportLine(p, " " + Percent(100.0 * i / rowsOut) + "% finished. Time spent: " +
                        FormatElapsed(p.clock.Now() - start).substr(0, 50));
    for (uint32_t k = byRow.start[size_t(i)]; k < byRow.start[size_t(i) + 1]; ++k) {
      const double w = in.values[byRow.pos[k]];
      const int j = byRow.owner[k];  // 0-based column of A = 0-based row of B
      for (uint32_t q = out.start[size_t(j)]; q < out.start[size_t(j) + 1]; ++q) acc.Add(out.ends[q], w * out.values[q]);
    }
    // A 2-mode result gets edges; a 1-mode one gets arcs, because the cells (i, col) and (col, i)
    // may differ. A sum of zero still makes a line here, unlike in the AFFILMULT command.
    acc.Drain([&](int col, double sum) { AppendUnlinkedLine(*dst, i, col, 1, 1, sum, code == 22, 0); });
  }
  LinkVertexListsInListOrder(*dst);
  ReportLine(p, " " + Percent(100) + "% finished.");
  const std::string mode = code == 22 ? " [2-Mode]" : " [1-Mode]";
  dst->vsebina = IntToText(dst->oznaka_tabele) + ". Multiplying N" + IntToText(a->oznaka_tabele) + " * N" +
                 IntToText(b->oznaka_tabele) + mode + " (" + IntToText(dst->dimen) + ")";
  AppendToLog(p, "N " + IntToText(dst->oznaka_tabele) + " MULTIPLYNET " + IntToText(a->oznaka_tabele) + " " +
                     IntToText(b->oznaka_tabele) + " " + IntToText(code) + " (" + IntToText(dst->dimen) + ")");
  p.nets.CurrentNetwork = dst;
  EndReport(p);
  return true;
}

}  // namespace tulvo
