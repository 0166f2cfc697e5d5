// The network commands by partitions, clusters, hierarchies and permutations run from their menu items
// in one session; the session log, played in a fresh run in another directory, writes the same network
// and partition files byte for byte. And the macro rows' own readings: codes, densities, signs, lists,
// and the lines they refuse.
#include <filesystem>

#include "files/netread.h"
#include "files/netwrite.h"
#include "macro/macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partfile.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

namespace fs = std::filesystem;
using testing::MacroRun;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using tk::Answer;

// The current directory belongs to the whole process, so old_ is taken in the initializer, before
// the body changes it, and the destructor puts it back even when an ASSERT leaves the test early.
// Relative names such as in.net then mean the file in the session's own directory.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(old_); }
 private:
  fs::path old_;
};

// The lines hold arcs both ways between 1 and 2 with values 1 and 3, the loop 3 3, an arc with a
// label, the fractional values 1.5 and 2.5, and edges that run between classes, such as 1 4.
const std::string kNetwork =
    "*Vertices 6\r\n"
    " 1 \"a\" 0.1 0.2 0.5\r\n 2 \"b\" 0.3 0.4 0.5\r\n 3 \"c\" 0.5 0.6 0.5\r\n 4 \"d\" 0.7 0.8 0.5\r\n"
    " 5 \"e\" 0.9 0.1 0.5\r\n 6 \"f\" 0.2 0.9 0.5\r\n"
    "*Arcs\r\n1 2 1\r\n1 3 4\r\n2 1 3\r\n2 3 2 l \"x\"\r\n3 3 5\r\n4 5 1.5\r\n5 4 2.5\r\n6 1 2\r\n"
    "*Edges\r\n1 4 2\r\n3 5 6\r\n2 6 1\r\n";
// Vertices 1 and 2 are in class 1, 3 and 4 in class 2, 5 in class 0 and 6 in class 3. A typed
// class list 1,3 therefore covers vertices 1, 2 and 6.
const std::string kPartition = "*Vertices 6\r\n1\r\n1\r\n2\r\n2\r\n0\r\n3\r\n";
const std::string kPermutation = "*Vertices 6\r\n6\r\n3\r\n1\r\n2\r\n5\r\n4\r\n";
const std::string kCluster = "%members\r\n2\r\n5\r\n6\r\n";
// Vertex 5 hangs directly under the root and vertex 6 has no line, so the hierarchy does not place
// all six vertices.
const std::string kHierarchy =
    " +\"Root\" 0 0.000 6 \"\"\r\n"
    "   +\"left\" 1 1.000 2 \"\"\r\n     *         1\r\n     *         2\r\n"
    "   +\"right\" 2 1.000 2 \"\"\r\n     *         3\r\n     *         4\r\n"
    "   *         5\r\n";

// The replay runs in the second directory and looks for its inputs there by the same relative
// names, so both directories need the same five files.
void Inputs(const TempDir& d) {
  WriteFile(d / "in.net", kNetwork);
  WriteFile(d / "in.clu", kPartition);
  WriteFile(d / "in.per", kPermutation);
  WriteFile(d / "in.cls", kCluster);
  WriteFile(d / "in.hie", kHierarchy);
}

