#include "model/heapsort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tulvo {

namespace {

int Prepare(std::vector<double>& values, std::vector<int>& index, int n) {
  if (n < 0) n = 0;
  if (values.empty()) n = 0;
  else n = std::min<std::size_t>(std::size_t(n), values.size() - 1);
  if (index.size() < std::size_t(n) + 1) index.resize(std::size_t(n) + 1);
  for (int i = 1; i <= n; ++i) index[i] = i;
  return n;
}

// Below this size the heap sort runs on the values themselves.
constexpr int kPlainBelow = 4096;

// An unsigned key with the order of the doubles (not NaN); -0 and +0 get the same key, as they compare
// equal.
uint64_t OrderKey(double x) {
  x += 0.0;
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return (b >> 63) != 0 ? ~b : b | (uint64_t(1) << 63);
}

struct Keyed {
  uint64_t key;
  uint32_t at;
};

// Sorts by key, stably (a least-significant-digit radix sort of 11-bit digits); passes in which every
// key has the same digit are skipped.
void RadixSort(std::vector<Keyed>& a) {
  constexpr int kBits = 11, kPasses = 6;
  constexpr std::size_t kBuckets = std::size_t(1) << kBits;
  std::vector<std::array<uint32_t, kBuckets>> count(kPasses);
  for (auto& c : count) c.fill(0);
  for (const Keyed& e : a)
    for (int d = 0; d < kPasses; ++d) ++count[std::size_t(d)][(e.key >> (d * kBits)) & (kBuckets - 1)];
  std::vector<Keyed> b(a.size());
  for (int d = 0; d < kPasses; ++d) {
    auto& c = count[std::size_t(d)];
    if (std::find(c.begin(), c.end(), uint32_t(a.size())) != c.end()) continue;
    uint32_t sum = 0;
    for (auto& x : c) {
      const uint32_t here = x;
      x = sum;
      sum += here;
    }
    for (const Keyed& e : a) b[c[(e.key >> (d * kBits)) & (kBuckets - 1)]++] = e;
    a.swap(b);
  }
}

// The heap sort of HeapSortCarried (ascending) on words whose high half is the key and whose low half
// is carried along. The sift goes down the path of the larger children to a leaf and climbs back to the
// place of the sifted word: the keys on that path never increase, so the place is the one where the
// plain sift would stop, ties included, and the result is the same word for word. The children a few
// levels ahead are fetched early, which is where a large heap spends its time.
void HeapSortWords(uint64_t* a, int n) {
  if (n < 2) return;
  auto key = [](uint64_t w) { return uint32_t(w >> 32); };
  const std::size_t size = std::size_t(n);
  std::size_t l = size / 2 + 1, m = size;
  while (m > 1) {
    uint64_t x;
    if (l > 1) {
      --l;
      x = a[l];
    } else {
      x = a[m];
      a[m] = a[1];
      --m;
    }
    std::size_t i = l;
    while (2 * i <= m) {
      std::size_t j = 2 * i;
      if (16 * i <= m) __builtin_prefetch(a + 16 * i);
      if (j < m && key(a[j + 1]) >= key(a[j])) ++j;
      i = j;
    }
    const uint32_t kx = key(x);
    while (i > l && key(a[i]) <= kx) i >>= 1;
    while (i > l) {
      std::swap(x, a[i]);
      i >>= 1;
    }
    a[l] = x;
  }
}

// The order and the sorted values that HeapSortCarried leaves, found faster for large arrays: a radix
// sort gives the order of the values; when no two are equal that order is the only one a sort can
// leave. Otherwise the heap sort runs on the ranks of the values (equal values, equal ranks), which
// compares the same way, in compact words. Values with a NaN are left to the plain heap sort.
void SortReals(std::vector<double>& values, std::vector<int>& index, int n, bool descending) {
  n = Prepare(values, index, n);
  double* v = values.data();
  if (n < kPlainBelow || std::any_of(v + 1, v + 1 + n, [](double x) { return std::isnan(x); })) {
    HeapSortCarried(v, index.data(), n, descending);
    return;
  }
  std::vector<Keyed> order(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) order[std::size_t(i - 1)] = Keyed{OrderKey(v[i]), uint32_t(i)};
  RadixSort(order);
  bool ties = false;
  for (std::size_t r = 1; r < order.size() && !ties; ++r) ties = order[r].key == order[r - 1].key;
  std::vector<double> sorted(std::size_t(n) + 1);
  if (!ties) {
    for (int r = 1; r <= n; ++r) {
      const uint32_t at = order[descending ? std::size_t(n - r) : std::size_t(r - 1)].at;
      index[std::size_t(r)] = int(at);
      sorted[std::size_t(r)] = v[at];
    }
  } else {
    std::vector<uint64_t> words(std::size_t(n) + 1, 0);
    uint32_t ranks = 0;
    for (std::size_t r = 0; r < order.size(); ++r) ranks += r == 0 || order[r].key != order[r - 1].key;
    uint32_t rank = 0;
    for (std::size_t r = 0; r < order.size(); ++r) {
      rank += r == 0 || order[r].key != order[r - 1].key;
      // Descending is the ascending sort of the reversed ranks: the sift's comparisons mirror.
      const uint32_t k = descending ? ranks + 1 - rank : rank;
      words[order[r].at] = (uint64_t(k) << 32) | order[r].at;
    }
    order.clear();
    order.shrink_to_fit();
    HeapSortWords(words.data(), n);
    for (int r = 1; r <= n; ++r) {
      const uint32_t at = uint32_t(words[std::size_t(r)]);
      index[std::size_t(r)] = int(at);
      sorted[std::size_t(r)] = v[at];
    }
  }
  std::copy(sorted.begin() + 1, sorted.end(), v + 1);
}

}  // namespace

void SortRealsAscending(std::vector<double>& values, std::vector<int>& index, int n) {
  SortReals(values, index, n, false);
}

void SortRealsDescending(std::vector<double>& values, std::vector<int>& index, int n) {
  SortReals(values, index, n, true);
}

void SortIntegersStable(const std::vector<int>& values, std::vector<int>& index, int n) {
  if (n < 0) n = 0;
  if (values.empty()) n = 0;
  else n = std::min<std::size_t>(std::size_t(n), values.size() - 1);
  if (index.size() < std::size_t(n) + 1) index.resize(std::size_t(n) + 1);
  for (int i = 1; i <= n; ++i) index[i] = i;
  // The keys value[i] + i / (n + 1) are all distinct, so any correct sort gives the same order; comparing
  // (value, position) exactly keeps that order also where the real keys would round together.
  std::sort(index.begin() + 1, index.begin() + 1 + n,
            [&values](int p, int q) { return values[p] != values[q] ? values[p] < values[q] : p < q; });
}

}  // namespace tulvo
