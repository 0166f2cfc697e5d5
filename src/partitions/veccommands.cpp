/*
 * Computes new vectors from the current one or from a pair, reports correlation and linear
 * regression, and sorts vector values into classes. The operations that make vectors share one
 * path: check the operands, obtain a record from NewResultVector, fill elements 1..n, set the
 * title, then append a line to the log. TransformOne and CombineTwo hold that path for the
 * element-wise cases, while operations with two results or a special element order spell it out.
 * Operands are read and left unchanged. The two classifiers stand apart: they write class numbers
 * into an array supplied by the caller and make no vector.
 */
#include "partitions/veccommands.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "model/logline.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/state.h"
#include "model/text.h"
#include "model/utils.h"
#include "partitions/results.h"
#include "partitions/vecresults.h"
#include "run/program.h"

namespace tulvo {

namespace {

constexpr double kPi = 3.141592653589793;

std::string Real4(double c) { return RealToText(c, 0, 4); }
// The constant as the logged line carries it.
std::string Logged(double c) { return LogReal(c, 0, 4); }

// The frame of the one-vector transforms: w[i] := f(v[i]) for the current vector v; the new vector's
// title is "<k>. <before>V<m><after> (<n>)" and its line "V <k> <keyword> <m><operands> (<n>)".
template <class F>
void TransformOne(Program& p, F&& f, const std::string& before, const std::string& after, const std::string& keyword,
                  const std::string& operands = {}) {
  // Without a current vector the transform ends quietly, with no message and nothing made. Callers
  // that must tell success from failure test for this themselves before they get here.
  const vec* src = p.Vectors.CurrentVector;
  if (src == nullptr) return;
  // Size and number are taken from the operand before NewResultVector makes the new vector the
  // current one. From then on the operand is reached through src, not through CurrentVector.
  const int n = src->dimen, m = src->oznaka_tabele;
  vec& w = NewResultVector(p, n);
  const double* a = src->p.data();
  double* b = w.p.data();
  // Elements run from 1 to n; slot 0 of the array is not part of the vector. The same layout
  // explains the begin() + 1 in the copies and fills further down.
  for (int i = 1; i <= n; ++i) b[i] = NotNaN(f(a[i]));
  w.vsebina = Num(w.oznaka_tabele) + ". " + before + "V" + Num(m) + after + SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " " + keyword + " " + Num(m) + operands + SizeText(n));
}

// The frame of the element-wise operations on two vectors of equal size.
template <class F>
void CombineTwo(Program& p, const vec& first, const vec& second, F&& f, const std::string& before,
                const std::string& keyword) {
  // The result takes the size of the first vector, but f is applied only up to the shorter of the
  // two. With a shorter second vector the remaining entries keep what NewResultVector put there,
  // so callers should pass equal sizes, as RunTwoVectorOperation ensures.
  const int n = first.dimen;
  const int a = first.oznaka_tabele, bNum = second.oznaka_tabele;
  // The operands may be one vector; both stay valid, since the new vector is a record of its own.
  const double* x = first.p.data();
  const double* y = second.p.data();
  const int m = std::min(n, second.dimen);
  vec& w = NewResultVector(p, n);
  double* r = w.p.data();
  for (int i = 1; i <= m; ++i) r[i] = NotNaN(f(x[i], y[i]));
  w.vsebina = Num(w.oznaka_tabele) + ". " + before + "V" + Num(a) + " and V" + Num(bNum) + SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " " + keyword + " " + Num(a) + " " + Num(bNum) + SizeText(n));
}

// Division by zero yields one of two values held in the run state instead of an infinity: one for
// 0/0, the other for a nonzero numerator. Vector division and normalization both go through here,
// so they treat a zero divisor alike.
double Divide(const RunState& s, double x, double y) {
  if (y == 0) return x == 0 ? s.ZeroDivZeroResult : s.XDivZeroResult;
  return x / y;
}

}  // namespace

// ---------------------------------------------------------------- one vector

void MultiplyVectorByConstant(Program& p, double c) {
  TransformOne(p, [c](double x) { return x * c; }, "Multiplying ", " by " + Real4(c), "MUL1VEC", " by " + Logged(c));
}

