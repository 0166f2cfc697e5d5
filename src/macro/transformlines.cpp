/*
 * Carries out the macro lines that change a network or its line values. There are two ways to
 * decide between changing the network and making a new one: the earlier rows compare the head
 * number with the network operand, and the line-value rows read a flag at the end of the line. The
 * small templates do the mapping and the shared reading, then run the transform given as a lambda,
 * which may scan further operands itself. Transforms may replace the current network, so some
 * routines remember the mapped one and put it back after a failure.
 */
#include "macro/transformlines.h"

#include <string>

#include "macro/interpreters.h"
#include "model/netcopy.h"
#include "model/prompts.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/additions.h"
#include "transform/direction.h"
#include "transform/linevalues.h"
#include "transform/removals.h"

namespace tulvo {

namespace {

// Returned by reference so that a transform can replace the current network and a routine here can
// restore it.
Network*& Current(MacroLine& m) { return m.p.nets.CurrentNetwork; }

// Reads and maps the network operand; makeNew: the recording made a new network, its number (the head)
// differs from the operand's as written.
bool MapWithNewTest(MacroLine& m, bool& makeNew) {
  // Example: head 5 with operand 2 means that a new network was recorded, and head 2 with operand
  // 2 means a change in place. The test uses the number as written, before Map applies the run's
  // start count to it.
  const int written = m.Integer();
  makeNew = m.HeadNumber() != written;
  return m.Map('N', written, m.run.NetworkStart) != 0;
}

// The new-network flag of the line-value rows: the low byte of the last operand.
int ReadFlag(MacroLine& m) { return MacroInteger(ScanQuotedToken(m.line, m.pos)) & 0xFF; }
double ReadSigned(MacroLine& m) { return MacroReal(m.SignedToken()); }
double ReadSpaced(MacroLine& m) { return MacroReal(ScanSpaceToken(m.line, m.pos)); }

// While a macro is played from Macro > Play the value read is offered in a question; false on Cancel.
bool AskWhilePlaying(MacroLine& m, const std::string& caption, const std::string& prompt, double& value) {
  // Outside play this is true at once and the value stays as read. During play the answer replaces
  // it.
  return !m.p.state.MacroPlaying || InputReal(m.p.dialogs, caption, prompt, value);
}

// For a keyword whose ending selects no mode: shows the whole line and fails it.
bool Unknown(MacroLine& m) {
  m.p.dialogs.Information("Unknown command: " + m.line);
  return false;
}

bool Simplify(MacroLine& m, bool loops, int mode) {
  bool makeNew;
  if (!MapWithNewTest(m, makeNew)) return false;
  // Remembered after the mapping and before the transform, which may make its copy current. It is
  // needed to go back when that copy turns out to be useless.
  Network* mapped = Current(m);
  // When the change is made in place, finding nothing counts as success, since no later number
  // depends on it.
  const bool found = RemoveLoopsOrMultipleLines(m.p, Current(m), makeNew, loops, mode, true);
  // A copy that found nothing is gone again: later lines must not refer to it. The run stops with the
  // menu's message, so that it says why.
  if (!found && makeNew) {
    Current(m) = mapped;
    m.p.dialogs.Information(loops ? "No loops!" : "No multiple lines!");
    return false;
  }
  return true;
}

// The lambda runs only after the network has been mapped, so whatever it scans follows the network
// operand. Its result is not used: a row built on this succeeds once the mapping does.
template <class F>
bool WithNewTest(MacroLine& m, F&& call) {
  bool makeNew;
  if (!MapWithNewTest(m, makeNew)) return false;
  call(makeNew);
  return true;
}

}  // namespace

bool MacroTranspose(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { TransposeNetwork(m.p, Current(m), makeNew); });
}
bool MacroDefaultLabels(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { SetDefaultVertexLabels(m.p, makeNew); });
}
bool MacroEdgesToArcs(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { EdgesToArcs(m.p, Current(m), makeNew); });
}
bool MacroArcsToEdges(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { ArcsToEdges(m.p, Current(m), makeNew); });
}
// The five rows for multiple lines differ only in how the values of merged lines are combined. The
// loops row goes the same way with loops set to true.
bool MacroSimplifySum(MacroLine& m) { return Simplify(m, false, SumValues); }
bool MacroSimplifyNumber(MacroLine& m) { return Simplify(m, false, NumberOfLines); }
bool MacroSimplifyMin(MacroLine& m) { return Simplify(m, false, MinValue); }
bool MacroSimplifyMax(MacroLine& m) { return Simplify(m, false, MaxValue); }
bool MacroSimplifySingle(MacroLine& m) { return Simplify(m, false, SingleLine); }
bool MacroDeleteLoops(MacroLine& m) { return Simplify(m, true, SumValues); }

