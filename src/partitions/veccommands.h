// Commands on vectors alone: transforms of one vector (multiply, add, absolute value, square root,
// truncation, inverse, normalisation, standardisation, exponential, logarithm, power), reordering by a
// permutation, element-wise operations on two vectors and their fusion, constant vectors, the Pearson
// correlation, the linear regression, conversions between Cartesian and polar coordinates, and the two
// classifiers that turn values into partition classes by thresholds or by equal intervals.
//
// Every routine that makes a vector appends it to the vector list (it becomes current), titles it and
// appends its macro line; its operands stay unchanged. A result that would be NaN is stored as the
// missing value 999999998.
#pragma once

#include <string>
#include <vector>

#include "model/vector.h"
#include "toolkit/components.h"

namespace tulvo {

class Core;
class Program;

// ---- One vector (the current vector); nothing happens without one.

void MultiplyVectorByConstant(Program& p, double c);
void AddConstantToVector(Program& p, double c);
void AbsoluteOfVector(Program& p);
// The square root of the absolute value.
void SquareRootOfVector(Program& p);
// Toward zero; a value of magnitude 2^63 or more is already whole and is kept.
void TruncateVector(Program& p);
// 1/x, 0 for x = 0.
void InverseOfVector(Program& p);
// kind "Sum" or "Max": divided by the sum or the largest value; a divisor of 0 shows "Sum of elements is
// 0!" or "Max element is 0!" and the values become ZeroDivZeroResult (x = 0) or XDivZeroResult.
void NormalizeVector(Program& p, const std::string& kind);
// (x - mean) / deviation with divisor n; a copy when the deviation is 0.
void StandardizeVector(Program& p);
// Refused (false) when a value is above 25 ("All components must be smaller than 25!").
bool ExponentialOfVector(Program& p);
// Refused when a value is 0 or below ("Non positive number in vector exists!").
bool LogarithmOfVector(Program& p);
// Refused for values of 0 or below, and when exponent * ln x exceeds 25 for some value.
bool PowerOfVector(Program& p, double exponent);
// W(i) := V(P(i)) for the current vector and permutation. False when one is missing, their sizes differ
// or the permutation is not one of 1..n (then with the warning of the permutation check).
bool ReorderVector(Program& p);

// ---- Two vectors (element-wise ones need equal sizes; the callers check).

void AddVectors(Program& p, const vec& first, const vec& second);
void SubtractVectors(Program& p, const vec& first, const vec& second);
void MultiplyVectors(Program& p, const vec& first, const vec& second);
// 0/0 gives ZeroDivZeroResult, x/0 XDivZeroResult.
void DivideVectors(Program& p, const vec& first, const vec& second);
// kind "Min" or "Max".
void MinMaxOfVectors(Program& p, const vec& first, const vec& second, const std::string& kind);
// The first vector's values, then the second's.
void FuseVectors(Program& p, const vec& first, const vec& second);
// The main window's dispatcher: op 1 add, 2 subtract, 3 multiply, 4 divide, 5 min, 6 max, 7 fuse, on
// the current vector and the vector titled secondTitle; shows the result in the selector. Refuses with
// "Select two vectors first!" (op 7) or "Select two vectors of same dimensions first!".
bool RunTwoVectorOperation(Program& p, const std::string& secondTitle, tk::ComboBox& selector, int op);

// ---- Constants, statistics and conversions.

// False (nothing made, with a warning) for a size below 0 or beyond memory.
bool MakeConstantVector(Program& p, int n, double c);
// The correlation of the current vector with the one titled secondTitle.
void AskVectorCorrelation(Program& p, const std::string& secondTitle);
// Values of 999999998 and more are left out. CommandResults[1] := r, or -999999999 when it cannot be
// computed.
void CorrelateVectors(Program& p, const vec& first, const vec& second);
// The regression of the vector titled secondTitle on the current one; refills the selector. 1 when
// computed, 0 otherwise.
int AskLinearRegression(Program& p, const std::string& secondTitle, tk::ComboBox& selector);
// Regresses the second vector on the first: the estimates, then the errors (current). 1 when computed.
int RegressVectors(Program& p, const vec& first, const vec& second);
// Radius, then angle in degrees (current). denormalize: the points are drawing-window positions.
void CartesianToPolarVectors(Program& p, const vec& x, const vec& y, bool denormalize);
// x, then y (current). normalize: scaled into the drawing window.
void PolarToCartesianVectors(Program& p, const vec& radius, const vec& angle, bool normalize);

// ---- Classifiers for the commands that make a partition from a vector.

// classes[1..n] := 1 + the index of the last threshold below each value (later thresholds overwrite);
// the thresholds are the numbers read from the text one token after another, up to the first token
// that is empty or not a number.
void ClassifyVectorByThresholds(const vec& v, std::vector<int>& classes, int n, const std::string& thresholds);
// classes[i] := the smallest b >= 1 with first + (b - 1) * step >= v[i] (in Double). Refused, with a
// warning and classes left untouched, for a step that is not above 0, a value that is not a number, or a
// value whose class would not fit in 32 bits.
bool ClassifyVectorByIntervals(Core& p, const vec& v, std::vector<int>& classes, int n, double first, double step);

}  // namespace tulvo
