/*
 * Checks reading and writing of cluster files, the commands that make, label and dispose of
 * clusters, and the cluster view. Each test has a TestRun of its own, works on the current cluster
 * and compares the member ring k, the title vsebina and the logged commands. The log grows through
 * a test, so the expected lines cover all its commands so far. AppendCircular adds to the ring
 * alone; dimen is set separately where a count is written.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/network.h"
#include "model/partfile.h"
#include "model/partition.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::CommandLines;
using testing::Say;
using testing::TestRun;
using testing::WriteFile;

// The last argument, true, is for a file of its own, which ReadClusterFile opens itself, adding
// .cls to a name without extension. With false it reads on in a project file that is already open.
bool ReadCls(TestRun& t, const std::string& name) {
  return ReadClusterFile(t.p, t.p.Clusters.ClusterList, name, t.p.Clusters.CurrentCluster, true);
}

std::vector<int> Members(const TestRun& t) { return CircularMembers(t.p.Clusters.CurrentCluster->k); }

TEST(ClusterFile, MembersAreSplitAtRangeSeparators) {
  TestRun t;
  WriteFile(t.dir / "k.cls", "%members\n1-3\n4,5 6\n  7 (7)\n\n8\n");
  ASSERT_TRUE(ReadCls(t, t.dir / "k"));
  // "1-3" gives 1 and 3, not a range, and "7 (7)" gives 7 twice, as repeated members are kept. The
  // empty line ends the data, so 8 is not read.
  EXPECT_EQ(Members(t), (std::vector<int>{1, 3, 4, 5, 6, 7, 7}));
  EXPECT_EQ(t.p.Clusters.CurrentCluster->dimen, 7);
  EXPECT_EQ(t.p.Clusters.CurrentCluster->vsebina, "1. " + (t.dir / "k") + " (7)");
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"S 1 RDS \"" + (t.dir / "k") + "\" (7)"}));
}

TEST(ClusterFile, HeaderLineEndsTheDataAndACommentMayEndTheFile) {
  TestRun t;
  WriteFile(t.dir / "h.cls", "*Vertices 3\n1\n2\n");
  ASSERT_TRUE(ReadCls(t, t.dir / "h.cls"));
  // The header comes first, so the numbers after it are not read. An empty cluster still counts as
  // success.
  EXPECT_TRUE(Members(t).empty());
  EXPECT_EQ(t.p.Clusters.CurrentCluster->vsebina, "1. " + (t.dir / "h.cls") + " (0)");
  WriteFile(t.dir / "c.cls", "2\n%the end");
  ASSERT_TRUE(ReadCls(t, t.dir / "c.cls"));
  EXPECT_EQ(t.p.Clusters.CurrentCluster->vsebina, "2. " + (t.dir / "c.cls") + " (1)");
}

TEST(ClusterFile, BadTokenLeavesNoClusterBehind) {
  TestRun t;
  WriteFile(t.dir / "bad.cls", "1 2\n3 x\n");
  EXPECT_FALSE(ReadCls(t, t.dir / "bad"));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Error reading file!");
  // The members 1, 2 and 3 came before the bad token, yet nothing remains: no cluster, no used
  // number, no open file and no logged command.
  EXPECT_EQ(t.p.Clusters.ClusterList, nullptr);
  EXPECT_EQ(t.p.Clusters.CurrentCluster, nullptr);
  EXPECT_EQ(t.p.Clusters.NextClusterNumber, 1);
  EXPECT_FALSE(t.p.DataFile.IsOpen());
  EXPECT_TRUE(CommandLines(t).empty());
}

TEST(ClusterFile, RoundTripPlainAndUnicodeAndProjectSection) {
  for (bool unicode : {false, true}) {
    TestRun t;
    t.p.Form9->SaveUnicode.SetChecked(unicode);
    MakeCompleteCluster(t.p, 0);
    skupina& c = *t.p.Clusters.CurrentCluster;
    // A repeated member out of order shows that the file keeps both the order and the duplicates.
    for (int v : {12, 3, 12}) AppendCircular(c.k, v);
    c.dimen = 3;
    ASSERT_TRUE(WriteClusterFile(t.p, c, t.dir / "w", true));
    // Each member is right-aligned in ten columns on its own line. With SaveUnicode checked, the
    // UTF-8 byte order mark comes first.
    EXPECT_EQ(ReadFile(t.dir / "w.cls"),
              std::string(unicode ? "\xEF\xBB\xBF" : "") + "        12\r\n         3\r\n        12\r\n");
    ASSERT_TRUE(ReadCls(t, t.dir / "w"));
    EXPECT_EQ(Members(t), (std::vector<int>{12, 3, 12}));
    EXPECT_EQ(CommandLines(t).at(1), "S 1 WS \"" + (t.dir / "w.cls") + "\" (3)");
  }
  TestRun t;
  MakeEmptyCluster(t.p);
  std::string project = t.dir / "p.tuv";
  ASSERT_TRUE(t.p.DataFile.Create(project, false));
  // With false the section goes into the DataFile that the caller has opened and will close. The
  // heading takes the title without its number and count.
  ASSERT_TRUE(WriteClusterFile(t.p, *t.p.Clusters.CurrentCluster, project, false));
  t.p.DataFile.WriteLine("*Network n");
  t.p.DataFile.Close();
  EXPECT_EQ(ReadFile(project), "*Cluster Empty Cluster \r\n*Network n\r\n");
  ASSERT_TRUE(OpenObjectFileForReading(t.p, project));
  // The "*Cluster" line has to be read before the call. ReadClusterFile then stops at the next
  // heading and leaves it in InputLine for the following reader.
  ASSERT_TRUE(ReadInputLine(t.p));
  ASSERT_TRUE(ReadClusterFile(t.p, t.p.Clusters.ClusterList, "e", t.p.Clusters.CurrentCluster, false));
  EXPECT_EQ(t.p.InputLine, "*Network n");
  t.p.DataFile.Close();
  EXPECT_EQ(t.p.Clusters.CurrentCluster->vsebina, "2. e (0)");
}

TEST(ClusterCommands, EmptyCompleteAndFromPartition) {
  TestRun t;
  MakeEmptyCluster(t.p);
  EXPECT_EQ(t.p.Clusters.CurrentCluster->vsebina, "1. Empty Cluster  (0)");
  MakeCompleteCluster(t.p, 3);
  EXPECT_EQ(Members(t), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.p.Clusters.CurrentCluster->vsebina, "2. Complete Cluster (3)");

  PartitionLists& L = t.p.Partitions;
  kazclu part = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 6, true);
  // Slot 0 is unused. Classes 1, 2 and 6 belong to vertices 1, 3 and 4, which become the members.
  part->p = {0, 1, 5, 2, 6, 3, 0};
  // Here "1-2" is a range, unlike in a cluster file, and the space turns into a comma in the title
  // and the log.
  t.dialogs.Expect(tk::Answer::Typed("1-2 6"));
  ASSERT_TRUE(AskMakeClusterFromPartition(t.p, t.p.Clusters.CurrentCluster, "1"));
  EXPECT_EQ(t.dialogs.shown[0].caption, "Select clusters");
  EXPECT_EQ(t.dialogs.shown[0].text, "Example: 1-3,6,10-15");
  EXPECT_EQ(Members(t), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(t.p.Clusters.CurrentCluster->vsebina, "3. From Partition C1 [1-2,6] (3)");
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"S 1 EMPTYCLS  (0)", "S 2 COMCLS (3)",
                                                       "S 3 MCLS 1 [1-2,6] (3)"}));
}

TEST(ClusterCommands, MembershipOfTheCurrentCluster) {
  TestRun t;
  // Without a current cluster the vertex counts as a member; with an empty one it does not.
  EXPECT_TRUE(IsInCurrentCluster(t.p, 5));
  MakeEmptyCluster(t.p);
  EXPECT_FALSE(IsInCurrentCluster(t.p, 5));
  AppendCircular(t.p.Clusters.CurrentCluster->k, 5);
  EXPECT_TRUE(IsInCurrentCluster(t.p, 5));
  EXPECT_FALSE(IsInCurrentCluster(t.p, 4));
}

TEST(ClusterCommands, FromHierarchyNodeLeavesOutCloseAndCutSubtrees) {
  TestRun t;
  HierarchyLists& H = t.p.Hierarchies;
  kazhi h = NewHierarchy(t.p, H.HierarchyList, H.CurrentHierarchy);
  kaza root = h->k;
  kaza a = AddChildNode(root, "a", "", 2, 1, kNodeBorder, 0);
  kaza b = AddChildNode(a, "b", "", 3, 1, kNodeClose, 0);
  kaza c = AddChildNode(a, "c", "", 4, 1, kNodeCut, 0);
  kaza d = AddChildNode(a, "d", "", 5, 1, kNodePlain, 0);
  kaza e = AddChildNode(d, "e", "", 6, 1, kNodePlain, 0);
  AppendCircular(a->cluster, 1);
  AppendCircular(b->cluster, 2);
  AppendCircular(c->cluster, 3);
  AppendCircular(d->cluster, 4);
  AppendCircular(e->cluster, 5);
  AppendCircular(e->cluster, 1);
  ASSERT_TRUE(MakeClusterFromHierarchyNode(t.p, "a"));
  // Node a gives 1, d gives 4, and e below d gives 5 and 1. The subtrees of b and c are skipped,
  // and the repeated 1 is kept.
  EXPECT_EQ(Members(t), (std::vector<int>{1, 4, 5, 1}));
  EXPECT_EQ(t.p.Clusters.CurrentCluster->vsebina, "1. From hierarchy 1 [a] (4)");
  // The start node's own type decides only about its own members.
  ASSERT_TRUE(MakeClusterFromHierarchyNode(t.p, "b"));
  // A close node as the start adds no members of its own, but the command succeeds and is logged.
  // An unknown name fails with a message and no log line.
  EXPECT_TRUE(Members(t).empty());
  EXPECT_FALSE(MakeClusterFromHierarchyNode(t.p, "zz"));
  EXPECT_EQ(t.dialogs.shown.back().text, "Cluster zz not found!");
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"S 1 HIECLS 1 [a] (4)", "S 2 HIECLS 1 [b] (0)"}));
}

TEST(ClusterCommands, MemberLabelsAsANetworkFile) {
  TestRun t;
  MakeEmptyCluster(t.p);
  for (int v : {4, 9, 17}) AppendCircular(t.p.Clusters.CurrentCluster->k, v);
  t.p.Clusters.CurrentCluster->dimen = 3;
  ASSERT_TRUE(WriteClusterValuesAsLabels(t.p, t.dir / "lab"));
  // The vertices are numbered anew from 1 and the members survive as labels: the second member, 9,
  // becomes "2 v9".
  EXPECT_EQ(ReadFile(t.dir / "lab.net"), "*Vertices 3\r\n1 v4\r\n2 v9\r\n3 v17\r\n\r\n");
  ASSERT_TRUE(WriteClusterValuesAsLabels(t.p, t.dir / "lab.t"));
  // A name that has an extension keeps it; .net is added just to a bare name.
  EXPECT_TRUE(std::filesystem::exists(t.dir / "lab.t"));
  EXPECT_EQ(CommandLines(t).at(1), "S 1 WDEFLC \"" + (t.dir / "lab.net") + "\" (3)");
}

TEST(ClusterList, DisposeAsksAndLogs) {
  TestRun t;
  MakeEmptyCluster(t.p);
  t.dialogs.Expect(Say(tk::Answer::Yes));
  ASSERT_TRUE(AskDisposeCluster(t.p, t.p.Clusters.ClusterList, t.p.Clusters.CurrentCluster));
  EXPECT_EQ(t.dialogs.shown[0].text, "Dispose cluster 1. Empty Cluster  (0) ?");
  MakeEmptyCluster(t.p);
  DisposeCluster(t.p, t.p.Clusters.ClusterList, t.p.Clusters.CurrentCluster, true, true);
  // This disposal gives number 2 back. The one confirmed by dialog did not free number 1, so the
  // next cluster became number 2.
  EXPECT_EQ(t.p.Clusters.NextClusterNumber, 2);
  EXPECT_EQ(CommandLines(t), (std::vector<std::string>{"S 1 EMPTYCLS  (0)", "S 1 DS  (0)", "S 2 EMPTYCLS  (0)",
                                                       "S 2 DS1  (0)"}));
}

TEST(ClusterView, MembersWithTheLabelsOfExistingVertices) {
  TestRun t;
  MakeEmptyCluster(t.p);
  for (int v : {2, 9}) AppendCircular(t.p.Clusters.CurrentCluster->k, v);
  // The network has three vertices, so member 2 is shown with its label, while 9 lies beyond them
  // and is shown as a bare number.
  NewCurrentNetwork(t.p.nets, 3, 0);
  tk::Form window("Form6");
  tk::Memo& memo = window.Make<tk::Memo>("Memo1");
  tk::ListBox& list = window.Make<tk::ListBox>("ListBox1");
  tk::MenuItem file("File1"), redisplay("Redisplay1");
  ObjectView view{window, memo, file, redisplay, list};
  ViewCluster(t.p, *t.p.Clusters.CurrentCluster, view);
  EXPECT_EQ(window.Caption(), "Viewing Cluster   ---    1. Empty Cluster  (0)");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"         1.          2 - v2", "         2.          9"}));
  EXPECT_FALSE(list.Visible());
}

}  // namespace
}  // namespace tulvo
