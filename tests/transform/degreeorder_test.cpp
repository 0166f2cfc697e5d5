// The degree order of the growth model against the array it stands for, moved by adjacent exchanges.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "transform/degreeorder.h"

namespace tulvo {
namespace {

// Runs random raises, lowerings, moves and searches on DegreeOrder and on a plain array with the
// same meaning. The array holds a vertex at each position from 1 and a degree for each vertex, and
// moves by swapping neighbours one step at a time. Degree changes go to both sides, so later moves
// and searches start from equal states. Return values must agree, and after every operation so
// must the whole order.
struct ArrayOrder {
  std::vector<int> order, deg;
  explicit ArrayOrder(int n) : order(size_t(n) + 1), deg(size_t(n) + 1, 0) {
    for (int i = 1; i <= n; ++i) order[size_t(i)] = i;
  }
  int D(int pos) const { return deg[size_t(order[size_t(pos)])]; }
  // The strict comparison stops a vertex behind equals: with degrees 3, 1, 1, 2 the one at
  // position 4 passes both ones and ends at 2.
  int MoveUp(int pos) {
    while (pos != 1 && D(pos) > D(pos - 1)) {
      std::swap(order[size_t(pos)], order[size_t(pos - 1)]);
      --pos;
    }
    return pos;
  }
  int MoveDown(int pos, int limit) {
    while (pos != limit && D(pos) < D(pos + 1)) {
      std::swap(order[size_t(pos)], order[size_t(pos + 1)]);
      ++pos;
    }
    return pos;
  }
  // Counts from the front and stops at the first degree below d: degrees 3, 1, 4 with d = 2 give
  // 1.
  int Leading(int d, int L) const {
    int k = 0;
    while (k < L && D(k + 1) >= d) ++k;
    return k;
  }
  // With degrees 2, 0, 3 and f = 3 the answer is position 3 with before = 2; a total below f gives
  // 0 and before = 0.
  int Sum(int64_t f, int64_t& before) const {
    int64_t s = 0;
    for (int q = 1; q < int(order.size()); ++q) {
      before = s;
      s += D(q);
      if (s >= f) return q;
    }
    before = 0;
    return 0;
  }
};

TEST(DegreeOrder, RunsOfExchangesAndSearchesMatchTheArray) {
  std::mt19937 rng(3);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + int(rng() % 40);
    DegreeOrder tree(n, rng());
    ArrayOrder arr(n);
    for (int op = 0; op < 400; ++op) {
      const int pos = 1 + int(rng() % n);
      // The limit lies between pos and n, so MoveDown cannot read past the last position.
      const int limit = pos + int(rng() % (n - pos + 1));
      const int v = arr.order[size_t(pos)];
      switch (rng() % 5) {
        case 0:
          // Raise or lower without moving: the order may stand unsorted, as the growth model leaves it.
          if (rng() % 3 == 0 && arr.deg[size_t(v)] > 0) {
            --arr.deg[size_t(v)];
            tree.Add(v, -1);
          } else {
            ++arr.deg[size_t(v)];
            tree.Add(v, 1);
          }
          break;
        case 1:
          ASSERT_EQ(tree.MoveUp(pos), arr.MoveUp(pos));
          break;
        case 2:
          ASSERT_EQ(tree.MoveDown(pos, limit), arr.MoveDown(pos, limit));
          break;
        case 3: {
          const int d = int(rng() % 6);
          ASSERT_EQ(tree.LeadingAtLeast(d, limit), arr.Leading(d, limit));
          break;
        }
        default: {
          const int64_t f = 1 + int64_t(rng() % 60);
          int64_t b1 = -1, b2 = -1;
          ASSERT_EQ(tree.PositionOfSum(f, b1), arr.Sum(f, b2));
          ASSERT_EQ(b1, b2);
        }
      }
      for (int q = 1; q <= n; ++q) ASSERT_EQ(tree.At(q), arr.order[size_t(q)]) << "round " << round << " op " << op;
    }
  }
}

}  // namespace
}  // namespace tulvo
