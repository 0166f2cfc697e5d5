// E <net> VRML <p> <v> <sv> "<file>" <s> <lw>
// E <net> X3D <p> <v> <sv> <p2> <p3> "<file>" <s> <lw>
// E <net> MDLMOL <p> <v> <sv> "<file>" <f>
// E <net> MAGE <p> <v> <sv> "<file>" <kind> <f> <neighbours> <form>
// The objects are selected as for every drawing line; the numbers after the file are read as signed
// numbers (a decreasing neighbour count is negative). An export whose file cannot be written is no
// failure of the macro, as for the other pictures.
#include "macro/threedlines.h"

#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "export/kinemage.h"
#include "export/molexport.h"
#include "export/vrml.h"
#include "export/x3d.h"
#include "macro/drawlines.h"
#include "run/program.h"

namespace tulvo {

namespace {

double Number(MacroLine& m) { return MacroReal(m.SignedToken()); }

std::string Background(Program& p) { return p.ExportDefaults != nullptr ? p.ExportDefaults->Edit6.Text() : "No"; }

bool Vrml(MacroLine& m) {
  const std::string file = ReadDrawingObjects(m, false);
  const double s = Number(m), lw = Number(m);
  TForm8& f = *m.p.Form8;
  ExportVrml(m.p, file, f.DrawWithPartition, f.DrawWithVector, float(s * 0.15), float(lw * 0.04), Background(m.p),
             f.MarkVerticesUsing, f.Arcs1.Checked(), f.Edges2.Checked());
  return true;
}

bool X3d(MacroLine& m) {
  const std::string file = ReadDrawingObjects(m, true);
  const double s = Number(m), lw = Number(m);
  TForm8& f = *m.p.Form8;
  ExportX3d(m.p, file, f.DrawWithPartition, f.DrawWithVector, float(s * 0.15), float(lw * 0.04), Background(m.p),
            f.MarkVerticesUsing, f.Arcs1.Checked(), f.Edges2.Checked());
  return true;
}

bool MdlMol(MacroLine& m) {
  const std::string file = ReadDrawingObjects(m, false);
  const double factor = Number(m);
  TForm8& f = *m.p.Form8;
  ExportMdlMol(m.p, file, f.DrawWithPartition, float(factor), f.Arcs1.Checked(), f.Edges2.Checked());
  return true;
}

bool Mage(MacroLine& m) {
  const std::string file = ReadDrawingObjects(m, false);
  const int kind = MacroInteger(m.SignedToken());
  const double factor = Number(m);
  const int neighbours = MacroInteger(m.SignedToken());
  const int form = MacroInteger(m.SignedToken());
  TForm8& f = *m.p.Form8;
  const clu1* partition = m.p.Partitions.CurrentPartition;
  ExportKinemage(m.p, file, kind, f.DrawWithPartition, f.DrawWithVector, float(factor), f.MarkVerticesUsing,
                 neighbours, partition, partition, f.Arcs1.Checked(), f.Edges2.Checked(), form);
  return true;
}

const KeywordRow kThreeDRows[] = {
    {"VRML", 0, Vrml},
    {"X3D", 0, X3d},
    {"MDLMOL", 0, MdlMol},
    {"MAGE", 0, Mage},
};

}  // namespace

std::span<const KeywordRow> ThreeDRows() { return kThreeDRows; }

}  // namespace tulvo
