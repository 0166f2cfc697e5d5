/*
 * Tallies two-paths and joined pairs from vertex degrees as though no triad were closed, then
 * corrects the tallies in one pass over the triangles. Until that pass has run, the tallies still
 * include closed triads, so nothing may be read from them earlier. Both counters take the network
 * as const and build their own SimplePairs from it; the two command functions turn the counts into
 * vectors or partitions, report lines and a log entry. ComputeTriadicCensus checks that the needed
 * network and partition exist, and the commands rely on that when they dereference the current
 * objects.
 */
#include "analysis/triads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/simplepairs.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

// The type of each triad code 1·[v->u] + 2·[u->v] + 4·[v->w] + 8·[w->v] + 16·[u->w] + 32·[w->u].
constexpr int kTypeOfCode[64] = {1,  2,  2,  3,  2,  4,  6,  8,  2,  6,  5,  7,  3,  8,  7,  11,
                                 2,  6,  4,  8,  5,  9,  9,  13, 6,  10, 9,  14, 7,  14, 12, 15,
                                 2,  5,  6,  7,  6,  9,  10, 14, 4,  9,  9,  12, 8,  13, 14, 15,
                                 3,  7,  8,  11, 7,  12, 14, 15, 8,  14, 13, 15, 11, 15, 15, 16};
// Indexed by type 1 to 16, with entry 0 a filler. The names are padded to one width, so the
// numbers after them line up in the report.
const char* const kTypeName[17] = {"",         " - 003  ", " - 012  ", " - 102  ", " - 021D ", " - 021U ",
                                   " - 021C ", " - 111D ", " - 111U ", " - 030T ", " - 030C ", " - 201  ",
                                   " - 120D ", " - 120U ", " - 120C ", " - 210  ", " - 300  "};
// A mutual pair counts as two arcs, so type 3 has 2 and type 16 has 6. The census report uses this
// as the exponent of the density.
constexpr int kArcsOfType[17] = {0, 0, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 6};
// How many of the 64 triad codes map to each type in kTypeOfCode. The entries add up to 64, so the
// expected counts over all types add up to the number of triples.
constexpr int kFormsOfType[17] = {0, 1, 6, 3, 3, 3, 6, 6, 6, 6, 2, 3, 3, 3, 6, 6, 1};
// One line of the report in model order; ruleAfter marks the last line of a group, after which a
// dashed rule is drawn.
struct ModelRow {
  int type;
  const char* label;
  bool ruleAfter;
};
// Each type from 1 to 16 must occur exactly once: the report loop adds up chi-square row by row
// from this table, so a repeated or dropped type would change the statistic.
const ModelRow kModelRows[16] = {
    {3, "Balance", false},           {16, "Balance", true},         {1, "Clusterability", true},
    {4, "Ranked Clusters", false},   {5, "Ranked Clusters", false}, {9, "Ranked Clusters", false},
    {12, "Ranked Clusters", false},  {13, "Ranked Clusters", true}, {2, "Transitivity", true},
    {14, "Hierarchical Clusters", false}, {15, "Hierarchical Clusters", true}, {6, "Forbidden", false},
    {7, "Forbidden", false},         {8, "Forbidden", false},       {10, "Forbidden", false},
    {11, "Forbidden", false}};


std::string U64Text(uint64_t v) { return std::to_string(v); }

std::string PadLeft(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// The product is formed in 128 bits because it can pass 64 bits before the division: for n =
// 3500000 it is about 4.3e19, while the result, about 7.1e18, fits. The early return keeps n - 1
// and n - 2 from wrapping to huge unsigned values.
u128 Triples(int n) {
  if (n < 3) return 0;
  const u128 a = u128(n), b = u128(n - 1), c = u128(n - 2);
  return a * b * c / 6;
}

}  // namespace

