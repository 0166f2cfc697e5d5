/*
 * Builds the SVG export submenu and carries out its exports. Every view item calls SvgExportClick
 * with a kind number, and that routine asks for the file, picks the partitions and writes one
 * drawing or a numbered series. Which of the two happens depends on the check mark of the item
 * All1, which is looked up by name at export time. The last filter and directory are remembered
 * for the next dialog.
 */
#include "mainwindow/svgmenu.h"

#include "drawing/draw.h"
#include "export/epsexport.h"
#include "export/svgexport.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "run/program.h"

namespace tulvo::svgmenu {

namespace {

// No3 is tested first and gives 0, then withLabels1 gives 1; 2 stands for neither being checked.
int LineMarking(const TForm8& f) { return f.No3.Checked() ? 0 : f.withLabels1.Checked() ? 1 : 2; }

void UpdateExportDir(Program& p, const std::string& fileName) {
  // The slash is kept, so /a/b.htm gives /a/. A bare file name leaves the directory as it was.
  const size_t slash = fileName.find_last_of('/');
  if (slash != std::string::npos) p.state.ExportDir = fileName.substr(0, slash + 1);
}

}  // namespace

int LineValueOption(const TForm8& f) {
  const bool colours = f.UseColors1.Checked(), grey = f.UseGrayScale1.Checked(), widths = f.DifferentWidths1.Checked();
  // Pairs are tested before single options, otherwise widths with colours would end as 4 instead
  // of 6. With all three checked the result is 6; colours and grey without widths give 3.
  if (colours && widths) return 6;
  if (grey && widths) return 5;
  if (widths) return 4;
  if (grey) return 3;
  if (colours) return 2;
  return 1;
}

void WireSvgMenu(Program& p, TForm8& f) {
  tk::MenuItem& svg = f.SVG1;
  svg.AddBefore(f.Partition2, "General1", "General").OnClick = [&p, &f] { SvgExportClick(p, f, 1, 0); };
  svg.AddBefore(f.Partition2, "LabelsArcsEdges1", "Labels/Arcs/Edges").OnClick = [&p, &f] {
    SvgExportClick(p, f, 2, 0);
  };
  f.Partition2.Add("Classes1", "Classes").OnClick = [&p, &f] { SvgExportClick(p, f, 3, 0); };
  f.Partition2.Add("NestedClasses1", "Nested Classes").OnClick = [&p, &f] { SvgExportClick(p, f, 4, 0); };
  f.Partition2.Add("Classes11", "Classes with semi-lines").OnClick = [&p, &f] { SvgExportClick(p, f, 5, 0); };
  f.LineValues1.AddBefore(f.LineValuesOptions1, "NestedClasses2", "Nested Classes").OnClick = [&p, &f] {
    // Evaluated at the click, so it follows the options as they are then, not as they were during
    // wiring.
    SvgExportClick(p, f, 6, LineValueOption(f));
  };
  f.LineValues1.AddBefore(f.LineValuesOptions1, "Classes2", "Classes").OnClick = [&p, &f] {
    SvgExportClick(p, f, 7, LineValueOption(f));
  };
  svg.Add("MultipleNetworks1", "Multiple Relations Network").OnClick = [&p, &f] { SvgExportClick(p, f, 8, 1); };
  tk::MenuItem& all = svg.Add("All1", "Current and all Subsequent");
  all.OnClick = [&p, &all] {
    // Clicking exports nothing; it only flips the mark that the next export reads.
    all.SetChecked(!all.Checked());
    if (all.Checked()) ShowWarning(p.dialogs, "Do not forget to set appropriate options in Options/PreviousNext/Apply to!");
  };
}

void SvgExportClick(Program& p, TForm8& f, int kind, int option) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return;
  tk::FileDialogSpec& d = f.SaveDialog1;
  d.fileName.clear();
  d.initialDir = p.state.ExportDir;
  d.defaultExt.clear();
  const bool nested = kind == 4 || kind == 6;
  d.filter = nested ? "HTML with SVG (*.htm)|*.htm" : "HTML with SVG (*.htm)|*.htm|SVG with Controls (*.svg)|*.svg";
  // The Tag of SVG1 holds the filter chosen last. It is written back only after the dialog is
  // confirmed, so Cancel changes nothing.
  d.filterIndex = f.SVG1.Tag;
  const int marking = LineMarking(f);
  if (!p.dialogs.SaveFile(d)) return;
  f.SVG1.Tag = d.filterIndex;
  const std::string name = SvgDialogFileName(d.fileName);

  // The partitions: the second and third selectors' when both fit the network, else the current one.
  const clu1* clusters = nullptr;
  // Equal for one shared partition; both stay null when the drawing uses none.
  const clu1* colours = nullptr;
  if (f.DrawWithPartition) {
    ObjectSelectors s = p.Selectors();
    const clu1* second = FindPartitionByTitle(p, s.Drugipart.Text());
    const clu1* third = FindPartitionByTitle(p, s.TretjiPart.Text());
    if (second != nullptr && third != nullptr && second->dimen == third->dimen && second->dimen == net->dimen) {
      clusters = second;
      colours = third;
      if (kind >= 3 && kind <= 5)
        p.dialogs.Information("Two partitions used - the second will determine clusters, the third colors!");
    } else {
      clusters = colours = p.Partitions.CurrentPartition;
    }
  }
  // The line-value views ask for their class boundaries (once for a series of frames).
  p.InputLine.clear();
  // Captures by reference, so a series can change clusters and colours between frames and the next
  // call uses the new ones.
  auto exportOne = [&](const std::string& file) {
    return ExportEpsSvgDrawing(p, kind, option, f.DrawWithPartition, f.DrawWithVector, f.SelectedGroup1.Checked(),
                               f.MarkVerticesUsing, file, d.filterIndex, f.Width(), f.Height(), f.Arcs1.Checked(),
                               f.Edges2.Checked(), marking, f.SizeofVertices / 10, clusters, colours);
  };
  tk::MenuItem* all = f.SVG1.Find("All1");
  if (all != nullptr && all->Checked()) {
    // Two different partitions stay fixed through the series. With equal pointers, each later
    // frame takes the partition that is current after the step.
    const bool follow = clusters == colours;
    // Writes at most 998 frames, numbered from 1. Asking for a next frame comes before
    // DrawNextObject, so the drawing does not step on after the last one.
    for (int k = 1; k <= 998; ++k) {
      // A frame that could not be written ends the series (its message has been shown).
      if (!exportOne(SvgFrameFileName(name, k))) break;
      if (!HasNextExportFrame(p, clusters)) break;
      f.DrawNextObject();
      if (follow) clusters = colours = p.Partitions.CurrentPartition;
    }
  } else {
    exportOne(name);
  }
  // Runs whatever the export returned, so the chosen directory is proposed again.
  UpdateExportDir(p, d.fileName);
}

}  // namespace tulvo::svgmenu
