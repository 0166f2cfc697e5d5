/*
 * Computes new vectors from the current network, and changes or builds networks from the current
 * vector. Most commands take their operands from the lists in Program, check that the sizes match
 * before they make anything, create the result, fill it in one or two passes over vertices or
 * lines, then set its title and append a macro line. Operands are fetched before the result is
 * made, because the result itself becomes current. Network changes go through Target, which hands
 * back either the source or a copy, or they build the lines in bulk and link the vertex lists
 * afterwards. Vertex numbers, and so vector indices, start at 1.
 */
#include "partitions/vecnetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "analysis/walks.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "model/utils.h"
#include "partitions/results.h"
#include "partitions/vecresults.h"
#include "run/program.h"

namespace tulvo {

namespace {

constexpr double kVecNetworkPi = 3.141592653589793;
const char kEqualSize[] = "Network and Vector of equal size needed!";
const char kCompatibleSizes[] = "Network and Vector of compatible sizes needed!";

// The cast keeps characters above 127 from reaching toupper as negative numbers, for which it is
// undefined. It turns "Min" into "MIN" for the macro words VECMIN and LINEMIN.
std::string Upper(std::string s) {
  for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// " input ", " output ", " all " (D) or " incoming ", " outgoing ", " all " (L); empty for other codes.
std::string DirectionText(int d, bool lines) {
  // The blanks on both sides belong to the text, since the titles join it directly between words
  // such as "according to" and "neighbours".
  switch (d) {
    case DirIn: return lines ? " incoming " : " input ";
    case DirOut: return lines ? " outgoing " : " output ";
    case DirAll: return " all ";
  }
  return {};
}

// The current network and a current vector of its size (neighbour variants); a warning otherwise.
bool NetworkAndVector(Program& p, bool needVector) {
  // A missing network is refused without a warning; a missing or wrongly sized vector shows one.
  // The size test is what lets AggregateOverLines index the vector by vertex number unchecked. The
  // line variants pass needVector = false, so they run without any vector.
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr) return false;
  if (!needVector) return true;
  const vec* v = p.Vectors.CurrentVector;
  if (v == nullptr || v->dimen != net->dimen) {
    ShowWarning(p.dialogs, kEqualSize);
    return false;
  }
  return true;
}

// The per-vertex aggregate over the walks: acc(v, x) for each line's x in the walk order of v.
template <class Acc>
void AggregateOverLines(const Network& net, const vec* values, bool neighbours, int dir, Acc&& acc) {
  // The walks are collected as flat arrays first; the part from Begin(v) up to End(v) belongs to
  // vertex v. The values pointer is read in the neighbour branch alone, so the line variants may
  // pass null.
  LineWalks w;
  CollectLineWalks(net, dir, WalkOrder::AtPointer, !neighbours, w);
  const int n = net.dimen;
  if (neighbours) {
    const double* V = values->p.data();
    const int32_t* other = w.other.data();
    for (int v = 1; v <= n; ++v)
      for (uint64_t k = w.Begin(v), e = w.End(v); k < e; ++k) acc(v, V[other[k]]);
    return;
  }
  const LineRef* lines = w.line.data();
  const uint64_t total = w.line.size();
  // Line records are reached through references and may lie far apart, so the one 16 entries ahead
  // is fetched early. The look-ahead may pass the end of v's own range but not the array: with 20
  // entries the last prefetch happens at k = 3, for entry 19.
  constexpr uint64_t kAhead = 16;
  for (int v = 1; v <= n; ++v)
    for (uint64_t k = w.Begin(v), e = w.End(v); k < e; ++k) {
      if (k + kAhead < total) __builtin_prefetch(&net.line(lines[k + kAhead]).val);
      acc(v, net.line(lines[k]).val);
    }
}

// The network a network-from-vector command changes: N itself, or with makeNew a copy (vertex records
// of its own with ownRecords) that becomes the current network.
Network& Target(Program& p, bool makeNew, bool ownRecords) {
  // Copying replaces CurrentNetwork, so the network is looked up again on return. Callers read the
  // source's number beforehand, because the title and the macro line name both networks.
  if (makeNew) {
    // A caller that writes coordinates must ask for ownRecords; otherwise the writes could reach
    // the source's vertex records through the copy.
    if (ownRecords)
      CopyNetworkWithVertexData(p.nets, p.nets.CurrentNetwork, 0);
    else
      CopyNetwork(p.nets, p.nets.CurrentNetwork, 0, true);
  }
  return *p.nets.CurrentNetwork;
}

// An edge has no direction, so its stored i end stands in as the initial vertex and j as the
// terminal one. Results that treat the two ends differently therefore depend on how the edge is
// stored.
void InitialAndTerminal(const Line& L, int& a, int& b) {
  if (L.edge) {
    a = L.i;
    b = L.j;
  } else {
    GetArcEnds(L, a, b);
  }
}

std::string Flag(bool b) { return b ? "1" : "0"; }

}  // namespace

// Starting from 0 leaves out negative classes, and the upper bound leaves out 999999998 and above.
// Classes 3, 999999998, 0, 5 give 5. RemoveInsideLinesByVector uses the result to prove that its
// vector has a value for each cluster it will look up.
int HighestClusterNumber(const std::vector<int>& classes, int n) {
  int top = 0;
  for (int v = 1; v <= n; ++v) {
    const int c = classes[size_t(v)];
    if (c > top && c < InfiniteInt - 1) top = c;
  }
  return top;
}

// ---------------------------------------------------------------- vertex values

bool SumNeighbourValues(Program& p, bool includeVertex, bool neighbours) {
  // The line variants have no vector, so includeVertex must be dropped here or the later read
  // through V would go through null.
  if (!neighbours) includeVertex = false;
  if (!NetworkAndVector(p, neighbours)) return false;
  const Network& net = *p.nets.CurrentNetwork;
  // Taken before NewResultVector, which makes its own vector the current one.
  const vec* V = neighbours ? p.Vectors.CurrentVector : nullptr;
  const int n = net.dimen, d = p.nets.DirectionMode;
  vec& w = NewResultVector(p, n);
  double* W = w.p.data();
  // Nothing sets W beforehand, so the sums rely on the new vector starting at 0. With values (1,
  // 2, 4), arcs from 1 to 2 and from 1 to 3, and direction out, W[1] becomes 2 + 4 = 6, or 7 once
  // the vertex's own value is added.
  AggregateOverLines(net, V, neighbours, d, [W](int v, double x) { W[v] += x; });
  if (includeVertex)
    for (int v = 1; v <= n; ++v) W[v] += V->p[size_t(v)];
  const std::string k = Num(w.oznaka_tabele), N = Num(net.oznaka_tabele);
  if (neighbours) {
    const std::string Vn = Num(V->oznaka_tabele);
    w.vsebina = k + ". Summing up V" + Vn + " according to" + DirectionText(d, false) +
                (includeVertex ? " (vertex incl.)" : "") + "neighbours in N" + N + SizeText(n);
    AppendToLog(p, "V " + k + " VECSUM " + N + " " + Vn + " [" + Num(d) + "] " + (includeVertex ? "TRUE" : "FALSE") +
                       SizeText(n));
  } else {
    w.vsebina = k + ". Summing up values of" + DirectionText(d, true) + "lines in N" + N + SizeText(n);
    AppendToLog(p, "V " + k + " LINESUM " + N + " [" + Num(d) + "]" + SizeText(n));
  }
  return true;
}

bool MinMaxNeighbourValues(Program& p, bool includeVertex, const std::string& kind, bool neighbours) {
  if (!neighbours) includeVertex = false;
  if (!NetworkAndVector(p, neighbours)) return false;
  const Network& net = *p.nets.CurrentNetwork;
  const vec* V = neighbours ? p.Vectors.CurrentVector : nullptr;
  const int n = net.dimen, d = p.nets.DirectionMode;
  // Any kind other than exactly "Min" computes the maximum, while the title and macro word still
  // use the text as given.
  const bool isMin = kind == "Min";
  vec& w = NewResultVector(p, n);
  double* W = w.p.data();
  // The start value is the vertex's own value or the extreme that loses against ordinary values,
  // so the first neighbour replaces it without a special case.
  for (int v = 1; v <= n; ++v) W[v] = includeVertex ? V->p[size_t(v)] : (isMin ? InfiniteInt : -double(InfiniteInt));
  if (isMin)
    AggregateOverLines(net, V, neighbours, d, [W](int v, double x) {
      // A NaN compares false and so never replaces the value held.
      if (x < W[v]) W[v] = x;
    });
  else
    AggregateOverLines(net, V, neighbours, d, [W](int v, double x) {
      if (x > W[v]) W[v] = x;
    });
  // The exact comparison works because a double holds 999999999 without rounding. A line value of
  // that very magnitude cannot be told from the start value and becomes 0 too.
  if (!neighbours)
    for (int v = 1; v <= n; ++v)
      if (std::fabs(W[v]) == InfiniteInt) W[v] = 0;
  const std::string k = Num(w.oznaka_tabele), N = Num(net.oznaka_tabele), K = Upper(kind);
  if (neighbours) {
    const std::string Vn = Num(V->oznaka_tabele);
    w.vsebina = k + ". " + kind + "imum of V" + Vn + " according to" + DirectionText(d, false) +
                (includeVertex ? " (vertex incl.)" : "") + "neighbours in N" + N + SizeText(n);
    AppendToLog(p, "V " + k + " VEC" + K + " " + N + " " + Vn + " [" + Num(d) + "] " +
                       (includeVertex ? "TRUE" : "FALSE") + SizeText(n));
  } else {
    w.vsebina = k + ". " + kind + "imum of values of" + DirectionText(d, true) + "lines in N" + N + SizeText(n);
    AppendToLog(p, "V " + k + " LINE" + K + " " + N + " [" + Num(d) + "]" + SizeText(n));
  }
  return true;
}

bool GetCoordinateVector(Program& p, int coordinate) {
  const Network* net = p.nets.CurrentNetwork;
  // Coordinates live in the vertex records, so a network without them is refused, here without a
  // warning.
  if (net == nullptr || !net->HasVertexData()) return false;
  if (coordinate < 1 || coordinate > 3) {
    ShowWarning(p.dialogs, "Coordinate must be 1 (x), 2 (y) or 3 (z)!");
    return false;
  }
  const int n = net->dimen;
  vec& w = NewResultVector(p, n);
  for (int v = 1; v <= n; ++v) {
    const Vertex& r = *net->vd[size_t(v)];
    w.p[size_t(v)] = coordinate == 1 ? r.x : coordinate == 2 ? r.y : r.z;
  }
  const char* letter = coordinate == 1 ? "x" : coordinate == 2 ? "y" : "z";
  w.vsebina = Num(w.oznaka_tabele) + ". " + letter + "-coordinate of N" + Num(net->oznaka_tabele) + SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " GETCOORD " + Num(net->oznaka_tabele) + " [" + Num(coordinate) + "]" +
                     SizeText(n));
  return true;
}

