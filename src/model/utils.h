// Small routines that many parts of the program share: minimum and maximum, swaps, signs and angles,
// the segment geometry of drawing statistics, positions on a circle, index arithmetic of matrices
// stored as arrays, runs and replacement of characters, the greatest common divisor, range labels,
// GEDCOM line tokens, vertex labels cut to a width, a dendrogram label line, the k-th smallest value
// and number texts for statistics programs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tulvo {

class Core;
struct Network;

inline int MinOfInts(int a, int b) { return a < b ? a : b; }
inline int MaxOfInts(int a, int b) { return a > b ? a : b; }
inline double MinOfReals(double a, double b) { return a < b ? a : b; }
inline double MaxOfReals(double a, double b) { return a > b ? a : b; }
inline void SwapInts(int& a, int& b) { int t = a; a = b; b = t; }
inline void SwapReals(double& a, double& b) { double t = a; a = b; b = t; }
inline void SwapBytes(uint8_t& a, uint8_t& b) { uint8_t t = a; a = b; b = t; }
// Exchanges the two when the first is greater.
inline void SortRealPair(double& a, double& b) { if (a > b) SwapReals(a, b); }
// +1 when x > 0, else -1 (also for 0).
inline int SignOfReal(double x) { return x > 0 ? 1 : -1; }

// The angle of the vector (dx, dy) in radians, in -pi/2 .. 3*pi/2.
double PolarAngle(double dy, double dx);
// -1, 0 or +1: the sign of the turn from p1 p2 to p3 (0 within Epsilon).
int OrientationSign(double x1, double y1, double x2, double y2, double x3, double y3);
// The point lies in the segment's bounding box, strictly inside in at least one coordinate.
bool PointInSegmentBox(double x1, double y1, double x2, double y2, double x, double y);
// Segments P1P2 and P3P4 meet: a proper crossing, an end on the other segment, or a segment of length
// zero. Segments that only share an end point do not meet.
bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
// The perpendicular distance of the point from the segment, or InfiniteReal when the foot of the
// perpendicular lies outside it.
double PointSegmentDistance(double px, double py, double x1, double y1, double x2, double y2);
// Position i of n on the circle of radius 0.4 around (0.5, 0.5); position 1 at (0.1, 0.5), clockwise.
double CirclePositionX(int i, int n);
double CirclePositionY(int i, int n);

// (i - 1) * m + j.
inline int64_t MatrixIndex(int i, int j, int m) { return int64_t(i - 1) * m + j; }
// The 1-based index of (a, b) in the row-major upper triangle with diagonal of an n x n matrix.
int64_t TriangleIndex(int a, int b, int n);
// The non-negative greatest common divisor.
int64_t GreatestCommonDivisor(int64_t a, int64_t b);

std::string MakeBlanks(int n);
std::string MakeDashes(int n);
std::string MakeCharRun(int n, char c);
std::string ReplaceChar(std::string_view text, char oldChar, char newChar);
// Every character of code 128 or more (a whole UTF-8 sequence) becomes the given character.
std::string ReplaceNonAscii(std::string_view text, char c);
// "[a-b]".
std::string RangeLabel(int a, int b);

// GEDCOM lines: positions are 1-based.
// The tag (second blank-separated token); the position is left after it.
std::string ReadGedcomTag(std::string_view line, int& pos);
// True when the token after the level begins with "@"; the position is left after the level.
bool IsGedcomRecordLine(std::string_view line, int& pos);
// From that position: skips the identifier and returns the record type (INDI, FAM ...).
std::string ReadGedcomRecordType(std::string_view line, int& pos);

// Label of vertex i of the network, cut to w characters or padded with blanks on the right to w.
std::string VertexLabelPadded(const Network& net, int i, int w);
inline std::string VertexLabel10(const Network& net, int i) { return VertexLabelPadded(net, i, 10); }
// One label line of a PostScript dendrogram to the shared object file, with the label length of the
// Options window.
void WriteDendrogramLabel(Core& p, int y, std::string_view label);

// The k-th smallest of values[1..n] that lie below bound - 1 (k counted among those).
double KthSmallest(const std::vector<double>& values, int k, int n, double bound);

// A number text for statistics programs: an integer when x is within a millionth of its integer part,
// else 7 decimals after the given (or the locale's) decimal separator.
std::string RealToLocaleText(double x, char decimalSeparator);
std::string RealToLocaleText(double x);

}  // namespace tulvo
