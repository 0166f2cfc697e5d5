// The index of the lines around every vertex against a plain model of the circular lists: a vector per
// vertex in ring order and the list pointer, changed as AddLine and a moved line end change them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "transform/linerings.h"

namespace tulvo {
namespace {

struct PlainRing {
  std::vector<LineRef> ring;  // in ring order
  LineRef start = NoLine;     // the list pointer
  size_t Index(LineRef e) const { return size_t(std::find(ring.begin(), ring.end(), e) - ring.begin()); }
  void Link(LineRef e) {
    ring.insert(start ? ring.begin() + std::ptrdiff_t(Index(start)) + 1 : ring.end(), e);
    start = e;
  }
  LineRef Pred(LineRef e) const {
    const size_t i = Index(e);
    return ring[i == 0 ? ring.size() - 1 : i - 1];
  }
  void Unlink(LineRef e) {
    const LineRef pred = Pred(e);
    ring.erase(ring.begin() + std::ptrdiff_t(Index(e)));
    start = ring.empty() ? NoLine : pred;
  }
  LineRef Kth(int64_t k) const {
    if (k < 1 || k > int64_t(ring.size())) return NoLine;
    return ring[(Index(start) + size_t(k) - 1) % ring.size()];
  }
};

TEST(LineRings, AgreeWithPlainCircularListsUnderAddsAndMoves) {
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 g(seed);
    const int n = 6;
    LineRings rings(n);
    std::vector<PlainRing> plain(n + 1);
    std::vector<std::pair<int, int>> ends(1);  // ends of line e (no loops)
    const auto vertex = [&] { return int(g() % n) + 1; };
    for (int op = 0; op < 3000; ++op) {
      if (ends.size() < 4 || g() % 3 == 0) {
        int a = vertex(), b = vertex();
        if (a == b) b = a % n + 1;
        const LineRef e = LineRef(ends.size());
        ends.push_back({a, b});
        for (int v : {a, b}) {
          rings.Linked(e, v, plain[size_t(v)].start);
          plain[size_t(v)].Link(e);
        }
      } else {
        // One end of a line moves to a vertex that is neither of its ends.
        const LineRef e = LineRef(g() % (ends.size() - 1) + 1);
        auto& [a, b] = ends[e];
        int& u = g() % 2 ? a : b;
        const int w = &u == &a ? b : a;
        int x = vertex();
        while (x == u || x == w) x = x % n + 1;
        ASSERT_EQ(rings.Predecessor(e, u), plain[size_t(u)].Pred(e)) << op;
        rings.Unlinked(e, u);
        plain[size_t(u)].Unlink(e);
        rings.Linked(e, x, plain[size_t(x)].start);
        plain[size_t(x)].Link(e);
        u = x;
      }
      const int v = vertex();
      const PlainRing& r = plain[size_t(v)];
      ASSERT_EQ(rings.Size(v), r.ring.size()) << op;
      for (int64_t k = 0; k <= int64_t(r.ring.size()) + 1; ++k)
        ASSERT_EQ(rings.FromStart(v, r.start, k), r.Kth(k)) << "op " << op << " vertex " << v << " k " << k;
    }
  }
}

}  // namespace
}  // namespace tulvo