// The second session gets only the log and the inputs. Its output files can therefore come from
// nowhere but the replayed lines.
TEST(PartitionReplay, MenuCommandsReplayToTheSameFiles) {
  TempDir first, second;
  Inputs(first);
  Inputs(second);
  // The log and the counts outlive the first session's block, because the replay and the
  // comparison need them after that session and its lists are gone.
  std::string log;
  int networks = 0, partitions = 0;
  {
    // Declared before the run, so the run is destroyed while its directory is still the current
    // one.
    InDirectory cd(first.path());
    MacroRun r;
    MainWindow& w = *r.p.Form1;
    uint8_t format = 0;
    int rows = 0;
    ASSERT_TRUE(ReadNetworkFile(r.p, "in.net", format, rows, true));
    PartitionLists& P = r.p.Partitions;
    ASSERT_TRUE(ReadPartitionFile(r.p, P.PartitionList, "in.clu", P.CurrentPartition, true, true));
    ASSERT_TRUE(ReadPartitionFile(r.p, P.PermutationList, "in.per", P.CurrentPermutation, false, true));
    ASSERT_TRUE(ReadClusterFile(r.p, r.p.Clusters.ClusterList, "in.cls", r.p.Clusters.CurrentCluster, true));
    ASSERT_TRUE(ReadHierarchyFile(r.p, r.p.Hierarchies.HierarchyList, "in.hie", r.p.Hierarchies.CurrentHierarchy,
                                  true));
    // Kept because the commands may replace the current network and partition with their results.
    Network* net = r.p.nets.CurrentNetwork;
    clu1* part = P.CurrentPartition;
    r.Refresh();
    // Puts the two inputs back as current, so each command starts from them and not from the
    // result before it. The answers are queued before the click because they are taken while the
    // command runs. One left over means that a question was not asked, and clearing the script
    // keeps it from answering the next command.
    auto click = [&](tk::MenuItem& item, std::initializer_list<Answer> answers) {
      r.p.nets.CurrentNetwork = net;
      P.CurrentPartition = part;
      for (const Answer& a : answers) r.dialogs.Expect(a);
      item.Click();
      EXPECT_TRUE(r.dialogs.script.empty()) << item.Caption();
      r.dialogs.script.clear();
    };
    click(w.Partition1, {Answer::Typed("1"), Answer::Typed("0")});
    click(w.Partition1, {Answer::Typed("2"), Answer::Typed("2")});
    // Type 10 takes one answer more than the others: No, 0.25 and 0, against No and 3.
    for (int type : {1, 3, 7, 10}) {
      r.p.state.ConnectionType = type;
      if (type == 10)
        click(w.Partition1, {Answer{Answer::No}, Answer::Typed("0.25"), Answer::Typed("0")});
      else
        click(w.Partition1, {Answer{Answer::No}, Answer::Typed("3")});
    }
    // Back to 0, so that the loop's last type, 10, does not carry over into the later commands.
    r.p.state.ConnectionType = 0;
    click(w.Hierarchy2, {Answer::Typed("1")});
    click(w.Partition2, {Answer::Typed("1,3")});
    click(w.Cluster3, {});
    click(w.asTwo1, {Answer::Typed("1"), Answer::Typed("2-3")});
    click(w.RemoveLinesInsideClusters1, {Answer::Typed("1-2")});
    click(w.LinesBetweenClusters1, {});
    click(w.Arcs2, {Answer::Typed("1"), Answer::Typed("2")});
    click(w.Edges2, {Answer::Typed("2"), Answer::Typed("1")});
    click(w.ArcsfromVertextoCluster1, {Answer::Typed("2")});
    click(w.ArcsfromClustertoVertex1, {Answer::Typed("3")});
    click(w.EarlierLater1, {Answer{Answer::Yes}});
    click(w.HigherLower1, {Answer{Answer::No}});
    click(w.Network2, {});
    click(w.selectedvertices1, {Answer::Typed("2 4")});
    click(w.ExixtedClassesOnly1, {});
    click(w.All33, {});
    // Writing is part of the logged session, which is how the replay comes to write the same
    // files. The final loops rely on the table numbers running from 1 to the count without gaps.
    for (Network* n = r.p.nets.NetworkList; n; n = n->nasl) {
      WriteNetworkFile(r.p, *n, "out" + IntToText(n->oznaka_tabele) + ".net", 0, true);
      ++networks;
    }
    // The name has no extension here, while the comparison looks for part1.clu: the writer adds
    // it.
    for (clu1* c = P.PartitionList; c; c = c->nasl) {
      WritePartitionFile(r.p, *c, "part" + IntToText(c->oznaka_tabele), true, true);
      ++partitions;
    }
    // Read only after the writing, or the log would lack the lines that make the replay write.
    log = ReadFile(r.p.state.LogFile);
    for (const auto& b : r.dialogs.shown) EXPECT_NE(b.kind, "Warning") << b.text;
  }
  // One network was read, six clicks of Partition1 and sixteen other clicks made the rest: 1 + 6 +
  // 16 = 23.
  EXPECT_EQ(networks, 23);
  EXPECT_EQ(partitions, 10);
  // The blanks around each keyword keep SHR from being found in SHRH, and EXT in EXTS or EXT2M.
  for (const char* kw : {" SHR ", " SHRH ", " EXT ", " EXTS ", " EXT2M ", " REMLINCLU ", " REMBETWCLU ",
                         " REMBTW2CLUA ", " REMBTW2CLUE ", " VERTCLUST ", " CLUSTVERT ", " ETOAINC ", " ETOADEC ",
                         " REOR ", " REMVERT ", " PART2MODENET "})
    EXPECT_NE(log.find(kw), std::string::npos) << kw;
  WriteFile(second / "session.log", log);
  {
    InDirectory cd(second.path());
    MacroRun r;
    ASSERT_TRUE(RunMacroFile(r.p, second / "session.log", FileRunState(r.p), ""));
  }
  for (int k = 1; k <= networks; ++k) {
    const std::string name = "out" + IntToText(k) + ".net";
    ASSERT_TRUE(fs::exists(second / name)) << name;
    EXPECT_EQ(ReadFile(second / name), ReadFile(first / name)) << name;
  }
  for (int k = 1; k <= partitions; ++k) {
    const std::string name = "part" + IntToText(k) + ".clu";
    ASSERT_TRUE(fs::exists(second / name)) << name;
    EXPECT_EQ(ReadFile(second / name), ReadFile(first / name)) << name;
  }
}

// ---------------------------------------------------------------- the macro rows' readings

