// The Info reports of networks: General, Indices, Line Values (with Recode) and Multiple Relations.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "analysis/components.h"
#include "analysis/info.h"
#include "analysis/walks.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/utils.h"
#include "model/valueclasses.h"
#include "run/program.h"

namespace tulvo {

namespace {

// InfiniteInt is 999999999, so this is 999999998, the same missing value the vectors use.
constexpr double kMissingResult = InfiniteInt - 1;  // a ratio whose divisor is 0

// a / b, or the missing value when b is 0 (a network of one vertex, without lines ...).
double Ratio(double a, double b) { return b == 0 ? kMissingResult : a / b; }

std::string Num(double x, int decimals) { return RealToText(x, 0, decimals); }

// A 128-bit integer as decimal text: the sums of squared degrees of big networks exceed 64 bits.
std::string WideToText(__int128 x) {
  if (x == 0) return "0";
  bool negative = x < 0;
  // Adding 1 before negating keeps the lowest 128-bit value from overflowing: -5 becomes 4, and
  // the 1 is added back in unsigned arithmetic.
  unsigned __int128 u = negative ? (unsigned __int128)(-(x + 1)) + 1 : (unsigned __int128)x;
  std::string s;
  // The digits come out lowest first, hence the reversal at the end, after the sign has been
  // appended.
  while (u) {
    s.push_back(char('0' + int(u % 10)));
    u /= 10;
  }
  if (negative) s.push_back('-');
  std::reverse(s.begin(), s.end());
  return s;
}

std::string NetNumber(const Network& net) { return IntToText(net.oznaka_tabele); }

// Must hold before vd[v]->id is read: the vertex data can be absent, shorter than the network, or
// empty for single vertices.
bool HasRecord(const Network& net, int v) {
  return net.HasVertexData() && size_t(v) < net.vd.size() && net.vd[size_t(v)];
}

// Counts of one pass over the lines. Edges and arcs are told apart; a loop is counted once.
struct LineCounts {
  int64_t arcs = 0, edges = 0, arcLoops = 0, edgeLoops = 0;
  int64_t multipleArcs = 0, multipleEdges = 0;
  int64_t arcsOfOne = 0, edgesOfOne = 0;
};

// Multiple lines: an arc is multiple when an earlier arc has the same tail and head, an edge when an
// earlier edge joins the same two vertices. Every arc is filed under its tail and every edge under its
// smaller end (bucket 2v for arcs, 2v + 1 for edges, by a counting sort); a bucket's repeated other ends
// are the multiple lines. The counts do not depend on the order in which the lines are met.
LineCounts CountLines(const Network& net) {
  LineCounts c;
  const size_t n = size_t(net.dimen);
  // Buckets run up to 2n + 1, and one more entry is needed as the end of the last bucket, which
  // makes 2n + 3 with index 0.
  BigArray<uint32_t> first(2 * n + 3);
  std::fill(first.begin(), first.end(), 0u);
  ForEachLine(net, [&](LineRef, const Line& L) {
    const bool loop = L.i == L.j;
    if (L.edge) {
      ++c.edges;
      if (loop) ++c.edgeLoops;
      if (L.val == 1) ++c.edgesOfOne;
      // Each bucket is counted one slot ahead, so that after the running sum first[b] is where
      // bucket b begins and first[b + 1] where it ends. Using L.i as the key relies on edges
      // keeping their smaller end there: edges 2-3 and 3-2 would otherwise land in different
      // buckets and not be matched.
      ++first[2 * size_t(L.i) + 2];
    } else {
      ++c.arcs;
      if (loop) ++c.arcLoops;
      if (L.val == 1) ++c.arcsOfOne;
      int tail, head;
      GetArcEnds(L, tail, head);
      ++first[2 * size_t(tail) + 1];
    }
  });
  for (size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
  // The last running sum is the number of all lines. Offsets are 32-bit, so that number must stay
  // below 2^32.
  BigArray<int32_t> other(size_t(first.back()));
  // A second copy moves forward as the buckets fill, while first keeps the borders for the pass
  // below.
  BigArray<uint32_t> fill(first.begin(), first.end());
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.edge) {
      other[fill[2 * size_t(L.i) + 1]++] = L.j;
    } else {
      int tail, head;
      GetArcEnds(L, tail, head);
      other[fill[2 * size_t(tail)]++] = head;
    }
  });
  // seen[w] holds the last bucket (+1) in which w was an other end.
  BigArray<uint32_t> seen(n + 1);
  // Keys start at 2, the arcs of vertex 1, so 0 matches no stamp. Stamping with the key saves
  // clearing the array between buckets.
  std::fill(seen.begin(), seen.end(), 0u);
  for (size_t key = 2; key + 1 < first.size(); ++key) {
    const uint32_t stamp = uint32_t(key);
    for (uint32_t k = first[key]; k < first[key + 1]; ++k) {
      const size_t w = size_t(other[k]);
      // The first line to w only stamps it and each further one counts: three arcs 1 -> 2 give two
      // multiple arcs. Loops take part like other lines.
      if (seen[w] == stamp) {
        if (key % 2 == 0) ++c.multipleArcs; else ++c.multipleEdges;
      } else {
        seen[w] = stamp;
      }
    }
  }
  return c;
}

