// What the three-dimensional exports of the drawing (VRML, X3D, Kinemage, MDL MOL) share: the name
// rules, the target file (tried up to 1000 times, written beside the old file and renamed over it), the
// number forms, the scene coordinates, the words of vertex descriptions and line labels, and the safe
// forms of the links, font names and colour words that data puts into these files.
#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "export/psout.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/rangelist.h"
#include "model/vector.h"

namespace tulvo {

class Program;

namespace threed {

// The address of the product, written where a file names its maker or where a vertex has no link.
inline constexpr std::string_view kProductAddress = "https://tulvo.example.org";

// A full stop among the second, third and fourth characters from the end (VRML, X3D).
bool DotBeforeLast(std::string_view name);
// A full stop among the last four characters (Kinemage, MDL MOL).
bool DotInLastFour(std::string_view name);

// The file of one export: opened as a scratch file beside the target (up to 1000 tries), renamed over
// the target when everything was written.
class Target {
 public:
  // False, after "It is not possible to write to file " and the name, when the file cannot be made or the
  // name could not stand in a macro line.
  bool Open(Program& p, const std::string& shownName);
  PsOut& out() { return *out_; }
  // Writes the rest, closes and renames; false (message shown, the old file kept) on a write error.
  bool Commit(Program& p);
  ~Target();

 private:
  std::string shown_, path_, scratch_;
  std::FILE* f_ = nullptr;
  std::unique_ptr<PsOut> out_;
};

// Fixed-point text with d decimals (no padding), and right-aligned in w characters; 0 for a number that
// is not finite.
std::string Fix(double v, int d);
std::string Fw(double v, int w, int d);

struct Point3 {
  double x = 0, y = 0, z = 0;
};
// The scene position of a vertex: the cube from -3 to 3, the drawing's vertical axis reversed.
Point3 ScenePosition(const Vertex& v);

// The rotation that turns the axis (0, 1, 0) of a cylinder or cone onto the line vector p of length L,
// as an axis (0, 1, 0) x p scaled by 100 and an angle; a line parallel to that axis gets the axis 0 0 1
// and the angle 0 when its height difference d is positive, else -pi.
void LineRotation(const Point3& p, double L, double d, double axis[3], double& theta);

// A line as the 3D pictures place it: from its tail to its head (the line's own direction), its middle,
// its length and the rotation that turns the y axis onto it; `first` marks the first line of its pass.
struct PlacedLine {
  LineRef e;
  const Line* line;
  bool edge, first;
  int head, tail;
  Point3 h, t, mid;
  double len, axis[3], theta;
};

// The shown lines in the order the 3D pictures draw them: every arc, then every edge, each pass in the
// network's line order; lines outside the drawn relations (all when the list is empty) and lines of no
// length are left out.
template <class Visit>
void ForEachPlacedLine(const Network& net, const RangeList& drawn, bool arcs_shown, bool edges_shown, Visit visit) {
  for (int pass = 0; pass < 2; ++pass) {
    const bool edges = pass == 1;
    if (!(edges ? edges_shown : arcs_shown)) continue;
    bool first = true;
    ForEachLine(net, [&](LineRef e, const Line& L) {
      if (L.edge != edges) return;
      if (!drawn.empty() && !InRangeList(L.nnum, drawn)) return;
      PlacedLine pl;
      pl.e = e;
      pl.line = &L;
      pl.edge = edges;
      pl.first = first;
      pl.head = L.smer ? L.j : L.i;
      pl.tail = L.smer ? L.i : L.j;
      pl.h = ScenePosition(*net.vd[size_t(pl.head)]);
      pl.t = ScenePosition(*net.vd[size_t(pl.tail)]);
      const Point3 d{pl.h.x - pl.t.x, pl.h.y - pl.t.y, pl.h.z - pl.t.z};
      pl.len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      if (!(pl.len > 1e-6)) return;
      pl.mid = Point3{(pl.h.x + pl.t.x) / 2, (pl.h.y + pl.t.y) / 2, (pl.h.z + pl.t.z) / 2};
      LineRotation(d, pl.len, pl.h.y - pl.t.y, pl.axis, pl.theta);
      visit(pl);
      first = false;
    });
  }
}

// The description text of a vertex (empty without one).
std::string_view Description(const Vertex& v);
// The token after the token that begins where `keyword` first occurs in the text (the keyword's own
// token); found false when the keyword does not occur.
std::string TokenAfterKeywordToken(std::string_view text, std::string_view keyword, bool& found);
// The same read as a real as far as it forms a number (0 when it does not begin with one).
double RealAfterKeywordToken(std::string_view text, std::string_view keyword, bool& found);
// The token that follows the text of `keyword` itself (after " w " or " fos "), read as a real.
double RealAfterKeyword(std::string_view text, std::string_view keyword, bool& found);

// A link that may stand in a file: http, https or mailto, or relative (no scheme); surrounding quotes
// are taken off first. Empty when the address is none of these.
std::string SafeLink(std::string_view token);
// A font family name of letters, digits, blanks, "-", "_" and "."; otherwise the fallback.
std::string SafeFontFamily(std::string_view name, std::string_view fallback);
// A colour word of letters, digits, "-" and "_" (at most 30); otherwise the fallback.
std::string SafeColorWord(std::string_view word, std::string_view fallback);

// The part of a label from `start` with stop - start + 1 characters (fewer when the label is shorter).
std::string LabelPart(const std::string& id, int start, int stop);

// The class of vertex i in a partition, 0 when the partition is absent or shorter.
inline int ClassOf(const clu1* c, int i) { return c != nullptr && i >= 1 && i <= c->dimen ? c->p[size_t(i)] : 0; }
// The value of vertex i in a vector, 0 when the vector is absent or shorter.
inline double ValueOf(const vec* v, int i) { return v != nullptr && i >= 1 && i <= v->dimen ? v->p[size_t(i)] : 0; }

// Control characters as blanks: for texts that stand on one line of a file.
std::string OneLine(std::string_view text);

// The largest absolute line value of the network (at least 1e-7): the divisor of the grey names.
double MaxAbsLineValue(const Network& net);

// The directory part of a file name with its separator (empty without one).
std::string DirectoryOf(const std::string& name);

}  // namespace threed
}  // namespace tulvo