bool GetAllCoordinateVectors(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  const int n = net->dimen;
  // Vertex 1 alone decides how many further vectors are made; the test on n keeps an empty network
  // from reading vd[1].
  const size_t further = n >= 1 && net->vd[1]->koord ? net->vd[1]->koord->size() : 0;
  // Checked for all vectors together before the first is made, so a refusal leaves no partial set
  // behind. With n = 1000 and 2 further values this asks for 5 * 1001 * 8 = 40040 bytes. The
  // product is formed in 64 bits.
  if (!FitsInMemory(p, (further + 3) * (uint64_t(n) + 1) * sizeof(double))) {
    ShowWarning(p.dialogs, kNotEnoughMemory);
    return false;
  }
  // Holds the addresses while more vectors are appended, so the vector objects must stay in place
  // as the list grows.
  std::vector<vec*> made;
  for (size_t k = 1; k <= 3 + further; ++k) {
    vec& w = NewResultVector(p, n);
    w.vsebina = Num(w.oznaka_tabele) + ". " + Num(int64_t(k)) + ". coordinate of N" + Num(net->oznaka_tabele) +
                SizeText(n);
    // The first three vectors need no filling, because the loop below writes x, y and z for all
    // vertices.
    if (k > 3) FillVectorWithMissing(w, n);
    made.push_back(&w);
  }
  for (int v = 1; v <= n; ++v) {
    const Vertex& r = *net->vd[size_t(v)];
    made[0]->p[size_t(v)] = r.x;
    made[1]->p[size_t(v)] = r.y;
    made[2]->p[size_t(v)] = r.z;
    if (!r.koord) continue;
    // A vertex with more further values than vertex 1 has its surplus ignored, since no vector
    // exists for it.
    const size_t m = std::min(further, r.koord->size());
    for (size_t j = 0; j < m; ++j) made[3 + j]->p[size_t(v)] = (*r.koord)[j];
  }
  AppendToLog(p, "V " + Num(made[0]->oznaka_tabele) + " GETALLCOORD " + Num(net->oznaka_tabele) + SizeText(n));
  return true;
}

