#include "analysis/centrality.h"

#include <algorithm>
#include <cmath>

#include "model/logline.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

std::string Num(int64_t v) { return IntToText(v); }
std::string SizeTail(const Network& net) {
  std::string tail = "N";
  tail += Num(net.oznaka_tabele);
  return tail + " (" + Num(net.dimen) + ")";
}

// The progress line of the searches that count sources: every 200th (or 2000th) source.
void SourceProgress(Program& p, int s, int n, double start) {
  ReportLine(p, RealToText(double(s) / n * 100, 5, 2) + "% finished. Time spent: " +
                    FormatElapsed(p.clock.Now() - start).substr(0, 50));
}

}  // namespace

BetweennessSweep::BetweennessSweep(const LineWalks& w, int n)
    : w_(w), state_(size_t(n) + 2, State{-1, 0, 0.0, 0.0, 0}), pred_(w.other.size()), order_(size_t(n) + 1) {
  // The predecessors of a vertex are some of the lines that lead to it: room for all of them, in one
  // buffer, vertex by vertex.
  BigArray<uint64_t> count(size_t(n) + 2, 0);
  for (int32_t x : w.other) ++count[size_t(x) + 1];
  for (size_t v = 1; v + 1 < count.size(); ++v) count[v + 1] += count[v];
  for (size_t v = 1; v < count.size(); ++v) state_[v].predStart = count[v];
}

void BetweennessSweep::AddSource(int s, std::vector<double>& bc) {
  const int32_t* other = w_.other.data();
  State* st = state_.data();
  int32_t reached = 0;
  st[s].sigma = 1;
  st[s].dist = 0;
  order_[size_t(reached++)] = s;
  for (int32_t head = 0; head < reached; ++head) {
    const int v = order_[size_t(head)];
    const int32_t next = st[v].dist + 1;
    const double sv = st[v].sigma;
    const uint64_t end = w_.End(v);
    for (uint64_t e = w_.Begin(v); e < end; ++e) {
      if (e + 8 < end) __builtin_prefetch(&st[other[e + 8]]);
      const int x = other[e];
      State& sx = st[x];
      if (sx.dist < 0) {
        order_[size_t(reached++)] = x;
        sx.dist = next;
      }
      if (sx.dist == next) {
        sx.sigma += sv;
        pred_[sx.predStart + sx.predCount++] = v;
      }
    }
  }
  // Path counts beyond the range of a double (long grids have that many shortest paths) are counted
  // again in the wider type; otherwise the counts and their rounding are those of doubles.
  bool overflow = false;
  for (int32_t k = 0; k < reached && !overflow; ++k) overflow = std::isinf(st[order_[size_t(k)]].sigma);
  if (overflow) {
    AddSourceWide(s, reached, bc);
  } else {
    // The vertices leave the stack in the reverse order of the queue.
    for (int32_t k = reached - 1; k >= 0; --k) {
      const int x = order_[size_t(k)];
      const State& sx = st[x];
      const double sigma = sx.sigma, dx = sx.delta;
      const uint64_t b = sx.predStart, e = b + sx.predCount;
      for (uint64_t q = b; q < e; ++q) {
        if (q + 8 < e) __builtin_prefetch(&st[pred_[q + 8]]);
        State& sv = st[pred_[q]];
        sv.delta += sv.sigma / sigma * (1 + dx);
      }
      if (x != s) bc[size_t(x)] += dx;
    }
  }
  // Only what the search touched is reset.
  for (int32_t k = 0; k < reached; ++k) {
    State& sx = st[order_[size_t(k)]];
    sx.dist = -1;
    sx.sigma = 0;
    sx.delta = 0;
    sx.predCount = 0;
  }
}

