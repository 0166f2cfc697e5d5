// Macro > Repeat Last Command: shows the Options window's Repeat Last Command panel, whose button runs the
// repetitions with the number kept in the menu item's Tag.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace repeatmenu {

void WireRepeatMenu(Program& p, MainWindow& w);
// Shows the Options window with only its Repeat Last Command panel, the check list's rows sized to fill it.
void RepeatLastCommandComplete1Click(Program& p);

}  // namespace repeatmenu
}  // namespace tulvo
