/*
 * Runs the commands that save the current network, add vertex labels to it and copy chosen
 * clusters out of its GEDCOM source. Each command tests the objects it needs, obtains a file name
 * from a dialog and passes it to a writer or reader. Cancelling the dialog ends the command
 * without touching any remembered setting. NetDir moves to the chosen file's directory as the last
 * step, where later dialogs start.
 */
#include "mainwindow/filemenu.h"

#include "files/gedcomwrite.h"
#include "files/netwrite.h"
#include "files/vertexlabels.h"
#include "model/objfile.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

void SaveNetworkWithDialog(Program& p, tk::FileDialogSpec& dialog) {
  dialog.fileName.clear();
  dialog.filter =
      "Tulvo Arcs/Edges (*.net)|*.net|Tulvo ArcsList/EdgesList (*.net)|*.net|Vega (*.vgr)|*.vgr|"
      "Tulvo ArcsList/EdgesList (min)(*.net)|*.net|Tulvo Valued Matrix (*.mat)|*.mat|"
      "Tulvo Binary Matrix (*.mat)|*.mat|Ball and Stick files (*.bs)|*.bs|UCINET DL files (*.dat)|*.dat|"
      "GraphML (min) (*.xml)|*.xml|GraphML (complete) (*.xml)|*.xml|Ore to GEDCOM (*.ged)|*.ged";
  dialog.initialDir = p.state.NetDir;
  dialog.filterIndex = p.state.NetWriteFilter;
  if (p.nets.CurrentNetwork == nullptr) return;
  if (!p.dialogs.SaveFile(dialog)) return;
  // The dialog counts its filters from 1 and the writer counts formats from 0, so UCINET DL,
  // filter 8, is written as format 7. An index outside 1 to 11 falls back to the first format.
  int index = dialog.filterIndex >= 1 && dialog.filterIndex <= 11 ? dialog.filterIndex : 1;
  WriteNetworkFile(p, *p.nets.CurrentNetwork, dialog.fileName, index - 1, true);
  p.state.NetWriteFilter = uint8_t(index);
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
}

void VertexLabelsFromFileCommand(Program& p, tk::FileDialogSpec& dialog, tk::ComboBox& networks) {
  Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) {
    ShowWarning(p.dialogs, "Network needed!");
    return;
  }
  if (!OpenVertexLabelFileDialog(p, dialog)) return;
  int makeNew = 1;
  // Networks up to LargeNetworkLimit get a new network without a question; above it the user may
  // choose to spare the copy.
  if (net->dimen > p.state.LargeNetworkLimit) makeNew = AskYesNo(p.dialogs, "Make new Network?") ? 1 : 0;
  if (!AddVertexLabelsFromFile(p, dialog.fileName, makeNew)) return;
  UpdateNetworkCombo(p, p.nets.CurrentNetwork, networks, makeNew == 1);
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
}

void ExtractToGedcomCommand(Program& p, tk::FileDialogSpec& dialog) {
  Network* net = p.nets.CurrentNetwork;
  clu1* part = p.Partitions.CurrentPartition;
  if (net == nullptr || part == nullptr || net->dimen != part->dimen) {
    ShowWarning(p.dialogs, "Cannot Extract!");
    return;
  }
  // The title of a network read from a file names the file: "<number>. <path> (<n>)".
  int pos = 1;
  ScanRangeToken(net->vsebina, pos);
  std::string source = size_t(pos) < net->vsebina.size() ? net->vsebina.substr(size_t(pos), 200) : std::string();
  // Cutting at the last blank removes the vertex count but keeps blanks inside the path: "/data/my
  // tree.ged (120)" becomes "/data/my tree.ged".
  size_t blank = source.rfind(' ');
  if (blank != std::string::npos) source.resize(blank);
  if (source.empty() || source[0] != '/') {
    ShowWarning(p.dialogs, "You can extract to GEDCOM only using original GEDCOM file!");
    return;
  }
  bool edges = false;
  if (net->l != NoLine) {
    LineRef e = net->l;
    // The lines form a ring through nextl, so the walk stops at the first edge or on returning to
    // its start. The NoLine test above must stay, because the body reads a line before any
    // condition is checked.
    do {
      edges = net->line(e).edge;
      e = net->line(e).nextl;
    } while (!edges && e != net->l);
  }
  if (!edges) {
    ShowWarning(p.dialogs, "GEDCOM must be read as ordinary (Ore) graph to execute this operation!");
    return;
  }
  dialog.fileName.clear();
  dialog.filter = "GEDCOM files (*.ged)|*.ged";
  dialog.initialDir = p.state.NetDir;
  if (!p.dialogs.SaveFile(dialog)) return;
  std::string target = WithExtension(dialog.fileName, ".ged");
  ExtractClustersToGedcom(p, source, target);
  p.state.NetDir = DirectoryOfFile(target);
}

}  // namespace tulvo