namespace {

// T += A S (one pass over the lines, from the network's last line on round the list of all lines).
void AddNetworkTimesVector(const Network& net, const std::vector<double>& S, std::vector<double>& T, bool twoMode) {
  if (!net.l) return;
  const int r = net.dimen2, n = net.dimen;
  const double* s = S.data();
  double* t = T.data();
  auto add = [&](const Line& L) {
    if (twoMode) {
      // The row end takes the line's value times the column's value, whichever way an arc points.
      const int row = L.i, col = L.j - r;
      if (row >= 1 && row <= r && col >= 1 && col <= n - r) t[row] += s[col] * L.val;
      return;
    }
    int a, b;
    InitialAndTerminal(L, a, b);
    // An arc from a to b is the matrix entry in row a, column b; an edge fills both (a, b) and (b,
    // a). An edge of value 3 joining 1 and 2 with S = (1, 2) adds 6 to T[1] and 3 to T[2].
    t[a] += s[b] * L.val;
    if (L.edge) t[b] += s[a] * L.val;
  };
  // The last line is added first and skipped in the walk, or it would count twice. The order
  // matters because floating-point sums round differently when their terms change places.
  add(net.line(net.l));
  ForEachLine(
      net,
      [&](LineRef e, const Line& L) {
        if (e != net.l) add(L);
      },
      [&](const Line& A) {
        // The clamps keep the computed addresses inside the arrays for lines that do not join a
        // row and a column; this callback adds nothing to the result.
        __builtin_prefetch(&t[std::min(A.i, twoMode ? r : n)]);
        __builtin_prefetch(&s[twoMode ? std::max(0, A.j - r) : A.j]);
      });
}

}  // namespace

