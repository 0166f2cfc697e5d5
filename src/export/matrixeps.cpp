/*
 * Draws a network as a grid of shaded cells in an EPS file. ExportMatrixEps fixes the order of the
 * vertices and the range of line values, has WriteMatrixEpsProlog open the file and write the
 * procedures, caption and grid, then appends row labels, cells, column labels and class separators
 * on the same integer geometry. The cell procedures defined in the header depend on the diamond
 * and grey options, so both functions must get the same options or the cells call procedures with
 * the wrong operands. Output goes to a scratch file until Commit; on an earlier return the
 * destructor of EpsPictureFile removes it.
 */
#include "export/matrixeps.h"

#include <algorithm>
#include <cmath>

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "export/escape.h"
#include "export/shapes.h"
#include "model/clockdate.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {

std::string MatrixI(long long v) { return IntToText(v); }
std::string MatrixIW(long long v, int w) { return IntToTextWidth(v, w); }
std::string R(double v, int w, int d) { return PsReal(v, w, d); }

// A current partition of another size counts as no partition, so a partition of a different
// network never colours or separates this one.
const clu1* PartitionOfSize(const Program& p, int size) {
  const clu1* c = p.Partitions.CurrentPartition;
  return c != nullptr && c->dimen == size ? c : nullptr;
}

// Vertices count from 1; no partition or a vertex outside it gives class 0.
int ClassOf(const clu1* c, int v) { return c != nullptr && v >= 1 && v <= c->dimen ? c->p[size_t(v)] : 0; }

}  // namespace

// The extension itself is not compared: "a.txt" has its full stop fourth from the end and stays as
// it is, while "net.ps" becomes "net.ps.eps".
std::string MatrixEpsFileName(const std::string& name) {
  const size_t at = name.size() >= 4 ? name.size() - 4 : 0;
  if (name.empty() || name[at] != '.') return name + ".eps";
  return name;
}

// Drops a picture still open before starting another. out() may be used only after this returns
// true, since the writer is made last.
bool EpsPictureFile::Create(const std::string& target) {
  Abandon();
  if (!WritableFileName(target)) return false;
  for (int attempt = 0; attempt < 1000 && f_ == nullptr; ++attempt) f_ = tk::CreateReplacement(target, scratch_);
  if (f_ == nullptr) return false;
  target_ = target;
  out_ = std::make_unique<PsOut>(f_);
  return true;
}

bool EpsPictureFile::Commit() {
  if (f_ == nullptr) return false;
  // The flush comes before the question, because a write error of the buffered rest shows only
  // then. The writer is released while its stream is still open.
  out_->Flush();
  const bool written = !out_->Failed();
  out_.reset();
  // The C library may hold data until the close, so a full disk can first show here; the result
  // counts like a write error.
  const bool closed = std::fclose(f_) == 0;
  f_ = nullptr;
  if (!written || !closed) {
    std::remove(scratch_.c_str());
    scratch_.clear();
    return false;
  }
  const bool ok = tk::CommitReplacement(scratch_, target_);
  scratch_.clear();
  return ok;
}

// Can be called in any state: each step checks or resets its own member, and after a Commit
// nothing is left to remove.
void EpsPictureFile::Abandon() {
  out_.reset();
  if (f_ != nullptr) std::fclose(f_);
  f_ = nullptr;
  if (!scratch_.empty()) std::remove(scratch_.c_str());
  scratch_.clear();
}

int CharacterCount(std::string_view text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string FirstCharacters(std::string_view text, int chars) {
  if (chars <= 0) return {};
  size_t at = 0;
  int seen = 0;
  // The loop stops only at the lead byte of the character after the last wanted one, so a
  // multi-byte character is never split. "čab" cut to 2 characters gives the three bytes of "ča".
  while (at < text.size()) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      if (seen == chars) break;
      ++seen;
    }
    ++at;
  }
  return std::string(text.substr(0, at));
}

std::string PictureLabel(std::string_view label) {
  std::string t(label);
  for (char& c : t) {
    if (c == '(') c = '{';
    else if (c == ')') c = '}';
  }
  return exportesc::PsString(t);
}

