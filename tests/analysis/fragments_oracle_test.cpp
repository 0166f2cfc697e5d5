// Fragment search against NetworkX's graph matchers (Debian's python3-networkx) on small random networks,
// directed and undirected, with and without labels: induced embeddings are the subgraph isomorphisms,
// the others the subgraph monomorphisms, and "same vertices determine one fragment at most" counts their
// distinct vertex sets, which the marking partition counts per vertex.
#include <spawn.h>
#include <sys/wait.h>

#include <random>
#include <set>
#include <sstream>

#include "analysis/fragments.h"
#include "analysis_testing.h"
#include "model/partition.h"
#include "model/text.h"

// Handed to posix_spawn so that Python runs with the environment of the test. The declaration has
// to stay outside the namespace, since inside it would name a different variable.
extern char** environ;

namespace tulvo {
namespace {

using namespace testing;

// Vertices in lines are numbered from 1, but classes is an ordinary vector from 0: the class of
// vertex v is classes[v - 1].
struct Graph {
  int n;
  std::vector<std::pair<int, int>> lines;
  std::vector<int> classes;
};

// A simple network without loops; with connected, a random tree first so that it is connected.
Graph RandomGraph(std::mt19937& gen, int n, int extra, bool directed, bool connected, int labels) {
  Graph g{n, {}, {}};
  std::set<std::pair<int, int>> seen;
  // Drops loops and repeated lines. Undirected, (3, 1) and (1, 3) share the key (1, 3) and the
  // second is dropped; directed, both are kept. The line itself is stored as drawn.
  auto add = [&](int a, int b) {
    if (a == b) return;
    std::pair<int, int> key = directed ? std::pair{a, b} : std::pair{std::min(a, b), std::max(a, b)};
    if (seen.insert(key).second) g.lines.push_back({a, b});
  };
  if (connected)
    for (int v = 2; v <= n; ++v) {
      // Each vertex v is tied to one of the earlier vertices 1 to v - 1, so the graph stays
      // connected at every step; the next line draws the direction at random.
      const int u = 1 + int(gen() % unsigned(v - 1));
      gen() % 2 ? add(u, v) : add(v, u);
    }
  // Here extra counts attempts. Loops and repeats are dropped, so fewer lines may be added.
  for (int k = 0; k < extra; ++k) add(1 + int(gen() % unsigned(n)), 1 + int(gen() % unsigned(n)));
  for (int v = 0; v < n; ++v) g.classes.push_back(1 + int(gen() % unsigned(labels)));
  return g;
}

std::vector<std::string> Oracle(const TestRun& t, bool labeled, bool directed, const Graph& F, const Graph& G) {
  const std::string in = t.dir / "fragment.in", out = t.dir / "fragment.out";
  // The order of the input is fixed: both sizes and the direction flag, the classes of F and of G,
  // then for each graph its line count and lines. Classes are written in plain mode too; the
  // argument "labeled" or "plain" tells the script which mode it is.
  std::string text = IntToText(F.n) + " " + IntToText(G.n) + (directed ? " 1\n" : " 0\n");
  for (const Graph* g : {&F, &G}) {
    for (int c : g->classes) text += IntToText(c) + " ";
    text += "\n";
  }
  for (const Graph* g : {&F, &G}) {
    text += IntToText(int64_t(g->lines.size())) + "\n";
    for (auto [a, b] : g->lines) text += IntToText(a) + " " + IntToText(b) + "\n";
  }
  WriteFile(in, text);
  std::vector<std::string> args = {"/usr/bin/python3", std::string(TULVO_TEST_DATA) + "/oracle/fragment_oracle.py",
                                   labeled ? "labeled" : "plain", in, out};
  // The pointers refer into the strings of args, so args must not change until the process has
  // been started. The closing null marks the end of the arguments.
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  // The order of the conditions matters: waiting needs a started process, and status means
  // something just after a successful wait. The wait also ensures that the output is complete
  // before it is read.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // A function that returns a value cannot use the fatal assertions of GoogleTest, so this
    // records the failure and returns no rows; the caller's check for three rows then ends the
    // test.
    ADD_FAILURE() << "the NetworkX reference did not run (Debian package python3-networkx)";
    return {};
  }
  std::vector<std::string> rows;
  std::istringstream lines(ReadFile(out));
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

Network& Build(TestRun& t, const Graph& g, bool directed) {
  std::vector<L> ls;
  for (auto [a, b] : g.lines) ls.push_back({a, b, !directed});
  return MakeNetwork(t, g.n, ls);
}

clu1* Classes(TestRun& t, const Graph& g) {
  PartitionLists& P = t.p.Partitions;
  // Partition entries are numbered from 1 like the vertices, hence the shift by one against
  // classes.
  kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, g.n, true);
  for (int v = 1; v <= g.n; ++v) c->p[size_t(v)] = g.classes[size_t(v) - 1];
  return c;
}

std::string Joined(const std::vector<int>& values) {
  std::string s;
  // Starts at 1 because entry 0 belongs to no vertex: entries 0, 4, 2 give "4 2", the form of the
  // marking rows of the reference.
  for (size_t k = 1; k < values.size(); ++k) s += (k > 1 ? " " : "") + IntToText(values[k]);
  return s;
}

TEST(FragmentsOracle, EmbeddingCountsAndVertexSetsAgreeWithNetworkX) {
  std::mt19937 gen(1217);
  int64_t found = 0;
  for (int round = 0; round < 40; ++round) {
    // Four rounds go through plain undirected, plain directed, labeled undirected and labeled
    // directed, so 40 rounds give ten of each.
    const bool directed = round % 2 == 1;
    const bool labeled = round % 4 >= 2;
    // The fragment is built connected because the search refuses any other; the network need not
    // be.
    const Graph F = RandomGraph(gen, 3 + int(gen() % 2), int(gen() % 3), directed, true, 2);
    const Graph G = RandomGraph(gen, 7 + int(gen() % 3), 14 + int(gen() % 8), directed, false, 2);
    TestRun t;
    Network& fragment = Build(t, F, directed);
    Network& network = Build(t, G, directed);
    clu1* c1 = labeled ? Classes(t, F) : nullptr;
    clu1* c2 = labeled ? Classes(t, G) : nullptr;
    const std::vector<std::string> ref = Oracle(t, labeled, directed, F, G);
    // Must be fatal, since the three rows are indexed below: the counts first, then the markings
    // for induced and for all vertex sets.
    ASSERT_EQ(ref.size(), 3u);
    std::istringstream counts(ref[0]);
    int64_t induced, embeddings, inducedSets, sets;
    counts >> induced >> embeddings >> inducedSets >> sets;
    found += embeddings;
    // Markings are compared just where same is set, because the reference lists them for distinct
    // vertex sets.
    const struct {
      bool sub, same;
      int64_t count;
      const std::string* marking;
    } cases[] = {{false, false, induced, nullptr},
                 {true, false, embeddings, nullptr},
                 {false, true, inducedSets, &ref[1]},
                 {true, true, sets, &ref[2]}};
    for (const auto& c : cases) {
      FragmentOptions o;
      o.sub = c.sub;
      o.sameVertices = c.same;
      o.labeled = labeled;
      o.extract = false;
      // Marking mode 1 puts the result in a new partition, so the four searches do not add to each
      // other's counts or to the class partitions.
      ASSERT_TRUE(FindFragments(t.p, fragment, network, c1, c2, o, 1));
      EXPECT_EQ(t.p.CommandResults[1], double(c.count)) << "round " << round << " sub " << c.sub << " same " << c.same;
      if (c.marking) EXPECT_EQ(Joined(t.p.Partitions.CurrentPartition->p), *c.marking) << "round " << round;
    }
  }
  EXPECT_GT(found, 100);  // the cases were not trivial
}

}  // namespace
}  // namespace tulvo
