/*
 * Draws a clustering as a PostScript tree, one text line at a time, and collects the vertices in
 * the order in which their leaves are drawn. The layout has to be read first, because the leaf
 * spacing and the scale of the levels come from it. The walk starts at the last merge and keeps an
 * explicit stack: a leaf yields its point at once, while a merge hands its point to the frame
 * below it after its bracket is drawn. All text goes to the output file held by the Core, which
 * must already be open.
 */
#include "clustering/clusterdendro.h"

#include <algorithm>
#include <cmath>

#include "clustering/hiercluster.h"
#include "export/escape.h"
#include "model/clockdate.h"
#include "model/core.h"
#include "model/text.h"
#include "model/utils.h"

namespace tulvo {

namespace {

std::string W3(int v) { return IntToTextWidth(v, 3); }


}  // namespace

DendrogramLayout ReadDendrogramLayout(const Core& p, int n, double lastLevel) {
  const OptionsWindow& o = *p.Form9;
  DendrogramLayout l;
  // A step of 0 spreads the leaves over 550 points, but never closer than 8: 20 vertices give 27,
  // while 100 vertices give 5, raised to 8.
  l.step = TextToInt(o.Edit3.Text());
  if (l.step == 0) l.step = 550 / std::max(n, 1);
  l.step = std::max(l.step, 8);
  l.fontSize = TextToInt(o.Edit4.Text());
  // The font default uses the final step, so the step must be settled before it: step 8 gives size
  // 7, step 27 gives 15.
  if (l.fontSize == 0) l.fontSize = std::min(l.step - 1, 15);
  l.start = TextToInt(o.Edit6.Text());
  if (l.start == 0) l.start = 95;
  l.width = TextToInt(o.Edit7.Text());
  if (l.width == 0) l.width = 445;
  l.lineWidth = TextToInt(o.Edit8.Text());
  if (l.lineWidth == 0) l.lineWidth = 1;
  l.dmin = double(TextToSingle(o.Edit5.Text()));
  l.dmax = double(TextToSingle(o.Edit9.Text()));
  if (l.dmax == 0) l.dmax = lastLevel;
  return l;
}

int DendrogramX(const DendrogramLayout& l, double v) {
  double x;
  if (l.dmax == l.dmin) {
    x = v <= l.dmin ? l.start : l.width;
  } else {
    // With start 95, width 445, dmin 0 and dmax 10, level 5 falls at 95 + 175 = 270.
    x = double(l.start) + std::nearbyint((v - l.dmin) * double(l.width - l.start) / (l.dmax - l.dmin));
  }
  if (!(x >= l.start)) x = l.start;  // also a level that is not a number
  if (x > l.width) x = l.width;
  return int(x);
}

std::string DendrogramFileName(const std::string& name) {
  // Only a three-character extension is recognised, so "tree.eps" stays as it is and "tree.ps"
  // becomes "tree.ps.eps".
  if (name.size() >= 4 && name[name.size() - 4] == '.') return name;
  return name + ".eps";
}

std::vector<int> WriteClusteringDendrogram(Core& p, const Network& net, const ClusterMerges& m, int n,
                                           const std::string& methodText, int labelMode,
                                           const DendrogramLayout& l) {
  const int s = l.step, h = l.fontSize, x0 = l.start, W = l.width;
  // The product is formed in 64 bits, since vertices times step can exceed an int.
  const int64_t ns = int64_t(n) * s;
  auto out = [&p](const std::string& text) { WriteOutputLine(p, text); };
  out("%!PS-Adobe-3.0 EPSF-3.0");
  out("%%Title: " + exportesc::DscText(net.vsebina));
  out("%%Creator: Tulvo: https://tulvo.example.org");
  out("%%CreationDate: " + ClockDateText(p.clock.Now(), true));
  out("%%BoundingBox: 0 0 " + IntToText(W + 20) + " " + IntToText(ns + 80));
  out("% height = " + IntToText(ns + 30));
  out(" ");
  out("% step = " + IntToText(s));
  out("% h = " + IntToText(h));
  out("% y0 = " + IntToText(x0));
  out("% width = " + IntToText(W));
  out("% line width = " + IntToText(l.lineWidth));
  out("% dmin = " + RealToText(l.dmin, 0, 2));
  out("% dmax = " + RealToText(l.dmax, 0, 2));
  out(" ");
  out("/Helvetica 20 selectfont");
  out(IntToTextWidth(0, 5) + " " + IntToText(ns + 60) + " moveto");
  out("(Tulvo - " + exportesc::PsString(methodText) + " [" + RealToText(l.dmin, 4, 2) + "," +
      RealToText(l.dmax, 4, 2) + "]) show");
  out(IntToText(W - 120) + " " + IntToText(ns + 60) + " moveto");
  out("    0 " + IntToText(ns + 35) + " moveto");
  out("/Helvetica " + IntToTextWidth(h, 2) + " selectfont");
  out(IntToTextWidth(l.lineWidth, 5) + " setlinewidth");

  std::vector<int> order(size_t(n) + 1, 0);
  int leaves = 0;
  const int labelLength = std::max(0, TextToInt(p.Form9->Edit15.Text()));
  // A leaf: the next position from the top, its label line, the next entry of the order.
  auto leaf = [&](int v) {
    ++leaves;
    // The last leaf stands at y = 20: three leaves with step 10 get 40, 30 and 20.
    const int y = int(ns + 20 - int64_t(leaves) * s);
    std::string text;
    if (labelMode == 1) {
      text = VertexLabelPadded(net, v, labelLength);
      // Parentheses delimit PostScript strings, so those in a label are drawn as braces.
      std::replace(text.begin(), text.end(), '(', '{');
      std::replace(text.begin(), text.end(), ')', '}');
    } else {
      text = IntToText(v);
    }
    WriteDendrogramLabel(p, y - h / 3, text);
    order[size_t(leaves)] = v;
    return std::pair<int, int>(x0, y);
  };
  // Depth first from the root, left child before right, without recursion: a frame per merge whose
  // children are being drawn; a merge is drawn once both of its children have their points.
  struct Frame {
    int step;
    int phase;  // 0 left next, 1 right next, 2 both done
    std::pair<int, int> leftPoint, rightPoint;
  };
  std::vector<Frame> stack;
  stack.reserve(size_t(n));
  std::pair<int, int> root{x0, 0};
  stack.push_back({n - 1, 0, {}, {}});
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.phase < 2) {
      const int child = f.phase == 0 ? m.left[size_t(f.step)] : m.right[size_t(f.step)];
      // Child names from kMergeNameBase up stand for merges, smaller ones for vertices. The phase
      // is not advanced when a merge is pushed; that happens when the merge is popped and its
      // point is stored. The push may also invalidate f, hence the immediate continue.
      if (child >= kMergeNameBase) {
        stack.push_back({child - kMergeNameBase, 0, {}, {}});
        continue;
      }
      (f.phase == 0 ? f.leftPoint : f.rightPoint) = leaf(child);
      ++f.phase;
      continue;
    }
    const int xP = DendrogramX(l, m.level[size_t(f.step)]);
    const auto [xR, yR] = f.rightPoint;
    const auto [xL, yL] = f.leftPoint;
    // A merge is attached halfway between its children: leaves at 40 and 30 give 35.
    const std::pair<int, int> point{xP, (yR + yL) / 2};
    out(IntToText(xR) + " " + IntToText(yR) + " moveto " + IntToText(xP) + " " + IntToText(yR) + " lineto " +
        IntToText(xP) + " " + IntToText(yL) + " lineto " + IntToText(xL) + " " + IntToText(yL) + " lineto stroke");
    // The point is already a copy, so the frame can go; the new top of the stack is then the
    // parent that waits for this point.
    stack.pop_back();
    if (stack.empty()) {
      root = point;
    } else {
      Frame& parent = stack.back();
      (parent.phase == 0 ? parent.leftPoint : parent.rightPoint) = point;
      ++parent.phase;
    }
  }
  // The root gets a closing line from its bracket to the right edge of the picture.
  out(W3(root.first) + " " + W3(root.second) + " moveto " + W3(W) + " " + W3(root.second) + " lineto stroke ");
  out(" showpage");
  out("% end end");
  return order;
}

}  // namespace tulvo
