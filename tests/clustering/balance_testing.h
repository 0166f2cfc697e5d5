// Helpers of the balance tests: a run whose clock ticks at every reading (so that every reseeding of
// the random generator gives another sequence), signed networks, and brute-force references that
// compute the errors straight from their definitions over every partition of a small network.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/reportwindow.h"
#include "model/text.h"
#include "run/sessionlog.h"

namespace tulvo::testing {

struct TickingClock : tk::FakeClock {
  uint64_t Ticks() override { return ticks += 7919; }
};

struct BalanceRun {
  tk::ScriptedDialogs dialogs;
  TickingClock clock;
  tk::NoEvents events;
  TempDir dir;
  Application p{dialogs, clock, events};
  BalanceRun() {
    p.state.WorkingDir = dir.path();
    p.state.NetDir = p.state.ExportDir = p.state.MacroDir = p.state.ModelDir = dir.path();
    p.state.LogFile = dir / "log1.log";
    p.Terminate = [](int) {};
    OpenNewSessionLog(p);
  }
  const std::vector<std::string>& Report() const { return p.Form4->Memo1.Lines(); }
  bool Reported(const std::string& line) const {
    return std::find(Report().begin(), Report().end(), line) != Report().end();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : dialogs.shown) out.push_back(b.text);
    return out;
  }
};

struct SL {
  int a, b;
  double value;
  bool edge = false;
};

// A new current network with the lines (arcs from a to b unless edge); rows > 0 makes it 2-mode.
template <class Run>
Network& SignedNetwork(Run& t, int n, const std::vector<SL>& lines, int rows = 0) {
  NewCurrentNetwork(t.p.nets, n, rows);
  Network& net = *t.p.nets.CurrentNetwork;
  net.vsebina = "1. signed (" + IntToText(n) + ")";
  for (const SL& l : lines) AddLine(net, l.a, l.b, 1, 1, l.value, l.edge);
  return net;
}

template <class Run>
clu1& StartPartition(Run& t, const std::vector<int>& classes) {
  kazclu& cur = t.p.Partitions.CurrentPartition;
  NewPartition(t.p, t.p.Partitions.PartitionList, cur, int(classes.size()), true);
  for (size_t v = 0; v < classes.size(); ++v) cur->p[v + 1] = classes[v];
  cur->vsebina = IntToText(cur->oznaka_tabele) + ". start (" + IntToText(cur->dimen) + ")";
  return *cur;
}

// Random signed lines: values from -3 to 3 without 0, arcs and edges, loops now and then.
inline std::vector<SL> RandomSignedLines(std::mt19937& gen, int n, int m, bool loops = true) {
  std::uniform_int_distribution<int> vertex(1, n), value(1, 3), coin(0, 1), loopDie(0, 9);
  std::vector<SL> out;
  while (int(out.size()) < m) {
    int a = vertex(gen), b = vertex(gen);
    if (a == b && !(loops && loopDie(gen) == 0)) continue;
    out.push_back({a, b, double(coin(gen) ? value(gen) : -value(gen)), coin(gen) == 1});
  }
  return out;
}

// Every labelling of n vertices with classes 1..k, in canonical numbering, each once.
inline std::vector<std::vector<int>> AllPartitions(int n, int k) {
  std::set<std::vector<int>> seen;
  std::vector<int> a(size_t(n) + 1, 1);
  for (;;) {
    std::vector<int> c(size_t(n) + 1, 0);
    std::map<int, int> num;
    for (int v = 1; v <= n; ++v) {
      auto it = num.find(a[size_t(v)]);
      if (it == num.end()) it = num.emplace(a[size_t(v)], int(num.size()) + 1).first;
      c[size_t(v)] = it->second;
    }
    seen.insert(c);
    int v = n;
    while (v >= 1 && a[size_t(v)] == k) a[size_t(v--)] = 1;
    if (v < 1) break;
    ++a[size_t(v)];
  }
  return {seen.begin(), seen.end()};
}

inline std::vector<int> Canonical(const std::vector<int>& a, int n) {
  std::vector<int> c(size_t(n) + 1, 0);
  std::map<int, int> num;
  for (int v = 1; v <= n; ++v) {
    auto it = num.find(a[size_t(v)]);
    if (it == num.end()) it = num.emplace(a[size_t(v)], int(num.size()) + 1).first;
    c[size_t(v)] = it->second;
  }
  return c;
}

