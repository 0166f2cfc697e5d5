// The menu items of the generalized cores (Net > Vector > PCore), the 2-mode cores (Net > Partitions >
// Core > 2-Mode, 2-Mode Review, 2-Mode Border; Valued Core > 2-Mode), the islands (Net > Partitions >
// Islands; Operations > Vector > Islands) and Operations > Count Neighbour Colors: each handler checks
// what it needs, asks the parameters (offering the values remembered in its menu item), calls the
// analysis and shows the new objects in the main window's selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace coremenu {

// Connects the items to the handlers below and sets their start values (Tags and Hints).
void WireCoreMenu(Program& p, MainWindow& w);

// Net > Vector > PCore > ...: the vertex function is the clicked item's Tag.
void klici_pcore(Program& p, int function);
// Net > Partitions > Core > 2-Mode, 2-Mode Review, 2-Mode Border; Valued Core > 2-Mode.
void N2Mode6Click(Program& p);
void N2ModeOverview1Click(Program& p);
void N2ModeBorder1Click(Program& p);
void Value2Mode1Click(Program& p);
// Net > Partitions > Islands > Line Weights (simple false) and Line Weights [Simple] (true).
void LineIslandsCommand(Program& p, bool simple);
void RemoveCorrespondingLinesfromNetwork1Click(Program& p);
// Operations > Vector > Islands > Vertex Weights (variant 0) and Vertex Weights [Simple] (1).
void VertexIslandsCommand(Program& p, int variant);
// Operations > Count Neighbour Colors > Input, Output, All.
void CountNeighbourColorsCommand(Program& p, int direction);

}  // namespace coremenu
}  // namespace tulvo
