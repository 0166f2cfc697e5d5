#include "macro/layerlines.h"

#include <string>

#include "drawing/draw.h"
#include "drawing/eigenlayout.h"
#include "drawing/layers.h"
#include "drawing/paint.h"
#include "model/network.h"
#include "model/partition.h"
#include "run/program.h"

namespace tulvo {

namespace {

// LAYERS<R|N><Y|Z> p: the partition becomes current and the drawing uses it; the seventh character R asks
// for random positions, the eighth Z for levels in z (a missing character counts as neither). A
// partition that names nothing or has another size than the network leaves the layout alone.
bool Layers(MacroLine& m) {
  int part = m.Integer();
  if (part > 0) part = m.Map('C', part, m.run.PartitionStart);
  TForm8* f = m.p.Form8;
  if (f != nullptr) f->DrawWithPartition = part != 0;
  const bool random = m.keyword.size() > 6 && m.keyword[6] == 'R';
  const bool inY = !(m.keyword.size() > 7 && m.keyword[7] == 'Z');
  if (part != 0 && LayoutLayersByPartition(m.p, random, inY) && f != nullptr && !m.p.state.DrawWindowOff)
    DrawNetwork(m.p, f->MarkVerticesUsing, true);
  return true;
}

// EIGEN a b c mode d: the ranks, the line-value mode (empty: the drawing window's) and the steps.
bool Eigen(MacroLine& m) {
  const int a = m.Integer(), b = m.Integer(), c = m.Integer();
  const std::string mode = m.Token();
  const int steps = m.Integer();
  TForm8* f = m.p.Form8;
  const char ch = !mode.empty() ? mode[0] : f != nullptr ? f->LineValueMode : 'n';
  if (LayoutEigenvectors(m.p, a, b, c, ch, steps) && f != nullptr && !m.p.state.DrawWindowOff)
    DrawNetwork(m.p, f->MarkVerticesUsing, true);
  return true;
}

const KeywordRow kLayerRows[] = {
    {"LAYERS", 6, Layers},
    {"EIGEN", 0, Eigen},
};

}  // namespace

std::span<const KeywordRow> LayerRows() { return kLayerRows; }

}  // namespace tulvo
