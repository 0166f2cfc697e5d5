// Operations > Blockmodeling* > Random Start and Optimize Partition: the checks of the current network
// and partition, then the 1-mode or the 2-mode blockmodeling window for the network.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace blockmodelmenu {

// Adds the two items at the top of Operations > Blockmodeling*.
void WireBlockmodelMenu(Program& p, MainWindow& w);
void Random3Click(Program& p);
void Partition5Click(Program& p);

}  // namespace blockmodelmenu
}  // namespace tulvo
