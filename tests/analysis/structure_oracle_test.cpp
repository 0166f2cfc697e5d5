// The triadic census and the undirected 3-rings against NetworkX (Debian's python3-networkx): the test
// writes each random network to a file, runs tests/analysis/oracle/structure_oracle.py on it and compares
// the library's census and its triangles on every edge with the program's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "analysis/rings.h"
#include "analysis/triads.h"
#include "analysis_testing.h"

namespace tulvo {
namespace {

using testing::L;
using testing::MakeNetwork;
using testing::TestRun;

struct Library {
  std::vector<uint64_t> census;
  std::vector<uint64_t> triangles;  // of the edges, in input order
};

Library RunStructureOracle(const testing::TempDir& dir, int n, const std::vector<L>& lines) {
  std::ofstream in(dir / "net.txt");
  in << n << "\n";
  for (const L& l : lines) in << (l.edge ? "e " : "a ") << l.a << " " << l.b << "\n";
  in.close();
  const std::string script = std::string(TULVO_TEST_DATA) + "/oracle/structure_oracle.py";
  const std::string command = "/usr/bin/python3 '" + script + "' '" + (dir / "net.txt") + "' '" + (dir / "out.txt") +
                              "' 2>'" + (dir / "err.txt") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0)
      << "NetworkX is needed (Debian package python3-networkx, see scripts/install-deps.sh): "
      << testing::ReadFile(dir / "err.txt");
  Library lib;
  std::ifstream out(dir / "out.txt");
  std::string row;
  while (std::getline(out, row)) {
    std::istringstream words(row);
    std::string name;
    words >> name;
    if (name == "census") {
      uint64_t x;
      while (words >> x) lib.census.push_back(x);
    } else if (name == "edge") {
      int a, b;
      uint64_t x;
      words >> a >> b >> x;
      lib.triangles.push_back(x);
    }
  }
  return lib;
}

// No loops; each ordered pair at most one arc, each pair at most one edge and then no arc.
std::vector<L> RandomLines(std::mt19937& gen, int n, int tries, double edgeShare) {
  std::set<std::pair<int, int>> used;
  std::vector<L> lines;
  for (int k = 0; k < tries; ++k) {
    const int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
    if (a == b || used.count({a, b})) continue;
    const bool edge = double(gen() % 1000) / 1000 < edgeShare;
    if (edge && used.count({b, a})) continue;
    used.insert({a, b});
    if (edge) used.insert({b, a});
    lines.push_back({a, b, edge});
  }
  return lines;
}

TEST(GraphLibrary, TriadicCensusAgreesOnRandomNetworks) {
  std::mt19937 gen(17);
  for (int round = 0; round < 12; ++round) {
    TestRun t;
    const int n = 3 + int(gen() % 60);
    const std::vector<L> lines = RandomLines(gen, n, int(gen() % (6 * n)), round % 3 == 2 ? 0.3 : 0.0);
    const Network& net = MakeNetwork(t, n, lines);
    Library lib = RunStructureOracle(t.dir, n, lines);
    std::array<uint64_t, 17> ours = CountTriadTypes(net, true);
    EXPECT_EQ(std::vector<uint64_t>(ours.begin() + 1, ours.end()), lib.census) << "round " << round;
  }
}

TEST(GraphLibrary, UndirectedThreeRingsAreTheTrianglesOnEveryEdge) {
  std::mt19937 gen(23);
  for (int round = 0; round < 10; ++round) {
    TestRun t;
    const int n = 4 + int(gen() % 50);
    const std::vector<L> lines = RandomLines(gen, n, 5 * n, 1.0);
    MakeNetwork(t, n, lines);
    Library lib = RunStructureOracle(t.dir, n, lines);
    ASSERT_TRUE(CountThreeRings(t.p, 5, true));
    std::vector<uint64_t> ours;
    ForEachLine(*t.p.nets.CurrentNetwork, [&](LineRef, const Line& l) { ours.push_back(uint64_t(l.val)); });
    EXPECT_EQ(ours, lib.triangles) << "round " << round;
  }
}

}  // namespace
}  // namespace tulvo
