// The main window's commands that compute partitions and permutations from the current network:
// Operations > Refine Partition (Strong, Weak, Layers), Expand Partition > Influence Partition (Input,
// Output, All), Coloring (Create New, Complete Old); Net > Partitions > Bow-Tie, Depth > Genealogical and
// Generational, p-Cliques; Net > Numbering > Core +
// Degree. The handlers check the objects, open the report blocks and call src/partitions/netpartitions.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace netpartmenu {

void WireNetPartMenu(Program& p, MainWindow& w);

}  // namespace netpartmenu
}  // namespace tulvo
