/*
 * Runs the menu commands for generalized cores, 2-mode cores, islands and neighbour colour counts.
 * A handler tests the current objects, asks for its limits, calls the analysis, and then shows
 * whatever has become the current partition, vector or network. Menu items double as memory: their
 * Tag and Hint hold the last parameters, so WireCoreMenu has to set these before a first click.
 * Parameters of the 2-mode commands are stored only after the analysis has run, so a cancelled
 * prompt leaves the earlier ones in place.
 */
#include "mainwindow/coremenu.h"

#include "analysis/cores.h"
#include "analysis/gencores.h"
#include "analysis/islands.h"
#include "analysis/twomodecores.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo::coremenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }

// Needs a current partition, so it is called only after the analysis that makes one.
void ShowCurrentPartition(Program& p) {
  AddTitleToSelector(Window(p).Clustering, p.Partitions.CurrentPartition->vsebina);
}

// A network that is there and 2-mode; a 1-mode one gets the warning.
bool TwoModeNetwork(Program& p) {
  // No network at all ends the command silently; only a network whose dimen2 is 0 or less gets the
  // message.
  if (p.nets.CurrentNetwork == nullptr) return false;
  if (p.nets.CurrentNetwork->dimen2 > 0) return true;
  ShowWarning(p.dialogs, "Selected network is not a 2-Mode network!");
  return false;
}

// The two minimum degrees of Core > 2-Mode and 2-Mode Review, offered from and kept in the item (the
// first in its Tag, the second in its Hint as decimal text).
bool AskTwoDegrees(Program& p, tk::MenuItem& item, const std::string& caption, int& k1, int& k2) {
  // Both numbers are filled from the item before anything is checked, and k2 has a defined value
  // beforehand because the result of the parse is not looked at. The prompts then edit them in
  // place.
  k1 = item.Tag;
  k2 = 0;
  TryTextToInt(item.Hint(), k2);
  if (!TwoModeNetwork(p)) return false;
  if (!InputInteger(p.dialogs, caption, "Select minimum degree of vertices in the first mode", k1)) return false;
  if (!InputInteger(p.dialogs, caption, "...and minimum degree in the second mode", k2)) return false;
  return true;
}

// The counterpart of AskTwoDegrees: degrees 3 and 4 are kept as Tag 3 and Hint "4", and are
// offered again at the next click.
void KeepTwoDegrees(tk::MenuItem& item, int k1, int k2) {
  item.Tag = k1;
  item.SetHint(IntToText(k2));
}

// Characters from..from+19 of the text as a real, 0 when they do not parse.
double HintField(const std::string& hint, size_t from) {
  // Tested first because substr throws when the start lies beyond the end of the text; a hint too
  // short for the second field simply gives 0.
  if (hint.size() <= from) return 0;
  double x = 0;
  if (!TryTextToReal(hint.substr(from, 20), x)) return 0;
  return x;
}

}  // namespace

