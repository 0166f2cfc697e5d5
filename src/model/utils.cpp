/*
 * Mostly helpers that work on their arguments alone: plane geometry for drawn lines, index
 * arithmetic, character runs, tokens of GEDCOM lines and number texts. The intersection test takes
 * the turn signs first and turns to the bounding-box test only where a sign is 0. The GEDCOM
 * readers hand a 1-based position from call to call, so IsGedcomRecordLine must run before
 * ReadGedcomRecordType. Both label functions cut through CutToWidth, which counts characters and
 * not bytes; the dendrogram one also reads an option and writes to the output file through Core.
 */
#include "model/utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "model/core.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/state.h"
#include "model/text.h"
#include "toolkit/platform.h"

namespace tulvo {

double PolarAngle(double dy, double dx) {
  // A nearly vertical vector would divide by about zero, so the sign of dy alone decides; the zero
  // vector gets pi/2.
  if (std::fabs(dx) < 1e-10) return dy >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  if (dx >= 0) return std::atan(dy / dx);
  // atan answers only for the right half plane, so the left half is turned by pi: dy = -1, dx = -1
  // gives pi/4 + pi = 5*pi/4.
  return std::atan(dy / dx) + std::numbers::pi;
}

int OrientationSign(double x1, double y1, double x2, double y2, double x3, double y3) {
  // Cross product of p1p2 and p1p3, twice the signed area of the triangle: (0,0), (1,0), (0,1)
  // gives 1. Epsilon is thus compared with an area, not with a distance.
  double v = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
  if (std::fabs(v) < Epsilon) return 0;
  return v < 0 ? -1 : 1;
}

namespace {
inline bool Between(double a, double b, double x) { return std::min(a, b) <= x && x <= std::max(a, b); }
inline bool StrictlyBetween(double a, double b, double x) { return std::min(a, b) < x && x < std::max(a, b); }
}  // namespace

bool PointInSegmentBox(double x1, double y1, double x2, double y2, double x, double y) {
  // The strict part rules out the segment's own end points, which are strictly inside in neither
  // coordinate. One strict coordinate must suffice, because a horizontal or vertical segment has
  // no inside in the other.
  return Between(x1, x2, x) && Between(y1, y2, y) && (StrictlyBetween(x1, x2, x) || StrictlyBetween(y1, y2, y));
}

bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
  if ((x1 == x2 && y1 == y2) || (x3 == x4 && y3 == y4)) return true;
  int l = OrientationSign(x1, y1, x2, y2, x3, y3);
  int m = OrientationSign(x1, y1, x2, y2, x4, y4);
  int o = OrientationSign(x3, y3, x4, y4, x1, y1);
  int r = OrientationSign(x3, y3, x4, y4, x2, y2);
  // A product of -1 needs the signs 1 and -1, so the ends of each segment lie on opposite sides of
  // the other. Any sign of 0 is left to the tests below.
  if (l * m == -1 && o * r == -1) return true;
  // A sign of 0 only puts the point on the endless line through the segment; the box test confines
  // it to the segment.
  if (l == 0 && PointInSegmentBox(x1, y1, x2, y2, x3, y3)) return true;
  if (m == 0 && PointInSegmentBox(x1, y1, x2, y2, x4, y4)) return true;
  if (o == 0 && PointInSegmentBox(x3, y3, x4, y4, x1, y1)) return true;
  if (r == 0 && PointInSegmentBox(x3, y3, x4, y4, x2, y2)) return true;
  return false;
}

double PointSegmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
  // Axis-parallel segments are taken apart because their box has no width in one coordinate, and a
  // foot that rounding moved slightly would fall outside it. This also keeps zero-length segments
  // away from the division below.
  if (x1 == x2) return Between(y1, y2, py) ? std::fabs(px - x1) : InfiniteReal;
  if (y1 == y2) return Between(x1, x2, px) ? std::fabs(py - y1) : InfiniteReal;
  double dx = x2 - x1, dy = y2 - y1;
  // The foot's place along the segment, 0 at the first end and 1 at the second. For (0,0)-(2,2)
  // and the point (2,0), t = 4/8 = 0.5, and the foot is (1,1).
  double t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
  double fx = x1 + t * dx, fy = y1 + t * dy;
  if (!Between(x1, x2, fx) || !Between(y1, y2, fy)) return InfiniteReal;
  return std::hypot(px - fx, py - fy);
}

double CirclePositionX(int i, int n) {
  // The angle falls as i grows, and (cos + 1) / 2 scales to 0..1 before the 0.8 diameter is
  // applied. Position 2 of 4 has the angle 3*pi/2, so x = 0.9 - 0.4 = 0.5. n must not be 0.
  return 0.9 - (std::cos(2 * std::numbers::pi * (n - i + 1) / n) + 1) / 2 * 0.8;
}

double CirclePositionY(int i, int n) {
  return (std::sin(2 * std::numbers::pi * (n - i + 1) / n) + 1) / 2 * 0.8 + 0.1;
}

int64_t TriangleIndex(int a, int b, int n) {
  if (a > b) std::swap(a, b);
  // Counts the cells of the rows before a, then the place within row a. For n = 4, (2, 3) gives 1
  // * (4 - 1 + 1) + 3 - 2 + 1 = 6. Working in double keeps the product from overflowing int.
  return std::llround(double(a - 1) * (double(n) - a / 2.0 + 1) + b - a + 1);
}

int64_t GreatestCommonDivisor(int64_t a, int64_t b) {
  // Euclid's algorithm. The remainder takes the sign of the dividend, so a can end negative and
  // the return turns it: 12 and -18 end at -6 and give 6. Two zeros give 0.
  while (b != 0) {
    int64_t r = a % b;
    a = b;
    b = r;
  }
  return a < 0 ? -a : a;
}

