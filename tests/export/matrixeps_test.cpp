// The matrix pictures of a network: the page geometry, the header and procedures, the cells of the
// lines, the labels with their colours, the separators of a partition, and Ghostscript's verdict on
// every file written.
#include <filesystem>

#include "export/matrixeps.h"
#include "export_testing.h"
#include "mainwindow/unit1.h"

namespace tulvo {
namespace {

using testing::ExportRun;
using testing::FileLines;
using testing::HasLine;
using testing::ReadFile;

struct MatrixFlags {
  bool onlyBlack = false, diamonds = false, topRight = false, grey = false, thick = false, large = false,
       partColours = false;
};

// Writes the picture of the current network and checks that Ghostscript renders it.
std::string Picture(ExportRun& t, const std::string& name, int kind, bool usePermutation, MatrixFlags f = {}) {
  const std::string file = t.dir / name;
  EXPECT_TRUE(ExportMatrixEps(t.p, file, kind, usePermutation, f.onlyBlack, f.diamonds, f.topRight, f.grey, f.thick,
                              f.large, f.partColours));
  const std::string written = file.size() >= 4 && file[file.size() - 4] == '.' ? file : file + ".eps";
  if (testing::HaveGhostscript()) {
    const testing::GsCheck g = testing::GsBbox(written);
    EXPECT_EQ(g.status, 0) << g.output;
  }
  return ReadFile(written);
}

// The lines between two lines of a file (both excluded).
std::vector<std::string> Between(const std::string& text, const std::string& from, const std::string& to,
                                 size_t nth = 0) {
  std::vector<std::string> out;
  const std::vector<std::string> lines = FileLines(text);
  size_t seen = 0;
  bool in = false;
  for (const std::string& l : lines) {
    if (!in && l == from) {
      if (seen++ == nth) in = true;
      continue;
    }
    if (in && l == to) break;
    if (in) out.push_back(l);
  }
  return out;
}

TEST(MatrixEps, FileNameGetsEpsUnlessAFullStopStandsFourthFromTheEnd) {
  const std::pair<std::string, std::string> cases[] = {
      {"pic", "pic.eps"}, {"pic.eps", "pic.eps"}, {"pic.tif", "pic.tif"}, {"a.ps", "a.ps.eps"},
      {"ab", "ab.eps"},   {".b", ".b"},          {"dir/m", "dir/m.eps"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(MatrixEpsFileName(in), out) << in;
}

TEST(MatrixEps, GeometryFollowsTheSmallerSide) {
  struct Case {
    int rows, cols, cs, fs, m, L;
  };
  const Case cases[] = {{15, 15, 30, 18, 165, 20}, {16, 16, 20, 15, 110, 15}, {25, 40, 20, 15, 110, 15},
                        {26, 26, 10, 8, 55, 10},   {3, 100, 30, 18, 165, 20}, {100, 26, 10, 8, 55, 10}};
  for (const Case& c : cases) {
    const MatrixEpsGeometry g = MatrixEpsGeometryFor(c.rows, c.cols);
    EXPECT_EQ(g.cs, c.cs) << c.rows << "x" << c.cols;
    EXPECT_EQ(g.fs, c.fs);
    EXPECT_EQ(g.m, c.m);
    EXPECT_EQ(g.L, c.L);
    EXPECT_EQ(g.W, (c.cols + 1) * c.cs + c.m);
    EXPECT_EQ(g.H, (c.rows + 1) * c.cs + c.m);
  }
}

TEST(MatrixEps, FiveVerticesWithLabelsLeft) {
  ExportRun t;
  t.AddNetwork(5);
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, false);
  const std::string eps = Picture(t, "five", 1, false);
  const std::vector<std::string> lines = FileLines(eps);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
  EXPECT_EQ(lines[1], "%%Title: 1. net (5)");
  EXPECT_EQ(lines[3], "%%CreationDate: 03-15-2023, 12:00:00");
  EXPECT_EQ(lines[4], "%%BoundingBox: 0 0 365 395");
  EXPECT_EQ(lines[5], "% height = 345");
  EXPECT_TRUE(HasLine(eps, "    5 365 moveto"));
  EXPECT_TRUE(HasLine(eps, "(Tulvo - shadow [0.00,1.00]) show"));
  EXPECT_TRUE(HasLine(eps, "5 321 moveto (v1) show"));
  EXPECT_TRUE(HasLine(eps, "219  5 moveto gsave 90 rotate (v1) show grestore"));
  // The grid: six horizontal and six vertical lines.
  EXPECT_TRUE(HasLine(eps, "Solid 345 345 195 345 se"));
  EXPECT_TRUE(HasLine(eps, "Solid 345 195 195 195 se"));
  EXPECT_TRUE(HasLine(eps, "Solid 195 195 195 345 se"));
  EXPECT_TRUE(HasLine(eps, "Solid 345 195 345 345 se"));
  EXPECT_EQ(lines.back(), " showpage");
  EXPECT_TRUE(HasLine(eps, "/sq {moveto 0 30 rlineto 30 0 rlineto 0 -30 rlineto -30 0 rlineto gsave setgray fill "
                           "grestore stroke} bind def"));
}

// Three vertices: an arc 1 -> 2 of value 2, an edge 2 - 3 of value 1, a loop at 3 of value 0.5. The
// cells are at x = 165 + 30 j and y = 285 - 30 i.
TEST(MatrixEps, CellsOfArcsEdgesAndLoops) {
  ExportRun t;
  t.AddNetwork(3);
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 1, 2, 1, 1, 2.0, false);
  AddLine(net, 2, 3, 1, 1, 1.0, true);
  AddLine(net, 3, 3, 1, 1, 0.5, false);
  const std::string eps = Picture(t, "cells.eps", 2, false);
  const std::vector<std::string> cells = Between(eps, "newpath", "Black setcmykcolor");
  // The largest value is black with a white outline, a grey of 0.50 or more gets a black one; the arc
  // only in the row of its tail, the edge in both cells, the loop once.
  EXPECT_EQ(cells, (std::vector<std::string>{"0.00 225 255 sqw", "0.50 255 225 sqb", "0.75 255 195 sqb",
                                             "0.50 225 195 sqb"}));
  // Only Black Borders makes every outline black.
  MatrixFlags black;
  black.onlyBlack = true;
  const std::string eps2 = Picture(t, "cells2.eps", 2, false, black);
  EXPECT_TRUE(HasLine(eps2, "0.00 225 255 sqb"));
  // Numbers as labels: right-aligned in 10 on the left, in 11 at the bottom.
  EXPECT_TRUE(HasLine(eps, "5 261 moveto (         1) show"));
  EXPECT_TRUE(HasLine(eps, "219  5 moveto gsave 90 rotate (          1) show grestore"));
}

TEST(MatrixEps, ZeroAndNegativeValues) {
  ExportRun t;
  t.AddNetwork(3);
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 1, 2, 1, 1, -1.0, false);
  AddLine(net, 1, 3, 1, 1, 0.0, false);
  AddLine(net, 2, 1, 1, 1, 2.0, false);
  AddLine(net, 2, 3, 1, 1, -0.5, false);
  // Squares: green for 0, red with saturation by the value for negative ones (vmin = -1).
  std::string eps = Picture(t, "plain.eps", 1, false);
  EXPECT_TRUE(HasLine(eps, "0 0.2 10.00 0.08 mul add 1 225 255 sqh"));
  EXPECT_TRUE(HasLine(eps, "1 0 1 0 255 255 sqnull"));
  EXPECT_TRUE(HasLine(eps, "0 0.2 5.00 0.08 mul add 1 255 225 sqh"));
  EXPECT_TRUE(HasLine(eps, "(Tulvo - shadow [-1.00,2.00]) show"));
  // Diamonds in greyscale: grey 0.50 for every negative value when the smallest is -1, white discs.
  MatrixFlags f;
  f.diamonds = f.grey = true;
  eps = Picture(t, "grey.eps", 1, false, f);
  EXPECT_TRUE(HasLine(eps, "0.50 225 255 sqhb"));
  EXPECT_TRUE(HasLine(eps, "0.50 255 225 sqhb"));
  EXPECT_TRUE(HasLine(eps, "0 0 0 0 270 270 9 0 360 sqnull"));
  EXPECT_TRUE(HasLine(eps, "/sqnull {arc gsave setcmykcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def"));
  EXPECT_TRUE(HasLine(eps, "/sq {moveto 7.50 7.50 rmoveto 0 15.00 rlineto 15.00 0 rlineto 0 -15.00 rlineto -15.00 "
                           "0 rlineto gsave setgray fill grestore stroke} bind def"));
  const std::string diamond =
      "5.99 15.00 rmoveto 9.01 9.01 rlineto 9.01 -9.01 rlineto -9.01 -9.01 rlineto -9.01 9.01 rlineto";
  EXPECT_TRUE(HasLine(eps, "/sqhb    {moveto " + diamond +
                               " gsave setgray fill grestore Black setcmykcolor stroke} bind def"));
  // Diamonds in colour, large: green discs of radius 13.
  f.grey = false;
  f.large = true;
  eps = Picture(t, "colour.eps", 1, false, f);
  EXPECT_TRUE(HasLine(eps, "1 0 1 0 270 270 13 0 360 sqnull"));
  EXPECT_NE(eps.find("/sqh    {moveto 1.36 15.00 rmoveto 13.64 13.64 rlineto"), std::string::npos);
  EXPECT_TRUE(HasLine(eps, "0 0.2 10.00 0.08 mul add 1 225 255 sqh"));
}

TEST(MatrixEps, NetworkWithoutLinesHasGridAndLabelsOnly) {
  ExportRun t;
  t.AddNetwork(2);
  const std::string eps = Picture(t, "empty.eps", 1, false);
  EXPECT_TRUE(HasLine(eps, "(Tulvo - shadow [0.00,-999999999999999.88]) show"));
  EXPECT_TRUE(Between(eps, "newpath", "Black setcmykcolor").empty());
}

TEST(MatrixEps, LabelsAreEscapedAndCutOnlyOnTheLeft) {
  ExportRun t;
  t.AddNetwork(2);
  t.V(1).id = "a(b)\\c";
  t.V(2).id = "abcdefghijklmnopqrstuvwxyz";
  std::string eps = Picture(t, "labels.eps", 1, false);
  EXPECT_TRUE(HasLine(eps, "5 231 moveto (a{b}\\\\c) show"));
  EXPECT_TRUE(HasLine(eps, "5 201 moveto (abcdefghijklmnopqrst) show"));
  MatrixFlags f;
  f.topRight = true;
  eps = Picture(t, "labels2.eps", 1, false, f);
  // Labels on top and right are whole; the box makes room for the longest (26 characters: a = b = 20).
  EXPECT_TRUE(HasLine(eps, "260 231 moveto (a{b}\\\\c) show"));
  EXPECT_TRUE(HasLine(eps, "249 260 moveto gsave 90 rotate (abcdefghijklmnopqrstuvwxyz) show grestore"));
  EXPECT_TRUE(HasLine(eps, "%%BoundingBox: 165 150 " + std::to_string(255 + 18 + 20 * 16) + " " +
                               std::to_string(255 + 18 + 20 * 16)));
  EXPECT_TRUE(HasLine(eps, "  195 165 moveto"));
}

// Four vertices in the order 3, 1, 4, 2 with the partition 2, 2, 1, 1 (classes 1, 2, 1, 2 along the
// order): the labels change colour with the class, and the separators lie between the places.
TEST(MatrixEps, PermutationOrderWithPartitionColoursAndSeparators) {
  ExportRun t;
  t.AddNetwork(4);
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 3, 1, 1, 1, 1.0, false);
  NewPartition(t.p, t.p.Partitions.PermutationList, t.p.Partitions.CurrentPermutation, 4, false);
  clu1& perm = *t.p.Partitions.CurrentPermutation;
  perm.p = {0, 3, 1, 4, 2};
  t.AddPartition({2, 2, 1, 1});
  // Places: 3 at 1, 1 at 2, 4 at 3, 2 at 4; H = W = 315.
  t.dialogs.Expect(tk::Answer{tk::Answer::Yes});
  const std::string eps = Picture(t, "perm.eps", 1, true);
  // The arc 3 -> 1: row 1, column 2.
  EXPECT_EQ(Between(eps, "newpath", "Black setcmykcolor"), std::vector<std::string>{"0.00 225 285 sqw"});
  // Row labels: black at the first, then grey and black in turn at each change of class.
  const std::vector<std::string> lines = FileLines(eps);
  std::vector<std::string> rows;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(" moveto (v") != std::string::npos) rows.push_back(lines[i - 1] + " | " + lines[i]);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "Black setcmykcolor | 5 291 moveto (v3) show");
  EXPECT_EQ(rows[1], "Gray setcmykcolor | 5 261 moveto (v1) show");
  EXPECT_EQ(rows[2], "Black setcmykcolor | 5 231 moveto (v4) show");
  EXPECT_EQ(rows[3], "Gray setcmykcolor | 5 201 moveto (v2) show");
  // Separators: the question was asked; a horizontal and a vertical line at every change.
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, "Draw lines according to partition?");
  const std::vector<std::string> sep = Between(eps, "Blue setcmykcolor", "  0.5 setlinewidth");
  EXPECT_EQ(sep, (std::vector<std::string>{"Solid 165 285 330 285 se", "Solid 225 165 225 330 se",
                                           "Solid 165 255 330 255 se", "Solid 255 165 255 330 se",
                                           "Solid 165 225 330 225 se", "Solid 285 165 285 330 se"}));
  // With partition colours each change writes the class colour: class 1 is yellow, class 2 lime green.
  MatrixFlags f;
  f.partColours = f.grey = f.thick = true;
  t.dialogs.Expect(tk::Answer{tk::Answer::Yes});
  const std::string eps2 = Picture(t, "perm2.eps", 1, true, f);
  const std::vector<std::string> lines2 = FileLines(eps2);
  size_t at = 0;
  while (at < lines2.size() && lines2[at] != "5 291 moveto (v3) show") ++at;
  ASSERT_LT(at, lines2.size());
  auto cmyk = [](const std::string& line) {
    std::istringstream in(line);
    std::array<double, 4> v{};
    for (double& x : v) in >> x;
    std::string word;
    in >> word;
    EXPECT_EQ(word, "setcmykcolor") << line;
    return v;
  };
  const std::array<double, 4> yellow = cmyk(lines2[at - 1]), lime = cmyk(lines2[at + 1]);
  const double expectYellow[4] = {0, 0, 1, 0};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(yellow[size_t(k)], expectYellow[k], 1e-3);
  // Lime green (r 127, g 255, b 0): k = 0, c = 1 - 127/255, m = 0, y = 1.
  EXPECT_NEAR(lime[0], 1 - 127 / 255.0, 1e-3);
  EXPECT_NEAR(lime[1], 0, 1e-3);
  EXPECT_NEAR(lime[2], 1, 1e-3);
  EXPECT_NEAR(lime[3], 0, 1e-3);
  // Greyscale: black dotted separators, thick.
  EXPECT_TRUE(HasLine(eps2, "    2 setlinewidth"));
  EXPECT_TRUE(HasLine(eps2, "Dots 165 285 330 285 se"));
}

