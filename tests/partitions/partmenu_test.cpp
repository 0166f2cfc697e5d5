// The Partition, Partitions, Permutation and Permutations menus and the related Operations, Net and hidden
// items, clicked headless with scripted answers; and a session of them replayed from its log.
#include <gtest/gtest.h>

#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/partfile.h"
#include "model/selectors.h"
#include "partitions_testing.h"

namespace tulvo {
namespace {

using testing::Ints;
using testing::PartRun;
using testing::Values;
using tk::Answer;

// Clicks the real menu items of a headless main window and checks what the user would see. A test
// queues answers with dialogs.Expect, clicks, and then reads the boxes shown, the selector texts,
// the last log line and the object lists. Answers are taken in the order queued, and the record of
// boxes grows over the whole test unless it is cleared, so its indexes count boxes from earlier
// clicks too. A command works on the current partition or permutation and makes its result
// current, so the order of clicks decides the operands of the next one. The last test runs the log
// of one session in a second program state and compares the lists.
struct PartMenuRun : PartRun {
  // p belongs to the base PartRun, which is constructed before this member, so Form1 can be bound
  // here.
  MainWindow& w = *p.Form1;
  void Show() { Refresh(); }
  std::vector<tk::ShownBox>& Shown() { return dialogs.shown; }
};

TEST(PartMenu, ItemsStandInTheirMenus) {
  PartMenuRun m;
  // One row of the table: the component name of the menu to search, the component name of the item
  // under it, and the exact caption. A renamed component fails at Find, a changed text at the
  // caption check.
  struct Item {
    const char* menu;
    const char* name;
    const char* caption;
  };
  for (const Item& i : {Item{"PartitionMenu1", "CreateNullPartition1", "Create Constant Partition"},
                        Item{"PartitionMenu1", "N1Mode3", "1-Mode"}, Item{"PartitionMenu1", "N2Mode7", "2-Mode"},
                        Item{"PartitionMenu1", "Binarize1", "Binarize"},
                        Item{"PartitionMenu1", "FuseClusters1", "Fuse Clusters"},
                        Item{"PartitionMenu1", "CanonPartition1", "Canonical Partition"},
                        Item{"PartitionMenu1", "CanonicalPartitionDecreasingfrequencies1",
                             "Canonical Partition [Decreasing frequencies]"},
                        Item{"PartitionMenu1", "MakeCluster1", "Make Cluster"},
                        Item{"PartitionMenu1", "MakeHierarchy1", "Make Hierarchy"},
                        Item{"PartitionMenu1", "MakePermutation1", "Make Permutation"},
                        Item{"PartitionsMenu1", "ExtractSecondFromFirst1", "Extract Second from First"},
                        Item{"PartitionsMenu1", "AddPartitions1", "Add Partitions"},
                        Item{"PartitionsMenu1", "Min5", "Min (C1, C2)"}, Item{"PartitionsMenu1", "Max6", "Max (C1, C2)"},
                        Item{"PartitionsMenu1", "Fuse2", "Fuse Partitions"},
                        Item{"PartitionsMenu1", "ExpandFirstAccordingtoSecondShrink1", "First according to Second (Shrink)"},
                        Item{"PartitionsMenu1", "CurrentAccordingtoFirstandSecondExtract1",
                             "Insert First into Second according to Third (Extract)"},
                        Item{"PartitionsMenu1", "Intersection2", "Intersection"},
                        Item{"PartitionsMenu1", "Coverwith2", "Cover with"}, Item{"PartitionsMenu1", "Coverwith1", "Merge"},
                        Item{"PermutationMenu1", "Identity1", "Identity"}, Item{"PermutationMenu1", "Random2", "Random"},
                        Item{"PermutationMenu1", "Random2Mode1", "Random 2-Mode"},
                        Item{"PermutationMenu1", "Inverse1", "Inverse"}, Item{"PermutationMenu1", "Mirror1", "Mirror"},
                        Item{"PermutationMenu1", "MakePartition3", "Make Partition"},
                        Item{"PermutationsMenu1", "FusePermutations1", "Fuse Permutations"},
                        Item{"Operations1", "Partition3", "Partition"},
                        Item{"Operations1", "PartitionPartition1", "Partition*Partition"},
                        Item{"Operations1", "PartitionPermutation1", "Permutation*Partition"},
                        Item{"Operations1", "PermutationPartition1", "Partition*Permutation"},
                        Item{"Operations1", "PermutationPermutation1", "Permutation*Permutation"},
                        Item{"Net1", "Defaultlabelspartition1", "Default Labels Partition"},
                        Item{"Ulmar1", "WriteStandard1",
                             "PARTITION: Write Numbers of Vertices that are in Selected Clusters as Default Vertex "
                             "Labels to File"}}) {
    tk::MenuItem* menu = m.w.Menu().Find(i.menu);
    // ASSERT rather than EXPECT, because the pointer is used on the next line. A failure ends the
    // test, so the rows after it stay unchecked.
    ASSERT_NE(menu, nullptr) << i.menu;
    tk::MenuItem* item = menu->Find(i.name);
    ASSERT_NE(item, nullptr) << i.name;
    EXPECT_EQ(item->Caption(), i.caption);
    // An item with the right caption but no handler would pass the checks above and do nothing
    // when clicked.
    EXPECT_TRUE(item->OnClick) << i.name;
  }
  EXPECT_EQ(m.w.MakePermutation1.ShortCut, "F3");
  // Partition3 and PartitionPartition1 are both found from Operations1 in the table, yet their
  // direct parents have different captions. Find therefore goes down into submenus, and only these
  // checks fix the submenu.
  EXPECT_EQ(m.w.Partition3.Parent()->Caption(), "Reorder");
  EXPECT_EQ(m.w.PartitionPartition1.Parent()->Caption(), "Functional Composition");
  EXPECT_EQ(m.w.Defaultlabelspartition1.Parent(), &m.w.Partitions1);
  // The Hint of Partition2 is the cluster list offered as default by Make Cluster and by the
  // vertex labels item.
  EXPECT_EQ(m.w.Partition2.Hint(), "1-*");
  // N2Mode7 keeps its two defaults in itself: Tag holds the number of row clusters and Hint, as
  // text, the number of column clusters.
  EXPECT_EQ(m.w.N2Mode7.Tag, 2);
  EXPECT_EQ(m.w.N2Mode7.Hint(), "2");
}

TEST(PartMenu, RandomOneModeAsksTheClustersUntilTheyFit) {
  PartMenuRun m;
  // Ok without typing accepts the value offered, so the dimension becomes 1. The Cancel then ends
  // the command at the clusters question.
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect({Answer::Cancel});
  m.w.N1Mode3.Click();  // no network: dimension 1, one cluster offered
  EXPECT_EQ(m.Shown()[0].value, "1");
  EXPECT_EQ(m.Shown()[1].value, "1");
  m.AddNetwork(10);
  m.dialogs.Expect(Answer::Typed("5"));
  // For dimension 5 the answers 0, -1 and 6 lie outside 1 to 5 and bring the question back; 5, the
  // upper bound itself, is accepted.
  for (const char* a : {"0", "-1", "6", "5"}) m.dialogs.Expect(Answer::Typed(a));
  m.w.N1Mode3.Click();
  // Two boxes from the cancelled click, one for the dimension and four for the number of clusters
  // make seven.
  ASSERT_EQ(m.Shown().size(), 7u);
  EXPECT_EQ(m.Shown()[2].value, "10");
  EXPECT_EQ(m.Shown()[3].caption, "Number of clusters");
  EXPECT_EQ(m.Shown()[3].text, "between 1 and 5");
  // The offer is 2 here, but it was 1 for dimension 1, where 2 would not have fitted.
  EXPECT_EQ(m.Shown()[3].value, "2");
  // The number 1 in the title also shows that the cancelled first click left no partition behind.
  EXPECT_EQ(m.w.Clustering.Text(), "1. Random partition into 5 clusters (5)");
  EXPECT_EQ(m.LastLogged(), "C 1 RANDOMC 5 (5)");
  // With the record emptied, the indexes below count from this click alone.
  m.dialogs.shown.clear();
  m.dialogs.Expect(Answer::Typed("0"));  // no number of clusters would fit: the dimension is asked again
  m.w.N1Mode3.Click();
  ASSERT_EQ(m.Shown().size(), 2u);
  EXPECT_EQ(m.Shown()[1].caption, "Dimension of partition");
}

TEST(PartMenu, RandomTwoModeOffersTheModesAndRemembersTheCounts) {
  PartMenuRun m;
  m.AddNetwork(8);  // 1-mode: 0 rows, 8 columns
  m.dialogs.Expect({Answer::Ok});  // 0 rows would leave no number of row clusters: asked again
  m.dialogs.Expect(Answer::Typed("2"));
  m.dialogs.Expect(Answer::Typed("0"));  // and so are 0 columns
  m.w.N2Mode7.Click();  // the script then runs out (Cancel)
  // Rows are asked twice (0 accepted, then 2) and columns twice (0 typed, then no answer left),
  // which makes four boxes and no partition.
  ASSERT_EQ(m.Shown().size(), 4u);
  EXPECT_EQ(m.Shown()[0].value, "0");
  EXPECT_EQ(m.Shown()[1].caption, "Number of Rows");
  EXPECT_EQ(m.Shown()[2].value, "8");
  EXPECT_EQ(m.Shown()[3].caption, "Number of Cols");
  EXPECT_EQ(m.PartitionCount(), 0);
  // The answers go to rows, columns, row clusters and column clusters in that order, so the title
  // reads [4-3,6-2] and the size is 4 + 6 = 10.
  for (const char* a : {"4", "6", "3", "2"}) m.dialogs.Expect(Answer::Typed(a));
  m.w.N2Mode7.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "1. Random 2-Mode partition [4-3,6-2] (10)");
  // The 3 row clusters replace the default 2 in Tag. Hint still reads 2 because 2 was also the
  // number typed for the columns.
  EXPECT_EQ(m.w.N2Mode7.Tag, 3);
  EXPECT_EQ(m.w.N2Mode7.Hint(), "2");
  // Cancelling at the first question must leave the remembered counts alone.
  m.dialogs.Expect({Answer::Cancel});
  m.w.N2Mode7.Click();
  EXPECT_EQ(m.w.N2Mode7.Tag, 3);
}

TEST(PartMenu, ConstantPartitionOffersTheLastConstant) {
  PartMenuRun m;
  // The first answer is the dimension and the second the constant, so this gives three vertices of
  // class 4.
  m.dialogs.Expect(Answer::Typed("3"));
  m.dialogs.Expect(Answer::Typed("4"));
  m.w.CreateNullPartition1.Click();
  EXPECT_EQ(m.Shown()[1].caption, "Constant");
  EXPECT_EQ(m.Shown()[1].value, "0");
  // Tag holds the constant used last, which the next click offers in place of 0.
  EXPECT_EQ(m.w.CreateNullPartition1.Tag, 4);
  EXPECT_EQ(m.w.Clustering.Text(), "1. Constant [4] partition (3)");
  // These are the third and fourth boxes of the test, so the constant offered again is found at
  // index 3. The Cancel makes no partition, which the count of 1 at the end confirms.
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect({Answer::Cancel});
  m.w.CreateNullPartition1.Click();
  EXPECT_EQ(m.Shown()[3].value, "4");
  m.dialogs.Expect(Answer::Typed("-2"));  // a negative dimension is refused
  m.dialogs.Expect(Answer::Typed("9"));
  m.w.CreateNullPartition1.Click();
  EXPECT_EQ(m.Shown().back().text, "Dimension must not be negative!");
  // Neither the refused dimension nor the 9 queued after it may change the remembered constant.
  EXPECT_EQ(m.w.CreateNullPartition1.Tag, 4);
  EXPECT_EQ(m.PartitionCount(), 1);
}

TEST(PartMenu, OnePartitionItemsNeedAPartition) {
  PartMenuRun m;
  // With no partition and no permutation loaded these items return silently. A question or a
  // warning would have been recorded, so an empty record proves that nothing was asked or
  // reported.
  for (tk::MenuItem* i : {&m.w.Binarize1, &m.w.FuseClusters1, &m.w.CanonPartition1,
                          &m.w.CanonicalPartitionDecreasingfrequencies1, &m.w.MakePermutation1, &m.w.Inverse1,
                          &m.w.Mirror1, &m.w.MakePartition3, &m.w.WriteStandard1,
                          &m.w.CurrentAccordingtoFirstandSecondExtract1, &m.w.Defaultlabelspartition1})
    i->Click();
  EXPECT_TRUE(m.Shown().empty());
  m.p.Partitions.CurrentPartition = nullptr;
  // Reorder differs from the items above: it tells the user that it cannot run.
  m.w.Partition3.Click();
  EXPECT_EQ(m.Shown().back().text, "Cannot Reorder!");
}

TEST(PartMenu, CanonicalBinarizeAndMakePermutationShowTheirResults) {
  PartMenuRun m;
  m.Part({5, 0, 5, 3, 0});
  m.Show();
  // Yes makes 0 count as a cluster of its own, which the title records as [0].
  m.dialogs.Expect({Answer::Yes});
  m.w.CanonPartition1.Click();
  EXPECT_EQ(m.Shown()[0].text, "0 legal cluster number?");
  EXPECT_EQ(m.w.Clustering.Text(), "2. Canonized C1 [0] (5)");
  m.dialogs.Expect(Answer::Typed("2-3"));
  m.w.Binarize1.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "3. Binarized C2 [2-3] (5)");
  // The values agree with classes 5, 0 and 3 being renumbered 1, 2 and 3 in order of first
  // appearance: C2 is then 1 2 1 3 2, and the list 2-3 picks vertices 2, 4 and 5.
  EXPECT_EQ(Values(m.CurPart()), (Ints{0, 1, 0, 1, 1}));
  m.w.MakePermutation1.Click();
  EXPECT_EQ(m.w.Permutation.Text(), "1. From partition 3 (5)");
  m.w.Partition3.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "4. Reordering of C3 according to P1 (5)");
  // Sorting C3 by class puts vertices 1 and 3 before 2, 4 and 5, so reading the classes in that
  // order gives the zeros first and then the ones.
  EXPECT_EQ(Values(m.CurPart()), (Ints{0, 0, 1, 1, 1}));
  // Both offers are accepted unchanged. The title shows them as an empty cluster list and the new
  // cluster number 0.
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect({Answer::Ok});
  m.w.FuseClusters1.Click();
  EXPECT_EQ(m.Shown().back().caption, "New cluster number");
  EXPECT_EQ(m.w.Clustering.Text(), "5. Fused clusters of C4 [] [0] (5)");
}

