#include "model/logline.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/core.h"
#include "model/text.h"
#include "toolkit/platform.h"

namespace tulvo {

void AppendToLog(Core& p, const std::string& line) {
  if (p.state.LogFile.empty()) return;
  std::string clean;
  clean.reserve(line.size() + 2);
  for (char c : line) clean += static_cast<unsigned char>(c) < 32 || c == 127 ? ' ' : c;
  clean += "\r\n";
  tk::AppendToFile(p.state.LogFile, clean);
}

namespace {

// Longer fixed-point texts (tiny or huge values) are written with an exponent instead.
constexpr size_t kLongestFixed = 24;

// A huge value's hundreds of digits.
bool TooLong(const std::string& fixed, int width) { return fixed.size() > std::max(kLongestFixed, size_t(width)); }

template <class T>
std::string ShortestText(T value, int width) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (r.ec != std::errc() || size_t(r.ptr - buf) > kLongestFixed)
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string s(buf, r.ptr);
  if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), ' ');
  return s;
}

}  // namespace

std::string LogReal(double value, int width, int decimals) {
  const std::string fixed = RealToText(value, width, decimals);
  if (!std::isfinite(value) || (TextToReal(fixed) == value && !TooLong(fixed, width))) return fixed;
  return ShortestText(value, width);
}

std::string LogSingle(float value, int width, int decimals) {
  const std::string fixed = RealToText(value, width, decimals);
  float back = 0;
  if (!std::isfinite(value) || (TryTextToSingle(fixed, back) && back == value && !TooLong(fixed, width)))
    return fixed;
  return ShortestText(value, width);
}

std::string LogScaledSingle(float used, double factor, int width, int decimals) {
  const double s = double(used) / factor;
  if (!std::isfinite(s)) return RealToText(s, width, decimals);
  // The fewest decimals from the usual ones on that give the size again (a float has about 9 digits).
  for (int d = std::max(decimals, 0); d <= decimals + 12; ++d) {
    const std::string fixed = RealToText(s, width, d);
    if (float(TextToReal(fixed) * factor) == used) return fixed;
  }
  return ShortestText(s, width);
}

}  // namespace tulvo
