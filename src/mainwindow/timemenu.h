// The main window's commands of temporal networks: File > Time Events Network > Read and Save, Net >
// Transform > Generate in Time (All, Only Different, Interval), Net > Random Network > Extended Model and
// Operations > Transform > Add > Time Intervals determined by Partitions. The items are made here, in
// their menus, and wired to their handlers.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace timemenu {

void WireTimeMenu(Program& p, MainWindow& w);

}  // namespace timemenu
}  // namespace tulvo
