// A run without a display gives the same result on any machine: the question the clock raises ("Still
// want to continue?") does not stop a computation there. Each line runs once with a clock that races
// (every reading a day later, so every interrupt period has passed) and once with a clock that stands
// still; the objects made must be the same.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "drawing/draw.h"
#include "macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::Lines;
using testing::MacroRun;
using testing::WriteFile;

// Twelve vertices: two valued cycles joined by arcs and edges, some of both directions, so that the
// iterations take more than one round.
const std::string kNetwork =
    Lines({"*Vertices 12", "*Arcs", "1 2 1", "2 3 2", "3 4 1", "4 5 3", "5 6 1", "6 1 2", "7 8 1", "8 9 4",
           "9 10 1", "10 11 2", "11 12 1", "12 7 3", "1 7 2", "8 2 1", "3 9 5", "10 4 1", "6 12 2", "5 11 1",
           "*Edges", "2 8 1", "4 10 2", "1 12 1"});

struct BatchRun : MacroRun {
  explicit BatchRun(double clockStep) {
    dialogs.unattended = true;
    p.Form1->Tools.Launch = [](const tk::ProgramLaunch&) { return false; };
    WriteFile(dir / "n.net", kNetwork);
    std::string partition = "*Vertices 12\r\n", permutation = partition;
    for (int v = 1; v <= 12; ++v) {
      partition += std::to_string((v + 2) / 3) + "\r\n";
      permutation += std::to_string(13 - v) + "\r\n";
    }
    WriteFile(dir / "a.clu", partition);
    WriteFile(dir / "p.per", permutation);
    const std::string d = dir.path();
    ready = Play(Lines({"N 1 RDN \"" + d + "/n.net\"", "C 1 RDC \"" + d + "/a.clu\"", "P 1 RDP \"" + d + "/p.per\""}),
                 "setup.mcr");
    // The drawing window asks after every period, as its Options > Interrupt offers.
    p.Form8->Stopevery30sek1.SetChecked(true);
    p.state.DrawWindowOff = false;
    clock.step = clockStep;
  }
  bool ready = false;
};

// Every object in memory: titles aside, the values of the partitions, permutations and vectors, the
// lines and the coordinates of the networks.
std::string Objects(const Program& p) {
  std::ostringstream out;
  out.precision(17);
  for (const Network* n = p.nets.NetworkList; n; n = n->nasl) {
    out << "N" << n->oznaka_tabele << ":";
    ForEachLine(*n, [&](LineRef, const Line& l) { out << " " << l.i << "-" << l.j << "=" << l.val; });
    for (size_t v = 1; v < n->vd.size(); ++v)
      if (n->vd[v]) out << " (" << n->vd[v]->x << "," << n->vd[v]->y << "," << n->vd[v]->z << ")";
    out << "\n";
  }
  for (const clu1* c = p.Partitions.PartitionList; c; c = c->nasl) {
    out << "C" << c->oznaka_tabele << ":";
    for (size_t v = 1; v < c->p.size(); ++v) out << " " << c->p[v];
    out << "\n";
  }
  for (const clu1* c = p.Partitions.PermutationList; c; c = c->nasl) {
    out << "P" << c->oznaka_tabele << ":";
    for (size_t v = 1; v < c->p.size(); ++v) out << " " << c->p[v];
    out << "\n";
  }
  for (const vec* x = p.Vectors.VectorList; x; x = x->nasl) {
    out << "V" << x->oznaka_tabele << ":";
    for (size_t v = 1; v < x->p.size(); ++v) out << " " << x->p[v];
    out << "\n";
  }
  return out.str();
}

TEST(BatchClock, ResultsDoNotDependOnTheClock) {
  const char* const lines[] = {
      "C 2 HUBSAUTH 1 2 2 (12)",            // iterated until the weights settle
      "P 2 SERIAT1M 1 1 0 (12)",            // seriation without a maximum: the fixed bound
      "P 2 SERIAT1M 1 1 50 (12)",           // and with one
      "P 2 CLUMPING1M 1 1 (12)",            //
      "P 2 TSP 1 1 3 0 0 0 0 (12)",         // repetitions of the tour search
      "C 2 BALANCE 1 1 5 0.500 0 1 1 1.000",
      "V 1 CLUSTCOEFF 1",                   //
      "E 1 KAMADA 0",                       // energy layouts with the drawing window on
      "E 1 FRUCHT 0",
      "N 2 EXTRND 2 1 0.300 0.300 40",      // the growth model
  };
  for (const char* line : lines) {
    BatchRun racing(1.0), still(0.0);
    ASSERT_TRUE(racing.ready && still.ready);
    const bool a = racing.RunLine(line), b = still.RunLine(line);
    EXPECT_EQ(a, b) << line;
    EXPECT_EQ(Objects(racing.p), Objects(still.p)) << line;
    for (const auto& box : racing.dialogs.shown) EXPECT_NE(box.text, "Still want to continue?") << line;
  }
}

// The stops by time that the user chose stay: with "Stop after First Interrupt" checked, an energy
// layout under a racing clock stops at its first interrupt, where a still clock lets it end.
TEST(BatchClock, StopAfterTheFirstInterruptStays) {
  BatchRun racing(1.0), still(0.0);
  ASSERT_TRUE(racing.ready && still.ready);
  for (BatchRun* r : {&racing, &still}) r->p.Form8->Stopafterfirstinterrupt1.SetChecked(true);
  racing.RunLine("E 1 KAMADA 0");
  still.RunLine("E 1 KAMADA 0");
  EXPECT_NE(Objects(racing.p), Objects(still.p));
}

}  // namespace
}  // namespace tulvo
