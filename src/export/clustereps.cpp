/*
 * Shrinks a network to a matrix of blocks, where each class of a partition is one block except
 * that the vertices of a chosen row cluster and a chosen column cluster stay separate, then
 * reports the line sums and densities and draws the densities as an EPS picture. Vertices are
 * first sorted into numbered blocks, separately for rows and columns; the lines are then summed
 * per pair of blocks. Densities are computed from those sums, the block sizes and, for the delta
 * kind, per-vertex maxima gathered with the sums. The export runs these steps in that order, since
 * the picture's prolog needs the smallest and largest density before the first cell is drawn.
 */
#include "export/clustereps.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "export/escape.h"
#include "export/matrixeps.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

constexpr int NW = 10;  // the width of a number in the report tables

std::string I(long long v) { return IntToText(v); }
std::string IW(long long v, int w) { return IntToTextWidth(v, w); }

}  // namespace

// With classes 1, 2, 2, 3 for vertices 1 to 4 and cluster 2, the keys sort as (1,0,1), (2,2,2),
// (2,3,3), (3,0,4) and give four blocks; with cluster 1, vertices 2 and 3 share key (2,0) and
// there are three. Blocks therefore ascend by class, and the blocks of the chosen cluster's
// vertices are adjacent.
ClusterBlocks AssignClusterBlocks(const clu1& partition, int cluster) {
  ClusterBlocks b;
  const int n = partition.dimen;
  // The key of a vertex: its class, and for a vertex of the chosen cluster also its number, so that each
  // such vertex sorts as a block of its own between its class and the next one.
  std::vector<std::tuple<int, int, int>> keys;
  keys.reserve(size_t(n));
  for (int v = 1; v <= n; ++v) {
    const int c = partition.p[size_t(v)];
    keys.emplace_back(c, c == cluster ? v : 0, v);
  }
  std::sort(keys.begin(), keys.end());
  // Vertices, positions and blocks all count from 1, so element 0 of each vector is a filler.
  b.blockOf.assign(size_t(n) + 1, 0);
  b.order.assign(size_t(n) + 1, 0);
  b.size.assign(1, 0);
  b.rep.assign(1, 0);
  for (int at = 0; at < n; ++at) {
    const auto& [c, sub, v] = keys[size_t(at)];
    if (at == 0 || c != std::get<0>(keys[size_t(at - 1)]) || sub != std::get<1>(keys[size_t(at - 1)])) {
      ++b.K;
      b.size.push_back(0);
      // The vertex number is the last part of the key, so the first vertex of a block is also its
      // lowest, and it represents the block when its class or label is looked up.
      b.rep.push_back(v);
    }
    b.blockOf[size_t(v)] = b.K;
    b.order[size_t(at + 1)] = v;
    ++b.size[size_t(b.K)];
    b.rep[size_t(b.K)] = std::min(b.rep[size_t(b.K)], v);
  }
  return b;
}

