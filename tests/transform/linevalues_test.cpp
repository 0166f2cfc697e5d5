// The line-value transforms and line values into labels.
#include <cmath>

#include "drawing/draw.h"
#include "transform/linevalues.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

// Runs each line-value transform on a small network and compares the new values, the title, the
// log line and the warning boxes with literal expectations. ValuesNetwork turns a list of values
// into parallel arcs and Values reads them back in ForEachLine order, so one vector in and one out
// describe a case. A last argument of 1 leaves the source alone and puts the result in a new
// current network, while 0 rewrites the current one. The closing tests cover values written into
// line labels.
std::vector<double> Values(const Network& net) {
  std::vector<double> v;
  ForEachLine(net, [&](LineRef, const Line& L) { v.push_back(L.val); });
  return v;
}

// The lines are parallel arcs 1->2, one per value, so only their order tells them apart.
Network& ValuesNetwork(TestRun& t, const std::vector<double>& values) {
  std::vector<L> lines;
  for (double v : values) lines.push_back({1, 2, false, v});
  return MakeNetwork(t, 2, lines);
}

TEST(LineValues, MultiplyAddMinMaxAbsSqrtTruncate) {
  struct Case {
    std::vector<double> in;
    std::function<void(Program&)> run;
    std::vector<double> out;
    const char* title;
    const char* line;
  };
  // -2.7 gives -2, so truncation goes toward zero and not down to -3. The expected results are
  // exact in binary, which lets whole vectors be compared without a tolerance.
  const std::vector<Case> cases = {
      {{2, -3}, [](Program& p) { MultiplyLineValues(p, -1, 1); }, {-2, 3},
       "2. Multiplying lines of N1 by -1.0000 (2)", "N 2 MULLINVAL 1 by -1.0000 1 (2)"},
      {{2, -3}, [](Program& p) { AddConstantToLineValues(p, 0.5, 1); }, {2.5, -2.5},
       "2. Adding constant 0.5000 to line values of N1 (2)", "N 2 ADDLINVAL 1 0.5000 1 (2)"},
      {{1, 2, 5}, [](Program& p) { MinConstantLineValues(p, 2, 1); }, {1, 2, 2},
       "2. Minimum of line value and constant 2.0000 of N1 (2)", "N 2 MINCONSTLINVAL 1 2.0000 1 (2)"},
      {{1, 2, 5}, [](Program& p) { MaxConstantLineValues(p, 2, 1); }, {2, 2, 5},
       "2. Maximum of line value and constant 2.0000 of N1 (2)", "N 2 MAXCONSTLINVAL 1 2.0000 1 (2)"},
      {{-4, 3}, [](Program& p) { AbsLineValues(p, 1); }, {4, 3}, "2. Absolute line values of N1 (2)",
       "N 2 ABSLINVAL 1 1 (2)"},
      {{-4, 9}, [](Program& p) { SqrtAbsLineValues(p, 1); }, {2, 3},
       "2. Square root of absolute line values of N1 (2)", "N 2 ABSSQRTLINVAL 1 1 (2)"},
      {{2.7, -2.7}, [](Program& p) { TruncateLineValues(p, 1); }, {2, -2}, "2. Truncating line values of N1 (2)",
       "N 2 TRUNCLINVAL 1 1 (2)"},
  };
  // A fresh run per case keeps the source at N1 and the result at N2, the numbers spelled out in
  // the expected titles and log lines.
  for (const Case& c : cases) {
    TestRun t;
    Network& old = ValuesNetwork(t, c.in);
    c.run(t.p);
    Network& n = *t.p.nets.CurrentNetwork;
    // Stop here if the transform worked in place: the check below that the source keeps its values
    // needs two separate networks.
    ASSERT_NE(&n, &old) << c.title;
    EXPECT_EQ(Values(n), c.out) << c.title;
    EXPECT_EQ(Values(old), c.in) << c.title;
    EXPECT_EQ(n.vsebina, c.title);
    EXPECT_EQ(LogLines(t), (S{c.line}));
  }
}

// With flag 0 the network keeps its number, so the title and the log line name N1 both as source
// and as result, and the flag shows as the 0 before the vertex count.
TEST(LineValues, InPlaceWritesTheFlagZero) {
  TestRun t;
  Network& net = ValuesNetwork(t, {3});
  MultiplyLineValues(t.p, 2, 0);
  EXPECT_EQ(Values(net), (std::vector<double>{6}));
  EXPECT_EQ(net.vsebina, "1. Multiplying lines of N1 by 2.0000 (2)");
  EXPECT_EQ(LogLines(t), (S{"N 1 MULLINVAL 1 by 2.0000 0 (2)"}));
}

