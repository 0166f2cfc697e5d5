/*
 * Builds the 3D export submenu and passes the drawing's state to the writer of the chosen format.
 * Each handler first requires a drawable network, then asks for a file through the one save dialog
 * of the drawing window, and remembers the directory at the end. Sizes come from the export
 * defaults window for X3D and VRML, and from a prompt for MDL and Kinemages. Kinemages can also
 * take two selected partitions, one for neighbour clusters and one for colours.
 */
#include "mainwindow/threedmenu.h"

#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "export/kinemage.h"
#include "export/molexport.h"
#include "export/threedcommon.h"
#include "export/vrml.h"
#include "export/x3d.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo::threedmenu {

namespace {

void UpdateExportDir(Program& p, const std::string& fileName) {
  const std::string dir = threed::DirectoryOf(fileName);
  // A name without a directory part leaves the remembered one in place.
  if (!dir.empty()) p.state.ExportDir = dir;
}

bool HasDrawing(const Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  return net != nullptr && net->HasVertexData() && p.Form8 != nullptr;
}

// Clears the shared save dialog's name and sets it up for one export.
bool AskFile(Program& p, TForm8& f, const char* ext, const char* filter) {
  // The drawing window's exports share this specification, so name, directory, extension and
  // filter are set anew for each dialog. Callers read the chosen name back from it.
  tk::FileDialogSpec& d = f.SaveDialog1;
  d.fileName.clear();
  d.initialDir = p.state.ExportDir;
  d.defaultExt = ext;
  d.filter = filter;
  return p.dialogs.SaveFile(d);
}

float Field(const Program& p, bool vertices) {
  // Without the defaults window a factor of 1 leaves the callers' base sizes unchanged.
  if (p.ExportDefaults == nullptr) return 1;
  return TextToSingle(vertices ? p.ExportDefaults->Edit11.Text() : p.ExportDefaults->Edit12.Text());
}

std::string Background(const Program& p) { return p.ExportDefaults != nullptr ? p.ExportDefaults->Edit6.Text() : "No"; }

}  // namespace

void WireThreeDMenu(Program& p, TForm8& f) {
  // ---- Export > 3D (after Export > 2D)
  size_t at = f.Export1.Items().size();
  // The starting value, the number of items, appends the menu if N2D2 is not found. Found at index
  // 2, it makes the insert position 3, directly after it.
  for (size_t k = 0; k < f.Export1.Items().size(); ++k)
    if (f.Export1.Items()[k].get() == &f.N2D2) at = k + 1;
  tk::MenuItem& menu = f.Export1.Insert(at, "N3D3", "3D");
  menu.Add("X3D1", "X3D").OnClick = [&p, &f] { X3D1Click(p, f); };
  tk::MenuItem& kin = menu.Add("Kinemages1", "Kinemages");
  kin.Add("CurrentNetwork1", "Current Network Only").OnClick = [&p, &f] { KinemageClick(p, f, 0); };
  kin.Add("Currentandallfollowing1", "Current and all Subsequent").OnClick = [&p, &f] {
    // The reminder comes before the file dialog, so the user can still cancel there and set the
    // options first.
    ShowWarning(p.dialogs, "Do not forget to set appropriate options in Options/PreviousNext/Apply to!");
    KinemageClick(p, f, 1);
  };
  kin.Add("Relations3", "Multiple Relations Network").OnClick = [&p, &f] { KinemageClick(p, f, 2); };
  menu.Add("VRML1", "VRML").OnClick = [&p, &f] { VRML1Click(p, f); };
  menu.Add("MDL1", "MDL MOLfile").OnClick = [&p, &f] { MDL1Click(p, f); };
}

