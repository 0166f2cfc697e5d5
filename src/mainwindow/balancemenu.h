// Operations > Balance*: the signed-graph group of the Options window, and its RUN, which checks the
// current network and partition, reads the group and starts one of the five balance runs.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace balancemenu {

// Adds Operations > Balance* and binds the Options window's RUN.
void WireBalanceMenu(Program& p, MainWindow& w);
// Operations > Balance*: the Options window with only the signed-graph group, fitted to the network.
void Balance1Click(Program& p);
// RUN of the signed-graph group.
void RunSignedGraphPartitioning(Program& p);

}  // namespace balancemenu
}  // namespace tulvo
