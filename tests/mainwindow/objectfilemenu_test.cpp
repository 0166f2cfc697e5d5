/*
 * Drives the main window's menu items, speed buttons and selector double clicks that save, dispose
 * of and view objects, and checks what they leave behind. Each test puts objects straight into the
 * model of a MacroRun and queues the dialog answers with Expect before it clicks, because a dialog
 * takes its answer while the click runs. The dialogs shown are recorded in order, which tells a
 * silent command from one that asked. Results are read from saved files, logged lines, object
 * lists and selector texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing/dodforma.h"
#include "macro/macro_testing.h"
#include "mainwindow/objectfilemenu.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::MacroRun;
using testing::ReadFile;
using testing::Strings;
using testing::WriteFile;
using tk::Answer;

// Makes a vector of n equal values and leaves it current, since cur is a reference to
// CurrentVector itself. Values go to p[1] up to p[n]. The title needs the number NewVector has
// given, so it is built last: the first vector with n = 3 is titled "1. vec (3)".
vec& AddVector(MacroRun& t, int n, double value) {
  kazvec& cur = t.p.Vectors.CurrentVector;
  NewVector(t.p, t.p.Vectors.VectorList, cur, n);
  for (int v = 1; v <= n; ++v) cur->p[size_t(v)] = value;
  cur->vsebina = std::to_string(cur->oznaka_tabele) + ". vec (" + std::to_string(n) + ")";
  return *cur;
}

// Makes a cluster and leaves it current. AppendCircular gets only the member list, so dimen is
// counted up beside it, and the title is built from that count. Members are not checked here
// against any object, so a number that names nothing, such as 7, can be stored.
skupina& AddCluster(MacroRun& t, std::initializer_list<int> members) {
  kazsku& cur = t.p.Clusters.CurrentCluster;
  NewCluster(t.p, t.p.Clusters.ClusterList, cur);
  for (int m : members) {
    AppendCircular(cur->k, m);
    cur->dimen += 1;
  }
  cur->vsebina = std::to_string(cur->oznaka_tabele) + ". cls (" + std::to_string(cur->dimen) + ")";
  return *cur;
}

TEST(ObjectFileMenu, SavingWithoutAnObjectShowsNoDialogAndKeepsNetDir) {
  MacroRun t;
  const std::string dir = t.p.state.NetDir;
  MainWindow& w = *t.p.Form1;
  for (tk::MenuItem* item : {&w.Save2, &w.Save3, &w.Save6, &w.Save1, &w.Save4, &w.Save5}) item->Click();
  for (tk::SpeedButton* b : {&w.SpeedButton5, &w.SpeedButton6, &w.SpeedButton14, &w.SpeedButton4, &w.SpeedButton9,
                             &w.SpeedButton11})
    b->Click();
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(t.p.state.NetDir, dir);
  EXPECT_TRUE(t.LoggedLines().empty());
}

TEST(ObjectFileMenu, EachSaveDialogHasItsKindsFilterAndWritesItsFile) {
  MacroRun t;
  MainWindow& w = *t.p.Form1;
  t.AddPartition({1, 2, 1});
  NewPartition(t.p, t.p.Partitions.PermutationList, t.p.Partitions.CurrentPermutation, 2, false);
  t.p.Partitions.CurrentPermutation->p = {0, 2, 1};
  AddVector(t, 2, 0.5);
  AddCluster(t, {2});
  struct Case {
    tk::MenuItem& item;
    std::string filter, name, head;
  } cases[] = {
      {w.Save3, "Tulvo partition (*.clu)|*.clu", "p.clu", "C 1 WC \""},
      {w.Save1, "Tulvo permutation (*.per)|*.per", "q.per", "P 1 WP \""},
      {w.Save6, "Tulvo vector (*.vec)|*.vec", "v.vec", "V 1 WV \""},
      {w.Save4, "Tulvo cluster (*.cls)|*.cls", "s.cls", "S 1 WS \""},
  };
  for (Case& c : cases) {
    // Emptying the record makes shown[0] this case's file dialog; the vector case adds a question
    // after it.
    t.dialogs.shown.clear();
    t.dialogs.Expect(Answer::File(t.dir / ("sub/" + c.name)));
    std::filesystem::create_directories(t.dir / "sub");
    // With a cluster in memory, saving a vector asks a second question after the file name; No
    // keeps to the current vector. Answers are queued in the order the dialogs come up.
    if (&c.item == &w.Save6) t.dialogs.Expect(Answer{Answer::No});
    c.item.Click();
    ASSERT_FALSE(t.dialogs.shown.empty()) << c.name;
    EXPECT_EQ(t.dialogs.shown[0].text, c.filter);
    EXPECT_FALSE(ReadFile(t.dir / ("sub/" + c.name)).empty()) << c.name;
    EXPECT_EQ(t.LoggedLines().back().substr(0, c.head.size()), c.head);
    EXPECT_EQ(t.p.state.NetDir, t.dir / "sub");
  }
}

// Filter index 1 must log format 0 and index 11 format 10, while NetWriteFilter keeps the index
// itself, 11, so that it can be offered again.
TEST(ObjectFileMenu, TheNetworkSaveDialogPassesTheFilterIndexLessOneAsTheFormat) {
  MacroRun t;
  Network& n = t.AddNetwork(3);
  AddLine(n, 1, 2, 1, 1, 1, false);
  t.dialogs.Expect(Answer::File(t.dir / "a.net", 1));
  t.p.Form1->SpeedButton5.Click();
  EXPECT_EQ(ReadFile(t.dir / "a.net").substr(0, 11), "*Vertices 3");
  t.dialogs.Expect(Answer::File(t.dir / "a.ged", 11));
  t.p.Form1->Save2.Click();
  EXPECT_EQ(t.p.state.NetWriteFilter, 11);
  Strings lines = testing::CommandLines(t);
  // Keeps the last two lines, those of the two saves. The min stops the iterator from going before
  // the start when fewer were logged, and the size check then reports it.
  lines.erase(lines.begin(), lines.end() - std::min<long>(2, long(lines.size())));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" 0 (3)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" 10 (3)"), std::string::npos) << lines[1];
  // The next save offers the format used last.
  t.dialogs.Expect(Answer{Answer::Cancel});
  t.p.Form1->Save2.Click();
  EXPECT_EQ(t.dialogs.shown.back().kind.find("Save") != std::string::npos, true);
  EXPECT_EQ(t.p.Form1->SaveDialog1.filterIndex, 11);
}

// Three clusters in turn: one naming no vector, one naming vectors of 3 and 4 values, which is
// refused with nothing written, and one naming two vectors of 3 values.
TEST(ObjectFileMenu, VectorsOfTheClusterGoTogetherOnlyWhenTheirSizesAgree) {
  MacroRun t;
  AddVector(t, 3, 1.0);
  AddVector(t, 3, 2.0);
  AddCluster(t, {7});  // names no vector: only the current one is written
  t.dialogs.Expect(Answer::File(t.dir / "one.vec"));
  t.dialogs.Expect(Answer{Answer::Yes});
  t.p.Form1->Save6.Click();
  EXPECT_EQ(t.dialogs.shown.back().text, "Do you want to save all Vectors determined by Cluster?");
  EXPECT_NE(t.LoggedLines().back().find("\" 0 ("), std::string::npos) << t.LoggedLines().back();
  // This vector of 4 values stays current to the end, yet the last save succeeds: the sizes
  // compared are those of the cluster's vectors, there 1 and 2, not the current one's.
  AddVector(t, 4, 3.0);
  AddCluster(t, {1, 3});
  t.dialogs.Expect(Answer::File(t.dir / "two.vec"));
  t.dialogs.Expect(Answer{Answer::Yes});
  t.p.Form1->SpeedButton14.Click();
  EXPECT_EQ(t.dialogs.shown.back().text, "Vectors must be of the same dimension!");
  EXPECT_TRUE(ReadFile(t.dir / "two.vec").empty());
  AddCluster(t, {1, 2});
  t.dialogs.Expect(Answer::File(t.dir / "three.vec"));
  t.dialogs.Expect(Answer{Answer::Yes});
  t.p.Form1->Save6.Click();
  // Three rows of the vectors of cluster 3, which the line names.
  EXPECT_NE(t.LoggedLines().back().find("\" 3 3 ("), std::string::npos) << t.LoggedLines().back();
}

TEST(ObjectFileMenu, DisposingShowsTheFirstObjectLeftOrNothing) {
  MacroRun t;
  MainWindow& w = *t.p.Form1;
  t.AddPartition({1});
  t.AddPartition({1, 2});
  t.Refresh();
  t.dialogs.Expect(Answer{Answer::Yes});
  // A disposal asks for confirmation first, so a click that is to go through needs its own Yes.
  w.Dispose2.Click();
  EXPECT_EQ(w.Clustering.Text(), t.p.Partitions.PartitionList->vsebina);
  EXPECT_EQ(w.Clustering.Items(), Strings({t.p.Partitions.PartitionList->vsebina}));
  t.dialogs.Expect(Answer{Answer::Yes});
  w.Dispose2.Click();
  EXPECT_EQ(w.Clustering.Text(), "");
  EXPECT_TRUE(w.Clustering.Items().empty());
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);

  t.AddNetwork(2);
  AddVector(t, 2, 1);
  AddCluster(t, {1});
  t.Refresh();
  t.dialogs.Expect(Answer{Answer::No});
  w.Dispose1.Click();
  EXPECT_NE(t.p.nets.CurrentNetwork, nullptr);
  for (tk::MenuItem* item : {&w.Dispose1, &w.Dispose6, &w.Dispose4}) {
    t.dialogs.Expect(Answer{Answer::Yes});
    item->Click();
  }
  EXPECT_EQ(t.p.nets.NetworkList, nullptr);
  EXPECT_EQ(t.p.Vectors.VectorList, nullptr);
  EXPECT_EQ(t.p.Clusters.ClusterList, nullptr);
  EXPECT_EQ(w.Relations.Text(), "");
  EXPECT_EQ(w.Vector.Text(), "");
  EXPECT_EQ(w.Cluster.Text(), "");
}

// The limit lies between 1000 vertices, which open at once, and 1001, which need a Yes.
TEST(ObjectFileMenu, APartitionOfMoreThanAThousandVerticesAsksFirst) {
  MacroRun t;
  t.AddPartition({});
  clu1* small = nullptr;
  // NewPartition gets a local pointer here, so CurrentPartition has to be set by hand before the
  // double click.
  NewPartition(t.p, t.p.Partitions.PartitionList, small, 1000, true);
  small->vsebina = "2. small (1000)";
  t.p.Partitions.CurrentPartition = small;
  t.p.Form1->Clustering.OnDblClick();
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_TRUE(t.p.Form3->Visible());
  // Hiding the window lets the check after No show that the refused partition did not open it.
  t.p.Form3->Hide();
  clu1* large = nullptr;
  NewPartition(t.p, t.p.Partitions.PartitionList, large, 1001, true);
  t.p.Partitions.CurrentPartition = large;
  t.dialogs.Expect(Answer{Answer::No});
  t.p.Form1->Clustering.OnDblClick();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text,
            " Partition has 1001 vertices. It will take some time to show it on the screen.  Do you really want to see it? ");
  EXPECT_FALSE(t.p.Form3->Visible());
  t.dialogs.Expect(Answer{Answer::Yes});
  t.p.Form1->Clustering.OnDblClick();
  EXPECT_TRUE(t.p.Form3->Visible());
}

TEST(ObjectFileMenu, SecondSelectorDoubleClicksLeaveTheCurrentObjects) {
  MacroRun t;
  t.AddPartition({1, 1});
  // Neither the first nor the current partition, so showing either of those by mistake would fail
  // the caption check.
  clu1& second = t.AddPartition({2, 2, 2});
  t.AddPartition({3});
  clu1* current = t.p.Partitions.CurrentPartition;
  t.p.Form1->Drugipart.SetText(second.vsebina);
  t.p.Form1->Drugipart.OnDblClick();
  EXPECT_EQ(t.p.Partitions.CurrentPartition, current);
  EXPECT_TRUE(t.p.Form3->Visible());
  EXPECT_NE(t.p.Form3->Caption().find(second.vsebina), std::string::npos) << t.p.Form3->Caption();

  Network& a = t.AddNetwork(2);
  Network& b = t.AddNetwork(3);
  // Small networks with vertex records are offered a matrix first: the lists are chosen.
  for (int k = 0; k < 2; ++k) t.dialogs.Expect(Answer::Typed("3"));
  // The two answers serve this double click and that of Relations; the unknown name at the end
  // opens nothing and needs none.
  t.p.Form1->Druginet.SetText(a.vsebina);
  t.p.Form1->Druginet.OnDblClick();
  EXPECT_EQ(t.p.nets.CurrentNetwork, &b);
  EXPECT_EQ(NetworkWindow(t.p)->Caption(), "Viewing Network  ---    " + a.vsebina);
  t.p.Form1->Relations.OnDblClick();
  EXPECT_EQ(NetworkWindow(t.p)->Caption(), "Viewing Network  ---    " + b.vsebina);
  t.p.Form1->Druginet.SetText("no such network");
  t.p.Form1->Druginet.OnDblClick();
  EXPECT_EQ(NetworkWindow(t.p)->Caption(), "Viewing Network  ---    " + b.vsebina);
}

// The clicks with no cluster and with 2 entries for 3 vertices must stay silent; 3 entries for 3
// vertices bring up the save dialog, which is cancelled because only its filter matters here.
TEST(ObjectFileMenu, TheHiddenF12ItemSavesTheNetworkOnlyWithAClusterEntryPerVertex) {
  MacroRun t;
  MainWindow& w = *t.p.Form1;
  EXPECT_EQ(w.NETWORKWrite1.ShortCut, "F12");
  t.AddNetwork(3);
  w.NETWORKWrite1.Click();
  AddCluster(t, {1, 2});
  w.NETWORKWrite1.Click();
  EXPECT_TRUE(t.dialogs.shown.empty());
  AddCluster(t, {1, 2, 3});
  t.dialogs.Expect(Answer{Answer::Cancel});
  w.NETWORKWrite1.Click();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_NE(t.dialogs.shown[0].text.find("Ore to GEDCOM (*.ged)"), std::string::npos);
}

TEST(ObjectFileMenu, RefreshObjectsAndShowReportWindow) {
  MacroRun t;
  t.AddNetwork(2);
  t.AddPartition({1, 2});
  t.p.Form1->RefreshObjects1.Click();
  EXPECT_EQ(t.p.Form1->Relations.Text(), t.p.nets.CurrentNetwork->vsebina);
  EXPECT_EQ(t.p.Form1->Clustering.Text(), t.p.Partitions.CurrentPartition->vsebina);
  t.p.Form4->Hide();
  t.p.Form1->ShowReportWindow1.Click();
  EXPECT_TRUE(t.p.Form4->Visible());
}

TEST(ObjectFileMenu, TheFileMenuHoldsTheKindsInOrder) {
  MacroRun t;
  Strings captions;
  for (auto& item : t.p.Form1->File1.Items()) captions.push_back(item->Name());
  // Gives a name's position, or the number of items when it is absent. That is beyond any real
  // position, so an absent name fails as the left side of a comparison.
  auto at = [&](const std::string& name) { return std::find(captions.begin(), captions.end(), name) - captions.begin(); };
  EXPECT_LT(at("Network1"), at("FilePartition1"));
  EXPECT_LT(at("FilePartition1"), at("FileVector1"));
  EXPECT_LT(at("FileVector1"), at("FilePermutation1"));
  EXPECT_LT(at("FilePermutation1"), at("FileCluster1"));
  EXPECT_LT(at("FileCluster1"), at("FileHierarchy1"));
  EXPECT_LT(at("FileHierarchy1"), at("ProjectFile1"));
  EXPECT_LT(at("RefreshObjects1"), at("Exit1"));
  Strings network;
  for (auto& item : t.p.Form1->Network1.Items()) network.push_back(item->Name());
  EXPECT_LT(std::find(network.begin(), network.end(), "Edit1"), std::find(network.begin(), network.end(), "Save2"));
}

}  // namespace
}  // namespace tulvo
