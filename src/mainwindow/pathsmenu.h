// The Net menu's commands on paths between two vertices, the diameter, the geodesics matrices, the
// distribution of distances, the critical path, maximum flows and k-neighbours: the ask parts (checks,
// prompts, remembered vertices in the menu items' Tags) and the showing of the new objects in the main
// window's selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace pathsmenu {

// Connects the items to the handlers below and sets the Tags' start values.
void WirePathsMenu(Program& p, MainWindow& w);

// The questions of Paths between 2 vertices (kind 1 one shortest path, 2 all shortest paths or, with
// walks, walks of limited length) around the search in the report block "Searching paths"; true when
// the questions were answered and a path was found.
bool AskPathsBetweenVertices(Program& p, int kind, bool walks);
// The questions of Maximum Flow > Selected Pair and the flow in the block "Searching maximum flow";
// false on Cancel.
bool AskMaximumFlow(Program& p);
// The vertex and the maximal distance of k-Neighbours, the computation in the block "k-Neighbours";
// false on Cancel.
bool AskKNeighbours(Program& p);
// The questions of the critical path; opens the block "Critical Path Method" (the caller closes it) and
// returns the computation's result.
bool AskCriticalPath(Program& p);

// Net > Paths between 2 vertices: One Shortest (1, false), All Shortest (2, false), Walks with Limited
// Length (2, true).
void PathCommand(Program& p, int kind, bool walks);
void LongestShortest1Click(Program& p);
void GeodesicsMatrix1Click(Program& p);
void AllVertices1Click(Program& p);
void FromVerticesinCluster1Click(Program& p);
void CPM1Click(Program& p);
void SelectedPair1Click(Program& p);
void PairsinCluster1Click(Program& p);
// Net > k-Neighbours > Input, Output, All (direction 0, 1, 2), and the From Cluster switch.
void KNeighboursCommand(Program& p, int direction);
void FromCluster1Click(Program& p);

}  // namespace pathsmenu
}  // namespace tulvo