bool MacroBidirectedToEdges(MacroLine& m) {
  // Characters 6 to 8 of the keyword choose the mode. The keyword must have at least five
  // characters, or substr throws.
  const std::string suffix = m.keyword.substr(5, 3);
  const int mode = suffix == "SUM" ? 1 : suffix == "MIN" ? 2 : suffix == "MAX" ? 3 : 0;
  // Tested before the mapping, so an unknown ending leaves the current network as it was.
  if (mode == 0) return Unknown(m);
  return WithNewTest(m, [&](bool makeNew) { BidirectedArcsToEdges(m.p, Current(m), makeNew, mode, true); });
}

bool MacroBidirectedToOneArc(MacroLine& m) {
  // BATOAMAX is what the transform writes; BATOA45MAX is read as well.
  const std::string suffix = m.keyword.substr(5);
  // The mode numbers differ from those of the edges row above: MAX is 1 here and 3 there, while
  // MIN is 2 in both. BATOAMAX leaves the suffix MAX and BATOA45MAX leaves 45MAX, and both give
  // mode 1.
  int mode = 0;
  if (suffix.substr(0, 3) == "MIN")
    mode = 2;
  else if (suffix.substr(0, 3) == "MAX" || suffix == "45MAX")
    mode = 1;
  if (mode == 0) return Unknown(m);
  bool makeNew;
  if (!MapWithNewTest(m, makeNew)) return false;
  // Written out instead of using WithNewTest because the result of this transform decides the
  // line.
  return BidirectedArcsToOneArc(m.p, Current(m), makeNew, mode);
}

// This row and the next share one transform. The first true selects the edges, false the arcs.
bool MacroRemoveEdges(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { RemoveAllEdgesOrArcs(m.p, Current(m), makeNew, true, true); });
}
bool MacroRemoveArcs(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { RemoveAllEdgesOrArcs(m.p, Current(m), makeNew, false, true); });
}
// True selects the upper triangle, false the lower one.
bool MacroRemoveUpper(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { RemoveTriangle(m.p, Current(m), makeNew, true); });
}
bool MacroRemoveLower(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { RemoveTriangle(m.p, Current(m), makeNew, false); });
}
bool MacroSortAroundVertices(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { SortLinesAroundVertices(m.p, makeNew, true, true); });
}
// The last argument is the order: 1 ascending, 2 descending.
bool MacroSortAscending(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { SortLinesByValue(m.p, makeNew, 1); });
}
bool MacroSortDescending(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { SortLinesByValue(m.p, makeNew, 2); });
}

// The three removal rows are one operation on an interval of values. With the limit 3, this row
// removes from minus infinity up to 3 and the next one from 3 up to infinity.
bool MacroRemoveBelow(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { RemoveLinesByValue(m.p, makeNew, -InfiniteReal, ReadSpaced(m)); });
}
bool MacroRemoveAbove(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) { RemoveLinesByValue(m.p, makeNew, ReadSpaced(m), InfiniteReal); });
}
bool MacroRemoveWithin(MacroLine& m) {
  return WithNewTest(m, [&](bool makeNew) {
    // Two separate statements, because two reads inside one call could happen in either order and
    // exchange the limits.
    const double lower = ReadSpaced(m);
    const double upper = ReadSpaced(m);
    RemoveLinesByValue(m.p, makeNew, lower, upper);
  });
}

bool MacroKeepExtremeLines(MacroLine& m) {
  bool makeNew;
  if (!MapWithNewTest(m, makeNew)) return false;
  // Example: "3 1 1" keeps the 3 lowest values around each vertex, with ties. Any order other than
  // 1 is passed on as 2, the highest.
  const int k = m.Integer();
  const int order = m.Integer();
  const bool ties = (m.Integer() & 0xFF) == 1;
  // The order as the transform writes it: 1 the lowest values, 2 the highest. The row is true: a
  // network with edges is refused with the menu's message and the run goes on.
  if (!KeepExtremeLinesAroundVertices(m.p, makeNew, k, order == 1 ? 1 : 2, ties))
    ShowWarning(m.p.dialogs, "Network must be directed!");
  return true;
}

bool MacroTransposeTwoMode(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  TransposeTwoModeNetwork(m.p, Current(m));
  return true;
}

bool MacroValuesToLabels(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  LineValuesToLineLabels(m.p);
  return true;
}