std::string MakeBlanks(int n) { return MakeCharRun(n, ' '); }
std::string MakeDashes(int n) { return MakeCharRun(n, '-'); }
// The test matters for negative n, which size_t would turn into a huge length.
std::string MakeCharRun(int n, char c) { return n > 0 ? std::string(size_t(n), c) : std::string(); }

std::string ReplaceChar(std::string_view text, char oldChar, char newChar) {
  std::string s(text);
  std::replace(s.begin(), s.end(), oldChar, newChar);
  return s;
}

std::string ReplaceNonAscii(std::string_view text, char c) {
  std::string s;
  s.reserve(text.size());
  for (unsigned char ch : text) {
    if (ch < 0x80)
      s += char(ch);
    else if ((ch & 0xC0) != 0x80)  // the lead byte of a sequence (or a stray byte) stands for one character
      s += c;
  }
  return s;
}

std::string RangeLabel(int a, int b) {
  std::string s = "[";
  s += std::to_string(a);
  s += '-';
  s += std::to_string(b);
  s += ']';
  return s;
}

std::string ReadGedcomTag(std::string_view line, int& pos) {
  pos = 1;
  ScanSpaceToken(line, pos);
  return ScanSpaceToken(line, pos);
}

bool IsGedcomRecordLine(std::string_view line, int& pos) {
  pos = 1;
  ScanSpaceToken(line, pos);
  // The look ahead moves a copy, so pos stays after the level, where ReadGedcomRecordType expects
  // it.
  int look = pos;
  std::string t = ScanSpaceToken(line, look);
  return !t.empty() && t[0] == '@';
}

std::string ReadGedcomRecordType(std::string_view line, int& pos) {
  ScanSpaceToken(line, pos);
  return ScanSpaceToken(line, pos);
}

namespace {

// Byte length of the first `chars` characters of a UTF-8 text, and the number of characters.
size_t Utf8Prefix(std::string_view s, size_t chars) {
  size_t i = 0, c = 0;
  // Each step takes one byte and the continuation bytes behind it, so a cut does not fall inside a
  // well-formed sequence.
  while (i < s.size() && c < chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++c;
  }
  return i;
}

size_t Utf8Length(std::string_view s) {
  size_t c = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++c;
  return c;
}

// The text cut to w characters, and the number of characters it keeps.
std::string CutToWidth(std::string_view s, int w, size_t& chars) {
  size_t keep = w > 0 ? size_t(w) : 0;
  std::string cut(s.substr(0, Utf8Prefix(s, keep)));
  chars = Utf8Length(cut);
  return cut;
}

}  // namespace

std::string VertexLabelPadded(const Network& net, int i, int w) {
  std::string_view label;
  // An index outside 1..dimen or a vertex without data leaves the label empty, and the result is
  // then w blanks.
  if (net.HasVertexData() && i >= 1 && i <= net.dimen && net.vd[size_t(i)]) label = net.vd[size_t(i)]->id;
  size_t chars = 0;
  std::string s = CutToWidth(label, w, chars);
  if (w > 0 && chars < size_t(w)) s.append(size_t(w) - chars, ' ');
  return s;
}

void WriteDendrogramLabel(Core& p, int y, std::string_view label) {
  int len = TextToInt(p.Form9->Edit15.Text());
  size_t chars = 0;
  std::string cut = CutToWidth(label, len, chars);
  std::string text;
  // The blanks go in front, which right-aligns labels in len + 1 characters: with len 5, "abc"
  // gets 3 blanks.
  int pad = len + 1 - int(chars);
  if (pad > 0) text.append(size_t(pad), ' ');
  // The label goes into a PostScript string: its backslashes and parentheses are escaped.
  for (char c : cut) {
    if (c == '\\' || c == '(' || c == ')') text += '\\';
    text += c;
  }
  WriteOutputLine(p, IntToTextWidth(0, 5) + " " + std::to_string(y) + " moveto  (" + text + ") show ");
}

double KthSmallest(const std::vector<double>& values, int k, int n, double bound) {
  std::vector<double> work;
  work.reserve(size_t(std::max(n, 0)));
  // Slot 0 is skipped, and n may exceed what the array holds. The values are copied because
  // nth_element reorders its range.
  for (int j = 1; j <= n && size_t(j) < values.size(); ++j)
    if (values[size_t(j)] < bound - 1) work.push_back(values[size_t(j)]);
  if (work.empty()) return 0;
  // k is brought into 1..size: k = 9 with 4 values left gives the largest.
  size_t idx = size_t(std::clamp(k, 1, int(work.size())) - 1);
  std::nth_element(work.begin(), work.begin() + std::ptrdiff_t(idx), work.end());
  return work[idx];
}

std::string RealToLocaleText(double x, char decimalSeparator) {
  if (std::fabs(x - std::trunc(x)) <= 1e-6) {
    const double r = std::round(x);
    // Larger values go through snprintf, since converting a double beyond the int64_t range is
    // undefined.
    if (std::fabs(r) < 1e15) return IntToText(int64_t(r));  // the digits "%.0f" prints; no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", std::round(x));
    std::string s(buf);
    if (s == "-0") s = "0";
    return s;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7f", x);
  std::string s(buf);
  size_t dot = s.find('.');
  if (dot != std::string::npos) s[dot] = decimalSeparator;
  return s;
}

std::string RealToLocaleText(double x) { return RealToLocaleText(x, tk::LocaleSeparators().decimal); }

}  // namespace tulvo
