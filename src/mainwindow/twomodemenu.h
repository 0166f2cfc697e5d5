// The main window's affiliation-network commands: Net > Transform > 1-Mode to 2-Mode, 2-Mode to 1-Mode
// (Rows, Columns with the Include Loops and Multiple Lines options, Normalize 1-Mode, Rows=Cols, Cols=0),
// and Nets > Multiply First * Second. The handlers check what the routines need, ask their questions and
// show the results in the selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace twomodemenu {

void WireTwoModeMenu(Program& p, MainWindow& w);

}  // namespace twomodemenu
}  // namespace tulvo