void X3D1Click(Program& p, TForm8& f) {
  if (!HasDrawing(p)) return;
  // Fields of 2 give a vertex size of 0.3 and a line width of 0.08.
  const float s = float(Field(p, true) * 0.15), lw = float(Field(p, false) * 0.04);
  if (!AskFile(p, f, "x3d", "X3D (*.x3d)|*.x3d")) return;
  const std::string name = f.SaveDialog1.fileName;
  ExportX3d(p, name, f.DrawWithPartition, f.DrawWithVector, s, lw, Background(p), f.MarkVerticesUsing,
            f.Arcs1.Checked(), f.Edges2.Checked());
  UpdateExportDir(p, name);
}

void VRML1Click(Program& p, TForm8& f) {
  if (!HasDrawing(p)) return;
  // Uses the same base sizes as X3D, so equal settings give equal sizes in both formats.
  const float s = float(Field(p, true) * 0.15), lw = float(Field(p, false) * 0.04);
  if (!AskFile(p, f, "wrl", "VRML 1.0 (*.wrl)|*.wrl")) return;
  const std::string name = f.SaveDialog1.fileName;
  ExportVrml(p, name, f.DrawWithPartition, f.DrawWithVector, s, lw, Background(p), f.MarkVerticesUsing,
             f.Arcs1.Checked(), f.Edges2.Checked());
  UpdateExportDir(p, name);
}

void MDL1Click(Program& p, TForm8& f) {
  if (!HasDrawing(p)) return;
  if (!AskFile(p, f, "mol", "MDL MOL file (*.mol)|*.mol")) return;
  const std::string name = f.SaveDialog1.fileName;
  float factor = 1.0f;
  // Cancelling the factor skips the writing, yet the directory is still remembered because the
  // file dialog was confirmed.
  if (InputSingle(p.dialogs, "Resize factor", "", factor))
    ExportMdlMol(p, name, f.DrawWithPartition, factor, f.Arcs1.Checked(), f.Edges2.Checked());
  UpdateExportDir(p, name);
}

void KinemageClick(Program& p, TForm8& f, int scope) {
  if (!HasDrawing(p)) return;
  if (!AskFile(p, f, "kin",
               "Kinemages with spheres (*.kin)|*.kin|Kinemages with labels (*.kin)|*.kin|Kinemages with balls "
               "(*.kin)|*.kin"))
    return;
  const std::string name = f.SaveDialog1.fileName;
  // The filter entry picked in the dialog doubles as the kind of kinemage: spheres, labels or
  // balls.
  const int kind = f.SaveDialog1.filterIndex;
  float factor = 1.0f;
  int neighbours = 1;
  // The multiple relations export, scope 2, skips the neighbour question and leaves both partition
  // pointers null.
  const bool partitions = scope != 2 && f.DrawWithPartition;
  bool go = true;
  if (partitions)
    go = InputInteger(p.dialogs, "How many neighbour clusters to show", "Positive = increasing, Negative = decreasing",
                      neighbours);
  // Asked only if the neighbour question was not cancelled; a cancel at either one skips the
  // export.
  if (go) go = InputSingle(p.dialogs, "Resize factor", "", factor);
  if (go) {
    const clu1* cluster = nullptr;
    const clu1* colour = nullptr;
    if (partitions) {
      // The current partition takes both roles unless the second and third selectors hold
      // partitions that match each other and the network in size.
      cluster = colour = p.Partitions.CurrentPartition;
      ObjectSelectors sel = p.Selectors();
      const clu1* second = FindPartitionByTitle(p, sel.Drugipart.Text());
      const clu1* third = FindPartitionByTitle(p, sel.TretjiPart.Text());
      if (second != nullptr && third != nullptr && second->dimen == third->dimen &&
          second->dimen == p.nets.CurrentNetwork->dimen) {
        p.dialogs.Information("Two partitions used - the second will determine neighbour clusters, the third colors!");
        cluster = second;
        colour = third;
      }
    }
    ExportKinemage(p, name, kind, f.DrawWithPartition, f.DrawWithVector, factor, f.MarkVerticesUsing, neighbours,
                   cluster, colour, f.Arcs1.Checked(), f.Edges2.Checked(), scope);
  }
  UpdateExportDir(p, name);
}

}  // namespace tulvo::threedmenu
