/*
 * Writes a network as text, either as neighbours per vertex or as a table of summed line values.
 * ViewNetworkInReport derives the default form and the column width from the line values and asks
 * for form and range before it touches the window. ListNetworkLines or ListNetworkMatrix then
 * appends to one vector, which fills the memo and, unless the listing was stopped, can go to the
 * report. The lists take two passes over the vertices, arcs first and then edges.
 */
#include "files/netlisting.h"

#include <algorithm>
#include <cmath>

#include "model/core.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/reportwindow.h"
#include "model/state.h"
#include "model/text.h"

namespace tulvo {

namespace {

// Over 193 characters a list line is ended and continued on a line that carries no vertex number.
constexpr size_t kListLineLimit = 193;
// The leading dot also tells ListPass that no vertex number belongs on the line; a fresh line
// starts with a blank.
const std::string kContinuation = "." + std::string(33, ' ');

// One pass of the lists: arcs from each vertex (edges false) or edges at their smaller end.
bool ListPass(const Network& net, int first, int last, bool edges, std::vector<std::string>& out,
              const std::function<bool()>& ask) {
  // With first 1, the arcs pass asks before vertices 1001 and 10001, the edges pass before 101 and
  // 1001, and only if the pass has put out a line by then.
  const int checks[2] = {first + (edges ? 100 : 1000), first + (edges ? 1000 : 10000)};
  bool anyOutput = false;
  for (int i = first; i <= last; ++i) {
    if (anyOutput && (i == checks[0] || i == checks[1]) && !ask()) return false;
    std::string text = " ";
    bool contributed = false;
    const LineRef start = net.vl[size_t(i)];
    for (LineRef e = FirstLineInOrder(net, start, i, DirAll); e != NoLine; e = NextLineInOrder(net, start, e, i, DirAll)) {
      const Line& L = net.line(e);
      int other;
      if (edges) {
        if (!L.edge) continue;
        other = OtherLineEnd(L, i);
        // An edge is met from both its ends and is skipped at the larger one; a loop, whose other
        // end is i itself, stays.
        if (other < i) continue;
      } else {
        if (L.edge) continue;
        int tail, head;
        GetArcEnds(L, tail, head);
        if (tail != i) continue;
        other = head;
      }
      if (!contributed && text[0] != '.') text += IntToTextWidth(i, NumberWidth) + "  --";
      text += IntToTextWidth(other, NumberWidth);
      contributed = true;
      // The test comes after the append, so a line passes the limit by one entry at most. With
      // contributed false again, a continuation that gets no entry is not put out.
      if (text.size() > kListLineLimit) {
        out.push_back(text);
        anyOutput = true;
        text = kContinuation;
        contributed = false;
      }
    }
    if (contributed) {
      out.push_back(text);
      anyOutput = true;
    }
  }
  return true;
}

}  // namespace

bool ListNetworkLines(const Network& net, int first, int last, std::vector<std::string>& out,
                      const std::function<bool()>& ask) {
  out.push_back("Arcslist");
  out.push_back("");
  if (!ListPass(net, first, last, false, out, ask)) return false;
  out.push_back("");
  out.push_back("Edgeslist");
  out.push_back("");
  return ListPass(net, first, last, true, out, ask);
}

void ListNetworkMatrix(const Network& net, int type, int width, int decimals, std::vector<std::string>& out) {
  const int n = net.dimen;
  const int rows = net.dimen2 > 0 ? net.dimen2 : n;
  // With dimen 5 and dimen2 2, the rows are vertices 1 and 2 and the columns 3 to 5.
  const int firstCol = net.dimen2 > 0 ? net.dimen2 + 1 : 1;
  const bool binary = type == 1;
  out.push_back("");
  std::string h1, h2, h3;
  if (binary) {
    // Six blanks and a number right-aligned in two places put its last digit over the mark, which
    // follows seven characters in the row.
    h1 = "      ";
    h2 = "      ";
    h3 = "----------------";
    for (int c = firstCol; c <= n; ++c) {
      h1 += c > 9 ? IntToTextWidth(c / 10, 2) : std::string("  ");
      h2 += IntToTextWidth(c % 10, 2);
      h3 += "--";
    }
    h2 += "   Label";
    out.push_back(h1);
    out.push_back(h2);
    out.push_back(h3);
  } else {
    h1 = "       ";
    h3 = "-----------------";
    for (int c = firstCol; c <= n; ++c) {
      h1 += IntToTextWidth(c, width);
      h3 += std::string(size_t(std::max(width, 0)), '-');
    }
    h1 += "  Label";
    out.push_back(h1);
    out.push_back(h3);
  }
  std::vector<double> sums(size_t(n) + 1, 0.0);
  for (int i = 1; i <= rows; ++i) {
    std::fill(sums.begin(), sums.end(), 0.0);
    const LineRef start = net.vl[size_t(i)];
    for (LineRef e = FirstLineInOrder(net, start, i, DirAll); e != NoLine; e = NextLineInOrder(net, start, e, i, DirAll)) {
      const Line& L = net.line(e);
      if (L.edge) {
        // An edge counts in the rows of both its ends, an arc just in its tail's row. Values 1 and
        // -1 between the same two vertices cancel out, and the binary table then shows a dot.
        sums[size_t(OtherLineEnd(L, i))] += L.val;
      } else {
        int tail, head;
        GetArcEnds(L, tail, head);
        if (tail == i) sums[size_t(head)] += L.val;
      }
    }
    std::string row = "  " + IntToTextWidth(i, 2) + ".  ";
    for (int c = firstCol; c <= n; ++c) {
      const double s = sums[size_t(c)];
      if (binary) row += std::fabs(s) >= Epsilon ? "# " : ". ";
      else row += RealToText(s, width, decimals);
    }
    row += "  ";
    if (net.HasVertexData() && net.vd[size_t(i)]) row += net.vd[size_t(i)]->id;
    out.push_back(row);
  }
}

void ViewNetworkInReport(Core& p, const Network& net, const NetworkView& view) {
  const int n = net.dimen;
  int type = 3, first = 1, last = n;
  int width = 0, decimals = 0;
  if (n < 100 && net.HasVertexData()) {
    bool negative = false;
    double largest = 0;
    ForEachLine(net, [&](LineRef, const Line& L) {
      // Without lines the default stays 3; the first line makes it 1, and a value other than 0 and
      // 1 makes it 2 for good.
      if (type == 3) type = 1;
      if (L.val != 0 && L.val != 1) type = 2;
      const double r = std::nearbyint(L.val);
      if (std::fabs(L.val - r) > Epsilon) decimals = 2;
      largest = std::max(largest, std::fabs(r));
      if (L.val < 0) negative = true;
    });
    // The column headings are vertex numbers, so n has to fit the width too.
    const double bigger = std::max(double(n), largest);
    // The bound keeps the conversion to int64_t in range.
    const std::string digits = bigger < 1e15 ? IntToText(int64_t(bigger)) : std::string(16, '9');
    // With n 20 and a largest value of -12.25, two digits, two decimals, a separating blank, a
    // sign and a point give 7.
    width = int(digits.size()) + decimals + 1 + (negative ? 1 : 0) + (decimals == 2 ? 1 : 0);
    if (!InputIntegerInRange(p.dialogs, "Type of presentation", "1-Binary Matrix, 2-Valued Matrix, 3-Lists", type, 1, 3))
      return;
  }
  if (type == 3) {
    first = 1;
    last = n;
    if (n > 100) {
      const std::string title = " Network has " + IntToText(n) + " vertices. ";
      do {
        if (!InputInteger(p.dialogs, title, "Show vertices from", first)) return;
      } while (first < 1 || first > n);
      do {
        if (!InputInteger(p.dialogs, title, "Show vertices from " + IntToText(first) + " to", last)) return;
      } while (last < first);
      // A last vertex beyond the network lists up to its last vertex.
      last = std::min(last, n);
    }
  }
  std::vector<std::string> lines;
  view.window.Show();
  view.Memo1.Clear();
  view.Lineslist.SetVisible(false);
  bool complete = true;
  if (type == 3) {
    view.window.SetCaption("Viewing Network  ---    " + net.vsebina);
    complete = ListNetworkLines(net, first, last, lines, [&] { return AskYesNo(p.dialogs, "Still want to continue?"); });
  } else {
    view.window.SetCaption("Viewing Network as a Matrix  ---    " + net.vsebina);
    ListNetworkMatrix(net, type, width, decimals, lines);
  }
  // After a "no" to the continue question the lines gathered so far are still shown, but they stay
  // out of the report.
  view.Memo1.SetLines(lines);
  if (complete && p.state.AutoReport) AppendLinesToReport(p, view.window, view.Memo1.Lines(), "");
}

}  // namespace tulvo