// The bound is inclusive: 25 passes and 25.5 does not. One bad value refuses the whole call even
// when an earlier line is fine, and leaves no new network and no log line behind.
TEST(LineValues, ExpAllowsTwentyFiveAndRefusesMore) {
  {
    TestRun t;
    ValuesNetwork(t, {25, 0});
    EXPECT_TRUE(ExpLineValues(t.p, 1));
    EXPECT_EQ(Values(*t.p.nets.CurrentNetwork), (std::vector<double>{std::exp(25.0), 1}));
    EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Exponential line values of N1 (2)");
  }
  {
    TestRun t;
    Network& net = ValuesNetwork(t, {1, 25.5});
    EXPECT_FALSE(ExpLineValues(t.p, 1));
    EXPECT_EQ(Boxes(t), (S{"Warning: Line values must be smaller than 25!"}));
    EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
    EXPECT_EQ(NetworkCount(t), 1);
    EXPECT_TRUE(LogLines(t).empty());
  }
}

TEST(LineValues, LnAndPowerRefuseZeroAndPowerRefusesLargeResults) {
  // Power shares the logarithm's rule and message: a zero value is refused even for exponent 2,
  // where the result would be defined.
  for (int which = 0; which < 2; ++which) {
    TestRun t;
    ValuesNetwork(t, {2, 0});
    EXPECT_FALSE(which == 0 ? LnLineValues(t.p, 1) : PowerLineValues(t.p, 2, 1));
    EXPECT_EQ(Boxes(t), (S{"Warning: Line values must be positive!"}));
    EXPECT_EQ(NetworkCount(t), 1);
  }
  TestRun t;
  // exp(9) to the power 3 is exp(27), whose exponent lies above the 25 that ExpLineValues accepts.
  ValuesNetwork(t, {std::exp(9.0)});
  EXPECT_FALSE(PowerLineValues(t.p, 3, 1));
  EXPECT_EQ(Boxes(t), (S{"Warning: Line value or exponent too large!"}));
  EXPECT_TRUE(LogLines(t).empty());
}

TEST(LineValues, PowerAndLn) {
  TestRun t;
  ValuesNetwork(t, {4});
  EXPECT_TRUE(PowerLineValues(t.p, 0.5, 1));
  // The tolerance allows for rounding in the power, as the result need not be exactly 2.
  EXPECT_NEAR(Values(*t.p.nets.CurrentNetwork)[0], 2.0, 1e-12);
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Power (0.500) of line values of N1 (2)");
  EXPECT_EQ(LogLines(t), (S{"N 2 POWERLINVAL 1 to 0.5000 1 (2)"}));
  // This call works in place on the result of the power, so the title keeps number 2 and names N2
  // as its source.
  EXPECT_TRUE(LnLineValues(t.p, 0));
  EXPECT_NEAR(Values(*t.p.nets.CurrentNetwork)[0], std::log(2.0), 1e-12);
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Natural Logarithm of line values of N2 (2)");
}

