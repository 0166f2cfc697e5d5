// Cutting a network down to some of its vertices (by the classes of a partition, by the current cluster,
// by a list of vertices to remove, or into a 2-mode network of two lists of classes), reordering its
// vertices by a permutation, and adding arcs between a vertex and the members of a cluster. Kept vertices
// are renumbered 1, 2, ... in the order of their old numbers and keep their vertex records (shared);
// lines between kept vertices stay in their order, all others go.
//
// Lists are the bracketed range lists of the dialogs ("[1-3,6]"), written into titles and macro lines as
// they were typed.
#pragma once

#include <string>

#include "model/partition.h"

namespace tulvo {

class Program;
struct Network;

// EXT: the vertices of the network in the slot whose class in the partition lies in the list, as a new
// network (makeNew) or in place; a new partition of the kept vertices' classes becomes current. The slot
// gets the result. False, with a warning, when the partition's size differs from the network's.
bool ExtractSubnetwork(Program& p, Network*& slot, kazclu& partition, const std::string& list, bool makeNew);
// EXTS: the members of the current cluster (new network when makeNew). False, and nothing changed, when a
// member lies outside 1..n or there is no cluster.
bool ExtractSubnetworkByCluster(Program& p, Network*& slot, bool makeNew);
// REMVERT on the current network: the listed vertices go (numbers above n are ignored); the new partition
// (current) is 1 for the kept and 0 for the removed vertices over the old numbering.
void RemoveSelectedVertices(Program& p, const std::string& list, bool makeNew);
// EXT2M: a new 2-mode network whose rows are the vertices of the current network whose class lies in
// `rows` and whose columns those whose class lies in `cols` (a vertex may be both); the lines from a row
// to a column (or from a column to a row) stay. A new partition (current) of the rows' classes, then the
// columns'. False, with a warning, when the partition's size differs from the network's.
bool ExtractTwoModeNetwork(Program& p, const std::string& rows, const std::string& cols);
// REOR: a new network whose vertex i is old vertex P(i) of the current permutation P. False, with
// "Cannot Reorder!" and nothing made, unless P holds each of 1..n exactly once.
bool ReorderNetwork(Program& p, Network*& slot);
// VERTCLUST (toCluster) and CLUSTVERT: a copy of the current network with an arc from v to every member
// of the current cluster, or from every member to v (members outside 1..n are passed over). False, with a
// warning and nothing made, for a vertex outside 1..n or without a cluster.
bool AddArcsVertexCluster(Program& p, int v, bool toCluster);

}  // namespace tulvo
