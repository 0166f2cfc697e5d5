// Helpers for the clustering tests: complete dissimilarity networks, clusters and vectors in a run, the
// SciPy reference, Ghostscript, and the replay of single macro lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_testing.h"
#include "macro/runner.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/vector.h"
#include "run/sessionlog.h"

namespace tulvo::testing {

// A new current network of n vertices with an edge of value d(i, j) for every pair i < j.
template <class F>
Network& CompleteNetwork(TestRun& t, int n, F d) {
  std::vector<L> lines;
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) lines.push_back({i, j, true, d(i, j)});
  return MakeNetwork(t, n, lines);
}

// A new current cluster of these members, in this order.
inline skupina& MakeCluster(TestRun& t, const std::vector<int>& members) {
  kazsku c = NewCluster(t.p, t.p.Clusters.ClusterList, t.p.Clusters.CurrentCluster);
  for (int v : members) AppendCircular(c->k, v);
  c->dimen = int(members.size());
  return *c;
}

// A new current vector with these values of vertices 1..n.
inline vec& MakeVector(TestRun& t, const std::vector<double>& values) {
  kazvec v = NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, int(values.size()));
  for (size_t k = 0; k < values.size(); ++k) v->p[k + 1] = values[k];
  return *v;
}

// Runs one macro line as File > Repeat Session would, with the objects of the run numbered as written.
inline bool RunLine(TestRun& t, const std::string& line) {
  MacroRunState s = FileRunState(t.p);
  s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
  s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
  return RunMacroFile(t.p, "", s, line);
}

// Ghostscript reads the whole file without an error.
inline bool GhostscriptAccepts(const std::string& file) {
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + file + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// What the SciPy script printed, by its line heads.
struct Reference {
  std::vector<std::vector<double>> vectorLines;  // i j euclidean cityblock canberra cosine
  std::map<std::string, std::vector<double>> heights;
  std::map<std::string, std::vector<std::vector<int>>> cuts;  // method -> k -> labels of points 1..n
};

inline Reference RunReference(const TempDir& dir, const std::vector<std::vector<double>>& points,
                              const std::vector<std::pair<int, int>>& pairs) {
  {
    std::ofstream in(dir / "points.txt");
    in.precision(17);
    in << points.size() << " " << points[0].size() << "\n";
    for (const auto& row : points) {
      for (double x : row) in << x << " ";
      in << "\n";
    }
    in << "L " << pairs.size() << "\n";
    for (auto [i, j] : pairs) in << i << " " << j << "\n";
  }
  const std::string script = std::string(TULVO_TEST_DATA) + "/oracle/hier_oracle.py";
  const std::string command = "/usr/bin/python3 '" + script + "' '" + (dir / "points.txt") + "' '" +
                              (dir / "out.txt") + "' 2>'" + (dir / "err.txt") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0)
      << "SciPy is needed (Debian package python3-scipy, see scripts/install-deps.sh): " << ReadFile(dir / "err.txt");
  Reference r;
  std::ifstream out(dir / "out.txt");
  std::string row, method;
  while (std::getline(out, row)) {
    std::istringstream s(row);
    std::string head;
    s >> head;
    if (head == "D") {
      std::vector<double> v;
      double x;
      while (s >> x) v.push_back(x);
      r.vectorLines.push_back(v);
    } else if (head == "M") {
      s >> method;
    } else if (head == "H") {
      double x;
      while (s >> x) r.heights[method].push_back(x);
    } else if (head == "K") {
      int k, c;
      s >> k;
      std::vector<int> labels;
      while (s >> c) labels.push_back(c);
      r.cuts[method].push_back(labels);
    }
  }
  return r;
}

}  // namespace tulvo::testing