bool MultiplyNetworkByVector(Program& p, int repetitions) {
  const Network* net = p.nets.CurrentNetwork;
  const vec* V = p.Vectors.CurrentVector;
  if (net == nullptr) return false;
  const int n = net->dimen, r = net->dimen2;
  const bool twoMode = r > 0;
  if (V == nullptr || V->dimen != (twoMode ? n - r : n)) {
    ShowWarning(p.dialogs, "Network and compatible Vector needed!");
    return false;
  }
  // The product has r values but the next multiplication would need n - r, so it cannot be fed
  // back in.
  if (twoMode && repetitions > 1) {
    ShowWarning(p.dialogs, "A 2-mode network can multiply a vector only once!");
    return false;
  }
  const int m = twoMode ? r : n;
  vec& w = NewResultVector(p, m);
  if (repetitions > 0) AddNetworkTimesVector(*net, V->p, w.p, twoMode);
  std::vector<double> T;
  for (int k = 2; k <= repetitions; ++k) {
    // The previous product moves into T without copying and becomes the operand. What the swap
    // leaves in w.p is empty or an older operand, so it must be reset to m + 1 zeros before the
    // next pass adds to it.
    T.swap(w.p);
    w.p.assign(size_t(m) + 1, 0.0);
    AddNetworkTimesVector(*net, T, w.p, false);
  }
  // Done after the last pass, so that a NaN arising in between spreads as NaN instead of entering
  // the next multiplication as the number 999999998.
  for (int v = 1; v <= m; ++v) w.p[size_t(v)] = NotNaN(w.p[size_t(v)]);
  const std::string k = Num(w.oznaka_tabele), N = Num(net->oznaka_tabele), Vn = Num(V->oznaka_tabele);
  w.vsebina = k + ". Multiplying N" + N + " by V" + Vn + " [" + Num(repetitions) + "*]" + SizeText(m);
  AppendToLog(p, "V " + k + " NETVEC " + N + " " + Vn + " [" + Num(repetitions) + "]" + SizeText(m));
  return true;
}

bool GetLoopsVector(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  vec& w = NewResultVector(p, n);
  double* W = w.p.data();
  // Arcs and edges count alike and several loops at one vertex add up. An edge loop counts once
  // here, unlike in MultiplyNetworkByVector.
  ForEachLine(*net, [W](LineRef, const Line& L) {
    if (L.i == L.j) W[L.i] += L.val;
  });
  w.vsebina = Num(w.oznaka_tabele) + ". Loops from N" + Num(net->oznaka_tabele) + SizeText(n);
  AppendToLog(p, "V " + Num(w.oznaka_tabele) + " GETLOOPS " + Num(net->oznaka_tabele) + SizeText(n));
  return true;
}

// ---------------------------------------------------------------- networks from vectors