std::string Column(int64_t x) { return IntToTextWidth(x, 15); }

}  // namespace

// ---------------------------------------------------------------------------------------- General

void ReportNetworkInfo(Program& p, int k, int s) {
  // Cleared before the question, so a cancelled command leaves no figures of an earlier one. Entry
  // 5 keeps this value when the network has loops.
  for (int e = 1; e <= 6; ++e) p.CommandResults[e] = -InfiniteInt;
  Network& net = *p.nets.CurrentNetwork;
  if (s == kAskRanking) {
    if (!InputTwoIntegers(p.dialogs, "Highest/lowest or interval of line values",
                          "Input 1 or 2 numbers: +/highest, -/lowest", k, s))
      return;
  }
  // The ranks index order directly, and its list starts at 1.
  if (s < 1) s = 1;
  BeginInfoReport(p, net.vsebina);
  const int n = net.dimen;
  const LineCounts c = CountLines(net);
  p.CommandResults[1] = n;
  p.CommandResults[2] = double(c.arcs);
  p.CommandResults[3] = double(c.edges);
  const std::string rule = MakeDashes(58);
  ReportLine(p, "Number of vertices (n): " + IntToText(n));
  ReportLine(p, rule);
  ReportLine(p, "                                       Arcs          Edges");
  ReportLine(p, rule);
  // The split by value is shown only if at least one line has a value other than 1.
  if (c.arcsOfOne != c.arcs || c.edgesOfOne != c.edges) {
    ReportLine(p, "Number of lines with value=1" + Column(c.arcsOfOne) + Column(c.edgesOfOne));
    ReportLine(p, "Number of lines with value#1" + Column(c.arcs - c.arcsOfOne) + Column(c.edges - c.edgesOfOne));
    ReportLine(p, rule);
  }
  ReportLine(p, "Total number of lines       " + Column(c.arcs) + Column(c.edges));
  ReportLine(p, rule);
  ReportLine(p, "Number of loops             " + Column(c.arcLoops) + Column(c.edgeLoops));
  ReportLine(p, "Number of multiple lines    " + Column(c.multipleArcs) + Column(c.multipleEdges));
  ReportLine(p, rule);
  ReportLine(p, "");

  const double A = double(c.arcs), E = double(c.edges), Lp = double(c.edgeLoops), N = n;
  if (c.arcLoops + c.edgeLoops > 0) {
    // An edge stands for two arcs, except that an edge loop fills just one cell of the n x n
    // matrix. With 3 vertices, 1 arc, 1 ordinary edge and 1 edge loop this is (1 + 4 - 1) / 9 =
    // 0.4444.
    p.CommandResults[4] = Ratio(A + 2 * E - Lp, N * N);
    ReportLine(p, "Density [loops allowed] = " + Num(p.CommandResults[4], 8));
  } else {
    p.CommandResults[4] = Ratio(A + 2 * E, N * N);
    // Without loops there are N(N - 1) ordered pairs; for a single vertex that is 0 and Ratio
    // gives the missing value.
    p.CommandResults[5] = Ratio(A + 2 * E, N * (N - 1));
    ReportLine(p, "Density1 [loops allowed] = " + Num(p.CommandResults[4], 8));
    ReportLine(p, "Density2 [no loops allowed] = " + Num(p.CommandResults[5], 8));
  }
  // Every line has two ends and adds 2 to the sum of degrees, a loop included.
  p.CommandResults[6] = Ratio(2 * (A + E), N);
  ReportLine(p, "Average Degree = " + Num(p.CommandResults[6], 8));
  if (net.dimen2 > 0) {
    const int r = net.dimen2, cols = n - net.dimen2;
    ReportLine(p, "");
    ReportLine(p, "2-Mode Network: Rows=" + IntToText(r) + ", Cols=" + IntToText(cols));
    // Here a line counts once, edge or arc, as it fills one row-column cell.
    ReportLine(p, "                Density [2-Mode] = " + Num(Ratio(A + E, double(r) * double(cols)), 8));
  }
  ReportLine(p, "");

  if (k != 0) {
    ReportLine(p, k > 0 ? "The highest values of lines: " : "The lowest values of lines: ");
    ReportLine(p, "");
    ReportLine(p, "      Rank           Line                     Value    Line-Id");
    ReportLine(p, MakeDashes(63));
    int count = 0;
    std::vector<LineRef> order;
    CollectLinesByValue(net, 2, count, order);
    // The list runs from the highest value down, with its entries at 1..count; reversing from
    // index 1 leaves the unused entry 0 alone and puts the lowest values first.
    if (k < 0) std::reverse(order.begin() + 1, order.end());
    // Widened to 64 bits before abs, since the lowest int has no positive counterpart. k = -10
    // with s = 5 lists ranks 5 to 10 from the bottom; a first rank beyond the last prints no rows.
    const int last = std::min<int64_t>(std::abs(int64_t(k)), count);
    for (int r = s; r <= last; ++r) {
      const Line& L = net.line(order[size_t(r)]);
      int tail, head;
      GetArcEnds(L, tail, head);
      const std::string sep = L.edge ? "-" : ".";
      std::string headText = IntToText(head);
      if (headText.size() < 11) headText += MakeBlanks(int(11 - headText.size()));
      std::string row = IntToTextWidth(r, NumberWidth) + "   " + IntToTextWidth(tail, 10) + sep + headText + " " +
                        RealToText(L.val, 15, 5);
      // Labels appear only if both ends have a record; otherwise the row ends after the value.
      if (HasRecord(net, tail) && HasRecord(net, head))
        row += "    " + net.vd[size_t(tail)]->id + sep + net.vd[size_t(head)]->id;
      ReportLine(p, row);
    }
  }
  // Written after the answer and the correction of s, so the macro line holds the ranks really
  // used and can be replayed without the question.
  AppendToLog(p, "N " + NetNumber(net) + " INFONET " + NetNumber(net) + " " + IntToText(k) + " " + IntToText(s) +
                     " (" + IntToText(n) + ")");
  EndInfoReport(p);
}

