#include "model/heapsort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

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

// A large scratch array of words, zeroed. A heap walks it at random, so on Linux it asks for large
// pages, which spare the walk most of its address-translation misses.
class WordArray {
 public:
  explicit WordArray(std::size_t n) : bytes_((n * sizeof(uint64_t) + kAlign - 1) / kAlign * kAlign) {
    void* p = std::aligned_alloc(kAlign, bytes_);
    if (p == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, bytes_, MADV_HUGEPAGE);
#endif
    std::memset(p, 0, bytes_);
    data_ = static_cast<uint64_t*>(p);
  }
  ~WordArray() { std::free(data_); }
  WordArray(const WordArray&) = delete;
  WordArray& operator=(const WordArray&) = delete;
  uint64_t* data() { return data_; }
  uint64_t& operator[](std::size_t i) { return data_[i]; }

 private:
  static constexpr std::size_t kAlign = std::size_t(2) << 20;
  std::size_t bytes_;
  uint64_t* data_ = nullptr;
};

struct Keyed {
  uint64_t key;
  uint32_t at;
};

// The heap sort of HeapSortCarried (ascending) on words whose bits from `shift` up are the key and whose
// low bits are carried along. The sift goes down the path of the larger children to a leaf and climbs
// back to the place of the sifted word: the keys on that path never increase, so the place is the one
// where the plain sift would stop, ties included, and the result is the same word for word. The children
// a few levels ahead are fetched early, which is where a large heap spends its time: four levels (16
// words) for 8-byte words, five (32 words, the same two cache lines) for 4-byte words.
template <class W>
void HeapSortWords(W* a, int n, int shift) {
  if (n < 2) return;
  auto key = [shift](W w) { return W(w >> shift); };
  constexpr std::size_t ahead = sizeof(W) == 4 ? 32 : 16;
  constexpr std::size_t half = ahead / 2;
  const std::size_t size = std::size_t(n);
  std::size_t l = size / 2 + 1, m = size;
  while (m > 1) {
    W x;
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
      if (ahead * i <= m) {
        __builtin_prefetch(a + ahead * i);
        __builtin_prefetch(a + ahead * i + half);
      }
      if (j < m && key(a[j + 1]) >= key(a[j])) ++j;
      i = j;
    }
    const W kx = key(x);
    while (i > l && key(a[i]) <= kx) i >>= 1;
    while (i > l) {
      std::swap(x, a[i]);
      i >>= 1;
    }
    a[l] = x;
  }
}

// index[1..n] := the positions in ascending order of their keys (ties in any order); returns whether two
// keys are equal. The positions are spread over about n/4 buckets of equal key ranges by a counting
// sort (only the positions move), and each bucket is sorted on its gathered keys.
bool OrderByKeys(const double* v, int n, int* index) {
  uint64_t lo = UINT64_MAX, hi = 0;
  for (int i = 1; i <= n; ++i) {
    const uint64_t k = OrderKey(v[i]);
    lo = std::min(lo, k);
    hi = std::max(hi, k);
  }
  const uint64_t span = hi - lo;
  if (span == 0) {
    for (int i = 1; i <= n; ++i) index[i] = i;
    return n > 1;
  }
  const int bucketBits = std::max(1, int(std::bit_width(unsigned(n))) - 2);
  const int shift = std::max(0, int(std::bit_width(span)) - bucketBits);
  const std::size_t buckets = std::size_t(span >> shift) + 1;
  std::vector<uint32_t> start(buckets + 1, 0);
  for (int i = 1; i <= n; ++i) ++start[std::size_t((OrderKey(v[i]) - lo) >> shift) + 1];
  for (std::size_t b = 1; b <= buckets; ++b) start[b] += start[b - 1];
  for (int i = 1; i <= n; ++i) index[1 + start[std::size_t((OrderKey(v[i]) - lo) >> shift)]++] = i;
  // start[b] is now the end of bucket b.
  bool ties = false;
  std::vector<Keyed> gathered;
  uint32_t from = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    const uint32_t to = start[b];
    const uint32_t m = to - from;
    if (m > 1) {
      int* at = index + 1 + from;
      gathered.resize(m);
      for (uint32_t j = 0; j < m; ++j) {
        // The values lie anywhere: the ones a few places on are asked for ahead.
        if (from + j + 16 < uint32_t(n)) __builtin_prefetch(v + at[j + 16]);
        gathered[j] = Keyed{OrderKey(v[at[j]]), uint32_t(at[j])};
      }
      auto less = [](const Keyed& x, const Keyed& y) { return x.key < y.key; };
      if (m <= 16) {
        for (uint32_t j = 1; j < m; ++j)
          for (uint32_t q = j; q > 0 && less(gathered[q], gathered[q - 1]); --q) std::swap(gathered[q], gathered[q - 1]);
      } else {
        std::sort(gathered.begin(), gathered.end(), less);
      }
      for (uint32_t j = 0; j < m; ++j) {
        at[j] = int(gathered[j].at);
        if (j > 0 && gathered[j].key == gathered[j - 1].key) ties = true;
      }
    }
    from = to;
  }
  return ties;
}

