// Net > Transform > Reduction, Operations > Expand Reduction and Petri, Hierarchy > Make Network: the
// checks and questions of the reductions, the Petri-net runs and the network of a hierarchy.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace reductionmenu {

void WireReductionMenu(Program& p, MainWindow& w);

// Reduction > Degree > Input, Output, All: the direction (0, 1, 2) and the item that keeps the minimum.
void ReduceDegreeCommand(Program& p, int direction, int& remembered);

}  // namespace reductionmenu
}  // namespace tulvo
