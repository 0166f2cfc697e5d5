/*
 * Connects the drawing window's layer, eigenvalue and layout information items to the routines
 * that compute coordinates, and redraws afterwards. The layout routines report by their result
 * whether there is something new to show, and only then is the network repainted. The information
 * command works differently: it yields a new current partition, which is titled, listed in the
 * main window and used to colour the drawing. The handlers hold references to the program and the
 * drawing window, so both must outlive the menu.
 */
#include "mainwindow/layersmenu.h"

#include <optional>
#include <string>

#include "drawing/draw.h"
#include "drawing/drawlay.h"
#include "drawing/eigenlayout.h"
#include "drawing/layers.h"
#include "drawing/layoutinfo.h"
#include "drawing/paint.h"
#include "mainwindow/unit1.h"
#include "model/network.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo::layersmenu {

namespace {

// Draws with the marking mode now set in the window, so a handler that changes that mode for a
// while must restore it before the next repaint.
void Repaint(Program& p) { DrawNetwork(p, p.Form8->MarkVerticesUsing, true); }

}  // namespace

void ShowLayoutInfo(Program& p, bool closest, bool angle, bool lines, bool crossings, bool toLine, bool all) {
  Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || net->dimen < 1 || !net->HasVertexData()) return;
  if (!ReportLayoutInfo(p, closest, angle, lines, crossings, toLine, all)) return;
  clu1& c = *p.Partitions.CurrentPartition;
  // After a successful report the current partition is the new one. Its title combines both table
  // numbers and the size, for example "5. Layout info of N2 (100)".
  c.vsebina = IntToText(c.oznaka_tabele) + ". Layout info of N" + IntToText(net->oznaka_tabele) + " (" +
              IntToText(net->dimen) + ")";
  if (p.Form1 != nullptr) AddTitleToSelector(p.Form1->Clustering, c.vsebina);
  // Only the drawing is refused for a large network; the report and the partition already listed
  // in the selector remain.
  if (net->dimen > p.state.MaxVerticesToDraw) {
    ShowWarning(p.dialogs,
                "If you want to draw networks of such size\nenlarge max. number of vertices to draw in "
                "Options/ReadWrite.\nCurrent max. number of vertices is " +
                    IntToText(p.state.MaxVerticesToDraw) + ".");
    return;
  }
  TForm8& f = *p.Form8;
  f.SetWholeView();
  f.DrawWithPartition = true;
  // Mode 10 holds only during this one drawing, while the user's own mode goes along as the
  // argument. Putting it back afterwards keeps later repaints in the mode the user chose.
  const int kept = f.MarkVerticesUsing;
  f.MarkVerticesUsing = 10;
  DrawNetwork(p, kept, true);
  f.MarkVerticesUsing = kept;
}

void EigenValues1Click(Program& p, tk::MenuItem& item) {
  Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData() || net->LineCount() == 0 || net->dimen > p.state.MaxVerticesToDraw)
    return;
  // The item's caption serves as the proposed answer, "1 1 1" until another one is accepted.
  const std::optional<std::string> answer = p.dialogs.InputBox(
      "Obtain layout using selected eigenvalues", "Input selected 2 or 3 eigenvalues (may be equal)", item.Caption());
  if (!answer) return;
  int i1, i2, i3, steps;
  if (!ParseEigenRanks(*answer, i1, i2, i3, steps)) {
    ShowWarning(p.dialogs, "You must select 2 or 3 eigenvectors!");
    return;
  }
  // Set after parsing, so an answer that cannot be read is never proposed next time.
  item.SetCaption(*answer);
  if (!LayoutEigenvectors(p, i1, i2, i3, p.Form8->LineValueMode, steps)) return;
  // Asked only once a layout exists; either answer leads to the repaint, since the coordinates
  // have changed.
  if (AskYesNo(p.dialogs, "Normalize result to [0, 1] interval?")) FitLayoutPerAxis(p, true);
  Repaint(p);
}

