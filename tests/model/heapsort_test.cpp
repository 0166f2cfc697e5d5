#include "model/heapsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "toolkit/parallel.h"

namespace tulvo {
namespace {

// 1-based vector: slot 0 unused.
std::vector<double> Reals(std::initializer_list<double> v) {
  std::vector<double> out{0.0};
  out.insert(out.end(), v);
  return out;
}

std::vector<int> Ranks(const std::vector<int>& index, int n) { return {index.begin() + 1, index.begin() + 1 + n}; }

TEST(SortRealsAscending, SortsAndCarriesFormerPositions) {
  std::vector<double> v = Reals({3, 1, 2});
  std::vector<int> index;
  SortRealsAscending(v, index, 3);
  EXPECT_EQ(v, Reals({1, 2, 3}));
  EXPECT_EQ(Ranks(index, 3), (std::vector<int>{2, 3, 1}));
}

TEST(SortRealsDescending, SortsAndCarriesFormerPositions) {
  std::vector<double> v = Reals({3, 1, 2});
  std::vector<int> index;
  SortRealsDescending(v, index, 3);
  EXPECT_EQ(v, Reals({3, 2, 1}));
  EXPECT_EQ(Ranks(index, 3), (std::vector<int>{1, 3, 2}));
}

TEST(SortReals, LeavesEqualValuesInTheOrderOfTheProcedure) {
  // Worked by hand through the sift: two equal values swap, three come out as 2, 3, 1.
  std::vector<int> index;
  std::vector<double> two = Reals({1, 1});
  SortRealsAscending(two, index, 2);
  EXPECT_EQ(Ranks(index, 2), (std::vector<int>{2, 1}));
  std::vector<double> three = Reals({5, 5, 5});
  SortRealsAscending(three, index, 3);
  EXPECT_EQ(Ranks(index, 3), (std::vector<int>{2, 3, 1}));
  three = Reals({5, 5, 5});
  SortRealsDescending(three, index, 3);
  EXPECT_EQ(Ranks(index, 3), (std::vector<int>{2, 3, 1}));
}

TEST(SortReals, LeavesZeroOrOneElementAsItIs) {
  std::vector<double> one = Reals({7});
  std::vector<int> index;
  SortRealsAscending(one, index, 1);
  EXPECT_EQ(one, Reals({7}));
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[1], 1);
  std::vector<double> none{0.0};
  SortRealsDescending(none, index, 0);
  EXPECT_EQ(none.size(), 1u);
}

TEST(SortReals, SortsLargeArraysWithManyTies) {
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int> dist(-50, 50);
  const int n = 20000;
  std::vector<double> original(n + 1);
  for (int i = 1; i <= n; ++i) original[i] = dist(gen) / 4.0;
  for (bool descending : {false, true}) {
    std::vector<double> v = original;
    std::vector<int> index;
    if (descending) SortRealsDescending(v, index, n);
    else SortRealsAscending(v, index, n);
    std::vector<double> expected(original.begin() + 1, original.end());
    if (descending) std::sort(expected.begin(), expected.end(), std::greater<>());
    else std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), v.begin() + 1));
    std::vector<bool> seen(n + 1, false);
    for (int r = 1; r <= n; ++r) {
      ASSERT_GE(index[r], 1);
      ASSERT_LE(index[r], n);
      EXPECT_FALSE(seen[index[r]]);
      seen[index[r]] = true;
      EXPECT_EQ(v[r], original[index[r]]);
    }
  }
}

