// Maximum flow from a source to a sink of the current network by augmenting paths: each augmentation
// follows a path of fewest arcs found by breadth-first search on the residual network. Capacities are 1
// per line or the line values; an edge carries flow either way (it stands for two opposite arcs).
#pragma once

#include <vector>

namespace tulvo {

class Program;
struct Network;

// MAXF (no members): the flow from source to sink; the arcs that carry flow become a new current
// network (source first, sink last), with identify also a new current partition of the network's
// vertices marking its vertices. Report line of the flow into the caller's block, CommandResults 1 the
// flow.
// MAFL (members: the current cluster's members in list order): the flows among all pairs
// of the members, as the lines of a new current network on the distinct members (edges when every line
// of the network is an edge, else arcs). Progress lines into the caller's block.
// False, and nothing made, for a source or sink outside the network, equal source and sink, or a member
// outside the network. On success net refers to the new network.
bool ComputeMaximumFlow(Program& p, Network*& net, int source, int sink, bool unitCapacities, bool identify,
                        const std::vector<int>* members, int clusterNumber);

}  // namespace tulvo