// ---------------------------------------------------------------------------------------- Indices

void ReportNetworkIndices(Program& p) {
  p.CommandResults[1] = -InfiniteInt;
  Network& net = *p.nets.CurrentNetwork;
  BeginInfoReport(p, net.vsebina);
  const int n = net.dimen;
  std::vector<int64_t> deg(size_t(n) + 1, 0);
  // A vertex from which a line leaves: the tail of an arc, either end of an edge, a loop's vertex.
  std::vector<char> leaves(size_t(n) + 1, 0);
  int64_t m = 0;
  ForEachLine(net, [&](LineRef, const Line& L) {
    ++m;
    // Both ends are counted without a check for loops, so a loop adds 2 to its vertex and the
    // degrees sum to 2m.
    ++deg[size_t(L.i)];
    ++deg[size_t(L.j)];
    if (L.edge || L.i == L.j) {
      leaves[size_t(L.i)] = leaves[size_t(L.j)] = 1;
    } else {
      int tail, head;
      GetArcEnds(L, tail, head);
      leaves[size_t(tail)] = 1;
    }
  });
  __int128 m1 = 0, m2 = 0;
  double xr = 0;
  int64_t d = 0;
  for (int v = 1; v <= n; ++v) {
    m1 += (__int128)deg[size_t(v)] * deg[size_t(v)];
    // Counts vertices that no line leaves, among them those without lines.
    if (!leaves[size_t(v)]) ++d;
  }
  ForEachLine(net, [&](LineRef, const Line& L) {
    const int64_t a = deg[size_t(L.i)], b = deg[size_t(L.j)];
    m2 += (__int128)a * b;
    // Neither degree can be 0, because this very line was counted at both ends in the first pass.
    xr += 1.0 / std::sqrt(double(a) * double(b));
  });
  // As the degrees sum to 2m, this equals the sum of deg * (deg - 1). For a path 1-2-3 with
  // degrees 1, 2, 1 it gives M1 = 6, M2 = 4, Xr = 1.41421 and F = 6 - 4 = 2.
  const __int128 f = m1 - 2 * (__int128)m;
  ReportLine(p, "The number of vertices: n=" + IntToText(n));
  // The logarithm of 0 is minus infinity and 0 times it NaN, so an empty network prints 0 instead.
  ReportLine(p, "n ln n =" + Num(n > 0 ? double(n) * std::log(double(n)) : 0.0, 5));
  ReportLine(p, "Total adjacency index: m=" + Int64ToText(m));
  ReportLine(p, "The Zagreb group index 1: M1=" + WideToText(m1));
  ReportLine(p, "The Zagreb group index 2: M2=" + WideToText(m2));
  ReportLine(p, "The Randic connectivity index: Xr=" + Num(xr, 5));
  ReportLine(p, "The Platt index: F=" + WideToText(f));
  ReportLine(p, "");
  std::vector<int> components;
  int largest = 0;
  const int c = n > 0 ? FindComponents(p, components, 2, 1, largest, false) : 0;
  // For the arcs 1 -> 2, 1 -> 3, 2 -> 4, 3 -> 4 in one component, c = 1, m = 4, n = 4 and d = 1,
  // so P = 1 / 3. A tree has c + m = n and gets 0. A lone vertex makes the divisor 1 + 1 - 2 = 0
  // and yields the missing value.
  p.CommandResults[1] = Ratio(double(c) + double(m) - n, double(c) + n - 2.0 * double(d));
  ReportLine(p, "Index of relinking: P=" + Num(p.CommandResults[1], 5));
  ReportLine(p, "");
  AppendToLog(p, "N " + NetNumber(net) + " NETINDICES " + NetNumber(net) + " (" + IntToText(n) + ")");
  EndInfoReport(p);
}