bool PutCoordinateFromVector(Program& p, int kind, bool makeNew) {
  const Network* src = p.nets.CurrentNetwork;
  const vec* Vp = p.Vectors.CurrentVector;
  if (src == nullptr || Vp == nullptr || !src->HasVertexData() || Vp->dimen != src->dimen) {
    ShowWarning(p.dialogs, kEqualSize);
    return false;
  }
  if (kind < 1 || kind > 7) {
    ShowWarning(p.dialogs, "Coordinate code must be between 1 and 7!");
    return false;
  }
  const vec& V = *Vp;
  const int old = src->oznaka_tabele, s = V.dimen;
  Network& net = Target(p, makeNew, true);
  const int n = net.dimen;
  std::string text;
  if (kind <= 3) {
    for (int v = 1; v <= n; ++v) {
      Vertex& r = *net.vd[size_t(v)];
      (kind == 1 ? r.x : kind == 2 ? r.y : r.z) = V.p[size_t(v)];
    }
    text = kind == 1 ? "x-coordinate" : kind == 2 ? "y-coordinate" : "z-coordinate";
  } else if (kind <= 5) {
    // The values become distances from the centre (0.5, 0.5), scaled so that the largest distance
    // is 0.4, while each vertex keeps its present angle.
    double M = -InfiniteReal;
    int zeros = 0;
    for (int v = 1; v <= n; ++v) {
      M = std::max(M, V.p[size_t(v)]);
      zeros += V.p[size_t(v)] == 0;
    }
    // With more than one 0 those vertices would all fall on the centre, so the values move up by
    // 1: 0, 0, 3 gives M = 4 and radii 0.1, 0.1, 0.4. Kind 5 adds 1 so that the largest value
    // stays off the centre: 1, 3 gives M = 4 and radii 0.3, 0.1.
    const bool shifted = kind == 4 && zeros > 1;
    if (shifted || kind == 5) M += 1;
    // When no value is positive, M could be 0 or negative; the small number avoids dividing by 0
    // and keeps the scale positive.
    if (M <= 0) M = 0.00001;
    for (int v = 1; v <= n; ++v) {
      Vertex& r = *net.vd[size_t(v)];
      const double x = V.p[size_t(v)];
      const double U = kind == 5 ? M - x : shifted ? x + 1 : x;
      // The old position must be read before r.x and r.y are overwritten. The sign of y is turned
      // here and turned back when r.y is written, so the angle survives.
      const double dx = (r.x - 0.5) / 0.4, dy = (0 - (r.y - 0.5)) / 0.4;
      const double a = PolarAngle(dy, dx);
      r.x = NotNaN(0.4 / M * U * std::cos(a) + 0.5);
      r.y = NotNaN(-0.4 / M * U * std::sin(a) + 0.5);
    }
    text = kind == 4 ? "Radius L-H" : "Radius H-L";
  } else {
    // These defaults make the formula below return the value itself, so kind 6 takes it as
    // degrees. Kind 7 replaces them by the range found: 2, 4, 6 become 0, 180, 360, which puts the
    // smallest and largest values in the same direction.
    double c = 1, top = 1, bottom = 0;
    if (kind == 7) {
      c = 360;
      top = -InfiniteReal;
      bottom = InfiniteReal;
      for (int v = 1; v <= n; ++v) {
        top = std::max(top, V.p[size_t(v)]);
        bottom = std::min(bottom, V.p[size_t(v)]);
      }
    }
    for (int v = 1; v <= n; ++v) {
      Vertex& r = *net.vd[size_t(v)];
      // All values equal: the spread is 0/0, and the angle is the missing value.
      const double degrees = top == bottom ? kMissingValue : c * (V.p[size_t(v)] - bottom) / (top - bottom);
      const double a = degrees * kVecNetworkPi / 180;
      const double dx = (r.x - 0.5) / 0.4, dy = (r.y - 0.5) / 0.4;
      // The distance from the centre is kept and only the angle changes. The sign of dy does not
      // matter because it is squared.
      const double h = std::sqrt(dx * dx + dy * dy);
      r.x = NotNaN(h * 0.4 * std::cos(a) + 0.5);
      r.y = NotNaN(-h * 0.4 * std::sin(a) + 0.5);
    }
    text = kind == 6 ? "Angle" : "Angle [N]";
  }
  const std::string N = Num(net.oznaka_tabele);
  net.vsebina = N + ". " + text + " from V" + Num(V.oznaka_tabele) + " in N" + Num(old) + SizeText(s);
  AppendToLog(p, "N " + N + " PUTCOORD " + Num(V.oznaka_tabele) + " " + Num(old) + " [" + Num(kind) + "," +
                     Flag(makeNew) + "]" + SizeText(s));
  return true;
}