struct FourVertices : MacroRun {
  // A path 1 -> 2 -> 3 -> 4 that the classes split in the middle: 2 -> 3 is the only line between
  // them.
  FourVertices() {
    Network& net = AddNetwork(4);
    AddLine(net, 1, 2, 1, 1, 1, false);
    AddLine(net, 3, 4, 1, 1, 1, false);
    AddLine(net, 2, 3, 1, 1, 1, false);
    AddPartition({1, 1, 2, 2});
  }
  // back() on an empty list is undefined, so a run that logged nothing gives an empty string and
  // the comparison fails in the normal way.
  std::string Last() const { return LoggedLines().empty() ? std::string() : LoggedLines().back(); }
};

TEST(ShrinkLines, CodeDensityUnshrunkClusterAndOption) {
  struct Case {
    std::string line, logged;
  };
  for (const Case& c : {Case{"N 2 SHR 1 1 [1 ,0,1] (2)", "N 2 SHR 1 1 [1 ,0,1] (2)"},
                        Case{"N 2 SHR 1 1 [-10  0.500,0,1] (2)", "N 2 SHR 1 1 [-10  0.500,0,1] (2)"},
                        Case{"N 2 SHR 1 1 [-2 ,0,2] (2)", "N 2 SHR 1 1 [-2 ,0,2] (2)"},
                        // A negative cluster left unshrunk keeps its sign and leaves the code as it is.
                        Case{"N 2 SHR 1 1 [1 ,-1,1] (2)", "N 2 SHR 1 1 [1 ,-1,1] (2)"}}) {
    // A new run for each case, since each line expects its result to be network 2.
    FourVertices r;
    ASSERT_TRUE(r.RunLine(c.line)) << c.line;
    EXPECT_EQ(r.Last(), c.logged);
  }
}

TEST(ShrinkLines, ExtractionRemovalAndReordering) {
  FourVertices r;
  ASSERT_TRUE(r.RunLine("N 2 EXT 1 1 [2] 1 (2)"));
  EXPECT_EQ(r.Last(), "N 2 EXT 1 1 [2] 1 (2)");
  // Class 2 holds vertices 3 and 4. The result is network 2, so the next line names its own result
  // N 3.
  EXPECT_EQ(r.p.nets.CurrentNetwork->dimen, 2);
  ASSERT_TRUE(r.RunLine("N 3 EXT2M 1 1 [1] [2] (4)"));
  EXPECT_EQ(r.Last(), "N 3 EXT2M 1 1 [1] [2] (4)");
  // Only 2 -> 3 runs from class 1 to class 2; 1 -> 2 and 3 -> 4 stay inside a class and are
  // dropped.
  EXPECT_EQ(r.p.nets.CurrentNetwork->LineCount(), 1u);
  // The list names vertex 9, which the network of four vertices lacks. The line still runs and is
  // logged as it was given.
  ASSERT_TRUE(r.RunLine("N 1 REMVERT 1 [1,9] 0 (3)"));
  EXPECT_EQ(r.Last(), "N 1 REMVERT 1 [1,9] 0 (3)");
}

TEST(ShrinkLines, LinesThatCannotRunFail) {
  struct Case {
    std::string what, line;
  };
  for (const Case& c : {
           Case{"a permutation of another size", "N 2 REOR 1 1 (4)"},
           Case{"a vertex beyond the network", "N 2 VERTCLUST 1 1 [9] (4)"},
           Case{"a cluster member beyond the network", "N 2 EXTS 1 1 1 (1)"},
           Case{"a partition of another size", "N 1 REMLINCLU 1 2 [1] 0 (4)"},
           Case{"a negative class to shrink", "N 2 SHR 1 3 [1 ,0,1] (4)"},
           Case{"a list without its end", "N 2 EXT 1 1 [1 1 (2)"},
       }) {
    FourVertices r;
    kazclu perm = nullptr;
    // What the bad lines refer to: a permutation of 3 for a network of 4, a cluster with member 7,
    // and partition 2 with only two vertices.
    NewPartition(r.p, r.p.Partitions.PermutationList, perm, 3, false);
    kazsku cluster = NewCluster(r.p, r.p.Clusters.ClusterList, r.p.Clusters.CurrentCluster);
    AppendCircular(cluster->k, 7);
    r.AddPartition({1, -1});
    r.p.Partitions.CurrentPartition = r.p.Partitions.PartitionList;
    if (c.line.find(" SHR ") != std::string::npos) {
      // Partition 3 fits the network in size, so the shrinking line is refused for the -1 of
      // vertex 2.
      r.AddPartition({1, -1, 1, 1});
      r.p.Partitions.CurrentPartition = r.p.Partitions.PartitionList;
    }
    // A refused line must not use up a network number, or later lines of a log would name the
    // wrong networks.
    const int before = r.p.nets.NextNetworkNumber;
    EXPECT_FALSE(r.RunLine(c.line)) << c.what;
    EXPECT_EQ(r.p.nets.NextNetworkNumber, before) << c.what;
  }
}

}  // namespace
}  // namespace tulvo