// The smaller side picks the sizes, and the grid begins one cell beyond the margin, hence the + 1.
// For 10 rows and 40 columns: cs = 30, m = 165, W = 41 * 30 + 165 = 1395, H = 11 * 30 + 165 = 495.
MatrixEpsGeometry MatrixEpsGeometryFor(int rows, int cols) {
  MatrixEpsGeometry g;
  const int k = std::min(rows, cols);
  if (k <= 15) g.cs = 30, g.fs = 18, g.L = 20;
  else if (k <= 25) g.cs = 20, g.fs = 15, g.L = 15;
  else g.cs = 10, g.fs = 8, g.L = 10;
  g.m = int(std::nearbyint(5.5 * g.cs));
  g.W = (cols + 1) * g.cs + g.m;
  g.H = (rows + 1) * g.cs + g.m;
  return g;
}

namespace {

// The greatest label length (in characters, at least 1) of the vertices from..to.
int LongestLabel(const Network& net, int from, int to) {
  int longest = 1;
  for (int v = from; v <= to; ++v)
    if (net.HasVertexData() && net.vd[size_t(v)]) longest = std::max(longest, CharacterCount(net.vd[size_t(v)]->id));
  return longest;
}

// The path begins with moveto, which takes x and y from the top of the stack and leaves the colour
// operands below them for the fill. That is why cells are written as colour, then x y, then the
// procedure name.
std::string SquarePath(int S) {
  return "moveto 0 " + MatrixI(S) + " rlineto " + MatrixI(S) + " 0 rlineto 0 " + MatrixI(-S) + " rlineto " +
         MatrixI(-S) + " 0 rlineto";
}

}  // namespace

