// Operations > Permutation*: the seriation, clumping and travelling-salesman items clicked headless with
// scripted answers, the option items that keep their values in their captions (and in the settings
// file), and a session of them replayed from its log to the same permutations.
#include <gtest/gtest.h>

#include "files/netread.h"
#include "macro/runner.h"
#include "mainwindow/settings.h"
#include "mainwindow/unit1.h"
#include "partitions/permcommands.h"
#include "partitions_testing.h"

namespace tulvo {
namespace {

using testing::Ints;
using testing::PartRun;
using testing::Values;
using tk::Answer;

// Test fixture: everything in PartRun plus the main window, held as a reference bound when the
// fixture is built. The base is constructed before members, so p exists by the time w is
// initialised from it.
struct Menu : PartRun {
  MainWindow& w = *p.Form1;
  // The text goes through a file because the reader takes a path. ASSERT_TRUE inside a void helper
  // leaves just the helper: a failed read marks the test as failed, but its remaining steps still
  // run.
  void ReadNetwork(const std::string& text, const std::string& name = "n.net") {
    testing::WriteFile(dir / name, text);
    uint8_t format = 0;
    int rows = 0;
    ASSERT_TRUE(ReadNetworkFile(p, dir / name, format, rows, true));
  }
};

// Two directed triangles, 1-2-3 and 4-5-6, tied together by the edges 1-4 and 3-6.
const std::string kOneMode =
    "*Vertices 6\r\n*Arcs\r\n1 2 1\r\n2 3 2\r\n3 1 1\r\n4 5 3\r\n5 6 1\r\n6 4 2\r\n*Edges\r\n1 4 1\r\n3 6 2\r\n";
// The second number on the Vertices line makes this 2-mode: vertices 1 to 3 form the first set, 4
// to 7 the second, and the edges run between the sets.
const std::string kTwoMode = "*Vertices 7 3\r\n*Edges\r\n1 4 1\r\n1 5 2\r\n2 5 1\r\n2 6 3\r\n3 7 1\r\n3 4 2\r\n";

TEST(OrderingMenu, ItemsStandInPermutationStar) {
  Menu m;
  tk::MenuItem* perm = m.w.Operations1.Find("OperationsPermutation1");
  ASSERT_NE(perm, nullptr);
  EXPECT_EQ(perm->Caption(), "Permutation*");
  struct Item {
    const char* name;
    const char* caption;
  };
  // "1-Mode" and "2-Mode" occur twice as captions, under seriation and under clumping, so the
  // items are looked up by name. The option captions also pin the starting values that the later
  // tests change.
  for (const Item& i : {Item{"TravellingSalesman1", "Travelling Salesman"}, Item{"rUN3", "Run"},
                        Item{"Diagonal1", "Diagonal Value: 10000"},
                        Item{"AdditionalVertices01", "Number of Additional Vertices: 0"},
                        Item{"ValueofAdditionalvertice1", "Value of Additional Lines: 10000"},
                        Item{"ChangeLinrValue0to01", "Change Line Value 0 to: 0"}, Item{"Seriation1", "Seriation"},
                        Item{"Mode1", "1-Mode"}, Item{"N2Mode3", "2-Mode"}, Item{"Clumping1", "Clumping"},
                        Item{"N1Mode1", "1-Mode"}, Item{"N2Mode2", "2-Mode"}}) {
    tk::MenuItem* item = perm->Find(i.name);
    ASSERT_NE(item, nullptr) << i.name;
    EXPECT_EQ(item->Caption(), i.caption);
  }
}

TEST(OrderingMenu, MissingObjectsAndOneModeNetworksGetTheirWarnings) {
  Menu m;
  struct Click {
    tk::MenuItem* item;
    const char* warning;
  };
  // Nothing has been read yet, so both operands are absent. The last box shown is compared after
  // each click.
  for (const Click& c : {Click{&m.w.Mode1, "Network and initial Permutation needed!"},
                         Click{&m.w.N2Mode3, "2-Mode Network and initial Permutation needed!"},
                         Click{&m.w.N1Mode1, "Network and initial Permutation needed!"},
                         Click{&m.w.N2Mode2, "2-Mode Network and initial Permutation needed!"},
                         Click{&m.w.rUN3, "Network and Permutation of equal size needed!"}}) {
    c.item->Click();
    EXPECT_EQ(m.dialogs.shown.back().text, c.warning);
  }
  m.ReadNetwork(kOneMode);
  m.Perm({1, 2, 3, 4, 5});  // of another size
  // Five places against six vertices: a permutation of the wrong size gives the same warning as a
  // missing one.
  m.w.Mode1.Click();
  EXPECT_EQ(m.dialogs.shown.back().text, "Network and initial Permutation needed!");
  m.Perm({1, 2, 3, 4, 5, 6});
  // The answer is for the seriation click; no answer is queued for the clumping click after it.
  m.dialogs.Expect(Answer{Answer::Ok});
  m.w.N2Mode3.Click();
  EXPECT_EQ(m.dialogs.shown.back().text, "Selected network is not a 2-Mode network!");
  m.w.N2Mode2.Click();
  EXPECT_EQ(m.dialogs.shown.back().text, "Selected network is not a 2-Mode network!");
  // The two permutations are those entered by hand, so the refused clicks added none.
  EXPECT_EQ(m.PermutationCount(), 2);
  // A search limited to position 0 tests for a prefix; the time behind it differs between runs.
  EXPECT_EQ(m.Report().back().rfind(" Time spent:", 0), 0u);  // the block was closed
  // Cancel at the prompt does nothing.
  m.dialogs.Expect(Answer{Answer::Cancel});
  m.w.Mode1.Click();
  m.dialogs.Expect(Answer{Answer::Cancel});
  m.w.rUN3.Click();
  EXPECT_EQ(m.PermutationCount(), 2);
}

TEST(OrderingMenu, OptionItemsKeepTheirValuesInCaptionsAndTheSettingsFile) {
  Menu m;
  m.ReadNetwork(kOneMode);
  m.Perm({1, 2, 3, 4, 5, 6});
  m.dialogs.Expect(Answer::Typed("250"));
  m.w.Diagonal1.Click();
  EXPECT_EQ(m.w.Diagonal1.Caption(), "Diagonal Value: 250");
  // Cancelling must leave the caption, and with it the stored value, at 0.
  m.dialogs.Expect(Answer{Answer::Cancel});
  m.w.ChangeLinrValue0to01.Click();
  EXPECT_EQ(m.w.ChangeLinrValue0to01.Caption(), "Change Line Value 0 to: 0");
  m.dialogs.Expect(Answer::Typed("-7"));
  m.w.ChangeLinrValue0to01.Click();
  m.w.ValueofAdditionalvertice1.SetCaption("Value of Additional Lines: abc");  // no integer: 0
  m.dialogs.Expect(Answer::Typed("2"));
  m.w.rUN3.Click();
  // The bracket shows where the values come from: 2 was typed at the Run prompt, 250 is the
  // diagonal, 0 the untouched vertex count, 0 the reading of "abc", and -7 the replacement for
  // line value 0.
  EXPECT_EQ(m.LastLogged(), "P 2 TSP 1 1 [2,250,0,0,-7] (6)");
  EXPECT_EQ(m.w.Permutation.Text(), m.CurPerm().vsebina);
  ASSERT_TRUE(SaveSettingsFile(m.p, m.dir / "t.ini"));
  const std::string ini = testing::ReadFile(m.dir / "t.ini");
  // The file receives the caption text as it stands: "abc" is saved although the run computed with
  // 0. The leading line break in the pattern makes the match begin at the start of a line.
  EXPECT_NE(ini.find("\r\nTSP.Diagonal Value: 250\r\nTSP.Number of Additional Vertices: 0\r\n"
                     "TSP.Value of Additional Lines: abc\r\nTSP.Change Line Value 0 to: -7\r\n"),
            std::string::npos);
  // A second program starts with 10000 and 0 in these captions, so 250 and -7 can have come from
  // the file alone.
  Menu other;
  ReadMainWindowSettings(other.p, m.dir / "t.ini");
  EXPECT_EQ(other.w.Diagonal1.Caption(), "Diagonal Value: 250");
  EXPECT_EQ(other.w.ChangeLinrValue0to01.Caption(), "Change Line Value 0 to: -7");
}

// Searches the whole list of boxes, so the warning need not be the last one shown.
bool Shown(const Menu& m, const std::string& box) {
  const std::vector<std::string> boxes = m.Boxes();
  return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

// Follows the nasl links from the list head to null and pairs titles with values, so that one
// comparison covers order, names and contents.
std::vector<std::pair<std::string, Ints>> Permutations(const Program& p) {
  std::vector<std::pair<std::string, Ints>> out;
  for (const clu1* c = p.Partitions.PermutationList; c; c = c->nasl) out.push_back({c->vsebina, Values(*c)});
  return out;
}

TEST(OrderingMenu, ASessionOfTheItemsReplaysToTheSamePermutations) {
  Menu m;
  m.ReadNetwork(kOneMode);
  ASSERT_TRUE(MakeIdentityPermutation(m.p, 6));
  m.dialogs.Expect(Answer{Answer::Ok});
  m.w.Mode1.Click();
  m.w.N1Mode1.Click();
  m.dialogs.Expect(Answer::Typed("3"));
  m.w.rUN3.Click();
  m.ReadNetwork(kTwoMode, "two.net");
  ASSERT_TRUE(MakeIdentityPermutation(m.p, 7));
  m.dialogs.Expect(Answer::Typed("20"));
  m.w.N2Mode3.Click();
  m.w.N2Mode2.Click();
  const auto made = Permutations(m.p);
  // Seven are an identity and three results for the first network, then an identity and two
  // results for the second. A new permutation becomes the start of the next command, hence P6 in
  // the title of the seventh.
  ASSERT_EQ(made.size(), 7u);
  EXPECT_EQ(made[1].first, "2. 1-Mode Seriation of N1 starting with P1 (6)");
  EXPECT_EQ(made[6].first, "7. 2-Mode Clumping of N2 starting with P6 (7)");

  testing::TestRun second;
  // The replay starts from an empty program, so the identity permutations have to come out of the
  // log as well.
  ASSERT_TRUE(RunMacroFile(second.p, m.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(Permutations(second.p), made);
}

TEST(OrderingLines, SignedBracketsRefusalsAndSizes) {
  Menu m;
  m.ReadNetwork(kOneMode);
  m.Perm({6, 5, 4, 3, 2, 1});
  // The 9 in the line is not kept: the result gets the next free number, 2. The signs inside the
  // brackets must survive parsing and logging.
  EXPECT_TRUE(m.RunLine("P 9 TSP 1 1 [1,-5,0,10000,-2] (6)"));
  EXPECT_EQ(m.LastLogged(), "P 2 TSP 1 1 [1,-5,0,10000,-2] (6)");
  EXPECT_TRUE(m.RunLine("P 9 SERIAT1M 1 1 [7] (6)"));
  EXPECT_EQ(m.LastLogged(), "P 3 SERIAT1M 1 1 [7] (6)");
  EXPECT_TRUE(m.RunLine("P 9 CLUMPING1M 1 1 (6)"));
  EXPECT_EQ(m.LastLogged(), "P 4 CLUMPING1M 1 1 (6)");
  // A 1-mode network with lines: the 2-mode lines fail and make nothing.
  EXPECT_FALSE(m.RunLine("P 9 SERIAT2M 1 1 [10] (6)"));
  EXPECT_FALSE(m.RunLine("P 9 CLUMPING2M 1 1 (6)"));
  EXPECT_EQ(m.PermutationCount(), 4);
  // A starting permutation of another size.
  m.Perm({1, 2});
  // The pair of numbers is network then permutation, so 5 names the two-place permutation entered
  // just above.
  EXPECT_FALSE(m.RunLine("P 9 SERIAT1M 1 5 [10] (6)"));
  EXPECT_TRUE(Shown(m, "Warning: Network and initial Permutation needed!"));
  EXPECT_FALSE(m.RunLine("P 9 TSP 1 5 [1,1,0,1,0] (6)"));
  EXPECT_TRUE(Shown(m, "Warning: Network and Permutation of equal size needed!"));
  EXPECT_EQ(m.PermutationCount(), 5);
}

}  // namespace
}  // namespace tulvo
