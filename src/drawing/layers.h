// Layered pictures by the current partition: the classes become rows in y (2D) or levels in z (3D), the
// vertices of a layer are spread across it, tiled onto free slots or grid cells, or moved to the mean
// position of their neighbours. Per-class arrays are keyed by the classes present, so a huge or a
// negative class costs nothing extra. Every routine needs the current network with vertex records and a
// current partition of the network's size; otherwise it leaves the layout alone and returns false.
#pragma once

namespace tulvo {

class Program;

// Places the layers (in y with z 0.5, or in z) and logs E <net> LAYERS{R|N}{Y|Z} <partition>.
bool LayoutLayersByPartition(Program& p, bool random, bool inY);
// The resolution r of the Layers menu: the Tag of Resolution plus 2.
int LayerResolution(const Program& p);
// Grid side of the xy tiling for resolution r and largest class size M.
int LayerGridSide(int r, int M);
// Each layer onto distinct slots in x, keeping its left-to-right order (r = 0: its own c + 1 intervals).
bool TileLayersX(Program& p, int r);
// Each layer onto distinct cells of the xy grid, the nearest free cell by rings.
bool TileLayersXY(Program& p, int r);
// Modes 1 / -1 (x, forward / backward), 2 / -2 (x and y), 10 / 20 (one asked vertex). 100 rounds, each
// followed by the logged per-axis fit. False when a prompt was cancelled or nothing could be laid out.
bool AverageLayerCoordinates(Program& p, int mode);
// No line joins two vertices of equal class (a loop does).
bool NoLinesWithinLayers(const Program& p);

// The optimisers of the total line length, direction d: 1 forward, -1 backward, 2 complete. True when
// they changed the layout or a range prompt was cancelled (the caller repaints), false when nothing
// changed or the distance prompt was cancelled (the caller shows "Not changed!").
// In x, on free slots (no line inside a layer) or by exchanges (lines inside layers, weighted 1000).
bool OptimizeLayersWithSlots(Program& p, int d, int r);
bool OptimizeLayersBySwaps(Program& p, int d);
// In the xy plane (layers in z), on the cells of the xy tiling within a search window.
bool OptimizeLayersInGrid(Program& p, int d, int r);

}  // namespace tulvo