bool BuildBlockMatrix(const Network& net, const clu1& partition, int rowCluster, int colCluster, bool delta,
                      BlockMatrix& b, std::string& message) {
  // r is the number of row vertices in a 2-mode network, and 0 means 1-mode, where every vertex is
  // both row and column.
  const int n = net.dimen, r = net.dimen2 > 0 && net.dimen2 < n ? net.dimen2 : 0;
  if (partition.dimen != n) {
    message = "Network and Partition of equal size needed!";
    return false;
  }
  // Blocks sort by class, so this strict order puts all row vertices before all column vertices
  // and keeps any block from mixing the two. The block ranges computed below depend on it.
  if (r > 0) {
    int rowMax = partition.p[1], colMin = partition.p[size_t(r + 1)];
    for (int v = 1; v <= r; ++v) rowMax = std::max(rowMax, partition.p[size_t(v)]);
    for (int v = r + 1; v <= n; ++v) colMin = std::min(colMin, partition.p[size_t(v)]);
    if (rowMax >= colMin) {
      message = "In a 2-mode network every row vertex must be in a smaller class than every column vertex!";
      return false;
    }
  }
  b.rowBlocks = AssignClusterBlocks(partition, rowCluster);
  b.colBlocks = AssignClusterBlocks(partition, colCluster);
  const int KR = b.rowBlocks.K, KC = b.colBlocks.K;
  // Multiplied in 64 bits and checked before the table is allocated, because a large chosen
  // cluster adds one block per vertex.
  if ((long long)KR * (long long)KC > kMaxBlockCells) {
    message = kTooManyBlocks;
    return false;
  }
  // Position r of the sorted order holds the last row vertex. With classes 1, 1, 2, 2, 3, r = 2,
  // row cluster 1 and column cluster 2, the row blocks are {1}, {2}, {3,4}, {5}, so rows = 2; the
  // column blocks are {1,2}, {3}, {4}, {5}, so firstCol = 2 and cols = 3.
  if (r > 0) {
    b.firstRow = 1;
    b.rows = b.rowBlocks.blockOf[size_t(b.rowBlocks.order[size_t(r)])];
    b.firstCol = b.colBlocks.blockOf[size_t(b.colBlocks.order[size_t(r)])] + 1;
    b.cols = KC - b.firstCol + 1;
  } else {
    b.rows = KR;
    b.cols = KC;
  }
  // The table spans all KR by KC blocks even for a 2-mode network; firstRow, rows, firstCol and
  // cols only select the part that is shown.
  b.sums.assign(size_t(KR) * size_t(KC), 0.0);
  const std::vector<int>& rowOf = b.rowBlocks.blockOf;
  const std::vector<int>& colOf = b.colBlocks.blockOf;
  auto cell = [&](int R, int C) -> double& { return b.sums[size_t(R - 1) * size_t(KC) + size_t(C - 1)]; };
  ForEachLine(net, [&](LineRef, const Line& L) {
    // a is the tail and h the head: an arc runs from i to j when smer is set and from j to i
    // otherwise. An edge counts in both directions, hence the second addition below.
    const int a = L.edge || L.smer ? L.i : L.j, h = L.edge || L.smer ? L.j : L.i;
    cell(rowOf[size_t(a)], colOf[size_t(h)]) += L.val;
    if (L.edge) cell(rowOf[size_t(h)], colOf[size_t(a)]) += L.val;
  });
  if (delta) {
    // The other ends' blocks of every vertex's lines, gathered vertex by vertex from one walk of the list
    // of all lines (the count does not depend on the order of a vertex's lines), then counted per vertex
    // and block with counters that are cleared again for the blocks touched: linear in the lines.
    b.outMax.assign(size_t(KC) + 1, 0);
    b.inMax.assign(size_t(KR) + 1, 0);
    const int rowsTo = r > 0 ? r : n, colsFrom = r > 0 ? r + 1 : 1;
    // Leaves in best[B] the largest number of lines that a single vertex has with block B: sent to
    // column block B for out, received from row block B for in. Lines are counted here, not their
    // values.
    auto maxima = [&](bool out, const std::vector<int>& blockOf, std::vector<int>& best, int K) {
      // At a vertex v in range, the lines that leave it (out) or enter it, with the other end's block.
      auto inRange = [&](int v) { return out ? v <= rowsTo : v >= colsFrom; };
      auto each = [&](auto&& visit) {
        ForEachLine(net, [&](LineRef, const Line& L) {
          const int a = L.edge || L.smer ? L.i : L.j, h = L.edge || L.smer ? L.j : L.i;
          if (a == h || !L.edge) {
            // An arc (a loop counts once): out at its tail, in at its head.
            const int v = out ? a : h, w = out ? h : a;
            if (inRange(v)) visit(v, blockOf[size_t(w)]);
          } else {
            if (inRange(a)) visit(a, blockOf[size_t(h)]);
            if (inRange(h)) visit(h, blockOf[size_t(a)]);
          }
        });
      };
      // Counts go in one place late, so the running sum turns them into start offsets. With 2, 0
      // and 1 lines at vertices 1 to 3, start becomes 0, 0, 2, 2, 3, and vertex v owns the entries
      // from start[v] up to but not including start[v + 1].
      std::vector<size_t> start(size_t(n) + 2, 0);
      each([&](int v, int) { ++start[size_t(v) + 1]; });
      for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
      std::vector<int> others(start[size_t(n) + 1]);
      // A separate copy serves as write cursors, because start must keep the offsets for the
      // counting loop. Both walks must visit the same lines, or the entries would overrun their
      // slots.
      std::vector<size_t> fill(start.begin(), start.end() - 1);
      each([&](int v, int B) { others[fill[size_t(v)]++] = B; });
      std::vector<int> count(size_t(K) + 1, 0), touched;
      for (int v = 1; v <= n; ++v) {
        for (size_t k = start[size_t(v)]; k < start[size_t(v) + 1]; ++k) {
          const int B = others[k];
          if (count[size_t(B)]++ == 0) touched.push_back(B);
        }
        for (int B : touched) {
          best[size_t(B)] = std::max(best[size_t(B)], count[size_t(B)]);
          count[size_t(B)] = 0;
        }
        touched.clear();
      }
    };
    maxima(true, colOf, b.outMax, KC);
    maxima(false, rowOf, b.inMax, KR);
  }
  return true;
}

