/*
 * Transforms the line values of the current network, or copies them into the line labels. The
 * value operations share one path: checks that can refuse come first, then the network is copied
 * if asked, the values are replaced, and the title and log line are written. Because the checks
 * precede the copy, a refused operation leaves no new network and no changed value.
 */
#include "transform/linevalues.h"

#include <cctype>
#include <cmath>

#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/frame.h"

namespace tulvo {

namespace {

// Four decimals are for the title; the calculation uses the constant unrounded.
std::string Constant(double c) { return RealToText(c, 0, 4); }
// The constant as the logged line carries it.
std::string Logged(double c) { return LogReal(c, 0, 4); }
std::string ValuesFlag(int f) { return IntToText(f); }

// Copies the current network when f = 1 and applies fn to every value; returns the old number.
template <class F>
int ChangeValues(Program& p, int f, F&& fn) {
  const int a = BeginTransform(p, p.nets.CurrentNetwork, f == 1);
  // The current network is looked up again after BeginTransform, which may have put a copy in its
  // place. Each value is changed on its own, so the order of the lines does not matter.
  ForEachLineInPool(*p.nets.CurrentNetwork, [&](LineRef, Line& L) { L.val = fn(L.val); });
  return a;
}

// True when every value passes the test; else the warning and false.
template <class T>
bool AllValues(Program& p, T&& test, const std::string& message) {
  // A network without lines passes, and the warning appears once however many values fail.
  bool ok = true;
  ForEachLineInPool(*p.nets.CurrentNetwork, [&](LineRef, const Line& L) { ok = ok && test(L.val); });
  if (!ok) ShowWarning(p.dialogs, message);
  return ok;
}

// Must run after the values are changed and while the result is still the current network; a is
// the number of the network before the transform.
void Finish(Program& p, int a, const std::string& before, const std::string& after, const std::string& keyword,
            const std::string& operands) {
  Network& net = *p.nets.CurrentNetwork;
  SetTransformTitle(net, a, before, after);
  LogTransform(p, net, keyword, a, operands);
}

}  // namespace

void MultiplyLineValues(Program& p, double c, int f) {
  const int a = ChangeValues(p, f, [c](double v) { return v * c; });
  Finish(p, a, "Multiplying lines of N", " by " + Constant(c), "MULLINVAL", " by " + Logged(c) + " " + ValuesFlag(f));
}

void AddConstantToLineValues(Program& p, double c, int f) {
  const int a = ChangeValues(p, f, [c](double v) { return v + c; });
  Finish(p, a, "Adding constant " + Constant(c) + " to line values of N", "", "ADDLINVAL",
         " " + Logged(c) + " " + ValuesFlag(f));
}

// Caps the values from above: with c = 5, 7 becomes 5 and 3 stays 3.
void MinConstantLineValues(Program& p, double c, int f) {
  const int a = ChangeValues(p, f, [c](double v) { return v > c ? c : v; });
  Finish(p, a, "Minimum of line value and constant " + Constant(c) + " of N", "", "MINCONSTLINVAL",
         " " + Logged(c) + " " + ValuesFlag(f));
}

// Raises the values to at least c: with c = 5, 3 becomes 5 and 7 stays 7.
void MaxConstantLineValues(Program& p, double c, int f) {
  const int a = ChangeValues(p, f, [c](double v) { return c > v ? c : v; });
  Finish(p, a, "Maximum of line value and constant " + Constant(c) + " of N", "", "MAXCONSTLINVAL",
         " " + Logged(c) + " " + ValuesFlag(f));
}

void AbsLineValues(Program& p, int f) {
  const int a = ChangeValues(p, f, [](double v) { return std::fabs(v); });
  Finish(p, a, "Absolute line values of N", "", "ABSLINVAL", " " + ValuesFlag(f));
}

// The absolute value keeps the root defined for negative values: -9 gives 3.
void SqrtAbsLineValues(Program& p, int f) {
  const int a = ChangeValues(p, f, [](double v) { return std::sqrt(std::fabs(v)); });
  Finish(p, a, "Square root of absolute line values of N", "", "ABSSQRTLINVAL", " " + ValuesFlag(f));
}

// Cuts towards zero, so 2.7 gives 2 and -2.7 gives -2.
void TruncateLineValues(Program& p, int f) {
  const int a = ChangeValues(p, f, [](double v) { return std::trunc(v); });
  Finish(p, a, "Truncating line values of N", "", "TRUNCLINVAL", " " + ValuesFlag(f));
}

bool ExpLineValues(Program& p, int f) {
  // Exactly 25 is accepted, so no result exceeds e to the 25th, about 7.2e10.
  if (!AllValues(p, [](double v) { return v <= 25; }, "Line values must be smaller than 25!")) return false;
  const int a = ChangeValues(p, f, [](double v) { return std::exp(v); });
  Finish(p, a, "Exponential line values of N", "", "EXPLINVAL", " " + ValuesFlag(f));
  return true;
}

bool LnLineValues(Program& p, int f) {
  // Zero would give minus infinity and a negative value no number at all, so one such value
  // refuses the whole operation.
  if (!AllValues(p, [](double v) { return v > 0; }, "Line values must be positive!")) return false;
  const int a = ChangeValues(p, f, [](double v) { return std::log(v); });
  Finish(p, a, "Natural Logarithm of line values of N", "", "LNLINVAL", " " + ValuesFlag(f));
  return true;
}

bool PowerLineValues(Program& p, double exponent, int f) {
  if (!AllValues(p, [](double v) { return v > 0; }, "Line values must be positive!")) return false;
  // Needs the positive check before it, since it takes logarithms. It bounds the result as in
  // ExpLineValues: for a value of 10, exponent 10 gives 23.03 and passes, while 11 gives 25.33 and
  // is refused.
  if (!AllValues(p, [exponent](double v) { return exponent * std::log(v) <= 25; },
                 "Line value or exponent too large!"))
    return false;
  const int a = ChangeValues(p, f, [exponent](double v) { return std::exp(exponent * std::log(v)); });
  Finish(p, a, "Power (" + RealToText(exponent, 0, 3) + ") of line values of N", "", "POWERLINVAL",
         " to " + Logged(exponent) + " " + ValuesFlag(f));
  return true;
}

// Divides by the sum for the kind "Sum" and by the largest value for any other kind. Values 2, 3
// and 5 become 0.2, 0.3 and 0.5 by their sum.
void NormalizeLineValues(Program& p, const std::string& kind, int f) {
  const int a = BeginTransform(p, p.nets.CurrentNetwork, f == 1);
  Network& net = *p.nets.CurrentNetwork;
  double s;
  if (kind == "Sum") {
    s = 0;
    // Rounding makes a floating-point sum depend on the order of adding, and here that is the list
    // order; the maximum below does not depend on it.
    ForEachLine(net, [&](LineRef, const Line& L) { s += L.val; });
    if (s == 0) ShowWarning(p.dialogs, "Sum of line values is 0!");
  } else {
    s = -InfiniteReal;
    ForEachLineInPool(net, [&](LineRef, const Line& L) {
      if (L.val > s) s = L.val;
    });
    if (s == 0) ShowWarning(p.dialogs, "Max line value is 0!");
  }
  const double xDivZero = p.state.XDivZeroResult, zeroDivZero = p.state.ZeroDivZeroResult;
  ForEachLineInPool(net, [&](LineRef, Line& L) {
    // A zero divisor only warns, and the program's settings supply the results: values 2, -2 and 0
    // sum to 0, so the first two get xDivZero and the last zeroDivZero.
    if (s != 0)
      L.val = L.val / s;
    else
      L.val = L.val != 0 ? xDivZero : zeroDivZero;
  });
  std::string upper = kind;
  // The cast matters because toupper is undefined for negative char values. "Sum" gives the
  // keyword NORSUMLINVAL.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  Finish(p, a, "Normalize line values of N", " according to their " + kind, "NOR" + upper + "LINVAL",
         " " + ValuesFlag(f));
}