bool PutLoopsFromVector(Program& p, bool makeNew, bool asEdges) {
  const Network* src = p.nets.CurrentNetwork;
  const vec* Vp = p.Vectors.CurrentVector;
  if (src == nullptr || Vp == nullptr || Vp->dimen != src->dimen) {
    ShowWarning(p.dialogs, kEqualSize);
    return false;
  }
  const vec& V = *Vp;
  const int old = src->oznaka_tabele, s = V.dimen;
  Network& net = Target(p, makeNew, false);
  // Only an exact 0 is skipped, so negative values and the missing value 999999998 make loops too.
  for (int v = 1; v <= net.dimen; ++v)
    if (V.p[size_t(v)] != 0) AddLine(net, v, v, 1, 1, V.p[size_t(v)], asEdges);
  const std::string N = Num(net.oznaka_tabele);
  net.vsebina = N + ". Values from V" + Num(V.oznaka_tabele) + " set as loops (" + (asEdges ? "Edges" : "Arcs") +
                ") in N" + Num(old) + SizeText(s);
  AppendToLog(p, "N " + N + " PUTLOOPS" + (asEdges ? "E" : "A") + " " + Num(V.oznaka_tabele) + " " + Num(old) + " " +
                     Flag(makeNew) + SizeText(s));
  return true;
}

bool MultiplyLineValuesByVector(Program& p, int side) {
  const Network* src = p.nets.CurrentNetwork;
  const vec* Vp = p.Vectors.CurrentVector;
  if (src == nullptr || Vp == nullptr || Vp->dimen != src->dimen) {
    ShowWarning(p.dialogs, kCompatibleSizes);
    return false;
  }
  // Reduced to 0 or 1 because the number becomes part of the macro word, VECNET0 or VECNET1.
  side = side == 1 ? 1 : 0;
  const vec& V = *Vp;
  const int old = src->oznaka_tabele;
  // The copy with records of its own, its edges split into two arcs, built in bulk: the source's lines
  // in the order of its list of all lines (an edge as the arc from i to j), then the opposite arc of
  // every edge in the same order, each vertex's list in that order. That is the network that copying and
  // then adding each opposite arc with AddLine gives.
  Network* made = p.nets.CurrentNetwork;
  // The pointer goes in as the source and comes back as the copy, while src keeps pointing at the
  // original, whose lines both passes below read.
  CopyNetwork(p.nets, made, 0, false);
  if (p.nets.StandardEdition && made->HasVertexData() && src->HasVertexData())
    for (int v = 1; v <= src->dimen; ++v)
      if (src->vd[size_t(v)]) made->vd[size_t(v)] = CopyVertexRecord(*src->vd[size_t(v)]);
  p.nets.CurrentNetwork = made;
  Network& net = *made;
  size_t edges = 0;
  ForEachLine(*src, [&edges](LineRef, const Line& L) { edges += L.edge; });
  // Each edge yields two arcs, so 10 lines of which 4 are edges need room for 14.
  net.ReserveLines(size_t(src->LineCount()) + edges);
  const double* x = V.p.data();
  auto times = [x, side](int a, int b) { return x[side == 1 ? a : b]; };
  ForEachLine(*src, [&](LineRef, const Line& L) {
    int a, b;
    InitialAndTerminal(L, a, b);
    AppendUnlinkedLine(net, a, b, L.k, L.nnum, NotNaN(L.val * times(a, b)), false, L.opis);
  });
  ForEachLine(*src, [&](LineRef, const Line& L) {
    // The opposite arc takes its factor from its own initial or terminal vertex. An edge of value
    // 3 joining 1 and 2 with vector (2, 5) and side 1 becomes an arc from 1 to 2 of value 6 and
    // one from 2 to 1 of value 15. An edge loop becomes two arc loops.
    if (L.edge) AppendUnlinkedLine(net, L.j, L.i, L.k, L.nnum, NotNaN(L.val * times(L.j, L.i)), false, L.opis);
  });
  // The appended lines are in no vertex's list yet, so this must follow both passes.
  LinkVertexListsInListOrder(net);
  const std::string N = Num(net.oznaka_tabele);
  net.vsebina = N + (side == 1 ? ". Rows of N" : ". Columns of N") + Num(old) + " \"multiplied\" by V" +
                Num(V.oznaka_tabele) + SizeText(net.dimen);
  AppendToLog(p, "N " + N + " VECNET" + Num(side) + " " + Num(V.oznaka_tabele) + " " + Num(old) + SizeText(net.dimen));
  return true;
}