// ---------------------------------------------------------------------------------------- Line values

int ValueClassOf(double x, const std::vector<double>& bounds, int count, bool ascending) {
  if (!ascending) return FindValueClass(x, bounds, count);
  // The first boundary at or above x, among bounds[1..count].
  auto begin = bounds.begin() + 1, end = bounds.begin() + 1 + count;
  // The distance from the first boundary is the number of boundaries below x, which is the class.
  // With boundaries 1, 3, 5 the value 3 falls in class 1, 0.5 in class 0 and 7 in class 3.
  return int(std::lower_bound(begin, end, x) - begin);
}

bool ReportLineValues(Program& p, int mode, int& makeNew) {
  int b = 0;
  double max = 0, min = 0;
  std::vector<double> bounds;
  if (p.nets.CurrentNetwork == nullptr) return false;
  if (!GetClassBoundaries(p, b, max, min, bounds, false)) return false;
  const std::string answer = p.InputLine;
  Network& net = *p.nets.CurrentNetwork;
  // Tested once for all lines; on boundaries out of order a binary search could stop at the wrong
  // one.
  const bool ascending = std::is_sorted(bounds.begin() + 1, bounds.begin() + 1 + b);
  // b boundaries separate b + 1 classes, numbered 0 to b.
  std::vector<int64_t> freq(size_t(b) + 1, 0);
  int64_t total = 0;
  ForEachLine(net, [&](LineRef, const Line& L) {
    ++freq[size_t(ValueClassOf(L.val, bounds, b, ascending))];
    ++total;
  });

  BeginInfoReport(p, net.vsebina);
  ReportLine(p, "Lowest value of line:  " + Num(min, 8));
  ReportLine(p, "Highest value of line: " + Num(max, 8));
  ReportLine(p, "");
  ReportLine(p, "         Line Values             Frequency       Freq%      CumFreq  CumFreq%");
  ReportLine(p, MakeDashes(78));
  int64_t cum = 0;
  const double t = double(total);
  for (int j = 0; j <= b; ++j) {
    std::string interval;
    // The first class has no lower limit to print, while the last one is closed with the highest
    // line value found.
    if (j == 0)
      interval = " (" + MakeBlanks(11) + " ..." + RealToText(bounds[1], 11, 4) + "]";
    else if (j < b)
      interval = " (" + RealToText(bounds[size_t(j)], 11, 4) + " ..." + RealToText(bounds[size_t(j) + 1], 11, 4) + "]";
    else
      interval = " (" + RealToText(bounds[size_t(b)], 11, 4) + " ..." + RealToText(max, 11, 4) + "]";
    const int64_t f = freq[size_t(j)];
    cum += f;
    // Without lines t is 0 and both percentages show the missing value.
    ReportLine(p, interval + " " + IntToTextWidth(f, 12) + "   " + RealToText(Ratio(100.0 * double(f), t), 9, 4) + " " +
                      IntToTextWidth(cum, 12) + RealToText(Ratio(100.0 * double(cum), t), 10, 4));
  }
  ReportLine(p, MakeDashes(78));
  ReportLine(p, "  Total                       " + IntToTextWidth(total, 12) + "   " + RealToText(100, 9, 4));

  if (mode == 1) {
    if (!AskYesNo(p.dialogs, "Generate new network with line values recoded in this way?")) {
      EndInfoReport(p);
      return false;
    }
    // Only above the limit is the user asked; for smaller networks the caller's makeNew stands.
    if (net.dimen > p.state.LargeNetworkLimit)
      makeNew = AskYesNo(p.dialogs, "Recode in new network (leave the original network unchanged)?") ? 1 : 0;
  } else {
    AppendToLog(p, "N " + NetNumber(net) + " INFOLINES " + NetNumber(net) + " " + answer);
    if (mode == 0) {
      EndInfoReport(p);
      return false;
    }
  }

  // Taken before copying, because the title and the macro line must name the source while the copy
  // has a number of its own.
  const int o = net.oznaka_tabele;
  if (makeNew == 1) CopyNetwork(p.nets, p.nets.CurrentNetwork, 0, true);
  // CopyNetwork makes the copy the current network, but net still refers to the original; the
  // recoding must go through a fresh reference.
  Network& cur = *p.nets.CurrentNetwork;
  // Classes start at 0 and the new values at 1: with boundaries 1 and 3, a value of 2 is in class
  // 1 and becomes 2, and anything above 3 becomes 3.
  ForEachLine(cur, [&](LineRef, Line& L) { L.val = ValueClassOf(L.val, bounds, b, ascending) + 1; });
  const std::string n = IntToText(cur.dimen);
  cur.vsebina = NetNumber(cur) + ". Recoded N" + IntToText(o) + " [" + answer + "] (" + n + ")";
  AppendToLog(p, "N " + NetNumber(cur) + " RECODEN " + IntToText(o) + " " + IntToText(makeNew) + " \"" + answer +
                     "\" (" + n + ")");
  EndInfoReport(p);
  return true;
}