// Puts the value into a label as its quoted " l " text. Without such a part it is appended: label
// a with value 3 becomes a l "3".
std::string LabelWithValue(const std::string& label, const std::string& value) {
  const size_t at = label.find(" l ");
  if (at == std::string::npos) return label + " l \"" + value + "\"";
  std::string out = label.substr(0, at + 3) + "\"" + value + "\"";
  // The word or quoted text that followed " l " is replaced; at most 300 characters of the rest follow.
  int pos = int(at) + 4;
  ScanQuotedToken(label, pos);
  // The scan position counts from 1, the string index from 0.
  size_t i = size_t(pos - 1);
  for (int chars = 0; i < label.size() && chars < 300; ++chars) {
    // Whole UTF-8 characters are counted and copied, so the limit never cuts one in half.
    const size_t len = Utf8CharLength(label, i);
    out.append(label, i, len);
    i += len;
  }
  return out;
}

void LineValuesToLineLabels(Program& p) {
  // This reference is taken before the copy becomes current, since the lines are still read from
  // the old network below.
  Network& old = *p.nets.CurrentNetwork;
  const int a = old.oznaka_tabele;
  CopyNetwork(p.nets, p.nets.CurrentNetwork, 0, false);
  Network& t = *p.nets.CurrentNetwork;
  LabelPool& pool = p.nets.LineLabelPool;
  // Into a network without lines, in list order and linked in one pass at the end: the lists that
  // adding them one by one gives. Labels are shared with an equal text in the pool, as for a mark of 1.
  t.ReserveLines(old.LineCount());
  ForEachLine(old, [&](LineRef, const Line& L) {
    std::string text = LabelWithValue(pool.Text(L.opis), RealToText(L.val, 0, p.state.DecimalPlaces));
    uint32_t node = pool.Find(text);
    // Find gives 0 when the pool holds no equal text.
    if (!node) node = pool.Add(std::move(text));
    int tail, head;
    GetArcEnds(L, tail, head);
    AppendUnlinkedLine(t, tail, head, 1, L.nnum, L.val, L.edge, node);
  });
  LinkVertexListsInListOrder(t);
  SetTransformTitle(t, a, "Line Values of N", " used as Line Labels");
  LogTransform(p, t, "VALTOLAB", a);
}

}  // namespace tulvo
