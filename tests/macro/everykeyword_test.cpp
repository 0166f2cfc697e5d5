// One line of every keyword of the seven interpreters, each played on a fresh run that holds a small
// network (twice) and another one, three partitions, two vectors, and two each of permutations, clusters
// and hierarchies: no line may be an unknown command, and none may bring the run down.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "keyword_lines.h"
#include "macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/vector.h"
#include "network_checks.h"
#include "stressed_lines.h"

namespace tulvo {
namespace {

using testing::Lines;
using testing::MacroRun;
using testing::Strings;
using testing::InDir;
using testing::InDirectory;
using testing::kEveryKeyword;
using testing::OddInputName;
using testing::StressedVariants;
using testing::ReadEveryObject;
using testing::WriteFile;

// Six vertices: arcs 1->2->3->4->1, 1->3 and 5->6; edges 2-5, 3-6, 4-5; values 1 to 3.
const std::string kKeywordNetwork =
    Lines({"*Vertices 6", "1 \"a\"", "2 \"b\"", "3 \"c\"", "4 \"d\"", "5 \"e\"", "6 \"f\"", "*Arcs", "1 2 1", "2 3 2",
           "3 4 1", "4 1 3", "1 3 2", "5 6 1", "*Edges", "2 5 1", "3 6 2", "4 5 1"});

// The files the runs start from.
void WriteInputs(const testing::TempDir& dir) {
  WriteFile(dir / "n.net", kKeywordNetwork);
  WriteFile(dir / "a.clu", Lines({"*Vertices 6", "1", "1", "2", "2", "3", "3"}));
  WriteFile(dir / "b.clu", Lines({"*Vertices 6", "1", "2", "1", "2", "1", "2"}));
  WriteFile(dir / "p.per", Lines({"*Vertices 6", "2", "3", "1", "5", "6", "4"}));
  WriteFile(dir / "v.vec", Lines({"*Vertices 6", "1.5", "2", "0.5", "3", "4", "2.5"}));
  WriteFile(dir / "w.vec", Lines({"*Vertices 6", "1", "0.5", "2", "1", "3", "1"}));
  WriteFile(dir / "s.cls", Lines({"         1", "         2", "         3"}));
  WriteFile(dir / "h.hie", Lines({" +\"Root\" 0 0.000 6 \"\"", "   +\"a\" 0 1.000 3 \"\"", "     *         1",
                                  "     *         2", "     *         3", "   +\"b\" 0 1.000 3 \"\"",
                                  "     *         4", "     *         5", "     *         6"}));
  // Arcs 1->2->3 of value 0.11112: a shortest path of length 0.22224.
  WriteFile(dir / "q.net", Lines({"*Vertices 3", "*Arcs", "1 2 0.11112", "2 3 0.11112"}));
  // The other objects of the runs: a path 1-2-3-4-5-6 of edges with a loop, another order, cluster and
  // hierarchy.
  WriteFile(dir / "m.net", Lines({"*Vertices 6", "*Edges", "1 2 4", "2 3 0.5", "3 4 2", "4 5 1", "5 6 3", "*Arcs",
                                  "6 6 1"}));
  WriteFile(dir / "r.per", Lines({"*Vertices 6", "6", "5", "4", "3", "2", "1"}));
  WriteFile(dir / "t.cls", Lines({"         4", "         5"}));
  WriteFile(dir / "g.hie", Lines({" +\"Top\" 0 0.000 6 \"\"", "   +\"x\" 0 2.000 2 \"\"", "     *         1",
                                  "     *         6", "   +\"y\" 0 2.000 4 \"\"", "     *         2",
                                  "     *         3", "     *         4", "     *         5"}));
  // The same files under a name with blanks, quotes, brackets, dashes and non-ASCII letters.
  for (const char* name : {"n.net", "a.clu", "b.clu", "p.per", "v.vec", "w.vec", "s.cls", "h.hie", "q.net"})
    WriteFile(dir / OddInputName(name), testing::ReadFile(dir / name));
}

struct KeywordObjects : MacroRun {
  explicit KeywordObjects() {
    p.Form1->Tools.Launch = [](const tk::ProgramLaunch&) { return false; };  // nothing is ever started
    WriteInputs(dir);
    // A third network and second permutation, cluster and hierarchy unlike the first ones, so that a
    // line that uses an object it does not name shows (see ReplayFault).
    ready = Play(ReadEveryObject(dir.path()) + Lines({InDir("N 3 RDN \"@/m.net\"", dir.path()),
                                                     InDir("P 2 RDP \"@/r.per\"", dir.path()),
                                                     InDir("S 2 RDS \"@/t.cls\"", dir.path()),
                                                     InDir("H 2 RDH \"@/g.hie\"", dir.path())}),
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

// ---- Replays -------------------------------------------------------------------------------------

// The text with the directory written as DIR.
std::string Masked(std::string t, const std::string& dir) {
  for (size_t at = t.find(dir); at != std::string::npos; at = t.find(dir, at)) t.replace(at, dir.size(), "DIR");
  return t;
}

// A real with all its digits.
std::string Exact(double x) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
}

std::string Members(kazstack tail, int count) {
  std::string t;
  kazstack e = tail;
  for (int k = 0; tail != nullptr && k < count; ++k) {
    e = e->nasl;
    t += " " + std::to_string(e->id);
  }
  return t;
}

// Every object of the run, in list order, with its title and contents; with `contents` false only the
// titles and sizes (what a random command gives alike on every run).
std::string Contents(const Program& p, bool contents) {
  std::string t;
  for (const Network* n = p.nets.NetworkList; n; n = n->nasl) {
    t += "N " + n->vsebina + " " + std::to_string(n->dimen) + "/" + std::to_string(n->dimen2) + "\n";
    if (!contents) continue;
    for (int v = 1; v <= n->dimen; ++v)
      if (const Vertex* x = v < int(n->vd.size()) ? n->vd[size_t(v)].get() : nullptr)
        t += " v" + std::to_string(v) + " " + x->id + " " + Exact(x->x) + " " + Exact(x->y) + " " + Exact(x->z) + "\n";
    for (LineRef e : testing::AllLines(*n)) {
      const Line& L = n->line(e);
      t += " " + std::to_string(L.i) + (L.edge ? "-" : ">") + std::to_string(L.j) + " r" + std::to_string(L.nnum) +
           " " + Exact(L.val) + "\n";
    }
  }
  const auto partitions = [&](const char* kind, const clu1* c) {
    for (; c; c = c->nasl) {
      t += std::string(kind) + " " + c->vsebina + ":";
      for (int v = 1; contents && v <= c->dimen; ++v) t += " " + std::to_string(c->p[size_t(v)]);
      t += "\n";
    }
  };
  partitions("C", p.Partitions.PartitionList);
  partitions("P", p.Partitions.PermutationList);
  for (const vec* c = p.Vectors.VectorList; c; c = c->nasl) {
    t += "V " + c->vsebina + ":";
    for (int v = 1; contents && v <= c->dimen; ++v) t += " " + Exact(c->p[size_t(v)]);
    t += "\n";
  }
  for (const skupina* c = p.Clusters.ClusterList; c; c = c->nasl)
    t += "S " + c->vsebina + ":" + (contents ? Members(c->k, c->dimen) : "") + "\n";
  for (const hier* h = p.Hierarchies.HierarchyList; h; h = h->nasl) {
    t += "H " + h->vsebina + "\n";
    std::vector<const vozel*> open;
    if (contents && h->k) open.push_back(h->k);
    while (!open.empty()) {
      const vozel* x = open.back();
      open.pop_back();
      int depth = 0;
      for (const vozel* u = x->nazaj; u; u = u->nazaj) ++depth;
      t += std::string(size_t(depth) + 1, ' ') + x->ime + " " + std::to_string(x->tip) + " " + Exact(x->nivo) + ":" +
           Members(x->cluster, x->num) + "\n";
      if (x->desno) open.push_back(x->desno);
      if (x->naprej) open.push_back(x->naprej);
    }
  }
  return t;
}

// Every file of the run's directory but the session logs and the macro files the test wrote: its name
// and, with `contents`, its bytes, the directory written as DIR.
std::string KeywordFiles(const std::string& dir, bool contents) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.rfind("log", 0) != 0 && name.find(".mcr") == std::string::npos) names.insert(name);
  }
  std::string t;
  for (const std::string& name : names) {
    t += "file " + name + "\n";
    if (contents) t += testing::ReadFile(dir + "/" + name) + "\n";
  }
  return Masked(t, dir);
}

// The first line where the replay differs, with what it should have been.
std::string FirstDifference(const std::string& got, const std::string& wanted) {
  size_t a = 0, b = 0;
  while (a < got.size() && b < wanted.size()) {
    const size_t ea = std::min(got.find('\n', a), got.size()), eb = std::min(wanted.find('\n', b), wanted.size());
    if (got.compare(a, ea - a, wanted, b, eb - b) != 0)
      return "replayed to\n  " + got.substr(a, ea - a) + "\ninstead of\n  " + wanted.substr(b, eb - b) + "\n";
    a = ea + 1;
    b = eb + 1;
  }
  return "replayed to " + std::to_string(got.size()) + " bytes instead of " + std::to_string(wanted.size()) + "\n";
}

// The keywords whose results depend on the random numbers of the run: their replays are compared on the
// titles and sizes of the objects and the names of the files.
bool IsRandom(const std::string& line) {
  static const std::set<std::string> random = {
      "RNDNS", "RNDNF", "RNDNFS", "RNDNFF", "ERDREN", "SMALLWORLD", "SCALEF", "EXTRND", "EXTRNDS", "RNDNP",
      "RNDNPUN", "RNDNPINOUT", "RANDOMC", "RANDOMC2M", "RNDP", "RNDP2M", "RANDOMCIRCULAR"};
  int pos = 1;
  ScanRangeToken(line, pos);
  ScanRangeToken(line, pos);
  return random.count(ScanRangeToken(line, pos)) > 0;
}

// The bridges to the statistics programs log their line only when the program started, and the tests
// start none.
bool LogsOnlyWhenAProgramStarts(const std::string& line) {
  return line.find(" WRITER ") != std::string::npos || line.find(" WRITESPSS") != std::string::npos;
}

// The lines played on a run of the objects above, then the run's session log played as a whole
// (File > Repeat Session) in a fresh run that starts from the same files in another directory: the
// replay must run to its end and leave the same objects and files. Empty when it does.
//
// Before the lines are played, objects unlike the last ones read are made current (the first network,
// permutation, vector, cluster and hierarchy, the second partition), while the replay has the last ones
// current: a command that uses an object its line does not name replays on another one.
// With `reasons`, a line that is refused must say why in a box of its own.
std::string ReplayFault(const std::vector<std::string>& written, bool reasons = false) {
  KeywordObjects r;
  if (!r.ready) return "setup failed";
  r.p.nets.CurrentNetwork = r.p.nets.NetworkList;
  r.p.Partitions.CurrentPartition = r.p.Partitions.PartitionList->nasl;  // b.clu, where the replay has a.clu
  r.p.Vectors.CurrentVector = r.p.Vectors.VectorList;
  r.p.Partitions.CurrentPermutation = r.p.Partitions.PermutationList;
  r.p.Clusters.CurrentCluster = r.p.Clusters.ClusterList;
  r.p.Hierarchies.CurrentHierarchy = r.p.Hierarchies.HierarchyList;
  r.p.Partitions.SecondPartition = r.p.Partitions.ThirdPartition = r.p.Partitions.PartitionList;
  r.p.Vectors.SecondVector = r.p.Vectors.VectorList->nasl;
  r.Refresh();
  std::string lines;
  {
    const InDirectory here(r.dir.path());
    for (const std::string& w : written) {
      lines += w + "; ";
      r.dialogs.shown.clear();
      if (!r.RunLine(InDir(w, r.dir.path()))) {
        if (!reasons) return "";  // a refused line is the other tests' business
        // "Error Executing Macro File!" follows a question for an object that got no answer.
        for (const std::string& box : r.Boxes())
          if (box != testing::kAbnormal) return "";
        return lines + "refused without a reason: " + ::testing::PrintToString(r.Boxes()) + "\n";
      }
    }
  }
  bool random = false;
  for (const std::string& w : written) random |= IsRandom(w);
  const std::string log = testing::ReadFile(r.p.state.LogFile);

  MacroRun again;
  again.p.Form1->Tools.Launch = [](const tk::ProgramLaunch&) { return false; };
  WriteInputs(again.dir);
  const std::string& from = r.dir.path();
  std::string replayed = log;
  for (size_t at = replayed.find(from); at != std::string::npos; at = replayed.find(from, at + again.dir.path().size()))
    replayed.replace(at, from.size(), again.dir.path());
  bool ok;
  {
    const InDirectory there(again.dir.path());
    WriteFile(again.dir / "replay.mcr", replayed);
    ok = RunMacroFile(again.p, again.dir / "replay.mcr", FileRunState(again.p), "");
  }
  const std::string before = Masked(Contents(r.p, !random), from) + KeywordFiles(from, !random);
  const std::string after =
      Masked(Contents(again.p, !random), again.dir.path()) + KeywordFiles(again.dir.path(), !random);
  if (!ok) return lines + "the replay stopped: " + ::testing::PrintToString(again.Boxes());
  if (before != after) return lines + FirstDifference(after, before);
  return "";
}

TEST(EveryKeyword, NoLineOfAnyKeywordIsAnUnknownCommand) {
  for (const char* written : kEveryKeyword) {
    KeywordObjects r;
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
    KeywordObjects r;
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

// The line of every keyword, played and then replayed from the session log in a fresh run, gives the
// same objects and files.
TEST(EveryKeyword, EveryLineReplaysFromTheSessionLogToTheSameResult) {
  std::string faults;
  for (const char* written : kEveryKeyword)
    if (!LogsOnlyWhenAProgramStarts(written)) faults += ReplayFault({written});
  EXPECT_EQ(faults, "");
}

// Lines with stressed operands: negative numbers, more decimals than the lines are written with, tiny and
// huge values, names with blanks, quotes, brackets, dashes and non-ASCII letters.
const std::vector<std::vector<std::string>> kStressed = {
    // The edge 2-5 has value 1: 1.000123 is no match (the difference is not below 0.0001).
    {"E 1 DELE [2,5,1,1.000123] (6)"}, {"E 1 DELA [1,2,1,0.99987] (6)"}, {"E 1 DELE [2,5,1,0.99995] (6)"},
    {"E 1 CHVALE [2,5,1 1 -0.123456] (6)"}, {"E 1 CHRNUMA [1,2,1 1 -3] (6)"},
    {"N 4 RDN \"@/q.net\"", "N 5 SHPALN 4 1 3 0"}, {"N 4 RDN \"@/q.net\"", "N 5 SHPALC 4 1 3 0"},
    {"N 4 RDN \"@/q.net\"", "N 5 SHPA1N 4 1 3 0.5"},
    {"N 4 RDN \"@/q.net\"", "N 5 ADDSS 4 [-2.500] (5)"}, {"N 4 RDN \"@/q.net\"", "N 5 ADDSS 4 [0.123456] (5)"},
    {"N 4 RDN \"@/q.net\"", "N 5 ADDSS 4 1e-300 (5)"},
    {"C 4 VALCORES 1 0.0001 0.0004 sum [2] (6)"}, {"C 4 VALCORES 1 0.99999 1.00001 MAX 2 (6)"},
    {"C 4 VALCORES 1 -0.5 0.7500001 SUM 1 (6)"},
    {"C 4 MAKEVECPARSTEP 1 [-0.12345,0.33333] (6)"}, {"C 4 MAKEVECPARSTEP 1 [1.23456789,1e-05] (6)"},
    {"C 4 PCLIQUES 1 2 0.5001 (6)"}, {"C 4 PCLIQUES 1 1 0.33334 (6)"},
    {"N 3 SHR 1 1 [-10 0.33334,0,2] (3)"}, {"N 3 SHR 1 1 [-10 -0.5,0,1] (3)"},
    {"N 3 REMLINL 1 1.00001 (6)"}, {"N 3 REMLINH 1 1.99999 (6)"}, {"N 3 REMLININT 1 -0.00001 1.00001 (6)"},
    {"N 3 REMLININT 1 -1e300 2.00001 (6)"},
    {"N 3 MULLINVAL 1 by -0.33333 1 (6)"}, {"N 3 MULLINVAL 1 by 1e-300 1 (6)"}, {"N 3 MULLINVAL 1 by 1e300 1 (6)"},
    {"N 3 ADDLINVAL 1 -0.00001 1 (6)"}, {"N 3 MINCONSTLINVAL 1 1.00001 1 (6)"},
    {"N 3 MAXCONSTLINVAL 1 2.99999 1 (6)"}, {"N 3 POWERLINVAL 1 to 0.33333 1 (6)"},
    {"N 3 POWERLINVAL 1 to -1.23456 1 (6)"},
    {"V 3 MUL1VEC 1 by -0.33333"}, {"V 3 ADDCONSTVEC 1 -0.00001"}, {"V 3 POWER1VEC 1 to 0.33333"},
    {"V 3 CONSTANTVEC 0.00001 6"}, {"V 3 CONSTANTVEC -1e300 6"}, {"V 3 CONSTANTVEC 123456789.123456789 6"},
    {"E 1 RESIZELAYOUT 1.23456 -0.5 0.99999"}, {"E 1 TRANSLATELAYOUT -0.12345 0.00001 -1e-7"},
    {"E 1 ROTATELAYOUT 33.33333"}, {"E 1 ROTATELAYOUT -0.0001"}, {"E 1 ROT3D 0.33333 -0.5 0.12345 30 1.23456"},
    {"E 1 VRML 0 0 0 \"@/o \u00fc-[1] 'x'.wrl\" 1.23456 0.33333"},
    {"E 1 X3D 0 0 0 0 0 \"@/o \u00fc-[1] 'x'.x3d\" 0.77777 1.11111"},
    {"E 1 MDLMOL 0 0 0 \"@/o \u00fc (1).mol\" 1.23456"}, {"E 1 MAGE 0 0 0 \"@/o-\u00fc.kin\" 1 0.33333 0 0"},
    {"E 1 RESIZELAYOUT 0.5 0.7 1.000", "E 1 PARTCIRCULAR 1"}, {"E 1 TRANSLATELAYOUT 0.3 0 0", "E 1 PARTCIRCULAR 2"},
    {"H 2 HIERCL 1 1 0.33333 0.33333 0.12345 0.11111 1 dendro.eps (6)"}, {"H 2 HIERCL 1 2 1  (6)"},
    {"H 2 HIERCL 1 2 1 d\u00e9ndr\u00f6.eps (6)"},
    {"V 1 WTABCLUVEC \"@/o.txt\" 0 0 2"}, {"V 2 WTABCLUVEC \"@/o \u00fc-[1].txt\" 0 0 1"},
    {"C 2 WTABCLUVEC \"@/o.txt\" 0 0 1"}, {"C 1 WTABCLUVEC \"@/o.txt\" -1 0 2"},
    {"C 4 CORE2MS 1 -0.5 1.23456 (6)"},
    {"C 4 BALANCE 1 1 5 0.33333 0 1 1 1.000"}, {"C 4 BALANCE1P 1 1 5 0.123456 0 1 1 0.777777"},
    {"N 3 ERDREN [6, 1.23456, 1, 3] (6)"}, {"N 3 SMALLWORLD 6 1 0.12345"},
    {"N 3 EXTRND 2 1 0.12345 0.33333 6"},
    {"N 1 NETNAME \u00dcn\u00ef [a-b] 'c' (x)"}, {"C 1 CLUNAME \u00e9t\u00e9 - [1] 'q'"},
    {"V 1 VECNAME v-\u00f6 [2] (3)"}, {"P 1 PERNAME p 'x' [y]-z"}, {"S 1 CLSNAME s \u00e5 (1)"},
    {"H 1 HIENAME h-\u00fc [1]"},
    {"N 1 WN \"@/o \u00fc-[1] 'x'.net\" 1"}, {"C 1 WC \"@/o \u00fc-[1] (2).clu\""},
    {"V 1 WV \"@/o \u00fc (2).vec\" 0"}, {"P 1 WP \"@/o-\u00fc [1].per\""}, {"S 1 WS \"@/o \u00fc.cls\""},
    {"H 1 WH \"@/o \u00fc-[1].hie\""},
    {"V 1 PUT 2 -0.000001"}, {"V 1 PUT 3 1e300"}, {"C 1 PUT 2 -7"},
    {"N 3 RECODEN 1 1 \"1 -2.5\" (6)"}, {"N 1 CHRELNUMLAB 1 [1] 2 \"t-\u00fc [x] 'y'\" (6)"},
    {"C 4 MAKEVECPAR 1 [-0.5,1.25e-3,2.000001] (6)"}, {"C 4 VALCORET 1 2 SUM 1 (6)"},
    {"C 1 WDEFL [1-3] \"@/o \u00fc-[1].txt\" (6)"}, {"N 1 WTABNET \"@/o \u00fc-[1] 'x'.txt\""},
    {"N 3 SCALEF [1 1 6 2 2 0.33333 0.123456 -0.5 1.000001] (6)"}, {"N 3 ADDLINVAL 1 1e300 1 (6)"},
    {"E 1 SVG 1 0 0 0 0 \"@/o \u00fc-[1].svg\" 1 0"}, {"E 1 EPS 1 0 0 0 0 \"@/o \u00fc (2).eps\""},
    {"H 1 HIERDENDRO 1 \"@/o \u00fc-[1].eps\" 1"}, {"S 1 WDEFLC \"@/o \u00fc.txt\" (3)"},
};

// The stressed lines replay to the same result as well, or are refused with a reason.
TEST(EveryKeyword, StressedLinesReplayFromTheSessionLogToTheSameResult) {
  std::string faults;
  for (const auto& lines : kStressed) faults += ReplayFault(lines, true);
  EXPECT_EQ(faults, "");
}

// Every line of every keyword with each of its operands stressed in turn (negative, more decimals,
// tiny, huge; odd file names and texts) replays to the same result, or is refused with a reason. The
// lines are dealt to shards that ctest runs in parallel.
constexpr int kShards = 24;

class StressedOperands : public ::testing::TestWithParam<int> {};

TEST_P(StressedOperands, ReplayToTheSameResultOrAreRefusedWithAReason) {
  std::string faults;
  const int n = int(std::size(kEveryKeyword));
  for (int k = GetParam(); k < n; k += kShards) {
    if (LogsOnlyWhenAProgramStarts(kEveryKeyword[k])) continue;
    for (const std::string& variant : StressedVariants(kEveryKeyword[k])) {
      faults += ReplayFault({variant}, true);
    }
  }
  EXPECT_EQ(faults, "");
}

INSTANTIATE_TEST_SUITE_P(EveryKeyword, StressedOperands, ::testing::Range(0, kShards));

// The generator rewrites each kind of operand and leaves words, sizes and bare paths alone.
TEST(EveryKeyword, StressedVariantsRewriteOneOperandAtATime) {
  EXPECT_EQ(StressedVariants("N 3 TRAN 1 (6)"),
            (Strings{"N 3 TRAN 0 (6)", "N 3 TRAN -2 (6)", "N 3 TRAN 99999999999 (6)", "N 3 TRAN 2.7182818 (6)"}));
  EXPECT_EQ(StressedVariants("N 3 REMLININT 1 -1.000 1.5 (6)").size(), 16u);
  EXPECT_EQ(StressedVariants("N 3 REMLININT 1 -1.000 1.5 (6)")[4], "N 3 REMLININT 1 1.0004321 1.5 (6)");
  EXPECT_EQ(StressedVariants("N 3 REMLININT 1 -1.000 1.5 (6)")[11], "N 3 REMLININT 1 -1.000 -1.54321 (6)");
  EXPECT_EQ(StressedVariants("V 3 MUL1VEC 1 by 2.000")[4], "V 3 MUL1VEC 1 BY 2.000");
  EXPECT_EQ(StressedVariants("V 3 MUL1VEC 1 by 2.000")[8], "V 3 MUL1VEC 1 by 1e12");
  EXPECT_EQ(StressedVariants("N 1 WN \"@/o.net\" 1")[0], "N 1 WN \"@/o \u00fc\u00df-[1] 'x' (2).net\" 1");
  EXPECT_EQ(StressedVariants("N 1 WN \"@/o.net\" 1")[1], "N 1 WN \"@/o \u00fc\u00df-[1] 'x' (2)\" 1");
  EXPECT_EQ(StressedVariants("N 1 WRITER /bin/false"), Strings{});
  EXPECT_EQ(StressedVariants("C 4 CPM 1 L S"),
            (Strings{"C 4 CPM 0 L S", "C 4 CPM -2 L S", "C 4 CPM 99999999999 L S", "C 4 CPM 2.7182818 L S",
                     "C 4 CPM 1 l S", "C 4 CPM 1 L s"}));
  EXPECT_EQ(StressedVariants("N 1 NETNAME mine")[0], "N 1 NETNAME \u00dcn\u00ef - [a-b] 'c' \"d\" (x)");
  EXPECT_EQ(StressedVariants("C 4 BIN 1 [1-2] (6)")[9], "C 4 BIN 1 [1--2] (6)");
}

// A real in brackets keeps its minus sign, typed or replayed: the source and sink arcs get -2.5.
TEST(EveryKeyword, ARealInBracketsKeepsItsSign) {
  KeywordObjects r;
  ASSERT_TRUE(r.ready);
  ASSERT_TRUE(r.RunLine("N 4 RDN \"" + r.dir / "q.net" + "\""));
  ASSERT_TRUE(r.RunLine("N 5 ADDSS 4 [-2.500] (5)"));
  const Network& net = *r.p.nets.CurrentNetwork;
  ASSERT_EQ(net.dimen, 5);
  std::vector<double> added;
  for (LineRef e : testing::AllLines(net))
    if (net.line(e).i > 3 || net.line(e).j > 3) added.push_back(net.line(e).val);
  EXPECT_EQ(added, (std::vector<double>{-2.5, -2.5}));
  EXPECT_EQ(r.LoggedLines().back(), "N 5 ADDSS 4 [-2.500]  (5)");
}

// A vector file of the vectors of a cluster names the cluster in its line, and the replay takes it; a
// line without it takes the current cluster. Cluster 1 holds vectors 1 and 2, cluster 2 none.
TEST(EveryKeyword, AVectorFileOfAClusterNamesTheCluster) {
  KeywordObjects r;
  ASSERT_TRUE(r.ready);
  ASSERT_EQ(r.p.Clusters.CurrentCluster->oznaka_tabele, 2);
  const std::string file = r.dir / "o.vec";
  EXPECT_FALSE(r.RunLine("V 1 WV \"" + file + "\" 6 (6)"));
  EXPECT_EQ(r.Boxes().front(), "Warning: No vector of the current cluster has 6 values!");
  r.p.Clusters.CurrentCluster = r.p.Clusters.ClusterList;
  ASSERT_TRUE(r.RunLine("V 1 WV \"" + file + "\" 6 (6)"));
  EXPECT_EQ(r.LoggedLines().back(), "V 1 WV \"" + file + "\" 6 1 (6)");
  std::filesystem::remove(file);
  r.p.Clusters.CurrentCluster = r.p.Clusters.ClusterList->nasl;
  ASSERT_TRUE(r.RunLine(r.LoggedLines().back()));
  // The head of the two columns of reals, 30 wide after a head of 20.
  const std::string written = testing::ReadFile(file);
  EXPECT_EQ(written.substr(0, written.find('\r')),
            "*Vertices 6" + std::string(9 + 29, ' ') + "1" + std::string(29, ' ') + "2");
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
    KeywordObjects r;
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
  KeywordObjects r;
  ASSERT_TRUE(r.ready);
  ASSERT_TRUE(r.RunLine("C 4 COMPPER 1 1 (6)"));
  const Strings logged = r.LoggedLines();
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back().rfind("C 4 COMPPER 1 ", 0), 0u) << logged.back();
}

// A PUT line is logged again exactly as it came in, its recorded number included, also when that
// number maps to another object.
TEST(EveryKeyword, PutLinesAreLoggedAsTheyCameIn) {
  KeywordObjects r;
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
