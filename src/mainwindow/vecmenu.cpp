/*
 * Turns clicks on the vector menu items into calls of the commands that do the computing. A
 * handler tests the current network or vector, asks for missing numbers or choices, runs the
 * command and then puts the result into a selector of the main window. Handlers and commands share
 * state through the Program: the current objects, and the direction mode that must be set before a
 * neighbour command runs. The order test, ask, run, show matters, because the show helpers use the
 * current object without testing it.
 */
#include "mainwindow/vecmenu.h"

#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/vector.h"
#include "partitions/veccommands.h"
#include "partitions/vecnetwork.h"
#include "run/program.h"
#include "transform/frame.h"

namespace tulvo::vecmenu {

namespace {

// The accessors read the Program afresh at each call, so after a command they give the object that
// is current then. Form1 is dereferenced here and must be set before a handler runs.
MainWindow& Window(Program& p) { return *p.Form1; }
Network* Net(Program& p) { return p.nets.CurrentNetwork; }
vec* Vec(Program& p) { return p.Vectors.CurrentVector; }
// The second vector has no pointer of its own: it is known by the title shown in the Drugivekt
// selector, and the operations receive that text.
const std::string& SecondTitle(Program& p) { return Window(p).Drugivekt.Text(); }

// Needs a current vector, as its title is read without a null test. Callers run it after testing
// the vector or after a command that reported success.
void ShowVector(Program& p) { AddTitleToSelector(Window(p).Vector, Vec(p)->vsebina); }
// Fills the selector anew instead of adding one title, for commands that can leave more than one
// new vector.
void RefillVectors(Program& p) { FillVectorCombo(p, p.Vectors.CurrentVector, Window(p).Vector); }
void AddNetwork(Program& p) { UpdateNetworkCombo(p, p.nets.CurrentNetwork, Window(p).Relations, true); }
// makeNew has to be the same flag that was given to the command before, so that the selector is
// told about the change that really took place.
void UpdateNetwork(Program& p, bool makeNew) {
  UpdateNetworkCombo(p, p.nets.CurrentNetwork, Window(p).Relations, makeNew);
}

int DefaultDimension(Program& p) { return Net(p) ? Net(p)->dimen : 1; }

// A network and a vector of its size, else the warning.
bool EqualSize(Program& p, const char* warning) {
  // The null tests come first, so the sizes are compared only when both objects exist. Callers may
  // use Net and Vec without further tests once this returns true.
  if (Net(p) && Vec(p) && Vec(p)->dimen == Net(p)->dimen) return true;
  ShowWarning(p.dialogs, warning);
  return false;
}
const char kEqualSize[] = "Network and Vector of equal size needed!";

// ---------------------------------------------------------------- Vector menu

void CreateNullVector1Click(Program& p) {
  // The item's hint serves as the memory for the last constant; WireVecMenu gives it its first
  // value.
  tk::MenuItem& item = Window(p).CreateNullVector1;
  int n = DefaultDimension(p);
  if (!InputInteger(p.dialogs, "Dimension of vector", "", n)) return;
  double c = TextToReal(item.Hint());
  if (!InputReal(p.dialogs, "Constant", "", c)) return;
  if (!MakeConstantVector(p, n, c)) return;
  // Reached only after the vector was made, so a cancelled dialog or a failed command keeps the
  // earlier constant for the next click.
  item.SetHint(RealToText(c, 0, 8));
  ShowVector(p);
}

void TwoModeNetwork(Program& p, bool row) {
  if (!Vec(p)) return;
  if (MakeTwoModeNetworkFromVector(p, row)) AddNetwork(p);
}

// For commands that return nothing: with a current vector, the title is shown after each run.
void OneVector(Program& p, void (*run)(Program&)) {
  if (!Vec(p)) return;
  run(p);
  ShowVector(p);
}

// For commands that can fail: the selector is left as it was when the command returns false.
void OneVectorChecked(Program& p, bool (*run)(Program&)) {
  if (Vec(p) && run(p)) ShowVector(p);
}

void Multiplyby1Click(Program& p) {
  if (!Vec(p)) return;
  // The dialog opens with 1, the factor that changes nothing; a cancelled dialog returns before
  // the vector is touched.
  double c = 1;
  if (!InputReal(p.dialogs, "Multiply vector by", "", c)) return;
  MultiplyVectorByConstant(p, c);
  ShowVector(p);
}

void AddConstant2Click(Program& p) {
  if (!Vec(p)) return;
  double c = 0;
  if (!InputReal(p.dialogs, "Constant to add to vector values", "", c)) return;
  AddConstantToVector(p, c);
  ShowVector(p);
}

void Power1Click(Program& p) {
  if (!Vec(p)) return;
  double e = 1;
  if (!InputReal(p.dialogs, "Power", "Exponent ", e)) return;
  if (PowerOfVector(p, e)) ShowVector(p);
}

// kind is handed on unchanged; the menu items pass "Sum" or "Max".
void Normalize(Program& p, const char* kind) {
  if (!Vec(p)) return;
  NormalizeVector(p, kind);
  ShowVector(p);
}

// ---------------------------------------------------------------- Vectors menu

void TwoVectors(Program& p, int op) { RunTwoVectorOperation(p, SecondTitle(p), Window(p).Vector, op); }

void Conversion(Program& p, bool toPolar) {
  const vec* first = Vec(p);
  const vec* second = FindVectorByTitle(p, SecondTitle(p));
  // Both pointers are tested before the sizes are read. The second is null when the title lookup
  // finds nothing, which leads to the same warning.
  if (first == nullptr || second == nullptr || first->dimen != second->dimen) {
    ShowWarning(p.dialogs, "Select two vectors of same dimensions first!");
    return;
  }
  // The yes/no question is asked while the arguments are formed, so it appears only for a pair of
  // vectors that has passed the test, and its answer goes straight into the command.
  if (toPolar)
    CartesianToPolarVectors(p, *first, *second, AskYesNo(p.dialogs, "Denormalize from Tulvo Draw window size?"));
  else
    PolarToCartesianVectors(p, *first, *second, AskYesNo(p.dialogs, "Normalize for Tulvo Draw window size?"));
  RefillVectors(p);
}

// ---------------------------------------------------------------- Net > Vector

void GetLoops(Program& p) {
  if (Net(p) && GetLoopsVector(p)) ShowVector(p);
}

void GetCoordinate(Program& p, int c) {
  // The call of HasVertexData relies on the null test before it. Without a network or its vertex
  // data the click ends silently; c is 1, 2 or 3 for the items x1, y1 and z1.
  if (!Net(p) || !Net(p)->HasVertexData()) return;
  if (GetCoordinateVector(p, c)) ShowVector(p);
}

void GetAllCoordinates(Program& p) {
  if (!Net(p) || !Net(p)->HasVertexData()) return;
  if (GetAllCoordinateVectors(p)) RefillVectors(p);
}

// kind 0 sum, 1 min, 2 max of the line values in direction d.
void LineValues(Program& p, int kind, int d) {
  if (!Net(p)) {
    ShowWarning(p.dialogs, "Network needed!");
    return;
  }
  // The commands below take no direction argument and get it through this shared field, so it must
  // be set before the call. It keeps its value afterwards, which is why Neighbours sets it again
  // for itself.
  p.nets.DirectionMode = d;
  // The first flag is the one Neighbours fills with its answer about including the vertex itself.
  // The last is false here, where no vector is required, and true in Neighbours, where one is.
  const bool ok = kind == 0 ? SumNeighbourValues(p, false, false)
                            : MinMaxNeighbourValues(p, false, kind == 1 ? "Min" : "Max", false);
  if (ok) ShowVector(p);
}

// ---------------------------------------------------------------- Operations > Vector

void NetworkVector1Click(Program& p) {
  const Network* net = Net(p);
  const vec* v = Vec(p);
  // In a 2-mode network dimen counts both vertex sets and dimen2 the rows, so the vector must
  // match the columns. With dimen 5 and dimen2 2 it needs 5 - 2 = 3 values; a 1-mode network of 5
  // vertices needs 5.
  const bool twoMode = net && net->dimen2 > 0;
  if (!net || !v || v->dimen != (twoMode ? net->dimen - net->dimen2 : net->dimen)) {
    ShowWarning(p.dialogs, "Network and compatible Vector needed!");
    return;
  }
  int k = 1;
  // A 2-mode network skips the dialog and keeps k at 1: the product has one value per row, which
  // in general does not fit the columns for another round.
  if (!twoMode && !InputInteger(p.dialogs, "Number of repetitions", "", k)) return;
  if (MultiplyNetworkByVector(p, k)) ShowVector(p);
}

// side 0 Input (terminal vertex, columns), 1 Output (initial vertex, rows).
void VectorTimesNetwork(Program& p, int side) {
  const Network* net = Net(p);
  const vec* v = Vec(p);
  // Stays false when either object is missing, so the sizes below are read only through valid
  // pointers.
  bool fits = net && v;
  if (fits) {
    const int r = net->dimen2, n = net->dimen;
    // With n 5 and r 2, side 1 needs a vector of 2 values and side 0 one of 3. In a 1-mode network
    // rows and columns are the same vertices, so both sides need n values.
    fits = r > 0 ? v->dimen == (side == 1 ? r : n - r) : v->dimen == n;
  }
  if (!fits) {
    ShowWarning(p.dialogs, "Network and Vector of compatible sizes needed!");
    return;
  }
  const bool ok = net->dimen2 > 0 ? MultiplyTwoModeLinesByVector(p, side) : MultiplyLineValuesByVector(p, side);
  if (ok) AddNetwork(p);
}

// kind 0 sum, 1 min, 2 max of the neighbours' values in direction d.
void Neighbours(Program& p, int kind, int d, const char* warning) {
  if (!EqualSize(p, warning)) return;
  const bool include = AskYesNo(p.dialogs, "Include each vertex to its neighbourhood?");
  // Set only after the size test, so a refused click leaves the direction of the previous command
  // in place.
  p.nets.DirectionMode = d;
  const bool ok = kind == 0 ? SumNeighbourValues(p, include, true)
                            : MinMaxNeighbourValues(p, include, kind == 1 ? "Min" : "Max", true);
  if (ok) ShowVector(p);
}

void PutLoops(Program& p, bool edges) {
  if (!EqualSize(p, kEqualSize)) return;
  // The choice is made once and then used twice, by the command and by the selector update; asking
  // separately could make the two disagree.
  const bool makeNew = MakeNewAboveLimit(p, *Net(p));
  if (PutLoopsFromVector(p, makeNew, edges)) UpdateNetwork(p, makeNew);
}

void PutCoordinate(Program& p, int kind) {
  if (!EqualSize(p, kEqualSize)) return;
  // EqualSize has already proved that the network exists, so it can be dereferenced here.
  if (!Net(p)->HasVertexData()) {
    ShowWarning(p.dialogs, kEqualSize);
    return;
  }
  if (kind == 4 || kind == 5) {
    const vec& v = *Vec(p);
    // Values are numbered from 1, so p[0] is not looked at. The scan ends at the first negative
    // value, before the network is changed and before the choice about a new network comes up.
    for (int i = 1; i <= v.dimen; ++i)
      if (v.p[size_t(i)] < 0) {
        ShowWarning(p.dialogs, "All values in vector must be positive!");
        return;
      }
  }
  const bool makeNew = MakeNewAboveLimit(p, *Net(p));
  // Kind 7 is not passed by a menu item; it arises here when the user wants the angles resized,
  // and 6 stays for values taken as they are.
  if (kind == 6) kind = AskYesNo(p.dialogs, "Resize vector values to fit [0-360] interval?") ? 7 : 6;
  if (PutCoordinateFromVector(p, kind, makeNew)) UpdateNetwork(p, makeNew);
}

// ---------------------------------------------------------------- Operations > Transform

void LineValuesFromVectors(Program& p, int op) {
  const vec* first = Vec(p);
  const vec* second = FindVectorByTitle(p, SecondTitle(p));
  // A second vector that is missing or of another size is replaced by the first. With a first
  // vector of 5 values and a second of 3, the command gets the first one twice.
  if (first == nullptr || second == nullptr || first->dimen != second->dimen) second = first;
  // If the first vector is missing, second is null too by now, so this return also protects both
  // dereferences below.
  if (!Net(p) || first == nullptr || first->dimen != Net(p)->dimen) {
    ShowWarning(p.dialogs, "Network and (two) Vector(s) of equal size needed!");
    return;
  }
  const bool makeNew = MakeNewAboveLimit(p, *Net(p));
  if (SetLineValuesFromVectors(p, *first, *second, op, makeNew)) UpdateNetwork(p, makeNew);
}

// The partition must cover the network's vertices, while the vector is sized by clusters, not by
// vertices. lower selects the warning text and is passed on to the command.
void RemoveInside(Program& p, bool lower) {
  const Network* net = Net(p);
  const clu1* c = p.Partitions.CurrentPartition;
  const vec* v = Vec(p);
  if (!net || !c || !v || c->dimen != net->dimen) {
    ShowWarning(p.dialogs, lower ? "Cannot execute operation!" : "Network, Partition and Vector needed!");
    return;
  }
  // The vector needs one value per cluster number up to the highest. For clusters 1, 3, 2, 3 the
  // highest is 3, so a vector of 3 values fits although there are 4 vertices.
  if (HighestClusterNumber(c->p, c->dimen) != v->dimen) {
    ShowWarning(p.dialogs, "Dimension of Vector must be equal to the highest cluster number in Partition!");
    return;
  }
  const bool makeNew = MakeNewAboveLimit(p, *net);
  if (RemoveInsideLinesByVector(p, makeNew, lower)) UpdateNetwork(p, makeNew);
}

// ---------------------------------------------------------------- Operations > Reorder

void Vector4Click(Program& p) {
  const vec* v = Vec(p);
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (!v || !perm || v->dimen != perm->dimen) {
    ShowWarning(p.dialogs, "Cannot Reorder!");
    return;
  }
  // The report is opened after the tests and closed on both outcomes of the command, so the two
  // calls stay paired.
  BeginReport(p, "Reordering vector");
  if (ReorderVector(p)) ShowVector(p);
  EndReport(p);
}

}  // namespace

// The handlers keep a reference to p, so the Program must outlive the menu items. w is used only
// while wiring; later the window is reached through Form1.
void WireVecMenu(Program& p, MainWindow& w) {
  w.CreateNullVector1.SetHint("1");
  w.CreateNullVector1.OnClick = [&p] { CreateNullVector1Click(p); };
  w.Row1.OnClick = [&p] { TwoModeNetwork(p, true); };
  w.col1.OnClick = [&p] { TwoModeNetwork(p, false); };
  w.Multiplyby1.OnClick = [&p] { Multiplyby1Click(p); };
  w.AddConstant2.OnClick = [&p] { AddConstant2Click(p); };
  // The command's return type decides the wrapper: void goes to OneVector, bool to
  // OneVectorChecked. The function pointer types do not convert, so a wrong pairing does not
  // compile.
  w.Abs1.OnClick = [&p] { OneVector(p, AbsoluteOfVector); };
  w.Sqrt1.OnClick = [&p] { OneVector(p, SquareRootOfVector); };
  w.Truncate1.OnClick = [&p] { OneVector(p, TruncateVector); };
  w.Exp1.OnClick = [&p] { OneVectorChecked(p, ExponentialOfVector); };
  w.Ln1.OnClick = [&p] { OneVectorChecked(p, LogarithmOfVector); };
  w.Power1.OnClick = [&p] { Power1Click(p); };
  w.Sum1.OnClick = [&p] { Normalize(p, "Sum"); };
  w.Max1.OnClick = [&p] { Normalize(p, "Max"); };
  w.Standardize1.OnClick = [&p] { OneVector(p, StandardizeVector); };
  w.Invert1.OnClick = [&p] { OneVector(p, InverseOfVector); };

  // The numbers 1 to 7 select the operation inside RunTwoVectorOperation, which also receives the
  // selector; TwoVectors itself does no showing.
  w.AddVectors1.OnClick = [&p] { TwoVectors(p, 1); };
  w.Subtract1.OnClick = [&p] { TwoVectors(p, 2); };
  w.MultiplyVectors1.OnClick = [&p] { TwoVectors(p, 3); };
  w.DivideFirstbySecond1.OnClick = [&p] { TwoVectors(p, 4); };
  w.MinV1V21.OnClick = [&p] { TwoVectors(p, 5); };
  w.MaxV1V21.OnClick = [&p] { TwoVectors(p, 6); };
  w.FuseVectors1.OnClick = [&p] { TwoVectors(p, 7); };
  w.LinearRegression1.OnClick = [&p] { AskLinearRegression(p, SecondTitle(p), Window(p).Vector); };
  w.Info2.OnClick = [&p] { AskVectorCorrelation(p, SecondTitle(p)); };
  w.CartesianPolar2.OnClick = [&p] { Conversion(p, true); };
  w.PolarCartesian1.OnClick = [&p] { Conversion(p, false); };

  w.Getdiagonal1.OnClick = [&p] { GetLoops(p); };
  w.x1.OnClick = [&p] { GetCoordinate(p, 1); };
  w.y1.OnClick = [&p] { GetCoordinate(p, 2); };
  w.z1.OnClick = [&p] { GetCoordinate(p, 3); };
  w.aLL7.OnClick = [&p] { GetAllCoordinates(p); };
  w.Input22.OnClick = [&p] { LineValues(p, 0, DirIn); };
  w.Output23.OnClick = [&p] { LineValues(p, 0, DirOut); };
  w.All25.OnClick = [&p] { LineValues(p, 0, DirAll); };
  w.Input23.OnClick = [&p] { LineValues(p, 1, DirIn); };
  w.Output24.OnClick = [&p] { LineValues(p, 1, DirOut); };
  w.All26.OnClick = [&p] { LineValues(p, 1, DirAll); };
  // These three pass kind 2 and so take the maximum, Min4 included; the number passed decides, not
  // the item's name.
  w.Min4.OnClick = [&p] { LineValues(p, 2, DirIn); };
  w.Output25.OnClick = [&p] { LineValues(p, 2, DirOut); };
  w.All27.OnClick = [&p] { LineValues(p, 2, DirAll); };

  w.NetworkVector1.OnClick = [&p] { NetworkVector1Click(p); };
  w.Input21.OnClick = [&p] { VectorTimesNetwork(p, 0); };
  w.Output22.OnClick = [&p] { VectorTimesNetwork(p, 1); };
  w.Input6.OnClick = [&p] { Neighbours(p, 0, DirIn, kEqualSize); };
  w.Output7.OnClick = [&p] { Neighbours(p, 0, DirOut, "Network and Vecor of equal size needed!"); };
  w.All8.OnClick = [&p] { Neighbours(p, 0, DirAll, kEqualSize); };
  w.Input7.OnClick = [&p] { Neighbours(p, 1, DirIn, kEqualSize); };
  w.Output8.OnClick = [&p] { Neighbours(p, 1, DirOut, kEqualSize); };
  w.All9.OnClick = [&p] { Neighbours(p, 1, DirAll, kEqualSize); };
  w.Input8.OnClick = [&p] { Neighbours(p, 2, DirIn, kEqualSize); };
  w.Output9.OnClick = [&p] { Neighbours(p, 2, DirOut, kEqualSize); };
  w.All10.OnClick = [&p] { Neighbours(p, 2, DirAll, kEqualSize); };
  w.asArcs1.OnClick = [&p] { PutLoops(p, false); };
  w.asEdges1.OnClick = [&p] { PutLoops(p, true); };
  w.x2.ShortCut = "Ctrl+X";
  w.y2.ShortCut = "Ctrl+Y";
  w.z2.ShortCut = "Ctrl+Z";
  w.Radius2.ShortCut = "Ctrl+L";
  w.HigherLower2.ShortCut = "Ctrl+H";
  w.x2.OnClick = [&p] { PutCoordinate(p, 1); };
  w.y2.OnClick = [&p] { PutCoordinate(p, 2); };
  w.z2.OnClick = [&p] { PutCoordinate(p, 3); };
  w.Radius2.OnClick = [&p] { PutCoordinate(p, 4); };
  w.HigherLower2.OnClick = [&p] { PutCoordinate(p, 5); };
  w.Angle1.OnClick = [&p] { PutCoordinate(p, 6); };

  w.Add4.OnClick = [&p] { LineValuesFromVectors(p, 1); };
  w.Subtract2.OnClick = [&p] { LineValuesFromVectors(p, 2); };
  w.Multiply1.OnClick = [&p] { LineValuesFromVectors(p, 3); };
  w.Divide1.OnClick = [&p] { LineValuesFromVectors(p, 4); };
  w.lowerthanVector1.OnClick = [&p] { RemoveInside(p, true); };
  w.higherthanVector1.OnClick = [&p] { RemoveInside(p, false); };
  w.Vector4.OnClick = [&p] { Vector4Click(p); };
}

}  // namespace tulvo::vecmenu
