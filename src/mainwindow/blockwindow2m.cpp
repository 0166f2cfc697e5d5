/*
 * Drives the 2-mode blockmodeling window around one shared model_: handlers change it and then
 * bring the captions, the grid or the constraint list into line with it.
 * SetupTwoModeBlockmodelWindow is the hub: it settles the cluster counts, may read a model file,
 * sizes the image and shows the controls, and both cluster buttons go back through it. Vertices
 * 1..R are rows and R+1..n columns, and in a partition the COL cluster numbers follow on from the
 * ROW ones. A nonzero randomRowClusters marks a random start, which RUNClick relies on.
 */
#include "mainwindow/blockwindow2m.h"

#include <algorithm>

#include "clustering/blockmodelrun.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/text.h"
#include "model/vertexprompt.h"
#include "run/program.h"

namespace tulvo {

namespace {
// Positions in ComboBox1, so they must keep step with the order of its items.
enum TwoModeChoice { kTwoModeUserDefined = 2, kTwoModeLoadFile = 3 };
}

Tform2m::Tform2m(Program& p) : BlockmodelWindow(p, "Form2m", "2-Mode BlockModeling", true) {
  Button3.SetCaption("100 rep.");
  Button4.SetCaption("2 ROW clusters");
  Button4.SetHint("2");
  Button1.SetCaption("2 COL clusters");
  Button1.SetHint("2");
  Button1.SetBounds(462, 8, 110, 25);
  Button1.OnClick = [this] { Button1Click(); };
  IgnoreDiagonal.SetCaption("2-Mode network from 1-Mode (ignore diagonal)");
  IgnoreDiagonal.SetBounds(244, 136, 360, 20);
  // AConstraintsDblClick switches on the position in this list: 0 to 3 become constraint kinds 1
  // to 4, 4 and 6 ask about ROW clusters, 5 and 7 about COL clusters. Reordering the items changes
  // what gets stored.
  AConstraints.SetItems({"Vertex belongs to selected cluster", "Vertex does not belong to selected cluster",
                         "Two vertices in the same cluster", "Two vertices in different clusters",
                         "Minimum size of selected ROW cluster", "Minimum size of selected COL cluster",
                         "Maximum size of selected ROW cluster", "Maximum size of selected COL cluster"});
  InitTwoModeBlockmodel(model_);
  ShowModelValues();
}

void Tform2m::FormCreate() {
  // Reading ends at the IgnoreDiagonal row, so Width and Height take effect only from rows above
  // it.
  ReadSettingsRows([this](const std::string& key, int v) {
    if (key == "Form2m.Width") SetWidth(v);
    else if (key == "Form2m.Height") SetHeight(v);
    if (key != "Form2m.IgnoreDiagonal") return true;
    IgnoreDiagonal.SetChecked(true);
    return false;
  });
}

int Tform2m::RowVertices() const {
  const Network* net = p_.nets.CurrentNetwork;
  return net != nullptr ? net->dimen2 : 0;
}
// With 10 vertices and R = 4 this gives 6; without a network both counts are 0.
int Tform2m::ColumnVertices() const { return std::max(0, Vertices() - RowVertices()); }

std::string Tform2m::ConstraintText(int i) const { return TwoModeBlockmodelConstraintText(model_, i, RowVertices()); }
std::string Tform2m::RepetitionsCaption() const { return IntToText(model_.repetitions) + " rep."; }
// One minimal size serves both modes, so the larger mode sets the bound: R = 4 and C = 6 allow up
// to 6.
int Tform2m::MinSizeBound() const { return std::max(RowVertices(), ColumnVertices()); }

void Tform2m::AskDensities() {
  double d = model_.density;
  if (InputRealInRange(p_.dialogs, "Density", 0.00001, 1, d)) model_.density = d;
}

// Button1's hint is more than a tip: Button1Click reads its starting number from it, so hint and
// caption have to change together.
void Tform2m::ShowClusterButtons() {
  Button4.SetCaption(IntToText(model_.randomRowClusters) + " ROW clusters");
  Button1.SetCaption(IntToText(model_.columnClusters) + " COL clusters");
  Button1.SetHint(IntToText(model_.columnClusters));
}

void Tform2m::SetupTwoModeBlockmodelWindow(bool randomStart, bool loadFile) {
  const int R = RowVertices();
  Blockmodel& m = model_;
  ShowControls(randomStart, randomStart);
  Button1.SetVisible(randomStart);
  IgnoreDiagonal.SetVisible(true);
  // The cluster counts of the partition being optimised: ROW clusters from the row vertices, COL clusters
  // above them from the column vertices.
  auto fromPartition = [&] {
    // Zeroing first keeps old counts from surviving when there is no partition, and the zero
    // randomRowClusters makes RUNClick check the partition.
    m.randomRowClusters = 0;
    m.rowClusters = 0;
    m.columnClusters = 0;
    const clu1* part = p_.Partitions.CurrentPartition;
    if (part == nullptr) return;
    // The row loop must finish before the column loop, which subtracts rowClusters. With R = 3 and
    // clusters 1 2 1 3 4 it finds 2 ROW clusters, then 4 - 2 = 2 COL clusters.
    for (int v = 1; v <= std::min(R, part->dimen); ++v) m.rowClusters = std::max(m.rowClusters, part->p[size_t(v)]);
    for (int v = R + 1; v <= part->dimen; ++v)
      m.columnClusters = std::max(m.columnClusters, part->p[size_t(v)] - m.rowClusters);
  };
  if (randomStart) {
    // A setup from a partition leaves 0 here, so a later random start falls back to 2.
    if (m.randomRowClusters == 0) m.randomRowClusters = 2;
    m.rowClusters = m.randomRowClusters;
    if (m.columnClusters <= 0) m.columnClusters = 2;
  } else {
    fromPartition();
  }
  Button1.SetHint(IntToText(m.columnClusters));
  bool fileRead = false;
  if (ComboBox1.ItemIndex() == kTwoModeLoadFile && loadFile) {
    // LoadModelFile can move the choice back to "Structural Equivalence", which is why the tests
    // below read ItemIndex again.
    fileRead = LoadModelFile(true);
    // A model read while the window optimises the current partition keeps the partition's clusters.
    if (fileRead && !randomStart) fromPartition();
  }
  // SetSize takes columns before rows, while FillGrid takes rows first. Button2Click saves the
  // model with the grid's dimensions.
  StringGrid1.SetSize(std::clamp(m.columnClusters, 0, kImageLimit), std::clamp(m.rowClusters, 0, kImageLimit));
  ApplyChoice();
  if (ComboBox1.ItemIndex() == kTwoModeUserDefined) {
    FillGrid(m.rowClusters, m.columnClusters);
    StringGrid1.SetVisible(true);
    Button2.SetVisible(true);
    Constraints.SetVisible(true);
    // The shortest constraint text has 32 characters, so anything under 30 is not an entry of the
    // list and the first one is selected.
    if (AConstraints.Text().size() < 30) AConstraints.SetItemIndex(0);
    FormResize();
  }
  ShowClusterButtons();
  // After a file was read the list shows its last constraint; otherwise the shown one is kept if
  // still listed.
  RebuildConstraintList(fileRead);
  ShowRunCaption();
  BringToFront();
}

void Tform2m::Button4Click() {
  const int m = std::min(kImageLimit, RowVertices());
  if (m < 2) return;  // no 2-mode network with two row vertices
  int k = model_.randomRowClusters;
  if (!InputIntegerInRange(p_.dialogs, "Number of ROW clusters", "Number between 2 and " + IntToText(m), k, 2, m))
    return;
  // Both counts are set because a random setup copies randomRowClusters over rowClusters; changing
  // rowClusters alone would be lost.
  model_.randomRowClusters = model_.rowClusters = k;
  Button4.SetCaption(IntToText(k) + " ROW clusters");
  SetupTwoModeBlockmodelWindow(RandomMode(), false);
}

void Tform2m::Button1Click() {
  const int m = std::min(kImageLimit, ColumnVertices());
  if (m < 2) return;  // no 2-mode network with two column vertices
  int k = TextToInt(Button1.Hint());
  if (!InputIntegerInRange(p_.dialogs, "Number of COL clusters", "Number between 2 and " + IntToText(m), k, 2, m))
    return;
  model_.columnClusters = k;
  Button1.SetHint(IntToText(k));
  Button1.SetCaption(IntToText(k) + " COL clusters");
  SetupTwoModeBlockmodelWindow(RandomMode(), false);
}

void Tform2m::Button3Click() {
  int r = model_.repetitions;
  if (!InputInteger(p_.dialogs, "Number of repetitions ", "", r)) return;
  model_.repetitions = r;
  Button3.SetCaption(RepetitionsCaption());
}

void Tform2m::RUNClick() {
  // Only a start from the current partition needs one that fits the network; a random start skips
  // the test and its warning.
  if (model_.randomRowClusters == 0 && !PartitionFitsNetwork()) return;
  BlockmodelRunOptions o = RunOptions();
  o.ignoreDiagonal = IgnoreDiagonal.Checked();
  RunTwoModeBlockmodeling(p_, model_, o);
}

void Tform2m::Button2Click() {
  WriteTwoModeModelFile(p_, model_, StringGrid1.RowCount(), StringGrid1.ColCount());
}

void Tform2m::AConstraintsDblClick() {
  const auto& items = AConstraints.Items();
  // The entry is found by its text, so a text outside the list gives end() and adds no constraint,
  // though the refresh at the bottom still runs.
  const auto at = std::find(items.begin(), items.end(), AConstraints.Text());
  const int R = RowVertices(), C = ColumnVertices(), n = Vertices();
  // Constraints keep vertex numbers in a byte: a network that grew to 256 vertices takes none.
  if (at != items.end() && n >= 256) ShowWarning(p_.dialogs, "Number of vertices must be lower that 256!");
  else if (at != items.end() && p_.nets.CurrentNetwork != nullptr) {
    const int item = int(at - items.begin());
    const int kr = model_.rowClusters, kc = model_.columnClusters;
    // With no clusters to choose from (top is 0) this gives false without a dialog, and the
    // constraint is dropped.
    auto askCluster = [&](const std::string& caption, int top, int& cluster) {
      cluster = 1;
      return top >= 1 &&
             InputIntegerInRange(p_.dialogs, caption, "Number between 1 and " + IntToText(top), cluster, 1, top);
    };
    auto askSize = [&](bool minimum, int top, int& size) {
      size = 1;
      return top >= 1 && InputIntegerInRange(p_.dialogs, minimum ? "Minimum number of vertices" : "Maximum number of vertices",
                                             "Number between 1 and " + IntToText(top), size, 1, top);
    };
    int first = 1, second = 1, penalty = kStartPenalty, kind = 0;
    bool ok = false;
    switch (item) {
      case 0:
      case 1:
        kind = item + 1;
        // The vertex is asked first because its mode decides the cluster range: with R = 4, vertex
        // 6 is a column vertex and gets 1..kc.
        ok = InputVertex(p_, first,
                         "Input vertex 1-" + IntToText(R) + "," + IntToText(R + 1) + "-" + IntToText(n)) &&
             askCluster("Input cluster", first > R ? kc : kr, second) && AskPenalty(penalty);
        break;
      case 2:
      case 3:
        kind = item + 1;
        ok = InputVertex(p_, first, "Input first vertex") && InputVertex(p_, second, "Input second vertex");
        // With R = 4, vertices 3 and 5 lie in different modes and are refused before the penalty
        // is asked.
        if (ok && (first <= R) != (second <= R)) {
          ShowWarning(p_.dialogs, "Two vertices from the same mode must be selected!");
          ok = false;
        }
        ok = ok && AskPenalty(penalty);
        break;
      case 4:
      case 6:
        // For size constraints first carries the size and second the cluster, unlike the vertex
        // kinds above.
        kind = item == 4 ? MinClusterSize : MaxClusterSize;
        ok = askCluster("Input ROW cluster", kr, second) && askSize(item == 4, R, first) && AskPenalty(penalty);
        break;
      case 5:
      case 7:
        kind = item == 5 ? MinClusterSize : MaxClusterSize;
        ok = askCluster("Input COL cluster", kc, second) && askSize(item == 5, C, first) && AskPenalty(penalty);
        // COL clusters are numbered after the ROW ones: with 3 ROW clusters, COL cluster 2 is
        // stored as 5. After a cancel the shifted value is not used.
        second += kr;
        break;
      default: break;
    }
    if (ok) AddConstraint(kind, penalty, first, second);
  }
  AfterConstraintChange();
}

}  // namespace tulvo
