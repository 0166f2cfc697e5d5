// Permutation commands and the functional compositions, on the examples and against direct computations
// on random partitions and permutations.
#include <gtest/gtest.h>

#include <numeric>

#include "partitions/compositions.h"
#include "partitions/permcommands.h"
#include "partitions_testing.h"

namespace tulvo {
namespace {

using testing::Ints;
using testing::PartRun;
using testing::Values;

// Calls the permutation and composition commands directly and compares values, titles and log
// lines. Commands read the current partition or permutation and make their result current, which
// is why the tests set the current object back between calls. A permutation holds at place i the
// vertex standing there, and its inverse gives the place of each vertex. A composition uses each
// value of its first operand as an index into the second and writes 999999998 where that index
// does not exist. The final test repeats the checks on random objects.
TEST(PermCommands, MakePermutationInverseMirrorAndReorderOfTheExample) {
  PartRun r;
  r.Part({2, 1, 2, 0});
  MakePermutationFromPartition(r.p, r.p.Partitions.CurrentPermutation);
  EXPECT_EQ(Values(r.CurPerm()), (Ints{4, 2, 1, 3}));
  EXPECT_EQ(r.CurPerm().vsebina, "1. From partition 1 (4)");
  EXPECT_EQ(r.LastLogged(), "P 1 MPER 1 (4)");
  ASSERT_TRUE(ReorderPartition(r.p));
  EXPECT_EQ(Values(r.CurPart()), (Ints{0, 1, 2, 2}));
  EXPECT_EQ(r.CurPart().vsebina, "2. Reordering of C1 according to P1 (4)");
  EXPECT_EQ(r.LastLogged(), "C 2 REORPART 1 1 (4)");
  ASSERT_TRUE(MakeInversePermutation(r.p));
  EXPECT_EQ(Values(r.CurPerm()), (Ints{3, 2, 4, 1}));
  EXPECT_EQ(r.CurPerm().vsebina, "2. Inverse permutation of P1 (4)");
  EXPECT_EQ(r.LastLogged(), "P 2 INVPERM 1 (4)");
  // The inverse has just become current, so without this line the mirror would be made of P2.
  r.p.Partitions.CurrentPermutation = r.p.Partitions.PermutationList;
  MakeMirrorPermutation(r.p);
  EXPECT_EQ(Values(r.CurPerm()), (Ints{3, 1, 2, 4}));
  EXPECT_EQ(r.CurPerm().vsebina, "3. Mirror permutation of P1 (4)");
  EXPECT_EQ(r.LastLogged(), "P 3 MIRRORPERM 1 (4)");
}

TEST(PermCommands, FusePermutations) {
  PartRun r;
  clu1& a = r.Perm({2, 1});
  clu1& b = r.Perm({3, 1, 2});
  ASSERT_TRUE(FusePermutations(r.p, a, b));
  // The second permutation is shifted by the size of the first: 3 1 2 plus 2 gives 5 3 4.
  EXPECT_EQ(Values(r.CurPerm()), (Ints{2, 1, 5, 3, 4}));
  EXPECT_EQ(r.CurPerm().vsebina, "3. Fusion of P1 and P2 (5)");
  EXPECT_EQ(r.LastLogged(), "P 3 FUSEPERM 1 2 (5)");
}

TEST(PermCommands, AskFusePermutationsNeedsBoth) {
  PartRun r;
  r.Perm({1});
  // The selector only receives the title of the result. The operands are the current permutation
  // and the one found by title.
  tk::ComboBox& sel = r.p.Selectors().Permutation;
  EXPECT_FALSE(AskFusePermutations(r.p, "no such title", sel));
  EXPECT_EQ(r.dialogs.shown.back().text, "Select two permutations first!");
  EXPECT_TRUE(AskFusePermutations(r.p, "1. perm1 (1)", sel));
  EXPECT_EQ(sel.Text(), "2. Fusion of P1 and P1 (2)");
  // One permutation may serve as both operands: 1 is followed by 1 + 1 = 2.
  EXPECT_EQ(Values(r.CurPerm()), (Ints{1, 2}));
}

TEST(PermCommands, MakePartitionCutsEqualGroupsAlongThePermutation) {
  PartRun r;
  r.Perm({3, 1, 4, 10, 5, 9, 2, 6, 8, 7});
  // 10 vertices in 3 classes leave a remainder of 1, which goes to the first class, so the sizes
  // are 4, 3 and 3.
  ASSERT_TRUE(MakePartitionFromPermutation(r.p, 3));
  // places 1-4 class 1, 5-7 class 2, 8-10 class 3
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, 2, 1, 1, 2, 3, 3, 3, 2, 1}));
  EXPECT_EQ(r.CurPart().vsebina, "1. From Permutation 1 [3] (10)");
  EXPECT_EQ(r.LastLogged(), "C 1 MAKEPERMPAR 1 [3] (10)");
  ASSERT_TRUE(MakePartitionFromPermutation(r.p, 10));
  EXPECT_EQ(Values(r.CurPart()), (Ints{2, 7, 1, 3, 5, 8, 10, 9, 6, 4}));  // each vertex its place
  // More classes than vertices are accepted. Each vertex still gets its place and classes 11 and
  // 12 stay empty.
  ASSERT_TRUE(MakePartitionFromPermutation(r.p, 12));
  EXPECT_EQ(Values(r.CurPart()), (Ints{2, 7, 1, 3, 5, 8, 10, 9, 6, 4}));
  EXPECT_FALSE(MakePartitionFromPermutation(r.p, 0));
  EXPECT_EQ(r.PartitionCount(), 3);
}