TEST(MatrixEps, PermutationWithoutPartitionAsksNothing) {
  ExportRun t;
  t.AddNetwork(3);
  NewPartition(t.p, t.p.Partitions.PermutationList, t.p.Partitions.CurrentPermutation, 3, false);
  t.p.Partitions.CurrentPermutation->p = {0, 2, 3, 1};
  t.AddPartition({1, 2});  // another size: ignored
  const std::string eps = Picture(t, "noq.eps", 1, true);
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(eps.find("Gray setcmykcolor\r\n5 "), std::string::npos);
  EXPECT_EQ(eps.rfind("Blue"), eps.find("/Blue") + 1);
}

// Two row vertices and three column vertices: the rows are 1 and 2, the columns 3 to 5.
TEST(MatrixEps, TwoModeNetwork) {
  ExportRun t;
  NewCurrentNetwork(t.p.nets, 5, 2);
  Network& net = *t.p.nets.CurrentNetwork;
  net.vsebina = "1. two (5)";
  AddLine(net, 1, 5, 1, 1, 1.0, true);
  AddLine(net, 2, 3, 1, 1, 1.0, true);
  const std::string eps = Picture(t, "two.eps", 1, false);
  // W = 4 * 30 + 165 = 285, H = 3 * 30 + 165 = 255.
  EXPECT_TRUE(HasLine(eps, "%%BoundingBox: 0 0 305 305"));
  EXPECT_EQ(Between(eps, "newpath", "Black setcmykcolor"),
            (std::vector<std::string>{"0.00 255 225 sqw", "0.00 195 195 sqw"}));
  EXPECT_TRUE(HasLine(eps, "219  5 moveto gsave 90 rotate (v3) show grestore"));
  EXPECT_EQ(eps.find("(v3) show\r\n"), std::string::npos);
}

TEST(MatrixEps, UnwritableFileShowsTheMessageAndWritesNothing) {
  ExportRun t;
  t.AddNetwork(2);
  const std::string file = t.dir / "missing/dir/pic.eps";
  EXPECT_FALSE(ExportMatrixEps(t.p, file, 1, false, false, false, false, false, false, false, false));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "It is not possible to write to file " + file);
  // An old picture stays whole when the new one cannot be made: here the name holds a line break.
  const std::string old = t.dir / "old.eps";
  testing::WriteFile(old, "old");
  EXPECT_FALSE(ExportMatrixEps(t.p, old + "\n", 1, false, false, false, false, false, false, false, false));
  EXPECT_EQ(ReadFile(old), "old");
}

}  // namespace
}  // namespace tulvo
