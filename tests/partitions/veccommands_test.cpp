// The commands on vectors alone: transforms, two-vector operations, constants, correlation, regression,
// coordinate conversions and the two classifiers, on the worked examples and hand-computed cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "partitions/veccommands.h"
#include "vectors_testing.h"

namespace tulvo {
namespace {

using testing::ExpectValues;
using testing::Reals;
using testing::RealValues;
using testing::VecRun;

// Compares whole lines, not parts of them, so an expected report line has to be given in full with
// its exact spacing, such as the two blanks in "First vector:  1. vec1 (3)".
bool VecCommandsContains(const std::vector<std::string>& lines, const std::string& s) {
  return std::find(lines.begin(), lines.end(), s) != lines.end();
}

TEST(VectorTransforms, TitlesLinesAndValuesOfTheOneVectorCommands) {
  struct Case {
    // A plain function pointer, so the table only takes commands that need nothing but the
    // program; those with a constant or a bool result are tested separately below.
    void (*run)(Program&);
    Reals in, out;
    std::string title, line;
  };
  // 1e19 lies above 2^63 (about 9.22e18), so it has no signed 64-bit integer form and must come
  // back from truncation unchanged.
  const double big = 1e19;
  // The rows hold the edge cases: the inverse of 0 is 0, the root is taken of the absolute value
  // (-4 gives 2), and truncation goes towards zero (-2.7 gives -2). For {1, 3} the mean is 2 and
  // the deviation with divisor n is 1, which gives -1 and 1; a divisor of n - 1 would give about
  // 0.71. Equal values have deviation 0 and are kept as they are.
  const Case cases[] = {
      {InverseOfVector, {2, 0, -4}, {0.5, 0, -0.25}, "2. Inverse of V1 (3)", "V 2 INV1VEC 1 (3)"},
      {AbsoluteOfVector, {-2, 0, 3}, {2, 0, 3}, "2. Absolute of V1 (3)", "V 2 ABS1VEC 1 (3)"},
      {SquareRootOfVector, {-4, 0, 9}, {2, 0, 3}, "2. Square root of V1 (3)", "V 2 SQRT1VEC 1 (3)"},
      {TruncateVector, {2.7, -2.7, big}, {2, -2, big}, "2. Truncating V1 (3)", "V 2 TRUNC1VEC 1 (3)"},
      {StandardizeVector, {1, 3}, {-1, 1}, "2. Standardized V1 (2)", "V 2 STAND1VEC 1 (2)"},
      {StandardizeVector, {4, 4, 4}, {4, 4, 4}, "2. Standardized V1 (3)", "V 2 STAND1VEC 1 (3)"},
  };
  for (const Case& c : cases) {
    // A new run for each row restarts the numbering, so the operand is V1 and the result V2 in the
    // expected titles.
    VecRun r;
    vec& v = r.Vec(c.in);
    c.run(r.p);
    // The result must be a new vector that has become current. With an in-place result the
    // comparisons below would read one object twice, so the test stops here.
    ASSERT_NE(&r.CurVec(), &v);
    ExpectValues(RealValues(r.CurVec()), c.out);
    ExpectValues(RealValues(v), c.in);  // the operand is left as it was
    EXPECT_EQ(r.CurVec().vsebina, c.title);
    EXPECT_EQ(r.LastLogged(), c.line);
  }
}

TEST(VectorTransforms, ConstantsAreWrittenWithFourDecimals) {
  VecRun r;
  r.Vec({1, 2, 3});
  MultiplyVectorByConstant(r.p, 2.5);
  EXPECT_EQ(r.CurVec().vsebina, "2. Multiplying V1 by 2.5000 (3)");
  EXPECT_EQ(r.LastLogged(), "V 2 MUL1VEC 1 by 2.5000 (3)");
  ExpectValues(RealValues(r.CurVec()), {2.5, 5, 7.5});
  // The first result is now the current vector, so this works on V2: 2.5 - 1 = 1.5. A negative
  // constant keeps its sign in both the title and the log line.
  AddConstantToVector(r.p, -1);
  EXPECT_EQ(r.CurVec().vsebina, "3. Adding constant -1.0000 to values of V2 (3)");
  EXPECT_EQ(r.LastLogged(), "V 3 ADDCONSTVEC 2 -1.0000 (3)");
  ExpectValues(RealValues(r.CurVec()), {1.5, 4, 6.5});
}

TEST(VectorTransforms, MissingValueTakesPartLikeAnyNumber) {
  VecRun r;
  r.Vec({InfiniteReal});
  MultiplyVectorByConstant(r.p, 2);
  // Values are stored from index 1. The missing value is not skipped: doubling it gives another
  // number, which later commands no longer see as missing, while a factor of 1 keeps it.
  EXPECT_NE(r.CurVec().p[1], InfiniteReal);
  r.Vec({InfiniteReal});
  MultiplyVectorByConstant(r.p, 1);
  EXPECT_EQ(r.CurVec().p[1], InfiniteReal);
}

TEST(VectorTransforms, TruncationNeverConvertsOutOfRange) {
  VecRun r;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The first value is 2^63, just past the signed 64-bit range, and the last is 2^63 - 1024, the
  // largest double inside it. Converting a double outside the range is undefined in C++, so large
  // values and infinity pass through as they are, while NaN becomes 999999998.
  r.Vec({9223372036854775808.0, -1e300, inf, nan, -0.5, 9223372036854774784.0});
  TruncateVector(r.p);
  EXPECT_EQ(RealValues(r.CurVec()), (Reals{9223372036854775808.0, -1e300, inf, 999999998, 0, 9223372036854774784.0}));
}

TEST(VectorTransforms, NormalisationByAZeroDivisorStillMakesTheVector) {
  VecRun r;
  r.Vec({0, 0});
  // A zero sum is reported, yet the vector is still made and logged, with 0 / 0 written as the
  // configured result for that case.
  NormalizeVector(r.p, "Sum");
  EXPECT_EQ(r.Boxes(), std::vector<std::string>{"Information: Sum of elements is 0!"});
  ExpectValues(RealValues(r.CurVec()), {r.p.state.ZeroDivZeroResult, r.p.state.ZeroDivZeroResult});
  EXPECT_EQ(r.CurVec().vsebina, "2. Normalized V1 according to its Sum (2)");
  EXPECT_EQ(r.LastLogged(), "V 2 NORSUM1VEC 1 (2)");
  // A value of its own for x / 0 tells it apart from 0 / 0. The maximum of {0, -5, -1} is 0, so
  // the first element takes the 0 / 0 result and the others -7, whatever their sign.
  r.p.state.XDivZeroResult = -7;
  r.Vec({0, -5, -1});
  NormalizeVector(r.p, "Max");
  EXPECT_EQ(r.Boxes().back(), "Information: Max element is 0!");
  ExpectValues(RealValues(r.CurVec()), {r.p.state.ZeroDivZeroResult, -7, -7});
  // A negative maximum is an ordinary divisor: -2 / -2 = 1 and -4 / -2 = 2, so the order of the
  // values turns round.
  r.Vec({-2, -4});
  NormalizeVector(r.p, "Max");
  ExpectValues(RealValues(r.CurVec()), {1, 2});
  EXPECT_EQ(r.LastLogged(), "V 6 NORMAX1VEC 5 (2)");
}

TEST(VectorTransforms, ExponentialLogarithmAndPowerRefuseOutOfRangeValues) {
  VecRun r;
  // 25 itself is still accepted and 26 is refused. The result is about 7.2e10, so the tolerance of
  // 1e-3 is a relative one of roughly 1e-14.
  r.Vec({25, 0});
  EXPECT_TRUE(ExponentialOfVector(r.p));
  EXPECT_NEAR(r.CurVec().p[1], std::exp(25.0), 1e-3);
  EXPECT_EQ(r.CurVec().vsebina, "2. Exponential of V1 (2)");
  EXPECT_EQ(r.LastLogged(), "V 2 EXP1VEC 1 (2)");
  r.Vec({26});
  EXPECT_FALSE(ExponentialOfVector(r.p));
  EXPECT_EQ(r.Boxes().back(), "Information: All components must be smaller than 25!");
  // The two operands and one result: a refusal makes no vector, so the next operand gets the next
  // number.
  EXPECT_EQ(r.VectorCount(), 3);
  r.Vec({1, 0});
  EXPECT_FALSE(LogarithmOfVector(r.p));
  EXPECT_EQ(r.Boxes().back(), "Information: Non positive number in vector exists!");
  r.Vec({1, 2});
  EXPECT_TRUE(PowerOfVector(r.p, 2));
  ExpectValues(RealValues(r.CurVec()), {1, 4}, 1e-12);
  // The title gives the exponent with three decimals and the log line with four.
  EXPECT_EQ(r.CurVec().vsebina, "6. Power (2.000) of V5 (2)");
  EXPECT_EQ(r.LastLogged(), "V 6 POWER1VEC 5 to 2.0000 (2)");
  // 0.4 to the power -30 is exp(27.49), about 8.7e11, so a base below 1 with a negative exponent
  // also runs into the size limit.
  r.Vec({0.4});
  EXPECT_FALSE(PowerOfVector(r.p, -30));
  EXPECT_EQ(r.Boxes().back(), "Information: Number in vector or exponent too large!");
  // A negative base is refused even for the whole exponent 2, where a square would exist.
  r.Vec({1, -1});
  EXPECT_FALSE(PowerOfVector(r.p, 2));
  EXPECT_EQ(r.Boxes().back(), "Information: All components must be positive numbers!");
  EXPECT_EQ(r.VectorCount(), 8);
}

TEST(TwoVectors, ElementWiseOperationsAndFusion) {
  VecRun r;
  vec& a = r.Vec({0, 3, 6});
  vec& b = r.Vec({0, 0, 2});
  DivideVectors(r.p, a, b);
  // Both 0 / 0 and 3 / 0 give 999999999 here; only 6 / 2 is an ordinary quotient.
  ExpectValues(RealValues(r.CurVec()), {999999999, 999999999, 3});
  EXPECT_EQ(r.CurVec().vsebina, "3. Divide V1 by V2 (3)");
  EXPECT_EQ(r.LastLogged(), "V 3 DIVV 1 2 (3)");
  // The operands are passed in, not taken from the current vector, so V1 and V2 stay the operands
  // while the results pile up as V3 to V8.
  AddVectors(r.p, a, b);
  EXPECT_EQ(r.CurVec().vsebina, "4. Sum of V1 and V2 (3)");
  ExpectValues(RealValues(r.CurVec()), {0, 3, 8});
  SubtractVectors(r.p, a, b);
  EXPECT_EQ(r.CurVec().vsebina, "5. Difference between V1 and V2 (3)");
  EXPECT_EQ(r.LastLogged(), "V 5 SUBV 1 2 (3)");
  MultiplyVectors(r.p, a, b);
  EXPECT_EQ(r.CurVec().vsebina, "6. Product of V1 and V2 (3)");
  ExpectValues(RealValues(r.CurVec()), {0, 0, 12});
  // The word chooses the operation and is also used in the title as given and in the log line in
  // capitals, as in MINV.
  MinMaxOfVectors(r.p, a, b, "Min");
  EXPECT_EQ(r.CurVec().vsebina, "7. Min of V1 and V2 (3)");
  EXPECT_EQ(r.LastLogged(), "V 7 MINV 1 2 (3)");
  ExpectValues(RealValues(r.CurVec()), {0, 0, 2});
  MinMaxOfVectors(r.p, a, b, "Max");
  EXPECT_EQ(r.LastLogged(), "V 8 MAXV 1 2 (3)");
  ExpectValues(RealValues(r.CurVec()), {0, 3, 6});
}

TEST(TwoVectors, DispatcherChecksTheSecondVector) {
  VecRun r;
  tk::ComboBox& selector = r.p.Form1->Vector;
  vec& five = r.Vec({1, 2, 3, 4, 5});
  r.Vec({7, 8, 9});
  // The current vector V2 comes first and the one found by its title second, hence 7, 8, 9 before
  // 1 to 5. Operation 7 joins the vectors, so their sizes may differ: 3 + 5 = 8.
  EXPECT_TRUE(RunTwoVectorOperation(r.p, five.vsebina, selector, 7));
  EXPECT_EQ(r.CurVec().dimen, 8);
  ExpectValues(RealValues(r.CurVec()), {7, 8, 9, 1, 2, 3, 4, 5});
  EXPECT_EQ(r.CurVec().vsebina, "3. Fusion of V2 and V1 (8)");
  EXPECT_EQ(selector.Text(), r.CurVec().vsebina);
  EXPECT_TRUE(r.Boxes().empty());
  r.Vec({7, 8, 9});
  // Operation 1 works element by element, so 3 values against 5 are refused. An unknown title gets
  // a different message, even for the fusion that accepts unequal sizes.
  EXPECT_FALSE(RunTwoVectorOperation(r.p, five.vsebina, selector, 1));
  EXPECT_EQ(r.Boxes().back(), "Warning: Select two vectors of same dimensions first!");
  EXPECT_FALSE(RunTwoVectorOperation(r.p, "no such vector", selector, 7));
  EXPECT_EQ(r.Boxes().back(), "Warning: Select two vectors first!");
  EXPECT_EQ(r.VectorCount(), 4);
}

TEST(VectorStatistics, CorrelationLeavesOutMissingValues) {
  VecRun r;
  vec& a = r.Vec({1, 2, 999999998});
  vec& b = r.Vec({2, 4, 5});
  // The third pair is dropped because one side is missing, though the other holds 5. The pairs (1,
  // 2) and (2, 4) that remain lie on a line, so the coefficient is 1.
  CorrelateVectors(r.p, a, b);
  EXPECT_TRUE(VecCommandsContains(r.Report(), "Pearson Correlation Coefficient: 1.00000"));
  EXPECT_TRUE(VecCommandsContains(r.Report(), "Number of vertices used: 2"));
  EXPECT_TRUE(VecCommandsContains(r.Report(), "First vector:  1. vec1 (3)"));
  EXPECT_DOUBLE_EQ(r.p.CommandResults[1], 1.0);
  EXPECT_EQ(r.LastLogged(), "V 1 INFO2VEC 1 2 (3)");
  vec& c = r.Vec({3, 3, 3});
  // A constant vector has no variance, so there is nothing to divide by. The result slot is then
  // overwritten with -999999999 so that the earlier 1.0 cannot be taken for the new result.
  CorrelateVectors(r.p, c, b);
  EXPECT_TRUE(VecCommandsContains(r.Report(), "Pearson Correlation Coefficient cannot be computed!"));
  EXPECT_EQ(r.p.CommandResults[1], -999999999.0);
  EXPECT_EQ(r.LastCommand(), "V 1 INFO2VEC 1 2 (3)");  // no line for a failed correlation
  EXPECT_EQ(r.VectorCount(), 3);
}

TEST(VectorStatistics, RegressionReportsTheLineAndMakesEstimatesAndErrors) {
  VecRun r;
  vec& x = r.Vec({1, 2, 3});
  vec& y = r.Vec({3, 5, 7});
  // The points lie on y = 1 + 2x. The return value tells success from failure, not how many
  // vectors were made: estimates become V3 and errors V4, with the errors left current.
  EXPECT_EQ(RegressVectors(r.p, x, y), 1);
  EXPECT_TRUE(VecCommandsContains(r.Report(), "Linear Regression: V2=1.00000+2.00000*V1"));
  ExpectValues(RealValues(r.CurVec()), {0, 0, 0}, 1e-12);
  EXPECT_EQ(r.CurVec().vsebina, "4. Linear Regression Errors of V2 by V1 (3)");
  EXPECT_EQ(r.LastLogged(), "V 4 LINREG 1 2 (3)");
  ASSERT_EQ(r.VectorCount(), 4);
  // The list runs in order of creation, so two steps from its head lead to the estimates.
  ExpectValues(RealValues(*r.p.Vectors.VectorList->nasl->nasl), {3, 5, 7}, 1e-12);
  EXPECT_EQ(r.p.Vectors.VectorList->nasl->nasl->vsebina, "3. Linear Regression Estimates of V2 by V1 (3)");
  vec& down = r.Vec({7, 5, 3});
  EXPECT_EQ(RegressVectors(r.p, x, down), 1);
  // A negative slope is written with its own minus sign in place of the plus, not as "+-2.00000".
  EXPECT_TRUE(VecCommandsContains(r.Report(), "Linear Regression: V5=9.00000-2.00000*V1"));
  vec& flat = r.Vec({2, 2, 2});
  // With equal x values the slope has a zero denominator. The call returns 0 and adds no vector,
  // so V8, the operand itself, is the last one.
  EXPECT_EQ(RegressVectors(r.p, flat, y), 0);
  EXPECT_TRUE(VecCommandsContains(r.Report(), "Linear Regression cannot be computed!"));
  EXPECT_EQ(r.VectorCount(), 8);
}

TEST(VectorConversions, PolarAnglesAndTheDrawingWindow) {
  VecRun r;
  vec& x = r.Vec({0, 1, -1, 0});
  vec& y = r.Vec({0, 0, 0, -1});
  CartesianToPolarVectors(r.p, x, y, false);
  // Angles are signed: (0, -1) gives -90, not 270. The origin has no direction and is given 90.
  ExpectValues(RealValues(r.CurVec()), {90, 0, 180, -90}, 1e-12);
  EXPECT_EQ(r.CurVec().vsebina, "4. Polar angle in degrees of V1(x) and V2(y) (4)");
  EXPECT_EQ(r.LastLogged(), "V 4 CARTPOL 1 2 (4)");
  vec& dx = r.Vec({0.9, 0.5});
  vec& dy = r.Vec({0.5, 0.1});
  // The window has its centre at (0.5, 0.5), radius 1 is drawn as 0.4, and y grows downwards. So
  // (0.9, 0.5) is 0.4 to the right, radius 1 at 0 degrees, and (0.5, 0.1) is 0.4 up, radius 1 at
  // 90 degrees.
  CartesianToPolarVectors(r.p, dx, dy, true);
  ExpectValues(RealValues(r.CurVec()), {0, 90}, 1e-9);
  EXPECT_EQ(r.CurVec().vsebina, "8. Denormalized Polar angle in degrees of V5(x) and V6(y) (2)");
  EXPECT_EQ(r.LastLogged(), "V 8 CARTPOLN 5 6 (2)");
  const vec& radius = *r.p.Vectors.VectorList->nasl->nasl->nasl->nasl->nasl->nasl;
  ExpectValues(RealValues(radius), {1, 1}, 1e-9);
  EXPECT_EQ(radius.vsebina, "7. Denormalized Polar radius of V5(x) and V6(y) (2)");
  vec& zero = r.Vec({0, 0});
  vec& angle = r.Vec({30, 200});
  // A radius of 0 puts a point at the window centre whatever its angle, so 30 and 200 degrees give
  // the same 0.5.
  PolarToCartesianVectors(r.p, zero, angle, true);
  ExpectValues(RealValues(r.CurVec()), {0.5, 0.5});
  EXPECT_EQ(r.CurVec().vsebina,
            "12. Normalized y-coordinate of V9(radious) and V10(angle in degrees) (2)");
  EXPECT_EQ(r.LastLogged(), "V 12 POLCARTN 9 10 (2)");
}

TEST(VectorConstants, ConstantVectorAndItsSize) {
  VecRun r;
  EXPECT_TRUE(MakeConstantVector(r.p, 4, 2.5));
  ExpectValues(RealValues(r.CurVec()), {2.5, 2.5, 2.5, 2.5});
  EXPECT_EQ(r.CurVec().vsebina, "1. Constant [2.5000] vector  (4)");
  EXPECT_EQ(r.LastLogged(), "V 1 CONSTANTVEC 2.5000 (4)");
  EXPECT_FALSE(MakeConstantVector(r.p, -1, 1));
  EXPECT_EQ(r.Boxes().back(), "Warning: Dimension must not be negative!");
  // The largest int is refused as a dimension as well, and neither refusal leaves a vector behind.
  EXPECT_FALSE(MakeConstantVector(r.p, INT_MAX, 1));
  EXPECT_EQ(r.VectorCount(), 1);
}

TEST(VectorClassifiers, ThresholdsInTheOrderOfTheText) {
  VecRun r;
  vec& v = r.Vec({1, 2, 3, 5, 6});
  struct Case {
    const char* text;
    testing::Ints classes;
  };
  // A value's class is one more than the position of the last threshold it exceeds, so a value
  // equal to a threshold stays below it. With "5 2" the value 3 does not exceed 5 but exceeds 2,
  // the second, and gets class 3. Reading ends at the first word that is not a number, so "2 x 5"
  // has one threshold.
  for (const Case& c : {Case{"2 5", {1, 1, 2, 2, 3}}, Case{"", {1, 1, 1, 1, 1}}, Case{"5 2", {1, 1, 3, 3, 3}},
                        Case{"2 x 5", {1, 1, 2, 2, 2}}, Case{"-1 2.5e0", {2, 2, 3, 3, 3}}}) {
    // Entry 0 is unused, as classes are stored from index 1 like the vector's values.
    std::vector<int> classes(6, 0);
    ClassifyVectorByThresholds(v, classes, 5, c.text);
    EXPECT_EQ(testing::Ints(classes.begin() + 1, classes.end()), c.classes) << c.text;
  }
}

// The rule as written: count b up from 1 until first + (b - 1) * step reaches the value.
int CountedClass(double x, double first, double step) {
  // Values up to first get class 1, and one equal to a bound stays in the lower class. The step
  // must be positive or the loop would not end.
  int b = 1;
  while (first + double(b - 1) * step < x) ++b;
  return b;
}

TEST(VectorClassifiers, IntervalClassesComputedDirectlyEqualTheCountedOnes) {
  VecRun r;
  vec& v = r.Vec({-3, 0, 0.5, 1, 2.5});
  std::vector<int> classes(6, 0);
  ASSERT_TRUE(ClassifyVectorByIntervals(r.p, v, classes, 5, 0, 1));
  // With bounds 0, 1, 2, 3 the value 2.5 is first reached by 3, the fourth bound, while 1 sits on
  // the second bound and stays in class 2.
  EXPECT_EQ(testing::Ints(classes.begin() + 1, classes.end()), (testing::Ints{1, 1, 2, 2, 4}));
  std::mt19937 gen(30);
  std::uniform_real_distribution<double> value(-50, 500), firsts(-20, 20);
  // Most of these steps have no exact binary form, so a plain division could land one class off
  // near a bound.
  const double steps[] = {0.1, 0.3, 1, 1.7, 1e-3 * 7};
  for (int round = 0; round < 200; ++round) {
    const double first = firsts(gen), step = steps[round % 5];
    Reals values(50);
    // In one round of three the values come from the same expression as the bounds, so rounding
    // meets the equality case. The smallest step needs up to about 74,000 counts, which the slow
    // rule can still afford.
    for (double& x : values) x = round % 3 ? value(gen) : first + double(gen() % 400) * step;  // exact bounds too
    vec& w = r.Vec(values);
    std::vector<int> got(51, 0);
    ASSERT_TRUE(ClassifyVectorByIntervals(r.p, w, got, 50, first, step));
    for (int i = 1; i <= 50; ++i) ASSERT_EQ(got[size_t(i)], CountedClass(values[size_t(i - 1)], first, step)) << i;
  }
}

TEST(VectorClassifiers, IntervalsRefuseBadStepsAndClassesBeyondThirtyTwoBits) {
  VecRun r;
  std::vector<int> classes(3, -5);
  vec& v = r.Vec({1, 2});
  EXPECT_FALSE(ClassifyVectorByIntervals(r.p, v, classes, 2, 0, 0));
  EXPECT_FALSE(ClassifyVectorByIntervals(r.p, v, classes, 2, 0, -1));
  // Comparisons with NaN are false, so a check for step <= 0 alone would let it through.
  EXPECT_FALSE(ClassifyVectorByIntervals(r.p, v, classes, 2, 0, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(r.Boxes().back(), "Warning: Step must be greater than 0!");
  vec& missing = r.Vec({1, InfiniteReal});
  // The first value would have a valid class, but the missing one needs a class too large for an
  // int, so the whole call is refused before writing.
  EXPECT_FALSE(ClassifyVectorByIntervals(r.p, missing, classes, 2, 0, 0.001));
  vec& nan = r.Vec({1, std::numeric_limits<double>::quiet_NaN()});
  EXPECT_FALSE(ClassifyVectorByIntervals(r.p, nan, classes, 2, 0, 1));
  EXPECT_EQ(classes, (std::vector<int>{-5, -5, -5}));  // nothing written by a refusal
  // The class would be 1 + 2147483647 = 2^31, one above the largest int; the value one lower, used
  // below, gives exactly INT_MAX and is accepted.
  vec& beyond = r.Vec({0, 2147483647.0});
  EXPECT_FALSE(ClassifyVectorByIntervals(r.p, beyond, classes, 2, 0, 1));
  EXPECT_EQ(classes, (std::vector<int>{-5, -5, -5}));
  vec& top = r.Vec({0, 2147483646.0});
  ASSERT_TRUE(ClassifyVectorByIntervals(r.p, top, classes, 2, 0, 1));
  EXPECT_EQ(classes[2], INT_MAX);
}

}  // namespace
}  // namespace tulvo
