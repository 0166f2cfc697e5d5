// The Net menu's commands on components, numberings and the partitions by degree, core, valued core and
// depth: each handler checks what it needs, asks the parameters (offering the values remembered in its
// menu item), sets the direction where the command counts by direction, calls the analysis and shows the
// new objects in the main window's selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace netmenu {

// Connects the items of the main window's Net menu to the handlers below and sets their start values.
void WireNetMenu(Program& p, MainWindow& w);

// Net > Components.
void Strong1Click(Program& p);
void Weak1Click(Program& p);
void StrongPeriodic1Click(Program& p);
void Bicomponents2Click(Program& p);

// Net > Numbering: method 1 depth first, 2 breadth first; connectivity 1 strong, 2 weak.
void NumberingCommand(Program& p, int method, int connectivity);
void ReverseCuthillMcKee1Click(Program& p);

// Net > Partitions > Degree and Core, by direction 0 input, 1 output, 2 all.
void DegreeCommand(Program& p, int direction);
void CoreCommand(Program& p, int direction);
// Net > Partitions > Valued Core: First Threshold and Step, Selected Thresholds, by direction.
void ValuedCoreStepCommand(Program& p, int direction);
void ValuedCoreVectorCommand(Program& p, int direction);
// The shared part: with first = step = -1 the thresholds of the current vector must increase.
void ValuedCoreCommand(Program& p, bool fromVector, bool useMax, double first, double step);
void UseMaxinsteadofSum1Click(Program& p);
// Net > Partitions > Depth > Acyclic.
void Acyclic1Click(Program& p);

}  // namespace netmenu
}  // namespace tulvo
