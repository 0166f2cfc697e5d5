// Shrinking, extraction and reordering against NetworkX (Debian's python3-networkx) on random multigraphs
// with loops: the shrunk network by merged lines is the quotient graph with summed values (and the
// minimum number of merged lines is the count of the quotient's lines), extraction is the induced
// subgraph, reordering is relabelling.
#include <spawn.h>
#include <sys/wait.h>

#include <random>
#include <sstream>

#include "model/partition.h"
#include "transform/extract.h"
#include "transform/shrink.h"
#include "transform_testing.h"

// Compares shrinking, extraction and reordering with a NetworkX script run as a child process. A
// test draws random lines and one number per vertex, builds the network and its partition or
// permutation in a TestRun, runs the transform and matches the sorted rows of the current network
// against the script's reply. Rows hold only ends and value, so lines are compared as a collection
// and neither their order nor their labels are checked.
extern char** environ;

namespace tulvo {
namespace {

using namespace testing;

struct PartOracleArc {
  int a, b, w;
};

// The values go on the second line of the input, one per vertex in vertex order, and mode decides
// their role: classes for the quotient, 0 or 1 flags for the subgraph, the permutation for
// relabelling.
S RunPartOracle(const TestRun& t, const std::string& mode, int n, bool directed, const std::vector<int>& values,
         const std::vector<PartOracleArc>& arcs) {
  const std::string in = t.dir / "oracle.in", out = t.dir / "oracle.out";
  std::string text = IntToText(n) + (directed ? " 1\n" : " 0\n");
  for (int v : values) text += IntToText(v) + " ";
  text += "\n";
  for (const PartOracleArc& a : arcs) text += IntToText(a.a) + " " + IntToText(a.b) + " " + IntToText(a.w) + "\n";
  WriteFile(in, text);
  std::vector<std::string> args = {"/usr/bin/python3", std::string(TULVO_TEST_DATA) + "/networkx_partition_oracle.py",
                                   mode, in, out};
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  // A script that cannot run counts as a failure, not as a skipped test. The conditions go from
  // spawn to wait to exit code because each needs the one before it.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the NetworkX reference did not run (Debian package python3-networkx)";
    return {};
  }
  S rows;
  std::istringstream lines(ReadFile(out));
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

std::vector<PartOracleArc> PartOracleRandomArcs(std::mt19937& gen, int n, int m) {
  std::vector<PartOracleArc> arcs;
  for (int k = 0; k < m; ++k)
    arcs.push_back({1 + int(gen() % unsigned(n)), 1 + int(gen() % unsigned(n)), 1 + int(gen() % 9)});
  return arcs;
}

Network& PartOracleBuild(TestRun& t, int n, const std::vector<PartOracleArc>& arcs, bool edges) {
  std::vector<L> ls;
  for (const PartOracleArc& a : arcs) ls.push_back({a.a, a.b, edges, double(a.w)});
  return MakeNetwork(t, n, ls);
}

// Vertices count from 1, so values[0] lands in p[1]. The partition is also made the current one,
// which the shrinking test relies on, since it passes none to the transform.
kazclu PartOraclePartition(TestRun& t, const std::vector<int>& values) {
  PartitionLists& P = t.p.Partitions;
  kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, int(values.size()), true);
  for (size_t v = 0; v < values.size(); ++v) c->p[v + 1] = values[v];
  return c;
}

// "a b w" of every line (tail and head, or the smaller end first for an edge), sorted.
S PartOracleRows(const Network& net) {
  S rows;
  ForEachLine(net, [&](LineRef, const Line& L) {
    int a, b;
    GetArcEnds(L, a, b);
    // An edge has no direction, but a transform may leave its larger end first; without the swap,
    // 5-3 and 3-5 would count as different lines.
    if (L.edge && a > b) std::swap(a, b);
    rows.push_back(IntToText(a) + " " + IntToText(b) + " " + IntToText(int64_t(L.val)));
  });
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST(PartitionOracle, ShrinkingByMergedLinesIsTheQuotientGraph) {
  std::mt19937 gen(29);
  for (int round = 0; round < 12; ++round) {
    TestRun t;
    const bool directed = round % 2 == 0;
    const int n = 8 + int(gen() % 30), m = int(gen() % 120), classes = 1 + int(gen() % 8);
    const std::vector<PartOracleArc> arcs = PartOracleRandomArcs(gen, n, m);
    std::vector<int> values;
    // Class numbers are 1, 8, 15 and so on up to 50, so they have gaps and cannot be mistaken for
    // the consecutive vertex numbers of the shrunk network. None of them is 0.
    for (int v = 0; v < n; ++v) values.push_back(1 + int(gen() % unsigned(classes)) * 7);
    PartOracleBuild(t, n, arcs, !directed);
    PartOraclePartition(t, values);
    // The minimum runs through 1, 2 and 3 while the direction alternates, so the twelve rounds
    // meet each of the six combinations twice.
    const int minimum = 1 + round % 3;
    ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, minimum, 0, 0, false, true));
    S expected;
    // The script reports each quotient line with its sum and the number of lines merged into it;
    // the threshold is applied here. With minimum 2, a line made from a single original is dropped
    // however large its value is.
    for (const std::string& row : RunPartOracle(t, "quotient", n, directed, values, arcs)) {
      std::istringstream in(row);
      int a, b, sum, count;
      in >> a >> b >> sum >> count;
      if (count >= minimum) expected.push_back(IntToText(a) + " " + IntToText(b) + " " + IntToText(sum));
    }
    // Dropping the count changes the rows, so they are sorted again as text to match
    // PartOracleRows.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PartOracleRows(*t.p.nets.CurrentNetwork), expected) << "round " << round;
  }
}

