// Hierarchy > Make Network: the current hierarchy as a network of its nodes (an arc from each node's
// parent to it) and, with units, of the member units of the nodes shown (an arc from the node to each).
#pragma once

namespace tulvo {

class Program;
struct Network;

// HIERNET and HIERNETUL: a new current network from the current hierarchy. The children and members of
// Close and Cut nodes are left out. With useLabels the members are labelled from the labels network
// (their number when it has no such vertex). Every node's row field gets its vertex number.
void MakeNetworkFromHierarchy(Program& p, bool units, bool useLabels, const Network* labels);

}  // namespace tulvo
