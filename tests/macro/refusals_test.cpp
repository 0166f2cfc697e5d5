// A line that fails says why: played on odd sets of objects (negative and zero values, loops only,
// multiple lines only, no lines, one vertex, a 2-mode network, many small components, objects of
// another size), no line of any keyword may stop the run with only "Abnormal termination of running
// macro file!". And the refusals that once did so, each with the message it now shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "keyword_lines.h"
#include "macro_testing.h"
#include "mainwindow/unit1.h"
#include "reading.h"

namespace tulvo {
namespace {

using testing::InDir;
using testing::InDirectory;
using testing::kAbnormal;
using testing::kEveryKeyword;
using testing::ReadEveryObject;
using testing::Lines;
using testing::MacroRun;
using testing::Strings;
using testing::WriteFile;

// One odd set: the network read twice as N1 and N2, and the partitions, the permutation, the vectors,
// the cluster and the hierarchy of `size` vertices (the network's own size or another).
struct OddSet {
  const char* name;
  std::string network;
  int size;
};

std::string Column(int n, int (*value)(int)) {
  std::string s = "*Vertices " + std::to_string(n) + "\r\n";
  for (int v = 1; v <= n; ++v) s += std::to_string(value(v)) + "\r\n";
  return s;
}

std::vector<OddSet> OddSets() {
  std::string components = "*Vertices 12\r\n*Edges\r\n";
  for (int v = 1; v <= 12; v += 2) components += std::to_string(v) + " " + std::to_string(v + 1) + " 1\r\n";
  return {
      {"negative values", Lines({"*Vertices 4", "*Arcs", "1 2 -1", "2 3 -2.5", "3 1 -1", "*Edges", "3 4 -3"}), 4},
      {"zero values", Lines({"*Vertices 4", "*Arcs", "1 2 0", "2 3 0", "3 4 0", "4 1 0"}), 4},
      {"loops only", Lines({"*Vertices 3", "*Arcs", "1 1 1", "2 2 2", "*Edges", "3 3 1"}), 3},
      {"multiple lines only", Lines({"*Vertices 3", "*Arcs", "1 2 1", "1 2 2", "*Edges", "2 3 1", "2 3 4"}), 3},
      {"no lines", Lines({"*Vertices 4"}), 4},
      {"one vertex", Lines({"*Vertices 1"}), 1},
      {"2-mode", Lines({"*Vertices 5 2", "*Edges", "1 3 1", "1 4 2", "2 4 1", "2 5 3"}), 5},
      {"small components", components, 12},
      {"objects of another size", Lines({"*Vertices 4", "*Arcs", "1 2 1", "2 3 1", "*Edges", "3 4 1"}), 7},
  };
}

struct OddObjects : MacroRun {
  explicit OddObjects(const OddSet& set) {
    p.Form1->Tools.Launch = [](const tk::ProgramLaunch&) { return false; };
    const int n = set.size;
    WriteFile(dir / "n.net", set.network);
    WriteFile(dir / "a.clu", Column(n, [](int v) { return (v + 1) / 2; }));
    WriteFile(dir / "b.clu", Column(n, [](int v) { return v % 2 == 0 ? -1 : 0; }));
    WriteFile(dir / "p.per", Column(n, [](int v) { return v; }));
    WriteFile(dir / "v.vec", Column(n, [](int v) { return v % 3 == 0 ? 0 : -v; }));
    WriteFile(dir / "w.vec", Column(n, [](int v) { return v; }));
    WriteFile(dir / "s.cls", Lines({"         1", "         2"}));
    WriteFile(dir / "h.hie", Lines({" +\"Root\" 0 0.000 1 \"\"", "   *         1"}));
    ready = Play(ReadEveryObject(dir.path()), "setup.mcr");
    dialogs.shown.clear();
  }
  bool ready = false;
};

// The boxes of a failed line besides the closing "Abnormal termination": none means no reason given.
bool FailedSilently(const MacroRun& r) {
  for (const std::string& box : r.Boxes())
    if (box != kAbnormal) return false;
  return true;
}

// Every keyword line on every odd set (in the sanitized build, which is several times slower, on
// every other set); the silent lines of a set are listed in one message.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSetStride = 2;
#else
constexpr size_t kSetStride = 1;
#endif
TEST(Refusals, NoLineFailsWithoutSayingWhy) {
  const std::vector<OddSet> sets = OddSets();
  for (size_t k = 0; k < sets.size(); k += kSetStride) {
    const OddSet& set = sets[k];
    std::vector<std::string> silent;
    for (const char* written : kEveryKeyword) {
      OddObjects r(set);
      ASSERT_TRUE(r.ready) << set.name << ::testing::PrintToString(r.Boxes());
      const InDirectory here(r.dir.path());
      const std::string line = InDir(written, r.dir.path());
      if (!r.RunLine(line) && FailedSilently(r)) silent.push_back(written);
    }
    EXPECT_TRUE(silent.empty()) << set.name << ":\n" << ::testing::PrintToString(silent);
  }
}

// The refusals that once ended the run with no reason given, each with the box it shows now, and
// whether the line then succeeds (its row is true) or fails.
TEST(Refusals, EachRefusalNamesItsReason) {
  const std::string simple = Lines({"*Vertices 3", "*Arcs", "1 2 1", "2 3 2"});
  const std::string mixed = Lines({"*Vertices 3", "*Arcs", "1 2 1", "*Edges", "2 3 1"});
  const std::string oneMode = Lines({"*Vertices 4", "*Edges", "1 2 1", "2 3 1", "3 4 1", "4 1 1"});
  const std::string twoMode = Lines({"*Vertices 5 2", "*Edges", "1 3 1", "1 4 2", "2 4 1", "2 5 3"});
  struct Case {
    std::string network;
    const char* line;
    const char* box;  // "Kind: text"
    bool ok;
  };
  const Case cases[] = {
      // Nothing to remove in a copy: the menu's messages.
      {simple, "N 2 SIMPLS 1 (3)", "Information: No multiple lines!", false},
      {simple, "N 2 SIMPLD 1 (3)", "Information: No multiple lines!", false},
      {simple, "N 2 SIMPLMIN 1 (3)", "Information: No multiple lines!", false},
      {simple, "N 2 SIMPLMAX 1 (3)", "Information: No multiple lines!", false},
      {simple, "N 2 SIMPLSINGLE 1 (3)", "Information: No multiple lines!", false},
      {simple, "N 2 DLOOPS 1 (3)", "Information: No loops!", false},
      // Ring kinds outside the lists, and lines of the other kind: named, and the rows are true.
      {simple, "N 2 RINGS3 1 0 0", "Warning: Kind of 3-rings must be 1, 2, 3, 4 or 5!", true},
      {simple, "N 2 RINGS3 1 6 1", "Warning: Kind of 3-rings must be 1, 2, 3, 4 or 5!", true},
      {simple, "N 2 RINGS4 1 0 0", "Warning: Kind of 4-rings must be 1, 2, 3, 4, 5, 6 or 7!", true},
      {simple, "N 2 RINGS4 1 8 0", "Warning: Kind of 4-rings must be 1, 2, 3, 4, 5, 6 or 7!", true},
      {simple, "N 2 RINGS3 1 5 1", "Information: There are (some) arcs in the network. Transform them to edges first!", true},
      {mixed, "N 2 RINGS4 1 1 0", "Information: There are (some) edges in the network. Transform them to arcs first!", true},
      // A partition that is no tree of clusters, a 1-mode network for the 2-mode partition, a step of 0:
      // named, and the rows are true.
      {simple, "C 2 CRCTHRES 1 1 0.5000 (3)", "Warning: Partition is not a tree of clusters!", true},
      {simple, "C 2 CRCNUM 1 2 (3)", "Warning: Partition is not a tree of clusters!", true},
      {oneMode, "C 2 TWOMODEC 1 (4)", "Warning: Selected network is not a 2-Mode network!", true},
      {simple, "C 2 MAKEVECPARSTEP 1 [0.000,0.000] (3)", "Warning: Step must be greater than 0!", true},
      // A network with an edge cannot keep the extreme arcs; the row is true.
      {mixed, "N 2 REMLINVALVERT 1 2 2 0 (3)", "Warning: Network must be directed!", true},
      // A measure of vectors outside the four: named, and the row is true.
      {simple, "N 2 DISSVEC 1 1 1 1", "Warning: Dissimilarity of vectors must be 7, 8, 9 or 10!", true},
      {simple, "N 2 DISSVEC 1 1 11 0", "Warning: Dissimilarity of vectors must be 7, 8, 9 or 10!", true},
      // A direction beyond input, output and all (it indexed a table of two); the rows are true.
      {simple, "N 2 DISS 1 1 1 3 FALSE FALSE FALSE FALSE 0", "Warning: Direction must be 0 (Input), 1 (Output) or 2 (All)!", true},
      {simple, "N 1 DISSIMLINE 1 1 3 FALSE FALSE 0 0", "Warning: Direction must be 0 (Input), 1 (Output) or 2 (All)!", true},
      {simple, "N 1 DISSIMLINE 1 2 255 FALSE FALSE 0 1", "Warning: Direction must be 0 (Input), 1 (Output) or 2 (All)!", true},
      // The 2-mode orderings on a 1-mode network.
      {oneMode, "P 2 SERIAT2M 1 1 2 (4)", "Warning: Selected network is not a 2-Mode network!", false},
      {oneMode, "P 2 CLUMPING2M 1 1 (4)", "Warning: Selected network is not a 2-Mode network!", false},
      // Operands that name no object.
      {simple, "N 2 INVRED 1 9 (3)", "Warning: Hierarchy 9 not found!", false},
      {simple, "C 2 COLORN 1 9 (3)", "Warning: Permutation 9 not found!", false},
      {simple, "V 2 DISTRDISTCLS 1 9", "Warning: Cluster 9 not found!", false},
      {simple, "C 2 DIFFUS 1 1 9 (3)", "Warning: Cluster 9 not found!", false},
      {simple, "N 2 MCCABE 1 9 (3)", "Warning: Partition 9 not found!", false},
      {simple, "E 1 PARTCIRCULAR 9", "Warning: Partition 9 not found!", false},
      {simple, "E 9 CIRCULAR", "Warning: Network 9 not found!", false},
      {simple, "N 2 TRAN 9 (3)", "Warning: Network 9 not found!", false},
      // Balance of a 2-mode network as a 1-mode one (it wrote outside its blocks).
      {twoMode, "C 2 BALANCE1M 1 1 5 0.500 0 1 1 1.000", "", true},
  };
  for (const Case& c : cases) {
    MacroRun r;
    WriteFile(r.dir / "n.net", c.network);
    WriteFile(r.dir / "s.cls", Lines({"         1", "         2"}));
    WriteFile(r.dir / "p.per", Column(c.network == twoMode ? 5 : c.network == oneMode ? 4 : 3, [](int v) { return v; }));
    WriteFile(r.dir / "a.clu", Column(c.network == twoMode ? 5 : c.network == oneMode ? 4 : 3, [](int v) { return (v + 1) / 2; }));
    ASSERT_TRUE(r.Play(Lines({"N 1 RDN \"" + r.dir / "n.net\"", "P 1 RDP \"" + r.dir / "p.per\"",
                              "C 1 RDC \"" + r.dir / "a.clu\"", "V 1 IDVEC 3", "S 1 RDS \"" + r.dir / "s.cls\""}),
                       "setup.mcr"))
        << ::testing::PrintToString(r.Boxes());
    r.dialogs.shown.clear();
    const testing::ListState before = testing::Lists(r.p);
    EXPECT_EQ(r.RunLine(c.line), c.ok) << c.line << ::testing::PrintToString(r.Boxes());
    const Strings boxes = r.Boxes();
    if (*c.box != 0) {
      ASSERT_FALSE(boxes.empty()) << c.line;
      EXPECT_EQ(boxes.front(), c.box) << c.line;
      // (A copy that found nothing to remove keeps its number taken, as in the menu.)
      testing::ListState after = testing::Lists(r.p);
      after.nextNetwork = before.nextNetwork;
      EXPECT_TRUE(after == before) << c.line << ": a refused line left an object";
    }
    if (c.ok) EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kAbnormal), 0) << c.line;
  }
}

}  // namespace
}  // namespace tulvo
