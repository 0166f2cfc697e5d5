// Simplification, transposition and the merging of reciprocal arcs against the igraph library (Debian
// package python3-igraph) on random multigraphs with loops.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>

#include "model/netcopy.h"
#include "transform/direction.h"
#include "transform/removals.h"
#include "transform_testing.h"

// Checks three transforms by giving the same random lines to a Python script in a child process
// and comparing text rows. Oracle writes the input file, waits for the script and splits its reply
// into named blocks, while Build makes the matching network. Each line's position in the input
// travels as its label, so Rows shows which of several parallel lines survived as well as its
// value. The generators have fixed seeds, so a failing round can be repeated.
extern char** environ;

namespace tulvo {
namespace {

using namespace testing;

// Weights are small whole numbers, so sums stay exact in a double and results can be compared as
// text.
struct Arc {
  int a, b, w;
};

// Runs the library script on the lines and returns its output, block by block ("# name" heads).
std::vector<std::pair<std::string, S>> Oracle(const TestRun& t, const std::string& mode, int n, bool directed,
                                              const std::vector<Arc>& arcs) {
  // The file names are fixed within the run's directory, so a second call on the same TestRun
  // overwrites the first one's files.
  std::string in = t.dir / "oracle.in", out = t.dir / "oracle.out";
  std::string text = IntToText(n) + (directed ? " 1\n" : " 0\n");
  for (size_t k = 0; k < arcs.size(); ++k)
    text += IntToText(arcs[k].a) + " " + IntToText(arcs[k].b) + " " + IntToText(arcs[k].w) + " " + IntToText(int(k)) + "\n";
  WriteFile(in, text);
  std::string script = std::string(TULVO_TEST_DATA) + "/igraph_oracle.py";
  std::vector<std::string> args = {"/usr/bin/python3", script, mode, in, out};
  // The pointers refer to the strings in args, which must stay alive and unchanged until the
  // spawn; the list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  // The order of the tests matters: pid is valid only after a successful spawn, and the exit code
  // may be read only once the child is known to have exited normally.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the igraph reference did not run (install python3-igraph)";
    // The empty result makes the caller's ASSERT on the number of blocks end the test.
    return {};
  }
  std::vector<std::pair<std::string, S>> blocks;
  std::istringstream lines(ReadFile(out));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("# ", 0) == 0)
      blocks.push_back({line.substr(2), {}});
    else if (!blocks.empty())
      blocks.back().second.push_back(line);
  }
  return blocks;
}

// Ends lie in 1..n and may coincide, which gives loops. Braces evaluate their items from left to
// right, so the draws for a, b and w come in a fixed order.
std::vector<Arc> RandomArcs(std::mt19937& gen, int n, int m) {
  std::vector<Arc> arcs;
  for (int k = 0; k < m; ++k) arcs.push_back({1 + int(gen() % unsigned(n)), 1 + int(gen() % unsigned(n)), 1 + int(gen() % 9)});
  return arcs;
}

Network& Build(TestRun& t, int n, const std::vector<Arc>& arcs, bool edges) {
  std::vector<L> ls;
  for (size_t k = 0; k < arcs.size(); ++k) ls.push_back({arcs[k].a, arcs[k].b, edges, double(arcs[k].w), 1, IntToText(int(k))});
  return MakeNetwork(t, n, ls);
}

// "a b w idx" of every line, idx being its label, sorted by idx (for edges a is the smaller end).
S Rows(const Network& net, bool byLabel) {
  // Without byLabel the key is the running position, so the sort keeps the network's own line
  // order and the caller checks that order too.
  std::vector<std::pair<int, std::string>> rows;
  ForEachLine(net, [&](LineRef e, const Line& L) {
    int a, b;
    GetArcEnds(L, a, b);
    const int idx = std::stoi(net.LineLabel(e));
    rows.push_back({byLabel ? idx : int(rows.size()),
                    IntToText(a) + " " + IntToText(b) + " " + IntToText(int64_t(L.val)) + " " + IntToText(idx)});
  });
  std::sort(rows.begin(), rows.end());
  S out;
  for (auto& r : rows) out.push_back(r.second);
  return out;
}

