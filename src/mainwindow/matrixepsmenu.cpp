/*
 * Exports the current network as a matrix picture, whole, permuted or by blocks, and the current
 * hierarchy as a dendrogram. A handler first checks its objects, then asks its questions, and
 * opens the save dialog last, so no file name is requested for an export that cannot start. The
 * appearance options live only in the menu's check items and are read at the moment of export. The
 * matrix exports move the export directory only after they succeed.
 */
#include "mainwindow/matrixepsmenu.h"

#include "export/clustereps.h"
#include "export/dendroeps.h"
#include "export/matrixeps.h"
#include "mainwindow/unit1.h"
#include "model/hierarchy.h"
#include "model/network.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "run/program.h"

namespace tulvo::matrixepsmenu {

namespace {

// The save dialog of a picture, with an empty name in the export directory; false when cancelled.
bool AskPictureFile(Program& p, MainWindow& w, const std::string& filter, std::string& name, int& kind) {
  // The dialog component belongs to the main window, so its name, filter, directory and default
  // extension are all set anew here. On Cancel the caller's name and kind stay as they were.
  tk::FileDialogSpec& d = w.SaveDialog1;
  d.fileName.clear();
  d.filter = filter;
  d.filterIndex = 1;
  d.initialDir = p.state.ExportDir;
  d.defaultExt.clear();
  if (!p.dialogs.SaveFile(d)) return false;
  name = d.fileName;
  // The filter index doubles as the picture kind, counted from 1: here 1 is the picture with
  // labels and 2 the one with numbers.
  kind = d.filterIndex;
  return true;
}

const std::string kMatrixFilter = "Matrix with Labels (*.eps)|*.eps|Matrix with Numbers (*.eps)|*.eps";

void ExportMatrix(Program& p, MainWindow& w, bool usePermutation) {
  std::string name;
  int kind = 1;
  if (!AskPictureFile(p, w, kMatrixFilter, name, kind)) return;
  // The check items are read after the dialog has closed, and a failed export leaves the directory
  // as it was.
  if (ExportMatrixEps(p, name, kind, usePermutation, w.OnlyBlackBorders1.Checked(),
                      w.DifferentShapeforNegativeValues1.Checked(), w.LongLabelsonTopRight1.Checked(),
                      w.DiamondsinGrayScale1.Checked(), w.WidthofBoundaryLine1.Checked(),
                      w.LargeSquaresDiamonds1.Checked(), w.UsePartitionColorsforVertexLabels1.Checked()))
    p.state.ExportDir = DirectoryOfFile(name);
}

bool HasNetworkWithVertexData(const Program& p) {
  return p.nets.CurrentNetwork != nullptr && p.nets.CurrentNetwork->HasVertexData();
}

}  // namespace

void Original1Click(Program& p, MainWindow& w) {
  if (!HasNetworkWithVertexData(p)) return;
  ExportMatrix(p, w, false);
}

void UsingPermutation1Click(Program& p, MainWindow& w) {
  if (!HasNetworkWithVertexData(p)) return;
  const clu1* perm = p.Partitions.CurrentPermutation;
  // The permutation must have one entry for each vertex of the network; a missing one gets the
  // same warning as one of another size.
  if (perm == nullptr || perm->dimen != p.nets.CurrentNetwork->dimen) {
    ShowWarning(p.dialogs, "Network and Permutation of equal size needed!");
    return;
  }
  ExportMatrix(p, w, true);
}

void AskExportBlockMatrixEps(Program& p, MainWindow& w, int mode) {
  const clu1* part = p.Partitions.CurrentPartition;
  if (!HasNetworkWithVertexData(p) || part == nullptr) return;
  if (part->dimen != p.nets.CurrentNetwork->dimen) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return;
  }
  int rowCluster = 0;
  if (!InputInteger(p.dialogs, "Cluster number to show in details", "Select row cluster number", rowCluster)) return;
  // The column question proposes the row answer, so entering 3 and confirming twice picks the
  // diagonal block of cluster 3.
  int colCluster = rowCluster;
  if (!InputInteger(p.dialogs, "Cluster number to show in details", "Select column cluster number", colCluster))
    return;
  std::string name;
  int kind = 1;
  if (!AskPictureFile(p, w, kMatrixFilter, name, kind)) return;
  // Block pictures take four of the seven check items; the shape for negative values, the large
  // squares and the partition colours have no effect here.
  if (ExportBlockMatrixEps(p, name, kind, rowCluster, colCluster, mode, w.OnlyBlackBorders1.Checked(),
                           w.LongLabelsonTopRight1.Checked(), w.DiamondsinGrayScale1.Checked(),
                           w.WidthofBoundaryLine1.Checked()))
    p.state.ExportDir = DirectoryOfFile(name);
}

void Drawdendrogram1Click(Program& p, MainWindow& w) {
  const Network* net = p.nets.CurrentNetwork;
  const hier* h = p.Hierarchies.CurrentHierarchy;
  // The null tests come first, so the sizes are compared only when both objects exist.
  if (net == nullptr || h == nullptr || h->dimen != net->dimen) {
    ShowWarning(p.dialogs, "Hierarchy and corresponding Network needed!");
    return;
  }
  // The bracket is searched in the name of this one node, not throughout the hierarchy. The
  // pointer is tested before its name is read.
  if (h->k == nullptr || h->k->ime.find('[') == std::string::npos) {
    ShowWarning(p.dialogs, "Dissimilarities must be stored in nodes of Hierarchy between [ and ].");
    return;
  }
  std::string name;
  int kind = 1;
  if (!AskPictureFile(p, w, "Dendrogram with Labels (*.eps)|*.eps|Dendrogram with Numbers (*.eps)|*.eps", name,
                      kind))
    return;
  ExportDendrogramToEps(p, name, kind);
  p.state.ExportDir = DirectoryOfFile(name);
}

void WireMatrixEpsMenu(Program& p, MainWindow& w) {
  // With AutoCheck the items flip their own mark on a click, so they need no handler; the export
  // functions read the marks later.
  for (tk::MenuItem* item : {&w.OnlyBlackBorders1, &w.DifferentShapeforNegativeValues1, &w.LongLabelsonTopRight1,
                             &w.DiamondsinGrayScale1, &w.WidthofBoundaryLine1, &w.LargeSquaresDiamonds1,
                             &w.UsePartitionColorsforVertexLabels1})
    item->AutoCheck = true;
  w.UsingPermutation1.ShortCut = "F4";
  w.Original1.OnClick = [&p, &w] { Original1Click(p, w); };
  w.UsingPermutation1.OnClick = [&p, &w] { UsingPermutation1Click(p, w); };
  // Both block items share one handler and differ only in the mode they pass.
  w.Structural1.OnClick = [&p, &w] { AskExportBlockMatrixEps(p, w, 1); };
  w.Delta1.OnClick = [&p, &w] { AskExportBlockMatrixEps(p, w, 2); };
  w.Drawdendrogram1.OnClick = [&p, &w] { Drawdendrogram1Click(p, w); };
}

}  // namespace tulvo::matrixepsmenu