void WireLayersMenu(Program& p) {
  TForm8& f = *p.Form8;
  // Placement, averaging and tiling; the placement and averaging items act only while the drawing uses
  // the partition, the tilings rely on the menu's visibility and the routines' own size check.
  auto place = [&p, &f](bool random, bool inY) {
    if (f.DrawWithPartition && LayoutLayersByPartition(p, random, inY)) Repaint(p);
  };
  f.Fixed1.OnClick = [place] { place(false, true); };
  f.Random2.OnClick = [place] { place(true, true); };
  f.Fixedinz1.OnClick = [place] { place(false, false); };
  f.Inzdirectionrandom1.OnClick = [place] { place(true, false); };
  // The sign gives the direction, 1 forward and -1 backward, and 10 means the selected vertex. The
  // second group of items passes the doubled values 2, -2 and 20.
  auto average = [&p, &f](int mode) {
    if (f.DrawWithPartition && AverageLayerCoordinates(p, mode)) Repaint(p);
  };
  f.Forward2.OnClick = [average] { average(1); };
  f.Backward2.OnClick = [average] { average(-1); };
  f.SelectedVertex1.OnClick = [average] { average(10); };
  f.Forward3.OnClick = [average] { average(2); };
  f.Backward3.OnClick = [average] { average(-2); };
  f.SelectedVertex2.OnClick = [average] { average(20); };
  f.Tile1.OnClick = [&p] {
    if (TileLayersX(p, LayerResolution(p))) Repaint(p);
  };
  f.Tile2.OnClick = [&p] {
    if (TileLayersXY(p, LayerResolution(p))) Repaint(p);
  };
  // The optimisers: "Not changed!" when the layout stayed as it was.
  auto optimizeX = [&p, &f](int d) {
    if (!f.DrawWithPartition) return;
    // The method with slots is used only when no line joins vertices of the same layer; otherwise
    // the order is improved by swaps.
    const bool changed = NoLinesWithinLayers(p) ? OptimizeLayersWithSlots(p, d, LayerResolution(p))
                                                : OptimizeLayersBySwaps(p, d);
    if (changed) Repaint(p);
    else ShowWarning(p.dialogs, "Not changed!");
  };
  f.Forward1.OnClick = [optimizeX] { optimizeX(1); };
  f.Backward1.OnClick = [optimizeX] { optimizeX(-1); };
  f.Complete1.OnClick = [optimizeX] { optimizeX(2); };
  // Unlike optimizeX, this one has a single method and does not test whether the drawing uses the
  // partition.
  auto optimizeXY = [&p](int d) {
    if (OptimizeLayersInGrid(p, d, LayerResolution(p))) Repaint(p);
    else ShowWarning(p.dialogs, "Not changed!");
  };
  f.Forward4.OnClick = [optimizeXY] { optimizeXY(1); };
  f.Backward4.OnClick = [optimizeXY] { optimizeXY(-1); };
  f.Complete2.OnClick = [optimizeXY] { optimizeXY(2); };
  // Layout > EigenValues: the caption keeps the last answer.
  tk::MenuItem& eigen = f.Layout1.Add("EigenValues1", "EigenValues").Add("N1231", "1 1 1");
  eigen.OnClick = [&p, &eigen] { EigenValues1Click(p, eigen); };
  // Info.
  struct Item {
    const char* name;
    const char* caption;
    bool flags[6];
  };
  // The table is static because the click handlers keep pointers to its rows long after the wiring
  // has returned. Each row sets one flag, and All Properties has a flag of its own instead of
  // setting the other five.
  static const Item kItems[] = {
      {"ClosestVertices1", "Closest Vertices", {true, false, false, false, false, false}},
      {"SmallestAngle1", "Smallest Angle", {false, true, false, false, false, false}},
      {"ShortestLongestLine1", "Shortest/Longest Line", {false, false, true, false, false, false}},
      {"NoofCrossings1", "No. of Crossings", {false, false, false, true, false, false}},
      {"VertexClosesttoLine1", "Vertex Closest to Line", {false, false, false, false, true, false}},
      {"AllProperties1", "All Properties", {false, false, false, false, false, true}},
  };
  for (const Item& it : kItems) {
    tk::MenuItem& m = f.Info1.Add(it.name, it.caption);
    const Item* item = &it;
    m.OnClick = [&p, item] {
      const bool* g = item->flags;
      ShowLayoutInfo(p, g[0], g[1], g[2], g[3], g[4], g[5]);
    };
  }
}

}  // namespace tulvo::layersmenu