TEST(GraphLibrary, SimplificationBySumMinMaxAndFirstEqualsIgraph) {
  std::mt19937 gen(11);
  for (int round = 0; round < 12; ++round) {
    const bool edges = round % 3 == 2;
    const int n = 3 + int(gen() % 8), m = int(gen() % 60);
    const std::vector<Arc> arcs = RandomArcs(gen, n, m);
    TestRun t;
    auto blocks = Oracle(t, "simplify", n, !edges, arcs);
    ASSERT_EQ(blocks.size(), 3u);
    // The order must match that of the script's blocks, as k indexes both.
    const int modes[] = {SumValues, MinValue, MaxValue};
    for (int k = 0; k < 3; ++k) {
      // The transform changes the network itself, so each mode needs a newly built one.
      TestRun u;
      Network& net = Build(u, n, arcs, edges);
      RemoveLoopsOrMultipleLines(u.p, u.p.nets.CurrentNetwork, false, false, modes[k], true);
      EXPECT_EQ(Rows(net, true), blocks[size_t(k)].second) << blocks[size_t(k)].first << " round " << round;
      EXPECT_EQ(CheckNetwork(net), "");
    }
  }
}

TEST(GraphLibrary, TransposeEqualsIgraphsReversal) {
  std::mt19937 gen(12);
  for (int round = 0; round < 5; ++round) {
    const int n = 2 + int(gen() % 8);
    const std::vector<Arc> arcs = RandomArcs(gen, n, int(gen() % 50));
    TestRun t;
    auto blocks = Oracle(t, "reverse", n, true, arcs);
    ASSERT_EQ(blocks.size(), 1u);
    Network& net = Build(t, n, arcs, false);
    TransposeNetwork(t.p, t.p.nets.CurrentNetwork, false);
    // Rows are taken in network order, so transposing must keep the lines in their sequence as
    // well as swap their ends.
    EXPECT_EQ(Rows(net, false), blocks[0].second) << "round " << round;
  }
}

TEST(GraphLibrary, ReciprocalArcsMergeAsIgraphsMutualEdges) {
  // Simple digraphs without loops, so that each reciprocal pair is one pair of arcs.
  std::mt19937 gen(13);
  for (int round = 0; round < 8; ++round) {
    const int n = 3 + int(gen() % 8);
    std::vector<Arc> arcs;
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b)
        if (a != b && gen() % 3 == 0) arcs.push_back({a, b, 1 + int(gen() % 9)});
    // The loops above list arcs by tail; shuffling lets either arc of a reciprocal pair come
    // first.
    std::shuffle(arcs.begin(), arcs.end(), gen);
    TestRun t;
    auto blocks = Oracle(t, "mutual", n, true, arcs);
    ASSERT_EQ(blocks.size(), 3u);
    for (int mode = 1; mode <= 3; ++mode) {
      TestRun u;
      Network& net = Build(u, n, arcs, false);
      BidirectedArcsToEdges(u.p, u.p.nets.CurrentNetwork, false, mode, false);
      S edges, left;
      ForEachLine(net, [&](LineRef, const Line& L) {
        if (L.edge) {
          // The constant fills the last column of the reference's rows; a merged edge is not
          // compared by label.
          edges.push_back(IntToText(L.i) + " " + IntToText(L.j) + " " + IntToText(int64_t(L.val)) + " -1");
        } else {
          int a, b;
          GetArcEnds(L, a, b);
          left.push_back(IntToText(a) + " " + IntToText(b));
        }
      });
      // The rows are ordered by number, not as text, because n reaches 10 and "10 2" would sort
      // before "2 10". Only the two ends are compared, as a pair yields at most one edge.
      std::sort(edges.begin(), edges.end(), [](const std::string& x, const std::string& y) {
        int a1, b1, a2, b2;
        std::sscanf(x.c_str(), "%d %d", &a1, &b1);
        std::sscanf(y.c_str(), "%d %d", &a2, &b2);
        return std::pair(a1, b1) < std::pair(a2, b2);
      });
      EXPECT_EQ(edges, blocks[size_t(mode - 1)].second) << blocks[size_t(mode - 1)].first << " round " << round;
      // The arcs left are exactly those without a reverse arc.
      S want;
      for (const Arc& x : arcs) {
        bool reverse = false;
        for (const Arc& y : arcs) reverse = reverse || (y.a == x.b && y.b == x.a);
        if (!reverse) want.push_back(IntToText(x.a) + " " + IntToText(x.b));
      }
      // Text order is enough here, since both lists are built and sorted in the same way.
      std::sort(want.begin(), want.end());
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, want);
    }
  }
}

}  // namespace
}  // namespace tulvo
