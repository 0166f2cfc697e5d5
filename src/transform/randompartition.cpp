// Random networks whose degrees are the classes of partitions: out- or in-degrees with arcs to uniformly
// drawn vertices, and undirected or directed networks by random pairing of degree stubs.
#include <cstdint>
#include <vector>

#include "model/logline.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/random.h"
#include "transform/randombuild.h"

namespace tulvo {

using namespace randomnet;

namespace {

// The sum of the classes, or -1 when a class is negative or missing: such classes are no degrees.
int64_t DegreeSum(const clu1& c) {
  // Summed in 64 bits, since classes that each fit an int can add up beyond one. A partition of
  // zeros, or one without vertices, gives 0, which is valid, so callers test for a negative result
  // only.
  int64_t sum = 0;
  for (int v = 1; v <= c.dimen; ++v) {
    const int k = c.p[size_t(v)];
    if (k < 0 || k >= kMissingClass) return -1;
    sum += k;
  }
  return sum;
}

void Swap(std::vector<int>& a, int64_t x, int64_t y) { std::swap(a[size_t(x)], a[size_t(y)]); }

}  // namespace

// Arcs are always drawn outwards: vertex i gets as many as its class says, each to a random other
// vertex. The input variant draws the same way and then turns every arc round, so only one drawing
// routine is needed.
bool MakeRandomNetworkByPartition(Program& p, bool output, bool simple) {
  if (!p.Partitions.CurrentPartition) return false;
  const clu1& c = *p.Partitions.CurrentPartition;
  const int n = c.dimen;
  if (simple) {
    for (int v = 1; v <= n; ++v) {
      // A simple network has no loops and no repeated arcs, so a vertex can reach at most the n -
      // 1 others. With n = 5 a class of 4 passes and 5 is refused; without this check the search
      // for a further distinct head could not succeed.
      if (c.p[size_t(v)] > n - 1) {
        p.dialogs.Information("Number in partition too large!");
        return false;
      }
    }
  }
  const int64_t sum = DegreeSum(c);
  if (sum < 0) {
    p.dialogs.Information("Partition cannot represent degrees of vertices!");
    return false;
  }
  // On a single vertex no other vertex can be drawn.
  if (n == 1 && sum > 0) {
    p.dialogs.Information("Number in partition too large!");
    return false;
  }
  if (!RoomFor(p, uint64_t(n), uint64_t(sum), simple ? uint64_t(n) * sizeof(int) : 0)) return false;

  BeginReport(p, "Generating random network...");
  p.random.Randomize(p.clock);
  Network& net = StartNetwork(p, n, 0, false);
  net.ReserveLines(size_t(sum));
  // Filled with 0, which is no vertex number, so no head counts as reached at the start. Because
  // the mark is the tail's own number, moving on to the next i needs no clearing.
  std::vector<int> stamp(simple ? size_t(n) + 1 : 0, 0);  // stamp[t] == i: the arc i -> t is there
  for (int i = 1; i <= n; ++i) {
    AppendRandomArcsFrom(p, net, i, c.p[size_t(i)], simple, stamp);
  }
  FinishLines(net);
  EndReport(p);
  // After the reversal an arc i -> t runs t -> i, so the class of i counts the arcs entering it.
  if (!output) ReverseAllArcs(net);
  const std::string number = IntToText(net.oznaka_tabele);
  const std::string part = IntToText(c.oznaka_tabele);
  net.vsebina = number + ". " + (simple ? "Simple " : "") + "Random network - " + (output ? "Output " : "Input ") +
                "degrees defined by C" + part + " (" + IntToText(n) + ")";
  AppendToLog(p, "N " + number + " RNDNP " + part + " " + (output ? "1" : "0") + " " + (simple ? "TRUE" : "FALSE") +
                     " (" + IntToText(n) + ")");
  return true;
}

// Each vertex is written into an array as many times as its class, the entries are shuffled, and
// neighbouring entries are joined. Pairs are not compared, so loops and repeated edges can occur.
bool MakeRandomUndirectedByPartition(Program& p) {
  if (!p.Partitions.CurrentPartition) return false;
  const clu1& c = *p.Partitions.CurrentPartition;
  const int n = c.dimen;
  const int64_t a = DegreeSum(c);
  // Every edge uses up two stubs, so an odd sum cannot be paired completely.
  if (a < 0 || a % 2 != 0) {
    p.dialogs.Information("Partition cannot represent degrees of vertices!");
    return false;
  }
  if (!RoomFor(p, uint64_t(n), uint64_t(a / 2), uint64_t(a) * sizeof(int))) return false;

  BeginReport(p, "Undirected random network with given degree distribution");
  // Stubs occupy positions 1..a and entry 0 stays unused, so pair q lies at 2q - 1 and 2q.
  std::vector<int> stubs(size_t(a) + 1, 0);
  int64_t at = 1;
  for (int v = 1; v <= n; ++v)
    for (int s = 0; s < c.p[size_t(v)]; ++s) stubs[size_t(at++)] = v;
  const int64_t half = a / 2;
  // Step k swaps both members of pair k with members of later pairs, odd positions with odd and
  // even with even. With half = 3 and k = 1 the draws are 0 or 1, so position 1 trades with 3 or 5
  // and position 2 with 4 or 6. The loop ends at half - 1 because the last pair has no later one
  // and the draw would have an empty range.
  for (int64_t k = 1; k <= half - 1; ++k) {
    const int64_t b = p.random.Next(uint32_t(half - k));
    Swap(stubs, 2 * k - 1, 2 * (k + b) + 1);
    const int64_t d = p.random.Next(uint32_t(half - k));
    Swap(stubs, 2 * k, 2 * (k + d + 1));
  }
  Network& net = StartNetwork(p, n, 0, true);
  net.ReserveLines(size_t(half));
  for (int64_t q = 1; q <= half; ++q) AppendLine(net, stubs[size_t(2 * q - 1)], stubs[size_t(2 * q)], true);
  FinishLines(net);
  EndReport(p);
  const std::string number = IntToText(net.oznaka_tabele);
  const std::string part = IntToText(c.oznaka_tabele);
  net.vsebina = number + ". Undirected random network with degrees defined by C" + part + " (" + IntToText(n) + ")";
  AppendToLog(p, "N " + number + " RNDNPUN " + part + " (" + IntToText(n) + ")");
  return true;
}

// The classes of c1 become in-degrees and those of c2 out-degrees. The sums must agree because
// every arc takes one stub of each sort.
bool MakeRandomDirectedByPartitions(Program& p, clu1& c1, clu1& c2) {
  if (c1.dimen != c2.dimen) {
    ShowWarning(p.dialogs, "Select two partitions of same dimensions first!");
    return false;
  }
  const int n = c1.dimen;
  const int64_t a = DegreeSum(c1);
  if (a < 0 || a != DegreeSum(c2)) {
    p.dialogs.Information("Partitions cannot represent input and output degrees of vertices!");
    return false;
  }
  if (!RoomFor(p, uint64_t(n), uint64_t(a), 2 * uint64_t(a) * sizeof(int))) return false;

  BeginReport(p, "Directed random network with given input and output degree distributions");
  // In-stubs at the odd positions, out-stubs at the even ones.
  std::vector<int> stubs(size_t(2 * a) + 1, 0);
  int64_t odd = 1, even = 2;
  for (int l = 1; l <= n; ++l) {
    for (int s = 0; s < c1.p[size_t(l)]; ++s, odd += 2) stubs[size_t(odd)] = l;
    for (int s = 0; s < c2.p[size_t(l)]; ++s, even += 2) stubs[size_t(even)] = l;
  }
  // Both swaps move by an even distance, so in-stubs stay at odd positions and out-stubs at even
  // ones. The arcs built below rely on this to give each vertex its degrees in the right
  // direction.
  for (int64_t l = 1; l <= a - 1; ++l) {
    const int64_t x = p.random.Next(uint32_t(a - l));
    Swap(stubs, 2 * l - 1, 2 * (l + x) + 1);
    const int64_t y = p.random.Next(uint32_t(a - l));
    Swap(stubs, 2 * l, 2 * (l + y + 1));
  }
  Network& net = StartNetwork(p, n, 0, true);
  net.ReserveLines(size_t(a));
  // The even entry, an out-stub, is the tail and the odd entry before it the head.
  for (int64_t l = 1; l <= a; ++l) AppendLine(net, stubs[size_t(2 * l)], stubs[size_t(2 * l - 1)], false);
  FinishLines(net);
  EndReport(p);
  const std::string number = IntToText(net.oznaka_tabele);
  const std::string in = IntToText(c1.oznaka_tabele), out = IntToText(c2.oznaka_tabele);
  net.vsebina = number + ". Directed random network with input degrees defined by C" + in + " and output degrees by C" +
                out + " (" + IntToText(n) + ")";
  AppendToLog(p, "N " + number + " RNDNPINOUT " + in + " " + out + " (" + IntToText(n) + ")");
  return true;
}

// The current partition supplies the in-degrees and the one found by title the out-degrees. Both
// pointers are tested here because the generator takes references.
bool AskMakeRandomDirectedNetwork(Program& p, const std::string& secondTitle, tk::ComboBox& selector) {
  clu1* c1 = p.Partitions.CurrentPartition;
  clu1* c2 = FindPartitionByTitle(p, secondTitle);
  if (!c1 || !c2 || c1->dimen != c2->dimen) {
    ShowWarning(p.dialogs, "Select two partitions of same dimensions first!");
    return false;
  }
  if (!MakeRandomDirectedByPartitions(p, *c1, *c2)) return false;
  // The generator has made the new network current, so its title can be read from there, but only
  // after success.
  AddTitleToSelector(selector, p.nets.CurrentNetwork->vsebina);
  return true;
}

}  // namespace tulvo