// ---------------------------------------------------------------------------------------- Relations

void ReportMultipleRelations(Program& p) {
  Network& net = *p.nets.CurrentNetwork;
  // Relation numbers are data: only those in use get a counter.
  std::map<int, std::pair<int64_t, int64_t>> counts;
  // Remembers the counter used last, so a run of lines of one relation needs a single lookup.
  // Insertions into a std::map leave its iterators valid, so the remembered one can be kept.
  auto last = counts.end();
  ForEachLine(net, [&](LineRef, const Line& L) {
    // try_emplace returns the existing counter, or a new one with both counts at 0; the first
    // count is for arcs, the second for edges.
    if (last == counts.end() || last->first != L.nnum) last = counts.try_emplace(L.nnum).first;
    (L.edge ? last->second.second : last->second.first) += 1;
  });
  BeginInfoReport(p, net.vsebina);
  ReportLine(p, " Relation No.         Arcs        Edges          Total   Label");
  ReportLine(p, MakeDashes(63));
  int rows = 0;
  for (const auto& [r, ae] : counts) {
    std::string label = GetRelationLabel(r, net.mulnet);
    // Drops the first and last character, the delimiters around the label; a text too short to
    // have both is printed as it is.
    if (label.size() >= 2) label = label.substr(1, label.size() - 2);
    ReportLine(p, IntToTextWidth(r, 13) + IntToTextWidth(ae.first, 13) + IntToTextWidth(ae.second, 13) +
                      IntToTextWidth(ae.first + ae.second, 15) + "   " + label);
    ++rows;
  }
  p.CommandResults[1] = rows;
  ReportLine(p, MakeDashes(63));
  AppendToLog(p, "N " + NetNumber(net) + " INFOMULNET " + NetNumber(net) + " (" + IntToText(net.dimen) + ")");
  EndInfoReport(p);
}

}  // namespace tulvo
