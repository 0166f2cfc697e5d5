// The block-matrix picture of a partition: the blocks of the orderings, the sums and densities against a
// direct computation, the cells, labels and separators of the picture, and its refusals.
#include <map>
#include <random>

#include "export/clustereps.h"
#include "export/matrixeps.h"
#include "export_testing.h"

namespace tulvo {
namespace {

using testing::ExportRun;
using testing::FileLines;
using testing::HasLine;
using testing::ReadFile;

std::string Render(ExportRun& t, const std::string& name, int kind, int rowCluster, int colCluster, int density,
                   bool grey = false, bool thick = false, bool topRight = false) {
  const std::string file = t.dir / name;
  EXPECT_TRUE(ExportBlockMatrixEps(t.p, file, kind, rowCluster, colCluster, density, false, topRight, grey, thick));
  if (testing::HaveGhostscript()) {
    const testing::GsCheck g = testing::GsBbox(file);
    EXPECT_EQ(g.status, 0) << g.output;
  }
  return ReadFile(file);
}

std::vector<std::string> Report(ExportRun& t) { return t.p.Form4->Memo1.Lines(); }

// Partition 1, 1, 2, 2, 2 with cluster 2 shown vertex by vertex in rows and columns; arcs 1 -> 2 (value
// 1) and 3 -> 1 (value 2). H = W = 315, cells at x = 165 + 30 j, y = 315 - 30 i.
TEST(BlockMatrixEps, ClassBlockThenTheVerticesOfTheChosenCluster) {
  ExportRun t;
  t.AddNetwork(5);
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 1, 2, 1, 1, 1.0, false);
  AddLine(net, 3, 1, 1, 1, 2.0, false);
  t.AddPartition({1, 1, 2, 2, 2});
  const std::string eps = Render(t, "blocks.eps", 1, 2, 2, 1);
  const std::vector<std::string> lines = FileLines(eps);
  // The diagonal block of class 1 (two vertices, one arc): 1 / ((2 - 1) * 2) = 0.5; vertex 3 against
  // class 1: 2 / (1 * 2) = 1; every other cell empty and white.
  EXPECT_TRUE(HasLine(eps, "0.50 195 285 sqb"));
  EXPECT_TRUE(HasLine(eps, "0.00 195 255 sqw"));
  EXPECT_TRUE(HasLine(eps, "1.00 285 195 sqb"));
  EXPECT_TRUE(HasLine(eps, "(Tulvo - shadow [0.00,1.00]) show"));
  int cells = 0;
  for (const std::string& l : lines)
    if (l.size() > 4 && (l.ends_with(" sqb") || l.ends_with(" sqw"))) ++cells;
  EXPECT_EQ(cells, 16);
  // Row labels: the class block in black, the vertices in grey, one blue separator above the first
  // vertex row; the same for the columns.
  const std::vector<std::string> expectedRows = {
      "Black setcmykcolor", "5 291 moveto (#v1       ) show",
      "Gray setcmykcolor",  "5 261 moveto ( v3       ) show", "Black setcmykcolor",
      "Blue setcmykcolor",  "    1 setlinewidth",              "Solid 165 285 330 285 se", "Black setcmykcolor",
      "Gray setcmykcolor",  "5 231 moveto ( v4       ) show", "Black setcmykcolor",
      "Gray setcmykcolor",  "5 201 moveto ( v5       ) show", "Black setcmykcolor",
      "Black setcmykcolor", "219     5 moveto gsave 90 rotate (#v1       ) show grestore",
      "Gray setcmykcolor",  "249     5 moveto gsave 90 rotate ( v3       ) show grestore", "Black setcmykcolor",
      "Blue setcmykcolor",  "    1 setlinewidth",              "Solid 225 165 225 330 se", "Black setcmykcolor"};
  size_t at = 0;
  while (at < lines.size() && lines[at] != "5 291 moveto (#v1       ) show") ++at;
  ASSERT_GT(at, 0u);
  ASSERT_LE(at - 1 + expectedRows.size(), lines.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + long(at - 1), lines.begin() + long(at - 1 + expectedRows.size())),
            expectedRows);
  EXPECT_EQ(lines.back(), " showpage");
  // The report: the sums with the block sizes, then the densities.
  const std::vector<std::string> report = Report(t);
  auto has = [&](const std::string& line) { return std::find(report.begin(), report.end(), line) != report.end(); };
  EXPECT_TRUE(has("Number of lines among clusters and vertices in selected clusters"));
  EXPECT_TRUE(has("Density (structural) of lines among clusters and vertices in selected clusters"));
  const std::string blank21(21, ' ');
  EXPECT_TRUE(has(blank21 + "         2" + std::string(30, ' ')));
  EXPECT_TRUE(has(blank21 + "       #v1" + "        v3" + "        v4" + "        v5"));
  EXPECT_TRUE(has("         2-#v1       " + std::string("         1         0         0         0")));
  EXPECT_TRUE(has(std::string(11, ' ') + " v3       " + "         2         0         0         0"));
  EXPECT_TRUE(has(std::string(11, ' ') + " v3       " + "     1.000     0.000     0.000     0.000"));
}

