// The vector items of the Vector, Vectors, Net and Operations menus, clicked headless with scripted
// answers; and a session of them replayed from its log to the same vectors and networks.
#include <gtest/gtest.h>

#include "files/netread.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/selectors.h"
#include "run/sessionlog.h"
#include "vectors_testing.h"

namespace tulvo {
namespace {

using testing::Reals;
using testing::RealValues;
using testing::VecRun;
using tk::Answer;

struct VecMenuRun : VecRun {
  // The base class is built before this reference, so the program and its main window already
  // exist when it is bound.
  MainWindow& w = *p.Form1;
  VecMenuRun() { Refresh(); }
  // Prompts, questions and message boxes go into one list in the order shown, so the indexes used
  // below count them together.
  std::vector<tk::ShownBox>& Shown() { return dialogs.shown; }
  // Makes the vector titled `title` the second vector of the two-vector commands.
  void Second(const vec& v) { w.Drugivekt.SetText(v.vsebina); }
};

TEST(VecMenu, ItemsStandInTheirMenus) {
  VecMenuRun m;
  struct Item {
    const char* menu;
    const char* name;
    const char* caption;
  };
  // Items are looked up inside the menu named in the row, so one that has moved to another menu
  // fails even if its name and caption are unchanged.
  for (const Item& i : {Item{"VectorMenu1", "CreateNullVector1", "Create Constant Vector"},
                        Item{"VectorMenu1", "Row1", "Row"}, Item{"VectorMenu1", "col1", "Col"},
                        Item{"VectorMenu1", "Multiplyby1", "Multiply by"}, Item{"VectorMenu1", "Sqrt1", "Absolute + Sqrt"},
                        Item{"VectorMenu1", "Standardize1", "Standardize"}, Item{"VectorMenu1", "Invert1", "Invert"},
                        Item{"VectorsMenu1", "Subtract1", "Subtract Second from First"},
                        Item{"VectorsMenu1", "MinV1V21", "Min (V1, V2)"}, Item{"VectorsMenu1", "Info2", "Info"},
                        Item{"VectorsMenu1", "PolarCartesian1", "Polar ->  Cartesian"},
                        Item{"VectorsMenu1", "CartesianPolar2", "Cartesian -> Polar"},
                        Item{"NetVector1", "Getdiagonal1", "Get Loops"}, Item{"NetVector1", "aLL7", "All"},
                        Item{"NetVector1", "Min4", "Input"},
                        Item{"OperationsVector1", "NetworkVector1", "Network * Vector"},
                        Item{"OperationsVector1", "Output22", "Output"},
                        Item{"OperationsVector1", "HigherLower2", "Higher -> Lower"},
                        Item{"OperationsVector1", "asEdges1", "as Edges"},
                        Item{"Operations1", "Divide1", "Divide"},
                        Item{"Operations1", "higherthanVector1", "higher than Vector value"},
                        Item{"Reorder1", "Vector4", "Vector"}}) {
    tk::MenuItem* menu = m.w.Menu().Find(i.menu);
    // The pointer is used right after this, so a missing menu must end the test instead of being
    // recorded as a plain failure; the same holds for the item.
    ASSERT_NE(menu, nullptr) << i.menu;
    tk::MenuItem* item = menu->Find(i.name);
    ASSERT_NE(item, nullptr) << i.name;
    EXPECT_EQ(item->Caption(), i.caption) << i.name;
  }
  EXPECT_EQ(m.w.x2.ShortCut, "Ctrl+X");
  EXPECT_EQ(m.w.Radius2.ShortCut, "Ctrl+L");
}

TEST(VecMenu, ConstantVectorRemembersItsConstant) {
  VecMenuRun m;
  // Scripted answers are used up in the order the dialogs open: first the dimension, then the
  // constant.
  m.dialogs.Expect(Answer::Typed("3"));
  m.dialogs.Expect(Answer::Typed("2.5"));
  m.w.CreateNullVector1.Click();
  EXPECT_EQ(m.Shown()[0].value, "1");  // no network: dimension 1
  // The constant is kept in the item's hint with eight decimals, and the next prompt offers it
  // again with six.
  EXPECT_EQ(m.w.CreateNullVector1.Hint(), "2.50000000");
  EXPECT_EQ(m.w.Vector.Text(), "1. Constant [2.5000] vector  (3)");
  // Ok accepts the offered dimension; cancelling the second prompt then drops the whole command,
  // so the count stays at 1.
  m.dialogs.Expect({Answer::Ok});
  m.dialogs.Expect({Answer::Cancel});
  m.w.CreateNullVector1.Click();
  EXPECT_EQ(m.Shown()[3].value, "2.500000");
  EXPECT_EQ(m.VectorCount(), 1);
}

TEST(VecMenu, VectorTransformsAskTheirConstantsAndShowTheResult) {
  VecMenuRun m;
  m.Vec({1, 4});
  m.dialogs.Expect(Answer::Typed("3"));
  m.w.Multiplyby1.Click();
  EXPECT_EQ(m.Shown()[0].caption, "Multiply vector by");
  EXPECT_EQ(m.w.Vector.Text(), "2. Multiplying V1 by 3.0000 (2)");
  // Ok without typing accepts the offered 0. Adding it changes no value but still makes V3.
  m.dialogs.Expect({Answer::Ok});
  m.w.AddConstant2.Click();
  EXPECT_EQ(m.Shown()[1].caption, "Constant to add to vector values");
  EXPECT_EQ(m.Shown()[1].value, "0.000000");
  // V3 holds 3 and 12, so the roots in V4 are positive and the logarithm is allowed.
  m.w.Sqrt1.Click();
  m.w.Ln1.Click();
  EXPECT_EQ(m.w.Vector.Text(), "5. Natural Logarithm of V4 (2)");
  // Filling the list directly does not touch the selector, which therefore still shows V5 although
  // V6 is current.
  m.Vec({0, 1});
  m.w.Ln1.Click();  // refused: the selector keeps the last shown title
  EXPECT_EQ(m.Boxes().back(), "Information: Non positive number in vector exists!");
  EXPECT_EQ(m.VectorCount(), 6);
  // The refusal left V6 current, so it is normalised now. Its sum is 1, and the result is V7.
  m.w.Sum1.Click();
  EXPECT_EQ(m.w.Vector.Text(), "7. Normalized V6 according to its Sum (2)");
}

TEST(VecMenu, TwoVectorItemsUseTheSecondSelector) {
  VecMenuRun m;
  vec& a = m.Vec({1, 2, 3});
  vec& b = m.Vec({3, 5, 7});
  // Making b left it current, so the first operand has to be set back to a. The same is needed
  // after commands that make vectors, because their result becomes current.
  m.p.Vectors.CurrentVector = &a;
  m.Second(b);
  m.w.LinearRegression1.Click();
  // The regression makes two vectors, V3 and V4; the log line and the selector both name the last.
  EXPECT_EQ(m.LastCommand(), "V 4 LINREG 1 2 (3)");
  EXPECT_EQ(m.w.Vector.Text(), "4. Linear Regression Errors of V2 by V1 (3)");
  m.p.Vectors.CurrentVector = &a;
  m.w.AddVectors1.Click();
  EXPECT_EQ(m.w.Vector.Text(), "5. Sum of V1 and V2 (3)");
  // An empty second selector finds no vector, and this item reports that with the message for
  // unequal sizes.
  m.w.Drugivekt.SetText("");
  m.w.CartesianPolar2.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Select two vectors of same dimensions first!");
  m.p.Vectors.CurrentVector = &a;
  m.Second(b);
  // Yes selects the denormalized form, logged as CARTPOLN and not CARTPOL. It makes the radius V6
  // and the angle V7.
  m.dialogs.Expect({Answer::Yes});
  m.w.CartesianPolar2.Click();
  EXPECT_EQ(m.Shown().back().text, "Denormalize from Tulvo Draw window size?");
  EXPECT_EQ(m.LastCommand(), "V 7 CARTPOLN 1 2 (3)");
  EXPECT_EQ(m.w.Vector.Text(), m.CurVec().vsebina);
}

TEST(VecMenu, NetworkItemsCheckTheirOperands) {
  VecMenuRun m;
  // Nothing is loaded yet, so the check for a network comes first; the size checks below need both
  // operands.
  m.w.Input22.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Network needed!");
  m.Net(3, {{1, 2, false, 1}});
  m.Vec({1, 2});
  m.w.Output7.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Network and Vecor of equal size needed!");
  m.w.Input6.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Network and Vector of equal size needed!");
  m.Vec({1, 2, 3});
  // The answer decides whether a vertex's own value is added to its sum, which shows as "(vertex
  // incl.)" in the title.
  m.dialogs.Expect({Answer::Yes});
  m.w.All8.Click();
  EXPECT_EQ(m.Shown().back().text, "Include each vertex to its neighbourhood?");
  EXPECT_EQ(m.w.Vector.Text(), "3. Summing up V2 according to all  (vertex incl.)neighbours in N1 (3)");
  m.p.Vectors.CurrentVector = m.p.Vectors.VectorList->nasl;
  // One negative value is enough for the radius to be refused, and the message box is then the
  // only dialog added.
  m.Vec({1, -1, 0});
  const size_t before = m.Shown().size();
  m.w.Radius2.Click();
  ASSERT_EQ(m.Shown().size(), before + 1);  // refused before any question
  EXPECT_EQ(m.Boxes().back(), "Warning: All values in vector must be positive!");
  // Above the large-network limit: "Make new Network?" comes before the resize question.
  m.p.state.LargeNetworkLimit = 2;
  // No to a new network changes N1 in place, and Yes to resizing selects the [0-360] form.
  // Together they give the logged [7,0]; without resizing the code would be 6.
  m.dialogs.Expect({Answer::No});
  m.dialogs.Expect({Answer::Yes});
  m.w.Angle1.Click();
  EXPECT_EQ(m.Shown()[m.Shown().size() - 2].text, "Make new Network?");
  EXPECT_EQ(m.Shown().back().text, "Resize vector values to fit [0-360] interval?");
  EXPECT_EQ(m.LastCommand(), "N 1 PUTCOORD 4 1 [7,0] (3)");
  EXPECT_EQ(m.w.Relations.Text(), "1. Angle [N] from V4 in N1 (3)");
}

TEST(VecMenu, NetworkTimesVectorOnTwoModeNetworks) {
  VecMenuRun m;
  m.Net(7, {{1, 4, true, 1}}, 3);  // 3 rows, 4 columns
  // Multiplying takes one value for each column, so 7 values, one for each vertex, do not fit; 4
  // do, and the result has one value for each of the 3 rows.
  m.Vec(Reals(7, 1));
  m.w.NetworkVector1.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Network and compatible Vector needed!");
  m.Vec(Reals(4, 1));
  const size_t before = m.Shown().size();
  m.w.NetworkVector1.Click();
  // A product with 3 values cannot be multiplied by the 4 columns again, so there is no number of
  // repetitions to ask for.
  EXPECT_EQ(m.Shown().size(), before);  // no repetitions asked
  EXPECT_EQ(m.CurVec().dimen, 3);
  // With 3 values the vector fits the rows and not the columns, so Input is refused and Output
  // accepted.
  m.Vec(Reals(3, 2));
  m.w.Input21.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Network and Vector of compatible sizes needed!");
  m.w.Output22.Click();
  EXPECT_EQ(m.LastCommand(), "N 2 VEC2MNET1 4 1 (7)");
  EXPECT_EQ(m.w.Relations.Text(), m.p.nets.CurrentNetwork->vsebina);
}

TEST(VecMenu, LineValuesWithoutASecondVectorUseTheCurrentOneTwice) {
  VecMenuRun m;
  m.Net(2, {{1, 2, false, 5}});
  m.Vec({3, 4});
  m.w.Drugivekt.SetText("");
  m.w.Multiply1.Click();
  // With no second title the current vector stands on both sides, so V1 is logged twice. The
  // product 3 * 4 = 12 replaces the old line value 5 and is not multiplied by it.
  EXPECT_EQ(m.LastCommand(), "N 2 NETVECT 1 1 1 3 1 (2)");
  EXPECT_EQ(VecRun::LinesOf(*m.p.nets.CurrentNetwork)[0].value, 12);
  bool once = false;
  // The leading blank belongs to the report line, as the comparison is exact.
  for (const std::string& l : m.Report()) once = once || l == " Only one vector used.";
  EXPECT_TRUE(once);
}

TEST(VecMenu, RemoveLinesNeedsOneVectorValuePerCluster) {
  VecMenuRun m;
  m.w.lowerthanVector1.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Cannot execute operation!");
  m.w.higherthanVector1.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Network, Partition and Vector needed!");
  m.Net(5, {{1, 2, true, 1}});
  // The missing class 999999998 does not count as a cluster, so the highest is 3 and the vector
  // needs 3 values. The empty cluster 2 needs its value too.
  m.Part({0, 1, 3, 999999998, 1});
  m.Vec({1, 2});
  m.w.lowerthanVector1.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Dimension of Vector must be equal to the highest cluster number in Partition!");
  m.Vec({1, 2, 3});
  m.w.lowerthanVector1.Click();
  EXPECT_EQ(m.LastCommand(), "N 2 REMLINCLUVLOWER 1 1 2 [1] (5)");
}

TEST(VecMenu, ReorderVectorRunsInItsReportBlock) {
  VecMenuRun m;
  m.Vec({1, 2, 3});
  m.w.Vector4.Click();
  EXPECT_EQ(m.Boxes().back(), "Warning: Cannot Reorder!");
  m.Perm({3, 1, 2});
  m.w.Vector4.Click();
  // Position i receives the value at the i-th entry of the permutation: the first entry is 3, so
  // V1's third value comes first. The inverse reading would give 2, 3, 1.
  EXPECT_EQ(RealValues(m.CurVec()), (Reals{3, 1, 2}));
  EXPECT_EQ(m.w.Vector.Text(), "2. Reordering of V1 according to P1 (3)");
  const auto lines = m.LoggedLines();
  ASSERT_GE(lines.size(), 2u);
  // The message that opens the report block is logged just before the command's own line.
  EXPECT_EQ(lines[lines.size() - 2], "Msg Reordering vector");
  // 1 appears twice and 3 not at all, so one value would be copied twice and another lost.
  m.Perm({1, 1, 2});
  m.p.Vectors.CurrentVector = m.p.Vectors.VectorList;
  m.w.Vector4.Click();  // not a permutation: refused, nothing made
  EXPECT_EQ(m.VectorCount(), 2);
}

struct Snapshot {
  std::vector<std::pair<std::string, Reals>> vectors;
  std::vector<std::pair<std::string, std::vector<double>>> networks;  // titles and line values
  // The comparison is memberwise and exact, with no tolerance, and the order of the objects counts
  // too.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(Program& p) {
  Snapshot s;
  for (kazvec v = p.Vectors.VectorList; v; v = v->nasl) s.vectors.push_back({v->vsebina, RealValues(*v)});
  for (Network* n = p.nets.NetworkList; n; n = n->nasl) {
    std::vector<double> values;
    for (const auto& l : VecRun::LinesOf(*n)) values.push_back(l.value);
    // The x coordinates follow the line values, so that a change to the vertex records alone,
    // without any line changed, still shows in the comparison.
    for (int v = 1; v <= n->dimen; ++v) values.push_back(n->vd[size_t(v)]->x);
    s.networks.push_back({n->vsebina, values});
  }
  return s;
}

TEST(VecMenu, MenuCommandsReplayFromTheSessionLogToTheSameObjects) {
  VecMenuRun first;
  // Both objects are read from files because the replay starts empty and has to load them again
  // through the logged commands.
  const std::string net = first.dir / "g.net", vecFile = first.dir / "v.vec";
  testing::WriteFile(net, "*Vertices 4\r\n*Arcs\r\n1 2 1\r\n2 3 2\r\n4 4 3\r\n*Edges\r\n1 3 5\r\n");
  testing::WriteFile(vecFile, "*Vertices 4\r\n0.5\r\n2\r\n-1\r\n4\r\n");
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, net, format, rows, true));
  ASSERT_TRUE(ReadVectorFile(first.p, first.p.Vectors.VectorList, vecFile, first.p.Vectors.CurrentVector, true));
  // The files were read by direct calls and not by menu items, so the window has to be brought up
  // to date before the clicks.
  first.Refresh();
  MainWindow& w = first.w;
  first.dialogs.Expect(Answer::Typed("2"));
  w.Multiplyby1.Click();
  // The first vector in the list becomes the second operand and stays selected, so the later
  // two-vector items use it again.
  first.Second(*first.p.Vectors.VectorList);
  w.AddVectors1.Click();
  first.dialogs.Expect({Answer::No});
  w.Input6.Click();
  w.Output9.Click();
  w.All25.Click();
  w.Getdiagonal1.Click();
  // This network has one mode, so the number of repetitions is asked for here.
  first.dialogs.Expect(Answer::Typed("2"));
  w.NetworkVector1.Click();
  w.x2.Click();
  w.Add4.Click();
  w.Output22.Click();
  w.Invert1.Click();
  w.Standardize1.Click();
  first.dialogs.Expect({Answer::Yes});
  w.PolarCartesian1.Click();
  w.Row1.Click();
  const Snapshot made = Take(first.p);
  // Lower bounds on the counts keep the final comparison from passing on two nearly empty
  // sessions.
  ASSERT_GE(made.vectors.size(), 12u);
  ASSERT_GE(made.networks.size(), 5u);

  VecRun second;
  // The first run is still alive here, so its log and the files named in it can be read by the
  // second.
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(Take(second.p), made);
}

}  // namespace
}  // namespace tulvo
