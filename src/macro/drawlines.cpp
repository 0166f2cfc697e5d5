// E lines: the layouts, layout transforms, drawings and bitmaps of the drawing window. The frame maps the
// network number first (the network becomes current), then looks the keyword up in the table.
#include <cmath>
#include <string>

#include "drawing/draw.h"
#include "drawing/drawlay.h"
#include "drawing/energy.h"
#include "drawing/paint.h"
#include "macro/drawlines.h"
#include "macro/interpreters.h"
#include "model/prompts.h"
#include "macro/layerlines.h"
#include "macro/lineeditlines.h"
#include "macro/svglines.h"
#include "macro/threedlines.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

// After a layout: the drawing is repainted and shown, unless the macro has switched the window off.
bool Repaint(MacroLine& m) {
  if (!m.p.state.DrawWindowOff && m.p.Form8 != nullptr) DrawNetwork(m.p, m.p.Form8->MarkVerticesUsing, true);
  return true;
}

}  // namespace

std::string ReadDrawingObjects(MacroLine& m, bool fontPartitions) {
  Program& p = m.p;
  TForm8& f = *p.Form8;
  int part = m.Integer();
  if (part > 0) part = m.Map('C', part, m.run.PartitionStart);
  f.DrawWithPartition = part != 0;
  clu1* first = p.Partitions.CurrentPartition;
  int v = m.Integer();
  if (v > 0) v = m.Map('V', v, m.run.VectorStart);
  vec* firstVector = p.Vectors.CurrentVector;
  f.DrawWithVector = v != 0;
  int sv = m.Integer();
  if (v == 0) sv = 0;
  if (sv > 0) {
    sv = m.Map('V', sv, m.run.VectorStart);
    if (sv != 0) p.Vectors.SecondVector = p.Vectors.CurrentVector;
    p.Vectors.CurrentVector = firstVector;
  }
  if (sv == 0) p.Vectors.SecondVector = nullptr;
  if (fontPartitions) {
    ObjectSelectors s = p.Selectors();
    for (int k = 0; k < 2; ++k) {
      clu1*& target = k == 0 ? p.Partitions.SecondPartition : p.Partitions.ThirdPartition;
      tk::ComboBox& selector = k == 0 ? s.Drugipart : s.TretjiPart;
      const int written = m.Integer();
      int found = 0;
      if (written != 0) {
        found = m.Map('C', written, m.run.PartitionStart);
        if (found != 0) target = p.Partitions.CurrentPartition;
        p.Partitions.CurrentPartition = first;
      }
      if (found == 0) {
        target = nullptr;
        selector.SetText("");
      } else {
        selector.SetText(target->vsebina);
      }
    }
  }
  return m.FileName();
}