void AddConstantToVector(Program& p, double c) {
  TransformOne(p, [c](double x) { return x + c; }, "Adding constant " + Real4(c) + " to values of ", "",
               "ADDCONSTVEC", " " + Logged(c));
}

void AbsoluteOfVector(Program& p) { TransformOne(p, [](double x) { return std::fabs(x); }, "Absolute of ", "", "ABS1VEC"); }

// The root is taken of the absolute value, so negative elements are accepted and lose their sign:
// -9 gives 3.
void SquareRootOfVector(Program& p) {
  TransformOne(p, [](double x) { return std::sqrt(std::fabs(x)); }, "Square root of ", "", "SQRT1VEC");
}

void TruncateVector(Program& p) { TransformOne(p, TruncateValue, "Truncating ", "", "TRUNC1VEC"); }

// A zero element maps to 0 here, not to the configurable results that Divide uses.
void InverseOfVector(Program& p) {
  TransformOne(p, [](double x) { return x == 0 ? 0.0 : 1 / x; }, "Inverse of ", "", "INV1VEC");
}

// Divides the elements by their sum when kind is "Sum", otherwise by their largest element. kind
// also goes into the title as given and into the log keyword in capitals, so "Sum" is logged as
// NORSUM1VEC.
void NormalizeVector(Program& p, const std::string& kind) {
  const vec* src = p.Vectors.CurrentVector;
  if (src == nullptr) return;
  const int n = src->dimen;
  double divisor = 0;
  if (kind == "Sum") {
    for (int i = 1; i <= n; ++i) divisor += src->p[size_t(i)];
    // A zero divisor is reported but does not end the command: the vector is still made, with
    // Divide supplying its zero-divisor values.
    if (divisor == 0) p.dialogs.Information("Sum of elements is 0!");
  } else {
    // Starting below the ordinary values lets a vector of negative numbers find its true maximum.
    // For -2 and -4 the divisor is -2 and the results are 1 and 2, so the largest element becomes
    // 1 but is then the smallest result.
    divisor = -InfiniteReal;
    for (int i = 1; i <= n; ++i)
      if (src->p[size_t(i)] > divisor) divisor = src->p[size_t(i)];
    if (divisor == 0) p.dialogs.Information("Max element is 0!");
  }
  std::string upper = kind;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a plain char may hold.
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  const RunState& s = p.state;
  // The lambda holds the run state by reference. That is sound because TransformOne applies it
  // before returning and does not keep it.
  TransformOne(p, [&s, divisor](double x) { return Divide(s, x, divisor); }, "Normalized ",
               " according to its " + kind, "NOR" + upper + "1VEC");
}

// Subtracts the mean and divides by the standard deviation in two passes, the first for the mean
// and the second for the squared differences. The values 2, 4, 6 have mean 4 and deviation
// sqrt(8/3), about 1.633, and become about -1.225, 0 and 1.225.
void StandardizeVector(Program& p) {
  const vec* src = p.Vectors.CurrentVector;
  if (src == nullptr) return;
  const int n = src->dimen;
  double sum = 0;
  for (int i = 1; i <= n; ++i) sum += src->p[size_t(i)];
  const double mean = n > 0 ? sum / n : 0;
  double squares = 0;
  for (int i = 1; i <= n; ++i) {
    const double d = src->p[size_t(i)] - mean;
    squares += d * d;
  }
  // The squares are divided by n, not n - 1, so this is the population deviation. The test on n
  // keeps an empty vector from dividing by zero.
  const double deviation = n > 0 ? std::sqrt(squares / n) : 0;
  // With deviation 0 there is nothing to scale by, so the values are copied unchanged, not
  // centred, under the same title and log keyword.
  if (deviation != 0)
    TransformOne(p, [mean, deviation](double x) { return (x - mean) / deviation; }, "Standardized ", "", "STAND1VEC");
  else
    TransformOne(p, [](double x) { return x; }, "Standardized ", "", "STAND1VEC");
}

