// The main window's Draw menu: each command checks the objects it draws, sets what the drawing shows and
// paints the current network in the drawing window, then logs the DRAW line.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace drawmenu {

void WireDrawMenu(Program& p, MainWindow& w);

void Draw1Click(Program& p);
void DrawPartition1Click(Program& p);
// Draw-Vector (second false) and Draw-2Vectors (second true).
void DrawNetworkWithVectorCommand(Program& p, bool second);
// Draw-Partition-Vector and Draw-Partition-2Vectors.
void DrawNetworkWithPartitionVectorCommand(Program& p, bool second);
void DrawSelectAll1Click(Program& p);

}  // namespace drawmenu
}  // namespace tulvo