// Kind 2 needs a matrix built with delta, since outMax and inMax are filled only then. For blocks
// of 3 and 2 vertices with om = 2 and im = 1, the divisor is max(1, 3*2, 2*1) = 6. The lower bound
// of 1 prevents division by zero where there are no lines.
double BlockDensity(const BlockMatrix& b, const clu1& partition, int R, int C, int densityKind) {
  const double c = b.Sum(R, C);
  const int sr = b.rowBlocks.size[size_t(R)], sc = b.colBlocks.size[size_t(C)];
  if (densityKind == 2) {
    const int om = b.outMax[size_t(C)], im = b.inMax[size_t(R)];
    if (sr == 1 && sc > 1) return c / std::max(1, om);
    if (sc == 1 && sr > 1) return c / std::max(1, im);
    return c / double(std::max({1LL, (long long)sr * om, (long long)sc * im}));
  }
  // Within one class a vertex paired with itself is left out of the possible lines: a class of 3
  // against itself gives 2*3 = 6, and one member against its class of 3 gives 2*1 = 2. Two single
  // vertices take the plain product instead, as big - 1 would be 0.
  const bool sameClass =
      partition.p[size_t(b.rowBlocks.rep[size_t(R)])] == partition.p[size_t(b.colBlocks.rep[size_t(C)])];
  const int big = std::max(sr, sc), small = std::min(sr, sc);
  if (sameClass && big > 1) return c / (double(big - 1) * double(small));
  return c / (double(sr) * double(sc));
}

namespace {

// Holds references only, so the network, partition and matrix must outlive it.
struct BlockNames {
  const Network& net;
  const clu1& partition;
  int kind;
  int rowCluster, colCluster;
  const BlockMatrix& b;

  // All vertices of a block share a class, so testing the representative settles it for the block.
  bool IsMember(int block, bool isRow) const {
    const ClusterBlocks& k = isRow ? b.rowBlocks : b.colBlocks;
    return partition.p[size_t(k.rep[size_t(block)])] == (isRow ? rowCluster : colCluster);
  }
  // The text starts with a blank for a single member and '#' for a class block. The picture code
  // reads that first character to pick the colour, so it must ask for left alignment; right
  // alignment may put padding before the mark.
  std::string Label(int block, bool isRow, bool rightAligned, int w) const {
    const ClusterBlocks& k = isRow ? b.rowBlocks : b.colBlocks;
    const int rep = k.rep[size_t(block)];
    const bool member = IsMember(block, isRow);
    std::string t = member ? " " : "#";
    if (kind == 1) {
      const std::string id = net.HasVertexData() && net.vd[size_t(rep)] ? net.vd[size_t(rep)]->id : std::string();
      const std::string cut = FirstCharacters(id, w - 1);
      for (size_t i = 0; i < cut.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(cut[i]);
        // A UTF-8 character becomes one '?': its lead byte is replaced and its continuation bytes
        // are dropped, so the padding below can count bytes as characters.
        if (c >= 0x80) {
          if ((c & 0xC0) != 0x80) t += '?';
        } else {
          // Parentheses delimit strings in PostScript, so braces stand in for them.
          t += c == '(' ? '{' : c == ')' ? '}' : char(c);
        }
      }
    } else {
      t += member ? I(rep) : I(partition.p[size_t(rep)]);
    }
    const int pad = w - int(t.size());
    if (pad > 0) {
      if (rightAligned && !(isRow && kind == 1)) t.insert(0, size_t(pad), ' ');
      else t.append(size_t(pad), ' ');
    }
    return t;
  }
};

void ReportBlockMatrix(Program& p, const BlockMatrix& b, const BlockNames& names, const std::vector<double>& cells,
                       int decimals) {
  ReportLine(p, "");
  // Matches the start of a table row: a size of NW characters, a dash or blank, and a label of NW.
  const std::string lead(size_t(2 * NW + 1), ' ');
  // Zero decimals marks the table of line counts, which alone shows the block sizes; single
  // members get blanks there.
  if (decimals == 0) {
    std::string line = lead;
    for (int C = b.firstCol; C < b.firstCol + b.cols; ++C)
      line += names.IsMember(C, false) ? std::string(size_t(NW), ' ') : IW(b.colBlocks.size[size_t(C)], NW);
    ReportLine(p, line);
  }
  std::string line = lead;
  for (int C = b.firstCol; C < b.firstCol + b.cols; ++C) {
    line += ' ';
    line += names.Label(C, false, true, NW - 1);
  }
  ReportLine(p, line);
  ReportLine(p, "");
  for (int i = 0; i < b.rows; ++i) {
    const int R = b.firstRow + i;
    std::string row = decimals == 0 && !names.IsMember(R, true) ? IW(b.rowBlocks.size[size_t(R)], NW) + "-"
                                                                 : std::string(size_t(NW + 1), ' ');
    row += names.Label(R, true, true, NW);
    for (int j = 0; j < b.cols; ++j) row += RealToText(cells[size_t(i) * size_t(b.cols) + size_t(j)], NW, decimals);
    ReportLine(p, row);
  }
  ReportLine(p, "");
}

}  // namespace