// The whole vector is checked before the report opens, so a refusal leaves neither a report nor a
// new vector. The limit of 25 keeps results to about 7.2e10.
bool ExponentialOfVector(Program& p) {
  const vec* src = p.Vectors.CurrentVector;
  if (src == nullptr) return false;
  for (int i = 1; i <= src->dimen; ++i)
    if (src->p[size_t(i)] > 25) {
      p.dialogs.Information("All components must be smaller than 25!");
      return false;
    }
  BeginReport(p, "Exponential of vector");
  TransformOne(p, [](double x) { return std::exp(x); }, "Exponential of ", "", "EXP1VEC");
  EndReport(p);
  return true;
}

// Zero and negative elements have no real logarithm; a single one refuses the command before the
// report or the new vector is begun.
bool LogarithmOfVector(Program& p) {
  const vec* src = p.Vectors.CurrentVector;
  if (src == nullptr) return false;
  for (int i = 1; i <= src->dimen; ++i)
    if (src->p[size_t(i)] <= 0) {
      p.dialogs.Information("Non positive number in vector exists!");
      return false;
    }
  BeginReport(p, "Natural Logarithm of vector");
  TransformOne(p, [](double x) { return std::log(x); }, "Natural Logarithm of ", "", "LN1VEC");
  EndReport(p);
  return true;
}

// Computes x^e as exp(e * log x), which is why the components must be positive even for whole
// exponents. Both checks finish before anything is made.
bool PowerOfVector(Program& p, double exponent) {
  const vec* src = p.Vectors.CurrentVector;
  if (src == nullptr) return false;
  const int n = src->dimen;
  for (int i = 1; i <= n; ++i)
    if (src->p[size_t(i)] <= 0) {
      p.dialogs.Information("All components must be positive numbers!");
      return false;
    }
  // The limit applies to the logarithm of the result, so it bounds the result whatever mix of base
  // and exponent produced it. With exponent 2, 200000 passes (2 * 12.21 = 24.41) while 300000 is
  // refused (2 * 12.61 = 25.22).
  for (int i = 1; i <= n; ++i)
    if (exponent * std::log(src->p[size_t(i)]) > 25) {
      p.dialogs.Information("Number in vector or exponent too large!");
      return false;
    }
  BeginReport(p, "Powering vector");
  const vec& v = *src;
  const int m = v.oznaka_tabele;
  vec& w = NewResultVector(p, n);
  for (int i = 1; i <= n; ++i) w.p[size_t(i)] = NotNaN(std::exp(exponent * std::log(v.p[size_t(i)])));
  w.vsebina = Num(w.oznaka_tabele) + ". Power (" + RealToText(exponent, 0, 3) + ") of V" + Num(m) + SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " POWER1VEC " + Num(m) + " to " + Logged(exponent) + SizeText(n));
  EndReport(p);
  return true;
}

// Element i of the result is the element of the vector at position perm[i]: with the permutation
// 3, 1, 2 the values 10, 20, 30 become 30, 10, 20. A missing operand or unequal sizes return false
// without a message from here.
bool ReorderVector(Program& p) {
  const vec* src = p.Vectors.CurrentVector;
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (src == nullptr || perm == nullptr || src->dimen != perm->dimen) return false;
  // This must come before the copy, since the permutation's entries are used directly as indexes
  // into the vector.
  if (!CheckPermutation(p, *perm)) return false;
  const int n = perm->dimen, m = src->oznaka_tabele;
  vec& w = NewResultVector(p, n);
  for (int i = 1; i <= n; ++i) w.p[size_t(i)] = src->p[size_t(perm->p[size_t(i)])];
  w.vsebina = Num(w.oznaka_tabele) + ". Reordering of V" + Num(m) + " according to P" + Num(perm->oznaka_tabele) +
              SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " REORVECT " + Num(m) + " " + Num(perm->oznaka_tabele) + SizeText(n));
  return true;
}

// ---------------------------------------------------------------- two vectors

void AddVectors(Program& p, const vec& first, const vec& second) {
  CombineTwo(p, first, second, [](double x, double y) { return x + y; }, "Sum of ", "ADDV");
}

void SubtractVectors(Program& p, const vec& first, const vec& second) {
  CombineTwo(p, first, second, [](double x, double y) { return x - y; }, "Difference between ", "SUBV");
}

