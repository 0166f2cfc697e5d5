// Scale-free random networks: from an initial Erdos-Renyi graph the network grows line by line; a new
// vertex joins with probability 1/avg (2/avg undirected) before each line, and the ends of a line are
// the tail (alpha) or the head (beta) of a uniformly chosen earlier line, or a uniform vertex. The lines
// are kept as a compact array of pairs whose size is fixed from the expected number of lines; an attempt
// that would overflow it is abandoned and repeated. The network is built once, at the end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/logline.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/growth.h"
#include "transform/random.h"
#include "transform/randombuild.h"

namespace tulvo {

using namespace randomnet;

namespace {

struct ScaleFree {
  Program& p;
  int kind, mode, nv, nl, n0;
  double avg, p0, alpha, beta;
  int64_t capacity = 0;
  // Entries 2l and 2l + 1: the first and second end of line l (0-based). From the line pools' memory, in
  // large pages where the system has them: the growth's writes then take few page faults.
  std::vector<int32_t, PoolAllocator<int32_t>> pairs;

  int64_t Count() const { return int64_t(pairs.size() / 2); }

  // With probability alpha the first end, with beta the second end of a uniformly drawn line, else a
  // uniform vertex of 1..i. Without any line yet the uniform vertex is taken in every case.
  int ChooseEnd(int i) {
    const double x = p.random.NextReal();
    const int64_t c = Count();
    if (c > 0 && x < alpha) return pairs[size_t(2 * int64_t(p.random.Next(uint32_t(c))))];
    if (c > 0 && x < alpha + beta) return pairs[size_t(2 * int64_t(p.random.Next(uint32_t(c))) + 1)];
    return int(p.random.Next(uint32_t(i))) + 1;
  }

