/*
 * Checks the combo boxes that list the program's objects by title and the pointers that follow the
 * selection. Filling rebuilds a box from its list and moves the given pointer to the last object;
 * refreshing rebuilds a whole set of boxes and must bring the current objects back afterwards. The
 * remaining tests look up a relation's label and find out whether files can be created in a
 * directory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "fixture.h"
#include "model/selectors.h"

namespace tulvo {
namespace {

using testing::TestRun;

// A full set of boxes for a refresh. The boxes are declared before refs because members are
// initialised in that order and refs is built from them.
struct Selectors {
  tk::ComboBox Relations{"Relations"}, Druginet{"Druginet"}, Clustering{"Clustering"}, Drugipart{"Drugipart"},
      TretjiPart{"TretjiPart"}, Permutation{"Permutation"}, Drugiperm{"Drugiperm"}, Cluster{"Cluster"},
      Hierarchy{"Hierarchy"}, Vector{"Vector"}, Drugivekt{"Drugivekt"};
  ObjectSelectors refs{Relations, Druginet, Clustering, Drugipart, TretjiPart, Permutation,
                       Drugiperm, Cluster,  Hierarchy,  Vector,    Drugivekt};
};

// Adds a partition of one vertex and gives it a title of the form "1. a (1)", with its own number
// in front. NewPartition also makes it the current one.
kazclu AddPartition(TestRun& t, const std::string& name) {
  PartitionLists& L = t.p.Partitions;
  kazclu c = NewPartition(t.p, L.PartitionList, L.CurrentPartition, 1, true);
  c->vsebina = std::to_string(c->oznaka_tabele) + ". " + name + " (1)";
  return c;
}

TEST(Selectors, FillingFromAnEmptyList) {
  TestRun t;
  tk::ComboBox box("Relations");
  box.AddItem("stale");
  box.SetText("stale");
  // The pointer starts at a network outside the list, so the test fails if filling leaves it as it
  // was when there is nothing to point to.
  Network stale;
  Network* cursor = &stale;
  FillNetworkCombo(t.p, cursor, box);
  EXPECT_EQ(box.Count(), 0);
  EXPECT_EQ(box.Text(), "");
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(cursor, nullptr);
}

TEST(Selectors, FillingEndsOnTheLastObject) {
  TestRun t;
  AddPartition(t, "a");
  kazclu b = AddPartition(t, "b");
  tk::ComboBox box("Clustering");
  // Starts at the first partition, so the move to the last one is visible.
  kazclu cursor = t.p.Partitions.PartitionList;
  FillPartitionCombo(t.p, cursor, box, true);
  EXPECT_EQ(box.Items(), (std::vector<std::string>{"1. a (1)", "2. b (1)"}));
  EXPECT_EQ(box.ItemIndex(), 1);
  EXPECT_EQ(box.Text(), "2. b (1)");
  EXPECT_EQ(cursor, b);
}

TEST(Selectors, RefreshKeepsTheCurrentObjects) {
  TestRun t;
  Selectors s;
  AddPartition(t, "a");
  kazclu second = AddPartition(t, "b");
  AddPartition(t, "c");
  // The middle of three is chosen, so falling back to the first or the last entry would be
  // noticed.
  t.p.Partitions.CurrentPartition = second;
  NewCurrentNetwork(t.p.nets, 2, 0);
  t.p.nets.CurrentNetwork->vsebina = "1. net (2)";
  NewCurrentNetwork(t.p.nets, 2, 0);
  t.p.nets.CurrentNetwork->vsebina = "2. net (2)";
  Network* firstNet = t.p.nets.NetworkList;
  // Creating a network makes it current, so the first one has to be selected again by hand.
  t.p.nets.CurrentNetwork = firstNet;
  RefreshObjectCombos(t.p, s.refs);
  EXPECT_EQ(s.Clustering.Text(), "2. b (1)");
  EXPECT_EQ(s.Clustering.ItemIndex(), 1);
  EXPECT_EQ(t.p.Partitions.CurrentPartition, second);
  // No second partition is set, so the box lists all three partitions but selects none.
  EXPECT_EQ(s.Drugipart.Text(), "");
  EXPECT_EQ(s.Drugipart.Count(), 3);
  EXPECT_EQ(s.Relations.Text(), "1. net (2)");
  EXPECT_EQ(t.p.nets.CurrentNetwork, firstNet);
  EXPECT_EQ(s.Druginet.Text(), "2. net (2)");  // the second network selector shows the last network
  EXPECT_EQ(s.Vector.Count(), 0);

  // With a second partition set, the next refresh selects its entry in the second box.
  t.p.Partitions.SecondPartition = t.p.Partitions.PartitionList;
  s.Drugiperm.SetVisible(false);
  s.TretjiPart.SetVisible(false);
  RefreshObjectCombos(t.p, s.refs);
  EXPECT_EQ(s.Drugipart.Text(), "1. a (1)");
  // Hidden boxes end up with no selection.
  EXPECT_EQ(s.TretjiPart.ItemIndex(), -1);
  EXPECT_EQ(s.Drugiperm.ItemIndex(), -1);
}

TEST(Selectors, UpdateAfterARenameKeepsTheSelectedEntry) {
  TestRun t;
  tk::ComboBox box("Relations");
  NewCurrentNetwork(t.p.nets, 1, 0);
  t.p.nets.CurrentNetwork->vsebina = "1. a (1)";
  Network* first = t.p.nets.CurrentNetwork;
  UpdateNetworkCombo(t.p, t.p.nets.CurrentNetwork, box, true);
  NewCurrentNetwork(t.p.nets, 1, 0);
  t.p.nets.CurrentNetwork->vsebina = "2. b (1)";
  UpdateNetworkCombo(t.p, t.p.nets.CurrentNetwork, box, true);
  // The first entry is selected while the current network is the second, so the update must follow
  // the pointer it is given and the selected entry.
  box.SetItemIndex(0);
  first->vsebina = "1. renamed (1)";
  Network* net = first;
  // With false the entries are brought up to date and the selection stays; the calls with true
  // above followed the creation of a network.
  UpdateNetworkCombo(t.p, net, box, false);
  EXPECT_EQ(net, first);
  EXPECT_EQ(box.Items(), (std::vector<std::string>{"1. renamed (1)", "2. b (1)"}));
  EXPECT_EQ(box.ItemIndex(), 0);
  EXPECT_EQ(box.Text(), "1. renamed (1)");
}

TEST(Selectors, RelationLabels) {
  const std::string labels = "*1* \"friend\" *2* \"advice\"";
  // The number between asterisks selects the label, which keeps its quotation marks. A number that
  // does not occur, such as 3, gives an empty text.
  EXPECT_EQ(GetRelationLabel(2, labels), "\"advice\"");
  EXPECT_EQ(GetRelationLabel(1, labels), "\"friend\"");
  EXPECT_EQ(GetRelationLabel(3, labels), "");
  EXPECT_EQ(GetRelationLabel(1, ""), "");
}

TEST(WritableDirectory, CreatesAndDeletesAScratchFile) {
  TestRun t;
  auto entries = [&] {
    // Counts the directory's entries. The count is taken before the checks, so a scratch file left
    // behind would raise it.
    return std::distance(std::filesystem::directory_iterator(t.dir.path()), std::filesystem::directory_iterator{});
  };
  auto before = entries();
  EXPECT_FALSE(IsWriteProtected(t.dir.path()));
  EXPECT_FALSE(IsWriteProtected(t.dir.path() + "/"));
  EXPECT_EQ(entries(), before);  // the scratch file is gone again
  // A directory that does not exist counts as write protected, since no file can be created in it.
  EXPECT_TRUE(IsWriteProtected(t.dir / "does-not-exist"));
}

TEST(WritableDirectory, ReadOnlyDirectory) {
  // Nobody, the superuser included, creates files in the process file system.
  if (std::filesystem::is_directory("/proc/self")) {
    EXPECT_TRUE(IsWriteProtected("/proc/self"));
  }
  // The superuser may write despite the permission bits, so the rest would fail for that user
  // although the function works.
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the superuser";
  TestRun t;
  std::string ro = t.dir / "ro";
  // Mode 0555 allows reading and entering the directory but not creating files in it.
  ASSERT_EQ(mkdir(ro.c_str(), 0555), 0);
  EXPECT_TRUE(IsWriteProtected(ro));
  chmod(ro.c_str(), 0755);
}

}  // namespace
}  // namespace tulvo
