#include "export/psout.h"

#include <cmath>
#include <cstdlib>

#include "model/text.h"

namespace tulvo {

std::string PsReal(double value, int width, int decimals) {
  if (!std::isfinite(value)) value = 0;
  return RealToText(value, width, decimals);
}

std::string PsExponent(double value, int direction) {
  if (!std::isfinite(value)) value = 0;
  const bool negative = value < 0;
  double v = std::fabs(value);
  int exponent = 0;
  long long tenths = 0;  // the mantissa in tenths: 10..99
  if (v > 0) {
    exponent = int(std::floor(std::log10(v)));
    double scaled = v / std::pow(10.0, exponent) * 10;
    // Towards minus infinity (direction < 0) or plus infinity (> 0), else to the nearest.
    const int towards = negative ? -direction : direction;
    tenths = (long long)(towards < 0 ? std::floor(scaled + 1e-9) : towards > 0 ? std::ceil(scaled - 1e-9)
                                                                                 : std::nearbyint(scaled));
    if (tenths >= 100) {
      tenths /= 10;
      ++exponent;
    }
    if (tenths < 10) {
      tenths = 10;
    }
  }
  std::string digits = IntToText(std::abs(exponent));
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  std::string out = negative && tenths > 0 ? "-" : " ";
  out += char('0' + tenths / 10);
  out += '.';
  out += char('0' + tenths % 10);
  out += exponent < 0 ? "E-" : "E+";
  return out + digits;
}

void PsOut::Real(double value) {
  if (!std::isfinite(value)) value = 0;
  Put(RealToText(value, 8, 2));
}

void PsOut::Flush() {
  if (f_ == nullptr || buf_.empty()) {
    buf_.clear();
    return;
  }
  if (std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) failed_ = true;
  buf_.clear();
}

}  // namespace tulvo