void MultiplyVectors(Program& p, const vec& first, const vec& second) {
  CombineTwo(p, first, second, [](double x, double y) { return x * y; }, "Product of ", "MULV");
}

// CombineTwo makes the quotient and writes the log line; its "V.. and V.." title is then replaced.
// The replacement relies on the new vector being the current one when CombineTwo returns.
void DivideVectors(Program& p, const vec& first, const vec& second) {
  const RunState& s = p.state;
  CombineTwo(p, first, second, [&s](double x, double y) { return Divide(s, x, y); }, "Divide ", "DIVV");
  // The title reads "Divide V<a> by V<b>".
  vec& w = *p.Vectors.CurrentVector;
  w.vsebina = Num(w.oznaka_tabele) + ". Divide V" + Num(first.oznaka_tabele) + " by V" + Num(second.oznaka_tabele) +
              SizeText(w.dimen);
}

// Any kind other than "Min" selects the maximum, while the title and log keyword follow the text
// of kind: "Min" is logged as MINV and "Max" as MAXV.
void MinMaxOfVectors(Program& p, const vec& first, const vec& second, const std::string& kind) {
  std::string upper = kind;
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  if (kind == "Min")
    CombineTwo(p, first, second, [](double x, double y) { return y > x ? x : y; }, kind + " of ", upper + "V");
  else
    CombineTwo(p, first, second, [](double x, double y) { return x > y ? x : y; }, kind + " of ", upper + "V");
}

// Places the second vector's elements after the first's, so sizes may differ. The sum is formed in
// 64 bits for the check, since two large int sizes could overflow before being tested. When the
// check fails, the function returns with no vector made.
void FuseVectors(Program& p, const vec& first, const vec& second) {
  const int na = first.dimen, nb = second.dimen;
  if (!CheckVectorDimension(p, int64_t(na) + nb)) return;
  const int n = na + nb;
  const int a = first.oznaka_tabele, b = second.oznaka_tabele;
  // Copies first: the operands' arrays are read while the new one is written.
  const std::vector<double>& x = first.p;
  const std::vector<double>& y = second.p;
  vec& w = NewResultVector(p, n);
  std::copy(x.begin() + 1, x.begin() + 1 + na, w.p.begin() + 1);
  // The second block starts right after the first: with na = 3, its first element lands in slot 4.
  std::copy(y.begin() + 1, y.begin() + 1 + nb, w.p.begin() + 1 + na);
  w.vsebina = Num(w.oznaka_tabele) + ". Fusion of V" + Num(a) + " and V" + Num(b) + SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " FUSEV " + Num(a) + " " + Num(b) + SizeText(n));
}

// Runs operation op on the current vector and the one named by secondTitle, then adds the result's
// title to the selector. Operation 7, the fusion, is the one that accepts unequal sizes. The range
// test on op comes first, so the default branch below is reached for 7 alone.
bool RunTwoVectorOperation(Program& p, const std::string& secondTitle, tk::ComboBox& selector, int op) {
  const vec* first = p.Vectors.CurrentVector;
  const vec* second = FindVectorByTitle(p, secondTitle);
  if (first == nullptr || second == nullptr || (first->dimen != second->dimen && op != 7) || op < 1 || op > 7) {
    ShowWarning(p.dialogs, op == 7 ? "Select two vectors first!" : "Select two vectors of same dimensions first!");
    return false;
  }
  // The operations return nothing, so success is read from the vector counter: if it has not
  // moved, no vector was made and the current vector is still the old operand, whose title must
  // not be added again.
  const int before = p.Vectors.NextVectorNumber;
  switch (op) {
    case 1: AddVectors(p, *first, *second); break;
    case 2: SubtractVectors(p, *first, *second); break;
    case 3: MultiplyVectors(p, *first, *second); break;
    case 4: DivideVectors(p, *first, *second); break;
    case 5: MinMaxOfVectors(p, *first, *second, "Min"); break;
    case 6: MinMaxOfVectors(p, *first, *second, "Max"); break;
    default: FuseVectors(p, *first, *second); break;
  }
  if (p.Vectors.NextVectorNumber == before) return false;  // refused (a fusion beyond memory)
  AddTitleToSelector(selector, p.Vectors.CurrentVector->vsebina);
  return true;
}