  bool Attempt();
};

const char* const kReportTitles[4] = {"", " Directed scale free random network generator",
                                      " Undirected scale free random network generator",
                                      " Acyclic scale free random network generator"};
const char* const kTitles[4] = {"", "Directed Scale free random network", "Undirected Scale free random network",
                                "Acyclic scale free random network"};

bool ScaleFree::Attempt() {
  const int g = kind == 2 ? 2 : 1;
  BeginReport(p, kReportTitles[kind]);
  pairs.clear();
  if (nv < InfiniteInt) ReportLine(p, " Maximum number of vertices: " + IntToText(nv));
  if (nl < InfiniteInt) ReportLine(p, " Maximum number of lines: " + IntToText(nl));
  ReportLine(p, " Average degree of vertices: " + RealToText(avg, 0, 5));
  ReportLine(p, " Initial Erdos-Renyi graph - number of vertices: " + IntToText(n0));
  ReportLine(p, " Initial Erdos-Renyi graph - probability of lines: " + RealToText(p0, 0, 7));
  ReportLine(p, " Alpha: " + RealToText(alpha, 0, 7));
  ReportLine(p, " Beta: " + RealToText(beta, 0, 7));

  // The initial graph on 1..n0.
  const double bound = kind == 3 ? 2 * p0 : p0;
  const int lastRow = kind == 1 ? n0 : n0 - 1;
  for (int j = 1; j <= lastRow; ++j) {
    for (int t = kind == 1 ? 1 : j + 1; t <= n0; ++t) {
      if (t == j) continue;
      const double u = p.random.NextReal();
      if (!(u < bound)) continue;
      if (Count() >= capacity) {
        ReportLine(p, " Number of lines exceeded " + Int64ToText(capacity) +
                          " already when generating initial Erdos-Renyi graph. Next try.");
        return false;
      }
      const bool reversed = kind == 3 && beta > 0;
      pairs.push_back(reversed ? t : j);
      pairs.push_back(reversed ? j : t);
    }
  }

  // Growth.
  int i = n0;
  const int64_t secondEndDraws = CurrentGrowthLimits().secondEndDraws;
  while (Count() < nl && i <= nv) {
    const int64_t count = Count();
    if (count % 500000 == 0) ReportLine(p, IntToTextWidth(count, 10) + " lines generated.");
    if (count >= capacity) {
      ReportLine(p, " Number of lines exceeded " + Int64ToText(capacity) + ". Next try!");
      return false;
    }
    const double r = p.random.NextReal();
    if (double(g) / avg > r) ++i;
    // A line needs two vertices: with one only, the next vertex joins first.
    if (i == 1) i = 2;
    int first = mode == 1 ? ChooseEnd(i) : i;
    int second = ChooseEnd(i);
    // A second end that keeps equal to the first this many times running cannot be found (every line
    // end that can be drawn is that vertex): the attempt is given up instead of drawing for ever.
    for (int64_t draws = 1; second == first; ++draws) {
      if (draws == secondEndDraws) {
        ReportLine(p, " No second end of a line differs from its first end. Next try!");
        return false;
      }
      second = ChooseEnd(i);
    }
    if (first > second) {
      if (kind == 2 || (kind == 3 && alpha > 0)) std::swap(first, second);
    } else if (first < second) {
      if (kind == 3 && beta > 0) std::swap(first, second);
    }
    pairs.push_back(first);
    pairs.push_back(second);
  }
  if (i > nv) {
    // The line of the vertex beyond the limit is dropped.
    i = nv;
    pairs.resize(pairs.size() - 2);
  }

  Network& net = StartNetwork(p, i, 0, true);
  const int64_t count = Count();
  ReportLine(p, " -----------------------------------");
  ReportLine(p, " Final number of vertices: " + IntToText(i));
  ReportLine(p, " Final number of lines: " + Int64ToText(count));
  ReportLine(p, " Final average degree of vertices: " + RealToText(double(g) * double(count) / i, 0, 8));
  ReportLine(p, " Wait: generating network...");
  net.ReserveLines(size_t(count));
  for (int64_t l = 0; l < count; ++l) AppendLine(net, pairs[size_t(2 * l)], pairs[size_t(2 * l + 1)], kind == 2);
  FinishLines(net);
  decltype(pairs)().swap(pairs);

  const std::string number = IntToText(net.oznaka_tabele);
  net.vsebina = number + ". " + kTitles[kind] + " (" + IntToText(i) + ")";
  AppendToLog(p, "N " + number + " SCALEF  [" + IntToText(kind) + " " + IntToText(mode) + " " + IntToText(nv) + " " +
                     IntToText(nl) + " " + IntToText(n0) + " " + LogReal(avg, 0, 5) + " " + LogReal(p0, 0, 5) +
                     " " + LogReal(alpha, 0, 5) + " " + LogReal(beta, 0, 5) + "] (" + IntToText(i) + ")");
  EndReport(p);
  return true;
}

}  // namespace

bool GenerateScaleFreeWithRetries(Program& p, int kind, int mode, int nv, int nl, int n0, double avg, double p0,
                                  double alpha, double beta) {
  // What the front end never passes but a macro line can hold.
  auto refuse = [&p](const std::string& text) {
    p.dialogs.Information(text);
    return false;
  };
  if (kind < 1 || kind > 3) return refuse("Kind of scale free network must be 1, 2 or 3!");
  if (nv >= InfiniteInt && nl >= InfiniteInt)
    return refuse("Constraint must be set to number of vertices or/and number of lines!");
  if (nv < 1 || nl < 1) return refuse("Maximum numbers of vertices and lines must be positive!");
  if (!(avg > 0)) return refuse("Average degree of vertices must be above 0!");
  if (n0 < 1 || n0 > nv) return refuse("Initial Erdos-Renyi graph: number of vertices must be between 1 and " +
                                       IntToText(nv) + "!");
  if (!(p0 >= 0)) return refuse("Initial probability of lines cannot be negative!");
  if (kind == 3 && alpha > 0 && beta > 0)
    return refuse("Acyclic scale free network: Alpha and Beta cannot both be positive!");

  ScaleFree sf{p, kind, mode, nv, nl, n0, avg, p0, alpha, beta};
  const double g = kind == 2 ? 2 : 1;
  if (nv < InfiniteInt) {
    const double e1 = double(nv) / g * avg;
    const double e0 = double(n0) * (double(n0) - 1) / g * p0;
    const double m = std::nearbyint(e1 + 3 * std::sqrt(e1) + e0 + 3 * std::sqrt(e0));
    sf.capacity = m < double(nl) ? int64_t(m) : nl;
  } else {
    sf.capacity = nl;
  }
  const uint64_t vertices = uint64_t(std::min<int64_t>(nv, int64_t(n0) + sf.capacity + 1));
  if (!RoomFor(p, vertices, uint64_t(sf.capacity), uint64_t(sf.capacity) * 8)) return false;
  sf.pairs.reserve(size_t(2 * std::min<int64_t>(sf.capacity, int64_t(1) << 28)));

  for (int attempt = 1; attempt <= 100; ++attempt)
    if (sf.Attempt()) return true;
  ShowWarning(p.dialogs, "Generation not successful!");
  EndReport(p);
  return false;
}

}  // namespace tulvo