TEST(PartMenu, MakeClusterAndMakeHierarchy) {
  PartMenuRun m;
  m.Part({1, 2, 1, 3});
  m.dialogs.Expect({Answer::Ok});
  m.w.MakeCluster1.Click();
  EXPECT_EQ(m.Shown()[0].value, "1-*");
  EXPECT_EQ(m.w.Cluster.Text(), m.p.Clusters.CurrentCluster->vsebina);
  EXPECT_EQ(m.w.Partition2.Hint(), "1-*");  // the list offered is not changed
  // The answers are No to nodes for single vertices and No to nesting. With the one box of Make
  // Cluster this gives three boxes.
  m.dialogs.Expect({Answer::No});
  m.dialogs.Expect({Answer::No});
  m.w.MakeHierarchy1.Click();
  ASSERT_EQ(m.Shown().size(), 3u);  // no third question without nested clusters
  EXPECT_EQ(m.Shown()[1].text, "Make nodes in hierarchy also for single vertices?");
  EXPECT_EQ(m.Shown()[2].text, "Make nested clusters?");
  ASSERT_NE(m.p.Hierarchies.CurrentHierarchy, nullptr);
  EXPECT_EQ(m.w.Hierarchy.Text(), m.p.Hierarchies.CurrentHierarchy->vsebina);
  // Only a Yes to nested clusters leads to the question which way they nest, so a third answer is
  // queued here.
  m.dialogs.Expect({Answer::Yes});
  m.dialogs.Expect({Answer::Yes});
  m.dialogs.Expect({Answer::No});
  m.w.MakeHierarchy1.Click();
  EXPECT_EQ(m.Shown().back().text, "Higher clusters nested in lower?");
}