bool MultiplyTwoModeLinesByVector(Program& p, int side) {
  const Network* src = p.nets.CurrentNetwork;
  const vec* Vp = p.Vectors.CurrentVector;
  // Settled before the size check, which depends on it: side 1 needs one value per row, side 0 one
  // per column.
  side = side == 1 ? 1 : 0;
  if (src == nullptr || Vp == nullptr ||
      Vp->dimen != (side == 1 ? src->dimen2 : src->dimen - src->dimen2)) {
    ShowWarning(p.dialogs, kCompatibleSizes);
    return false;
  }
  const vec& V = *Vp;
  const int old = src->oznaka_tabele;
  Network& net = Target(p, true, true);
  const int r = net.dimen2, size = V.dimen;
  const double* x = V.p.data();
  // A line that does not join a row and a column has no entry in the vector and keeps its value.
  ForEachLine(net, [=](LineRef, Line& L) {
    // Uses the stored ends, not the arc's direction, because the row is taken to be i. With r = 3,
    // a line joining 2 and 5 reads entry 2 on either side.
    const int at = side == 1 ? L.i : L.j - r;
    if (at >= 1 && at <= size) L.val = NotNaN(L.val * x[at]);
  });
  const std::string N = Num(net.oznaka_tabele);
  net.vsebina = N + (side == 1 ? ". Rows of N" : ". Cols of N") + Num(old) + " \"multiplied\" by V" +
                Num(V.oznaka_tabele) + SizeText(net.dimen);
  AppendToLog(p, "N " + N + " VEC2MNET" + Num(side) + " " + Num(V.oznaka_tabele) + " " + Num(old) +
                     SizeText(net.dimen));
  return true;
}

bool SetLineValuesFromVectors(Program& p, const vec& v1, const vec& v2, int op, bool makeNew) {
  const Network* src = p.nets.CurrentNetwork;
  if (src == nullptr || v1.dimen != src->dimen || v2.dimen != src->dimen) {
    ShowWarning(p.dialogs, "Network and (two) Vector(s) of equal size needed!");
    return false;
  }
  if (op < 1 || op > 4) {
    ShowWarning(p.dialogs, "Operation must be 1 (sum), 2 (difference), 3 (product) or 4 (quotient)!");
    return false;
  }
  // Opened after the last refusal, so a report that was begun also reaches EndReport.
  BeginReport(p, "Changing line values accroding to values in vector(s)");
  // Compares addresses, so two separate vectors with equal values count as different.
  ReportLine(p, &v1 == &v2 ? " Only one vector used." : " Different vectors for initial and terminal vertices used.");
  const int old = src->oznaka_tabele;
  Network& net = Target(p, makeNew, false);
  const double* x = v1.p.data();
  const double* y = v2.p.data();
  const RunState& s = p.state;
  ForEachLine(net, [&](LineRef, Line& L) {
    int a, b;
    InitialAndTerminal(L, a, b);
    double value;
    switch (op) {
      case 1: value = x[a] + y[b]; break;
      // The sign of a difference would depend on which end of an edge is stored first, so edges
      // take the absolute value: 2 and 5 give 3 on an edge but -3 on an arc.
      case 2: value = x[a] - y[b]; if (L.edge) value = std::fabs(value); break;
      case 3: value = x[a] * y[b]; break;
      default:
        value = y[b] != 0 ? x[a] / y[b] : (x[a] != 0 ? s.XDivZeroResult : s.ZeroDivZeroResult);
        break;
    }
    L.val = NotNaN(value);
  });
  // The blank first entry lets op index the words directly; the earlier range check keeps it
  // within 1..4.
  static const char* const kWords[] = {"", " sum ", " difference ", " product ", " quotient "};
  const std::string N = Num(net.oznaka_tabele);
  net.vsebina = N + ". Line values in N" + Num(old) + " replaced by" + kWords[op] + "of values in V" +
                Num(v1.oznaka_tabele) + " and V" + Num(v2.oznaka_tabele) + SizeText(net.dimen);
  AppendToLog(p, "N " + N + " NETVECT " + Num(old) + " " + Num(v1.oznaka_tabele) + " " + Num(v2.oznaka_tabele) + " " +
                     Num(op) + " " + Flag(makeNew) + SizeText(net.dimen));
  EndReport(p);
  return true;
}