TEST(BlockMatrixEps, NumbersNameClassesByNumberAndVerticesByTheirOwn) {
  ExportRun t;
  t.AddNetwork(4);
  AddLine(*t.p.nets.CurrentNetwork, 4, 1, 1, 1, 1.0, true);
  t.AddPartition({7, 3, 7, 3});
  const std::string eps = Render(t, "numbers.eps", 2, 7, 0, 1, true, true);
  // Rows: class 3 (vertices 2 and 4), then vertices 1 and 3; columns: class 3, class 7.
  EXPECT_TRUE(HasLine(eps, "5 261 moveto (#3        ) show"));
  EXPECT_TRUE(HasLine(eps, "5 231 moveto ( 1        ) show"));
  EXPECT_TRUE(HasLine(eps, "5 201 moveto ( 3        ) show"));
  EXPECT_TRUE(HasLine(eps, "249     5 moveto gsave 90 rotate (#7        ) show grestore"));
  // Greyscale: dotted separators without colour lines, thick and back to 1.
  const std::vector<std::string> lines = FileLines(eps);
  const auto sep = std::find(lines.begin(), lines.end(), "Dots 165 255 270 255 se");
  ASSERT_NE(sep, lines.end());
  EXPECT_EQ(*(sep - 1), "    2 setlinewidth");
  EXPECT_EQ(*(sep + 1), "    1 setlinewidth");
  EXPECT_EQ(eps.find("Blue setcmykcolor"), std::string::npos);
  // The edge 1 - 4: vertex 1 against class 3 (2 vertices): 1 / 2; class 3 against class 7: 1 / (2 * 2).
  EXPECT_TRUE(HasLine(eps, "0.50 195 225 sqb"));
  EXPECT_TRUE(HasLine(eps, "0.75 225 255 sqb"));
}

