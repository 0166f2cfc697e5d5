// Net > Transform commands on one network: transpose, remove, add, edges and arcs, bidirected arcs, line
// values and sorting of lines. Each handler checks what it needs, decides whether the result goes into a
// new network, asks the command's parameters, calls the transform and shows the result in the network
// selector.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace transformmenu {

// Connects the Transform items of the main window's Net menu to the handlers below.
void WireTransformMenu(Program& p, MainWindow& w);

// Remove > Multiple Lines (mode 1 sum, 2 number, 3 min, 4 max, 5 single line): interactive asks whether
// to make a new network, otherwise the current network is changed in place.
void RemoveMultipleLinesCommand(Program& p, int mode, bool interactive);
void RemoveLoopsCommand(Program& p);
void RemoveLinesByThresholdCommand(Program& p, bool low);
void RemoveLinesWithinIntervalCommand(Program& p);
void KeepExtremeLinesCommand(Program& p, int order);
void ArcsToEdgesAllCommand(Program& p);
void BidirectedToEdgesCommand(Program& p, int mode);
void BidirectedToOneArcCommand(Program& p, int mode);
// Line Values: kind is the menu item's routine (see transformmenu.cpp).
enum class LineValueCommand { Multiply, AddConstant, MinConstant, MaxConstant, Absolute, AbsoluteSqrt, Truncate,
                              Exp, Ln, Power, NormalizeSum, NormalizeMax };
void LineValuesCommand(Program& p, LineValueCommand kind);

}  // namespace transformmenu
}  // namespace tulvo
