// Networks, partitions and vectors in time, checked against the walk over every visited time point done
// here from the records' texts; and time intervals added from two partitions.
#include <gtest/gtest.h>

#include <random>

#include "macro/macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/partition.h"
#include "model/rangelist.h"
#include "model/vector.h"
#include "time_testing.h"
#include "transform/intime.h"

namespace tulvo {
namespace {

using testing::Description;
using testing::TestRun;

// Vertex 1 [1-*], vertex 2 [3-5], an edge 1-2 [4-*].
Network& SmallTemporal(TestRun& t) {
  // The edge's record outlasts vertex 2, so from time 6 on the edge is active by its own record
  // but has lost an end and must not appear.
  Network& net = testing::MakeNetwork(t, 2, {{1, 2, true, 1, 1, " [4-*]"}});
  net.vd[1]->opis = NewDescCell(" [1-*]");
  net.vd[2]->opis = NewDescCell(" [3-5]");
  return net;
}

// "<title>: <source vertices> / <lines>" for every network after the first.
std::vector<std::string> Made(const TestRun& t) {
  std::vector<std::string> out;
  // The source has to be the head of the list; every later network counts as a result.
  const Network* src = t.p.nets.NetworkList;
  for (const Network* n = src->nasl; n; n = n->nasl) {
    std::string s = n->vsebina + ":";
    // Source vertices are recognised by their address, which works because the networks made share
    // the vertex records. They are printed in the order of the new network.
    for (int k = 1; k <= n->dimen; ++k)
      for (int v = 1; v <= src->dimen; ++v)
        if (n->vd[size_t(k)].get() == src->vd[size_t(v)].get()) s += " " + std::to_string(v);
    s += " /";
    for (const std::string& l : testing::Lines(*n)) s += " " + l;
    out.push_back(s);
  }
  return out;
}

TEST(NetworksInTime, PartExamples) {
  // The expected texts follow from the three records. With only different set, times 2 and 5 are
  // left out, since nothing changes from 1 to 2 or from 4 to 5. The interval 2 to 3 has vertex 2,
  // active at 3, but no edge, which begins at 4. An interval whose end lies before its start still
  // gives one network, with no vertices. Backwards, the step stays positive: 6, 4, 2.
  const struct {
    const char* what;
    bool onlyDifferent, interval;
    int first, last, step;
    std::vector<std::string> made;
  } cases[] = {
      {"all",
       false,
       false,
       1,
       6,
       1,
       {"2. Network N1 in time 1 (1): 1 /", "3. Network N1 in time 2 (1): 1 /", "4. Network N1 in time 3 (2): 1 2 /",
        "5. Network N1 in time 4 (2): 1 2 / 1-2 1", "6. Network N1 in time 5 (2): 1 2 / 1-2 1",
        "7. Network N1 in time 6 (1): 1 /"}},
      {"only different",
       true,
       false,
       1,
       6,
       1,
       {"2. Network N1 in time 1 (1): 1 /", "3. Network N1 in time 3 (2): 1 2 /",
        "4. Network N1 in time 4 (2): 1 2 / 1-2 1", "5. Network N1 in time 6 (1): 1 /"}},
      {"interval", false, true, 2, 3, 1, {"2. Network N1 in time interval [2-3] (2): 1 2 /"}},
      {"empty interval", false, true, 3, 2, 1, {"2. Network N1 in time interval [3-2] (0): /"}},
      {"backwards",
       false,
       false,
       6,
       1,
       2,
       {"2. Network N1 in time 6 (1): 1 /", "3. Network N1 in time 4 (2): 1 2 / 1-2 1",
        "4. Network N1 in time 2 (1): 1 /"}},
  };
  for (const auto& c : cases) {
    // A fresh run for each case, so the networks made are numbered from 2.
    TestRun t;
    SmallTemporal(t);
    ASSERT_TRUE(GenerateNetworksInTime(t.p, false, false, c.onlyDifferent, c.interval, c.first, c.last, c.step));
    EXPECT_EQ(Made(t), c.made) << c.what;
  }
}

TEST(NetworksInTime, PartitionsVectorsAndTheMacroLine) {
  testing::MacroRun t;
  Network& src = SmallTemporal(t);
  // Vertex 2 now stays to the end, so the last network, at time 6, has both vertices and the last
  // partition both values.
  src.vd[2]->opis = NewDescCell(" [3-*]");
  testing::MakeNetwork(t, 1, {});
  t.p.nets.CurrentNetwork = &src;
  // Two other partitions come first so that the one used is number 3 and cannot be mistaken for
  // network 1 or vector 1 in the macro line.
  t.AddPartition({7});
  t.AddPartition({7});
  clu1& part = t.AddPartition({4, 9});
  NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, 2);
  vec& vect = *t.p.Vectors.CurrentVector;
  vect.p[1] = 0.5;
  vect.p[2] = 2.5;
  ASSERT_TRUE(GenerateNetworksInTime(t.p, true, false, false, false, 1, 6, 1));
  // Six networks are made, numbers 3 to 8, but only one line is logged: it names the last of them,
  // then source network 1 and partition 3.
  EXPECT_EQ(testing::CommandLines(t).back(), "N 8 TIMEALLPARXXX 1 3 [1,6,1] (2)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "9. Partition C3 in time 6 (2)");
  EXPECT_EQ(std::vector<int>(t.p.Partitions.CurrentPartition->p.begin() + 1, t.p.Partitions.CurrentPartition->p.end()),
            (std::vector<int>{4, 9}));
  // The run before left its own results current, so source and partition must be set again.
  t.p.nets.CurrentNetwork = &src;
  t.p.Partitions.CurrentPartition = &part;
  ASSERT_TRUE(GenerateNetworksInTime(t.p, true, true, false, true, 1, 2, 1));
  // Only vertex 1 is active between 1 and 2, so the partition and the vector shrink to one entry.
  // Their titles name the first time point, not the interval.
  EXPECT_EQ(testing::CommandLines(t).back(), "N 9 TIMEINTPARVEC 1 3 1 [1,2,1] (1)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "10. Partition C3 in time 1 (1)");
  EXPECT_EQ(t.p.Vectors.CurrentVector->vsebina, "2. Vector V1 in time 1 (1)");
  EXPECT_EQ(t.p.Vectors.CurrentVector->p[1], 0.5);
  // The same line played as a macro gives the same network again.
  t.p.nets.CurrentNetwork = &src;
  ASSERT_TRUE(t.RunLine("N 8 TIMEDIFXXXXXX 1 [1,6,1] (2)"));
  // The network number is assigned anew: the played line says 8, but nine networks exist and times
  // 1, 3 and 4 differ, which gives 10, 11 and 12.
  EXPECT_EQ(testing::CommandLines(t).back(), "N 12 TIMEDIFXXXXXX 1 [1,6,1] (2)");
}

// ---- against the walk over every visited point

RangeList Parse(const std::string& text) {
  // The record between the first "[" and the next "]": a, a-b or a-*, separated by commas.
  RangeList out;
  const size_t open = text.find('['), close = text.find(']', open);
  // A text without a record gives an empty list, which is active at no time.
  if (open == std::string::npos) return out;
  std::string body = text.substr(open + 1, close - open - 1);
  size_t at = 0;
  // Each turn takes the text up to the next comma, or to the end. For "1-3,7" it reads 1-3,
  // continues at 4, reads 7 as the range 7 to 7, and stops at 6. An empty item would make stoi
  // throw, so the record must hold at least one number.
  while (at <= body.size()) {
    size_t comma = body.find(',', at);
    if (comma == std::string::npos) comma = body.size();
    const std::string item = body.substr(at, comma - at);
    const size_t dash = item.find('-');
    const int low = std::stoi(item.substr(0, dash));
    const int high = dash == std::string::npos ? low : item.substr(dash + 1) == "*" ? INT_MAX : std::stoi(item.substr(dash + 1));
    out.push_back({low, high});
    at = comma + 1;
  }
  return out;
}

// Both ends belong to the range. A range whose high end is below its low end matches nothing.
bool In(int64_t t, const RangeList& l) {
  for (const auto& r : l)
    if (r.low <= t && t <= r.high) return true;
  return false;
}

TEST(NetworksInTime, EveryModeGivesTheNetworksOfThePointByPointWalk) {
  // The fixed seed repeats the same random sequence in every run, so a failing round can be found
  // again by its number.
  std::mt19937 rng(11);
  auto record = [&] {
    std::string s = " [";
    const int parts = 1 + int(rng() % 3);
    for (int k = 0; k < parts; ++k) {
      if (k) s += ",";
      // The end lies between a - 1 and a + 3, so some ranges are empty, such as 4-3. Ranges in one
      // record may also overlap or come out of order.
      const int a = int(rng() % 10), b = a + int(rng() % 5) - 1;
      s += std::to_string(a) + (rng() % 4 == 0 ? "-*" : "-" + std::to_string(b));
    }
    return s + "]";
  };
  for (int round = 0; round < 300; ++round) {
    TestRun t;
    const int n = 1 + int(rng() % 6);
    NewCurrentNetwork(t.p.nets, n, 0);
    Network& src = *t.p.nets.CurrentNetwork;
    src.vsebina = "1. src (" + std::to_string(n) + ")";
    for (int v = 1; v <= n; ++v) src.vd[size_t(v)]->opis = NewDescCell(record());
    // Lines may be loops or parallel. The value 1 + k differs for every line of a round, so a
    // wrong or misplaced line shows in the text.
    const int lines = int(rng() % 10);
    for (int k = 0; k < lines; ++k)
      AddLine(src, 1 + int(rng() % n), 1 + int(rng() % n), 1, 1 + int(rng() % 2), 1 + k, rng() % 2, record());
    const bool onlyDifferent = rng() % 2, interval = rng() % 4 == 0;
    // The first point may lie after the last one: that walks backwards, or gives an empty
    // interval.
    const int first = int(rng() % 13), last = int(rng() % 13), step = 1 + int(rng() % 3);

    // vr is indexed by vertex number, with slot 0 unused; lr runs parallel to refs, in the order
    // ForEachLine gives.
    std::vector<RangeList> vr(size_t(n) + 1), lr;
    for (int v = 1; v <= n; ++v) vr[size_t(v)] = Parse(Description(src, v));
    std::vector<LineRef> refs;
    ForEachLine(src, [&](LineRef e, const Line&) {
      refs.push_back(e);
      lr.push_back(Parse(src.LineLabel(e)));
    });
    // True if the record is active at one point of the interval or more. With last before first
    // the loop has no turn and the answer is false.
    auto inInterval = [&](const RangeList& l) {
      for (int64_t x = first; x <= last; ++x)
        if (In(x, l)) return true;
      return false;
    };
    // Kept from one time point to the next: in the only different mode it still holds the vertices
    // of the last network built, and the next point is compared with it.
    std::vector<int> marked;  // source vertices of the network being built
    auto isMarked = [&](int v) { return std::find(marked.begin(), marked.end(), v) != marked.end(); };
    std::vector<std::string> expected;
    auto build = [&](int64_t at) {
      std::string s = interval ? "in time interval [" + std::to_string(first) + "-" + std::to_string(last) + "]"
                               : "in time " + std::to_string(at);
      s += " (" + std::to_string(marked.size()) + "):";
      for (int v : marked) s += " " + std::to_string(v);
      s += " /";
      for (size_t k = 0; k < refs.size(); ++k) {
        const Line& L = src.line(refs[k]);
        // A line needs both ends in the network as well as its own record. Ends are checked by
        // source number, before renumbering.
        if (!isMarked(L.i) || !isMarked(L.j) || !(interval ? inInterval(lr[k]) : In(at, lr[k]))) continue;
        // The new number of a vertex is its place among the marked ones: with 2 and 5 marked, 5
        // becomes 2.
        auto pos = [&](int v) { return int(std::find(marked.begin(), marked.end(), v) - marked.begin()) + 1; };
        int a = 0, b = 0;
        GetArcEnds(L, a, b);
        // An edge is written with its smaller end first, so that its text does not depend on which
        // end was stored first.
        s += L.edge ? " " + std::to_string(std::min(pos(a), pos(b))) + "-" + std::to_string(std::max(pos(a), pos(b)))
                    : " " + std::to_string(pos(a)) + "->" + std::to_string(pos(b));
        if (L.nnum != 1) s += " r" + std::to_string(L.nnum);
        s += " " + std::to_string(int(L.val));
      }
      expected.push_back(s);
    };
    auto mark = [&](int64_t at) {
      marked.clear();
      for (int v = 1; v <= n; ++v)
        if (interval ? inInterval(vr[size_t(v)]) : In(at, vr[size_t(v)])) marked.push_back(v);
    };
    int64_t prev = first;
    // The step's sign follows the direction. With first equal to last it is negative, but the
    // single point is visited before the step is taken, and the loop then ends.
    for (int64_t x = first; x >= std::min(first, last) && x <= std::max(first, last);
         x += last > first ? step : -step) {
      // Both start as true, so the first point is built in every mode, and every visited point is
      // when all are wanted.
      bool vertexChanged = true, lineChanged = true;
      if (onlyDifferent && !interval && x != first) {
        vertexChanged = false;
        for (int v = 1; v <= n; ++v) vertexChanged = vertexChanged || In(x, vr[size_t(v)]) != isMarked(v);
        // Lines are compared only when the vertices are the same; a change of vertices calls for a
        // new network anyway.
        if (!vertexChanged) {
          lineChanged = false;
          for (size_t k = 0; k < refs.size(); ++k) {
            const Line& L = src.line(refs[k]);
            // A line counts as changed only if both its ends are present. Comparing with the
            // previous visited point is enough, because a point that was skipped had the same
            // lines as the last network built.
            lineChanged = lineChanged || (isMarked(L.i) && isMarked(L.j) && In(x, lr[k]) != In(prev, lr[k]));
          }
        }
      }
      // When only lines changed, the marked vertices are still right and are used again.
      if (vertexChanged) mark(x);
      if (vertexChanged || lineChanged) build(x);
      prev = x;
      // An interval gives one network for all its points, so the walk ends after the first turn,
      // even when the interval is empty.
      if (interval) break;
    }

    ASSERT_TRUE(GenerateNetworksInTime(t.p, false, false, onlyDifferent, interval, first, last, step));
    std::vector<std::string> made = Made(t);
    for (std::string& s : made) {
      // "<k>. Network N1 in time ..." without the number, and the values without decimals.
      s = s.substr(s.find(" in ") + 1);
      size_t at;
      while ((at = s.find(".0000")) != std::string::npos) s.erase(at, 5);
    }
    // Describe writes whole values without decimals already.
    EXPECT_EQ(made, expected) << "round " << round << " first " << first << " last " << last << " step " << step
                              << (onlyDifferent ? " only different" : "") << (interval ? " interval" : "");
  }
}

// ---- time intervals from partitions

TEST(TimeIntervals, DescriptionsAndLabelsGetTheirRecords) {
  // Both settings must give the same texts; they differ only in whether equal texts end up in one
  // cell.
  for (bool share : {true, false}) {
    testing::MacroRun t;
    Network& net = testing::MakeNetwork(t, 3, {{1, 2, false, 1, 1, "friends"}, {2, 3, true}, {3, 1}});
    // Vertices 1 and 2 start with equal texts in two separate cells, so equal pointers afterwards
    // can only come from the sharing option.
    net.vd[1]->opis = NewDescCell(" box");
    net.vd[2]->opis = NewDescCell(" box");
    net.vd[3]->opis = NewDescCell("");
    t.p.Form9->EqualVertexLabelsCheck.SetChecked(share);
    t.p.Form9->EqualLineLabelsCheck.SetChecked(share);
    t.AddPartition({3, 3, 1});
    clu1& second = t.AddPartition({5, 5, 2});
    // The current partition gives the starts and the one passed in gives the ends: vertex 1 gets 3
    // and 5, hence [3-5]. Adding the second partition made it current, so the first must be set
    // back.
    t.p.Partitions.CurrentPartition = t.p.Partitions.PartitionList;
    ASSERT_TRUE(AddTimeIntervalsByPartitions(t.p, second));
    EXPECT_EQ(Description(net, 1), " box [3-5]");
    EXPECT_EQ(Description(net, 3), " [1-2]");
    EXPECT_EQ(net.vd[1]->opis == net.vd[2]->opis, share);
    // Lines take nothing from the partitions: each gets [1-*] behind its own label, whatever the
    // records of its ends.
    EXPECT_EQ(testing::LabelledLines(net),
              (std::vector<std::string>{"1->2 1 |friends [1-*]", "2-3 1 | [1-*]", "3->1 1 | [1-*]"}));
    std::vector<uint32_t> nodes;
    ForEachLine(net, [&](LineRef, const Line& L) { nodes.push_back(L.opis); });
    EXPECT_EQ(nodes[1] == nodes[2], share);
    EXPECT_EQ(net.vsebina, "1. Time intervals determined by C1 and C2 added to N1 (3)");
    EXPECT_EQ(testing::CommandLines(t).back(), "N 1 ADDTIMEINT 1 1 2 (3)");
  }
}

TEST(TimeIntervals, MenuRefusesNetworksWithRecordsAndOtherSizes) {
  testing::MacroRun t;
  MainWindow& w = *t.p.Form1;
  Network& net = testing::MakeNetwork(t, 2, {});
  t.AddPartition({1, 2});
  t.AddPartition({1, 2, 3});
  t.Refresh();
  // The second partition is chosen through the window's field, the first is the current one; their
  // sizes are 3 and 2.
  w.Drugipart.SetText(t.p.Partitions.CurrentPartition->vsebina);
  t.p.Partitions.CurrentPartition = t.p.Partitions.PartitionList;
  testing::FindItem(w.Menu(), "TimeintervalsdetermindebyPartitions1")->Click();
  // The sizes still do not match at the second click, yet the message is about the records: that
  // check comes first.
  net.vd[1]->opis = NewDescCell("x [1-2]");
  testing::FindItem(w.Menu(), "TimeintervalsdetermindebyPartitions1")->Click();
  EXPECT_EQ(t.Boxes(), (std::vector<std::string>{"Warning: Select Network and two Partitions of same dimensions first!",
                                                 "Warning: There are already time records in the network!"}));
}

}  // namespace
}  // namespace tulvo