bool WriteMatrixEpsProlog(Program& p, EpsPictureFile& file, int kind, std::string& fileName, int rows, int cols,
                          MatrixEpsGeometry& g, double vmin, double vmax, bool diamonds, bool labelsTopRight,
                          bool greyScale, bool large, bool inReport) {
  // The name is completed first, so that the message and the caller both see the name really used.
  fileName = MatrixEpsFileName(fileName);
  if (!file.Create(InWorkingDir(p, fileName))) {
    const std::string message = "It is not possible to write to file " + fileName;
    if (inReport) {
      bool ok = true;
      FailWithMessage(p, message, ok);
    } else {
      ShowWarning(p.dialogs, message);
    }
    return false;
  }
  g = MatrixEpsGeometryFor(rows, cols);
  const int cs = g.cs, fs = g.fs, m = g.m, W = g.W, H = g.H;
  PsOut& o = file.out();
  const Network* net = p.nets.CurrentNetwork;
  o.Line("%!PS-Adobe-3.0 EPSF-3.0");
  o.Line("%%Title: " + exportesc::DscText(net != nullptr ? net->vsebina : std::string()));
  o.Line("%%Creator: Tulvo: https://tulvo.example.org");
  o.Line("%%CreationDate: " + ClockDateText(p.clock.Now(), true));
  if (!labelsTopRight) {
    o.Line("%%BoundingBox: 0 0 " + MatrixI(W + 20) + " " + MatrixI(H + 50));
  } else {
    int Lr = 4, Lc = 4;
    if (kind == 1 && net != nullptr) {
      const int n = net->dimen, r = net->dimen2;
      if (r > 0) {
        Lr = LongestLabel(*net, 1, r);
        Lc = LongestLabel(*net, r + 1, n);
      } else {
        Lr = Lc = LongestLabel(*net, 1, n);
      }
    }
    // Estimates the label width as three quarters of a character per letter, each fs - 2 points
    // wide. A longest label of 10 characters counts as 8, so with fs = 18 the box reaches 18 + 8 *
    // 16 = 146 points beyond W.
    const int a = int(std::nearbyint(0.75 * Lr)), b = int(std::nearbyint(0.75 * Lc));
    o.Line("%%BoundingBox: " + MatrixI(m) + " " + MatrixI(m - 15) + " " + MatrixI(W + fs + a * (fs - 2)) + " " +
           MatrixI(H + fs + b * (fs - 2)));
  }
  o.Line("% height = " + MatrixI(H));
  o.Line("/Red           {0    1    1    0    }def");
  o.Line("/Blue          {1    1    0    0    }def");
  o.Line("/White         {0    0    0    0    }def");
  o.Line("/Black         {0    0    0    1    }def");
  o.Line("/Gray          {0    0    0    0.7  }def");
  if (!diamonds) {
    const std::string path = SquarePath(cs);
    // The fill runs between gsave and grestore because it consumes the path; grestore brings the
    // path back for the border. The border colour is set after grestore and therefore stays in
    // force when the procedure ends.
    o.Line("/sq {" + path + " gsave setgray fill grestore stroke} bind def");
    o.Line("/sqb {" + path + " gsave setgray fill grestore Black setcmykcolor stroke} bind def");
    o.Line("/sqw {" + path + " gsave setgray fill grestore White setcmykcolor stroke} bind def");
    o.Line("/sqh {" + path + " gsave" + " sethsbcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def");
    o.Line("/sqnull {" + path + " gsave" + " setcmykcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def");
  } else {
    // With diamonds on, zero cells are discs: this form takes four colour numbers, then centre,
    // radius and two angles, not the x y of the square form.
    o.Line("/sqnull {arc gsave setcmykcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def");
    // The smaller square is centred in its cell, twice off plus q being cs: for cs = 20 that is
    // 2.5 + 15 + 2.5 when large, else 5 + 10 + 5.
    const double off = large ? cs / 8.0 : cs / 4.0, q = large ? 3.0 * cs / 4.0 : cs / 2.0;
    const std::string square = R(off, 0, 2) + " " + R(off, 0, 2) + " rmoveto 0 " + R(q, 0, 2) + " rlineto " +
                               R(q, 0, 2) + " 0 rlineto 0 " + R(-q, 0, 2) + " rlineto " + R(-q, 0, 2) +
                               " 0 rlineto";
    o.Line("/sq {moveto " + square + " gsave setgray fill grestore stroke} bind def");
    o.Line("/sqb {moveto " + square + " gsave setgray fill grestore Black setcmykcolor stroke} bind def");
    o.Line("/sqw {moveto " + square + " gsave setgray fill grestore White setcmykcolor stroke} bind def");
    // d is half the diagonal and e the gap at the left. The path starts at the left corner at half
    // height and runs over the top, right and bottom corners; for cs = 20 and large shapes d is
    // 9.09 and e 0.91.
    const double d = large ? cs / 2.2 : cs / 3.33, e = cs / 2.0 - d;
    const std::string D = R(d, 0, 2), mD = R(-d, 0, 2);
    const std::string diamond = R(e, 0, 2) + " " + R(cs / 2.0, 0, 2) + " rmoveto " + D + " " + D + " rlineto " + D +
                                " " + mD + " rlineto " + mD + " " + mD + " rlineto " + mD + " " + D + " rlineto";
    if (!greyScale) {
      o.Line("/sqh    {moveto " + diamond + " gsave" +
             " sethsbcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def");
    } else {
      o.Line("/sqhb    {moveto " + diamond + " gsave setgray fill grestore Black setcmykcolor stroke} bind def");
      o.Line("/sqhw    {moveto " + diamond + " gsave setgray fill grestore White setcmykcolor stroke} bind def");
    }
  }
  o.Line("/Solid { [ ] 0 } def");
  o.Line("/Dots { [3 3] 2 } def");
  // Operands are popped from the end: the last pair is the start point, the pair before it the end
  // point, and the array and offset pushed by Solid or Dots remain for setdash.
  o.Line("/se {moveto lineto setdash stroke} def");
  o.Line("/Helvetica " + MatrixI(fs) + " selectfont");
  if (!labelsTopRight) o.Line(MatrixIW(5, 5) + " " + MatrixI(H + 20) + " moveto");
  else o.Line(MatrixIW(m + cs, 5) + " " + MatrixI(m) + " moveto");
  o.Line("(Tulvo - shadow [" + R(vmin, 4, 2) + "," + R(vmax, 4, 2) + "]) show");
  o.Line("/Helvetica " + MatrixIW(fs, 2) + " selectfont");
  o.Line(R(0.5, 5, 1) + " setlinewidth");
  o.Line("Gray setcmykcolor");
  // One more line than there are rows: the last lies at H - rows * cs = m + cs, where the vertical
  // lines end.
  for (int j = 0; j <= rows; ++j) {
    const int y = H - j * cs;
    o.Line("Solid " + MatrixI(W) + " " + MatrixI(y) + " " + MatrixI(m + cs) + " " + MatrixI(y) + " se");
  }
  for (int j = 0; j <= cols; ++j) {
    const int x = m + cs + j * cs;
    o.Line("Solid " + MatrixI(x) + " " + MatrixI(m + cs) + " " + MatrixI(x) + " " + MatrixI(H) + " se");
  }
  o.Line("Black setcmykcolor");
  return true;
}