TEST(PartMenu, PermutationItems) {
  PartMenuRun m;
  m.AddNetwork(4);
  m.dialogs.Expect({Answer::Ok});
  m.w.Identity1.Click();
  EXPECT_EQ(m.w.Permutation.Text(), "1. Identity permutation (4)");
  // The report is searched as a whole, so other lines may stand around this one.
  EXPECT_NE(std::find(m.Report().begin(), m.Report().end(), "Creating Identity Permutation"), m.Report().end());
  // The first answer is the total and the second the size of the subset. 11 out of 10 is refused
  // and the count of permutations stays at 1.
  m.dialogs.Expect(Answer::Typed("10"));
  m.dialogs.Expect(Answer::Typed("11"));
  m.w.Random2Mode1.Click();
  EXPECT_EQ(m.Shown().back().text, "Number of vertices in subset cannot be larger than total number of vertices!");
  EXPECT_EQ(m.PermutationCount(), 1);
  // A subset as large as the whole is still allowed, so the limit is inclusive.
  m.dialogs.Expect(Answer::Typed("10"));
  m.dialogs.Expect(Answer::Typed("10"));
  m.w.Random2Mode1.Click();
  EXPECT_EQ(m.w.Permutation.Text(), "2. Random 2-Mode permutation [10] (10)");
  m.w.Inverse1.Click();
  EXPECT_EQ(m.w.Permutation.Text(), "3. Inverse permutation of P2 (10)");
  m.w.Mirror1.Click();
  EXPECT_EQ(m.w.Permutation.Text(), "4. Mirror permutation of P3 (10)");
  // The 0 is outside 1 to 10 and the question comes again. The next to last box is therefore the
  // first asking and the last box the one answered with 10.
  m.dialogs.Expect(Answer::Typed("0"));
  m.dialogs.Expect(Answer::Typed("10"));
  m.w.MakePartition3.Click();
  EXPECT_EQ(m.Shown()[m.Shown().size() - 2].text, "between 1 and 10");
  EXPECT_EQ(m.w.Clustering.Text(), "1. From Permutation 4 [10] (10)");
  // The second operand is looked up by the title in this selector, while the first is the current
  // permutation P4. The sizes add up to 10 + 4 = 14.
  m.w.Drugiperm.SetText("1. Identity permutation (4)");
  m.w.FusePermutations1.Click();
  EXPECT_EQ(m.w.Permutation.Text(), "5. Fusion of P4 and P1 (14)");
}

