// The main window's Nets menu on two networks: Union of Lines, Cross-Intersection and Intersection with
// their eight value rules, Cross-Difference, Difference, Union of vertices, the hidden Extended Network,
// Fragment (First in Second) > Find and Options, and Shrink Cooordinates (N1 to N2) > Partition and
// Hierarchy. The first network is the current one, the second the one named by the second selector.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace twonetmenu {

// Adds the items to the Nets menu (around Multiply First * Second) and sets their handlers.
void WireTwoNetMenu(Program& p, MainWindow& w);

}  // namespace twonetmenu
}  // namespace tulvo