// Large arrays take a faster road; the order of equal values must stay the one the plain procedure
// (HeapSortCarried on the values themselves) leaves, for every mix of ties.
TEST(SortReals, LargeArraysGiveThePlainProcedureOrderTiesIncluded) {
  std::mt19937 gen(2026);
  struct Case {
    int n;
    int distinct;  // 0: values drawn from the reals, almost surely all different; -1: all different,
                   // crowded into a tiny range but for a few far away; -2: 131072 different values and
                   // 70000 equal ones (ranks and places within a group need more than 32 bits together)
    bool odd;      // zero of both signs, the missing value and extremes among them
  };
  for (Case c : {Case{4096, 3, true}, Case{5000, 0, true}, Case{5000, 0, false}, Case{9999, 1, true},
                 Case{20000, 40, true}, Case{30001, 9000, true}, Case{30000, -1, false},
                 Case{201072, -2, false}}) {
    std::vector<double> original(size_t(c.n) + 1, 0.0);
    std::uniform_real_distribution<double> real(-1e6, 1e6);
    for (int i = 1; i <= c.n; ++i)
      original[size_t(i)] = c.distinct == -2   ? (i <= 131072 ? double(i) : 0.5)
                            : c.distinct == 0  ? real(gen)
                            : c.distinct < 0 ? 1 + i * 1e-12
                                             : double(int(gen() % unsigned(c.distinct))) - c.distinct / 2;
    if (c.distinct == -2) std::shuffle(original.begin() + 1, original.end(), gen);
    if (c.distinct == -1) {
      std::shuffle(original.begin() + 1, original.end(), gen);
      original[7] = 1e300, original[8] = -1e300;
    }
    const double odd[] = {-0.0, 0.0, 999999999999999.9, -999999999999999.9, 1e-310, -1e300, 0.0, -0.0};
    for (int k = 0; k < 8 && c.odd; ++k) original[size_t(1 + gen() % unsigned(c.n))] = odd[k];
    for (bool descending : {false, true}) {
      std::vector<double> expected = original;
      std::vector<int> expectedIndex(size_t(c.n) + 1);
      for (int i = 1; i <= c.n; ++i) expectedIndex[size_t(i)] = i;
      HeapSortCarried(expected.data(), expectedIndex.data(), c.n, descending);
      std::vector<double> v = original;
      std::vector<int> index;
      if (descending) SortRealsDescending(v, index, c.n);
      else SortRealsAscending(v, index, c.n);
      ASSERT_EQ(Ranks(index, c.n), Ranks(expectedIndex, c.n)) << c.n << " " << c.distinct << " " << descending;
      for (int r = 1; r <= c.n; ++r)
        ASSERT_EQ(std::signbit(v[size_t(r)]), std::signbit(expected[size_t(r)])) << r;
      EXPECT_EQ(v, expected);
      if (!descending) {
        std::vector<int> order;
        OrderRealsAscending(original, order, c.n);
        EXPECT_EQ(Ranks(order, c.n), Ranks(expectedIndex, c.n));
      }
    }
  }
}

