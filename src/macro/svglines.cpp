// The SVG export line: the drawn objects as the drawing lines read them, then the view and its option.
#include "macro/svglines.h"

#include "drawing/draw.h"
#include "export/epsexport.h"
#include "macro/drawlines.h"
#include "model/network.h"
#include "model/partition.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool SvgLine(MacroLine& m) {
  const std::string file = ReadDrawingObjects(m, true);
  const int kind = m.Integer();
  const int option = m.Integer();
  Program& p = m.p;
  TForm8& f = *p.Form8;
  const Network* net = p.nets.CurrentNetwork;
  const int marking = f.No3.Checked() ? 0 : f.withLabels1.Checked() ? 1 : 2;
  // The layers' and the colours' partitions: the second and the third partition where both fit the
  // network, else the current one; none when the drawing shows no partition (as the menu passes them).
  const clu1* clusters = nullptr;
  const clu1* colours = nullptr;
  if (f.DrawWithPartition && net != nullptr) {
    const clu1* second = p.Partitions.SecondPartition;
    const clu1* third = p.Partitions.ThirdPartition;
    if (second != nullptr && third != nullptr && second->dimen == net->dimen && third->dimen == net->dimen) {
      clusters = second;
      colours = third;
    } else {
      clusters = colours = p.Partitions.CurrentPartition;
    }
  }
  // An export whose file cannot be written is no failure of the macro.
  ExportEpsSvgDrawing(p, kind, option, f.DrawWithPartition, f.DrawWithVector, f.SelectedGroup1.Checked(),
                      f.MarkVerticesUsing, file, f.SaveDialog1.filterIndex, f.Width(), f.Height(), f.Arcs1.Checked(),
                      f.Edges2.Checked(), marking, f.SizeofVertices / 10, clusters, colours);
  return true;
}

const KeywordRow kSvgRows[] = {
    {"SVG", 0, SvgLine},
};

}  // namespace

std::span<const KeywordRow> SvgRows() { return kSvgRows; }

}  // namespace tulvo
