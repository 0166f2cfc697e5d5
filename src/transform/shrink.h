// Shrinking a network by a partition or a hierarchy: every cluster becomes one vertex, the vertices that
// are not shrunk stay as they are, and the lines of the new network are either the source's lines merged
// between the same new ends (mode 0 or more: the minimum number of merged lines that a line of the result
// needs) or the image of a blockmodel (mode -1 .. -10: the block types of blockimage.h).
//
// New vertices: the clusters get 1..k in the order in which their classes first occur along the vertices,
// every unshrunk vertex gets a number of its own after them, in vertex order.
#pragma once

#include <string>
#include <vector>

namespace tulvo {

class Program;
struct Network;
struct hier;

// The minimum density of the degree-density type as titles and macro lines write it: 3 decimals, right
// aligned in 6 characters, for mode -10; empty for any other mode.
std::string ShrinkDensityText(int mode, double density);

// SHR: shrinks the network in the slot (the current network) by the current partition; the vertices of
// class `unshrunk` stay single (with `unshrunk` 0 the vertices of class 0 do). With makePartition a new
// partition of the new vertices becomes current. The slot then holds the new network. False, with a
// warning and nothing made, for a partition of another size, a negative or missing class among the
// classes to shrink, a mode below -10, or a block image too large to hold.
bool ShrinkNetworkByPartition(Program& p, Network*& slot, int mode, double density, int unshrunk,
                              bool makePartition, bool writeMacro);
// SHRH: the same by the current hierarchy (Close nodes shrink their subtrees, Cut nodes too but into
// empty vertices, Border vertices stay single with empty labels). False with "Number in hierarchy to
// big!" when a node holds a vertex above the network's size.
bool ShrinkNetworkByHierarchy(Program& p, Network*& slot, int mode, double density);

}  // namespace tulvo