void WireCoreMenu(Program& p, MainWindow& w) {
  struct PCoreItem {
    tk::MenuItem& item;
    int function;
  };
  // The numbers are the function codes handed to ComputePCores. They do not follow the menu order:
  // the two maximum variants are 11 and 12 but stand beside their groups.
  for (PCoreItem x : {PCoreItem{w.Input25, 1}, {w.Output27, 2}, {w.All29, 3}, {w.InputOutput1, 4},
                      {w.MaxInputOutput1, 11}, {w.Input26, 5}, {w.Output28, 6}, {w.All30, 7},
                      {w.MaxInputOutput2, 12}, {w.Input27, 8}, {w.Output29, 9}, {w.All31, 10}}) {
    x.item.Tag = x.function;
    // Takes the address of the menu item itself, not of the loop's x, so it stays usable after the
    // loop. The function is read from the Tag at the click.
    tk::MenuItem* item = &x.item;
    x.item.OnClick = [&p, item] { klici_pcore(p, item->Tag); };
  }
  w.N2Mode6.Tag = 1;
  w.N2Mode6.SetHint("1");
  w.N2ModeOverview1.Tag = 2;
  w.N2ModeOverview1.SetHint("2");
  w.Value2Mode1.SetHint("");
  // Serves only as the store for the minimum island size, which starts at 1; LineIslandsCommand
  // reads and updates it.
  w.Islands1.Tag = 1;
  w.N2Mode6.OnClick = [&p] { N2Mode6Click(p); };
  w.N2ModeOverview1.OnClick = [&p] { N2ModeOverview1Click(p); };
  w.N2ModeBorder1.OnClick = [&p] { N2ModeBorder1Click(p); };
  w.Value2Mode1.OnClick = [&p] { Value2Mode1Click(p); };
  w.LineWeights1.OnClick = [&p] { LineIslandsCommand(p, false); };
  w.LineWeightsSimple1.OnClick = [&p] { LineIslandsCommand(p, true); };
  w.RemoveCorrespondingLinesfromNetwork1.OnClick = [&p] { RemoveCorrespondingLinesfromNetwork1Click(p); };
  w.VertexWeights1.OnClick = [&p] { VertexIslandsCommand(p, 0); };
  w.VertexWeights21.OnClick = [&p] { VertexIslandsCommand(p, 1); };
  w.Input15.OnClick = [&p] { CountNeighbourColorsCommand(p, DirIn); };
  w.Output16.OnClick = [&p] { CountNeighbourColorsCommand(p, DirOut); };
  w.All19.OnClick = [&p] { CountNeighbourColorsCommand(p, DirAll); };
}

void klici_pcore(Program& p, int function) {
  if (p.nets.CurrentNetwork == nullptr) return;
  // Shown only on success, since otherwise the current vector would not be a new result.
  if (!ComputePCores(p, function)) return;
  AddTitleToSelector(Window(p).Vector, p.Vectors.CurrentVector->vsebina);
}

void N2Mode6Click(Program& p) {
  tk::MenuItem& item = Window(p).N2Mode6;
  int k1, k2;
  if (!AskTwoDegrees(p, item, "Minimum degree", k1, k2)) return;
  ComputeTwoModeCores(p, k1, k2);
  ShowCurrentPartition(p);
  KeepTwoDegrees(item, k1, k2);
}

void N2ModeOverview1Click(Program& p) {
  tk::MenuItem& item = Window(p).N2ModeOverview1;
  int k1, k2;
  if (!AskTwoDegrees(p, item, "Start value", k1, k2)) return;
  // The review adds nothing to the selectors here; only the two start values are remembered.
  ReviewTwoModeCores(p, k1, k2);
  KeepTwoDegrees(item, k1, k2);
}

void N2ModeBorder1Click(Program& p) {
  if (!TwoModeNetwork(p)) return;
  ComputeTwoModeCoreBorder(p);
  FillVectorCombo(p, p.Vectors.CurrentVector, Window(p).Vector);
}

void Value2Mode1Click(Program& p) {
  tk::MenuItem& item = Window(p).Value2Mode1;
  // The Hint holds both sums in fields of 20 characters, the first from position 0 and the second
  // from 20. The width passed to RealToText at the end must stay in step with these positions.
  double sum1 = HintField(item.Hint(), 0), sum2 = HintField(item.Hint(), 20);
  if (!TwoModeNetwork(p)) return;
  if (!InputReal(p.dialogs, "Minimum val degree", "Minimum sum of line values for the first mode", sum1)) return;
  if (!InputReal(p.dialogs, "Minimum val degree", "...and minimum sum of line values in the second mode", sum2))
    return;
  ComputeTwoModeValuedCores(p, sum1, sum2);
  ShowCurrentPartition(p);
  item.SetHint(RealToText(sum1, 20, 5) + RealToText(sum2, 20, 5));
}

