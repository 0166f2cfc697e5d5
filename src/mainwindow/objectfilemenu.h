// The File menu on every kind of object: the read and save dialogs of partitions, vectors, permutations,
// clusters and hierarchies with their speed buttons, Network > Edit, the Dispose items, Show Report
// Window, Refresh Objects, the F12 network save of the hidden menu, and the double clicks of the network,
// partition and permutation selectors.
#pragma once

#include "model/partition.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class MainWindow;
class Program;

// Save dialogs of one kind: nothing without a current object of the kind; otherwise the dialog with the
// kind's filter in NetDir, the kind's writer on the chosen name, and NetDir := the chosen directory.
void SavePartitionWithDialog(Program& p, tk::FileDialogSpec& dialog);
void SavePermutationWithDialog(Program& p, tk::FileDialogSpec& dialog);
void SaveClusterWithDialog(Program& p, tk::FileDialogSpec& dialog);
void SaveHierarchyWithDialog(Program& p, tk::FileDialogSpec& dialog);
// Also asks, with a current cluster of members, whether all vectors named by the cluster go as columns.
void SaveVectorWithDialog(Program& p, tk::FileDialogSpec& dialog);

// Partitions and permutations in their view windows; above 1000 vertices only after a Yes.
void ShowPartitionView(Program& p, clu1* partition);
void ShowPermutationView(Program& p, clu1* permutation);

namespace objectfilemenu {
void WireObjectFileMenu(Program& p, MainWindow& w);
}  // namespace objectfilemenu

}  // namespace tulvo
