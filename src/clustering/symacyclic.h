// The symmetric-acyclic decomposition of a network: level by level every pair of opposite arcs becomes
// an edge, the connected components of the edges become clusters and are shrunk to single vertices;
// when no edges are left the strong components (the cycles) are shrunk once more. The chain of shrunk
// networks and component partitions is then read back from the top into a hierarchy whose nodes are the
// shrunk clusters ("#" and the label of the cluster's lowest-numbered vertex) and whose members are the
// vertices of the input network.
//
// The steps are commands of other folders run without their macro lines; every network and partition
// they make stays in its list (per level: the converted network, the edges-only network, the weak
// component partition and the shrunk network; then the strong component partition and possibly one more
// shrunk network).
#pragma once

#include <utility>
#include <vector>

namespace tulvo {

class Program;
struct Network;
struct clu1;

// SYMACIKL on the current network: true when a hierarchy was made (current, logged); false without a
// network, for a network without vertex records (with a message), and when there is nothing to
// decompose (no opposite arcs, no edges, no cycle). Afterwards the current network is the last shrunk
// network (the last converted network on false).
bool DecomposeSymmetricAcyclic(Program& p);

// One partition used by the decomposition and the network whose vertices it partitions.
struct DecompositionLevel {
  clu1* partition;
  Network* network;
};
// Builds, titles and logs the hierarchy of the decomposition of N0 from its last shrunk network and the
// partitions used, first to last.
void BuildSymmetricAcyclicHierarchy(Program& p, const Network& N0, const Network& last,
                                    const std::vector<DecompositionLevel>& levels);

}  // namespace tulvo
