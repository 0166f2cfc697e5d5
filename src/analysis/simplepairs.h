// The network read as a simple graph of joined pairs: for every vertex the ascending list of the distinct
// other ends of its lines (loops left out), each with the directions in which the pair is joined, and the
// listing of its triangles in degree order. The triadic census, the brokerage roles and the ring counts
// of simple networks build on it.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/walks.h"

namespace tulvo {

struct Network;

// Direction bits of a pair seen from its owner x: bit 0 an arc x -> y (or an edge), bit 1 an arc y -> x
// (or an edge). 3 is a mutual pair.
inline constexpr uint8_t kPairOut = 1, kPairIn = 2, kPairMutual = 3;
inline uint8_t SwapPairBits(uint8_t b) { return uint8_t(((b & 1) << 1) | (b >> 1)); }

struct SimplePairs {
  int n = 0;
  BigArray<uint64_t> first;  // entries of v: first[v] .. first[v + 1] - 1
  BigArray<uint64_t> entry;  // other end << 2 | direction bits
  uint64_t Begin(int v) const { return first[size_t(v)]; }
  uint64_t End(int v) const { return first[size_t(v) + 1]; }
  int Degree(int v) const { return int(End(v) - Begin(v)); }
  static int Other(uint64_t e) { return int(e >> 2); }
  static uint8_t Bits(uint64_t e) { return uint8_t(e & 3); }
  // Each pair once, from its smaller end: f(v, w, bits seen from v).
  template <class F>
  void ForEachPair(F&& f) const {
    for (int v = 1; v <= n; ++v)
      for (uint64_t k = Begin(v); k < End(v); ++k)
        if (Other(entry[k]) > v) f(v, Other(entry[k]), Bits(entry[k]));
  }
};

void BuildSimplePairs(const Network& net, SimplePairs& s);

// Every triangle once: f(a, b, c, bits of a-b seen from a, of a-c from a, of b-c from b). The vertices are
// taken in the order of their degrees (ties by number), each pair from its lower end, so that the work is
// the sum over pairs of the smaller degree at most.
template <class F>
void ForEachTriangle(const SimplePairs& s, F&& f) {
  const int n = s.n;
  auto before = [&](int a, int b) {
    const int da = s.Degree(a), db = s.Degree(b);
    return da != db ? da < db : a < b;
  };
  BigArray<uint64_t> first(size_t(n) + 2), fwd;
  uint64_t count = 0;
  for (int v = 1; v <= n; ++v) {
    first[size_t(v)] = count;
    for (uint64_t k = s.Begin(v); k < s.End(v); ++k)
      if (before(v, SimplePairs::Other(s.entry[k]))) ++count;
  }
  first[size_t(n) + 1] = count;
  fwd.resize(count);
  for (int v = 1; v <= n; ++v) {
    uint64_t at = first[size_t(v)];
    for (uint64_t k = s.Begin(v); k < s.End(v); ++k)
      if (before(v, SimplePairs::Other(s.entry[k]))) fwd[at++] = s.entry[k];
  }
  std::vector<uint8_t> mark(size_t(n) + 1, 0);  // 4 | bits of v-w seen from v, for the forward ends w of v
  for (int v = 1; v <= n; ++v) {
    const uint64_t b = first[size_t(v)], e = first[size_t(v) + 1];
    if (e - b < 2) continue;
    for (uint64_t k = b; k < e; ++k) mark[size_t(SimplePairs::Other(fwd[k]))] = uint8_t(4 | SimplePairs::Bits(fwd[k]));
    for (uint64_t k = b; k < e; ++k) {
      // The forward lists of the next few ends: their bounds, then their first entries.
      if (k + 8 < e) __builtin_prefetch(&first[size_t(SimplePairs::Other(fwd[k + 8]))]);
      if (k + 4 < e) __builtin_prefetch(&fwd[first[size_t(SimplePairs::Other(fwd[k + 4]))]]);
      const int u = SimplePairs::Other(fwd[k]);
      const uint8_t vu = SimplePairs::Bits(fwd[k]);
      for (uint64_t q = first[size_t(u)]; q < first[size_t(u) + 1]; ++q) {
        const int w = SimplePairs::Other(fwd[q]);
        const uint8_t m = mark[size_t(w)];
        if (m) f(v, u, w, vu, uint8_t(m & 3), SimplePairs::Bits(fwd[q]));
      }
    }
    for (uint64_t k = b; k < e; ++k) mark[size_t(SimplePairs::Other(fwd[k]))] = 0;
  }
}

}  // namespace tulvo
