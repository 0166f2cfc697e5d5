/*
 * Starts blockmodeling from the menu. Both commands check the current network, the second also the
 * partition, record the mode in the main window's Tag (1 for a random start, 0 for optimizing the
 * partition) and go on to OpenWindow. There dimen2 picks the 1-mode or the 2-mode window, and the
 * window reads the same Tag later.
 */
#include "mainwindow/blockmodelmenu.h"

#include "mainwindow/blockwindow1m.h"
#include "mainwindow/blockwindow2m.h"
#include "mainwindow/unit1.h"
#include "model/prompts.h"
#include "run/program.h"

namespace tulvo::blockmodelmenu {

namespace {

// Opens the window of the network's kind and hides the other one.
void OpenWindow(Program& p) {
  const bool random = p.Form1 != nullptr && p.Form1->Tag == 1;
  auto* one = dynamic_cast<TForm1m*>(p.Form1m.get());
  auto* two = dynamic_cast<Tform2m*>(p.Form2m.get());
  if (one == nullptr || two == nullptr) return;
  if (p.nets.CurrentNetwork->dimen2 > 0) {
    one->Hide();
    two->SetupTwoModeBlockmodelWindow(random, false);
  } else {
    two->Hide();
    one->SetupBlockmodelWindow(random, false);
  }
}

// Constraints store vertex numbers in a uint8_t, so 255 is the largest that fits: 255 vertices
// pass the tests below, 256 are refused.
constexpr int kVertexLimit = 256;

}  // namespace

void WireBlockmodelMenu(Program& p, MainWindow& w) {
  w.Blockmodeling1.Insert(0, "Random3", "Random Start").OnClick = [&p] { Random3Click(p); };
  w.Blockmodeling1.Insert(1, "Partition5", "Optimize Partition").OnClick = [&p] { Partition5Click(p); };
  // Restricted Options turns the expert controls of an open window over at once.
  w.Simple1.OnClick = [&p, toggle = w.Simple1.OnClick] {
    if (toggle) toggle();
    for (tk::Form* f : {p.Form1m.get(), p.Form2m.get()})
      if (auto* b = dynamic_cast<BlockmodelWindow*>(f); b != nullptr && b->Visible()) b->ShowExpertControls();
  };
}

void Random3Click(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr) return;
  if (p.Form1 != nullptr) p.Form1->Tag = 1;
  if (net->dimen >= kVertexLimit) {
    ShowWarning(p.dialogs, "Number of vertices must be lower that 256!");
    return;
  }
  OpenWindow(p);
}

void Partition5Click(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  const clu1* part = p.Partitions.CurrentPartition;
  if (net == nullptr || part == nullptr || net->dimen != part->dimen) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return;
  }
  if (net->dimen >= kVertexLimit) {
    ShowWarning(p.dialogs, "Number of vertices must be lower that 256!");
    return;
  }
  if (p.Form1 != nullptr) p.Form1->Tag = 0;
  // Vertices are numbered from 1, so index 0 is skipped; a single vertex in cluster 0 stops the
  // command.
  for (int v = 1; v <= part->dimen; ++v)
    if (part->p[size_t(v)] == 0) {
      ShowWarning(p.dialogs, "Value 0 in partition not allowed!");
      return;
    }
  OpenWindow(p);
}

}  // namespace tulvo::blockmodelmenu