// index[1..n] := the order in which HeapSortCarried leaves the positions of v[1..n] (v unchanged), found
// faster for large arrays: when no two values are equal the order of the values is the only one a sort
// can leave. Otherwise the heap sort runs on the ranks of the values (equal values, equal ranks), which
// compare the same way, in compact words. Values with a NaN are left to the plain heap sort.
void OrderOfReals(const double* v, int n, int* index, bool descending) {
  if (n < kPlainBelow || std::any_of(v + 1, v + 1 + n, [](double x) { return std::isnan(x); })) {
    std::vector<double> copy(v, v + n + 1);
    for (int i = 1; i <= n; ++i) index[i] = i;
    HeapSortCarried(copy.data(), index, n, descending);
    return;
  }
  if (!OrderByKeys(v, n, index)) {
    if (descending) std::reverse(index + 1, index + 1 + n);
    return;
  }
  // The groups of equal values in index's order: group g (the rank g) is index[first[g]..first[g+1]).
  std::vector<uint32_t> first(1, 0);
  {
    uint64_t previous = 0;
    for (int r = 1; r <= n; ++r) {
      const uint64_t k = OrderKey(v[index[r]]);
      if (r == 1 || k != previous) first.push_back(uint32_t(r));
      previous = k;
    }
  }
  const uint32_t rank = uint32_t(first.size() - 1);
  first.push_back(uint32_t(n) + 1);
  uint32_t largest = 0;
  for (uint32_t g = 1; g <= rank; ++g) largest = std::max(largest, first[g + 1] - first[g]);
  // Descending is the ascending sort of the reversed ranks: the sift's comparisons mirror.
  auto keyOf = [&](uint32_t g) { return descending ? rank + 1 - g : g; };
  // A word per value: its rank above, below it what tells it from the other values of its rank. When the
  // rank and the value's place within its group fit in 32 bits the words take half the room, which a
  // heap walked at random repays; otherwise the rank and the position take 64 bits.
  const int placeBits = int(std::bit_width(largest - 1));
  if (int(std::bit_width(rank)) + placeBits <= 32) {
    WordArray store((std::size_t(n) + 2) / 2 + 1);
    uint32_t* words = reinterpret_cast<uint32_t*>(store.data());
    for (uint32_t g = 1; g <= rank; ++g)
      for (uint32_t r = first[g]; r < first[g + 1]; ++r)
        words[std::size_t(index[r])] = (keyOf(g) << placeBits) | (r - first[g]);
    HeapSortWords(words, n, placeBits);
    // Each word back to its place r in index's order, then to the position index[r].
    const uint32_t mask = (uint32_t(1) << placeBits) - 1;
    for (int r = 1; r <= n; ++r) {
      const uint32_t w = words[std::size_t(r)];
      words[std::size_t(r)] = first[keyOf(w >> placeBits)] + (w & mask);
    }
    for (int r = 1; r <= n; ++r) words[std::size_t(r)] = uint32_t(index[words[std::size_t(r)]]);
    for (int r = 1; r <= n; ++r) index[r] = int(words[std::size_t(r)]);
    return;
  }
  WordArray words(std::size_t(n) + 1);
  for (uint32_t g = 1; g <= rank; ++g)
    for (uint32_t r = first[g]; r < first[g + 1]; ++r)
      words[std::size_t(index[r])] = (uint64_t(keyOf(g)) << 32) | uint32_t(index[r]);
  HeapSortWords(words.data(), n, 32);
  for (int r = 1; r <= n; ++r) index[r] = int(uint32_t(words[std::size_t(r)]));
}

void SortReals(std::vector<double>& values, std::vector<int>& index, int n, bool descending) {
  n = Prepare(values, index, n);
  if (n < kPlainBelow) {
    HeapSortCarried(values.data(), index.data(), n, descending);
    return;
  }
  OrderOfReals(values.data(), n, index.data(), descending);
  std::vector<double> sorted(std::size_t(n) + 1);
  for (int r = 1; r <= n; ++r) sorted[std::size_t(r)] = values[std::size_t(index[std::size_t(r)])];
  std::copy(sorted.begin() + 1, sorted.end(), values.begin() + 1);
}

}  // namespace

void SortRealsAscending(std::vector<double>& values, std::vector<int>& index, int n) {
  SortReals(values, index, n, false);
}

void SortRealsDescending(std::vector<double>& values, std::vector<int>& index, int n) {
  SortReals(values, index, n, true);
}

void OrderRealsAscending(const std::vector<double>& values, std::vector<int>& index, int n) {
  if (n < 0) n = 0;
  if (values.empty()) n = 0;
  else n = std::min<std::size_t>(std::size_t(n), values.size() - 1);
  if (index.size() < std::size_t(n) + 1) index.resize(std::size_t(n) + 1);
  OrderOfReals(values.data(), n, index.data(), false);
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