std::array<uint64_t, 17> CountTriadTypes(const Network& net, bool withEmpty) {
  const int n = net.dimen;
  SimplePairs s;
  BuildSimplePairs(net, s);
  // Signed and wide, because the tallies below are corrected by subtraction and a single term may
  // be negative until the triangles are added back.
  std::array<i128, 17> census{};
  // Pairs of neighbours of one centre by the kinds of their pairs with it (1 out, 2 in, 3 mutual).
  i128 open[4][4] = {};
  i128 oneDyad[4] = {};  // by kind of the joined pair: 1 and 2 asymmetric, 3 mutual
  // Every pair of neighbours of v is counted by its two kinds, smaller kind first, so only the
  // upper half of open is used. With 2 out-neighbours and 1 in-neighbour, open[1][1] gains 1 and
  // open[1][2] gains 2, together the 3 pairs of 3 neighbours.
  for (int v = 1; v <= n; ++v) {
    int64_t k[4] = {0, 0, 0, 0};
    for (uint64_t e = s.Begin(v); e < s.End(v); ++e) ++k[SimplePairs::Bits(s.entry[e])];
    for (int a = 1; a <= 3; ++a) {
      open[a][a] += i128(k[a]) * (k[a] - 1) / 2;
      for (int b = a + 1; b <= 3; ++b) open[a][b] += i128(k[a]) * k[b];
    }
  }
  // Of the n - 2 third vertices, Degree(v) - 1 are joined to v and Degree(w) - 1 to w, which
  // leaves n - Degree(v) - Degree(w). A vertex joined to both is taken off twice; the triangle
  // pass adds it back once. In a lone triangle with n = 3 each pair gets 3 - 2 - 2 = -1 here and
  // ends at 0.
  s.ForEachPair([&](int v, int w, uint8_t bits) {
    oneDyad[bits] += i128(n) - s.Degree(v) - s.Degree(w);
  });
  // The kinds are put in ascending order because open was filled only for a <= b.
  auto closeOpen = [&](uint8_t x, uint8_t y) { --open[std::min(x, y)][std::max(x, y)]; };
  ForEachTriangle(s, [&](int, int, int, uint8_t vu, uint8_t vw, uint8_t uw) {
    // The three bit pairs fit the code of kTypeOfCode directly. The cycle v -> u -> w -> v has vu
    // = 1, vw = 2, uw = 1, so its code is 1 + 8 + 16 = 25, which is type 10.
    ++census[kTypeOfCode[vu + 4 * vw + 16 * uw]];
    // A triangle was counted as an open pair of neighbours at each of its three corners. Each
    // correction needs the bits as that corner sees them, hence the swaps for u and w.
    closeOpen(vu, vw);
    closeOpen(SwapPairBits(vu), uw);
    closeOpen(SwapPairBits(vw), SwapPairBits(uw));
    // The bits may be seen from the other end than in ForEachPair, so kinds 1 and 2 can be off
    // individually; only their sum is used, and that is right.
    ++oneDyad[vu];
    ++oneDyad[vw];
    ++oneDyad[uw];
  });
  // The third pair is unjoined, so its part of the code is 0. Two out-neighbours give code 1 + 4 =
  // 5, type 4; one out and one in give 1 + 8 = 9, type 6.
  for (int a = 1; a <= 3; ++a)
    for (int b = a; b <= 3; ++b) census[kTypeOfCode[a + 4 * b]] += open[a][b];
  census[2] += oneDyad[1] + oneDyad[2];
  census[3] += oneDyad[3];
  std::array<uint64_t, 17> out{};
  u128 sum = 0;
  for (int t = 2; t <= 16; ++t) {
    out[size_t(t)] = uint64_t(census[size_t(t)]);
    sum += u128(census[size_t(t)]);
  }
  // Must come last, as it takes all the other types from the number of triples.
  if (withEmpty && n <= kTriadCensusVertexLimit) out[1] = uint64_t(Triples(n) - sum);
  return out;
}