std::string PartitionLabelColorLine(const Program& p, int vertex) {
  static const ClassColorMaps kStart;
  const ClassColorMaps& maps = p.Form8 != nullptr ? p.Form8->Colors : kStart;
  const tipbarva c = GetClassColor(ClassOf(p.Partitions.CurrentPartition, vertex), maps.PartitionColors);
  return ColorNameToPsColor("RGB(" + ColorToRgbFractions(c.i) + ")", false) + " setcmykcolor";
}

bool ExportMatrixEps(Program& p, const std::string& fileName, int kind, bool usePermutation, bool onlyBlackBorders,
                     bool diamondsForNegative, bool labelsTopRight, bool greyScale, bool thickBoundary,
                     bool largeShapes, bool partitionColours) {
  const Network* netp = p.nets.CurrentNetwork;
  if (netp == nullptr || !netp->HasVertexData()) return false;
  const Network& net = *netp;
  // A network counts as two-mode only when both sides have vertices; then rows are vertices 1..r
  // and columns r + 1..n. Otherwise all vertices stand on both sides.
  const int n = net.dimen, r = net.dimen2 > 0 && net.dimen2 < n ? net.dimen2 : 0;
  const int rows = r > 0 ? r : n, cols = r > 0 ? n - r : n, c0 = r > 0 ? r + 1 : 1;
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (usePermutation && (perm == nullptr || perm->dimen != n)) return false;

  // order[i]: the vertex at place i; place[v]: the place of vertex v (0 for a vertex the order misses).
  std::vector<int> order(size_t(n) + 1), place(size_t(n) + 1, 0);
  // An entry outside 1..n falls back to its own place, so order can index the vertex arrays. With
  // the permutation 3, 1, 2 the first row is vertex 3 and place[3] is 1.
  for (int i = 1; i <= n; ++i) {
    order[size_t(i)] = usePermutation ? perm->p[size_t(i)] : i;
    if (order[size_t(i)] < 1 || order[size_t(i)] > n) order[size_t(i)] = i;
    place[size_t(order[size_t(i)])] = i;
  }

  // vmin starts at 0, so it is below 0 only when some line is negative. Dividing by vmax happens
  // only for a positive value, when vmax is positive too.
  double vmin = 0, vmax = -InfiniteReal;
  ForEachLine(net, [&](LineRef, const Line& L) {
    vmin = std::min(vmin, L.val);
    vmax = std::max(vmax, L.val);
  });

  std::string name = fileName;
  EpsPictureFile file;
  MatrixEpsGeometry g;
  if (!WriteMatrixEpsProlog(p, file, kind, name, rows, cols, g, vmin, vmax, diamondsForNegative, labelsTopRight,
                            greyScale, largeShapes, false))
    return false;
  const int cs = g.cs, fs = g.fs, m = g.m, W = g.W, H = g.H;
  PsOut& o = file.out();
  const clu1* part = usePermutation ? PartitionOfSize(p, perm->dimen) : nullptr;

  auto labelText = [&](int v, bool left, int numberWidth) {
    if (kind == 1) {
      // A missing vertex gives an empty label; the reference keeps the temporary string alive
      // until the return.
      const std::string& id = net.vd[size_t(v)] ? net.vd[size_t(v)]->id : std::string();
      return PictureLabel(left ? FirstCharacters(id, g.L) : id);
    }
    return left ? MatrixIW(v, numberWidth) : MatrixI(v);
  };
  // The colour lines of a run of labels: at the first the partition colour or black, at every change
  // of class the partition colour or grey and black in turn.
  struct LabelColours {
    bool gray = true;
    int previous = 0;
  };
  // Has to be called for every label in turn, as it remembers the vertex before. Without partition
  // colours, classes 1, 1, 2, 2, 3 give black at the first label, grey at the third and black
  // again at the fifth.
  auto colourLine = [&](LabelColours& c, int v, bool first) {
    if (!usePermutation) return;
    if (first) {
      o.Line(partitionColours && part ? PartitionLabelColorLine(p, v) : "Black setcmykcolor");
    } else if (part && ClassOf(part, v) != ClassOf(part, c.previous)) {
      if (partitionColours) {
        o.Line(PartitionLabelColorLine(p, v));
      } else {
        o.Line(c.gray ? "Gray setcmykcolor" : "Black setcmykcolor");
        c.gray = !c.gray;
      }
    }
    c.previous = v;
  };

  // Row labels.
  LabelColours rowColours;
  int y = H;
  for (int i = 1; i <= rows; ++i) {
    const int v = order[size_t(i)];
    // y is lowered first and so is the bottom edge of row i, H - i * cs; the label is then centred
    // in the cell.
    y -= cs;
    const int yb = y + (cs - fs) / 2;
    colourLine(rowColours, v, i == 1);
    const std::string at = labelsTopRight ? MatrixI(W + 5) + " " + MatrixIW(yb, 3) : MatrixI(5) + " " + MatrixIW(yb, 3);
    o.Line(at + " moveto (" + labelText(v, !labelsTopRight, 10) + ") show");
  }
  o.Line("Black setcmykcolor");
  // The last label leaves a current point, and arc would join its disc to it with a straight line;
  // an empty path prevents that.
  o.Line("newpath");

  // Cells.
  y = H;
  for (int i = 1; i <= rows; ++i) {
    const int v = order[size_t(i)];
    y -= cs;
    const LineRef start = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, start, v, DirOut); e != NoLine; e = NextLineAt(net, start, e, v, DirOut)) {
      const Line& L = net.line(e);
      // The other end, whichever end v stands at. For a loop this is v itself, which puts the cell
      // on the diagonal of a one-mode matrix.
      const int w = L.i == v ? L.j : L.i;
      // For two modes the column counts from the first column vertex: with r = 4, place 6 is
      // column 2. This needs a permutation that keeps the column vertices in places r + 1..n.
      const int j = r > 0 ? place[size_t(w)] - r : place[size_t(w)];
      const int x = m + j * cs;
      const double t = L.val;
      const std::string xy = MatrixI(x) + " " + MatrixI(y);
      const int cx = x + cs / 2, cy = y + cs / 2, rad = largeShapes ? cs / 2 - 2 : cs / 3 - 1;
      const std::string disc = MatrixI(cx) + " " + MatrixI(cy) + " " + MatrixI(rad) + " 0 360 sqnull";
      if (t > 0) {
        // The greatest value is black: 3 of at most 4 gives 0.25. Below 0.5 the border turns
        // white, so that dark neighbours stay apart, unless only black borders are wanted.
        const double gr = std::clamp(1 - t / vmax, 0.0, 1.0);
        o.Line(R(gr, 4, 2) + " " + xy + (!onlyBlackBorders && gr < 0.5 ? " sqw" : " sqb"));
      } else if (t == 0) {
        if (diamondsForNegative && greyScale) o.Line("0 0 0 0 " + disc);
        else if (diamondsForNegative) o.Line("1 0 1 0 " + disc);
        else o.Line("1 0 1 0 " + xy + " sqnull");
      } else if (diamondsForNegative && greyScale) {
        // A least value of -1 draws all negative cells in middle grey; otherwise the most negative
        // is black, and -1 against a least value of -4 gives 0.75.
        double gr = vmin == -1 ? 0.5 : vmin == 0 ? 0 : 1 - t / vmin;
        gr = std::clamp(gr, 0.0, 1.0);
        o.Line(R(gr, 4, 2) + " " + xy + (!onlyBlackBorders && gr < 0.5 ? " sqhw" : " sqhb"));
      } else {
        // Negative cells are red with a saturation of 0.2 to 1, which the printer works out: u =
        // 0.5 writes 5.00, and 0.2 + 5 * 0.08 = 0.6.
        const double u = std::clamp(vmin == 0 ? 1.0 : t / vmin, 0.0, 1.0);
        o.Line("0 0.2 " + R(10 * u, 0, 2) + " 0.08 mul add 1 " + xy + " sqh");
      }
    }
  }
  // The cell procedures leave their border colour set, so after a white border the column labels
  // would be invisible without this line.
  o.Line("Black setcmykcolor");

  // Column labels.
  LabelColours colColours;
  // Text turned by 90 degrees has its baseline at the right, hence the added fs. With cs = 30 and
  // fs = 18 the first label stands at m + 54, 6 points inside the right edge of its cell.
  int xc = m + fs + (cs - fs) / 2;
  for (int i = c0; i <= n; ++i) {
    const int v = order[size_t(i)];
    colourLine(colColours, v, i == c0);
    xc += cs;
    const std::string at = labelsTopRight ? MatrixI(xc) + " " + MatrixI(H + 5) : MatrixI(xc) + MatrixIW(5, 3);
    o.Line(at + " moveto gsave 90 rotate (" + labelText(v, !labelsTopRight, 11) + ") show grestore");
  }
  o.Line("Black setcmykcolor");

  // Separators between the classes of the partition.
  if (part != nullptr && AskYesNo(p.dialogs, "Draw lines according to partition?")) {
    const std::string style = greyScale ? "Dots " : "Solid ";
    o.Line(MatrixIW(thickBoundary ? 2 : 1, 5) + " setlinewidth");
    o.Line(greyScale ? "Black setcmykcolor" : "Blue setcmykcolor");
    // shown is the number of rows the separator has to cross; its ends reach past the grid on the
    // side of the labels.
    auto vertical = [&](int xb, int shown) {
      if (!labelsTopRight)
        o.Line(style + MatrixI(xb) + " " + MatrixI(H - (shown + 1) * cs) + " " + MatrixI(xb) + " " +
               MatrixI(H + cs / 2) + " se");
      else
        o.Line(style + MatrixI(xb) + " " + MatrixI(H - shown * cs - cs / 2) + " " + MatrixI(xb) + " " +
               MatrixI(H + cs) + " se");
    };
    for (int i = 2; i <= rows; ++i) {
      if (ClassOf(part, order[size_t(i)]) == ClassOf(part, order[size_t(i - 1)])) continue;
      const int yb = H - (i - 1) * cs;
      if (!labelsTopRight)
        o.Line(style + MatrixI(m) + " " + MatrixI(yb) + " " + MatrixI(W + cs / 2) + " " + MatrixI(yb) + " se");
      else
        o.Line(style + MatrixI(m + cs / 2) + " " + MatrixI(yb) + " " + MatrixI(W + cs) + " " + MatrixI(yb) + " se");
      // Rows and columns share one order in a one-mode matrix, so the class change before row i is
      // also the left edge of column i. For two modes the columns need their own loop below.
      if (r == 0) vertical(m + i * cs, n);
    }
    if (r > 0)
      for (int i = r + 2; i <= n; ++i)
        if (ClassOf(part, order[size_t(i)]) != ClassOf(part, order[size_t(i - 1)])) vertical(m + (i - r) * cs, r);
    o.Line(R(0.5, 5, 1) + " setlinewidth");
    o.Line("Black setcmykcolor");
  }
  o.Line(" showpage");
  if (!file.Commit()) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + name);
    return false;
  }
  return true;
}

}  // namespace tulvo