TEST(PermCommands, GeneratedPermutations) {
  PartRun r;
  // Sizes 1 and 0 are legal; only the negative size further down is refused.
  ASSERT_TRUE(MakeRandomPermutation(r.p, 1));
  EXPECT_EQ(Values(r.CurPerm()), (Ints{1}));
  ASSERT_TRUE(MakeRandomPermutation(r.p, 0));
  EXPECT_EQ(r.CurPerm().dimen, 0);
  ASSERT_TRUE(MakeRandomPermutation(r.p, 10));
  EXPECT_EQ(r.CurPerm().vsebina, "3. Random permutation (10)");
  EXPECT_EQ(r.LastLogged(), "P 3 RNDP  (10)");
  // The order is random, so the test sorts a copy and checks that each number from 1 to 10 occurs
  // exactly once.
  Ints v = Values(r.CurPerm());
  std::sort(v.begin(), v.end());
  Ints id(10);
  std::iota(id.begin(), id.end(), 1);
  EXPECT_EQ(v, id);
  ASSERT_TRUE(MakeIdentityPermutation(r.p, 10));
  EXPECT_EQ(Values(r.CurPerm()), id);
  EXPECT_EQ(r.CurPerm().vsebina, "4. Identity permutation (10)");
  EXPECT_EQ(r.LastLogged(), "P 4 IDPERM (10)");
  EXPECT_FALSE(MakeIdentityPermutation(r.p, -3));
  EXPECT_EQ(r.PermutationCount(), 4);
}

TEST(PermCommands, RandomTwoModePermutationKeepsEachModeInItsPlaces) {
  // With 0 or 10 vertices in the first mode one of the two modes is empty, and the loops over it
  // do nothing.
  for (int n1 : {0, 4, 10}) {
    PartRun r;
    ASSERT_TRUE(MakeRandomTwoModePermutation(r.p, 10, n1));
    Ints v = Values(r.CurPerm());
    // The first n1 places must hold exactly the numbers 1 to n1 and the rest the numbers above,
    // whatever their order.
    Ints first(v.begin(), v.begin() + n1), second(v.begin() + n1, v.end());
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    for (int i = 0; i < n1; ++i) EXPECT_EQ(first[size_t(i)], i + 1);
    for (int i = 0; i < 10 - n1; ++i) EXPECT_EQ(second[size_t(i)], n1 + i + 1);
    EXPECT_EQ(r.CurPerm().vsebina, "1. Random 2-Mode permutation [" + IntToText(n1) + "] (10)");
    EXPECT_EQ(r.LastLogged(), "P 1 RNDP2M [" + IntToText(n1) + "] (10)");
  }
  PartRun r;
  EXPECT_FALSE(MakeRandomTwoModePermutation(r.p, 10, 11));
  EXPECT_FALSE(MakeRandomTwoModePermutation(r.p, 10, -1));
  EXPECT_EQ(r.PermutationCount(), 0);
}

