// Small networks for the analysis tests, random ones for the comparisons with brute-force references,
// and the report and log of a run.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "network_checks.h"
#include "model/network.h"
#include "model/reportwindow.h"
#include "run/program.h"

namespace tulvo::testing {

struct L {
  int a, b;
  bool edge = false;
  double value = 1;
};

// A new current network of n vertices with the lines added in the order given (arcs from a to b).
inline Network& MakeNetwork(TestRun& t, int n, const std::vector<L>& lines, int rows = 0) {
  NewCurrentNetwork(t.p.nets, n, rows);
  Network& net = *t.p.nets.CurrentNetwork;
  for (const L& l : lines) AddLine(net, l.a, l.b, 1, 1, l.value, l.edge);
  return net;
}

// A random network: arcs and edges (edgeShare of them), loops and parallel lines allowed.
inline Network& RandomNetwork(TestRun& t, std::mt19937& gen, int n, int m, double edgeShare, bool loops = true) {
  std::uniform_int_distribution<int> vertex(1, n);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<L> lines;
  if (n < 2 && !loops) m = 0;
  while (int(lines.size()) < m) {
    int a = vertex(gen), b = vertex(gen);
    if (a == b && !loops) continue;
    lines.push_back({a, b, unit(gen) < edgeShare, double(1 + gen() % 5)});
  }
  return MakeNetwork(t, n, lines);
}

inline std::vector<std::string> ReportLines(TestRun& t) { return t.p.Form4->Memo1.Lines(); }

// The lines of the session log, without their line ends.
inline std::vector<std::string> LogLines(TestRun& t) {
  std::vector<std::string> out;
  std::istringstream in(t.Log());
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The values 1..n of a 1-based array.
inline std::vector<int> Values(const std::vector<int>& a) { return std::vector<int>(a.begin() + 1, a.end()); }

}  // namespace tulvo::testing