TEST(PartMenu, CompositionsShowTheirResultsInTheSelectorOfTheirKind) {
  PartMenuRun m;
  m.Perm({1, 2, 3, 4, 5});
  m.Perm({7, 6, 5, 4, 3, 2, 1});
  m.Show();
  // The first permutation is made current so that it is the left operand; the right one is chosen
  // by its title.
  m.p.Partitions.CurrentPermutation = m.p.Partitions.PermutationList;
  m.w.Drugiperm.SetText("2. perm2 (7)");
  m.w.PermutationPermutation1.Click();
  // Reading perm2 at the places 1 to 5 gives 7 6 5 4 3, which is no permutation of 1 to 5.
  // Operands of unequal size therefore give a partition, and the permutation selector stays as it
  // was.
  EXPECT_EQ(m.w.Clustering.Text(), "1. Functional Composition P1*P2 (5)");
  EXPECT_EQ(m.w.Permutation.Text(), "2. perm2 (7)");  // unchanged
  // A text that matches no title leaves the second operand missing, which is reported and not
  // replaced by some other partition.
  m.w.Drugipart.SetText("nothing");
  m.w.PartitionPartition1.Click();
  EXPECT_EQ(m.Shown().back().text, "Two Partitions needed. Select them first!");
  // Both operands are now perm1, so the sizes agree and the result goes to the permutations.
  m.w.Drugiperm.SetText("1. perm1 (5)");
  m.w.PermutationPermutation1.Click();
  EXPECT_EQ(m.w.Permutation.Text(), "3. Functional Composition P1*P1 (5)");
  // The composition above has left a partition, so the current one must be cleared to reach the
  // warnings. The component names run opposite to the captions: PermutationPartition1 is the item
  // Partition*Permutation.
  m.p.Partitions.CurrentPartition = nullptr;
  m.w.PermutationPartition1.Click();
  EXPECT_EQ(m.Shown().back().text, "Partition and Permutation needed!");
  m.w.PartitionPermutation1.Click();
  EXPECT_EQ(m.Shown().back().text, "Permutation and Partition needed!");
}

