// The main window's multiple-relation commands: Net > Transform > Multiple Relations (Extract
// Relation(s), Canonical Numbering, Generate 3-Mode Network, Line Values -> Relation Numbers, Relation
// Numbers -> Line Values, Change Relation Number - Label) and Operations > Expand Partition > Make
// Multiple Relations Network. The lists of relation numbers last asked are kept in the items' Hints.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace relationmenu {

void WireRelationMenu(Program& p, MainWindow& w);

}  // namespace relationmenu
}  // namespace tulvo
