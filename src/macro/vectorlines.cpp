/*
 * Plays the macro lines for vectors: transforms of one vector, operations on two, new vectors of a
 * given size, vertex values taken from a network, and network lines that take their values from
 * vectors. A routine maps its object numbers, which makes the objects current, then reads options
 * from the line or from the characters that follow the recognised part of the keyword, and calls
 * the matching command. Some constants and sizes are offered for change while a macro is playing,
 * and a cancelled question ends the line with false. Operands have to be read in line order,
 * because each read moves the scan position.
 */
#include "macro/vectorlines.h"

#include <cctype>

#include "macro/interpreters.h"
#include "model/prompts.h"
#include "model/text.h"
#include "partitions/veccommands.h"
#include "partitions/vecnetwork.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool VectorPlaying(const MacroLine& m) { return m.p.state.MacroPlaying; }
vec* VectorCurrent(MacroLine& m) { return m.p.Vectors.CurrentVector; }

bool VectorMapVector(MacroLine& m) { return m.Map('V', m.Integer(), m.run.VectorStart) != 0; }
bool VectorMapNetwork(MacroLine& m) { return m.MapNetworkOperand() != 0; }
// Keeps the low byte of an option number: 256 becomes 0 and -1 becomes 255.
int VectorLowByte(int v) { return v & 0xFF; }
bool IsTrue(const std::string& token) {
  std::string t = token;
  // The cast matters: toupper is undefined for negative values, which a plain char can hold for
  // letters outside ASCII.
  for (char& ch : t) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return t == "TRUE";
}
double VectorSignedReal(MacroLine& m) { return MacroReal(m.SignedToken()); }

// While playing, the value read is offered; false when the question is cancelled.
bool AskReal(MacroLine& m, const std::string& caption, const std::string& prompt, double& value) {
  // Outside playing, the question is skipped and the value from the line stands.
  return !VectorPlaying(m) || InputReal(m.p.dialogs, caption, prompt, value);
}

// The first vector (remembered) and the second of the two-vector lines; with sized, their sizes must
// be equal.
bool TwoVectors(MacroLine& m, vec*& first, vec*& second, bool sized) {
  if (!VectorMapVector(m)) return false;
  // Must be taken before the second mapping, which replaces the current vector. Afterwards the
  // second vector is the current one.
  first = VectorCurrent(m);
  if (!m.Map('V', m.Integer(), m.run.SecondVectorStart)) return false;
  second = VectorCurrent(m);
  if (sized && first->dimen != second->dimen) {
    ShowWarning(m.p.dialogs, "Vectors must be of same dimensions!");
    return false;
  }
  return true;
}

// A size token: N, C or V for the current network's, partition's or vector's size (a warning when there
// is none), otherwise a number, asked for under Macro > Play.
bool SizeToken(MacroLine& m, const std::string& caption, int& n) {
  const std::string t = m.Token();
  // Only the first character decides, and only in upper case: "Net" works like "N", while "n" goes
  // on to be read as a number.
  const char c = t.empty() ? '\0' : t[0];
  if (c == 'N' || c == 'C' || c == 'V') {
    const Network* net = m.p.nets.CurrentNetwork;
    const clu1* part = m.p.Partitions.CurrentPartition;
    const vec* v = VectorCurrent(m);
    // Tests just the object that the letter asks for, so "N" works without a partition or a
    // vector. The size below can then be read without another null test.
    if ((c == 'N' && !net) || (c == 'C' && !part) || (c == 'V' && !v)) {
      ShowWarning(m.p.dialogs, c == 'N' ? "Network needed!" : c == 'C' ? "Partition needed!" : "Vector needed!");
      return false;
    }
    n = c == 'N' ? net->dimen : c == 'C' ? part->dimen : v->dimen;
    return true;
  }
  // The number goes into n first, so that the question opens with it. Sizes given by a letter
  // return above and are never asked for.
  n = MacroInteger(t);
  return !VectorPlaying(m) || InputInteger(m.p.dialogs, caption, "", n);
}

// For transforms that return nothing: the line fails only when its vector cannot be mapped.
bool OneVector(MacroLine& m, void (*run)(Program&)) {
  if (!VectorMapVector(m)) return false;
  run(m.p);
  return true;
}