// ---------------------------------------------------------------- constants, statistics, conversions

bool MakeConstantVector(Program& p, int n, double c) {
  if (!CheckVectorDimension(p, n)) return false;
  vec& w = NewResultVector(p, n);
  std::fill(w.p.begin() + 1, w.p.end(), c);
  w.vsebina = Num(w.oznaka_tabele) + ". Constant [" + Real4(c) + "] vector " + SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " CONSTANTVEC " + Logged(c) + SizeText(n));
  return true;
}

void AskVectorCorrelation(Program& p, const std::string& secondTitle) {
  const vec* first = p.Vectors.CurrentVector;
  const vec* second = FindVectorByTitle(p, secondTitle);
  if (first == nullptr || second == nullptr || first->dimen != second->dimen) {
    ShowWarning(p.dialogs, "Select two vectors of same dimensions first!");
    return;
  }
  CorrelateVectors(p, *first, *second);
}

// Pearson's r over the positions where both vectors hold usable values, in two passes: the means
// first, then the sums of products about them. The result goes to the report and to
// CommandResults[1]; no vector is made.
void CorrelateVectors(Program& p, const vec& first, const vec& second) {
  // Set before the calculation so that a correlation that cannot be computed leaves this marker,
  // not the result of an earlier command. A real r lies between -1 and 1 apart from rounding, so
  // the two cannot be confused.
  p.CommandResults[1] = -double(InfiniteInt);
  const int n = std::min(first.dimen, second.dimen);
  const double* x = first.p.data();
  const double* y = second.p.data();
  int64_t count = 0;
  int f = 0;
  double sx = 0, sy = 0;
  bool varies1 = false, varies2 = false;
  for (int i = 1; i <= n; ++i) {
    // A position is dropped for both vectors if either value is missing. Written as a negated
    // "less than", the test also drops NaN, which fails such comparisons.
    if (!(x[i] < kMissingValue && y[i] < kMissingValue)) continue;
    ++count;
    // f is the first usable position and serves as the reference for the variation tests below. A
    // vector whose usable values stay within Epsilon of it counts as constant and has no
    // correlation, as its sum of squares would be zero or mere rounding noise.
    if (f == 0) f = i;
    sx += x[i];
    sy += y[i];
    if (std::fabs(x[i] - x[f]) > Epsilon) varies1 = true;
    if (std::fabs(y[i] - y[f]) > Epsilon) varies2 = true;
  }
  BeginInfoReport(p, "Pearson Correlation Coefficient");
  ReportLine(p, "First vector:  " + first.vsebina);
  ReportLine(p, "Second vector: " + second.vsebina);
  ReportLine(p, "");
  if (varies1 && varies2 && count > 0) {
    const double mx = sx / double(count), my = sy / double(count);
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = 1; i <= n; ++i) {
      if (!(x[i] < kMissingValue && y[i] < kMissingValue)) continue;
      const double dx = x[i] - mx, dy = y[i] - my;
      sxy += dx * dy;
      sxx += dx * dx;
      syy += dy * dy;
    }
    const double r = NotNaN(sxy / std::sqrt(sxx * syy));
    p.CommandResults[1] = r;
    ReportLine(p, "Pearson Correlation Coefficient: " + RealToText(r, 0, 5));
    ReportLine(p, "Number of vertices used: " + Num(count));
    AppendToLog(p, "V " + Num(first.oznaka_tabele) + " INFO2VEC " + Num(first.oznaka_tabele) + " " +
                       Num(second.oznaka_tabele) + SizeText(first.dimen));
  } else {
    ReportLine(p, "Pearson Correlation Coefficient cannot be computed!");
  }
  EndInfoReport(p);
}

int AskLinearRegression(Program& p, const std::string& secondTitle, tk::ComboBox& selector) {
  const vec* first = p.Vectors.CurrentVector;
  const vec* second = FindVectorByTitle(p, secondTitle);
  if (first == nullptr || second == nullptr || first->dimen != second->dimen) {
    ShowWarning(p.dialogs, "Select two vectors of same dimensions first!");
    return 0;
  }
  // The regression may make two vectors or none; the combo is refilled in either case, and the
  // result tells the caller which happened.
  const int result = RegressVectors(p, *first, *second);
  FillVectorCombo(p, p.Vectors.CurrentVector, selector);
  return result;
}