namespace {

bool Draw(MacroLine& m) {
  ReadDrawingObjects(m, true);
  TForm8& f = *m.p.Form8;
  f.DrawTag = 2;
  if (!m.p.state.DrawWindowOff) DrawNetwork(m.p, f.MarkVerticesUsing, true);
  WriteDrawMacroLine(m.p);
  return true;
}

bool Bitmap(MacroLine& m) {
  const std::string file = ReadDrawingObjects(m, true);
  TForm8& f = *m.p.Form8;
  f.PaintOffScreen = true;
  f.BitmapFileName = file;
  f.DrawTag = 2;
  DrawNetwork(m.p, f.MarkVerticesUsing, false);
  f.BitmapFileName.clear();
  return true;
}

bool Circular(MacroLine& m) {
  LayoutCircularOriginal(m.p);
  return Repaint(m);
}

bool RandomCircular(MacroLine& m) {
  LayoutCircularRandom(m.p);
  return Repaint(m);
}

bool PermutCircular(MacroLine& m) {
  if (!m.Map('P', m.Integer(), m.run.PermutationStart)) return false;
  LayoutCircularByPermutation(m.p);
  return Repaint(m);
}

bool PartCircular(MacroLine& m) {
  if (!m.Map('C', m.Integer(), m.run.PartitionStart)) return false;
  LayoutCircularByPartition(m.p);
  return Repaint(m);
}

bool NormLayout2(MacroLine& m) {
  FitLayoutUniform(m.p);
  return Repaint(m);
}

bool NormLayout1(MacroLine& m) {
  FitLayoutPerAxis(m.p, true);
  return Repaint(m);
}

double SignedReal(MacroLine& m) { return MacroReal(m.SignedToken()); }

bool Resize(MacroLine& m) {
  const double fx = SignedReal(m), fy = SignedReal(m), fz = SignedReal(m);
  ResizeLayout(m.p, fx, fy, fz);
  return Repaint(m);
}

bool Translate(MacroLine& m) {
  const double dx = SignedReal(m), dy = SignedReal(m), dz = SignedReal(m);
  TranslateLayout(m.p, dx, dy, dz);
  return Repaint(m);
}

bool Reflect(MacroLine& m) {
  ReflectLayoutYAxis(m.p);
  return Repaint(m);
}

bool Rotate(MacroLine& m) {
  RotateLayout2D(m.p, SignedReal(m));
  return Repaint(m);
}

// The energy layouts: one further token is read and ignored; the window is shown first unless drawing
// is off; the layout writes its own line.
bool Energy(MacroLine& m, int mode) {
  m.Token();
  if (!m.p.state.DrawWindowOff) m.p.Form8->Show();
  RunEnergyLayout(m.p, mode);
  return true;
}
bool Kamada(MacroLine& m) { return Energy(m, 1); }
bool KamadaComp(MacroLine& m) { return Energy(m, 8); }
bool Frucht(MacroLine& m) { return Energy(m, 7); }
bool Frucht3D(MacroLine& m) { return Energy(m, 6); }

bool Tile(MacroLine& m) {
  TileComponents(m.p, true);
  return Repaint(m);
}

// ROT3D x y z angle step: the axis of the line (made a unit vector), then the spin. An axis of length 0
// keeps the window's axis.
bool Rot3D(MacroLine& m) {
  TForm8& f = *m.p.Form8;
  double a[3];
  for (double& v : a) v = SignedReal(m);
  const int angle = MacroInteger(m.SignedToken());
  const double step = SignedReal(m);
  const double len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  // An axis of length 1 to within 1e-9 is the one the window spun about (its own default axis has 13
  // digits): taken as written, since dividing it by its computed length would move it in the last digits.
  if (len > 0 && std::isfinite(len))
    for (int k = 0; k < 3; ++k) f.SpinAxis[k] = std::fabs(len - 1) <= 1e-9 ? a[k] : a[k] / len;
  if (!m.p.state.DrawWindowOff) DrawNetwork(m.p, f.MarkVerticesUsing, true);
  return f.SpinLayout3D(angle, step);
}

// In the order in which the keywords are tested.
const KeywordRow kDrawRows[] = {
    {"EPS", 0, EpsLine},
    {"BITMAP", 0, Bitmap},
    {"DRAW", 0, Draw},
    {"CIRCULAR", 0, Circular},
    {"RANDOMCIRCULAR", 0, RandomCircular},
    {"PERMUTCIRCULAR", 0, PermutCircular},
    {"PARTCIRCULAR", 0, PartCircular},
    {"NORMLAYOUT2", 0, NormLayout2},
    {"NORMLAYOUT1", 0, NormLayout1},
    {"RESIZELAYOUT", 0, Resize},
    {"TRANSLATELAYOUT", 0, Translate},
    {"REFLECTYAXIS", 0, Reflect},
    {"ROTATELAYOUT", 0, Rotate},
    // The energy layouts, the tiling of components and the 3D spin.
    {"KAMADA", 0, Kamada},
    {"KAMADACOMP", 0, KamadaComp},
    {"FRUCHT", 0, Frucht},
    {"FRUCHT3D", 0, Frucht3D},
    {"TILE", 0, Tile},
    {"ROT3D", 0, Rot3D},
};

}  // namespace

bool InterpretDrawCommand(Program& p, const std::string& line, const MacroRunState& run) {
  MacroLine m{p, run, line};
  m.Token();  // the kind letter, already tested by the runner
  m.head = m.Token();
  if (!m.Map('N', m.HeadNumber(), run.NetworkStart)) {
    ShowWarning(p.dialogs, m.unmapped + " not found!");
    return false;
  }
  m.keyword = m.Token();
  for (const KeywordRow& row : LineEditRows())
    if (KeywordMatches(row, m.keyword)) return RunKeywordRow(row, m);
  if (p.Form8 != nullptr)
    for (const KeywordRow& row : kDrawRows)
      if (KeywordMatches(row, m.keyword)) return RunKeywordRow(row, m);
  // The layered layouts by partition.
  if (p.Form8 != nullptr)
    for (const KeywordRow& row : LayerRows())
      if (KeywordMatches(row, m.keyword)) return RunKeywordRow(row, m);
  // The SVG export (svglines.cpp).
  if (p.Form8 != nullptr)
    for (const KeywordRow& row : SvgRows())
      if (KeywordMatches(row, m.keyword)) return RunKeywordRow(row, m);
  // The three-dimensional exports: VRML, X3D, MAGE, MDLMOL.
  if (p.Form8 != nullptr)
    for (const KeywordRow& row : ThreeDRows())
      if (KeywordMatches(row, m.keyword)) return RunKeywordRow(row, m);
  p.dialogs.Information("Unknown command: " + line);
  return false;
}

}  // namespace tulvo
