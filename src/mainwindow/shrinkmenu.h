// The main window's commands that make or change networks by partitions, clusters, hierarchies and
// permutations: Operations > Shrink Network, Extract from Network (Partition, Cluster, 2-Mode Network),
// Transform > Remove Lines, Add (arcs between a vertex and a cluster) and Direction, Reorder > Network;
// Net > Transform > Remove > Selected Vertices; Partition > Make Network > 2-Mode Network. The ask parts
// here keep the answers that the menu items remember (their Tag and Hint) and call the execute routines
// of src/transform/.
#pragma once

#include <string>

#include "model/partition.h"

namespace tulvo {

class Program;
class MainWindow;
struct Network;

namespace shrinkmenu {

void WireShrinkMenu(Program& p, MainWindow& w);

// Asks the shrinking parameters by the Options window's type of connection (simplifying the network
// first when the user wants it for a block type) and shrinks; false on Cancel or when the shrinking was
// refused.
bool AskShrinkNetwork(Program& p, Network*& slot, bool byHierarchy, bool makePartition);
// The asking fronts of extraction and removal; false on Cancel.
bool AskExtractSubnetwork(Program& p, Network*& slot, kazclu& partition, bool makeNew);
bool AskRemoveSelectedVertices(Program& p, bool makeNew);
bool AskExtractTwoModeNetwork(Program& p);
bool AskRemoveLinesInsideClusters(Program& p, int makeNew);
bool AskRemoveLinesBetweenTwo(Program& p, int kind, int makeNew);

}  // namespace shrinkmenu
}  // namespace tulvo