// First counts all two-paths through each vertex by products of neighbour counts, then removes
// those whose ends are joined. The vector groups must hold at least n + 1 entries, with entry 0
// ignored.
BrokerageCounts CountBrokerageRoles(const Network& net, const std::vector<int>& groups) {
  const int n = net.dimen;
  SimplePairs s;
  BuildSimplePairs(net, s);
  // Groups as dense numbers 0..g-1.
  std::vector<int> values(groups.begin() + 1, groups.begin() + 1 + n);
  // Sorting and removing duplicates lets a group's rank serve as an array index whatever its
  // value: groups 7, 3, 7 become 1, 0, 1.
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::vector<int> g(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v)
    g[size_t(v)] = int(std::lower_bound(values.begin(), values.end(), groups[size_t(v)]) - values.begin());
  BrokerageCounts r;
  for (auto& role : r.role) role.assign(size_t(n) + 1, 0);
  // The order is that of the role array in BrokerageCounts and of the partition names in
  // BrokerageCommand; all three must change together.
  enum { Coordinator, Itinerant, Representative, Gatekeeper, Liaison };
  // Kept across the vertices and cleared only at the groups just touched, so the work per vertex
  // follows its degree and not the number of groups.
  std::vector<int64_t> inOfGroup(values.size() + 1, 0);
  for (int m = 1; m <= n; ++m) {
    const int gm = g[size_t(m)];
    // A and B count the in- and out-neighbours of m, a and b those in m's own group, M the mutual
    // neighbours and Mg those in m's group. A mutual neighbour would pair with itself as x -> m ->
    // x, which is no path between two vertices, so M and Mg are needed to take these out.
    int64_t A = 0, B = 0, a = 0, b = 0, M = 0, Mg = 0;
    for (uint64_t e = s.Begin(m); e < s.End(m); ++e) {
      const uint8_t bits = SimplePairs::Bits(s.entry[e]);
      const int gx = g[size_t(SimplePairs::Other(s.entry[e]))];
      if (bits & kPairIn) {
        ++A;
        ++inOfGroup[size_t(gx)];
        if (gx == gm) ++a;
      }
      if (bits & kPairOut) {
        ++B;
        if (gx == gm) ++b;
      }
      if (bits == kPairMutual) {
        ++M;
        if (gx == gm) ++Mg;
      }
    }
    int64_t S = 0;  // ordered pairs (in-neighbour, out-neighbour) of one group, a vertex with itself included
    for (uint64_t e = s.Begin(m); e < s.End(m); ++e)
      if (SimplePairs::Bits(s.entry[e]) & kPairOut) S += inOfGroup[size_t(g[size_t(SimplePairs::Other(s.entry[e]))])];
    for (uint64_t e = s.Begin(m); e < s.End(m); ++e) inOfGroup[size_t(g[size_t(SimplePairs::Other(s.entry[e]))])] = 0;
    r.role[Coordinator][size_t(m)] = a * b - Mg;
    r.role[Representative][size_t(m)] = a * (B - b);
    r.role[Gatekeeper][size_t(m)] = (A - a) * b;
    // S - a * b leaves the same-group pairs outside m's group, and M - Mg of those pair a vertex
    // with itself. Take in-neighbours of groups 1 and 2, the second also an out-neighbour, and
    // another out-neighbour of group 1, with m in group 0: S = 2 and M = 1, so there is 1
    // itinerant path, and the liaison line gives 2 * 2 - 2 = 2.
    r.role[Itinerant][size_t(m)] = (S - a * b) - (M - Mg);
    // No self-pair correction is needed: such pairs are in the product and in S - a * b alike and
    // cancel.
    r.role[Liaison][size_t(m)] = (A - a) * (B - b) - (S - a * b);
  }
  // The two-paths whose ends are joined are no brokerage: take them off again.
  auto close = [&](int x, int m, int y) {
    const int gx = g[size_t(x)], gm = g[size_t(m)], gy = g[size_t(y)];
    int role;
    // After the all-equal and all-different cases, exactly two of the three groups agree, so the
    // remaining tests only need to find which two. The classification must match the formulas
    // above, or a path would be taken from a role that never counted it.
    if (gx == gm && gm == gy)
      role = Coordinator;
    else if (gx != gm && gm != gy && gx != gy)
      role = Liaison;
    else if (gx == gy)
      role = Itinerant;
    else
      role = gm == gx ? Representative : Gatekeeper;
    --r.role[size_t(role)][size_t(m)];
  };
  // Through centre m with the pairs m-x and m-y seen from m: the paths x -> m -> y and y -> m -> x.
  auto paths = [&](int m, int x, int y, uint8_t mx, uint8_t my) {
    // Both tests can hold: with two mutual pairs the centre loses a path in each direction, and
    // with two outgoing arcs it loses none.
    if ((mx & kPairIn) && (my & kPairOut)) close(x, m, y);
    if ((my & kPairIn) && (mx & kPairOut)) close(y, m, x);
  };
  ForEachTriangle(s, [&](int v, int u, int w, uint8_t vu, uint8_t vw, uint8_t uw) {
    paths(v, u, w, vu, vw);
    paths(u, v, w, SwapPairBits(vu), uw);
    paths(w, v, u, SwapPairBits(vw), SwapPairBits(uw));
  });
  return r;
}

