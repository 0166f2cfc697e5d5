/*
 * Checks the line walks collected for a whole network against reference walks that step through
 * each vertex's line list one line at a time. The first test compares both walk orders and the
 * three directions on random networks, some with a line deleted or their lists sorted. The second
 * turns collected walks over and compares them with the walks collected for the opposite
 * direction.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/walks.h"
#include "analysis_testing.h"
#include "toolkit/parallel.h"

namespace tulvo {
namespace {

using testing::RandomNetwork;
using testing::TestRun;

// The walks straight from the line lists, as the searches would make them.
std::vector<std::pair<int, LineRef>> Direct(const Network& net, int v, int dir, WalkOrder order) {
  std::vector<std::pair<int, LineRef>> out;
  const LineRef t = net.vl[size_t(v)];
  // Each order has its own pair of first and next functions; both loops end when the reference
  // becomes 0.
  if (order == WalkOrder::AtPointer) {
    for (LineRef e = FirstLineAt(net, t, v, dir); e; e = NextLineAt(net, t, e, v, dir))
      out.push_back({OtherLineEnd(net.line(e), v), e});
  } else {
    for (LineRef e = FirstLineInOrder(net, t, v, dir); e; e = NextLineInOrder(net, t, e, v, dir))
      out.push_back({OtherLineEnd(net.line(e), v), e});
  }
  return out;
}

// Gives the entries from Begin(v) up to but not including End(v) in the same form as Direct, so
// the two compare with ==. The arrays other and line share the index e; walks collected without
// lines get reference 0.
std::vector<std::pair<int, LineRef>> Collected(const LineWalks& w, int v) {
  std::vector<std::pair<int, LineRef>> out;
  for (uint64_t e = w.Begin(v); e < w.End(v); ++e) out.push_back({w.other[e], w.line.empty() ? 0 : w.line[e]});
  return out;
}

TEST(LineWalks, FollowTheListsOfEveryVertexInBothOrdersAndAllDirections) {
  // The fixed seed repeats the same sequence of draws, and since all rounds share the generator, a
  // round's network depends on the rounds before it.
  std::mt19937 gen(7);
  for (int round = 0; round < 20; ++round) {
    TestRun t;
    Network& net = RandomNetwork(t, gen, 1 + int(gen() % 30), int(gen() % 120), 0.3);
    // Deleted lines and reordered lists make the lists differ from the order in which lines were added.
    if (round % 3 == 1 && net.LineCount() > 0) {
      const Line& L = net.line(net.line(net.l).nextl);
      DeleteLine(net, L.smer ? L.i : L.j, L.smer ? L.j : L.i, L.nnum, L.edge, L.val);
    }
    if (round % 3 == 2) SortVertexListsByNeighbour(net, [](uint32_t) {});
    for (int dir : {DirIn, DirOut, DirAll}) {
      for (WalkOrder order : {WalkOrder::AtPointer, WalkOrder::InOrder}) {
        LineWalks w;
        CollectLineWalks(net, dir, order, true, w);
        for (int v = 1; v <= net.dimen; ++v) ASSERT_EQ(Collected(w, v), Direct(net, v, dir, order)) << v;
      }
      LineWalks any;
      CollectNeighbours(net, dir, any);
      for (int v = 1; v <= net.dimen; ++v) {
        // Only the neighbours are compared here, not their order, so both sides are sorted.
        // Repeats stay in: a neighbour reached by two lines must appear twice.
        std::vector<int> got, want;
        for (uint64_t e = any.Begin(v); e < any.End(v); ++e) got.push_back(any.other[e]);
        for (auto [x, l] : Direct(net, v, dir, WalkOrder::AtPointer)) want.push_back(x);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        ASSERT_EQ(got, want) << v;
      }
    }
  }
}


// Turned over, the walks of the output lines are those of the input lines, each vertex's entries in the
// order of their vertices, on one thread and on several (large enough to be split).
TEST(LineWalks, TurnedOverAreTheWalksOfTheOtherDirection) {
  std::mt19937 gen(12);
  for (int round = 0; round < 6; ++round) {
    TestRun t;
    const int n = round < 3 ? 1 + int(gen() % 40) : 5000;
    // The last argument runs through 0, 0.5 and 1 in rounds 0 to 2, and again in rounds 3 to 5 for
    // the large networks.
    const Network& net = RandomNetwork(t, gen, n, round < 3 ? int(gen() % 150) : 80000, round % 3 * 0.5);
    for (auto [from, to] : {std::pair{DirOut, DirIn}, {DirIn, DirOut}, {DirAll, DirAll}}) {
      LineWalks w, expected;
      CollectNeighbours(net, from, w);
      CollectNeighbours(net, to, expected);
      for (int threads : {1, 8}) {
        tk::ScopedThreadCount count(threads);
        LineWalks turned;
        TransposeWalks(w, turned);
        // Equal offsets mean equal entry counts for each vertex; a difference ends the test before
        // any entries are compared.
        ASSERT_EQ(std::vector<uint64_t>(turned.first.begin(), turned.first.end()),
                  std::vector<uint64_t>(expected.first.begin(), expected.first.end()));
        for (int v = 1; v <= n; ++v) {
          std::vector<int> want(expected.other.begin() + long(expected.Begin(v)), expected.other.begin() + long(expected.End(v)));
          // Only the expected entries are sorted. The turned ones are compared as they stand, so
          // their ascending order is tested too.
          std::sort(want.begin(), want.end());
          ASSERT_EQ(std::vector<int>(turned.other.begin() + long(turned.Begin(v)), turned.other.begin() + long(turned.End(v))), want)
              << round << " " << from << " " << threads << " " << v;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tulvo