TEST(PermCommands, PermutationsThatAreNotPermutationsIndexNothing) {
  // One case for each way to fail: a number above the size, a number twice, a zero and a negative
  // number. Used as indexes these would miss a place or leave the array.
  for (const Ints& bad : {Ints{1, 5, 2}, Ints{1, 1, 2}, Ints{0, 1, 2}, Ints{-7, 2, 3}}) {
    PartRun r;
    r.Part({4, 5, 6});
    r.Perm(bad);
    EXPECT_FALSE(MakeInversePermutation(r.p));
    EXPECT_FALSE(ReorderPartition(r.p));
    EXPECT_FALSE(MakePartitionFromPermutation(r.p, 2));
    EXPECT_EQ(r.PartitionCount(), 1);
    EXPECT_EQ(r.PermutationCount(), 1);
    EXPECT_EQ(r.dialogs.shown.back().text, "Permutation 1 is not a permutation of the numbers 1 to 3!");
    // A refused command makes no object and logs nothing, so a replay will not meet it.
    EXPECT_TRUE(r.LoggedLines().empty());
  }
}

TEST(Compositions, ExamplesOfTheIndexRule) {
  PartRun r;
  r.Part({1, 3, 0, 2});
  r.Perm({4, 1, 2, 3});
  ASSERT_TRUE(ComposePartitionPermutation(r.p));
  // The classes 1, 3 and 2 pick 4, 2 and 1 from the permutation; class 0 has no place there and
  // gives 999999998.
  EXPECT_EQ(Values(r.CurPart()), (Ints{4, 2, 999999998, 1}));
  EXPECT_EQ(r.CurPart().vsebina, "2. Functional Composition C1*P1 (4)");
  EXPECT_EQ(r.LastLogged(), "C 2 FUNCCOMPPARTPERM 1 1 (4)");

  PartRun s;
  s.Part({5, 0, 7});
  s.Perm({2, 3, 1});
  ASSERT_TRUE(ComposePermutationPartition(s.p));
  // Here the permutation is the index: its values 2, 3 and 1 pick the classes 0, 7 and 5. A class
  // 0 is then an ordinary value.
  EXPECT_EQ(Values(s.CurPart()), (Ints{0, 7, 5}));
  EXPECT_EQ(s.CurPart().vsebina, "2. Functional Composition P1*C1 (3)");
  EXPECT_EQ(s.LastLogged(), "C 2 FUNCCOMPPERMPART 1 1 (3)");

  PartRun t;
  clu1& c1 = t.Part({2, 2, 5});
  clu1& c2 = t.Part({9, 8});
  ASSERT_TRUE(ComposePartitionPartition(t.p, c1, c2));
  // The second operand has two vertices, so class 2 picks 8 and class 5 is out of range. The
  // result has the size of the first operand.
  EXPECT_EQ(Values(t.CurPart()), (Ints{8, 8, 999999998}));
  EXPECT_EQ(t.LastLogged(), "C 3 FUNCCOMPPARTPART 1 2 (3)");
  ASSERT_TRUE(ComposePartitionPartition(t.p, c1, c1));  // one object on both sides
  EXPECT_EQ(Values(t.CurPart()), (Ints{2, 2, 999999998}));
}

TEST(Compositions, PermutationTimesPermutationIsAPermutationOnlyForEqualSizes) {
  PartRun r;
  clu1& a = r.Perm({2, 3, 1});
  clu1& b = r.Perm({3, 1, 2});
  clu1& c = r.Perm({2, 1});
  ASSERT_TRUE(ComposePermutations(r.p, a, b));
  // b is the inverse of a, so the composition is the identity.
  EXPECT_EQ(Values(r.CurPerm()), (Ints{1, 2, 3}));
  EXPECT_EQ(r.CurPerm().vsebina, "4. Functional Composition P1*P2 (3)");
  EXPECT_EQ(r.LastLogged(), "P 4 FUNCCOMPPERMPERM 1 2 (3)");
  ASSERT_TRUE(ComposePermutations(r.p, a, c));
  // The value 3 in a has no place in the two numbers of c, so the result cannot be a permutation
  // and goes to the partitions.
  EXPECT_EQ(Values(r.CurPart()), (Ints{1, 999999998, 2}));
  EXPECT_EQ(r.CurPart().vsebina, "1. Functional Composition P1*P3 (3)");
  EXPECT_EQ(r.LastLogged(), "C 1 FUNCCOMPPERMPERM 1 3 (3)");
}

