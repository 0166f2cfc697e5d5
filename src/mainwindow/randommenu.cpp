/*
 * Turns clicks on the random network items into calls of the generators and puts each new network
 * into the network selector. Most handlers pass starting values or a kind number to a function
 * that does the work, while the scale-free command asks its own questions here. The generators
 * leave their result as the current network, so showing it must follow a successful call.
 */
#include "mainwindow/randommenu.h"

#include <algorithm>
#include <cstdint>

#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/random.h"

namespace tulvo::randommenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }

void ShowCurrentNetwork(Program& p) { AddTitleToSelector(Window(p).Relations, p.nets.CurrentNetwork->vsebina); }

}  // namespace

// The kind numbers set here steer later branches: BernoulliCommand tests for 4 and above,
// ScaleFreeCommand for 1 and 2. Free1 starts checked, so scale-free growth begins with adding mode
// 1.
void WireRandomMenu(Program& p, MainWindow& w) {
  w.Free1.RadioItem = true;
  w.Free1.SetChecked(true);
  w.VertexDegree1.OnClick = [&p] { VertexDegree1Click(p); };
  w.NoofLines1.OnClick = [&p] { NoofLines1Click(p); };
  w.General2.OnClick = [&p] { BernoulliCommand(p, 1); };
  w.General3.OnClick = [&p] { BernoulliCommand(p, 2); };
  w.Acyclic2.OnClick = [&p] { BernoulliCommand(p, 3); };
  w.Bipartite1.OnClick = [&p] { BernoulliCommand(p, 4); };
  w.Bipartite2.OnClick = [&p] { BernoulliCommand(p, 5); };
  w.AcyclicBipartite1.OnClick = [&p] { BernoulliCommand(p, 6); };
  w.N2Mode1.OnClick = [&p] { BernoulliCommand(p, 7); };
  w.Directed2.OnClick = [&p] { ScaleFreeCommand(p, 1); };
  w.Undirected3.OnClick = [&p] { ScaleFreeCommand(p, 2); };
  w.Acyclic3.OnClick = [&p] { ScaleFreeCommand(p, 3); };
  w.Free1.OnClick = [&p] { Free1Click(p); };
  w.SmallWorld1.OnClick = [&p] { SmallWorld1Click(p); };
  w.Undirected4.OnClick = [&p] { Undirected4Click(p); };
  w.Input4.OnClick = [&p] { RandomByPartitionCommand(p, false); };
  w.Output5.OnClick = [&p] { RandomByPartitionCommand(p, true); };
  w.MakeRandomNetwork2.OnClick = [&p] { MakeRandomNetwork2Click(p); };
}

void VertexDegree1Click(Program& p) {
  if (AskRandomByOutDegree(p, 1000, 0, 0)) ShowCurrentNetwork(p);
}

void NoofLines1Click(Program& p) {
  if (AskRandomByArcCount(p, 1000, 0)) ShowCurrentNetwork(p);
}

void BernoulliCommand(Program& p, int kind) {
  if (!AskBernoulliRandomNetwork(p, 1000, 0.0, kind, 0)) return;
  ShowCurrentNetwork(p);
  // Kinds 4 to 7, the bipartite and 2-mode items, also show the current partition.
  if (kind >= 4) AddTitleToSelector(Window(p).Clustering, p.Partitions.CurrentPartition->vsebina);
}

