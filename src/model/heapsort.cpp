#include "model/heapsort.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <new>

#include "toolkit/parallel.h"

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

// The sift of HeapSortCarried (ascending) of the word at l within a[1..m], on words whose bits from `shift`
// up are the key and whose low bits are carried along. It goes down the path of the larger children to a
// leaf and climbs back to the place of the sifted word: the keys on that path never increase, so the
// place is the one where the plain sift would stop, ties included, and the result is the same word for
// word. The children a few levels ahead are fetched early: four levels (16 words) for 8-byte words, five
// (32 words, the same two cache lines) for 4-byte words.
template <class W>
void SiftWord(W* a, std::size_t l, std::size_t m, int shift) {
  auto key = [shift](W w) { return W(w >> shift); };
  constexpr std::size_t ahead = sizeof(W) == 4 ? 32 : 16;
  constexpr std::size_t half = ahead / 2;
  W x = a[l];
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

// Below this size the heap is built by one thread.
constexpr std::size_t kBuildAloneBelow = std::size_t(1) << 13;

// The building phase of the heap sort: the sifts of n/2 .. 1. A sift changes only the subtree below its
// place and reads only that subtree, so sifts of disjoint subtrees may run in any order, at once: the
// subtrees below one level are built on their own (each level from its last place to its first, as the
// plain loop goes), then the places above that level in the plain order. Every sift finds the subtrees
// below it as the plain loop leaves them, so the heap is the same word for word.
template <class W>
void BuildHeapWords(W* a, std::size_t n, int shift) {
  const int threads = n < kBuildAloneBelow ? 1 : tk::ThreadCount();
  std::size_t top = 1;  // the subtrees built alone have their roots at top .. 2 top - 1
  if (threads > 1)
    while (top < std::size_t(threads) * 8 && top * 64 < n) top *= 2;
  const std::size_t inner = n / 2;  // the places with a child
  if (top > 1) {
    tk::RunTasksPulled(int(top), threads, [&](int t) {
      const std::size_t root = top + std::size_t(t);
      // The places of the subtree at depth d below its root are root 2^d .. root 2^d + 2^d - 1.
      int depth = 0;
      while ((root << (depth + 1)) <= inner) ++depth;
      for (int d = depth; d >= 0; --d) {
        const std::size_t first = root << d;
        const std::size_t last = std::min(inner, first + (std::size_t(1) << d) - 1);
        for (std::size_t l = last + 1; l-- > first;) SiftWord(a, l, n, shift);
      }
    });
  }
  for (std::size_t l = top > 1 ? std::min(inner, top - 1) : inner; l >= 1; --l) SiftWord(a, l, n, shift);
}

// The extracting phase of the heap sort: while m > 1, the word at m is sifted from the root within a[1..m-1]
// and the root goes to m, exactly as HeapSortCarried does. One sift after another is a chain of dependent
// steps; the upper levels of the heap stay in the cache, the lower ones are walked at random. So each sift
// runs alone through the levels above `ringDepth` (a tight loop on cached words) and is then handed to a
// ring of sifts in flight, each at least one level below the one handed over after it; every round moves
// each of them one level, so the misses of the lower levels overlap. The ring is served oldest first: a
// sift at level L reads level L+1 and writes level L, and by its turn in a round every older sift has left
// level L+1 (it was below L before the round), so what it reads is final and what it writes they no longer
// read: every sift sees the heap as the plain procedure would. The next sift starts at the root after a
// round, so that every sift in flight is below level ringDepth (it reads no deeper than that), and only
// when none can still reach place m (no place of a sift in flight lies above m), so that the word at m and
// the root put there are final.
// The plain sift is used top down (stop where the word is not below the larger child): with the key in
// the high bits, key(x) < key(c) is (x | low bits) < c. The heap lines four (4-byte words) or three
// (8-byte words) levels ahead of a sift are asked for early: exactly the line the sift reads there.
template <class W>
void SortDownWords(W* a, std::size_t n, int shift, int ringDepth) {
  // More than the sifts in flight: one per level below ringDepth (fewer than 32).
  constexpr unsigned kRing = 64;
  constexpr std::size_t ahead = 64 / sizeof(W);
  std::size_t hole[kRing];  // the place of each sift in flight; 0 once it is done
  std::size_t size[kRing];  // the heap size of each sift in flight
  W word[kRing];
  unsigned head = 0, tail = 0;  // the sifts in flight, head .. tail - 1 (mod kRing), oldest first
  std::size_t s = n;            // the heap size before the next sift
  const W low = (W(1) << shift) - 1;
  const std::size_t ringFrom = std::size_t(1) << ringDepth;  // the first place at level ringDepth
  // One step of the sift of x at i within a[1..m]: returns the place it goes on to, or 0 when x is put at i.
  auto step = [a, low](std::size_t i, W x, std::size_t m) -> std::size_t {
    std::size_t j = 2 * i;
    W c = 0;
    if (j < m) {
      const W left = a[j], right = a[j + 1];
      const bool toRight = (right | low) >= left;
      c = toRight ? right : left;
      j += toRight;
    } else if (j == m) {
      c = a[j];
    }
    if ((x | low) < c) {
      a[i] = c;
      return j;
    }
    a[i] = x;
    return 0;
  };
  while (true) {
    for (unsigned k = head; k != tail; ++k) {
      const unsigned q = k & (kRing - 1);
      const std::size_t i = hole[q];
      if (i == 0) continue;
      if (ahead * i <= size[q]) __builtin_prefetch(a + ahead * i);
      hole[q] = step(i, word[q], size[q]);
    }
    while (head != tail && hole[head & (kRing - 1)] == 0) ++head;
    if (s > 1) {
      // The sift handed over last was moved below level ringDepth (or done) by the round just made.
      const std::size_t m = s;
      const int depth = int(std::bit_width(m)) - 1;
      bool reachable = false;
      for (unsigned k = head; k != tail; ++k) {
        const std::size_t h = hole[k & (kRing - 1)];
        const int up = std::max(depth - int(std::bit_width(h)) + 1, 0);
        reachable |= h != 0 && (m >> up) == h;
      }
      if (reachable) continue;
      const W x = a[m];
      a[m] = a[1];
      --s;
      std::size_t i = 1;
      while (i < ringFrom && i != 0) {
        if (ahead * i <= s) __builtin_prefetch(a + ahead * i);
        i = step(i, x, s);
      }
      if (i != 0) {
        hole[tail & (kRing - 1)] = i;
        size[tail & (kRing - 1)] = s;
        word[tail & (kRing - 1)] = x;
        ++tail;
      }
    } else if (head == tail) {
      break;
    }
  }
}

// The sort-down hands its sifts to the ring this many levels above the bottom of the heap: about the
// levels that a core's second-level cache does not hold for the largest arrays.
constexpr int kRingLevels = 8;

// The heap sort of HeapSortCarried (ascending) on words whose bits from `shift` up are the key and whose
// low bits are carried along; the same words in the same order as the plain procedure leaves them.
template <class W>
void HeapSortWords(W* a, int n, int shift, int ringDepth) {
  if (n < 2) return;
  BuildHeapWords(a, std::size_t(n), shift);
  SortDownWords(a, std::size_t(n), shift, ringDepth);
}

template <class W>
void HeapSortWords(W* a, int n, int shift) {
  HeapSortWords(a, n, shift, std::max(0, int(std::bit_width(unsigned(n))) - 1 - kRingLevels));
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

// The most distinct values whose ranks are looked up in a table of the values.
constexpr std::size_t kFewDistinct = std::size_t(1) << 16;

// A table of keys (never 0: no key of a number is) by open addressing, with a number for each.
class KeyTable {
 public:
  explicit KeyTable(int bits) : shift_(64 - bits), keys_(std::size_t(1) << bits, 0), numbers_(keys_.size(), 0) {}
  // The slot of k: where it is, or the empty one where it goes.
  std::size_t Slot(uint64_t k) const {
    const std::size_t mask = keys_.size() - 1;
    std::size_t at = std::size_t((k * 0x9E3779B97F4A7C15ull) >> shift_);
    while (keys_[at] != 0 && keys_[at] != k) at = (at + 1) & mask;
    return at;
  }
  // Adds k; returns whether it was new.
  bool Add(uint64_t k) {
    const std::size_t at = Slot(k);
    if (keys_[at] != 0) return false;
    keys_[at] = k;
    return true;
  }
  void Set(uint64_t k, uint32_t number) {
    const std::size_t at = Slot(k);
    keys_[at] = k;
    numbers_[at] = number;
  }
  uint32_t Number(uint64_t k) const { return numbers_[Slot(k)]; }

 private:
  int shift_;
  std::vector<uint64_t> keys_;
  std::vector<uint32_t> numbers_;
};

// index[1..n] := the order HeapSortCarried leaves, when v[1..n] (no NaN) holds at most kFewDistinct
// distinct values; returns false, having done nothing, when it holds more. Each part of the positions
// gathers its distinct values (the parts at once), their ranks come from the sorted union, and the
// positions are counted out by rank (each part its own counts): every value gets its rank and a place
// among the values of its rank, and these go into the words of the heap sort as in OrderOfReals. The
// result does not depend on the number of threads.
bool OrderFewDistinct(const double* v, int n, int* index, bool descending) {
  {
    // Values that are mostly different show it in their first part already.
    KeyTable seen(int(std::bit_width(kFewDistinct)));
    std::size_t found = 0;
    for (std::size_t i = 1, end = std::min(std::size_t(n), 2 * kFewDistinct); i <= end; ++i)
      if (seen.Add(OrderKey(v[i])) && ++found > kFewDistinct) return false;
  }
  const int parts = std::max(1, std::min(tk::ThreadCount(), n / 4096));
  auto begin = [&](int t) { return 1 + tk::PartBegin(std::size_t(n), parts, t); };
  // The distinct values of each part, given up as soon as one part has too many.
  std::atomic<bool> many{false};
  auto distinct = std::vector<std::vector<uint64_t>>(std::size_t(parts));
  tk::RunTasks(parts, [&](int t) {
    KeyTable seen(int(std::bit_width(kFewDistinct)));
    std::vector<uint64_t>& mine = distinct[std::size_t(t)];
    uint64_t previous = 0;
    for (std::size_t i = begin(t), end = begin(t + 1); i < end; ++i) {
      const uint64_t k = OrderKey(v[i]);
      if (k == previous) continue;
      previous = k;
      if (!seen.Add(k)) continue;
      mine.push_back(k);
      if (mine.size() > kFewDistinct || ((mine.size() & 1023) == 0 && many.load(std::memory_order_relaxed))) {
        many.store(true, std::memory_order_relaxed);
        return;
      }
    }
  });
  if (many.load()) return false;
  std::vector<uint64_t> keys;
  for (const std::vector<uint64_t>& mine : distinct) keys.insert(keys.end(), mine.begin(), mine.end());
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  if (keys.size() > kFewDistinct) return false;
  const uint32_t ranks = uint32_t(keys.size());
  KeyTable rankOf(int(std::bit_width(std::size_t(ranks))) + 1);
  for (uint32_t g = 1; g <= ranks; ++g) rankOf.Set(keys[g - 1], g);
  // Descending is the ascending sort of the reversed ranks: the sift's comparisons mirror.
  auto keyOf = [&](uint32_t g) { return descending ? ranks + 1 - g : g; };
  // The ranks go into the words first; counts[t][g] is how many values of part t have the rank g.
  WordArray store((std::size_t(n) + 2) / 2 + 1);
  uint32_t* words = reinterpret_cast<uint32_t*>(store.data());
  std::vector<std::vector<uint32_t>> counts(std::size_t(parts), std::vector<uint32_t>(ranks + 1, 0));
  tk::RunTasks(parts, [&](int t) {
    uint32_t* count = counts[std::size_t(t)].data();
    uint64_t previous = 0;
    uint32_t g = 0;
    for (std::size_t i = begin(t), end = begin(t + 1); i < end; ++i) {
      const uint64_t k = OrderKey(v[i]);
      if (k != previous) g = rankOf.Number(k), previous = k;
      words[i] = g;
      ++count[g];
    }
  });
  // The values of rank g take the places first[g] .. first[g + 1] - 1 of `at` in the order of their
  // positions; counts[t][g] becomes the first place of part t's values of rank g.
  std::vector<uint32_t> first(std::size_t(ranks) + 2, 0);
  uint32_t largest = 0;
  for (uint32_t g = 1; g <= ranks; ++g) {
    uint32_t next = first[g];
    for (std::vector<uint32_t>& count : counts) {
      const uint32_t c = count[g];
      count[g] = next;
      next += c;
    }
    first[g + 1] = next;
    largest = std::max(largest, next - first[g]);
  }
  const int placeBits = int(std::bit_width(largest - 1));
  if (int(std::bit_width(ranks)) + placeBits > 32) {
    // The rank and the position take 64 bits.
    WordArray wide(std::size_t(n) + 1);
    tk::RunTasks(parts, [&](int t) {
      for (std::size_t i = begin(t), end = begin(t + 1); i < end; ++i) wide[i] = (uint64_t(keyOf(words[i])) << 32) | i;
    });
    HeapSortWords(wide.data(), n, 32);
    tk::RunTasks(parts, [&](int t) {
      for (std::size_t r = begin(t), end = begin(t + 1); r < end; ++r) index[r] = int(uint32_t(wide[r]));
    });
    return true;
  }
  // A word per value: its rank above, its place among the values of its rank below.
  WordArray atStore((std::size_t(n) + 2) / 2 + 1);
  uint32_t* at = reinterpret_cast<uint32_t*>(atStore.data());  // at[place] := the position
  tk::RunTasks(parts, [&](int t) {
    uint32_t* next = counts[std::size_t(t)].data();
    for (std::size_t i = begin(t), end = begin(t + 1); i < end; ++i) {
      const uint32_t g = words[i];
      const uint32_t place = next[g]++;
      at[place] = uint32_t(i);
      words[i] = (keyOf(g) << placeBits) | (place - first[g]);
    }
  });
  HeapSortWords(words, n, placeBits);
  const uint32_t mask = (uint32_t(1) << placeBits) - 1;
  tk::RunTasks(parts, [&](int t) {
    for (std::size_t r = begin(t), end = begin(t + 1); r < end; ++r) {
      const uint32_t w = words[r];
      index[r] = int(at[first[keyOf(w >> placeBits)] + (w & mask)]);
    }
  });
  return true;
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
  if (OrderFewDistinct(v, n, index, descending)) return;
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

void HeapSortKeyWords(uint32_t* a, int n, int shift, int ringDepth) {
  HeapSortWords(a, n, shift, std::clamp(ringDepth, 0, 30));
}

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
