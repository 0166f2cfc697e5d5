// The current hierarchy as a dendrogram in EPS (Hierarchy > Export as Dendrogram to EPS, and the H line
// HIERDENDRO): the leaves one below the other at the left, each inner node a bracket at the horizontal
// position of its height, the number written between "[" and "]" in its name.
#pragma once

#include <string>

namespace tulvo {

class Program;
struct hier;
struct vozel;

// Inner nodes get the numbers from this offset on.
inline constexpr int kDendrogramNodeOffset = 10000000;

// Whether some node has three or more children.
bool HasNodeWithThreeChildren(const vozel* root);
// The height of a node: the number after the first "[" of its name (a name without "[" read from its
// start), 0 when there is none.
double DendrogramNodeHeight(const std::string& name);

// Writes the dendrogram of the current hierarchy with the labels (kind 1) or the numbers of the current
// network's vertices; false when nothing was written (the hierarchy is not binary, the file cannot be
// written).
bool ExportDendrogramToEps(Program& p, const std::string& fileName, int kind);

}  // namespace tulvo
