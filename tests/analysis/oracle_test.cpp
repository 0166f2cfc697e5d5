// The centralities against NetworkX (Debian's python3-networkx) on random directed, undirected and mixed
// networks: the test writes each network to a file, runs tests/analysis/oracle/centrality_oracle.py on
// it and compares the library's figures, with the program's normalisations applied, to 1e-9.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "analysis/centrality.h"
#include "analysis/coefficients.h"
#include "analysis/holes.h"
#include "analysis/hubauth.h"
#include "analysis_testing.h"
#include "model/text.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::MakeNetwork;
using testing::TestRun;

// The full path is given because the Debian package installs NetworkX for the system interpreter;
// another python3 found first on the PATH might lack it.
const char* const kPython = "/usr/bin/python3";

// A network without loops and multiple lines: each pair at most one edge, or one arc each way.
std::vector<L> SimpleLines(std::mt19937& gen, int n, int tries, double edgeShare) {
  // Holds ordered pairs, and an edge enters both of its directions. After the arc 1 -> 2, the arc
  // 2 -> 1 is still accepted, but an edge between 2 and 1 is refused below. Skipped tries are not
  // repeated, so fewer than tries lines can come back.
  std::set<std::pair<int, int>> arcs;
  std::vector<L> lines;
  for (int k = 0; k < tries; ++k) {
    const int a = 1 + int(gen() % n), b = 1 + int(gen() % n);
    if (a == b || arcs.count({a, b})) continue;
    // The random number lies between 0 and 0.999, so a share of 0 gives no edges and a share of 1
    // gives nothing else.
    const bool edge = double(gen() % 1000) / 1000 < edgeShare;
    if (edge && arcs.count({b, a})) continue;
    arcs.insert({a, b});
    if (edge) arcs.insert({b, a});
    lines.push_back({a, b, edge, double(1 + gen() % 5)});
  }
  return lines;
}

// The library's figures: measure name -> values of vertices 1..n (or one value).
std::map<std::string, std::vector<double>> RunOracle(const testing::TempDir& dir, int n, const std::vector<L>& lines) {
  std::ofstream in(dir / "net.txt");
  in << n << "\n";
  for (const L& l : lines) in << (l.edge ? "e " : "a ") << l.a << " " << l.b << " " << RealToText(l.value, 0, 1) << "\n";
  // Closing writes out what is still buffered; the script opens the file as another process and
  // could otherwise read it incomplete.
  in.close();
  const std::string script = std::string(TULVO_TEST_DATA) + "/oracle/centrality_oracle.py";
  const std::string command = std::string(kPython) + " '" + script + "' '" + (dir / "net.txt") + "' '" +
                              (dir / "out.txt") + "' 2>'" + (dir / "err.txt") + "'";
  const int status = std::system(command.c_str());
  // An ASSERT cannot be used in a function that returns a value, so after a failure the code reads
  // on. The caller stops the test if the map stays empty.
  EXPECT_EQ(status, 0) << "NetworkX is needed (Debian package python3-networkx, see scripts/install-deps.sh): "
                       << testing::ReadFile(dir / "err.txt");
  std::map<std::string, std::vector<double>> result;
  std::ifstream out(dir / "out.txt");
  std::string row;
  while (std::getline(out, row)) {
    std::istringstream words(row);
    std::string name;
    words >> name;
    // Each row is a measure name followed by its numbers, and the reference lets them go straight
    // into the map entry.
    std::vector<double>& values = result[name];
    double x;
    while (words >> x) values.push_back(x);
  }
  return result;
}

void ExpectAgree(const std::vector<double>& ours, const std::vector<double>& library, const std::string& what) {
  // The sizes are checked first because the loop indexes both vectors by the size of ours. This
  // also catches a measure that is absent from the output, as lib[name] then gives an empty
  // vector.
  ASSERT_EQ(ours.size(), library.size()) << what;
  for (size_t v = 0; v < ours.size(); ++v) EXPECT_NEAR(ours[v], library[v], 1e-9) << what << " at vertex " << v + 1;
}

// Drops entry 0, since results are indexed by vertex number from 1 while the rows of the script
// start at vertex 1.
std::vector<double> Values1(const std::vector<double>& a) { return std::vector<double>(a.begin() + 1, a.end()); }

TEST(GraphLibrary, CentralitiesAgreeOnRandomNetworks) {
  std::mt19937 gen(2024);
  int compared = 0;
  // Arcs only, edges only, and a mixture of the two.
  for (double edgeShare : {0.0, 1.0, 0.5}) {
    for (int round = 0; round < 4; ++round) {
      TestRun t;
      const int n = 12 + int(gen() % 20);
      const std::vector<L> lines = SimpleLines(gen, n, 3 * n, edgeShare);
      const Network& net = MakeNetwork(t, n, lines);
      auto lib = RunOracle(t.dir, n, lines);
      ASSERT_FALSE(lib.empty());
      const std::string what = "share " + RealToText(edgeShare, 0, 1) + " round " + IntToText(round);

      ComputeBetweenness(t.p);
      ExpectAgree(Values1(t.p.Vectors.CurrentVector->p), lib["betweenness"], "betweenness, " + what);
      for (int dir : {DirIn, DirOut, DirAll}) {
        ComputeCloseness(t.p, dir);
        // The key contains the number of the direction constant, so the script has to name its
        // closeness rows by the same numbers.
        ExpectAgree(Values1(t.p.Vectors.CurrentVector->p), lib["closeness" + IntToText(dir)],
                    "closeness " + IntToText(dir) + ", " + what);
      }
      std::vector<double> hubs, authorities;
      // The iteration stops at a much finer tolerance than the 1e-9 of the comparison, so that
      // what is left of its error does not decide the result.
      IterateHubsAuthorities(t.p, net, 1e-13, false, hubs, authorities);
      ExpectAgree(Values1(hubs), lib["hubs"], "hubs, " + what);
      ExpectAgree(Values1(authorities), lib["authorities"], "authorities, " + what);

      ASSERT_TRUE(ComputeClusteringCoefficients(t.p, false));
      // The coefficients compared are in the last vector but one of the list, which is where the
      // loop stops. It needs a list of at least two vectors.
      const vec* cc = t.p.Vectors.VectorList;
      while (cc->nasl->nasl) cc = cc->nasl;
      ExpectAgree(Values1(cc->p), lib["cc1"], "CC1, " + what);
      // The script gives this row for some networks only. It is looked up with count because the
      // index operator would insert an empty entry.
      if (lib.count("cc1undirected")) {
        ExpectAgree(Values1(cc->p), lib["cc1undirected"], "CC1 by the library's clustering, " + what);
        EXPECT_NEAR(t.p.CommandResults[1], lib["wattsstrogatz"].at(0), 1e-9) << what;
        EXPECT_NEAR(t.p.CommandResults[2], lib["transitivity"].at(0), 1e-9) << what;
      }
      ASSERT_TRUE(ComputeClusteringCoefficients(t.p, true));
      // The walk starts again from the head, because the second call has added its own vectors at
      // the end of the list.
      cc = t.p.Vectors.VectorList;
      while (cc->nasl->nasl) cc = cc->nasl;
      ExpectAgree(Values1(cc->p), lib["cc2"], "CC2, " + what);

      ComputeStructuralHoles(t.p);
      ExpectAgree(Values1(t.p.Vectors.CurrentVector->p), lib["constraint"], "constraint, " + what);
      ++compared;
    }
  }
  // Three shares of four rounds each; the count shows that no round was left out.
  EXPECT_EQ(compared, 12);
}

}  // namespace
}  // namespace tulvo