// Fits the second vector as a linear function of the first by least squares, making one vector of
// estimates and one of errors. Returns 1 when they were made and 0 when either operand is constant
// within Epsilon. For x = 1, 2, 3 and y = 2, 4, 5 the slope is 3/2 = 1.5, the intercept 0.667, and
// the errors about -0.167, 0.333 and -0.167.
int RegressVectors(Program& p, const vec& first, const vec& second) {
  BeginReport(p, "Fitting two vectors using linear regression");
  const int n = std::min(first.dimen, second.dimen);
  const double* x = first.p.data();
  const double* y = second.p.data();
  double sx = 0, sy = 0;
  bool varies1 = false, varies2 = false;
  for (int i = 1; i <= n; ++i) {
    sx += x[i];
    sy += y[i];
    if (std::fabs(x[i] - x[1]) > Epsilon) varies1 = true;
    if (std::fabs(y[i] - y[1]) > Epsilon) varies2 = true;
  }
  int result = 0;
  if (varies1 && varies2) {
    result = 1;
    const double mx = sx / n, my = sy / n;
    double sxy = 0, sxx = 0;
    for (int i = 1; i <= n; ++i) {
      sxy += (x[i] - mx) * (y[i] - my);
      sxx += (x[i] - mx) * (x[i] - mx);
    }
    const double slope = NotNaN(sxy / sxx);
    const double intercept = NotNaN(my - slope * mx);
    const int a = first.oznaka_tabele, b = second.oznaka_tabele;
    const std::string firstTitle = first.vsebina, secondTitle = second.vsebina;
    vec& est = NewResultVector(p, n);
    vec& err = NewResultVector(p, n);
    for (int k = 1; k <= n; ++k) {
      // The estimate is taken from the means, not from the intercept, which serves the printed
      // equation. The error is observed minus estimated, so a positive error means y lies above
      // the line.
      const double e = NotNaN(my + slope * (x[k] - mx));
      est.p[size_t(k)] = e;
      err.p[size_t(k)] = NotNaN(y[k] - e);
    }
    const std::string of = " of V" + Num(b) + " by V" + Num(a) + SizeText(n);
    est.vsebina = Num(est.oznaka_tabele) + ". Linear Regression Estimates" + of;
    err.vsebina = Num(err.oznaka_tabele) + ". Linear Regression Errors" + of;
    ReportLine(p, "First vector: " + firstTitle);
    ReportLine(p, "Second vector: " + secondTitle);
    const std::string slopeText = RealToText(slope, 0, 5);
    // A negative slope brings its own minus sign, so the plus is added for the other case.
    ReportLine(p, "Linear Regression: V" + Num(b) + "=" + RealToText(intercept, 0, 5) +
                      (slopeText[0] == '-' ? "" : "+") + slopeText + "*V" + Num(a));
    // One log line stands for both vectors and carries the number of the errors, the second one
    // made.
    AppendToLog(p, "V " + Num(err.oznaka_tabele) + " LINREG " + Num(a) + " " + Num(b) + SizeText(n));
  } else {
    ReportLine(p, "Linear Regression cannot be computed!");
  }
  EndReport(p);
  return result;
}