// Each answer bounds the next question, so the order matters. Any cancel returns before generation
// starts.
void ScaleFreeCommand(Program& p, int kind) {
  const int adding = Window(p).Free1.Checked() ? 1 : 2;
  int vertices = 0, lines = 0, initial = 10;
  double average = 0, probability = 0, alpha = 0, beta = 0;
  for (;;) {
    if (!InputInteger(p.dialogs, "Number of vertices", "Input number of vertices, or 0 - no constraint", vertices))
      return;
    if (!InputInteger(p.dialogs, "Number of lines", "Input number of lines, or 0 - no constraint", lines)) return;
    // Added in 64 bits, since two large limits could overflow int. Two zeros bring the warning and
    // a new round; -5 and 10 give 5 but are still refused by the sign tests below.
    const int64_t sum = int64_t(vertices) + lines;
    if (sum == 0) ShowWarning(p.dialogs, "Constraint must be set to number of vertices or/and number of lines!");
    // A negative limit is no constraint either: it would end the growth before it starts.
    if (sum > 0 && vertices >= 0 && lines >= 0) break;
  }
  // At most one limit is 0 at this point. It becomes InfiniteInt so that the bounds below can
  // treat it as an ordinary number.
  if (lines == 0)
    lines = InfiniteInt;
  else if (vertices == 0)
    vertices = InfiniteInt;
  // With 100 vertices and 50 lines the upper bound is 50; with 100 vertices and no line limit it
  // is 99.
  if (!InputRealInRange(p.dialogs, "Average degree of vertices", 0.00001,
                        std::min(double(vertices) - 1, double(lines)), average))
    return;
  do {
    if (!InputInteger(p.dialogs, "Initial Erdos-Renyi graph",
                      "Number of vertices (1 <= nv <= " + IntToText(vertices) + ")", initial))
      return;
  } while (initial < 1 || initial > vertices);
  if (!InputRealInRange(p.dialogs, "Initial probability of lines", 0.00001, 0.99999999, probability)) return;
  // Undirected networks use one value for both, so the 0.5 bound keeps the sum within 1.
  if (kind == 2) {
    if (!InputRealInRange(p.dialogs, "Alpha", 0, 0.5, alpha)) return;
    beta = alpha;
  } else {
    if (!InputRealInRange(p.dialogs, "Alpha", 0, 1, alpha)) return;
    // Directed networks are asked for Beta up to what Alpha leaves: 0.3 allows 0.7. Kind 3 is
    // asked only when Alpha is 0, otherwise Beta is 0.
    if (kind == 1 || alpha == 0) {
      if (!InputRealInRange(p.dialogs, "Beta", 0, 1 - alpha, beta)) return;
    } else {
      beta = 0;
    }
  }
  // Confirmation is needed only in free mode with a sum close to 1, such as 0.5 and 0.5; No
  // abandons the command.
  if (adding == 1 && alpha + beta > 0.999 &&
      !AskYesNo(p.dialogs, "Your selection: adding=free and Alpha+Beta=" + RealToText(alpha + beta, 0, 5) +
                               ". Do you want to continue?"))
    return;
  if (GenerateScaleFreeWithRetries(p, kind, adding, vertices, lines, initial, average, probability, alpha, beta))
    ShowCurrentNetwork(p);
}

// Only flips the mark, which ScaleFreeCommand reads at its next start.
void Free1Click(Program& p) {
  tk::MenuItem& item = Window(p).Free1;
  item.SetChecked(!item.Checked());
}

void SmallWorld1Click(Program& p) {
  if (AskSmallWorldNetwork(p, 1000, 2, 0.5)) ShowCurrentNetwork(p);
}

void Undirected4Click(Program& p) {
  if (!p.Partitions.CurrentPartition) {
    p.dialogs.Information("Partition must be defined first!");
    return;
  }
  if (MakeRandomUndirectedByPartition(p)) ShowCurrentNetwork(p);
}

// The partition is checked before the question, so nobody answers it in vain.
void RandomByPartitionCommand(Program& p, bool output) {
  if (!p.Partitions.CurrentPartition) {
    p.dialogs.Information("Partition must be defined first!");
    return;
  }
  const bool simple = AskYesNo(p.dialogs, "Network without multiple lines?");
  if (MakeRandomNetworkByPartition(p, output, simple)) ShowCurrentNetwork(p);
}

void MakeRandomNetwork2Click(Program& p) {
  // The selector is handed over, so this handler does not call ShowCurrentNetwork itself.
  AskMakeRandomDirectedNetwork(p, Window(p).Drugipart.Text(), Window(p).Relations);
}

}  // namespace tulvo::randommenu