bool ExportBlockMatrixEps(Program& p, const std::string& fileName, int kind, int rowCluster, int colCluster,
                          int densityKind, bool onlyBlackBorders, bool labelsTopRight, bool greyScale,
                          bool thickBoundary) {
  const Network* netp = p.nets.CurrentNetwork;
  const clu1* partp = p.Partitions.CurrentPartition;
  if (netp == nullptr || !netp->HasVertexData() || partp == nullptr) return false;
  const Network& net = *netp;
  const clu1& part = *partp;
  // Normalised once, so that the choice of maxima, the formula and the report heading agree.
  if (densityKind != 2) densityKind = 1;
  BlockMatrix b;
  std::string message;
  // Tested before the report is begun, so a mismatch gives only a warning.
  if (part.dimen != net.dimen) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return false;
  }
  BeginReport(p, "Number and density of lines among clusters and vertices in selected clusters");
  if (!BuildBlockMatrix(net, part, rowCluster, colCluster, densityKind == 2, b, message)) {
    bool ok = true;
    FailWithMessage(p, message, ok);
    return false;
  }
  const BlockNames names{net, part, kind, rowCluster, colCluster, b};
  std::vector<double> cells(size_t(b.rows) * size_t(b.cols));
  for (int i = 0; i < b.rows; ++i)
    for (int j = 0; j < b.cols; ++j) cells[size_t(i) * size_t(b.cols) + size_t(j)] = b.Sum(b.firstRow + i, b.firstCol + j);
  ReportLine(p, "Number of lines among clusters and vertices in selected clusters");
  ReportBlockMatrix(p, b, names, cells, 0);
  double dmax = 0, dmin = 9999;
  for (int i = 0; i < b.rows; ++i)
    for (int j = 0; j < b.cols; ++j) {
      const double d = BlockDensity(b, part, b.firstRow + i, b.firstCol + j, densityKind);
      // The counts have already been printed, so the same array now takes the densities for the
      // second table and the picture.
      cells[size_t(i) * size_t(b.cols) + size_t(j)] = d;
      dmax = std::max(dmax, d);
      dmin = std::min(dmin, d);
    }
  ReportLine(p, densityKind == 1 ? "Density (structural) of lines among clusters and vertices in selected clusters"
                                 : "Density (delta) of lines among clusters and vertices in selected clusters");
  ReportBlockMatrix(p, b, names, cells, 3);

  std::string name = fileName;
  EpsPictureFile file;
  MatrixEpsGeometry g;
  if (!WriteMatrixEpsProlog(p, file, kind, name, b.rows, b.cols, g, dmin, dmax, false, labelsTopRight, greyScale,
                            true, true))
    return false;
  const int cs = g.cs, fs = g.fs, m = g.m, W = g.W, H = g.H;
  PsOut& o = file.out();
  int y = H;
  for (int i = 0; i < b.rows; ++i) {
    y -= cs;
    for (int j = 1; j <= b.cols; ++j) {
      const int x = m + j * cs;
      const double d = cells[size_t(i) * size_t(b.cols) + size_t(j - 1)];
      // The shade falls from 1 at density 0 to 0 at density 1, and stays 0 beyond that. A density
      // of 0.8 gives 0.2, which selects sqw unless only black borders are wanted; 0.3 gives 0.7
      // and selects sqb.
      const double gr = std::clamp(1 - std::fabs(d), 0.0, 1.0);
      const std::string xy = I(x) + " " + I(y);
      if (d >= 0) o.Line(PsReal(gr, 4, 2) + " " + xy + (!onlyBlackBorders && gr < 0.5 ? " sqw" : " sqb"));
      else o.Line("0 0.2 " + PsReal(10 * (1 - gr), 2, 2) + " 0.08 mul add 1 " + xy + " sqh");
    }
  }
  o.Line("Black setcmykcolor");

  const std::string style = greyScale ? "Dots " : "Solid ";
  // A separator goes before the first member block after class blocks (or at the start) and before the
  // first class block after member blocks.
  auto separator = [&](const std::string& segment) {
    // Colour and line width are put back afterwards, because the labels and separators that follow
    // rely on black and width 1.
    if (!greyScale) o.Line("Blue setcmykcolor");
    o.Line(IW(thickBoundary ? 2 : 1, 5) + " setlinewidth");
    o.Line(style + segment + " se");
    if (thickBoundary) o.Line(IW(1, 5) + " setlinewidth");
    if (!greyScale) o.Line("Black setcmykcolor");
  };
  y = H;
  bool previousMember = false;
  for (int i = 1; i <= b.rows; ++i) {
    const int R = b.firstRow + i - 1;
    y -= cs;
    // Centres the text in the cell's height: with cs = 20 and fs = 12 the baseline lies 4 above
    // the cell's lower edge.
    const int yb = y + (cs - fs) / 2;
    const std::string t = names.Label(R, true, false, 10);
    const bool member = names.IsMember(R, true);
    o.Line(t[0] == '#' ? "Black setcmykcolor" : "Gray setcmykcolor");
    o.Line((labelsTopRight ? I(W + 5) : I(5)) + " " + IW(yb, 3) + " moveto (" + exportesc::PsString(t) + ") show");
    if (member) o.Line("Black setcmykcolor");
    if ((member && (i == 1 || !previousMember)) || (!member && i > 1 && previousMember)) {
      // The upper edge of row i, which is the boundary to the row before it; for i = 3 and cs = 20
      // it is H - 40.
      const int at = H - (i - 1) * cs;
      separator(labelsTopRight ? I(m + cs / 2) + " " + I(at) + " " + I(W + cs) + " " + I(at)
                               : I(m) + " " + I(at) + " " + I(W + cs / 2) + " " + I(at));
    }
    previousMember = member;
  }
  // Text rotated by 90 degrees extends to the left of its baseline, so fs is added. With cs = 20
  // and fs = 12, column 1 spans m + 20 to m + 40 and its baseline falls at m + 36, leaving 4 on
  // either side.
  int xc = m + fs + (cs - fs) / 2;
  previousMember = false;
  for (int j = 1; j <= b.cols; ++j) {
    const int C = b.firstCol + j - 1;
    xc += cs;
    const std::string t = names.Label(C, false, false, 10);
    const bool member = names.IsMember(C, false);
    o.Line(t[0] == '#' ? "Black setcmykcolor" : "Gray setcmykcolor");
    o.Line((labelsTopRight ? I(xc) + " " + I(H + 5) : I(xc) + IW(5, 6)) + " moveto gsave 90 rotate (" +
           exportesc::PsString(t) + ") show grestore");
    if (member) o.Line("Black setcmykcolor");
    if ((member && (j == 1 || !previousMember)) || (!member && j > 1 && previousMember)) {
      const int xb = m + j * cs;
      separator(labelsTopRight ? I(xb) + " " + I(H - b.rows * cs - cs / 2) + " " + I(xb) + " " + I(H + cs)
                               : I(xb) + " " + I(H - (b.rows + 1) * cs) + " " + I(xb) + " " + I(H + cs / 2));
    }
    previousMember = member;
  }
  o.Line(" showpage");
  // The export counts as successful only once the file is committed, so this comes after the last
  // output line.
  if (!file.Commit()) {
    bool ok = true;
    FailWithMessage(p, "It is not possible to write to file " + name, ok);
    return false;
  }
  EndReport(p);
  return true;
}

}  // namespace tulvo