// Makes a radius vector and an angle vector in degrees from x and y. With denormalize, the
// coordinates are first taken back from a picture centred at (0.5, 0.5) with half-width 0.4 and y
// pointing down: (0.5, 0.1) becomes (0, 1), with radius 1.
void CartesianToPolarVectors(Program& p, const vec& x, const vec& y, bool denormalize) {
  const int n = x.dimen, m = std::min(n, y.dimen);
  const int a = x.oznaka_tabele, b = y.oznaka_tabele;
  const double* px = x.p.data();
  const double* py = y.p.data();
  vec& radius = NewResultVector(p, n);
  vec& angle = NewResultVector(p, n);
  for (int i = 1; i <= m; ++i) {
    double u = px[i], w = py[i];
    if (denormalize) {
      u = (u - 0.5) / 0.4;
      w = -((w - 0.5) / 0.4);
    }
    radius.p[size_t(i)] = NotNaN(std::sqrt(u * u + w * w));
    angle.p[size_t(i)] = NotNaN(PolarAngle(w, u) * 180 / kPi);
  }
  const std::string pre = denormalize ? "Denormalized " : "";
  const std::string of = " of V" + Num(a) + "(x) and V" + Num(b) + "(y)" + SizeText(n);
  radius.vsebina = Num(radius.oznaka_tabele) + ". " + pre + "Polar radius" + of;
  angle.vsebina = Num(angle.oznaka_tabele) + ". " + pre + "Polar angle in degrees" + of;
  AppendToLog(p, "V " + Num(angle.oznaka_tabele) + (denormalize ? " CARTPOLN " : " CARTPOL ") + Num(a) + " " + Num(b) +
                     SizeText(n));
}

// Makes x and y from a radius and an angle in degrees. With normalize, the largest radius is
// scaled to 0.4 around the centre (0.5, 0.5) and y is turned downwards: if the largest radius is
// 2, the point with radius 2 at 90 degrees goes to (0.5, 0.1). Denormalizing that point gives
// radius 1, as the original scale is not kept.
void PolarToCartesianVectors(Program& p, const vec& radius, const vec& angle, bool normalize) {
  const int n = radius.dimen, m = std::min(n, angle.dimen);
  const int a = radius.oznaka_tabele, b = angle.oznaka_tabele;
  const double* r = radius.p.data();
  const double* t = angle.p.data();
  double scale = 1, shift = 0;
  if (normalize) {
    double rmax = -InfiniteReal;
    for (int i = 1; i <= n; ++i)
      if (r[i] > rmax) rmax = r[i];
    // Keeps the scale finite and positive when no radius exceeds zero; a zero radius then lands
    // exactly on the centre.
    if (rmax <= 0) rmax = 0.00001;
    scale = 0.4 / rmax;
    shift = 0.5;
  }
  vec& vx = NewResultVector(p, n);
  vec& vy = NewResultVector(p, n);
  for (int i = 1; i <= m; ++i) {
    const double theta = t[i] * kPi / 180;
    if (normalize) {
      vx.p[size_t(i)] = NotNaN(scale * r[i] * std::cos(theta) + shift);
      vy.p[size_t(i)] = NotNaN(-scale * r[i] * std::sin(theta) + shift);
    } else {
      vx.p[size_t(i)] = NotNaN(r[i] * std::cos(theta));
      vy.p[size_t(i)] = NotNaN(r[i] * std::sin(theta));
    }
  }
  const std::string pre = normalize ? "Normalized " : "";
  const std::string of = " of V" + Num(a) + "(radious) and V" + Num(b) + "(angle in degrees)" + SizeText(n);
  vx.vsebina = Num(vx.oznaka_tabele) + ". " + pre + "x-coordinate" + of;
  vy.vsebina = Num(vy.oznaka_tabele) + ". " + pre + "y-coordinate" + of;
  AppendToLog(p, "V " + Num(vy.oznaka_tabele) + (normalize ? " POLCARTN " : " POLCART ") + Num(a) + " " + Num(b) +
                     SizeText(n));
}

// ---------------------------------------------------------------- classifiers

