/*
 * Runs the commands that transform the current network and ties them to the menu items of the main
 * window. A command returns at once without a current network; otherwise it gathers its
 * parameters, settles whether a new network is made, calls the transformation and passes the
 * result to UpdateNetworkCombo with the same choice. The shared state is the current network
 * pointer, which is read again after the transformation because it may then point to another
 * network. Some commands save the old pointer and put it back when there was nothing to do.
 */
#include "mainwindow/transformmenu.h"

#include "mainwindow/unit1.h"
#include "model/netcopy.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/additions.h"
#include "transform/direction.h"
#include "transform/frame.h"
#include "transform/linevalues.h"
#include "transform/removals.h"

namespace tulvo::transformmenu {

namespace {

// Form1 is used without a test, so the main window must exist before a command runs.
MainWindow& Window(Program& p) { return *p.Form1; }
// Returns a reference to the pointer itself: assigning to Current(p) changes the program's current
// network.
Network*& Current(Program& p) { return p.nets.CurrentNetwork; }
bool AskMakeNew(Program& p) { return AskYesNo(p.dialogs, "Make new Network?"); }
void Update(Program& p, bool makeNew) { UpdateNetworkCombo(p, Current(p), Window(p).Relations, makeNew); }
// For commands that do not ask about a new network; their result is always entered as a new one.
void AddToRelations(Program& p) { UpdateNetworkCombo(p, Current(p), Window(p).Relations, true); }

void TransposeOneMode(Program& p) {
  if (!Current(p)) return;
  // A dimen2 above 0 marks a 2-Mode network and 0 a 1-Mode network; TransposeTwoMode makes the
  // opposite test.
  if (Current(p)->dimen2 > 0) {
    ShowWarning(p.dialogs, "Selected network is not a 1-Mode network!");
    return;
  }
  const bool makeNew = AskMakeNew(p);
  TransposeNetwork(p, Current(p), makeNew);
  Update(p, makeNew);
}

void TransposeTwoMode(Program& p) {
  if (!Current(p)) return;
  if (Current(p)->dimen2 == 0) {
    ShowWarning(p.dialogs, "Selected network is not a 2-Mode network!");
    return;
  }
  TransposeTwoModeNetwork(p, Current(p));
  AddToRelations(p);
}

// True removes the edges, false the arcs.
void RemoveAll(Program& p, bool edges) {
  if (!Current(p)) return;
  const bool makeNew = AskMakeNew(p);
  RemoveAllEdgesOrArcs(p, Current(p), makeNew, edges, true);
  Update(p, makeNew);
}

void Triangle(Program& p, bool upper) {
  if (!Current(p)) return;
  const bool makeNew = AskMakeNew(p);
  RemoveTriangle(p, Current(p), makeNew, upper);
  Update(p, makeNew);
}

void AddVertices(Program& p) {
  if (!Current(p)) return;
  int count = 0;
  if (!InputInteger(p.dialogs, "Number of additional vertices", "", count)) return;
  // The list is updated only when the copy reports success.
  if (CopyNetworkAddVertices(p, Current(p), count)) AddToRelations(p);
}

void SourceAndSink(Program& p) {
  if (!Current(p)) return;
  double value = 1;
  if (!InputReal(p.dialogs, "Values on lines to be added", "", value)) return;
  // The pointer is saved because the call works on the current network; if the network is not
  // acyclic, the user is put back on the one they started from.
  Network* kept = Current(p);
  if (AddSourceAndSink(p, Current(p), value)) {
    AddToRelations(p);
  } else {
    Current(p) = kept;
    ShowWarning(p.dialogs, "Network is not acyclic!");
  }
}

void DefaultLabels(Program& p) {
  if (!Current(p) || !Current(p)->HasVertexData()) return;
  const bool makeNew = AskMakeNew(p);
  SetDefaultVertexLabels(p, makeNew);
  Update(p, makeNew);
}

void ValuesToLabels(Program& p) {
  if (!Current(p)) return;
  LineValuesToLineLabels(p);
  AddToRelations(p);
}

// The menu passes 1 for Input18 and 0 for Output19.
void Siblings(Program& p, int direction) {
  if (!Current(p)) return;
  AddSiblingEdges(p, direction);
  AddToRelations(p);
}

void EdgesArcs(Program& p) {
  if (!Current(p)) return;
  const bool makeNew = AskMakeNew(p);
  EdgesToArcs(p, Current(p), makeNew);
  Update(p, makeNew);
}

void SortAroundVertices(Program& p) {
  if (!Current(p)) return;
  // The question comes before BeginReport, so no dialog interrupts an open report. EndReport must
  // follow the sorting on the same path.
  const bool makeNew = AskMakeNew(p);
  BeginReport(p, "Sorting lines around vertices");
  SortLinesAroundVertices(p, makeNew, true, true);
  EndReport(p);
  Update(p, makeNew);
}

// Order 1 sorts ascending and 2 descending, the same coding as in KeepExtremeLinesCommand.
void SortByValue(Program& p, int order) {
  if (!Current(p)) return;
  const bool makeNew = AskMakeNew(p);
  BeginReport(p, order == 1 ? "Sorting lines - in ascending order of line values"
                            : "Sorting lines - in descending order of line values");
  SortLinesByValue(p, makeNew, order);
  EndReport(p);
  Update(p, makeNew);
}

}  // namespace

// Serves the menu items and, with interactive false, ArcsToEdgesAllCommand. The mode runs from 1
// to 5: sum, number, minimum, maximum, single line.
void RemoveMultipleLinesCommand(Program& p, int mode, bool interactive) {
  if (!Current(p)) return;
  Network* kept = Current(p);
  // Without interaction the question is skipped and the lines are removed with makeNew false.
  const bool makeNew = interactive && AskMakeNew(p);
  const bool found = RemoveLoopsOrMultipleLines(p, Current(p), makeNew, false, mode, true);
  if (found && interactive) {
    Update(p, makeNew);
    return;
  }
  // Reached when nothing was found, or when the caller is not interactive and does its own update.
  // In both cases the current network is the one from before the call.
  Current(p) = kept;
  if (!found) p.dialogs.Information("No multiple lines!");
}

void RemoveLoopsCommand(Program& p) {
  if (!Current(p)) return;
  Network* kept = Current(p);
  const bool makeNew = AskMakeNew(p);
  // The first true selects loops in place of multiple lines. On a false result the saved pointer
  // is restored below and the list is not updated.
  if (RemoveLoopsOrMultipleLines(p, Current(p), makeNew, true, SumValues, true)) {
    Update(p, makeNew);
    return;
  }
  Current(p) = kept;
  p.dialogs.Information("No loops!");
}

void RemoveLinesByThresholdCommand(Program& p, bool low) {
  if (!Current(p)) return;
  double threshold = 0;
  if (!InputReal(p.dialogs, std::string("Remove lines with ") + (low ? "low" : "high") + " values",
                 "Input threshold value:", threshold))
    return;
  const bool makeNew = AskYesNo(p.dialogs, "Make new network?");
  // The threshold becomes one end of an interval whose other end is open: 2.5 gives -InfiniteReal
  // to 2.5 for low values and 2.5 to InfiniteReal for high ones.
  if (low)
    RemoveLinesByValue(p, makeNew, -InfiniteReal, threshold);
  else
    RemoveLinesByValue(p, makeNew, threshold, InfiniteReal);
  Update(p, makeNew);
}

void RemoveLinesWithinIntervalCommand(Program& p) {
  if (!Current(p)) return;
  const std::string caption = "Remove interval of lines";
  double lower = 0;
  if (!InputReal(p.dialogs, caption, "Input lower limit:", lower)) return;
  // The upper limit starts equal to the lower one, so accepting the proposed value repeats the
  // question. Only a strictly greater number ends the loop, and cancelling leaves the network
  // untouched.
  double upper = lower;
  do {
    if (!InputReal(p.dialogs, caption, "Input upper limit: (>" + RealToText(lower, 0, 4) + ")", upper)) return;
  } while (!(upper > lower));
  const bool makeNew = AskYesNo(p.dialogs, "Make new network?");
  RemoveLinesByValue(p, makeNew, lower, upper);
  Update(p, makeNew);
}

void KeepExtremeLinesCommand(Program& p, int order) {
  if (!Current(p)) return;
  int k = 0;
  const bool lowest = order == 1;
  if (!InputIntegerInRange(p.dialogs, lowest ? "Sort and keep k lowest lines" : "Sort and keep k highest lines",
                           lowest ? "How many lowest output arcs to keep, 0 - keep all"
                                  : "How many highest output arcs to keep, 0 - keep all",
                           k, 0, InfiniteInt))
    return;
  const bool makeNew = AskMakeNew(p);
  // A false result means that the network is not directed; the list is then not updated. The
  // checked menu item is read at the moment of the command.
  if (KeepExtremeLinesAroundVertices(p, makeNew, k, order, Window(p).Keeplineswithvaluesequaltothekthvalue1.Checked()))
    Update(p, makeNew);
  else
    ShowWarning(p.dialogs, "Network must be directed!");
}

void ArcsToEdgesAllCommand(Program& p) {
  if (!Current(p)) return;
  // The number is taken before the conversion, since afterwards the current network may be a
  // different one and the title must name the source.
  const int old = Current(p)->oznaka_tabele;
  const bool makeNew = AskMakeNew(p);
  ArcsToEdges(p, Current(p), makeNew);
  int k = 0;
  // The conversion is already done here, so cancelling or answering 0 only keeps the multiple
  // lines. The final update runs either way.
  if (InputIntegerInRange(p.dialogs, "Remove multiple lines?", "0-No, 1-Sum, 2-Number, 3-Min, 4-Max, 5-Single", k,
                          0, 5) &&
      k >= 1) {
    RemoveMultipleLinesCommand(p, k, false);
    static const char* const kWords[] = {"SUM", "NUM", "MIN", "MAX", "Single"};
    Network& net = *Current(p);
    // The answers start at 1 and the words at 0. Answer 3 for network 4 with 120 vertices, stored
    // as number 7, gives "7. Symmetrizing (MIN) of N4 (120)".
    net.vsebina = IntToText(net.oznaka_tabele) + ". Symmetrizing (" + kWords[k - 1] + ") of N" + IntToText(old) +
                  " (" + IntToText(net.dimen) + ")";
  }
  Update(p, makeNew);
}

// Mode 1 sums the two values, 2 takes the minimum and 3 the maximum.
void BidirectedToEdgesCommand(Program& p, int mode) {
  if (!Current(p)) return;
  const bool makeNew = AskMakeNew(p);
  BidirectedArcsToEdges(p, Current(p), makeNew, mode, true);
  Update(p, makeNew);
}

// The coding differs from BidirectedToEdgesCommand: here 1 is the maximum and 2 the minimum.
void BidirectedToOneArcCommand(Program& p, int mode) {
  if (!Current(p)) return;
  const bool makeNew = MakeNewAboveLimit(p, *Current(p));
  if (BidirectedArcsToOneArc(p, Current(p), makeNew, mode)) Update(p, makeNew);
}

// Works in two passes over the kind: the first asks for a constant where one is needed, the second
// applies the operation. A new kind that takes a constant needs a case in both.
void LineValuesCommand(Program& p, LineValueCommand kind) {
  if (!Current(p)) return;
  using K = LineValueCommand;
  double c = 0;
  bool asked = true;
  switch (kind) {
    // The constant is preset to 1, which leaves the values unchanged if accepted; Power does the
    // same with its exponent.
    case K::Multiply: c = 1; asked = InputReal(p.dialogs, "Multiply line values by", "", c); break;
    case K::AddConstant: asked = InputReal(p.dialogs, "Constant to add to line values", "", c); break;
    case K::MinConstant: asked = InputReal(p.dialogs, "Input Constant", "Minimum of Line Value and Constant", c); break;
    case K::MaxConstant: asked = InputReal(p.dialogs, "Input Constant", "Maximum of Line Value and Constant", c); break;
    case K::Power: c = 1; asked = InputReal(p.dialogs, "Power", "Exponent", c); break;
    default: break;
  }
  if (!asked) return;
  const int f = MakeNewAboveLimit(p, *Current(p)) ? 1 : 0;
  // Only Exp, Ln and Power report whether they succeeded. After a false result the list is not
  // updated; the other kinds count as done.
  bool done = true;
  switch (kind) {
    case K::Multiply: MultiplyLineValues(p, c, f); break;
    case K::AddConstant: AddConstantToLineValues(p, c, f); break;
    case K::MinConstant: MinConstantLineValues(p, c, f); break;
    case K::MaxConstant: MaxConstantLineValues(p, c, f); break;
    case K::Absolute: AbsLineValues(p, f); break;
    case K::AbsoluteSqrt: SqrtAbsLineValues(p, f); break;
    case K::Truncate: TruncateLineValues(p, f); break;
    case K::Exp: done = ExpLineValues(p, f); break;
    case K::Ln: done = LnLineValues(p, f); break;
    case K::Power: done = PowerLineValues(p, c, f); break;
    case K::NormalizeSum: NormalizeLineValues(p, "Sum", f); break;
    case K::NormalizeMax: NormalizeLineValues(p, "Max", f); break;
  }
  if (done) Update(p, f == 1);
}

// The handlers keep references to p and w, so both must outlive the menu items. The numbers passed
// here must agree with the codings that the commands expect.
void WireTransformMenu(Program& p, MainWindow& w) {
  using K = LineValueCommand;
  w.N1Mode2.OnClick = [&p] { TransposeOneMode(p); };
  w.N2Mode4.OnClick = [&p] { TransposeTwoMode(p); };
  w.Loops1.OnClick = [&p] { RemoveLoopsCommand(p); };
  w.SumValues1.OnClick = [&p] { RemoveMultipleLinesCommand(p, 1, true); };
  w.DonotSum1.OnClick = [&p] { RemoveMultipleLinesCommand(p, 2, true); };
  w.Min1.OnClick = [&p] { RemoveMultipleLinesCommand(p, 3, true); };
  w.Max2.OnClick = [&p] { RemoveMultipleLinesCommand(p, 4, true); };
  w.SingleLine1.OnClick = [&p] { RemoveMultipleLinesCommand(p, 5, true); };
  w.Edges1.OnClick = [&p] { RemoveAll(p, true); };
  w.Arcs1.OnClick = [&p] { RemoveAll(p, false); };
  w.lowerthan1.OnClick = [&p] { RemoveLinesByThresholdCommand(p, true); };
  w.higherthan1.OnClick = [&p] { RemoveLinesByThresholdCommand(p, false); };
  w.withininterval1.OnClick = [&p] { RemoveLinesWithinIntervalCommand(p); };
  w.Upper1.OnClick = [&p] { Triangle(p, true); };
  w.Lower1.OnClick = [&p] { Triangle(p, false); };
  w.Ascending1.OnClick = [&p] { KeepExtremeLinesCommand(p, 1); };
  w.Descending1.OnClick = [&p] { KeepExtremeLinesCommand(p, 2); };
  // Only flips the check mark; the setting takes effect the next time KeepExtremeLinesCommand
  // runs.
  w.Keeplineswithvaluesequaltothekthvalue1.OnClick = [&w] {
    w.Keeplineswithvaluesequaltothekthvalue1.SetChecked(!w.Keeplineswithvaluesequaltothekthvalue1.Checked());
  };
  w.CopyEnlarge1.OnClick = [&p] { AddVertices(p); };
  w.Addsourcesink1.OnClick = [&p] { SourceAndSink(p); };
  w.StandardVertexLabels1.OnClick = [&p] { DefaultLabels(p); };
  w.PutLineValuestoLabels1.OnClick = [&p] { ValuesToLabels(p); };
  w.Input18.OnClick = [&p] { Siblings(p, 1); };
  w.Output19.OnClick = [&p] { Siblings(p, 0); };
  w.EdgesArcs1.OnClick = [&p] { EdgesArcs(p); };
  w.All6.OnClick = [&p] { ArcsToEdgesAllCommand(p); };
  w.SumValues2.OnClick = [&p] { BidirectedToEdgesCommand(p, 1); };
  w.MinValue1.OnClick = [&p] { BidirectedToEdgesCommand(p, 2); };
  w.MaxValue1.OnClick = [&p] { BidirectedToEdgesCommand(p, 3); };
  w.MaxValue2.OnClick = [&p] { BidirectedToOneArcCommand(p, 1); };
  w.MinValue2.OnClick = [&p] { BidirectedToOneArcCommand(p, 2); };
  w.Multiplyby2.OnClick = [&p] { LineValuesCommand(p, K::Multiply); };
  w.AddConstant1.OnClick = [&p] { LineValuesCommand(p, K::AddConstant); };
  w.Min6.OnClick = [&p] { LineValuesCommand(p, K::MinConstant); };
  w.Max7.OnClick = [&p] { LineValuesCommand(p, K::MaxConstant); };
  w.Absolute1.OnClick = [&p] { LineValuesCommand(p, K::Absolute); };
  w.AbsoluteSqrt1.OnClick = [&p] { LineValuesCommand(p, K::AbsoluteSqrt); };
  w.Truncate2.OnClick = [&p] { LineValuesCommand(p, K::Truncate); };
  w.Exp2.OnClick = [&p] { LineValuesCommand(p, K::Exp); };
  w.Ln2.OnClick = [&p] { LineValuesCommand(p, K::Ln); };
  w.Power2.OnClick = [&p] { LineValuesCommand(p, K::Power); };
  w.Sum3.OnClick = [&p] { LineValuesCommand(p, K::NormalizeSum); };
  w.Max5.OnClick = [&p] { LineValuesCommand(p, K::NormalizeMax); };
  w.AroundVertices1.OnClick = [&p] { SortAroundVertices(p); };
  w.Asc1.OnClick = [&p] { SortByValue(p, 1); };
  w.Desc1.OnClick = [&p] { SortByValue(p, 2); };
}

}  // namespace tulvo::transformmenu
