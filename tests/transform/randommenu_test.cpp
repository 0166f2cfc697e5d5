// The random network items of the main window, run headless with scripted answers, and the replay of a
// recorded session of them to the same network files.
#include <gtest/gtest.h>

#include "files/netwrite.h"
#include "macro/macro_testing.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "random_testing.h"

namespace tulvo {
namespace {

using testing::Degrees;
using testing::LinesOf;
using testing::RandomRun;
using tk::Answer;

// The scripted run with its main window at hand. Answers are queued before the click that consumes
// them, and afterwards the dialogs it raised are read back from dialogs.shown in the order they
// appeared.
struct Menu : RandomRun {
  MainWindow& w = *p.Form1;
  // Queues one typed answer per prompt, in the order the prompts will come. A prompt that turns
  // its answer down and comes back takes the next one, so the list must hold an extra entry for
  // it.
  void Type(std::initializer_list<std::string> texts) {
    for (const std::string& t : texts) dialogs.Expect(Answer::Typed(t));
  }
  // Lists the dialogs since shown was last cleared. A box without a caption is listed by its kind
  // and text, such as "YesNo: Network without multiple lines?", so questions and warnings stand in
  // one sequence with the prompts.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& b : dialogs.shown) out.push_back(b.caption.empty() ? b.kind + ": " + b.text : b.caption);
    return out;
  }
};

TEST(RandomMenu, ItemsStandWhereTheMenusHoldThem) {
  Menu m;
  const struct {
    tk::MenuItem& item;
    tk::MenuItem& parent;
    const char* caption;
  } items[] = {
      {m.w.VertexDegree1, m.w.RandomNetwork1, "Vertices Output Degree"},
      {m.w.NoofLines1, m.w.RandomNetwork1, "Total No. of Arcs"},
      {m.w.General2, m.w.UndirectedBernoulli1, "General"},
      {m.w.Bipartite1, m.w.UndirectedBernoulli1, "Bipartite"},
      {m.w.N2Mode1, m.w.UndirectedBernoulli1, "2-Mode"},
      {m.w.General3, m.w.DirectedBernoulli1, "General"},
      {m.w.Acyclic2, m.w.DirectedBernoulli1, "Acyclic"},
      {m.w.Bipartite2, m.w.DirectedBernoulli1, "Bipartite"},
      {m.w.AcyclicBipartite1, m.w.DirectedBernoulli1, "Acyclic Bipartite"},
      {m.w.Directed2, m.w.ScaleFree1, "Directed"},
      {m.w.Undirected3, m.w.ScaleFree1, "Undirected"},
      {m.w.Acyclic3, m.w.ScaleFree1, "Acyclic"},
      {m.w.Free1, m.w.Adding1, "Free"},
      {m.w.SmallWorld1, m.w.RandomNetwork1, "Small World"},
      {m.w.Undirected4, m.w.RandomNetwork2, "Undirected"},
      {m.w.Input4, m.w.RandomNetwork2, "Input"},
      {m.w.Output5, m.w.RandomNetwork2, "Output"},
      {m.w.MakeRandomNetwork2, m.w.PartitionsMenu1, "Make Random Network"},
  };
  // Parents are compared by address, not by caption: "General", "Bipartite" and "Undirected" occur
  // more than once, and a caption could not tell the menus apart.
  for (const auto& i : items) {
    EXPECT_EQ(i.item.Parent(), &i.parent) << i.caption;
    EXPECT_EQ(i.item.Caption(), i.caption);
    EXPECT_TRUE(i.item.OnClick) << i.caption;
  }
  EXPECT_EQ(m.w.RandomNetwork1.Parent(), &m.w.Net1);
  EXPECT_EQ(m.w.BernoulliPoisson1.Caption(), "Bernoulli/Poisson");
  EXPECT_EQ(m.w.RandomNetwork2.Parent()->Parent(), &m.w.PartitionMenu1);
  EXPECT_TRUE(m.w.Free1.Checked());
  EXPECT_TRUE(m.w.Free1.RadioItem);
  // A click flips the mark even though this is a radio item, so a second click brings back the
  // starting state.
  m.w.Free1.Click();
  EXPECT_FALSE(m.w.Free1.Checked());
  m.w.Free1.Click();
  EXPECT_TRUE(m.w.Free1.Checked());
}

TEST(RandomMenu, OutDegreeAsksItsRangeAgainAndTheSimpleQuestion) {
  Menu m;
  // 10 vertices and a minimum of 2. The maximum 1 lies below the minimum, so that prompt comes
  // back and takes 3.
  m.Type({"10", "2", "1", "3"});
  m.dialogs.Expect({Answer::Yes});
  m.w.VertexDegree1.Click();
  EXPECT_EQ(m.Captions(), (std::vector<std::string>{"How many vertices", "Min number of arcs from vertex ",
                                                   "Max number of arcs from vertex ", "Max number of arcs from vertex ",
                                                   "YesNo: Network without multiple lines?"}));
  // The value field is what a prompt offers, not what was typed: with no network yet it is 1000,
  // although the answer was 10.
  EXPECT_EQ(m.dialogs.shown[0].value, "1000");
  EXPECT_EQ(m.dialogs.shown[1].value, "0");
  EXPECT_EQ(m.w.Relations.Text(), "1. Simple Random network  [2,3] (10)");
  EXPECT_EQ(m.LastCommand(), "N 1 RNDNS  [2,3] (10)");

  // A range of 0 asks no question; the current network's size is offered.
  m.dialogs.shown.clear();
  // Three times Ok accepts what is offered: 10 vertices from the network just made, then 0 and 0
  // for the range.
  for (int i = 0; i < 3; ++i) m.dialogs.Expect({Answer::Ok});
  m.w.VertexDegree1.Click();
  EXPECT_EQ(m.dialogs.shown.size(), 3u);
  EXPECT_EQ(m.dialogs.shown[0].value, "10");
  EXPECT_EQ(m.w.Relations.Text(), "2. Random network  [0,0] (10)");
  EXPECT_EQ(m.Net().LineCount(), 0u);

  // Cancelling the first prompt ends the command, so the count stays at the two networks made
  // above.
  m.dialogs.Expect({Answer::Cancel});
  m.w.VertexDegree1.Click();
  EXPECT_EQ(m.NetworkCount(), 2);
}

TEST(RandomMenu, ArcCountDefaultsToACurrentPartitionsSize) {
  Menu m;
  // A reference to the program's own pointer, so the partition made through it is the current one
  // when the menu item looks for a size.
  kazclu& cur = m.p.Partitions.CurrentPartition;
  NewPartition(m.p, m.p.Partitions.PartitionList, cur, 7, true);
  m.Type({"7", "5"});
  m.dialogs.Expect({Answer::No});
  m.w.NoofLines1.Click();
  EXPECT_EQ(m.dialogs.shown[0].value, "7");
  EXPECT_EQ(m.dialogs.shown[1].caption, "How many arcs ");
  EXPECT_EQ(m.dialogs.shown[2].text, "Network without multiple lines?");
  EXPECT_EQ(m.w.Relations.Text(), "1. Erdos-Renyi random network [5] (7)");
}

TEST(RandomMenu, BernoulliBipartiteShowsTheNetworkAndItsPartition) {
  Menu m;
  m.Type({"20", "3", "8"});
  m.w.Bipartite1.Click();
  EXPECT_EQ(m.Captions(), (std::vector<std::string>{"How many vertices", "Average degree of vertices",
                                                   "Bipartite network"}));
  // The upper limit is the number of vertices less one, here 20 - 1 = 19.
  EXPECT_EQ(m.dialogs.shown[1].text, "Number between 0.00001 and 19.00000");
  EXPECT_EQ(m.dialogs.shown[2].text, "Number of vertices in the first subset");
  EXPECT_EQ(m.w.Relations.Text(), "1. Bipartite undirected Erdos-Renyi random network [3.000,8] (20)");
  EXPECT_EQ(m.w.Clustering.Text(), "1. Partition into two subsets in N1 (20)");
  // The first subset is vertices 1 to 8 and the second 9 to 20. The check also fixes the order of
  // the ends: the first end of a line lies in the first subset.
  for (const testing::Ln& l : LinesOf(m.Net())) EXPECT_TRUE(l.a <= 8 && l.b > 8);

  // The refusal of the generator adds nothing.
  m.Type({"5", "3.5"});
  // 3.5 passes the prompt, whose limit for 5 vertices is 4. The refusal comes afterwards as a box
  // of its own, and the list keeps its one network.
  m.w.General2.Click();
  EXPECT_EQ(m.dialogs.shown.back().text, "Average degree of vertices can be 3 at most!");
  EXPECT_EQ(m.w.Relations.Items().size(), 1u);

  // Below 2 vertices no average degree could be accepted: the count is asked again.
  m.dialogs.shown.clear();
  // 1 and 0 are turned down, 4 is taken and 2 answers the degree prompt. For one vertex the upper
  // limit would be 1 - 1 = 0, below the smallest degree 0.00001.
  m.Type({"1", "0", "4", "2"});
  m.w.General3.Click();
  EXPECT_EQ(m.Captions(), (std::vector<std::string>{"How many vertices", "How many vertices", "How many vertices",
                                                   "Average degree of vertices"}));
  EXPECT_EQ(m.dialogs.shown[3].text, "Number between 0.00001 and 3.00000");
  EXPECT_EQ(m.w.Relations.Items().size(), 2u);
}

TEST(RandomMenu, ScaleFreeAsksItsConstraintsAgainUntilOneIsSet) {
  Menu m;
  // Zero means no limit. Two zeros leave neither constraint set, so the warning follows and both
  // prompts come again; the third scripted answer goes to the warning.
  m.Type({"0", "0"});
  m.dialogs.Expect({Answer::Ok});  // the warning's button
  m.Type({"200", "0", "3", "5", "0.2", "0.3", "0.6"});
  m.w.Directed2.Click();
  EXPECT_EQ(m.Captions(), (std::vector<std::string>{
                              "Number of vertices", "Number of lines",
                              "Warning: Constraint must be set to number of vertices or/and number of lines!",
                              "Number of vertices", "Number of lines", "Average degree of vertices",
                              "Initial Erdos-Renyi graph", "Initial probability of lines", "Alpha", "Beta"}));
  // The indices count the first round too: its prompts are 0 and 1, the warning is 2, and the
  // second round starts at 3.
  EXPECT_EQ(m.dialogs.shown[5].text, "Number between 0.00001 and 199.00000");
  EXPECT_EQ(m.dialogs.shown[6].text, "Number of vertices (1 <= nv <= 200)");
  EXPECT_EQ(m.dialogs.shown[6].value, "10");
  EXPECT_EQ(m.dialogs.shown[8].text, "Number between 0.00000 and 1.00000");
  // Beta may take what alpha leaves: 1 - 0.3 = 0.7, so the scripted 0.6 is accepted.
  EXPECT_EQ(m.dialogs.shown[9].text, "Number between 0.00000 and 0.70000");
  EXPECT_EQ(m.w.Relations.Text(), "1. Directed Scale free random network (200)");
  // The line limit 0 is written as 999999999. The size 5 of the initial graph stands before the
  // average degree 3.00000 here, although the degree was asked first.
  EXPECT_EQ(m.LastCommand(), "N 1 SCALEF  [1 1 200 999999999 5 3.00000 0.20000 0.30000 0.60000] (200)");
}

TEST(RandomMenu, ScaleFreeLineLimitOnlyBoundsTheInitialGraphByTheLimit) {
  Menu m;
  m.Type({"0", "500"});
  m.dialogs.Expect({Answer::Cancel});
  m.w.Undirected3.Click();
  // Without a vertex limit there is no count less one to bound the degree, so the line limit 500
  // takes its place.
  EXPECT_EQ(m.dialogs.shown[2].text, "Number between 0.00001 and 500.00000");
  m.dialogs.shown.clear();
  m.Type({"0", "500", "4"});
  m.dialogs.Expect({Answer::Cancel});
  m.w.Undirected3.Click();
  // The vertex limit 0 counts as 999999999, which is then the largest initial graph offered.
  EXPECT_EQ(m.dialogs.shown[3].text, "Number of vertices (1 <= nv <= 999999999)");
  EXPECT_EQ(m.NetworkCount(), 0);
}

TEST(RandomMenu, ScaleFreeAcyclicAndUndirectedQuestions) {
  Menu m;
  // Acyclic with alpha 0.3: no beta.
  m.Type({"100", "0", "2", "5", "0.1", "0.3"});
  m.w.Acyclic3.Click();
  EXPECT_EQ(m.Captions().back(), "Alpha");
  EXPECT_EQ(m.w.Relations.Text(), "1. Acyclic scale free random network (100)");

  // Undirected with alpha 0.5 and adding free: alpha + beta = 1 asks whether to go on.
  m.dialogs.shown.clear();
  m.Type({"100", "0", "2", "5", "0.1", "0.5"});
  m.dialogs.Expect({Answer::No});
  m.w.Undirected3.Click();
  // No beta was typed: alpha 0.5 goes with beta 0.5, as the macro line further down shows, and
  // their sum 1.00000 triggers the question. No abandons the command, so just the acyclic network
  // remains.
  EXPECT_EQ(m.dialogs.shown.back().text,
            "Your selection: adding=free and Alpha+Beta=1.00000. Do you want to continue?");
  EXPECT_EQ(m.NetworkCount(), 1);

  // Adding not free: the same answers ask nothing more, and the line carries mode 2.
  m.w.Free1.Click();
  m.Type({"100", "0", "2", "5", "0.1", "0.5"});
  m.w.Undirected3.Click();
  EXPECT_EQ(m.LastCommand(), "N 2 SCALEF  [2 2 100 999999999 5 2.00000 0.10000 0.50000 0.50000] (100)");
}

TEST(RandomMenu, SmallWorldPrompts) {
  Menu m;
  m.Type({"21", "3", "0.2"});
  m.w.SmallWorld1.Click();
  EXPECT_EQ(m.Captions(), (std::vector<std::string>{"How many vertices", "Neighbours", "Replacement probability"}));
  EXPECT_EQ(m.dialogs.shown[0].text, "Input number of vertices");
  EXPECT_EQ(m.dialogs.shown[1].text, "Number of linked neighbors on each side of a vertex");
  EXPECT_EQ(m.dialogs.shown[1].value, "2");
  EXPECT_EQ(m.dialogs.shown[2].value, "0.50000");
  EXPECT_EQ(m.w.Relations.Text(), "1. Small World random network [21,3,0.200] (21)");
  // With 3 neighbours on each side, 21 vertices give 21 * 3 = 63 lines. The replacement
  // probability moves lines but must not change their number.
  EXPECT_EQ(m.Net().LineCount(), 63u);
}

TEST(RandomMenu, PartitionItemsNeedAPartition) {
  Menu m;
  m.w.Undirected4.Click();
  m.w.Output5.Click();
  EXPECT_EQ(m.Captions(), (std::vector<std::string>{"Information: Partition must be defined first!",
                                                   "Information: Partition must be defined first!"}));
  kazclu& cur = m.p.Partitions.CurrentPartition;
  NewPartition(m.p, m.p.Partitions.PartitionList, cur, 4, true);
  // Entry 0 is unused, so the four vertices have degrees 1, 2, 1 and 0. The sum 4 gives four arcs
  // for input degrees and, being even, can also be met by two undirected lines.
  cur->p = {0, 1, 2, 1, 0};
  // The title matters beyond display: the second selector below finds this partition by exactly
  // this text.
  cur->vsebina = "1. Degrees (4)";
  m.dialogs.Expect({Answer::Yes});
  m.w.Input4.Click();
  EXPECT_EQ(m.dialogs.shown.back().text, "Network without multiple lines?");
  EXPECT_EQ(Degrees(m.Net(), 0), (std::vector<int>{0, 1, 2, 1, 0}));
  EXPECT_EQ(m.w.Relations.Text(), "1. Simple Random network - Input degrees defined by C1 (4)");
  m.w.Undirected4.Click();
  EXPECT_EQ(Degrees(m.Net(), 2), (std::vector<int>{0, 1, 2, 1, 0}));
  EXPECT_EQ(m.w.Relations.Text(), "2. Undirected random network with degrees defined by C1 (4)");

  // Partitions > Make Random Network takes the second partition by its selector's text.
  m.w.MakeRandomNetwork2.Click();
  EXPECT_EQ(m.dialogs.shown.back().text, "Select two partitions of same dimensions first!");
  // The second selector names the current partition again, so C1 supplies both the input and the
  // output degrees.
  m.w.Drugipart.SetText("1. Degrees (4)");
  m.w.MakeRandomNetwork2.Click();
  EXPECT_EQ(m.w.Relations.Text(),
            "3. Directed random network with input degrees defined by C1 and output degrees by C1 (4)");
  EXPECT_EQ(Degrees(m.Net(), 1), (std::vector<int>{0, 1, 2, 1, 0}));
}

// A session of menu commands, replayed in a fresh run, writes the same network files byte for byte.
TEST(RandomMenu, RecordedSessionReplaysToTheSameNetworkFiles) {
  std::vector<std::string> original;
  std::string log;
  {
    // The block ends the first run before the replay starts; just the log and the file contents
    // outlive it.
    Menu m;
    OpenNewSessionLog(m.p);
    m.Type({"30", "1", "4"});
    m.dialogs.Expect({Answer::Yes});
    m.w.VertexDegree1.Click();
    m.Type({"40", "3"});
    m.w.General3.Click();
    m.Type({"25", "2", "0.4"});
    m.w.SmallWorld1.Click();
    m.Type({"60", "0", "3", "2", "0.3", "0.25", "0.25"});
    m.w.Directed2.Click();
    m.Type({"40", "2", "15"});
    m.w.N2Mode1.Click();
    // Stops here if a command was refused, since the comparison below pairs the networks by
    // position.
    ASSERT_EQ(m.NetworkCount(), 5);
    // The session is the menu commands; the files below are written outside it.
    log = testing::ReadFile(m.p.state.LogFile);
    int k = 0;
    for (Network* n = m.p.nets.NetworkList; n; n = n->nasl) {
      const std::string name = m.dir / ("a" + std::to_string(++k) + ".net");
      WriteNetworkFile(m.p, *n, name, 0, true);
      original.push_back(testing::ReadFile(name));
    }
  }
  testing::MacroRun replay;
  // Nothing of the first run is carried over but its log. Clock and seed get values of their own,
  // so equal files depend on the log bringing along what the random draws need.
  replay.clock.ticks = 12345;
  replay.p.random.seed = 12345;
  testing::WriteFile(replay.dir / "session.log", log);
  ASSERT_TRUE(RunMacroFile(replay.p, replay.dir / "session.log", FileRunState(replay.p), ""));
  std::vector<std::string> again;
  for (Network* n = replay.p.nets.NetworkList; n; n = n->nasl) {
    const std::string name = replay.dir / ("b" + std::to_string(again.size() + 1) + ".net");
    WriteNetworkFile(replay.p, *n, name, 0, true);
    again.push_back(testing::ReadFile(name));
  }
  // The sizes must agree before the loop, which indexes both lists up to the length of the first.
  ASSERT_EQ(again.size(), original.size());
  for (size_t i = 0; i < original.size(); ++i) EXPECT_EQ(again[i], original[i]) << "network " << i + 1;
}

}  // namespace
}  // namespace tulvo