void ClassifyVectorByThresholds(const vec& v, std::vector<int>& classes, int n, const std::string& thresholds) {
  // The thresholds in the order of the text; a value's class is 1 + the index of the last one below it.
  std::vector<double> t;
  // Reading ends at the first token that is empty or not a number, so thresholds after it are
  // ignored. With no threshold read, each value gets class 1.
  int pos = 1;
  for (;;) {
    const std::string token = ScanQuotedSignedToken(thresholds, pos);
    double x;
    if (token.empty() || !TryTextToReal(token, x)) break;
    t.push_back(x);
  }
  // Sorted by value: the thresholds below a value are a prefix; latest[c] is the largest index (1-based)
  // among the c smallest thresholds.
  std::vector<std::pair<double, int>> sorted(t.size());
  for (size_t j = 0; j < t.size(); ++j) sorted[j] = {t[j], int(j) + 1};
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> values(sorted.size());
  std::vector<int> latest(sorted.size() + 1, 0);
  // A running maximum of original positions, so each value needs one binary search instead of a
  // pass over the thresholds. Thresholds 5, 2, 8 sort to 2, 5, 8 with positions 2, 1, 3, giving
  // latest = 0, 2, 2, 3.
  for (size_t c = 0; c < sorted.size(); ++c) {
    values[c] = sorted[c].first;
    latest[c + 1] = std::max(latest[c], sorted[c].second);
  }
  for (int i = 1; i <= n; ++i) {
    const double x = v.p[size_t(i)];
    // lower_bound counts the thresholds strictly below x, so a value equal to a threshold does not
    // pass it. With 5, 2, 8 the value 6 has two below it, latest[2] = 2, and gets class 3; the
    // value 1 gets class 1.
    const size_t below = size_t(std::lower_bound(values.begin(), values.end(), x) - values.begin());
    classes[size_t(i)] = latest[below] + 1;
  }
}

// Class 1 holds the values up to first; class k + 1 holds those above first + (k - 1) * step and
// up to first + k * step. With first 0 and step 10, the value 25 gives k = 3 and class 4, while 20
// falls in class 3.
bool ClassifyVectorByIntervals(Core& p, const vec& v, std::vector<int>& classes, int n, double first, double step) {
  // The negated comparison also catches a NaN step, which "step <= 0" would let through.
  if (!(step > 0) || !std::isfinite(step)) {
    ShowWarning(p.dialogs, "Step must be greater than 0!");
    return false;
  }
  if (!std::isfinite(first)) {
    ShowWarning(p.dialogs, "First threshold must be a number!");
    return false;
  }
  // k = b - 1 runs over 0..kMax, so that b fits in 32 bits.
  constexpr int64_t kMax = int64_t(INT_MAX) - 1;
  auto bound = [first, step](int64_t k) { return first + double(k) * step; };
  const double top = bound(kMax);
  // The values are checked in a pass of their own, so a refusal leaves classes untouched. The test
  // against top also guarantees that the search below has a k whose bound reaches x.
  for (int i = 1; i <= n; ++i) {
    const double x = v.p[size_t(i)];
    if (std::isnan(x)) {
      ShowWarning(p.dialogs, "Vector holds a value that is not a number!");
      return false;
    }
    if (x > top) {
      ShowWarning(p.dialogs, "Vector value " + RealToText(x, 0, 4).substr(0, 40) +
                                 " is too far above the first threshold: its class number would exceed 2147483647!");
      return false;
    }
  }
  for (int i = 1; i <= n; ++i) {
    const double x = v.p[size_t(i)];
    if (x <= first) {
      classes[size_t(i)] = 1;
      continue;
    }
    // The bounds grow with k (rounding keeps the order), so the smallest k with bound(k) >= x is found
    // from the estimate by a few steps, or by halving where rounding makes the estimate far off.
    const double estimate = std::ceil((x - first) / step);
    // The estimate is converted only when it lies in range, because converting an out-of-range
    // double to an integer is undefined; otherwise k starts at the nearer end.
    int64_t k = estimate >= 1 && estimate <= double(kMax) ? int64_t(estimate) : (estimate < 1 ? 1 : kMax);
    // The two loops share one budget of eight steps, which keeps the correction cheap; if it runs
    // out, the test after them sends the value to the halving.
    int steps = 0;
    while (k < kMax && bound(k) < x && steps < 8) ++k, ++steps;
    while (k > 1 && bound(k - 1) >= x && steps < 8) --k, ++steps;
    // Checks that k is the smallest whose bound reaches x. The k > 1 part suffices at the lower
    // end, since x > first already puts bound(0) below x.
    if (bound(k) < x || (k > 1 && bound(k - 1) >= x)) {
      int64_t lo = 1, hi = kMax;  // bound(hi) >= x, bound(0) < x
      while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (bound(mid) >= x)
          hi = mid;
        else
          lo = mid + 1;
      }
      k = lo;
    }
    // k is at most INT_MAX - 1, so adding 1 and narrowing to int cannot overflow.
    classes[size_t(i)] = int(k + 1);
  }
  return true;
}

}  // namespace tulvo
