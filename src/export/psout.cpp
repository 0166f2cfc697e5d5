#include "export/psout.h"

#include <cmath>
#include <cstdlib>

#include "model/text.h"

namespace tulvo {

std::string PsReal(double value, int width, int decimals) {
  if (!std::isfinite(value)) value = 0;
  return RealToText(value, width, decimals);
}

std::string PsExponent(double value) {
  if (!std::isfinite(value)) value = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1E", value);  // d.dE+xx
  std::string s = buf;
  const size_t e = s.find('E');
  std::string mantissa = s.substr(0, e);
  const char sign = s[e + 1];
  const int exponent = std::atoi(s.c_str() + e + 2);
  std::string digits = IntToText(exponent);
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
  return mantissa + "E" + sign + digits;
}

void PsOut::Real(double value) {
  if (!std::isfinite(value)) value = 0;
  // The common case without a string of its own: two decimals, halves away from zero as RealToText
  // rounds them (exact decimal halves are the only ones a double can hold at two decimals).
  if (std::fabs(value) < 1e12) {
    const std::string s = RealToText(value, 8, 2);
    Put(s);
    return;
  }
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
