/*
 * Draws the current hierarchy as PostScript brackets in three passes, none of them recursive. The
 * first numbers the inner nodes and stores the number in the node itself; the second uses those
 * numbers to turn the linked nodes into a table of merges; the third walks the table in
 * post-order, writing leaf labels and brackets as it goes. A stack of attachment points carries
 * the result of a finished subtree to its parent. The passes cannot be reordered, and the table
 * has room for two children per node, which is why larger families are refused at the start.
 */
#include "export/dendroeps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "export/escape.h"
#include "export/matrixeps.h"
#include "export/shapes.h"
#include "model/clockdate.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/readfor.h"
#include "model/report.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"

namespace tulvo {

namespace {

std::string DendroI(long long v) { return IntToText(v); }
std::string DendroIW(long long v, int w) { return IntToTextWidth(v, w); }

// A field of the Options window as an integer ("Default" and other non-numbers read as 0).
int FieldInt(const tk::Edit* e) {
  int32_t v = 0;
  if (e == nullptr || !TryTextToInt(e->Text(), v)) return 0;
  return v;
}
// Infinity and NaN read as 0 here, like a missing field or unreadable text, so the distance limits
// built from these fields are finite.
float FieldSingle(const tk::Edit* e) {
  float v = 0;
  if (e == nullptr || !TryTextToSingle(e->Text(), v) || !std::isfinite(v)) return 0;
  return v;
}

// A child of an inner node: none, a leaf (its vertex) or an inner node (its index).
struct ChildRef {
  enum Kind : uint8_t { None, Leaf, Inner } kind = None;
  int value = 0;
};

// Entry k belongs to inner node k of the numbering; entry 0 stays unused so that the indices
// match.
struct Merge {
  double height = 0;
  ChildRef first, second;
};

bool IsLeaf(const vozel* v) { return v->cluster != nullptr; }
// Valid only after IsLeaf has returned true, since the cluster pointer is followed without a
// check.
int LeafVertex(const vozel* v) { return v->cluster->nasl->id; }

}  // namespace

// Siblings are chained through desno and naprej leads to the first child, so a node with two more
// behind it in the chain has at least two siblings. The explicit stack keeps a deep hierarchy from
// exhausting the call stack.
bool HasNodeWithThreeChildren(const vozel* root) {
  std::vector<const vozel*> stack;
  if (root != nullptr) stack.push_back(root);
  while (!stack.empty()) {
    const vozel* v = stack.back();
    stack.pop_back();
    if (v->desno != nullptr && v->desno->desno != nullptr) return true;
    if (v->naprej != nullptr) stack.push_back(v->naprej);
    if (v->desno != nullptr) stack.push_back(v->desno);
  }
  return false;
}

// For "ab[2.5]" find returns 2 and the scan is handed position 3; without a bracket it is handed
// 1. A token that is no finite number gives 0, so the heights used for placing brackets are
// finite.
double DendrogramNodeHeight(const std::string& name) {
  const size_t at = name.find('[');
  int pos = at == std::string::npos ? 1 : int(at) + 1;
  const std::string token = ScanRangeToken(name, pos);
  float v = 0;
  if (!TryTextToSingle(token, v) || !std::isfinite(v)) return 0;
  return v;
}

bool ExportDendrogramToEps(Program& p, const std::string& fileName, int kind) {
  hier* h = p.Hierarchies.CurrentHierarchy;
  const Network* net = p.nets.CurrentNetwork;
  if (h == nullptr || h->k == nullptr) return false;
  if (HasNodeWithThreeChildren(h->k)) {
    ShowWarning(p.dialogs, "Exporting dendrograms to EPS works only for binary hierarchies!");
    return false;
  }
  const int n = h->dimen;
  const OptionsWindow* o = p.Form9.get();
  int step = FieldInt(o ? &o->Edit3 : nullptr);
  // A field left at 0 means "choose for me". 20 vertices give 550 / 20 = 27 points a row; 100
  // would give 5 and are raised to 8. The test on n avoids a division by zero.
  if (step == 0) step = std::max(n > 0 ? 550 / n : 550, 8);
  int fs = FieldInt(o ? &o->Edit4 : nullptr);
  // Follows from the step, so it must come after it: step 27 gives size 15, step 8 gives 7, which
  // keeps the text lower than its row.
  if (fs == 0) fs = std::min(step - 1, 15);
  int x0 = FieldInt(o ? &o->Edit6 : nullptr);
  if (x0 == 0) x0 = 95;
  int W = FieldInt(o ? &o->Edit7 : nullptr);
  if (W == 0) W = 445;
  int lw = FieldInt(o ? &o->Edit8 : nullptr);
  if (lw == 0) lw = 1;
  double dmin = FieldSingle(o ? &o->Edit5 : nullptr);
  double dmax = FieldSingle(o ? &o->Edit9 : nullptr);
  // The label length: a negative one writes no label text, and a length beyond any label is kept within
  // bounds so that a mistyped field cannot make every line enormous.
  const int L = std::clamp(FieldInt(o ? &o->Edit15 : nullptr), 0, 1000);
  // Computed in 64 bits because n * step can pass the int range; the clamp then makes the
  // narrowing to int well defined. 20 vertices at step 27 give 570.
  const long long Hl = (long long)n * step + 30;
  const int H = int(std::clamp<long long>(Hl, INT32_MIN / 4, INT32_MAX / 4));

  std::string name = MatrixEpsFileName(fileName);
  EpsPictureFile file;
  if (!file.Create(InWorkingDir(p, name))) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + name);
    return false;
  }
  BeginReport(p, "Exporting dendrogram to EPS");

  // Number the inner nodes: a node, then its next siblings' subtrees, then its first child's.
  std::vector<vozel*> inner(1, nullptr);
  {
    std::vector<vozel*> stack{h->k};
    while (!stack.empty()) {
      vozel* v = stack.back();
      stack.pop_back();
      if (!IsLeaf(v)) {
        inner.push_back(v);
        // Overwrites the node's own id. refOf subtracts the offset again to find the entry in
        // merges, so this loop must finish before any reference is made.
        v->id = kDendrogramNodeOffset + int(inner.size() - 1);
      }
      // The first child is pushed before the sibling so that the sibling is popped first.
      if (v->naprej != nullptr) stack.push_back(v->naprej);
      if (v->desno != nullptr) stack.push_back(v->desno);
    }
  }
  // The merges of the inner nodes reached from the root through first children and their next siblings.
  const int K = int(inner.size()) - 1;
  std::vector<Merge> merges(size_t(K) + 1);
  auto refOf = [](const vozel* c) {
    ChildRef r;
    if (c == nullptr) return r;
    if (IsLeaf(c)) r.kind = ChildRef::Leaf, r.value = LeafVertex(c);
    else r.kind = ChildRef::Inner, r.value = c->id - kDendrogramNodeOffset;
    return r;
  };
  for (int k = 1; k <= K; ++k) {
    const vozel* v = inner[size_t(k)];
    merges[size_t(k)].height = DendrogramNodeHeight(v->ime);
    if (v->naprej != nullptr) {
      merges[size_t(k)].first = refOf(v->naprej);
      // The second child is the first child's next sibling. A missing one becomes a reference of
      // kind None.
      merges[size_t(k)].second = refOf(v->naprej->desno);
    }
  }
  // Without an upper limit the first inner node, which is the root unless that is a leaf, sets the
  // scale and so lands at the right edge W.
  if (dmax == 0 && K >= 1) dmax = merges[1].height;
  // An empty range of distances puts every bracket at the start of the dendrogram.
  const double range = dmax - dmin;
  // Points per unit of height. With x0 = 95, W = 445 and distances 0 to 7 this is 350 / 7 = 50, so
  // a node of height 2 stands at 2 * 50 + 95 = 195.
  const double F = range != 0 && std::isfinite(range) ? double(W - x0) / range : 0;

  PsOut& out = file.out();
  out.Line("%!PS-Adobe-3.0 EPSF-3.0");
  out.Line("%%Title: " + exportesc::DscText(h->vsebina));
  out.Line("%%Creator: Tulvo: https://tulvo.example.org");
  out.Line("%%CreationDate: " + ClockDateText(p.clock.Now(), true));
  out.Line("%%BoundingBox: 0 0 " + DendroI(W + 20) + " " + DendroI((long long)H + 50));
  out.Line("% height = " + DendroI(H));
  out.Line(" ");
  out.Line("% step = " + DendroI(step));
  out.Line("% h = " + DendroI(fs));
  out.Line("% y0 = " + DendroI(x0));
  out.Line("% width = " + DendroI(W));
  out.Line("% line width = " + DendroI(lw));
  out.Line("% dmin = " + PsReal(dmin, 0, 2));
  out.Line("% dmax = " + PsReal(dmax, 0, 2));
  out.Line(" ");
  out.Line("/Helvetica 20 selectfont");
  out.Line(DendroIW(0, 5) + " " + DendroI((long long)H + 30) + " moveto");
  out.Line("(Tulvo " + std::string(" [") + PsReal(dmin, 4, 2) + "," + PsReal(dmax, 4, 2) + "]) show");
  out.Line("/Helvetica " + DendroIW(fs, 2) + " selectfont");
  out.Line(DendroIW(lw, 5) + " setlinewidth");

  auto xOf = [&](int k) {
    const double x = std::nearbyint((merges[size_t(k)].height - dmin) * F) + x0;
    // Written as a negation so that NaN is caught too. Both limits are applied before the
    // conversion to int, which would be undefined for a value out of range.
    if (!(x >= x0)) return x0;
    if (x > W) return W;
    return int(x);
  };
  // Leaves lower y before they use it. With H = 570 and step 27 the first of 20 rows is at 533 and
  // the last at 20.
  long long y = (long long)H - 10;
  struct Point {
    long long x, y;
  };
  // Each finished subtree leaves exactly one point here, the spot where its parent's line
  // attaches; a bracket takes two points and puts back one.
  std::vector<Point> points;
  auto label = [&](int v, long long baseline) {
    std::string text;
    if (kind == 1) {
      text = net != nullptr ? VertexLabelPadded(*net, v, L) : std::string(size_t(L), ' ');
      for (char& c : text) {
        if (c == '(') c = '{';
        else if (c == ')') c = '}';
      }
    } else {
      text = DendroI(v);
    }
    const std::string cut = FirstCharacters(text, L);
    // Counted in characters, not bytes. With L = 8 the number 42 gets 8 + 1 - 2 = 7 blanks in
    // front.
    const int pad = L + 1 - CharacterCount(cut);
    out.Line(DendroIW(0, 5) + " " + DendroI(baseline) + " moveto  (" + std::string(size_t(std::max(pad, 0)), ' ') +
             exportesc::PsString(cut) + ") show ");
  };
  auto leaf = [&](int v) {
    y -= step;
    points.push_back({x0, y});
    // The baseline drops by a third of the font size so that the text sits roughly level with its
    // line.
    label(v, y - fs / 3);
  };
  // Post-order over the merges with an explicit stack: phase 0 draws the first child, 1 the second, 2
  // closes the node. A node with one child is joined to it by a level line; one without children takes a
  // row of its own with no label.
  struct Frame {
    int k, phase;
  };
  std::vector<Frame> frames;
  auto enter = [&](const ChildRef& r) {
    if (r.kind == ChildRef::Inner) frames.push_back({r.value, 0});
    else if (r.kind == ChildRef::Leaf) leaf(r.value);
  };
  const vozel* root = h->k;
  if (IsLeaf(root)) leaf(LeafVertex(root));
  else enter({ChildRef::Inner, root->id - kDendrogramNodeOffset});
  while (!frames.empty()) {
    Frame& f = frames.back();
    const Merge& mg = merges[size_t(f.k)];
    if (f.phase == 0) {
      // The phase is advanced before enter, because enter may grow the vector and leave f
      // dangling; nothing may use f after that call.
      f.phase = 1;
      enter(mg.first);
      continue;
    }
    if (f.phase == 1) {
      f.phase = 2;
      if (mg.first.kind != ChildRef::None) enter(mg.second);
      continue;
    }
    // Read before pop_back, which ends the life of f. The reference mg points into merges and
    // stays valid.
    const long long xk = xOf(f.k);
    frames.pop_back();
    const bool two = mg.first.kind != ChildRef::None && mg.second.kind != ChildRef::None;
    if (two) {
      // The second child finished last, so its point is on top.
      const Point p2 = points.back();
      points.pop_back();
      const Point p1 = points.back();
      points.pop_back();
      out.Line(DendroI(p2.x) + " " + DendroI(p2.y) + " moveto " + DendroI(xk) + " " + DendroI(p2.y) + " lineto " +
               DendroI(xk) + " " + DendroI(p1.y) + " lineto " + DendroI(p1.x) + " " + DendroI(p1.y) + " lineto stroke");
      // The parent attaches halfway between the children: rows 533 and 506 give 519 in integer
      // division.
      points.push_back({xk, (p1.y + p2.y) / 2});
    } else if (mg.first.kind != ChildRef::None) {
      const Point p1 = points.back();
      points.pop_back();
      out.Line(DendroI(p1.x) + " " + DendroI(p1.y) + " moveto " + DendroI(xk) + " " + DendroI(p1.y) + " lineto stroke");
      points.push_back({xk, p1.y});
    } else {
      y -= step;
      points.push_back({xk, y});
    }
  }
  // The one point left is the root's; a level line joins it to the right edge.
  if (!points.empty()) {
    const Point r = points.back();
    out.Line(DendroIW(r.x, 3) + " " + DendroIW(r.y, 3) + " moveto " + DendroIW(W, 3) + " " + DendroIW(r.y, 3) +
             " lineto stroke ");
  }
  out.Line(" showpage");
  out.Line("% end end");
  if (!file.Commit()) {
    bool ok = true;
    FailWithMessage(p, "It is not possible to write to file " + name, ok);
    return false;
  }
  // Reached only after a successful commit, so a failed export leaves no such line in the log. A
  // missing network is logged as 0.
  AppendToLog(p, "H " + DendroI(h->oznaka_tabele) + " HIERDENDRO " + DendroI(net != nullptr ? net->oznaka_tabele : 0) +
                     " \"" + name + "\" " + DendroI(kind) + " (" + DendroI(n) + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