void BetweennessSweep::AddSourceWide(int s, int32_t reached, std::vector<double>& bc) {
  if (wideSigma_.empty()) {
    wideSigma_.assign(state_.size(), 0.0L);
    wideDelta_.assign(state_.size(), 0.0L);
  }
  // The predecessors found by the search are those of the wide count too: sigma again, in queue order.
  wideSigma_[size_t(s)] = 1;
  for (int32_t k = 1; k < reached; ++k) {
    const int x = order_[size_t(k)];
    const State& sx = state_[size_t(x)];
    long double sum = 0;
    for (uint64_t q = sx.predStart; q < sx.predStart + sx.predCount; ++q) sum += wideSigma_[size_t(pred_[q])];
    wideSigma_[size_t(x)] = sum;
  }
  for (int32_t k = reached - 1; k >= 0; --k) {
    const int x = order_[size_t(k)];
    const State& sx = state_[size_t(x)];
    const long double sigma = wideSigma_[size_t(x)], dx = wideDelta_[size_t(x)];
    for (uint64_t q = sx.predStart; q < sx.predStart + sx.predCount; ++q) {
      const size_t v = size_t(pred_[q]);
      wideDelta_[v] += wideSigma_[v] / sigma * (1 + dx);
    }
    if (x != s) bc[size_t(x)] += double(dx);
  }
  for (int32_t k = 0; k < reached; ++k) {
    const size_t x = size_t(order_[size_t(k)]);
    wideSigma_[x] = wideDelta_[x] = 0;
  }
}

std::string DirectionName(int direction) {
  switch (direction) {
    case DirIn: return "Input";
    case DirOut: return "Output";
    case DirAll: return "All";
    default: return "";
  }
}

void CollectValuedWalks(const Network& net, int dir, ValuedWalks& w) {
  CollectLineWalks(net, dir, WalkOrder::AtPointer, true, w.walks);
  const size_t total = w.walks.line.size();
  w.values.resize(total);
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < total; ++k) {
    if (k + kAhead < total) __builtin_prefetch(&net.line(w.walks.line[k + kAhead]));
    w.values[k] = net.line(w.walks.line[k]).val;
  }
  w.walks.line.clear();
  w.walks.line.shrink_to_fit();
}

InterruptQuestion::InterruptQuestion(Program& p) : p_(p), last_(p.clock.Now()) {}

bool InterruptQuestion::Continue() {
  if (p_.dialogs.Unattended()) return true;
  const double now = p_.clock.Now();
  if (now - last_ <= p_.state.InterruptSeconds / 86400.0) return true;
  const bool yes = p_.dialogs.YesNo("Still want to continue?");
  last_ = p_.clock.Now();
  return yes;
}

bool InterruptQuestion::ContinueUpTo(int64_t done, int64_t bound) {
  return p_.dialogs.Unattended() ? done < bound : Continue();
}

// ---------------------------------------------------------------- betweenness

void ComputeBetweenness(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  BeginReport(p, "Betweenness centrality of " + net.vsebina);
  const double start = p.clock.Now();
  p.CommandResults[1] = -InfiniteInt;
  kazvec result = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  std::vector<double>& bc = result->p;

  LineWalks w;
  CollectLineWalks(net, DirOut, WalkOrder::AtPointer, false, w);
  BetweennessSweep sweep(w, n);
  for (int s = 1; s <= n; ++s) {
    sweep.AddSource(s, bc);
    if (s % 200 == 0) SourceProgress(p, s, n, start);
  }

  if (n > 2) {
    double largest = 0, sum = 0;
    for (int v = 1; v <= n; ++v) {
      double& x = bc[size_t(v)];
      x /= (n - 1);
      x /= (n - 2);
      largest = std::max(largest, x);
      sum += x;
    }
    const double c = (largest * n - sum) / (n - 1);
    p.CommandResults[1] = c;
    const std::string rule(47, '-');
    ReportLine(p, rule);
    ReportLine(p, "Network Betweenness Centralization = " + RealToText(c, 0, 8));
    ReportLine(p, rule);
  }
  EndReport(p);
  result->vsebina = Num(result->oznaka_tabele) + ". Betweenness centrality in " + SizeTail(net);
  AppendToLog(p, "V " + Num(result->oznaka_tabele) + " BETWEEN " + Num(net.oznaka_tabele) + " (" + Num(n) + ")");
}

// ---------------------------------------------------------------- closeness

