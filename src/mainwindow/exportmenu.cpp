#include "mainwindow/exportmenu.h"
#include "mainwindow/threedmenu.h"

#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "export/epsexport.h"
#include "files/netwrite.h"
#include "mainwindow/svgmenu.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/readfor.h"
#include "run/program.h"
#include "toolkit/platform.h"

namespace tulvo::exportmenu {

namespace {

// A full stop among the three characters before the last one (the name has an extension).
bool DotBeforeLast(const std::string& name) {
  const size_t len = name.size();
  for (size_t i = len >= 4 ? len - 4 : 0; i + 1 < len; ++i)
    if (name[i] == '.') return true;
  return false;
}

void UpdateExportDir(Program& p, const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  if (slash != std::string::npos) p.state.ExportDir = fileName.substr(0, slash + 1);
}

// Options > Lines > Mark Lines: 0 no, 1 with labels, 2 with values.
int LineMarking(const TForm8& f) { return f.No3.Checked() ? 0 : f.withLabels1.Checked() ? 1 : 2; }

tk::MenuItem& Item(TForm8& f, const char* name) { return *f.Menu().Find(name); }

}  // namespace

void WireExportMenu(Program& p, TForm8& f) {
  // ---- Export > 2D > EPS/PS, Export > Options, Export > Append to Tulvo Project File
  tk::MenuItem& eps = f.N2D2.Insert(0, "EPSPS1", "EPS/PS");
  eps.OnClick = [&p, &f] { EPSPS1Click(p, f); };
  tk::MenuItem& options = f.Export1.Add("Options3", "Options");
  options.OnClick = [&p] { Options3Click(p); };
  tk::MenuItem& append = f.Export1.Add("AppendToProjectFile1", "Append to Tulvo Project File");
  append.Add("Selectfile1", "Select File").OnClick = [&p, &f] { Selectfile1Click(p, f); };
  tk::MenuItem& now = append.Add("Append1", "Append");
  now.ShortCut = "F3";
  now.OnClick = [&p, &f] { Append1Click(p, f); };
  // ---- Export > 2D > SVG (svgmenu.cpp)
  svgmenu::WireSvgMenu(p, f);
  // ---- Export > 3D: X3D, Kinemages, VRML, MDL MOLfile
  threedmenu::WireThreeDMenu(p, f);
}

void EPSPS1Click(Program& p, TForm8& f) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return;
  const int marking = LineMarking(f);
  tk::FileDialogSpec& d = f.SaveDialog1;
  d.fileName.clear();
  d.initialDir = p.state.ExportDir;
  // No default extension: the writer adds .eps or .ps by the variant (one left by another export, such as
  // "bmp", would otherwise name the picture wrongly).
  d.defaultExt.clear();
  d.filter =
      "EPS - WYSIWYG (*.eps)|*.eps|EPS - Clip (*.eps)|*.eps|EPS - NoClip (*.eps)|*.eps|PS - WYSIWYG (*.ps)|*.ps|"
      "PS - Clip (*.ps)|*.ps|PS - NoClip (*.ps)|*.ps";
  d.filterIndex = p.state.EpsFilter;
  if (!p.dialogs.SaveFile(d)) return;
  p.state.EpsFilter = uint8_t(d.filterIndex);
  const clu1* partition = p.Partitions.CurrentPartition;
  ExportEpsSvgDrawing(p, 0, 0, f.DrawWithPartition, f.DrawWithVector, f.SelectedGroup1.Checked(),
                      f.MarkVerticesUsing, d.fileName, d.filterIndex, f.Width(), f.Height(), f.Arcs1.Checked(),
                      f.Edges2.Checked(), marking, f.SizeofVertices / 10, partition, partition);
  UpdateExportDir(p, d.fileName);
}

void Options3Click(Program& p) {
  if (p.ExportDefaults != nullptr) p.ExportDefaults->Show();
}

void Selectfile1Click(Program& p, TForm8& f) {
  tk::MenuItem& remembered = Item(f, "AppendToProjectFile1");
  tk::FileDialogSpec& d = f.SaveDialog1;
  d.fileName = remembered.Hint();
  d.initialDir = p.state.ExportDir;
  d.defaultExt = "tuv";
  d.filter = "Tulvo Project Files (*.tuv)|*.tuv";
  if (!p.dialogs.SaveFile(d)) return;
  std::string name = d.fileName;
  if (!DotBeforeLast(name)) name += ".tuv";
  remembered.SetHint(name);
  UpdateExportDir(p, d.fileName);
}

void Append1Click(Program& p, TForm8& f) {
  const std::string name = Item(f, "AppendToProjectFile1").Hint();
  if (name.empty()) {
    ShowWarning(p.dialogs, "Select Tulvo project file first!");
    return;
  }
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr) return;
  // The appended section is plain text like the rest of the file.
  const bool unicode = p.Form9 != nullptr && p.Form9->SaveUnicode.Checked();
  if (p.Form9 != nullptr) p.Form9->SaveUnicode.SetChecked(false);
  const bool existed = tk::FileExists(name);
  p.DataFile.Close();
  if (!p.DataFile.OpenAppend(name)) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + name);
  } else {
    p.dialogs.Information(existed ? "Network appended to " + name + "." : name + " generated.");
    const bool utf8 = p.FileIsUtf8;
    p.FileIsUtf8 = false;
    WriteNetworkFile(p, *net, name, 0, false);
    WriteOutputLine(p, "");
    if (!p.DataFile.Close()) ShowWarning(p.dialogs, "It is not possible to write to file " + name);
    p.FileIsUtf8 = utf8;
  }
  if (p.Form9 != nullptr) p.Form9->SaveUnicode.SetChecked(unicode);
}

}  // namespace tulvo::exportmenu
