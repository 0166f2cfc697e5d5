// What the vector commands share: their result vector, the check of a size that a command may make, the
// missing value in place of a NaN, and truncation without undefined conversions.
#pragma once

#include <cmath>
#include <cstdint>

#include "model/vector.h"

namespace tulvo {

class Program;

// A new vector of n values (0), appended to the vector list and made current.
vec& NewResultVector(Program& p, int n);
// A vector size 0..INT_MAX - 1 that fits in memory; otherwise a warning ("Dimension must not be
// negative!", "Dimension is too large!" or "Not enough memory!") and false.
bool CheckVectorDimension(Program& p, int64_t n);

// A NaN becomes the missing value 999999998.
inline double NotNaN(double x) { return std::isnan(x) ? kMissingValue : x; }
// Toward zero through a signed 64-bit integer where the value has one; a value of magnitude 2^63 or more
// (infinities too) is whole already and stays; NaN stays NaN.
inline double TruncateValue(double x) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(std::fabs(x) < kLimit)) return x;
  return double(int64_t(x));
}

}  // namespace tulvo