TEST(PartitionOracle, ExtractionIsTheInducedSubgraph) {
  std::mt19937 gen(2929);
  for (int round = 0; round < 8; ++round) {
    TestRun t;
    const bool directed = round % 2 == 0;
    const int n = 5 + int(gen() % 30);
    const std::vector<PartOracleArc> arcs = PartOracleRandomArcs(gen, n, int(gen() % 100));
    std::vector<int> classes, kept;
    for (int v = 0; v < n; ++v) {
      classes.push_back(int(gen() % 6));
      // This repeats the selection "[1-3]" by hand: of the classes 0 to 5, vertices in 0, 4 and 5
      // are left out.
      kept.push_back(classes.back() >= 1 && classes.back() <= 3 ? 1 : 0);
    }
    PartOracleBuild(t, n, arcs, !directed);
    kazclu c = PartOraclePartition(t, classes);
    // The last flag changes every two rounds and the direction every round, so all four
    // combinations occur; the lines must agree with the reference for both settings of the flag.
    ASSERT_TRUE(ExtractSubnetwork(t.p, t.p.nets.CurrentNetwork, c, "[1-3]", round % 4 < 2));
    EXPECT_EQ(PartOracleRows(*t.p.nets.CurrentNetwork), RunPartOracle(t, "subgraph", n, directed, kept, arcs))
        << "round " << round;
  }
}

TEST(PartitionOracle, ReorderingIsRelabelling) {
  std::mt19937 gen(292929);
  for (int round = 0; round < 6; ++round) {
    TestRun t;
    const bool directed = round % 2 == 0;
    const int n = 3 + int(gen() % 30);
    const std::vector<PartOracleArc> arcs = PartOracleRandomArcs(gen, n, int(gen() % 90));
    // Starting from 1..n and shuffling guarantees that each number occurs exactly once, as a
    // permutation requires.
    std::vector<int> perm(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v) perm[size_t(v)] = v + 1;
    std::shuffle(perm.begin(), perm.end(), gen);
    PartOracleBuild(t, n, arcs, !directed);
    PartitionLists& P = t.p.Partitions;
    // ReorderNetwork gets only the network, so the permutation has to be put in the permutation
    // list and made current, not in the list of partitions.
    kazclu q = NewPartition(t.p, P.PermutationList, P.CurrentPermutation, n, false);
    for (int v = 0; v < n; ++v) q->p[size_t(v) + 1] = perm[size_t(v)];
    ASSERT_TRUE(ReorderNetwork(t.p, t.p.nets.CurrentNetwork));
    EXPECT_EQ(PartOracleRows(*t.p.nets.CurrentNetwork), RunPartOracle(t, "relabel", n, directed, perm, arcs))
        << "round " << round;
  }
}

}  // namespace
}  // namespace tulvo
