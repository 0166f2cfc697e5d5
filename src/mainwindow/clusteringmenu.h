// Operations > Dissimilarity* (network-based measures d1 to d6 with their option items, vector-based
// measures) and Net > Hierarchical Decomposition > Clustering* (Run, Options): the ask parts (checks,
// prompts, the options read from the check marks) and the showing of the new objects in the selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace clusteringmenu {

// Connects the items to the handlers below and makes the five option items one radio group.
void WireClusteringMenu(Program& p, MainWindow& w);

// The body of every Dissimilarity item: direction 0 In, 1 Out, 2 All; measure 1..10.
void DissimilarityCommand(Program& p, int direction, int measure);
// Clustering* > Run, and what the dissimilarities among cluster members go on to.
void HierarchicalClusteringCommand(Program& p);
// A click on one of the five option items: turns its check mark over (checking one clears the others);
// "Among all linked Vertices only" also hides Undirected and Report Matrix while it is checked.
void ToggleDissimilarityOption(MainWindow& w, int item);

}  // namespace clusteringmenu
}  // namespace tulvo
