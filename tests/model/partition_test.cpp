/*
 * Checks how partitions and permutations are renumbered, built at random and kept in lists. The
 * vectors are 1-based with a filler 0 in front, so comparing whole vectors also requires element 0
 * to stay 0. The tests of the numbering rules work on plain vectors or local clu1 objects. The
 * list tests need a TestRun, because creating and disposing change the program's current pointers,
 * its next free numbers and its command log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "model/partition.h"

namespace tulvo {
namespace {

using testing::CommandLines;
using testing::Say;
using testing::TestRun;

// 1-based array from the listed values.
std::vector<int> PartitionInts(std::initializer_list<int> v) {
  // Element 0 is a filler: {3, 1, 2} becomes {0, 3, 1, 2}. A destination for n vertices therefore
  // needs n + 1 elements.
  std::vector<int> a{0};
  a.insert(a.end(), v);
  return a;
}

TEST(CanonicalRenumber, NumbersClassesByFirstAppearance) {
  std::vector<int> src = PartitionInts({5, 5, 0, 2, 999999998}), dst(6);
  // Classes 5 and 2 become 1 and 2 in the order they are met, and the result is the next free
  // number, 3. With false a 0 stays 0 and uses up no number; 999999998 passes through in both
  // calls.
  EXPECT_EQ(CanonicalRenumber(src, dst, 5, false), 3);
  EXPECT_EQ(dst, PartitionInts({1, 1, 0, 2, 999999998}));
  // With true the 0 counts as a class: it is met second and takes 2, which moves class 2 on to 3
  // and the result to 4.
  EXPECT_EQ(CanonicalRenumber(src, dst, 5, true), 4);
  EXPECT_EQ(dst, PartitionInts({1, 1, 2, 3, 999999998}));
}

TEST(CanonicalRenumber, InPlaceAndWithHugeOrNegativeClasses) {
  // A class number far above the number of vertices and a negative one: same rule, no giant table.
  std::vector<int> a = PartitionInts({999999997, -4, 3, 999999997, 3});
  // Source and destination are one vector, so a value must be read before its place is
  // overwritten. 999999997 is an ordinary class and becomes 1, while -4 is kept and takes no
  // number.
  EXPECT_EQ(CanonicalRenumber(a, a, 5, false), 3);
  EXPECT_EQ(a, PartitionInts({1, -4, 2, 1, 2}));
}

TEST(CanonicalRenumber, ZerosApartGetClassesOfTheirOwn) {
  std::vector<int> dst(5);
  int total = 0, without = 0;
  // Real classes are numbered first, so 3 becomes 1. Then the two zeros take 2 and 3 in vertex
  // order. The outputs are counts, not next free numbers: one class without the zeros, three in
  // total.
  CanonicalRenumberZerosApart(PartitionInts({0, 3, 0, 3}), dst, 4, total, without);
  EXPECT_EQ(dst, PartitionInts({2, 1, 3, 1}));
  EXPECT_EQ(without, 1);
  EXPECT_EQ(total, 3);
}

TEST(PartitionPrimitives, EqualSizeAlongPermutation) {
  TestRun t;
  clu1 perm, target;
  perm.p = PartitionInts({7, 6, 5, 4, 3, 2, 1});
  target.p.assign(8, 0);
  // Seven vertices in three clusters leave a remainder of one, which goes to cluster 1, giving
  // sizes 3, 2 and 2. The reversed permutation puts vertices 7, 6 and 5 first, so they form
  // cluster 1.
  EqualSizePartition(perm, target, 7, 3);
  EXPECT_EQ(target.p, PartitionInts({3, 3, 2, 2, 1, 1, 1}));
}

TEST(PartitionPrimitives, RenumberBySizeLargestFirst) {
  clu1 part;
  part.p = PartitionInts({2, 2, 1, 3, 3, 3});
  std::vector<int> target(7);
  // Class 3 has three vertices and becomes 1, class 2 has two and stays 2, class 1 has one and
  // becomes 3.
  RenumberClustersBySize(part, target, 6);
  EXPECT_EQ(target, PartitionInts({2, 2, 3, 1, 1, 1}));
  // 0, negative and missing classes are kept as they are.
  part.p = PartitionInts({0, 4, 4, -1, 999999999, 1});
  RenumberClustersBySize(part, target, 6);
  EXPECT_EQ(target[1], 0);
  EXPECT_EQ(target[2], 1);
  EXPECT_EQ(target[4], -1);
  EXPECT_EQ(target[5], 999999999);
}

TEST(PartitionPrimitives, MirrorAndInvert) {
  clu1 src, dst;
  src.p = PartitionInts({3, 1, 2});
  dst.p.assign(4, 0);
  // Mirroring reads the sequence backwards: 3, 1, 2 becomes 2, 1, 3. The values themselves are not
  // mirrored, which would give 1, 3, 2.
  MirrorPermutation(src, dst, 3);
  EXPECT_EQ(dst.p, PartitionInts({2, 1, 3}));
  std::vector<int> inv(4);
  // The inverse swaps position and value: src[1] is 3, so inv[3] is 1.
  InvertPermutation(src.p, inv, 3);
  EXPECT_EQ(inv, PartitionInts({2, 3, 1}));
}

TEST(PartitionPrimitives, RangesBinarizeAndFuse) {
  std::vector<int> src = PartitionInts({1, 2, 3, 6, 7}), dst(6);
  BinarizeByRanges(src, dst, 5, "[1-2,6]");
  EXPECT_EQ(dst, PartitionInts({1, 1, 0, 1, 0}));
  // Classes inside the ranges become 9 and the others keep their number, unlike binarizing, where
  // those outside become 0.
  FuseClustersByRanges(src, dst, 5, "[2-3]", 9);
  EXPECT_EQ(dst, PartitionInts({1, 9, 9, 6, 7}));
}

TEST(PartitionPrimitives, RandomPermutationFollowsTheGenerator) {
  TestRun t;
  t.p.random.seed = 7;
  std::vector<int> a(6);
  RandomPermutation(t.p, a, 5);
  // The same shuffle by hand with the same generator.
  tk::Random r;
  r.seed = 7;
  std::vector<int> b = PartitionInts({1, 2, 3, 4, 5});
  // For draws in [0, 1) the index int(k * draw) + 1 lies in 1..k. Five elements take four draws,
  // from the top down; another direction or an extra draw would give a different permutation for
  // the same seed.
  for (int k = 5; k >= 2; --k) std::swap(b[k], b[int(k * r.NextReal()) + 1]);
  EXPECT_EQ(a, b);
}

TEST(PartitionPrimitives, RandomPartitionSizesDifferByAtMostOne) {
  TestRun t;
  std::vector<int> a(11), q(4);
  RandomPartition(t.p, a, q, 10, 3);
  std::vector<int> size(4, 0);
  for (int i = 1; i <= 10; ++i) {
    // These stop the test on failure because a[i] is used as an index into size just below.
    ASSERT_GE(a[i], 1);
    ASSERT_LE(a[i], 3);
    ++size[a[i]];
  }
  // Which class gets the extra vertex is random, so the sizes are sorted before comparing. Sorting
  // starts after the filler; ten vertices in three classes give 3, 3 and 4.
  std::sort(size.begin() + 1, size.end());
  EXPECT_EQ(size, (std::vector<int>{0, 3, 3, 4}));

  clu1 two;
  two.p.assign(8, 0);
  // Vertices 1 to 4 form the first mode and 5 to 7 the second. The classes of the second mode are
  // numbered on after the two of the first, so the modes share no class.
  RandomTwoModePartition(t.p, 4, 3, 2, 2, two);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(two.p[i] == 1 || two.p[i] == 2);
  for (int i = 5; i <= 7; ++i) EXPECT_TRUE(two.p[i] == 3 || two.p[i] == 4);
}

TEST(PartitionList, DisposeLogsAndGivesTheNumberBack) {
  TestRun t;
  PartitionLists& L = t.p.Partitions;
  NewPartition(t.p, L.PartitionList, L.CurrentPartition, 4, true);
  kazclu second = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 3, true);
  // A second pointer to the object about to be disposed; disposing has to clear it, or it would
  // dangle.
  L.SecondPartition = second;
  EXPECT_EQ(second->oznaka_tabele, 2);
  EXPECT_EQ(second->vsebina, std::string(12, ' '));
  DisposePartition(t.p, L.PartitionList, L.CurrentPartition, kPartitionKind, true, true);
  EXPECT_EQ(L.CurrentPartition, L.PartitionList);
  EXPECT_EQ(L.SecondPartition, nullptr);
  // The last argument of the disposal was true, so number 2 is free again and the next partition
  // takes it.
  EXPECT_EQ(NewPartition(t.p, L.PartitionList, L.CurrentPartition, 2, true)->oznaka_tabele, 2);

  kazclu perm = NewPartition(t.p, L.PermutationList, L.CurrentPermutation, 5, false);
  EXPECT_EQ(perm->oznaka_tabele, 1);
  DisposePartition(t.p, L.PermutationList, L.CurrentPermutation, kPermutationKind, true, false);
  // Here the last argument was false: the disposed permutation had number 1, yet the next one will
  // still get 2.
  EXPECT_EQ(L.NextPermutationNumber, 2);
  EXPECT_EQ(L.NextPartitionNumber, 3);
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"C 2 DC1  (3)", "P 1 DP  (5)"}));
}

TEST(PartitionList, AskDisposeAndFindByTitle) {
  TestRun t;
  PartitionLists& L = t.p.Partitions;
  kazclu c = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 2, true);
  c->vsebina = "1. kin (2)";
  // Titles must match exactly, including case, and partitions and permutations are searched
  // separately.
  EXPECT_EQ(FindPartitionByTitle(t.p, "1. kin (2)"), c);
  EXPECT_EQ(FindPartitionByTitle(t.p, "1. KIN (2)"), nullptr);
  EXPECT_EQ(FindPermutationByTitle(t.p, "1. kin (2)"), nullptr);
  t.dialogs.Expect(Say(tk::Answer::No));
  EXPECT_FALSE(AskDisposePartition(t.p, L.PartitionList, L.CurrentPartition, kPartitionKind));
  EXPECT_EQ(t.dialogs.shown.back().text, "Dispose partition 1. kin (2) ?");
  t.dialogs.Expect(Say(tk::Answer::Yes));
  EXPECT_TRUE(AskDisposePartition(t.p, L.PartitionList, L.CurrentPartition, kPartitionKind));
  // The disposed partition was the only one, so the list itself becomes null.
  EXPECT_EQ(L.PartitionList, nullptr);
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"C 1 DC  (2)"}));
}

}  // namespace
}  // namespace tulvo
