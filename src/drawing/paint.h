// Painting the current network into the drawing window (or an off-screen bitmap saved as a Windows
// bitmap), the mapping between layout coordinates and pixels, the vertex size rules, the primitives that
// draw one vertex, line, arrow head or line text, the two automatic size reductions and the DRAW line.
#pragma once

#include <string>

namespace tulvo {

class Program;
class TForm8;
namespace tk { class Canvas; }

// Paints CurrentNetwork with the marking mode (a copy of MarkVerticesUsing); with show the window is
// shown, captioned and cleared first. Nothing without a network of 1 .. MaxVerticesToDraw vertices with
// vertex records (a pending bitmap request is then dropped). Cost O(n log n + m) for n vertices and m
// lines (the depth order is a sort, linear where the depths are all equal or ascend strictly), besides
// the pixels painted.
void DrawNetwork(Program& p, int mode, bool show);

// Pixels of layout coordinates with the view window and the client size, and back.
int WorldToPixelX(const TForm8& f, double x);
int WorldToPixelY(const TForm8& f, double y);
double PixelToWorldX(const TForm8& f, int px);
double PixelToWorldY(const TForm8& f, int py);
// With "Real xy Proportions" checked, resizes the client area to the view's proportions.
void ApplyRealXYProportions(TForm8& f);

// The drawn half-size of vertex v in pixels along the axis (0 x, 1 y): without and with the "x_fact" and
// "y_fact" factors of "of Vertices Defined in Input File".
double VertexBaseSize(Program& p, int v, int axis);
double VertexSize(Program& p, int v, int axis);

// The primitives on the window's canvas (the painter uses them on its own canvas).
void DrawVertex(Program& p, int v, int mode, bool erase);

// Called by the painter: the line widths and arrow sizes, and the vertex sizes, made to fit.
void ReduceLineAndArrowSizes(Program& p);
void ReduceVertexSizes(Program& p);

// "E <net> DRAW <p> <v> <v2> <p2> <p3>" to the session log.
void WriteDrawMacroLine(Program& p);
// The five object numbers of the drawing (partition, vector, second vector, font-colour partition,
// font-size partition), 0 for each that is not in use, separated by blanks.
std::string DrawnObjectNumbers(Program& p);

}  // namespace tulvo