namespace {

void CensusCommand(Program& p, bool withModels) {
  Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  const int N = net.oznaka_tabele;
  BeginReport(p, "Triadic Census " + net.vsebina);
  const bool large = n > kTriadCensusVertexLimit;
  std::array<uint64_t, 17> census = CountTriadTypes(net, true);
  uint64_t sum = 0;
  for (int t = 2; t <= 16; ++t) sum += census[size_t(t)];
  double a = 0;
  // The total is in arcs, an edge being two, to match the n(n - 1) ordered pairs it is divided by.
  ForEachLine(net, [&](LineRef, const Line& l) {
    if (l.i != l.j) a += l.edge ? 2 : 1;
  });
  // A network of fewer than two vertices has no pairs: its density is taken as 0 (every triple count is 0).
  const double density = n >= 2 ? a / n / (n - 1) : 0.0;
  double expected[17] = {};
  double expectedSum = 0;
  for (int t = 2; t <= 16; ++t) {
    const int k = kArcsOfType[t];
    // The chance of one given pattern with k arcs present and 6 - k absent; times the number of
    // triples and the patterns of the type it gives the expected count. For n = 4 and density 0.5
    // type 2 gets 4 / 64 * 6 = 0.375.
    const double pk = std::pow(density, k), qk = std::pow(1 - density, 6 - k);
    // The power of the larger base is multiplied in first and the other only after n(n - 1), which
    // affects just the size and rounding of the partial products.
    const double firstPower = density > 0.5 ? pk : qk, secondPower = density > 0.5 ? qk : pk;
    double e = double(n) * firstPower * double(n - 1) * secondPower * double(n - 2) / 6;
    // For n = 1 the product would come out as negative zero.
    if (n < 3) e = 0;
    expected[t] = e * kFormsOfType[t];
    expectedSum += expected[t];
  }
  if (!large) {
    // Taken by subtraction, like the observed count, so that both columns add up to the same
    // number of triples.
    expected[1] = double(Triples(n)) - expectedSum;
  } else {
    expected[1] = 0;
    census[1] = 0;
  }
  for (int t = 1; t <= 16; ++t) p.CommandResults[t] = double(census[size_t(t)]);

  kazvec observed = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, 16);
  for (int t = 1; t <= 16; ++t) observed->p[size_t(t)] = double(census[size_t(t)]);
  observed->vsebina = IntToText(observed->oznaka_tabele) + ". Triadic Census of N" + IntToText(N) + " (16)";
  kazvec exp = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, 16);
  for (int t = 1; t <= 16; ++t) exp->p[size_t(t)] = expected[t];
  exp->vsebina = IntToText(exp->oznaka_tabele) + ". Expected Triadic Census of N" + IntToText(N) + " (16)";

  const std::string rule(withModels ? 106 : 80, '-');
  ReportLine(p, rule);
  ReportLine(p, std::string("   Type    Number of triads (ni)            Expected (ei)             (ni-ei)/ei") +
                    (withModels ? "     Model" : ""));
  ReportLine(p, rule);
  // A single expected count of zero, or an uncounted type 1, drops the whole chi-square block
  // below.
  bool chiDefined = !large;
  double chi = 0, smallest = InfiniteReal;
  int smallCells = 0;
  for (int row = 0; row < 16; ++row) {
    const int t = withModels ? kModelRows[row].type : row + 1;
    if (!(large && t == 1)) {
      const double ni = double(census[size_t(t)]), ei = expected[t];
      std::string ratio;
      if (ei == 0) {
        ratio = "                     ??";
        chiDefined = false;
      } else {
        ratio = RealToText((ni - ei) / ei, 23, 2);
        // This is (ni - ei) squared over ei, written to reuse the ratio: 12 observed against 8
        // expected adds 0.5 * 4 = 2.
        chi += (ni - ei) / ei * (ni - ei);
      }
      if (ei < 5) ++smallCells;
      smallest = std::min(smallest, ei);
      ReportLine(p, IntToTextWidth(t, 4) + kTypeName[t] + PadLeft(U64Text(census[size_t(t)]), 20) + " " +
                        RealToText(ei, 23, 2) + " " + ratio + "     " + (withModels ? kModelRows[row].label : ""));
    }
    // Outside the test above, so the rule is drawn even when the row of type 1 is left out.
    if (withModels && kModelRows[row].ruleAfter) ReportLine(p, rule);
  }
  ReportLine(p, rule);
  if (chiDefined) {
    // The highest bound is tested first, so 31 gets two stars and not one.
    std::string stars = chi > 37.7 ? "***" : chi > 30.6 ? "**" : chi > 25 ? "*" : "";
    ReportLine(p, " Chi-Square: " + RealToText(chi, 0, 4) + stars);
    // The divisor 16 holds because this is reached only when every type had a row.
    ReportLine(p, " " + IntToText(smallCells) + " cells (" + RealToText(smallCells / 16.0 * 100, 0, 2) +
                      "%) have expected frequencies less than 5.");
    ReportLine(p, " The minimum expected cell frequency is " + RealToText(smallest, 0, 2) + ".");
  }
  if (large) ReportLine(p, " Number of triads: 1 - 003 cannot be computed since the number is too large.");
  ReportLine(p, "");
  AppendToLog(
      p, "N " + IntToText(N) + " TRIADS " + IntToText(N) + " " + (withModels ? "1" : "2") + " (" + IntToText(n) + ")");
  EndReport(p);
}