void ComputeCloseness(Program& p, int direction) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  const std::string name = DirectionName(direction);
  p.CommandResults[1] = -InfiniteInt;
  BeginReport(p, name + " closeness centrality of " + net.vsebina);
  const double start = p.clock.Now();
  kazvec result = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  std::vector<double>& c = result->p;

  LineWalks w;
  CollectLineWalks(net, direction, WalkOrder::AtPointer, false, w);
  // Every vertex is a source, so every line in the direction is walked: an arc anywhere is walked.
  bool hasArc = false;
  ForEachLine(net, [&](LineRef, const Line& L) { hasArc |= !L.edge; });
  bool connected = true;
  std::vector<double> sums(size_t(n) + 1, 0.0);
  BreadthFirstSearch search(n);
  for (int s = 1; s <= n; ++s) {
    search.Run(w, s, 0);
    double sum = 0;
    for (int32_t k = 1; k < search.reached; ++k) sum += search.dist[size_t(search.order[size_t(k)])];
    sums[size_t(s)] = sum;
    c[size_t(s)] = search.reached - 1;
    if (search.reached < n) connected = false;
    search.Reset();
    if (s % 200 == 0) SourceProgress(p, s, n, start);
  }
  double largest = 0, total = 0;
  for (int s = 1; s <= n; ++s) {
    const double r = c[size_t(s)];
    c[size_t(s)] = r > 0 ? r * (r + 1) / (sums[size_t(s)] * n) : 0;
    largest = std::max(largest, c[size_t(s)]);
    total += c[size_t(s)];
  }
  if (n > 2) {
    if (connected) {
      const std::string rule(52, '-');
      ReportLine(p, rule);
      double cz;
      if (hasArc && direction != DirAll)
        cz = (largest * n - total) / (n - 1);
      else
        cz = (largest * n - total) / (double(n - 1) / (2 * n - 3) * (n - 2));
      p.CommandResults[1] = cz;
      ReportLine(p, "Network " + name + " Closeness Centralization = " + RealToText(cz, 0, 8));
      ReportLine(p, rule);
    } else {
      const std::string rule(88, '-');
      ReportLine(p, rule);
      ReportLine(p, direction == DirAll
                        ? "Closeness Centralization cannot be computed since the network is not weakly connected!"
                        : "Closeness Centralization cannot be computed since the network is not strongly connected!");
      ReportLine(p, rule);
    }
  }
  EndReport(p);
  result->vsebina = Num(result->oznaka_tabele) + ". " + name + " closeness centrality in " + SizeTail(net);
  AppendToLog(p, "V " + Num(result->oznaka_tabele) + " CLOSE " + Num(net.oznaka_tabele) + " [" + Num(direction) +
                     "] (" + Num(n) + ")");
}

// ---------------------------------------------------------------- influence domains

void ComputeInfluenceDomains(Program& p, int direction, int maxDistance) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  std::string label = DirectionName(direction);
  if (maxDistance > 0) label += " [" + Num(maxDistance) + "]";
  BeginReport(p, label + " influence domain");
  const double start = p.clock.Now();
  kazclu sizes = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  kazvec normalised = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  kazvec average = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);

  LineWalks w;
  CollectLineWalks(net, direction, WalkOrder::AtPointer, false, w);
  BreadthFirstSearch search(n);
  for (int s = 1; s <= n; ++s) {
    search.Run(w, s, maxDistance);
    double sum = 0;
    for (int32_t k = 1; k < search.reached; ++k) sum += search.dist[size_t(search.order[size_t(k)])];
    const int size = search.reached - 1;
    search.Reset();
    sizes->p[size_t(s)] = size;
    average->p[size_t(s)] = size < 1 ? p.state.ZeroDivZeroResult : sum / size;
    // A network of one vertex has no other vertex to reach: 0 / 0.
    normalised->p[size_t(s)] = n > 1 ? double(size) / (n - 1) : kMissingValue;
    if (s % 2000 == 0) SourceProgress(p, s, n, start);
  }
  EndReport(p);
  const std::string tail = " domain in " + SizeTail(net);
  sizes->vsebina = Num(sizes->oznaka_tabele) + ". Size of " + label + tail;
  normalised->vsebina = Num(normalised->oznaka_tabele) + ". Normalized Size of " + label + tail;
  average->vsebina = Num(average->oznaka_tabele) + ". Average distance from " + label + tail;
  AppendToLog(p, "C " + Num(sizes->oznaka_tabele) + " INFLDOM " + Num(net.oznaka_tabele) + " [" + Num(maxDistance) +
                     "," + Num(direction) + "] (" + Num(n) + ")");
}

}  // namespace tulvo