bool RemoveInsideLinesByVector(Program& p, bool makeNew, bool lower) {
  const Network* src = p.nets.CurrentNetwork;
  const clu1* C = p.Partitions.CurrentPartition;
  const vec* Vp = p.Vectors.CurrentVector;
  if (src == nullptr || C == nullptr || Vp == nullptr) {
    ShowWarning(p.dialogs, "Network, Partition and Vector needed!");
    return false;
  }
  if (C->dimen != src->dimen) {
    ShowWarning(p.dialogs, "Network and Partition must be of equal size!");
    return false;
  }
  // The vector is indexed by cluster number, not by vertex, so this equality is what makes t[c]
  // valid below.
  if (HighestClusterNumber(C->p, C->dimen) != Vp->dimen) {
    ShowWarning(p.dialogs, "Dimension of Vector must be equal to the highest cluster number in Partition!");
    return false;
  }
  const vec& V = *Vp;
  const int old = src->oznaka_tabele;
  Network& net = Target(p, makeNew, false);
  const int* cls = C->p.data();
  const double* t = V.p.data();
  // Only clusters 1..highest index the vector: class 0, negative and missing classes keep their lines.
  ForEachLine(net, [&](LineRef, Line& L) {
    const int c = cls[L.i];
    // The class range is tested before t[c] is read.
    if (cls[L.j] != c || c < 1 || c >= InfiniteInt - 1) return;
    // Lines are marked by k = 0 during the walk and deleted afterwards, so the list does not
    // change under the loop. A value equal to the limit stays in both modes: with limit 3, lower
    // removes 2 and keeps 3 and 4.
    if (lower ? t[c] > L.val : L.val > t[c]) L.k = 0;
  });
  DeleteMarkedLines(net, 1);
  const std::string N = Num(net.oznaka_tabele), word = lower ? "lower" : "higher";
  net.vsebina = N + ". Removing lines inside clusters of N" + Num(old) + " according to C" + Num(C->oznaka_tabele) +
                " with value " + word + " than V" + Num(V.oznaka_tabele) + SizeText(net.dimen);
  AppendToLog(p, "N " + N + " REMLINCLUV" + Upper(word) + " " + Num(old) + " " + Num(C->oznaka_tabele) + " " +
                     Num(V.oznaka_tabele) + " [" + Flag(makeNew) + "]" + SizeText(net.dimen));
  return true;
}

bool MakeTwoModeNetworkFromVector(Program& p, bool row) {
  const vec* Vp = p.Vectors.CurrentVector;
  if (Vp == nullptr) return false;
  const vec& V = *Vp;
  const int m = V.dimen;
  // The sum is formed in 64 bits, because m + 1 would overflow an int at its largest value.
  if (!CheckVectorDimension(p, int64_t(m) + 1)) return false;
  BeginReport(p, row ? "Transforming Vector to 2-Mode Network (Row)" : "Transforming Vector to 2-Mode Network (Col)");
  NewCurrentNetwork(p.nets, m + 1, row ? 1 : m);
  Network& net = *p.nets.CurrentNetwork;
  // In bulk: the lists that adding the lines one by one gives.
  size_t count = 0;
  // Must use the same condition as the loop below, so that the reserved room matches the lines
  // added.
  for (int v = 1; v <= m; ++v) count += V.p[size_t(v)] > 0;
  net.ReserveLines(count);
  for (int v = 1; v <= m; ++v) {
    const double x = V.p[size_t(v)];
    // Written as a negation so that NaN is skipped along with 0 and negative values.
    if (!(x > 0)) continue;
    // For a row, vertex 1 is the row and value v belongs to vertex v + 1: (2, 0, 5) gives edges
    // joining 1 and 2 with value 2, and 1 and 4 with value 5. For a column, vertices 1..m are the
    // rows and m + 1 is the column.
    if (row)
      AppendUnlinkedLine(net, 1, v + 1, 1, 1, x, true, 0);
    else
      AppendUnlinkedLine(net, v, m + 1, 1, 1, x, true, 0);
  }
  LinkVertexListsInListOrder(net);
  const std::string N = Num(net.oznaka_tabele), Vn = Num(V.oznaka_tabele);
  const char* which = row ? "Row" : "Col";
  net.vsebina = N + ". 2-Mode Network (" + which + ") obtained from V" + Vn + SizeText(m + 1);
  AppendToLog(p, "N " + N + (row ? " VEC2MROW " : " VEC2MCOL ") + Vn + SizeText(m + 1));
  EndReport(p);
  return true;
}

}  // namespace tulvo
