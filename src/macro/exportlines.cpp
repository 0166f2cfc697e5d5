// The export lines of kind E (the drawing window's pictures written to files).
#include "drawing/draw.h"
#include "export/epsexport.h"
#include "macro/drawlines.h"
#include "model/partition.h"
#include "run/program.h"

namespace tulvo {

bool EpsLine(MacroLine& m) {
  const std::string file = ReadDrawingObjects(m, true);
  Program& p = m.p;
  TForm8& f = *p.Form8;
  const int marking = f.No3.Checked() ? 0 : f.withLabels1.Checked() ? 1 : 2;
  const clu1* partition = p.Partitions.CurrentPartition;
  // An export whose file cannot be written is no failure of the macro.
  ExportEpsSvgDrawing(p, 0, 0, f.DrawWithPartition, f.DrawWithVector, f.SelectedGroup1.Checked(),
                      f.MarkVerticesUsing, file, f.SaveDialog1.filterIndex, f.Width(), f.Height(),
                      f.Arcs1.Checked(), f.Edges2.Checked(), marking, f.SizeofVertices / 10, partition, partition);
  return true;
}

}  // namespace tulvo