void LineIslandsCommand(Program& p, bool simple) {
  MainWindow& w = Window(p);
  if (p.nets.CurrentNetwork == nullptr || p.nets.CurrentNetwork->LineCount() == 0) {
    ShowWarning(p.dialogs, "Network needed!");
    return;
  }
  const int n = p.nets.CurrentNetwork->dimen;
  int minimum = w.Islands1.Tag;
  if (!InputIntegerInRange(p.dialogs, "Input minimum", "Minimum size of the island", minimum, 1, n)) return;
  // Stored before the maximum is asked, so the new minimum is remembered even when the second
  // prompt is cancelled.
  w.Islands1.Tag = minimum;
  // The maximum starts at the minimum and may not fall below it: with 30 vertices and a minimum of
  // 5, the range is 5 to 30.
  int maximum = minimum;
  if (!InputIntegerInRange(p.dialogs, "Input maximum", "Maximum size of the island (<=" + IntToText(n) + ")", maximum,
                           minimum, n))
    return;
  // Mode 2 means that no changed network is to be shown, 1 that a new one is added to the
  // selector, 0 that the present entry is updated. With the removal option on, a network up to
  // LargeNetworkLimit gets mode 1 without a question; a larger one asks, and No gives 0.
  int mode = 2;
  if (w.RemoveCorrespondingLinesfromNetwork1.Checked())
    mode = n <= p.state.LargeNetworkLimit || AskYesNo(p.dialogs, "Make new Network?") ? 1 : 0;
  ComputeLineIslands(p, minimum, maximum, simple, mode);
  ShowCurrentPartition(p);
  AddTitleToSelector(w.Vector, p.Vectors.CurrentVector->vsebina);
  if (mode != 2) UpdateNetworkCombo(p, p.nets.CurrentNetwork, w.Relations, mode == 1);
}

void RemoveCorrespondingLinesfromNetwork1Click(Program& p) {
  tk::MenuItem& item = Window(p).RemoveCorrespondingLinesfromNetwork1;
  // Only turns the mark over; it takes effect at the next LineIslandsCommand, which reads it.
  item.SetChecked(!item.Checked());
}

void VertexIslandsCommand(Program& p, int variant) {
  const Network* net = p.nets.CurrentNetwork;
  const vec* weights = p.Vectors.CurrentVector;
  // The order matters: both pointers are tested before their sizes are compared. The weights are
  // one value for each vertex, hence the equal size.
  if (net == nullptr || weights == nullptr || weights->dimen != net->dimen) {
    ShowWarning(p.dialogs, "Network and Vector of equal size needed!");
    return;
  }
  const int n = net->dimen;
  // Starts at 1 at every call; unlike the line islands, this command remembers no minimum.
  int minimum = 1;
  if (!InputIntegerInRange(p.dialogs, "Input minimum", "Minimum size of the island", minimum, 1, n)) return;
  int maximum = minimum;
  if (!InputIntegerInRange(p.dialogs, "Input maximum", "Maximum size of the island (<=" + IntToText(n) + ")", maximum,
                           minimum, n))
    return;
  if (ComputeVertexIslands(p, minimum, maximum, variant == 1)) ShowCurrentPartition(p);
}

void CountNeighbourColorsCommand(Program& p, int direction) {
  const Network* net = p.nets.CurrentNetwork;
  const clu1* part = p.Partitions.CurrentPartition;
  if (net == nullptr || part == nullptr || p.Clusters.CurrentCluster == nullptr) {
    ShowWarning(p.dialogs, "Network, Partition and Cluster needed!");
    return;
  }
  if (part->dimen != net->dimen) {
    ShowWarning(p.dialogs, "Network and Partition must be of equal size!");
    return;
  }
  // Set only after all checks have passed, so a refused command leaves the shared direction as it
  // was.
  p.nets.DirectionMode = direction;
  if (CountNeighbourColors(p, p.nets.DirectionMode))
    FillPartitionCombo(p, p.Partitions.CurrentPartition, Window(p).Clustering, true);
}

}  // namespace tulvo::coremenu
