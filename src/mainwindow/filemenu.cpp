#include "mainwindow/filemenu.h"

#include "files/netwrite.h"
#include "mainwindow/program.h"
#include "model/partfile.h"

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
  int index = dialog.filterIndex >= 1 && dialog.filterIndex <= 11 ? dialog.filterIndex : 1;
  WriteNetworkFile(p, *p.nets.CurrentNetwork, dialog.fileName, index - 1, true);
  p.state.NetWriteFilter = uint8_t(index);
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
}

}  // namespace tulvo