TEST(PermCommands, AgreeWithDirectComputationsOnRandomObjects) {
  // A fixed seed lets a failing round be repeated.
  std::mt19937 g(28);
  for (int round = 0; round < 30; ++round) {
    const int n = 1 + int(g() % 60);
    PartRun r;
    const Ints classes = testing::RandomClasses(g, n, 1 + int(g() % 8), true);
    const Ints perm = testing::RandomPerm(g, n);
    // The references are kept because later commands replace the current objects, and these two
    // must be put back as operands.
    clu1& c = r.Part(classes);
    clu1& pm = r.Perm(perm);
    // Make Permutation: a stable sort of the vertices by class.
    Ints order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return classes[size_t(a - 1)] < classes[size_t(b - 1)]; });
    MakePermutationFromPartition(r.p, r.p.Partitions.CurrentPermutation);
    EXPECT_EQ(Values(r.CurPerm()), order);
    // Inverse, mirror, reorder and equal groups from the random permutation.
    r.p.Partitions.CurrentPermutation = &pm;
    ASSERT_TRUE(MakeInversePermutation(r.p));
    for (int i = 1; i <= n; ++i) EXPECT_EQ(r.CurPerm().p[size_t(perm[size_t(i - 1)])], i);
    r.p.Partitions.CurrentPermutation = &pm;
    MakeMirrorPermutation(r.p);
    // Place i takes the vertex from place n + 1 - i, which is index n - i in the vector counted
    // from 0.
    for (int i = 1; i <= n; ++i) EXPECT_EQ(r.CurPerm().p[size_t(i)], perm[size_t(n - i)]);
    r.p.Partitions.CurrentPermutation = &pm;
    r.p.Partitions.CurrentPartition = &c;
    ASSERT_TRUE(ReorderPartition(r.p));
    for (int i = 1; i <= n; ++i) EXPECT_EQ(r.CurPart().p[size_t(i)], classes[size_t(perm[size_t(i - 1)] - 1)]);
    const int k = 1 + int(g() % n);
    ASSERT_TRUE(MakePartitionFromPermutation(r.p, k));
    std::vector<int> size(size_t(k) + 1, 0);
    for (int place = 1; place <= n; ++place) {
      const int cls = r.CurPart().p[size_t(perm[size_t(place - 1)])];
      ++size[size_t(cls)];
      // classes follow the places in order: class j takes the places after those of classes 1..j-1
      int before = 0;
      // The first n % k classes have one vertex more. For n = 10 and k = 3 the sizes are 4, 3, 3,
      // so class 3 has 7 places before it and covers places 8 to 10.
      for (int j = 1; j < cls; ++j) before += n / k + (j <= n % k ? 1 : 0);
      EXPECT_GT(place, before);
      EXPECT_LE(place, before + n / k + (cls <= n % k ? 1 : 0));
    }
    // Compositions by the index rule, computed directly.
    r.p.Partitions.CurrentPartition = &c;
    r.p.Partitions.CurrentPermutation = &pm;
    ASSERT_TRUE(ComposePartitionPermutation(r.p));
    for (int i = 1; i <= n; ++i) {
      const int x = classes[size_t(i - 1)];
      // Only classes from 1 to n are valid indexes; others must give the marker value.
      EXPECT_EQ(r.CurPart().p[size_t(i)], x >= 1 && x <= n ? perm[size_t(x - 1)] : 999999998);
    }
    r.p.Partitions.CurrentPartition = &c;
    ASSERT_TRUE(ComposePermutationPartition(r.p));
    // Permutation times partition follows the same formula as the reordering checked above.
    for (int i = 1; i <= n; ++i) EXPECT_EQ(r.CurPart().p[size_t(i)], classes[size_t(perm[size_t(i - 1)] - 1)]);
  }
}

}  // namespace
}  // namespace tulvo
