// The drawing window's Layers menu (layers by partition, averaging, tiling), Layout > EigenValues and
// its Info menu (layout information with a new partition that the drawing then shows).
#pragma once

namespace tulvo {

class Program;
namespace tk {
class MenuItem;
}

namespace layersmenu {

// Wires the Layers items and adds and wires the Info items; needs the drawing window.
void WireLayersMenu(Program& p);

// Info > ...: the sections of ReportLayoutInfo; the new partition joins the main window's selector and
// the network is drawn coloured by it (or the size warning is shown).
// Layout > EigenValues: asks the ranks (the item's caption proposes the last answer) and lays out.
void EigenValues1Click(Program& p, tk::MenuItem& item);

void ShowLayoutInfo(Program& p, bool closest, bool angle, bool lines, bool crossings, bool toLine, bool all);

}  // namespace layersmenu
}  // namespace tulvo
