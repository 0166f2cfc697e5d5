// Intersections, differences and unions of random simple networks (arcs, or edges; loops included)
// against NetworkX (Debian's python3-networkx): intersection, difference, compose and disjoint union.
#include <spawn.h>
#include <sys/wait.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "transform/twonetworks.h"
#include "transform_testing.h"

// POSIX leaves this declaration to the program; the list goes to the spawned interpreter so that
// it sees the same environment as the test.
extern char** environ;

namespace tulvo {
namespace {

using namespace testing;

struct TwoNetOracleArc {
  int a, b, w;
};

// Simple: no two lines with the same ends (for edges, in either order).
std::vector<TwoNetOracleArc> RandomSimple(std::mt19937& gen, int n, int m, bool directed) {
  // m counts attempts, not lines: a repeated pair is dropped, so the result may be shorter. For
  // edges the key puts the smaller end first, so 5-2 after 2-5 is a repeat, while the arcs 2->5
  // and 5->2 both stay. Loops can occur.
  std::set<std::pair<int, int>> seen;
  std::vector<TwoNetOracleArc> out;
  for (int k = 0; k < m; ++k) {
    int a = 1 + int(gen() % unsigned(n)), b = 1 + int(gen() % unsigned(n));
    std::pair<int, int> key = directed ? std::pair{a, b} : std::pair{std::min(a, b), std::max(a, b)};
    if (!seen.insert(key).second) continue;
    out.push_back({a, b, 1 + int(gen() % 9)});
  }
  return out;
}

std::map<std::string, S> TwoNetOracle(const TestRun& t, int n1, int n2, bool directed,
                                      const std::vector<TwoNetOracleArc>& x, const std::vector<TwoNetOracleArc>& y) {
  const std::string in = t.dir / "oracle.in", out = t.dir / "oracle.out";
  // The input holds the two sizes and the direction flag, then for each network a count and that
  // many rows of "a b w".
  std::string text = IntToText(n1) + " " + IntToText(n2) + (directed ? " 1\n" : " 0\n");
  for (const auto* arcs : {&x, &y}) {
    text += IntToText(int64_t(arcs->size())) + "\n";
    for (const TwoNetOracleArc& a : *arcs) text += IntToText(a.a) + " " + IntToText(a.b) + " " + IntToText(a.w) + "\n";
  }
  WriteFile(in, text);
  std::vector<std::string> args = {"/usr/bin/python3", std::string(TULVO_TEST_DATA) + "/networkx_twonet_oracle.py",
                                   in, out};
  // The pointers lead into the strings of args, which must stay unchanged until the process has
  // been started.
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  // Spawning, waiting and the exit code are tested in this order, so status is read only once
  // waitpid has filled it. On failure the empty map makes the caller's count of four sections stop
  // the test.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the NetworkX reference did not run (Debian package python3-networkx)";
    return {};
  }
  std::map<std::string, S> sections;
  std::string current;
  std::istringstream lines(ReadFile(out));
  for (std::string line; std::getline(lines, line);) {
    // A row that starts with a letter opens a section, and the lookup alone creates it, so a
    // result without lines still counts among the four.
    if (!line.empty() && std::isalpha(static_cast<unsigned char>(line[0])))
      sections[current = line];
    else
      sections[current].push_back(line);
  }
  return sections;
}

// "a b w" of every line of the current network, sorted as texts; with unique, each pair of ends once.
S TwoNetOracleRows(const Network& net, bool withValues, bool unique) {
  S rows;
  ForEachLine(net, [&](LineRef, const Line& L) {
    int a, b;
    GetArcEnds(L, a, b);
    if (L.edge && a > b) std::swap(a, b);
    rows.push_back(IntToText(a) + " " + IntToText(b) + " " + (withValues ? IntToText(int64_t(L.val)) : "1"));
  });
  std::sort(rows.begin(), rows.end());
  // unique drops neighbours, which needs the sort above. It serves the union, where a line present
  // in both networks stands twice while the reference has it once.
  if (unique) rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

TEST(TwoNetworksOracle, IntersectionDifferenceAndUnionsOfSimpleNetworksAgreeWithNetworkX) {
  std::mt19937 gen(20261217);
  size_t matched = 0, unmatched = 0;
  for (int round = 0; round < 24; ++round) {
    const bool directed = round % 2 == 0;
    // n1 is 4 to 10, so even n1 - 2 leaves a second network of at least 2 vertices.
    const int n1 = 4 + int(gen() % 7);
    // Equal sizes, a larger and a smaller second network.
    const int n2 = round % 3 == 0 ? n1 : round % 3 == 1 ? n1 + 2 : n1 - 2;
    TestRun t;
    const std::vector<TwoNetOracleArc> x = RandomSimple(gen, n1, 3 * n1, directed);
    std::vector<TwoNetOracleArc> y = RandomSimple(gen, n2, 2 * n2, directed);
    // Let the second network share some lines with the first.
    for (const TwoNetOracleArc& a : x)
      if (a.a <= n2 && a.b <= n2 && gen() % 2 == 0) y.push_back({a.a, a.b, a.w + 1});
    {
      // The copies come after the random lines, and the first line with a given key stays, so a
      // random line wins over its copy.
      std::set<std::pair<int, int>> seen;
      std::vector<TwoNetOracleArc> kept;
      for (const TwoNetOracleArc& a : y) {
        std::pair<int, int> key = directed ? std::pair{a.a, a.b} : std::pair{std::min(a.a, a.b), std::max(a.a, a.b)};
        if (seen.insert(key).second) kept.push_back(a);
      }
      y = kept;
    }
    auto build = [&](int n, const std::vector<TwoNetOracleArc>& arcs) -> Network& {
      std::vector<L> ls;
      for (const TwoNetOracleArc& a : arcs) ls.push_back({a.a, a.b, !directed, double(a.w)});
      return MakeNetwork(t, n, ls);
    };
    Network& first = build(n1, x);
    Network& second = build(n2, y);
    auto ref = TwoNetOracle(t, n1, n2, directed, x, y);
    ASSERT_EQ(ref.size(), 4u);
    matched += ref["intersection"].size();
    unmatched += ref["difference"].size();
    // Rule 1 adds the two values, so a copied line of value w comes out as w + (w + 1).
    IntersectNetworks(t.p, first, second, true, 1);
    EXPECT_EQ(TwoNetOracleRows(*t.p.nets.CurrentNetwork, true, false), ref["intersection"]) << round;
    CrossIntersectNetworks(t.p, first, second, true, 1);  // one relation: the same lines
    EXPECT_EQ(TwoNetOracleRows(*t.p.nets.CurrentNetwork, true, false), ref["intersection"]) << round;
    IntersectNetworks(t.p, first, second, false, 0);
    EXPECT_EQ(TwoNetOracleRows(*t.p.nets.CurrentNetwork, true, false), ref["difference"]) << round;
    EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, std::min(n1, n2));
    UniteNetworkLines(t.p, first, second);
    EXPECT_EQ(TwoNetOracleRows(*t.p.nets.CurrentNetwork, false, true), ref["union"]) << round;
    UniteNetworkVertices(t.p, first, second);
    // Nothing can coincide here: the second network's vertices are moved up by n1.
    EXPECT_EQ(TwoNetOracleRows(*t.p.nets.CurrentNetwork, false, false), ref["disjoint"]) << round;
    EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, n1 + n2);
  }
  // The cases were not trivial.
  EXPECT_GT(matched, 50u);
  EXPECT_GT(unmatched, 50u);
}

}  // namespace
}  // namespace tulvo
