// One line of every keyword of the seven interpreters, each played on a fresh run that holds a small
// network (twice), three partitions, a permutation, two vectors, a cluster and a hierarchy: no line may
// be an unknown command, and none may bring the run down.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "keyword_lines.h"
#include "macro_testing.h"
#include "mainwindow/unit1.h"

namespace tulvo {
namespace {

using testing::Lines;
using testing::MacroRun;
using testing::Strings;
using testing::WriteFile;
using testing::InDir;
using testing::InDirectory;
using testing::kEveryKeyword;

// Six vertices: arcs 1->2->3->4->1, 1->3 and 5->6; edges 2-5, 3-6, 4-5; values 1 to 3.
const std::string kNetwork =
    Lines({"*Vertices 6", "1 \"a\"", "2 \"b\"", "3 \"c\"", "4 \"d\"", "5 \"e\"", "6 \"f\"", "*Arcs", "1 2 1", "2 3 2",
           "3 4 1", "4 1 3", "1 3 2", "5 6 1", "*Edges", "2 5 1", "3 6 2", "4 5 1"});

struct Objects : MacroRun {
  explicit Objects() {
    p.Form1->Tools.Launch = [](const tk::ProgramLaunch&) { return false; };  // nothing is ever started
    WriteFile(dir / "n.net", kNetwork);
    WriteFile(dir / "a.clu", Lines({"*Vertices 6", "1", "1", "2", "2", "3", "3"}));
    WriteFile(dir / "b.clu", Lines({"*Vertices 6", "1", "2", "1", "2", "1", "2"}));
    WriteFile(dir / "p.per", Lines({"*Vertices 6", "2", "3", "1", "5", "6", "4"}));
    WriteFile(dir / "v.vec", Lines({"*Vertices 6", "1.5", "2", "0.5", "3", "4", "2.5"}));
    WriteFile(dir / "w.vec", Lines({"*Vertices 6", "1", "0.5", "2", "1", "3", "1"}));
    WriteFile(dir / "s.cls", Lines({"         1", "         2", "         3"}));
    WriteFile(dir / "h.hie", Lines({" +\"Root\" 0 0.000 6 \"\"", "   +\"a\" 0 1.000 3 \"\"", "     *         1",
                                    "     *         2", "     *         3", "   +\"b\" 0 1.000 3 \"\"",
                                    "     *         4", "     *         5", "     *         6"}));
    const std::string d = dir.path();
    ready = Play(Lines({"N 1 RDN \"" + d + "/n.net\"", "N 2 RDN \"" + d + "/n.net\"", "C 1 RDC \"" + d + "/a.clu\"",
                        "C 2 RDC \"" + d + "/b.clu\"", "C 3 RDC \"" + d + "/a.clu\"", "P 1 RDP \"" + d + "/p.per\"",
                        "V 1 RDV \"" + d + "/v.vec\"", "V 2 RDV \"" + d + "/w.vec\"", "S 1 RDS \"" + d + "/s.cls\"",
                        "H 1 RDH \"" + d + "/h.hie\""}),
                 "setup.mcr");
    dialogs.shown.clear();
  }
  bool ready = false;
};

template <class T>
int CountList(const T* head) {
  int n = 0;
  for (; head != nullptr; head = head->nasl) ++n;
  return n;
}

// The lengths of the six object lists and the number of command lines in the session log.
struct Made {
  std::vector<int> lists;
  size_t logged = 0;
  bool operator==(const Made&) const = default;
};

Made WhatIsMade(const MacroRun& r) {
  const Program& p = r.p;
  Made m{{CountList(p.nets.NetworkList), CountList(p.Partitions.PartitionList),
          CountList(p.Partitions.PermutationList), CountList(p.Vectors.VectorList),
          CountList(p.Clusters.ClusterList), CountList(p.Hierarchies.HierarchyList)}};
  for (const std::string& l : r.LoggedLines()) m.logged += !l.empty() && l.rfind("Msg ", 0) != 0;
  return m;
}

// Plays the line; no box may be an unknown command, and a line that fails leaves no object and no
// command line behind.
void PlayChecked(MacroRun& r, const std::string& line) {
  const Made before = WhatIsMade(r);
  const bool ok = r.RunLine(line);
  for (const std::string& box : r.Boxes()) EXPECT_EQ(box.find("Unknown command: "), std::string::npos) << line;
  if (!ok) EXPECT_TRUE(WhatIsMade(r) == before) << "failed but left objects or a logged line: " << line;
}

TEST(EveryKeyword, NoLineOfAnyKeywordIsAnUnknownCommand) {
  for (const char* written : kEveryKeyword) {
    Objects r;
    ASSERT_TRUE(r.ready) << ::testing::PrintToString(r.Boxes());
    const InDirectory here(r.dir.path());
    const std::string line = InDir(written, r.dir.path());
    // A line may fail on this network (a routine that wants an acyclic or a 2-mode network refuses it
    // with its own message), but never as an unknown command.
    PlayChecked(r, line);
  }
}

// The same lines played from Macro > Play with every question cancelled, and in a run that holds no
// objects at all: they fail or succeed, and the run goes on; what fails leaves nothing behind.
TEST(EveryKeyword, EveryLineSurvivesCancelledQuestionsAndMissingObjects) {
  for (const char* written : kEveryKeyword) {
    Objects r;
    ASSERT_TRUE(r.ready);
    const InDirectory here(r.dir.path());
    const std::string line = InDir(written, r.dir.path());
    r.p.state.MacroPlaying = true;
    PlayChecked(r, line);
    r.p.state.MacroPlaying = false;

    MacroRun empty;
    empty.p.Form1->Tools.Launch = [](const tk::ProgramLaunch&) { return false; };
    const InDirectory there(empty.dir.path());
    PlayChecked(empty, InDir(written, empty.dir.path()));
  }
}

// The keywords that are compared by their first characters take any ending; the others, and those
// compared on more characters than they have, take only the keyword as written.
TEST(EveryKeyword, PrefixKeywordsTakeTheirEndingsAndWholeKeywordsNone) {
  struct Case {
    const char* line;
    bool unknown;
  };
  const Case cases[] = {
      {"N 1 TRIADS 1 1", false},         {"N 1 TRIADSX 1 1", true},     {"N 1 triads 1 1", true},
      {"C 4 BOWTIE 1 (6)", false},       {"C 4 BOWTIE2 1 (6)", true},   {"N 1 INFONET9 1 0 0", false},
      {"N 1 INFOMULNETX 1", false},      {"C 4 COMPX 1 1 1 (6)", true}, {"C 4 COMPPERX 1 1 (6)", true},
      {"C 4 BALANCE1 1 1 5 0.500 0 1 1 1.000", false}, {"S 1 ADDCLSX 5", false},
      {"N 3 TIME 1 1 2 1", false},       {"E 1 LAYERS 1", false},       {"N 3 SHP-1N 1 1 3", true},
      {"N 1 ADDSIBL 1 (6)", false},      {"N 3 BATOEXYZ 1 (6)", true},  {"N 3 BATOAXYZ 1 (6)", true},
      {"C 4 ISLANDSLW 1 1 6 2 (6)", false}, {"V 3 INFOVEC 1 0 1", false}, {"V 3 CARTPOL 1 2", false},
      {"H 1 INFOHIEZ 1 1", false},       {"N 3 MAFL 1 1", false},       {"N 3 PUTLOOP 1 1 1", true},
  };
  for (const Case& c : cases) {
    Objects r;
    ASSERT_TRUE(r.ready);
    r.RunLine(c.line);
    bool unknown = false;
    for (const std::string& box : r.Boxes()) unknown |= box == "Information: Unknown command: " + std::string(c.line);
    EXPECT_EQ(unknown, c.unknown) << c.line;
  }
}

// COMPPER has its own row: the line runs the periodic components, whose line it logs, not the
// components of COMP.
TEST(EveryKeyword, CompperIsNotTakenForComp) {
  Objects r;
  ASSERT_TRUE(r.ready);
  ASSERT_TRUE(r.RunLine("C 4 COMPPER 1 1 (6)"));
  const Strings logged = r.LoggedLines();
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back().rfind("C 4 COMPPER 1 ", 0), 0u) << logged.back();
}

// A PUT line is logged again exactly as it came in, its recorded number included, also when that
// number maps to another object.
TEST(EveryKeyword, PutLinesAreLoggedAsTheyCameIn) {
  Objects r;
  ASSERT_TRUE(r.ready);
  // Recorded partition 1 and vector 1 are parameters bound to the current ones (partition 3, vector 2).
  ASSERT_TRUE(r.Play(Lines({"CLUBEGIN 2", "VECBEGIN 2", "CLUPARAM 1", "VECPARAM 1", "C 1 PUT 2 7",
                            "V 1 PUT 3 -2.5"})));
  EXPECT_EQ(r.p.Partitions.PartitionList->p[2], 1);  // partition 1 untouched
  EXPECT_EQ(r.p.Partitions.CurrentPartition->oznaka_tabele, 3);
  EXPECT_EQ(r.p.Partitions.CurrentPartition->p[2], 7);
  EXPECT_EQ(r.p.Vectors.CurrentVector->oznaka_tabele, 2);
  EXPECT_EQ(r.p.Vectors.CurrentVector->p[3], -2.5);
  const Strings logged = r.LoggedLines();
  ASSERT_GE(logged.size(), 2u);
  EXPECT_EQ(Strings(logged.end() - 2, logged.end()), Strings({"C 1 PUT 2 7", "V 1 PUT 3 -2.5"}));
}

}  // namespace
}  // namespace tulvo