TEST(PartMenu, DefaultLabelsPartitionProposesTheDimensionOfAnotherObject) {
  PartMenuRun m;
  Network& net = m.AddNetwork(2);
  // Index 1 is the second vertex, as vd counts from 0 here, so the label v4 points to vertex 4
  // although the network has only two vertices.
  net.vd[1]->id = "v4";
  m.Part({1, 2, 3});
  m.Perm({2, 1, 3, 4, 5});
  m.dialogs.Expect({Answer::Ok});
  m.w.Defaultlabelspartition1.Click();
  EXPECT_EQ(m.Shown()[0].caption, "Dimension of Partition");
  // The offer is the size of the permutation, not the 2 of the network or the 3 of the partition.
  EXPECT_EQ(m.Shown()[0].value, "5");
  EXPECT_EQ(m.w.Clustering.Text(), "2. Default Labels Partition of N1 (5)");
  // The labels v2 and v4 name vertices 2 and 4, which get 1. The other places up to the dimension
  // 5 get 0.
  EXPECT_EQ(Values(m.CurPart()), (Ints{0, 1, 0, 1, 0}));
}

TEST(PartMenu, VerticesOnlyFileItemRemembersTheListAndTheDirectory) {
  PartMenuRun m;
  m.Part({1, 2, 1});
  m.dialogs.Expect(Answer::Typed("2"));
  m.dialogs.Expect(Answer::File(m.dir / "sub.net"));
  m.w.WriteStandard1.Click();
  EXPECT_EQ(m.Shown()[0].value, "1-*");
  EXPECT_EQ(m.Shown()[1].kind, "SaveFile");
  EXPECT_EQ(m.Shown()[1].text, "Tulvo - vertex labels only (*.net)|*.net");
  // Unlike Make Cluster, this item stores the typed list as the next default.
  EXPECT_EQ(m.w.Partition2.Hint(), "2");
  // Only vertex 2 is in class 2. It is renumbered 1 in the file and keeps its old number in the
  // label v2.
  EXPECT_EQ(testing::ReadFile(m.dir / "sub.net"), "*Vertices 1\r\n1 v2\r\n\r\n");
  // The size in parentheses is that of the partition, 3, not the single vertex written.
  EXPECT_EQ(m.LastLogged(), "C 1 WDEFL [2] \"" + (m.dir / "sub.net") + "\" (3)");
  EXPECT_EQ(m.p.state.NetDir, m.dir.path());
}

