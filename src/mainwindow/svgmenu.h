// The drawing window's Export > 2D > SVG items: the eight views (General, Labels/Arcs/Edges, the three
// partition views, the two line-value views, Multiple Relations Network) and "Current and all
// Subsequent", which writes one frame per following network, partition or vector.
#pragma once

namespace tulvo {

class Program;
class TForm8;

namespace svgmenu {

// Adds the items to the SVG submenu of the drawing window's Export menu and wires them.
void WireSvgMenu(Program& p, TForm8& f);

// The shared routine of the eight items: the save dialog, the file name, the partitions, one export or
// a series of frames.
void SvgExportClick(Program& p, TForm8& f, int kind, int option);
// The option of the line-value views from Line Values > Options (1 to 6).
int LineValueOption(const TForm8& f);

}  // namespace svgmenu
}  // namespace tulvo
