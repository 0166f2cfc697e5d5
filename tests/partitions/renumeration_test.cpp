// R-enumeration against a hand-worked path and a direct reference of its rules on random networks, and
// the identification of the vertices of each class: the worked example, the refusals, menu and macro.
#include <gtest/gtest.h>

#include <random>

#include "analysis/analysis_testing.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/heapsort.h"
#include "model/partition.h"
#include "partitions/renumeration.h"
#include "run/sessionlog.h"
#include "netobjects_testing.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::TestRun;
using testing::Values;

struct EnumRun : testing::NetObjectsRun {
  std::vector<std::string> Report() { return p.Form4->Memo1.Lines(); }
};

TEST(REnumeration, APathWorkedByHand) {
  // Path 1-2-3-4 with positions 3 1 4 2: criterion 4 + 9 + 4 = 17. The averages 2, 8/3, 7/3, 3 order
  // the vertices 1 3 2 4, so the positions become 1 3 2 4 and the criterion 4 + 1 + 4 = 9.
  EnumRun r;
  MakeNetwork(r, 4, {{1, 2, true}, {2, 3, true}, {3, 4, true}});
  r.Permutation({3, 1, 4, 2});
  r.p.nets.DirectionMode = 2;
  MakeREnumerationPermutation(r.p, 1, false);
  EXPECT_EQ(Values(r.p.Partitions.CurrentPermutation->p), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(r.p.Partitions.CurrentPermutation->vsebina, "2. R-Enum (unweighted) of N1 according to P1 [1] (4)");
  EXPECT_EQ(LogLines(r).back(), "P 2 RENUM 1 1 [1] (4)");
  const auto rep = r.Report();
  ASSERT_GE(rep.size(), 3u);
  EXPECT_EQ(rep[rep.size() - 3], "Start value " + std::string(18, ' ') + "17");
  EXPECT_EQ(rep[rep.size() - 2], " ");
  EXPECT_EQ(rep.back(), std::string(10, ' ') + "1 " + std::string(19, ' ') + "9");

  // No steps: the start order, the start value and a final line with step 0.
  EnumRun z;
  MakeNetwork(z, 4, {{1, 2, true}, {2, 3, true}, {3, 4, true}});
  z.Permutation({3, 1, 4, 2});
  MakeREnumerationPermutation(z.p, 0, true);
  EXPECT_EQ(Values(z.p.Partitions.CurrentPermutation->p), (std::vector<int>{3, 1, 4, 2}));
  EXPECT_EQ(z.Report().back(), std::string(10, ' ') + "0 " + std::string(18, ' ') + "17");
  EXPECT_EQ(LogLines(z).back(), "P 2 RENUMW 1 1 [0] (4)");
}

// The rules as stated: averages over the neighbours in the direction, positions from the order of the
// averages (sorted by the program's heap sort, which decides between equal ones), until a step does not
// lower the criterion or the steps run out.
std::vector<int> Reference(int n, const std::vector<L>& lines, std::vector<int> pos, int maxSteps, bool weighted,
                           int& steps) {
  std::vector<std::vector<int>> out(size_t(n) + 1), all(size_t(n) + 1);
  std::vector<int> degree(size_t(n) + 1, 0);
  for (const L& l : lines) {
    all[size_t(l.a)].push_back(l.b);
    if (l.a != l.b) all[size_t(l.b)].push_back(l.a);
    degree[size_t(l.a)]++;
    degree[size_t(l.b)]++;
  }
  pos.insert(pos.begin(), 0);
  auto criterion = [&](const std::vector<int>& q) {
    double s = 0;
    for (const L& l : lines) s += double(q[size_t(l.a)] - q[size_t(l.b)]) * double(q[size_t(l.a)] - q[size_t(l.b)]);
    return s;
  };
  double s = criterion(pos), previous = 1e300;
  steps = 0;
  while (steps < maxSteps && previous > s) {
    std::vector<double> avg(size_t(n) + 1, 0);
    for (int v = 1; v <= n; ++v) {
      double num = weighted ? double(degree[size_t(v)]) * pos[size_t(v)] : pos[size_t(v)];
      double den = weighted ? degree[size_t(v)] : 1;
      for (int u : all[size_t(v)]) {
        num += weighted ? double(degree[size_t(u)]) * pos[size_t(u)] : pos[size_t(u)];
        den += weighted ? degree[size_t(u)] : 1;
      }
      avg[size_t(v)] = den > 0 ? num / den : 0;
    }
    std::vector<int> order;
    SortRealsAscending(avg, order, n);
    for (int rank = 1; rank <= n; ++rank) pos[size_t(order[size_t(rank)])] = rank;
    ++steps;
    previous = s;
    s = criterion(pos);
  }
  return std::vector<int>(pos.begin() + 1, pos.end());
}

TEST(REnumeration, RandomNetworksFollowTheRules) {
  std::mt19937 gen(17);
  for (int round = 0; round < 30; ++round) {
    const int n = 2 + int(gen() % 25);
    std::vector<L> lines;
    for (int k = int(gen() % (3 * n)); k > 0; --k) lines.push_back({1 + int(gen() % n), 1 + int(gen() % n), true});
    std::vector<int> start(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v) start[size_t(v)] = v + 1;
    std::shuffle(start.begin(), start.end(), gen);
    const bool weighted = round % 2 == 1;
    EnumRun r;
    MakeNetwork(r, n, lines);
    r.Permutation(start);
    r.p.nets.DirectionMode = 2;
    MakeREnumerationPermutation(r.p, 50, weighted);
    int steps = 0;
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(Values(r.p.Partitions.CurrentPermutation->p), Reference(n, lines, start, 50, weighted, steps));
    EXPECT_EQ(r.Report().back().substr(0, 11), std::string(11 - std::to_string(steps).size(), ' ') + std::to_string(steps));
  }
}

TEST(Identify, ClassesBecomeVerticesAndKeepEveryLine) {
  EnumRun r;
  Network& old = MakeNetwork(r, 3, {{1, 2, true}, {2, 3, false, 2.5}});
  r.Partition({1, 1, 2});
  ASSERT_TRUE(IdentifyByPartition(r.p));
  Network& t = *r.p.nets.CurrentNetwork;
  ASSERT_NE(&t, &old);
  EXPECT_EQ(t.dimen, 2);
  EXPECT_EQ(t.vsebina, "2. Identifying N1 according to C1 (2)");
  EXPECT_EQ(LogLines(r).back(), "N 2 IDENT 1 1 (2)");
  std::vector<std::string> got;
  ForEachLine(t, [&](LineRef, const Line& L) {
    got.push_back(std::to_string(L.i) + (L.edge ? "-" : "->") + std::to_string(L.j) + " " + std::to_string(L.val));
  });
  // The last line is carried first: the arc 2 -> 3 becomes 1 -> 2, the edge 1 - 2 a loop at 1.
  EXPECT_EQ(got, (std::vector<std::string>{"1->2 2.500000", "1-1 1.000000"}));
  EXPECT_EQ(t.vd[1].get(), old.vd[1].get());
  EXPECT_EQ(t.vd[2].get(), old.vd[3].get());

  // A class 0, a negative class or one above the network's size: nothing made.
  for (const std::vector<int>& bad : {std::vector<int>{1, 0, 2}, std::vector<int>{1, -1, 2}, std::vector<int>{1, 4, 2}}) {
    EnumRun b;
    MakeNetwork(b, 3, {{1, 2}});
    b.Partition(bad);
    EXPECT_FALSE(IdentifyByPartition(b.p));
    EXPECT_EQ(b.p.nets.NetworkList->nasl, nullptr);
  }
}

TEST(REnumeration, MenuItemsAndMacroLines) {
  EnumRun r;
  MainWindow& w = *r.p.Form1;
  EXPECT_EQ(w.Negopy1.Caption(), "R-Enumeration");
  EXPECT_EQ(w.Negopy1.Parent()->Caption(), "Permutation*");
  EXPECT_EQ(w.Identify1.Caption(), "Identify");
  MakeNetwork(r, 4, {{1, 2, true}, {2, 3, true}, {3, 4, true}});
  w.Negopy1.Click();
  EXPECT_TRUE(r.Shown("Network and Permutation of equal size needed!"));
  w.Identify1.Click();
  EXPECT_TRUE(r.Shown("Dimensions of Network and Partition do not match!"));
  r.Partition({1, 0, 2, 2});
  w.Identify1.Click();
  EXPECT_TRUE(r.Shown("Error - number 0 in partition!"));
  EXPECT_EQ(r.p.nets.NetworkList->nasl, nullptr);

  // The menu asks the steps (50) and, inside the block, whether to weigh.
  r.Permutation({3, 1, 4, 2});
  r.dialogs.shown.clear();
  tk::Answer steps;
  steps.kind = tk::Answer::Text;
  steps.text = "1";
  r.dialogs.Expect(steps);
  r.dialogs.Expect(testing::Say(tk::Answer::No));
  w.Negopy1.Click();
  ASSERT_GE(r.dialogs.shown.size(), 2u);
  EXPECT_EQ(r.dialogs.shown[0].caption, "Maximum number of steps");
  EXPECT_EQ(r.dialogs.shown[0].value, "50");
  EXPECT_EQ(r.dialogs.shown[1].text, "Use weighted average?");
  EXPECT_EQ(Values(r.p.Partitions.CurrentPermutation->p), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(w.Permutation.Text(), r.p.Partitions.CurrentPermutation->vsebina);

  // The macro lines set the direction to all and replay the same permutation.
  r.p.nets.DirectionMode = 0;
  ASSERT_TRUE(r.Line("P 3 RENUM 1 1 [1] (4)"));
  EXPECT_EQ(r.p.nets.DirectionMode, 2);
  EXPECT_EQ(Values(r.p.Partitions.CurrentPermutation->p), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(LogLines(r).back(), "P 3 RENUM 1 1 [1] (4)");
  ASSERT_TRUE(r.Line("P 4 RENUMW 1 1 [0] (4)"));
  EXPECT_EQ(Values(r.p.Partitions.CurrentPermutation->p), (std::vector<int>{3, 1, 4, 2}));
  // IDENT with a class 0 fails with its warning; with a good partition it makes the network.
  EXPECT_FALSE(r.Line("N 2 IDENT 1 1 (2)"));
  EXPECT_TRUE(r.Shown("Cannot identify - number 0 in partition!"));
  r.Partition({1, 1, 2, 2});
  ASSERT_TRUE(r.Line("N 2 IDENT 1 2 (2)"));
  EXPECT_EQ(r.p.nets.CurrentNetwork->dimen, 2);
  EXPECT_EQ(r.p.nets.CurrentNetwork->vsebina, "2. Identifying N1 according to C2 (2)");
}

}  // namespace
}  // namespace tulvo