bool MacroSiblingEdges(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  // The eighth character of the keyword gives the direction. A shorter keyword, or another
  // character there, means 0.
  const int direction = m.keyword.size() > 7 && m.keyword[7] == '1' ? 1 : 0;
  AddSiblingEdges(m.p, direction);
  return true;
}

bool MacroSourceAndSink(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const double value = m.Real();
  // Kept so that a failed addition leaves the mapped network current, whatever the transform did
  // to the pointer before it gave up.
  Network* mapped = Current(m);
  if (AddSourceAndSink(m.p, Current(m), value)) return true;
  Current(m) = mapped;
  m.p.dialogs.Information("Cannot add source and sink!");
  return false;
}

bool MacroAddVertices(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  int count = m.Integer();
  // The question comes before the copy, so Cancel fails the line without making a network.
  if (m.p.state.MacroPlaying && !InputInteger(m.p.dialogs, "Number of additional vertices", "", count)) return false;
  return CopyNetworkAddVertices(m.p, Current(m), count);
}

namespace {

// The line-value rows with a constant: network; an optional word skipped; the constant; the flag.
template <class F>
bool WithConstant(MacroLine& m, bool skipWord, const std::string& caption, const std::string& prompt, F&& call) {
  // All operands are read before the question is asked, so the user's answer can change the
  // constant but not the flag. Cancel returns before the transform runs and leaves the line values
  // alone.
  if (!m.MapNetworkOperand()) return false;
  // The word is read only to move the scan past it. Without this the constant would be taken from
  // the wrong place.
  if (skipWord) m.Token();
  double c = ReadSigned(m);
  const int f = ReadFlag(m);
  if (!AskWhilePlaying(m, caption, prompt, c)) return false;
  call(c, f);
  return true;
}

// The lambda's result is the result of the line. Rows whose transform reports nothing return true
// themselves.
template <class F>
bool WithFlag(MacroLine& m, F&& call) {
  if (!m.MapNetworkOperand()) return false;
  return call(ReadFlag(m));
}

}  // namespace

// Multiplying and raising to a power are the rows with a word before the constant. The others have
// the constant straight after the network.
bool MacroMultiplyValues(MacroLine& m) {
  return WithConstant(m, true, "Multiply line values by", "", [&](double c, int f) { MultiplyLineValues(m.p, c, f); });
}
bool MacroAddToValues(MacroLine& m) {
  return WithConstant(m, false, "Constant to add to line values", "",
                      [&](double c, int f) { AddConstantToLineValues(m.p, c, f); });
}
bool MacroMinConstant(MacroLine& m) {
  return WithConstant(m, false, "Input Constant", "Minimum of Line Value and Constant",
                      [&](double c, int f) { MinConstantLineValues(m.p, c, f); });
}
bool MacroMaxConstant(MacroLine& m) {
  return WithConstant(m, false, "Input Constant", "Maximum of Line Value and Constant",
                      [&](double c, int f) { MaxConstantLineValues(m.p, c, f); });
}
bool MacroPowerValues(MacroLine& m) {
  // A refused value does not fail the line.
  return WithConstant(m, true, "Power", "Exponent", [&](double c, int f) { PowerLineValues(m.p, c, f); });
}
bool MacroAbsValues(MacroLine& m) {
  return WithFlag(m, [&](int f) { AbsLineValues(m.p, f); return true; });
}
bool MacroSqrtAbsValues(MacroLine& m) {
  return WithFlag(m, [&](int f) { SqrtAbsLineValues(m.p, f); return true; });
}
bool MacroTruncateValues(MacroLine& m) {
  return WithFlag(m, [&](int f) { TruncateLineValues(m.p, f); return true; });
}
// The exponential and the logarithm can refuse, and their result then fails the line, unlike the
// absolute value, root and truncation rows.
bool MacroExpValues(MacroLine& m) {
  return WithFlag(m, [&](int f) { return ExpLineValues(m.p, f); });
}
bool MacroLnValues(MacroLine& m) {
  return WithFlag(m, [&](int f) { return LnLineValues(m.p, f); });
}
// The two normalizations share one transform, and the word passed to it selects the sum or the
// maximum.
bool MacroNormalizeSum(MacroLine& m) {
  return WithFlag(m, [&](int f) { NormalizeLineValues(m.p, "Sum", f); return true; });
}
bool MacroNormalizeMax(MacroLine& m) {
  return WithFlag(m, [&](int f) { NormalizeLineValues(m.p, "Max", f); return true; });
}

}  // namespace tulvo
