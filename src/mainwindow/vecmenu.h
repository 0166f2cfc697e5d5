// The vector commands of the main window: the Vector menu (constant vectors, 2-mode networks from a
// vector, the transforms of one vector), the Vectors menu (operations on two vectors, regression,
// correlation, coordinate conversions), the vertex values of Net > Vector (loops, coordinates, sums and
// extremes of line values), the items of Operations > Vector that combine a network with a vector,
// Operations > Transform > Vector(s) -> Line Values and > Remove Lines > Inside Clusters with value,
// and Operations > Reorder > Vector. Each handler checks the objects, asks the menu side's questions,
// calls the command and shows the new objects in the selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace vecmenu {

// Connects the items to the handlers and sets the remembered values' start values.
void WireVecMenu(Program& p, MainWindow& w);

}  // namespace vecmenu
}  // namespace tulvo