// Classic balance error from its definition.
inline double ClassicError(const std::vector<SL>& lines, const std::vector<int>& c, double alpha) {
  double neg = 0, pos = 0;
  for (const SL& l : lines) {
    const double m = l.edge ? 2 : 1;
    if (c[size_t(l.a)] == c[size_t(l.b)]) {
      if (l.value < 0) neg += -l.value * m;
    } else if (l.value > 0) {
      pos += l.value * m;
    }
  }
  return alpha * neg + (1 - alpha) * pos;
}

struct RelaxedParams {
  double alpha = 0.5, penalty = 0;
  int nullCount = 0, location = 0;
  bool diagonalPositive = false;
  int rows = 0;                       // 2-mode: the first rows vertices are rows
  std::function<char(int, int)> type;  // prespecified block types; empty: free blocks with null blocks
};

// The total inconsistency of a partition with kr row clusters and kc column clusters (1-mode: kr = kc =
// k), from the definitions: block sums, null blocks by their cost (ties to the first row by row).
inline double RelaxedTotal(const std::vector<SL>& lines, int n, const std::vector<int>& c, int kr, int kc,
                           const RelaxedParams& q) {
  const bool two = q.rows > 0;
  std::vector<double> P(size_t(kr * kc), 0), N(size_t(kr * kc), 0);
  std::vector<int> rs(size_t(kr) + 1, 0), cs(size_t(kc) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    if (!two) ++rs[size_t(c[size_t(v)])];
    else if (v <= q.rows) ++rs[size_t(c[size_t(v)])];
    else ++cs[size_t(c[size_t(v)] - kr)];
  }
  if (!two) cs = rs;
  auto add = [&](int i, int j, double val) {
    (val > 0 ? P : N)[size_t((i - 1) * kc + (j - 1))] += std::fabs(val);
  };
  for (const SL& l : lines) {
    if (two) {
      const int r = std::min(l.a, l.b), col = std::max(l.a, l.b);
      add(c[size_t(r)], c[size_t(col)] - kr, l.value);
    } else {
      add(c[size_t(l.a)], c[size_t(l.b)], l.value);
      if (l.edge) add(c[size_t(l.b)], c[size_t(l.a)], l.value);
    }
  }
  const double all = two ? double(q.rows) * (n - q.rows) : double(n) * n;
  auto nullErr = [&](int i, int j) {
    const size_t b = size_t((i - 1) * kc + (j - 1));
    return (1 - q.alpha) * P[b] + q.alpha * N[b] + q.penalty * (all - double(rs[size_t(i)]) * cs[size_t(j)]) / all;
  };
  auto freeErr = [&](int i, int j) {
    const size_t b = size_t((i - 1) * kc + (j - 1));
    if (!two && q.diagonalPositive && i == j) return q.alpha * N[b];
    return std::min((1 - q.alpha) * P[b], q.alpha * N[b]);
  };
  double total = 0;
  if (q.type) {
    for (int i = 1; i <= kr; ++i)
      for (int j = 1; j <= kc; ++j) {
        const size_t b = size_t((i - 1) * kc + (j - 1));
        const char t = q.type(i, j);
        total += t == '0' ? nullErr(i, j) : t == 'P' ? q.alpha * N[b] : t == 'N' ? (1 - q.alpha) * P[b]
                                                                                 : std::min((1 - q.alpha) * P[b], q.alpha * N[b]);
      }
    return total;
  }
  std::set<std::pair<int, int>> nulls;
  if (q.nullCount > 0) {
    std::vector<std::pair<double, std::pair<int, int>>> cand;
    for (int i = 1; i <= kr; ++i)
      for (int j = 1; j <= kc; ++j)
        if (two || q.location == 0 || (q.location == 1 && i == j) || (q.location == 2 && i != j))
          cand.push_back({nullErr(i, j), {i, j}});
    std::stable_sort(cand.begin(), cand.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t t = 0; t < cand.size() && int(t) < q.nullCount; ++t) nulls.insert(cand[t].second);
  }
  for (int i = 1; i <= kr; ++i)
    for (int j = 1; j <= kc; ++j) total += nulls.count({i, j}) ? nullErr(i, j) : freeErr(i, j);
  return total;
}

// The partitions of the partition list from the given one on, in canonical numbering.
inline std::set<std::vector<int>> CanonicalFrom(const clu1* first, int n) {
  std::set<std::vector<int>> out;
  for (const clu1* c = first; c != nullptr; c = c->nasl) out.insert(Canonical(c->p, n));
  return out;
}

}  // namespace tulvo::testing