// Arrays large enough that the heap is built in parts at once and the values are ranked in parts (a few
// distinct values by a table of them, many by sorting), on one thread and on several: every mix of ties
// must come out in the order of the plain procedure, the values bit for bit (zeros keep their signs).
TEST(SortReals, EveryKindOfTiesGivesThePlainProcedureOrderOnOneAndSeveralThreads) {
  std::mt19937 gen(99);
  auto below = [&](unsigned k) { return double(gen() % k); };
  const double huge[] = {DBL_MAX, -DBL_MAX, 1e300, -1e300, HUGE_VAL, -HUGE_VAL, 1e-310, 0.0};
  const double zeros[] = {-0.0, 0.0, 1.0, -1.0};
  struct Case {
    const char* name;
    int n;
    bool shuffled;
    std::function<double(int)> value;
  };
  const Case cases[] = {
      {"all equal", 10000, false, [](int) { return 0.5; }},
      {"two values", 10000, false, [&](int) { return below(2); }},
      {"a thousand ties each", 10000, false, [&](int) { return below(10); }},
      {"descending, all different", 10000, false, [](int i) { return double(10000 - i); }},
      {"descending, seven of each", 10000, false, [](int i) { return double((10000 - i) / 7); }},
      {"zeros of both signs", 10000, false, [&](int) { return zeros[gen() % 4]; }},
      {"huge and tiny", 10000, false, [&](int) { return huge[gen() % 8]; }},
      {"mostly missing", 10000, false, [&](int) { return gen() % 10 != 0 ? 999999998.0 : below(100); }},
      // More different values than the table takes, a few of them equal.
      {"random with few ties", 68000, false, [&](int) { return below(10000000) / 1000; }},
      // 33000 different values and 66000 equal ones: ranks and places need more than 32 bits together.
      {"many values and one large group", 99000, true, [](int i) { return i <= 33000 ? double(i) : -3.0; }},
  };
  for (const Case& c : cases) {
    const int n = c.n;
    std::vector<double> original(size_t(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) original[size_t(i)] = c.value(i);
    if (c.shuffled) std::shuffle(original.begin() + 1, original.end(), gen);
    for (bool descending : {false, true}) {
      std::vector<double> expected = original;
      std::vector<int> expectedIndex(size_t(n) + 1);
      std::iota(expectedIndex.begin(), expectedIndex.end(), 0);
      HeapSortCarried(expected.data(), expectedIndex.data(), n, descending);
      for (int threads : {1, 4}) {
        tk::ScopedThreadCount scoped(threads);
        std::vector<double> v = original;
        std::vector<int> index;
        if (descending) SortRealsDescending(v, index, n);
        else SortRealsAscending(v, index, n);
        ASSERT_EQ(Ranks(index, n), Ranks(expectedIndex, n)) << c.name << " " << descending << " " << threads;
        for (int r = 1; r <= n; ++r)
          ASSERT_EQ(std::signbit(v[size_t(r)]), std::signbit(expected[size_t(r)])) << c.name << " " << r;
        EXPECT_EQ(v, expected) << c.name;
        if (!descending) {
          std::vector<int> order;
          OrderRealsAscending(original, order, n);
          EXPECT_EQ(Ranks(order, n), Ranks(expectedIndex, n)) << c.name << " " << threads;
        }
      }
    }
  }
}

// The words' heap sort against the plain procedure on the keys with the low bits (the former place) as
// the companion; the places take as few bits as they need, so that the last one has all of them set.
// `ringDepths` are the levels from which sifts overlap; every one must leave the same words.
void ExpectWordsAsThePlainProcedure(const std::vector<uint32_t>& keys, std::initializer_list<int> ringDepths,
                                    const std::string& what) {
  const int n = int(keys.size());
  const int shift = std::max(1, int(std::bit_width(unsigned(std::max(n - 1, 1)))));
  std::vector<uint32_t> plainKeys(size_t(n) + 1, 0), places(size_t(n) + 1, 0);
  for (int i = 1; i <= n; ++i) plainKeys[size_t(i)] = keys[size_t(i - 1)], places[size_t(i)] = uint32_t(i - 1);
  HeapSortCarried(plainKeys.data(), places.data(), n, false);
  std::vector<uint32_t> expected(size_t(n) + 1, 0);
  for (int r = 1; r <= n; ++r) expected[size_t(r)] = (plainKeys[size_t(r)] << shift) | places[size_t(r)];
  for (int ringDepth : ringDepths) {
    std::vector<uint32_t> words(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) words[size_t(i)] = (keys[size_t(i - 1)] << shift) | uint32_t(i - 1);
    HeapSortKeyWords(words.data(), n, shift, ringDepth);
    ASSERT_EQ(words, expected) << what << " n " << n << " ring from level " << ringDepth;
  }
}

// Every array of up to 10 keys from a small range, each with the sifts overlapping from every level
// (0: all of them from the root) or not at all.
TEST(HeapSortKeyWords, EverySmallArrayGivesThePlainProcedureWords) {
  for (int n = 0; n <= 10; ++n) {
    const int range = n <= 6 ? std::max(n, 1) : 3;
    std::vector<uint32_t> keys(size_t(n), 0);
    while (true) {
      ExpectWordsAsThePlainProcedure(keys, {0, 1, 2, 3, 30}, "small");
      if (HasFailure()) return;
      int k = 0;
      while (k < n && keys[size_t(k)] == uint32_t(range - 1)) keys[size_t(k++)] = 0;
      if (k == n) break;
      ++keys[size_t(k)];
    }
  }
}

// A few hundred sizes and every kind of ties, the ring starting at several levels.
TEST(HeapSortKeyWords, ManySizesAndKindsOfTiesGiveThePlainProcedureWords) {
  std::mt19937 gen(4711);
  struct Kind {
    const char* name;
    std::function<uint32_t(int, int)> key;  // (place 1..n, n)
  };
  const Kind kinds[] = {
      {"many ties", [&](int, int n) { return uint32_t(gen() % unsigned(1 + n / 20)); }},
      {"all equal", [](int, int) { return 5u; }},
      {"ascending", [](int i, int) { return uint32_t(i); }},
      {"descending", [](int i, int n) { return uint32_t(n - i); }},
      {"ascending in runs of equal", [](int i, int) { return uint32_t(i / 13); }},
      {"descending in runs of equal", [](int i, int n) { return uint32_t((n - i) / 13); }},
      // The missing value takes the largest key.
      {"mostly missing", [&](int, int) { return gen() % 8 != 0 ? 4000u : uint32_t(gen() % 50); }},
      {"two values", [&](int, int) { return uint32_t(gen() % 2); }},
  };
  std::vector<int> sizes{0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 255, 256, 257, 4095, 4096, 9000};
  for (int k = 0; k < 300; ++k) sizes.push_back(1 + int(gen() % 3000));
  for (int n : sizes)
    for (const Kind& kind : kinds) {
      std::vector<uint32_t> keys(static_cast<size_t>(n), 0);
      for (int i = 1; i <= n; ++i) keys[size_t(i - 1)] = kind.key(i, n);
      const int depth = n > 0 ? int(std::bit_width(unsigned(n))) - 1 : 0;
      ExpectWordsAsThePlainProcedure(keys, {0, 1, depth / 2, std::max(depth - 3, 0), depth, 30}, kind.name);
      if (HasFailure()) return;
    }
}

// A vector of integers with many ties each, large enough that the sort-down overlaps its sifts as for the
// largest vectors: the order must be the plain procedure's, on one thread and on several.
TEST(OrderRealsAscending, ManyTiesInALargeVectorGiveThePlainProcedureOrder) {
  std::mt19937 gen(31);
  struct Case {
    int n;
    unsigned distinct;
  };
  for (Case c : {Case{4096, 4}, Case{4097, 1000}, Case{65537, 60}, Case{300000, 300}}) {
    std::vector<double> values(size_t(c.n) + 1, 0.0);
    for (int i = 1; i <= c.n; ++i) values[size_t(i)] = double(gen() % c.distinct);
    std::vector<double> plain = values;
    std::vector<int> expected(size_t(c.n) + 1);
    std::iota(expected.begin(), expected.end(), 0);
    HeapSortCarried(plain.data(), expected.data(), c.n, false);
    for (int threads : {1, 3}) {
      tk::ScopedThreadCount scoped(threads);
      std::vector<int> order;
      OrderRealsAscending(values, order, c.n);
      ASSERT_EQ(Ranks(order, c.n), Ranks(expected, c.n)) << c.n << " " << threads;
    }
  }
}

TEST(HeapSortCarried, SortsOtherKindsOfKeyAndCompanion) {
  int keys[] = {0, 2, 1, 2};
  char carried[] = {'-', 'a', 'b', 'c'};
  HeapSortCarried(keys, carried, 3, false);
  EXPECT_EQ(std::vector<int>(keys + 1, keys + 4), (std::vector<int>{1, 2, 2}));
  // Worked by hand: the 2 from position 3 ends up before the 2 from position 1.
  EXPECT_EQ(std::string(carried + 1, 3), "bca");
}

TEST(SortIntegersStable, OrdersEqualValuesByPosition) {
  std::vector<int> values{0, 4, 1, 4, 1};
  std::vector<int> index;
  SortIntegersStable(values, index, 4);
  EXPECT_EQ(Ranks(index, 4), (std::vector<int>{2, 4, 1, 3}));
  EXPECT_EQ(values, (std::vector<int>{0, 4, 1, 4, 1}));
}

TEST(SortIntegersStable, MatchesAStableSortOfPositions) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> dist(-20, 20);
  const int n = 5000;
  std::vector<int> values(n + 1);
  for (int i = 1; i <= n; ++i) values[i] = dist(gen);
  values[5] = INT32_MAX;
  values[6] = INT32_MIN;
  std::vector<int> expected(n);
  std::iota(expected.begin(), expected.end(), 1);
  std::stable_sort(expected.begin(), expected.end(), [&](int p, int q) { return values[p] < values[q]; });
  std::vector<int> index(1);
  SortIntegersStable(values, index, n);
  EXPECT_EQ(Ranks(index, n), expected);
}

}  // namespace
}  // namespace tulvo