void BrokerageCommand(Program& p) {
  Network& net = *p.nets.CurrentNetwork;
  clu1& groups = *p.Partitions.CurrentPartition;
  const int n = net.dimen;
  // The input's number is read before the loop below hands the current-partition slot to
  // NewPartition.
  const int N = net.oznaka_tabele, C = groups.oznaka_tabele;
  BeginReport(p, "Brokerage Roles");
  BrokerageCounts counts = CountBrokerageRoles(net, groups.p);
  // A count of kMissingClass or more would read as a missing class.
  for (const auto& role : counts.role)
    for (int v = 1; v <= n; ++v)
      if (role[size_t(v)] >= kMissingClass) {
        // All roles are checked before the first partition is made, so a refusal leaves no partial
        // set of results, and the opened report is still closed.
        ShowWarning(p.dialogs, "Vertex " + IntToText(v) + " has too many brokerage roles to be stored in a partition!");
        EndReport(p);
        return;
      }
  const char* const names[5] = {"Coordinators in N", "Itinerant brokers in N", "Representatives in N",
                                "Gatekeepers in N", "Liaisons in N"};
  kazclu last = nullptr;
  for (int r = 0; r < 5; ++r) {
    kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
    // The narrowing to int relies on the check above, which has bounded every count by
    // kMissingClass.
    for (int v = 1; v <= n; ++v) part->p[size_t(v)] = int(counts.role[size_t(r)][size_t(v)]);
    part->vsebina = IntToText(part->oznaka_tabele) + ". " + names[r] + IntToText(N) + " according to C" + IntToText(C) +
                    " (" + IntToText(n) + ")";
    last = part;
  }
  AppendToLog(p, "C " + IntToText(last->oznaka_tabele) + " BROKERAGE " + IntToText(N) + " " + IntToText(C) + " (" +
                     IntToText(n) + ")");
  EndReport(p);
}

}  // namespace

// Does nothing without a current network. In brokerage mode ask and withModels are ignored; in
// census mode the answer to the question replaces the withModels passed in.
void ComputeTriadicCensus(Program& p, bool brokerage, bool ask, bool withModels) {
  if (!p.nets.CurrentNetwork) return;
  if (brokerage) {
    if (!p.Partitions.CurrentPartition || p.Partitions.CurrentPartition->dimen != p.nets.CurrentNetwork->dimen) {
      ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
      return;
    }
    BrokerageCommand(p);
    return;
  }
  if (ask) withModels = AskYesNo(p.dialogs, "Report with models?");
  CensusCommand(p, withModels);
}

}  // namespace tulvo
