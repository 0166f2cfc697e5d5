// Islands: connected sets of vertices that stand out from their surroundings. By line weights, every
// line of a spanning tree inside the set is heavier than every line leaving it; by vertex weights, every
// vertex of the set is heavier than every vertex next to it. Islands whose size lies between a minimum
// and a maximum are numbered 1, 2, ... in a new partition (0 for the other vertices); the simple variants
// accept only islands with one peak.
//
// Both build a merge tree in one pass over the lines (or vertices) by decreasing weight with union-find
// and then cut it from the top down.
#pragma once

#include <cstdint>
#include <vector>

namespace tulvo {

class Program;
struct Network;

// A line's value and its ends i and j.
struct ValuedEnds {
  double val;
  int32_t i, j;
};
// lines[1..m] := the lines of the network by value, largest first, equal values in the order that the
// program's heap sort leaves the list of all lines (the order of SortLinesByValueDesc).
void SortLinesForIslands(const Network& net, std::vector<ValuedEnds>& lines);

// ISLANDSLW: islands by the line values of the current network: a new current partition of the
// islands and a new current vector of their heights (0 outside islands). networkMode 2: nothing more;
// 1: a copy of the network (sharing vertex records) becomes current and keeps only the island lines;
// any other value: the current network itself keeps only them. CommandResults 1: the number of islands.
// A network without lines gives a partition and a vector of zeros.
void ComputeLineIslands(Program& p, int minSize, int maxSize, bool simple, int networkMode);

// ISLANDSVW: islands by the values of the current vector on the current network; a new current
// partition. CommandResults 1: the number of islands. False, with the warning "Network and Vector of
// equal size needed!" and nothing made, without a vector of the network's size.
bool ComputeVertexIslands(Program& p, int minSize, int maxSize, bool simple);

}  // namespace tulvo