TEST(BlockMatrixEps, DeltaDensityOfAVertexAgainstAClass) {
  ExportRun t;
  t.AddNetwork(5);
  Network& net = *t.p.nets.CurrentNetwork;
  // Vertex 1 sends 2 arcs into class 2 (vertices 3, 4, 5); vertex 2, the most active, sends 3.
  for (int w : {3, 4}) AddLine(net, 1, w, 1, 1, 1.0, false);
  for (int w : {3, 4, 5}) AddLine(net, 2, w, 1, 1, 1.0, false);
  t.AddPartition({1, 1, 2, 2, 2});
  BlockMatrix b;
  std::string message;
  ASSERT_TRUE(BuildBlockMatrix(net, *t.p.Partitions.CurrentPartition, 1, 0, true, b, message));
  // Row blocks: vertex 1, vertex 2, class 2; column blocks: class 1, class 2.
  ASSERT_EQ(b.rowBlocks.K, 3);
  ASSERT_EQ(b.colBlocks.K, 2);
  EXPECT_DOUBLE_EQ(BlockDensity(b, *t.p.Partitions.CurrentPartition, 1, 2, 2), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(BlockDensity(b, *t.p.Partitions.CurrentPartition, 2, 2, 2), 1.0);
  const std::string eps = Render(t, "delta.eps", 1, 1, 0, 2);
  EXPECT_TRUE(HasLine(eps, "0.33 225 255 sqw"));
  const std::vector<std::string> report = Report(t);
  EXPECT_NE(std::find(report.begin(), report.end(),
                      "Density (delta) of lines among clusters and vertices in selected clusters"),
            report.end());
}

// The blocks and densities from their definitions, for any network and partition.
struct DirectBlocks {
  std::map<std::pair<int, int>, int> index;  // key -> block number
  std::vector<int> of, size, rep;
  DirectBlocks(const clu1& c, int cluster) {
    const int n = c.dimen;
    for (int v = 1; v <= n; ++v) index[{c.p[size_t(v)], c.p[size_t(v)] == cluster ? v : 0}] = 0;
    int k = 0;
    for (auto& [key, number] : index) number = ++k;
    of.assign(size_t(n) + 1, 0);
    size.assign(size_t(k) + 1, 0);
    rep.assign(size_t(k) + 1, n + 1);
    for (int v = 1; v <= n; ++v) {
      const int B = index[{c.p[size_t(v)], c.p[size_t(v)] == cluster ? v : 0}];
      of[size_t(v)] = B;
      ++size[size_t(B)];
      rep[size_t(B)] = std::min(rep[size_t(B)], v);
    }
  }
};

TEST(BlockMatrixEps, DensitiesEqualADirectComputationOnRandomPartitions) {
  std::mt19937 rng(36);
  for (int round = 0; round < 40; ++round) {
    ExportRun t;
    const int n = 3 + int(rng() % 12);
    t.AddNetwork(n);
    Network& net = *t.p.nets.CurrentNetwork;
    struct L {
      int a, b;
      bool edge;
      double v;
    };
    std::vector<L> lines;
    const int m = int(rng() % 40);
    for (int k = 0; k < m; ++k) {
      L l{1 + int(rng() % n), 1 + int(rng() % n), rng() % 3 == 0, double(int(rng() % 7) - 2)};
      lines.push_back(l);
      AddLine(net, l.a, l.b, 1, 1 + int(rng() % 2), l.v, l.edge);
    }
    std::vector<int> classes(static_cast<size_t>(n));
    for (int& c : classes) c = int(rng() % 4) - 1;
    clu1& part = t.AddPartition(classes);
    const int rc = int(rng() % 4) - 1, cc = int(rng() % 4) - 1;
    const DirectBlocks R(part, rc), C(part, cc);
    const int KR = int(R.size.size()) - 1, KC = int(C.size.size()) - 1;
    // Sums, and the most lines one vertex has out into (in from) each block.
    std::vector<std::vector<double>> sum(size_t(KR) + 1, std::vector<double>(size_t(KC) + 1, 0));
    std::vector<std::vector<int>> out(size_t(n) + 1, std::vector<int>(size_t(KC) + 1, 0));
    std::vector<std::vector<int>> in(size_t(n) + 1, std::vector<int>(size_t(KR) + 1, 0));
    for (const L& l : lines) {
      sum[size_t(R.of[size_t(l.a)])][size_t(C.of[size_t(l.b)])] += l.v;
      ++out[size_t(l.a)][size_t(C.of[size_t(l.b)])];
      ++in[size_t(l.b)][size_t(R.of[size_t(l.a)])];
      if (l.edge && l.a != l.b) {
        sum[size_t(R.of[size_t(l.b)])][size_t(C.of[size_t(l.a)])] += l.v;
        ++out[size_t(l.b)][size_t(C.of[size_t(l.a)])];
        ++in[size_t(l.a)][size_t(R.of[size_t(l.b)])];
      } else if (l.edge) {
        sum[size_t(R.of[size_t(l.a)])][size_t(C.of[size_t(l.a)])] += l.v;  // an edge loop counts twice
      }
    }
    for (int densityKind : {1, 2}) {
      BlockMatrix b;
      std::string message;
      ASSERT_TRUE(BuildBlockMatrix(net, part, rc, cc, densityKind == 2, b, message));
      ASSERT_EQ(b.rowBlocks.K, KR);
      ASSERT_EQ(b.colBlocks.K, KC);
      for (int v = 1; v <= n; ++v) {
        ASSERT_EQ(b.rowBlocks.blockOf[size_t(v)], R.of[size_t(v)]);
        ASSERT_EQ(b.colBlocks.blockOf[size_t(v)], C.of[size_t(v)]);
      }
      for (int r = 1; r <= KR; ++r)
        for (int c = 1; c <= KC; ++c) {
          const double s = sum[size_t(r)][size_t(c)];
          const int sr = R.size[size_t(r)], sc = C.size[size_t(c)];
          double expected;
          if (densityKind == 1) {
            const bool same = part.p[size_t(R.rep[size_t(r)])] == part.p[size_t(C.rep[size_t(c)])];
            expected = same && std::max(sr, sc) > 1 ? s / ((std::max(sr, sc) - 1) * std::min(sr, sc)) : s / (sr * sc);
          } else {
            int outMax = 0, inMax = 0;
            for (int v = 1; v <= n; ++v) {
              outMax = std::max(outMax, out[size_t(v)][size_t(c)]);
              inMax = std::max(inMax, in[size_t(v)][size_t(r)]);
            }
            if (sr == 1 && sc > 1) expected = s / std::max(1, outMax);
            else if (sc == 1 && sr > 1) expected = s / std::max(1, inMax);
            else expected = s / std::max({1, sr * outMax, sc * inMax});
          }
          EXPECT_NEAR(BlockDensity(b, part, r, c, densityKind), expected, 1e-12)
              << "round " << round << " kind " << densityKind << " block " << r << "," << c;
        }
    }
    if (round % 10 == 0) Render(t, "random.eps", 1 + round % 2, rc, cc, 1 + round % 3 % 2);
  }
}

// Two row vertices and two column vertices with the classes 1, 1, 2, 3: one row block, two column blocks.
TEST(BlockMatrixEps, TwoModeShowsRowBlocksAgainstColumnBlocks) {
  ExportRun t;
  NewCurrentNetwork(t.p.nets, 4, 2);
  Network& net = *t.p.nets.CurrentNetwork;
  net.vsebina = "1. two (4)";
  AddLine(net, 1, 3, 1, 1, 1.0, true);
  AddLine(net, 2, 3, 1, 1, 1.0, true);
  AddLine(net, 1, 4, 1, 1, 1.0, true);
  t.AddPartition({1, 1, 2, 3});
  const std::string eps = Render(t, "two.eps", 2, 0, 0, 1);
  // W = 3 * 30 + 165 = 255, H = 2 * 30 + 165 = 225; the row block against vertex 3: 2 / 2, vertex 4: 1 / 2.
  EXPECT_TRUE(HasLine(eps, "%%BoundingBox: 0 0 275 275"));
  EXPECT_TRUE(HasLine(eps, "0.00 195 195 sqw"));
  EXPECT_TRUE(HasLine(eps, "0.50 225 195 sqb"));
  EXPECT_TRUE(HasLine(eps, "219     5 moveto gsave 90 rotate (#2        ) show grestore"));
  EXPECT_TRUE(HasLine(eps, "249     5 moveto gsave 90 rotate (#3        ) show grestore"));
  // A partition that mixes the row and column classes is refused.
  t.AddPartition({2, 1, 1, 3});
  EXPECT_FALSE(ExportBlockMatrixEps(t.p, t.dir / "mixed.eps", 1, 0, 0, 1, false, false, false, false));
  EXPECT_EQ(t.dialogs.shown.back().text,
            "In a 2-mode network every row vertex must be in a smaller class than every column vertex!");
  EXPECT_FALSE(std::filesystem::exists(t.dir / "mixed.eps"));
}

TEST(BlockMatrixEps, RefusalsWriteNoFile) {
  ExportRun t;
  t.AddNetwork(2001);
  std::vector<int> classes(2001);
  for (int v = 0; v < 2001; ++v) classes[size_t(v)] = v;
  t.AddPartition(classes);
  EXPECT_FALSE(ExportBlockMatrixEps(t.p, t.dir / "big.eps", 1, 0, 0, 1, false, false, false, false));
  EXPECT_EQ(t.dialogs.shown.back().text, kTooManyBlocks);
  EXPECT_FALSE(std::filesystem::exists(t.dir / "big.eps"));
  // A file that cannot be made: the report keeps the tables, the message names the file.
  t.AddNetwork(3);
  t.AddPartition({1, 2, 2});
  const std::string file = t.dir / "no/such/dir.eps";
  EXPECT_FALSE(ExportBlockMatrixEps(t.p, file, 1, 0, 0, 1, false, false, false, false));
  EXPECT_EQ(t.dialogs.shown.back().text, "It is not possible to write to file " + file);
  const std::vector<std::string> report = Report(t);
  EXPECT_NE(std::find(report.begin(), report.end(),
                      "Density (structural) of lines among clusters and vertices in selected clusters"),
            report.end());
}

}  // namespace
}  // namespace tulvo