TEST(PartMenu, TwoPartitionItemsUseTheSecondAndThirdSelectors) {
  PartMenuRun m;
  m.Part({1, 1, 2, 2});
  m.Part({1, 2, 1, 1});
  m.Part({0, 1, 0, 0});
  m.Show();
  // The last partition added would otherwise be the left operand.
  m.p.Partitions.CurrentPartition = m.p.Partitions.PartitionList;
  m.w.Drugipart.SetText("2. part2 (4)");
  m.w.TretjiPart.SetText("3. part3 (4)");
  m.w.Intersection2.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "4. Intersection of C1 and C2 (4)");
  // The intersection has become current, so C1 is chosen again before the merge.
  m.p.Partitions.CurrentPartition = m.p.Partitions.PartitionList;
  m.w.Coverwith1.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "5. Merge C1 and C2 according to C3 (4)");
  // Where C3 is 0 the class comes from C1 and where it is 1 from C2, so only vertex 2 takes its 2
  // from C2: 1 1 2 2 becomes 1 2 2 2.
  EXPECT_EQ(Values(m.CurPart()), (Ints{1, 2, 2, 2}));
  // From here on each result is the left operand of the next click while the selector keeps C2 on
  // the right, hence the running numbers C5 to C8 in the titles.
  m.w.AddPartitions1.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "6. Sum of C5 and C2 (4)");
  m.w.Min5.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "7. Min of C6 and C2 (4)");
  m.w.Max6.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "8. Max of C7 and C2 (4)");
  m.w.Fuse2.Click();
  // Fusion puts the vertices of both operands one after the other, so the size is 4 + 4 = 8.
  EXPECT_EQ(m.w.Clustering.Text(), "9. Fusion of C8 and C2 (8)");
  // Insert: the current partition of the two vertices of class 1 of the third partition goes back into the
  // second partition.
  m.Part({7});
  m.w.Drugipart.SetText("2. part2 (4)");
  m.dialogs.Expect(Answer::Typed("1"));
  m.w.CurrentAccordingtoFirstandSecondExtract1.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "11. Inserting C10 into C2 according to C3 [1] (4)");
  // Vertex 2 is the one with class 1 in C3, so the single value 7 of C10 takes its place in C2 and
  // 1 2 1 1 becomes 1 7 1 1.
  EXPECT_EQ(Values(m.CurPart()), (Ints{1, 7, 1, 1}));
}

