/*
 * Builds, for each vertex, one sorted entry per joined neighbour by counting line ends, placing
 * them, then sorting and folding in place.
 */
#include "analysis/simplepairs.h"

#include <algorithm>

#include "model/network.h"

namespace tulvo {

void BuildSimplePairs(const Network& net, SimplePairs& s) {
  const int n = net.dimen;
  s.n = n;
  s.first.assign(size_t(n) + 2, 0);
  ForEachLine(net, [&](LineRef, const Line& l) {
    if (l.i == l.j) return;
    // Counting one slot up makes the running sum leave first[v] at the start of v's entries.
    ++s.first[size_t(l.i) + 1];
    ++s.first[size_t(l.j) + 1];
  });
  for (int v = 1; v <= n; ++v) s.first[size_t(v) + 1] += s.first[size_t(v)];
  s.entry.resize(s.first[size_t(n) + 1]);
  {
    BigArray<uint64_t> at(s.first.begin(), s.first.end());
    ForEachLine(net, [&](LineRef, const Line& l) {
      if (l.i == l.j) return;
      int t, h;
      GetArcEnds(l, t, h);
      const uint64_t both = l.edge ? kPairMutual : 0;
      // The end sits above two direction bits: end 5 gives 20 to 23, so sorting brings parallel
      // lines together.
      s.entry[at[size_t(t)]++] = uint64_t(h) << 2 | kPairOut | both;
      s.entry[at[size_t(h)]++] = uint64_t(t) << 2 | kPairIn | both;
    });
  }
  // Sort every vertex's entries by other end and fold the lines of one pair into one entry.
  uint64_t out = 0;
  for (int v = 1; v <= n; ++v) {
    const uint64_t b = s.first[size_t(v)], e = s.first[size_t(v) + 1];
    // Both old bounds are read before this overwrite, and out never passes k, so folding
    // overwrites only entries already read.
    s.first[size_t(v)] = out;
    std::sort(s.entry.begin() + ptrdiff_t(b), s.entry.begin() + ptrdiff_t(e));
    for (uint64_t k = b; k < e; ++k) {
      const uint64_t x = s.entry[k];
      if (out > s.first[size_t(v)] && (s.entry[out - 1] >> 2) == (x >> 2))
        s.entry[out - 1] |= x & 3;
      else
        s.entry[out++] = x;
    }
  }
  s.first[size_t(n) + 1] = out;
  s.entry.resize(out);
}

}  // namespace tulvo
