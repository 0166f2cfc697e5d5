// The dendrogram of a hierarchy in EPS: the layout from the Options window, the brackets and labels of
// the iterative walk, the refusals, degenerate trees, the macro line and its replay.
#include <filesystem>

#include "export/dendroeps.h"
#include "export/matrixeps.h"
#include "export_testing.h"
#include "macro/runner.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/readfor.h"

namespace tulvo {
namespace {

using testing::ExportRun;
using testing::FileLines;
using testing::HasLine;
using testing::ReadFile;

// A tree written as text: a leaf is a vertex number, an inner node is its name followed by its children
// in parentheses: "[1](A [0.5](1 2) 3)".
struct TreeBuilder {
  const std::string& s;
  size_t at = 0;
  void Blanks() {
    while (at < s.size() && s[at] == ' ') ++at;
  }
  // Reads the children of `parent` up to the closing parenthesis.
  void Children(kaza parent) {
    kaza last = nullptr;
    for (;;) {
      Blanks();
      if (at >= s.size() || s[at] == ')') {
        ++at;
        return;
      }
      if (std::isdigit(static_cast<unsigned char>(s[at]))) {
        int v = 0;
        while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) v = v * 10 + (s[at++] - '0');
        last = AddChildNode(parent, "v" + std::to_string(v), "", 0, 0, 0, 0, last);
        AppendCircular(last->cluster, v);
      } else {
        const size_t open = s.find('(', at);
        last = AddChildNode(parent, s.substr(at, open - at), "", 0, 0, 0, 0, last);
        at = open + 1;
        Children(last);
      }
    }
  }
};

// The current hierarchy of size n from a tree text "name(children)".
hier& AddTree(ExportRun& t, int n, const std::string& text) {
  kazhi h = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  h->dimen = n;
  h->vsebina = std::to_string(h->oznaka_tabele) + ". tree (" + std::to_string(n) + ")";
  TreeBuilder b{text};
  const size_t open = text.find('(');
  h->k->ime = text.substr(0, open);
  b.at = open + 1;
  b.Children(h->k);
  return *h;
}

// A caterpillar over the vertices 1..n: each inner node joins the next vertex to the tree so far.
std::string Caterpillar(int n) {
  std::string s = "1";
  for (int v = 2; v <= n; ++v) s = std::string("[").append(std::to_string(v)).append("](").append(s).append(" ").append(std::to_string(v)).append(")");
  return s;
}

std::string Dendrogram(ExportRun& t, const std::string& name, int kind) {
  EXPECT_TRUE(ExportDendrogramToEps(t.p, t.dir / name, kind));
  const std::string file = MatrixEpsFileName(t.dir / name);
  if (testing::HaveGhostscript()) {
    const testing::GsCheck g = testing::GsBbox(file);
    EXPECT_EQ(g.status, 0) << g.output;
  }
  return ReadFile(file);
}

TEST(DendrogramEps, ThreeLeavesWithDefaultLayout) {
  ExportRun t;
  t.AddNetwork(3);
  t.V(1).id = "a";
  t.V(2).id = "b";
  t.V(3).id = "c";
  hier& h = AddTree(t, 3, "R [1](A [0.5](1 2) 3)");
  const std::vector<std::string> lines = FileLines(Dendrogram(t, "three.eps", 1));
  const std::vector<std::string> expected = {
      "%!PS-Adobe-3.0 EPSF-3.0",
      "%%Title: 1. tree (3)",
      "%%Creator: Tulvo: https://tulvo.example.org",
      "%%CreationDate: 03-15-2023, 12:00:00",
      "%%BoundingBox: 0 0 465 629",
      "% height = 579",
      " ",
      "% step = 183",
      "% h = 15",
      "% y0 = 95",
      "% width = 445",
      "% line width = 1",
      "% dmin = 0.00",
      "% dmax = 1.00",
      " ",
      "/Helvetica 20 selectfont",
      "    0 609 moveto",
      "(Tulvo  [0.00,1.00]) show",
      "/Helvetica 15 selectfont",
      "    1 setlinewidth",
      "    0 381 moveto  ( a         ) show ",
      "    0 198 moveto  ( b         ) show ",
      "95 203 moveto 270 203 lineto 270 386 lineto 95 386 lineto stroke",
      "    0 15 moveto  ( c         ) show ",
      "95 20 moveto 445 20 lineto 445 294 lineto 270 294 lineto stroke",
      "445 157 moveto 445 157 lineto stroke ",
      " showpage",
      "% end end"};
  EXPECT_EQ(lines, expected);
  // The inner nodes keep their numbers: the root first.
  EXPECT_EQ(h.k->id, kDendrogramNodeOffset + 1);
  EXPECT_EQ(h.k->naprej->id, kDendrogramNodeOffset + 2);
  // The report block and the macro line.
  EXPECT_EQ(t.Logged(), std::vector<std::string>{"H 1 HIERDENDRO 1 \"" + (t.dir / "three.eps") + "\" 1 (3)"});
  EXPECT_NE(t.Log().find("Msg Exporting dendrogram to EPS"), std::string::npos);
}

TEST(DendrogramEps, StepAndFontSizeDefaultsFollowTheSize) {
  {
    ExportRun t;
    t.AddNetwork(4);
    AddTree(t, 4, "[2]([1](1 2) [1.5](3 4))");
    const std::string eps = Dendrogram(t, "four", 2);
    EXPECT_TRUE(HasLine(eps, "%%BoundingBox: 0 0 465 628"));
    EXPECT_TRUE(HasLine(eps, "% step = 137"));
    EXPECT_TRUE(HasLine(eps, "% h = 15"));
    EXPECT_TRUE(HasLine(eps, "    0 426 moveto  (          1) show "));
    EXPECT_TRUE(std::filesystem::exists(t.dir / "four.eps"));
  }
  {
    ExportRun t;
    t.AddNetwork(100);
    AddTree(t, 100, Caterpillar(100));
    const std::string eps = Dendrogram(t, "hundred.eps", 1);
    EXPECT_TRUE(HasLine(eps, "% step = 8"));
    EXPECT_TRUE(HasLine(eps, "% h = 7"));
    EXPECT_TRUE(HasLine(eps, "% height = 830"));
  }
}

TEST(DendrogramEps, OptionsFieldsSetTheLayoutAndHeightsAreClamped) {
  ExportRun t;
  t.AddNetwork(4);
  t.V(1).id = "a(b)\\";
  OptionsWindow& o = *t.p.Form9;
  o.Edit5.SetText("0.5");  // dmin
  o.Edit9.SetText("1");    // dmax: F = 350 / 0.5 = 700
  o.Edit3.SetText("20");   // step
  o.Edit15.SetText("4");   // label length
  // A below dmin (x0), B beyond dmax (W); the root at 1 (W); a minus sign is skipped.
  AddTree(t, 4, "[1]([-0.25](1 2) [2](3 4))");
  const std::string eps = Dendrogram(t, "clamp.eps", 1);
  // H = 4 * 20 + 30 = 110; leaves at 80, 60, 40, 20; fs = 15, baselines 5 below.
  EXPECT_TRUE(HasLine(eps, "% h = 15"));
  EXPECT_TRUE(HasLine(eps, "    0 75 moveto  ( a{b}) show "));
  EXPECT_TRUE(HasLine(eps, "95 60 moveto 95 60 lineto 95 80 lineto 95 80 lineto stroke"));
  EXPECT_TRUE(HasLine(eps, "95 20 moveto 445 20 lineto 445 40 lineto 95 40 lineto stroke"));
  EXPECT_TRUE(HasLine(eps, "445 30 moveto 445 30 lineto 445 70 lineto 95 70 lineto stroke"));
  EXPECT_TRUE(HasLine(eps, "445  50 moveto 445  50 lineto stroke "));
  EXPECT_TRUE(HasLine(eps, "(Tulvo  [0.50,1.00]) show"));
  // An empty range of distances puts every bracket at the start instead of dividing by zero.
  o.Edit5.SetText("1");
  const std::string flat = Dendrogram(t, "flat.eps", 1);
  EXPECT_TRUE(HasLine(flat, "95 30 moveto 95 30 lineto 95 70 lineto 95 70 lineto stroke"));
  EXPECT_TRUE(HasLine(flat, " 95  50 moveto 445  50 lineto stroke "));
  // Labels are escaped for PostScript.
  o.Edit15.SetText("10");
  const std::string escaped = Dendrogram(t, "escaped.eps", 1);
  EXPECT_TRUE(HasLine(escaped, "    0 75 moveto  ( a{b}\\\\     ) show "));
}

TEST(DendrogramEps, OnlyBinaryHierarchiesAreDrawn) {
  ExportRun t;
  t.AddNetwork(3);
  AddTree(t, 3, "[1](1 2 3)");
  EXPECT_FALSE(ExportDendrogramToEps(t.p, t.dir / "three.eps", 1));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Exporting dendrograms to EPS works only for binary hierarchies!");
  EXPECT_FALSE(std::filesystem::exists(t.dir / "three.eps"));
  EXPECT_TRUE(t.Logged().empty());
  // Three children deeper down are found too.
  AddTree(t, 3, "[2]([1](1 2 3))");
  EXPECT_FALSE(ExportDendrogramToEps(t.p, t.dir / "deep.eps", 1));
  EXPECT_EQ(t.dialogs.shown.size(), 2u);
}

// A chain of 100000 single children above one bracket: accepted, each link a level line.
TEST(DendrogramEps, ChainOfSingleChildrenIsDrawnWithoutRecursion) {
  ExportRun t;
  t.AddNetwork(2);
  kazhi h = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  h->dimen = 2;
  h->k->ime = "[2]";
  kaza node = h->k;
  for (int k = 0; k < 100000; ++k) node = AddChildNode(node, "[1]", "", 0, 0, 0, 0, nullptr);
  kaza a = AddChildNode(node, "v1", "", 0, 0, 0, 0, nullptr);
  AppendCircular(a->cluster, 1);
  kaza b = AddChildNode(node, "v2", "", 0, 0, 0, 0, a);
  AppendCircular(b->cluster, 2);
  EXPECT_FALSE(HasNodeWithThreeChildren(h->k));
  const std::string eps = Dendrogram(t, "chain.eps", 2);
  // step 275, H 580, leaves at 295 and 20; the bracket at height 1 (x 270) and the links up to the root.
  EXPECT_TRUE(HasLine(eps, "95 20 moveto 270 20 lineto 270 295 lineto 95 295 lineto stroke"));
  EXPECT_TRUE(HasLine(eps, "270 157 moveto 270 157 lineto stroke"));
  EXPECT_TRUE(HasLine(eps, "270 157 moveto 445 157 lineto stroke"));
  EXPECT_TRUE(HasLine(eps, "445 157 moveto 445 157 lineto stroke "));
  EXPECT_EQ(h->k->id, kDendrogramNodeOffset + 1);
}

TEST(DendrogramEps, InnerNodesWithoutChildrenGetARowOfTheirOwn) {
  ExportRun t;
  t.AddNetwork(2);
  kazhi h = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  h->dimen = 2;
  h->k->ime = "[1]";
  kaza a = AddChildNode(h->k, "v1", "", 0, 0, 0, 0, nullptr);
  AppendCircular(a->cluster, 1);
  AddChildNode(h->k, "[0.5]", "", 0, 0, 0, 0, a);  // an inner node without children
  const std::string eps = Dendrogram(t, "empty.eps", 1);
  EXPECT_TRUE(HasLine(eps, "270 20 moveto 445 20 lineto 445 295 lineto 95 295 lineto stroke"));
  // A root without children: no brackets, the stub at the start of the row.
  kazhi lone = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  lone->dimen = 2;
  lone->k->ime = "[0]";
  const std::string eps2 = Dendrogram(t, "lone.eps", 1);
  EXPECT_TRUE(HasLine(eps2, " 95 295 moveto 445 295 lineto stroke "));
}

TEST(DendrogramEps, MacroLineReplaysToTheSameFile) {
  ExportRun t;
  t.AddNetwork(25);
  AddTree(t, 25, "[9](1 2)");
  AddTree(t, 25, Caterpillar(25));
  ASSERT_TRUE(ExportDendrogramToEps(t.p, "a.eps", 1));
  const std::string line = "H 2 HIERDENDRO 1 \"a.eps\" 1 (25)";
  EXPECT_EQ(t.Logged(), std::vector<std::string>{line});
  const std::string first = ReadFile(t.dir / "a.eps");
  ASSERT_FALSE(first.empty());
  std::filesystem::remove(t.dir / "a.eps");
  // Replayed with the other hierarchy current, the line selects hierarchy 2 again.
  t.p.Hierarchies.CurrentHierarchy = t.p.Hierarchies.HierarchyList;
  MacroRunState s = FileRunState(t.p);
  s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
  ASSERT_TRUE(RunMacroFile(t.p, "", s, line));
  EXPECT_EQ(ReadFile(t.dir / "a.eps"), first);
  EXPECT_EQ(t.Logged().back(), line);
}

TEST(DendrogramEps, HeightIsTheNumberAfterTheBracket) {
  const std::pair<std::string, double> cases[] = {{"C12 [0.750]", 0.75}, {"[-2.5]", 2.5}, {"3.25", 3.25},
                                                  {"Root", 0},           {"[x]", 0},      {"a [ 2] b", 2}};
  for (const auto& [name, height] : cases) EXPECT_FLOAT_EQ(float(DendrogramNodeHeight(name)), float(height)) << name;
}

}  // namespace
}  // namespace tulvo