// A session of menu commands replays from its session log to the same partitions and permutations.
TEST(PartMenu, SessionReplaysToTheSameObjects) {
  // Title and values of one list entry. Comparing the titles as well makes the replay reproduce
  // numbering, operands and parameters.
  struct Result {
    std::string title;
    std::vector<int> values;
    bool operator==(const Result&) const = default;
  };
  // Walks the list through nasl and copies the contents, so the results can be compared between
  // two program states.
  auto collect = [](clu1* list) {
    std::vector<Result> out;
    for (; list; list = list->nasl) out.push_back({list->vsebina, list->p});
    return out;
  };
  PartMenuRun m;
  // The start partitions come from files because the second run begins empty and can rebuild only
  // what the log tells it. No random item is clicked below, as fresh draws need not match.
  testing::WriteFile(m.dir / "a.clu", "*Vertices 6\r\n2\r\n1\r\n2\r\n0\r\n3\r\n3\r\n");
  testing::WriteFile(m.dir / "b.clu", "*Vertices 6\r\n1\r\n1\r\n2\r\n2\r\n2\r\n0\r\n");
  PartitionLists& l = m.p.Partitions;
  ASSERT_TRUE(ReadPartitionFile(m.p, l.PartitionList, m.dir / "a.clu", l.CurrentPartition, true, true));
  ASSERT_TRUE(ReadPartitionFile(m.p, l.PartitionList, m.dir / "b.clu", l.CurrentPartition, true, true));
  m.Show();
  // The second operand is the partition from a.clu, while the one read last, from b.clu, is
  // current.
  m.w.Drugipart.SetText(l.PartitionList->vsebina);
  m.w.Intersection2.Click();
  m.dialogs.Expect({Answer::No});
  m.w.CanonPartition1.Click();
  m.dialogs.Expect(Answer::Typed("1-2"));
  m.w.Binarize1.Click();
  m.w.MakePermutation1.Click();
  m.w.Inverse1.Click();
  m.w.Partition3.Click();
  m.dialogs.Expect(Answer::Typed("4"));
  m.w.Coverwith2.Click();
  m.w.Fuse2.Click();
  m.dialogs.Expect(Answer::Typed("2"));
  m.w.MakePartition3.Click();
  // Size 6 and constant 5. The size fits the permutation of 6 used in the composition that
  // follows.
  m.dialogs.Expect(Answer::Typed("6"));
  m.dialogs.Expect(Answer::Typed("5"));
  m.w.CreateNullPartition1.Click();
  m.w.PermutationPartition1.Click();
  m.w.PermutationPermutation1.Click();  // the second permutation selector names nothing: a warning
  const std::vector<Result> partitions = collect(l.PartitionList), permutations = collect(l.PermutationList);
  // Two partitions were read and nine made: intersection, canonical, binarized, reordered, cover,
  // fusion, from permutation, constant and composition. The two permutations are the one made from
  // a partition and its inverse.
  ASSERT_EQ(partitions.size(), 11u);
  ASSERT_EQ(permutations.size(), 2u);

  PartRun second;
  // The log of the first run is executed as a macro on a separate state with its own lists, so
  // equal results can only come from the logged lines.
  ASSERT_TRUE(RunMacroFile(second.p, m.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(collect(second.p.Partitions.PartitionList), partitions);
  EXPECT_EQ(collect(second.p.Partitions.PermutationList), permutations);
}

}  // namespace
}  // namespace tulvo