bool Neighbours(MacroLine& m, int kind) {  // 0 sum, 1 min, 2 max
  if (!VectorMapNetwork(m) || !VectorMapVector(m)) return false;
  // The direction is passed through the shared network state, not as an argument, so it must be
  // set before the call. It is not put back afterwards.
  m.p.nets.DirectionMode = VectorLowByte(m.Integer());
  const bool include = IsTrue(m.Token());
  // The last argument tells the shared routines to use the mapped vector; LineValues passes false
  // there.
  if (kind == 0) return SumNeighbourValues(m.p, include, true);
  return MinMaxNeighbourValues(m.p, include, kind == 1 ? "Min" : "Max", true);
}

// Works like Neighbours without a vector: the line has no vector number and no include word, so
// both flags are false.
bool LineValues(MacroLine& m, int kind) {
  if (!VectorMapNetwork(m)) return false;
  m.p.nets.DirectionMode = VectorLowByte(m.Integer());
  if (kind == 0) return SumNeighbourValues(m.p, false, false);
  return MinMaxNeighbourValues(m.p, false, kind == 1 ? "Min" : "Max", false);
}

// The option character of a keyword after its recognised part; 0 when there is none.
char OptionAt(const MacroLine& m, size_t index) { return index < m.keyword.size() ? m.keyword[index] : '\0'; }
// A missing character and one that is no digit both give 0, the same as a written 0.
int DigitAt(const MacroLine& m, size_t index) {
  const char c = OptionAt(m, index);
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

// ---------------------------------------------------------------- one vector

bool MacroMultiplyVector(MacroLine& m) {
  if (!VectorMapVector(m)) return false;
  // The word has to be taken off the line, or the factor would be read from it.
  m.Token();  // "by"
  // Read as a signed token, so that a negative factor such as -2 keeps its sign. In playing, this
  // value is what the question offers.
  double c = VectorSignedReal(m);
  if (!AskReal(m, "Multiply vector by", "", c)) return false;
  MultiplyVectorByConstant(m.p, c);
  return true;
}

bool MacroAddConstantVector(MacroLine& m) {
  if (!VectorMapVector(m)) return false;
  double c = VectorSignedReal(m);
  if (!AskReal(m, "Constant to add to vector values", "", c)) return false;
  AddConstantToVector(m.p, c);
  return true;
}

bool MacroPowerVector(MacroLine& m) {
  if (!VectorMapVector(m)) return false;
  m.Token();  // "to"
  double e = VectorSignedReal(m);
  if (!AskReal(m, "Power", "Exponent ", e)) return false;
  // The result of the command is passed on, so a power that it refuses makes the line fail, unlike
  // the two constants above.
  return PowerOfVector(m.p, e);
}

bool MacroAbsoluteVector(MacroLine& m) { return OneVector(m, AbsoluteOfVector); }
bool MacroInverseVector(MacroLine& m) { return OneVector(m, InverseOfVector); }
// Not run through OneVector, because this command and the logarithm report whether they succeeded
// and that result must reach the caller.
bool MacroExpVector(MacroLine& m) { return VectorMapVector(m) && ExponentialOfVector(m.p); }
bool MacroLnVector(MacroLine& m) { return VectorMapVector(m) && LogarithmOfVector(m.p); }
bool MacroSqrtVector(MacroLine& m) { return OneVector(m, SquareRootOfVector); }
bool MacroTruncateVector(MacroLine& m) { return OneVector(m, TruncateVector); }
bool MacroNormalizeSumVector(MacroLine& m) {
  if (!VectorMapVector(m)) return false;
  NormalizeVector(m.p, "Sum");
  return true;
}
bool MacroNormalizeMaxVector(MacroLine& m) {
  if (!VectorMapVector(m)) return false;
  NormalizeVector(m.p, "Max");
  return true;
}
bool MacroStandardizeVector(MacroLine& m) { return OneVector(m, StandardizeVector); }

bool MacroReorderVector(MacroLine& m) {
  if (!VectorMapVector(m)) return false;
  if (!m.Map('P', m.Integer(), m.run.PermutationStart)) return false;
  // The permutation must cover the vector exactly: 10 values with a permutation of 9 are refused
  // before the command is called.
  if (VectorCurrent(m)->dimen != m.p.Partitions.CurrentPermutation->dimen) {
    ShowWarning(m.p.dialogs, "Cannot reorder vector!");
    return false;
  }
  return ReorderVector(m.p);
}

// ---------------------------------------------------------------- two vectors

bool MacroAddVectors(MacroLine& m) {
  vec *a, *b;
  // The pointers start without a value and are set by TwoVectors; after a false result they must
  // not be used, hence the return. The other two-vector routines rely on the same rule.
  if (!TwoVectors(m, a, b, true)) return false;
  AddVectors(m.p, *a, *b);
  return true;
}
bool MacroSubtractVectors(MacroLine& m) {
  vec *a, *b;
  if (!TwoVectors(m, a, b, true)) return false;
  SubtractVectors(m.p, *a, *b);
  return true;
}
bool MacroMultiplyVectors(MacroLine& m) {
  vec *a, *b;
  if (!TwoVectors(m, a, b, true)) return false;
  MultiplyVectors(m.p, *a, *b);
  return true;
}
bool MacroDivideVectors(MacroLine& m) {
  vec *a, *b;
  if (!TwoVectors(m, a, b, true)) return false;
  DivideVectors(m.p, *a, *b);
  return true;
}
bool MacroMinVectors(MacroLine& m) {
  vec *a, *b;
  if (!TwoVectors(m, a, b, true)) return false;
  // Minimum and maximum share one command, which is told by this word which of them to compute.
  MinMaxOfVectors(m.p, *a, *b, "Min");
  return true;
}
bool MacroMaxVectors(MacroLine& m) {
  vec *a, *b;
  if (!TwoVectors(m, a, b, true)) return false;
  MinMaxOfVectors(m.p, *a, *b, "Max");
  return true;
}
bool MacroFuseVectors(MacroLine& m) {
  vec *a, *b;
  // Vectors of different sizes are accepted here, so the size test is switched off.
  if (!TwoVectors(m, a, b, false)) return false;
  // The result is judged by the vector counter: if it is 5 before and still 5 after the call, no
  // vector was added and the line fails.
  const int before = m.p.Vectors.NextVectorNumber;
  FuseVectors(m.p, *a, *b);
  return m.p.Vectors.NextVectorNumber != before;
}
bool MacroRegression(MacroLine& m) {
  vec *a, *b;
  if (!TwoVectors(m, a, b, true)) return false;
  // Only 1 counts as success; any other result leads to the warning and to false.
  if (RegressVectors(m.p, *a, *b) == 1) return true;
  // The report says it too; the box names why the run stops.
  ShowWarning(m.p.dialogs, "Linear Regression cannot be computed!");
  return false;
}
bool MacroCartesianToPolar(MacroLine& m) {
  vec *a, *b;
  if (!TwoVectors(m, a, b, true)) return false;
  // CARTPOL has seven characters, so index 7 is the first one after it: "CARTPOLN" passes true and
  // the bare keyword false. POLCART has the same length and uses the same index.
  CartesianToPolarVectors(m.p, *a, *b, OptionAt(m, 7) == 'N');
  return true;
}
bool MacroPolarToCartesian(MacroLine& m) {
  vec *a, *b;
  if (!TwoVectors(m, a, b, true)) return false;
  PolarToCartesianVectors(m.p, *a, *b, OptionAt(m, 7) == 'N');
  return true;
}
bool MacroCorrelation(MacroLine& m) {
  vec *a, *b;
  if (!TwoVectors(m, a, b, true)) return false;
  CorrelateVectors(m.p, *a, *b);
  return true;
}

// ---------------------------------------------------------------- new vectors of a size

bool MacroIdentityVector(MacroLine& m) {
  int n = 0;
  // The && keeps a vector from being made when the size is refused or its question cancelled. An
  // identity vector here is a constant vector of ones.
  return SizeToken(m, "Dimension of identity vector", n) && MakeConstantVector(m.p, n, 1.0);
}

bool MacroConstantVector(MacroLine& m) {
  // The constant stands before the size in the line, so it must be read first. It is used as
  // written, while a numeric size is offered for change during playing.
  const double c = VectorSignedReal(m);
  int n = 0;
  return SizeToken(m, "Dimension of constant vector", n) && MakeConstantVector(m.p, n, c);
}

// ---------------------------------------------------------------- vertex values from a network

bool MacroSumNeighbours(MacroLine& m) { return Neighbours(m, 0); }
bool MacroMinNeighbours(MacroLine& m) { return Neighbours(m, 1); }
bool MacroMaxNeighbours(MacroLine& m) { return Neighbours(m, 2); }
bool MacroSumLineValues(MacroLine& m) { return LineValues(m, 0); }
bool MacroMinLineValues(MacroLine& m) { return LineValues(m, 1); }
bool MacroMaxLineValues(MacroLine& m) { return LineValues(m, 2); }
bool MacroGetLoops(MacroLine& m) { return VectorMapNetwork(m) && GetLoopsVector(m.p); }
bool MacroGetCoordinate(MacroLine& m) {
  // The network has to be mapped first, because its number stands before the coordinate number.
  if (!VectorMapNetwork(m)) return false;
  return GetCoordinateVector(m.p, m.Integer());
}
bool MacroGetAllCoordinates(MacroLine& m) {
  if (!VectorMapNetwork(m)) return false;
  m.Token();  // read and not used
  return GetAllCoordinateVectors(m.p);
}
bool MacroNetworkTimesVector(MacroLine& m) {
  // The network number precedes the vector number here, the reverse of the N lines below. The last
  // number is read once both are mapped.
  if (!VectorMapNetwork(m) || !VectorMapVector(m)) return false;
  return MultiplyNetworkByVector(m.p, m.Integer());
}

// ---------------------------------------------------------------- N lines

bool MacroPutCoordinate(MacroLine& m) {
  if (!VectorMapVector(m) || !VectorMapNetwork(m)) return false;
  // The kind precedes the new-network flag in the line, so the two reads stay in separate
  // statements; inside one call their order would not be fixed.
  const int kind = VectorLowByte(m.Integer());
  const bool makeNew = VectorLowByte(m.Integer()) != 0;
  return PutCoordinateFromVector(m.p, kind, makeNew);
}

bool MacroPutLoops(MacroLine& m) {
  if (!VectorMapVector(m) || !VectorMapNetwork(m)) return false;
  // The flag is read as a quoted token and cut to its low byte: 0 and 256 both mean no new
  // network, 1 means a new one.
  const bool makeNew = (MacroInteger(ScanQuotedToken(m.line, m.pos)) & 0xFF) != 0;
  // The ninth character of the keyword is the option; a keyword that ends before it gives false.
  return PutLoopsFromVector(m.p, makeNew, OptionAt(m, 8) == 'E');
}

bool MacroVectorTimesNetwork(MacroLine& m) {
  if (!VectorMapVector(m) || !VectorMapNetwork(m)) return false;
  // The option is the seventh character of the keyword; a keyword without one passes 0.
  return MultiplyLineValuesByVector(m.p, DigitAt(m, 6));
}

bool MacroVectorTimesTwoMode(MacroLine& m) {
  if (!VectorMapVector(m) || !VectorMapNetwork(m)) return false;
  // Same as above with a keyword part of eight characters, so the digit is the ninth.
  return MultiplyTwoModeLinesByVector(m.p, DigitAt(m, 8));
}

bool MacroLineValuesFromVectors(MacroLine& m) {
  if (!VectorMapNetwork(m) || !VectorMapVector(m)) return false;
  // Kept before the next mapping, which makes the second vector current; the command gets both by
  // reference.
  vec* first = VectorCurrent(m);
  if (!VectorMapVector(m)) return false;
  vec* second = VectorCurrent(m);
  const int op = VectorLowByte(m.Integer());
  const bool makeNew = VectorLowByte(m.Integer()) != 0;
  return SetLineValuesFromVectors(m.p, *first, *second, op, makeNew);
}

bool MacroRemoveInsideByVector(MacroLine& m) {
  // Mapped in line order: network, partition, vector. The first failure stops the rest, and the
  // command then finds all three as current objects.
  if (!VectorMapNetwork(m) || !m.MapPartitionOperand() || !VectorMapVector(m)) return false;
  const bool makeNew = VectorLowByte(m.Integer()) != 0;
  // The option letter is the eleventh character of the keyword; anything but L, or nothing, passes
  // false.
  return RemoveInsideLinesByVector(m.p, makeNew, OptionAt(m, 10) == 'L');
}

// The two routines differ in the flag alone: true asks for the row form, false for the column
// form.
bool MacroTwoModeRow(MacroLine& m) { return VectorMapVector(m) && MakeTwoModeNetworkFromVector(m.p, true); }
bool MacroTwoModeCol(MacroLine& m) { return VectorMapVector(m) && MakeTwoModeNetworkFromVector(m.p, false); }

}  // namespace tulvo