TEST(LineValues, NormalizeBySumOrMaxAndByZero) {
  {
    TestRun t;
    ValuesNetwork(t, {1, 3});
    NormalizeLineValues(t.p, "Sum", 1);
    // The sum is 4, so 1 and 3 become 0.25 and 0.75.
    EXPECT_EQ(Values(*t.p.nets.CurrentNetwork), (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Normalize line values of N1 according to their Sum (2)");
    EXPECT_EQ(LogLines(t), (S{"N 2 NORSUMLINVAL 1 1 (2)"}));
  }
  {
    TestRun t;
    // Two distinct marker values show which rule was used: 2 and -2 add up to 0, so the nonzero
    // values take the first setting and the zero value takes the second. The warning does not stop
    // the transform.
    t.p.state.XDivZeroResult = 77;
    t.p.state.ZeroDivZeroResult = 88;
    ValuesNetwork(t, {2, -2, 0});
    NormalizeLineValues(t.p, "Sum", 1);
    EXPECT_EQ(Boxes(t), (S{"Warning: Sum of line values is 0!"}));
    EXPECT_EQ(Values(*t.p.nets.CurrentNetwork), (std::vector<double>{77, 77, 88}));
  }
  {
    TestRun t;
    ValuesNetwork(t, {-2, -4});
    NormalizeLineValues(t.p, "Max", 0);
    // The divisor is the signed maximum -2, giving 1 and 2; dividing by the largest absolute
    // value, 4, would give -0.5 and -1.
    EXPECT_EQ(Values(*t.p.nets.CurrentNetwork), (std::vector<double>{1, 2}));
    EXPECT_EQ(LogLines(t), (S{"N 1 NORMAXLINVAL 1 0 (2)"}));
  }
}

// An empty network is neither refused nor warned about. Each call still makes its copy, and the
// second one starts from the first one's result, hence N2 and then N3.
TEST(LineValues, ANetworkWithoutLinesGetsItsCopyTitleAndLine) {
  TestRun t;
  MakeNetwork(t, 2, {});
  EXPECT_TRUE(LnLineValues(t.p, 1));
  NormalizeLineValues(t.p, "Max", 1);
  EXPECT_TRUE(Boxes(t).empty());
  EXPECT_EQ(LogLines(t), (S{"N 2 LNLINVAL 1 1 (2)", "N 3 NORMAXLINVAL 2 1 (2)"}));
}

TEST(ValuesToLabels, TheValueReplacesTheWordAfterLOrIsAppended) {
  EXPECT_EQ(LabelWithValue("", "3.50"), " l \"3.50\"");
  EXPECT_EQ(LabelWithValue("a l \"x\" c Red", "3.50"), "a l \"3.50\" c Red");
  EXPECT_EQ(LabelWithValue("a l x c Red", "3.50"), "a l \"3.50\" c Red");
  // An l at the very start does not count as the keyword, so the value is appended and the old
  // text stays.
  EXPECT_EQ(LabelWithValue("l x", "1.00"), "l x l \"1.00\"");
  // A keyword with no word after it receives the value; no second l is added.
  EXPECT_EQ(LabelWithValue("a l ", "1.00"), "a l \"1.00\"");
  const std::string rest(400, 'y');
  // The text after the replaced word is cut to 300 characters: the space and 299 of the 400
  // letters.
  EXPECT_EQ(LabelWithValue("a l x " + rest, "1.00"), "a l \"1.00\" " + rest.substr(0, 299));
}

TEST(ValuesToLabels, ANewNetworkWithTheSameLinesAndDirections) {
  TestRun t;
  Network& old = MakeNetwork(t, 5, {{5, 2, false, 3.5}, {1, 3, true, 2, 4, "a l \"x\" c Red"}});
  LineValuesToLineLabels(t.p);
  Network& n = *t.p.nets.CurrentNetwork;
  ASSERT_NE(&n, &old);
  // The arc 5->2 runs from the larger to the smaller vertex, so a copy that sorted the ends would
  // show here. The edge must also keep its relation number 4.
  EXPECT_EQ(Lines(n), (S{"5->2 3.5", "1-3 r4 2"}));
  std::vector<std::string> labels;
  ForEachLine(n, [&](LineRef e, const Line&) { labels.push_back(n.LineLabel(e)); });
  EXPECT_EQ(labels, (S{" l \"3.50\"", "a l \"2.00\" c Red"}));
  // Both networks point to the same vertex object; the vertex is shared, not copied.
  EXPECT_EQ(n.vd[1].get(), old.vd[1].get());
  EXPECT_EQ(n.vsebina, "2. Line Values of N1 used as Line Labels (5)");
  EXPECT_EQ(LogLines(t), (S{"N 2 VALTOLAB 1 (5)"}));
  EXPECT_EQ(CheckNetwork(n), "");
}

TEST(ValuesToLabels, TheDrawingWindowsDecimalPlaces) {
  TestRun t;
  ASSERT_NE(t.p.Form8, nullptr);
  // One more place than the two seen in the test above, so 3.5 is written as 3.500.
  t.p.Form8->DecimalPlaces = 3;
  MakeNetwork(t, 2, {{1, 2, false, 3.5}});
  LineValuesToLineLabels(t.p);
  const Network& n = *t.p.nets.CurrentNetwork;
  std::vector<std::string> labels;
  ForEachLine(n, [&](LineRef e, const Line&) { labels.push_back(n.LineLabel(e)); });
  EXPECT_EQ(labels, (S{" l \"3.500\""}));
}

}  // namespace
}  // namespace tulvo
