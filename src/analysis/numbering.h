// Numberings of the vertices of the current network by traversals, the topological order of an acyclic
// network with the levels of its vertices, and the depth partition.
//
// The numberings open no report block: their callers do.
#pragma once

#include <vector>

#include "model/partition.h"

namespace tulvo {

class Program;
struct Network;

// NUMB: a new current permutation whose entry v is the number vertex v gets in a depth-first (method 1)
// or breadth-first (any other method) traversal that follows arcs forward (connectivity 1, strong) or
// lines both ways (weak), roots taken in increasing order, lines in the order they were added.
void ComputeNumbering(Program& p, int method, int connectivity);

// RCM: a new current permutation whose entry k is the vertex numbered k by the reverse Cuthill-McKee
// order; the first component starts at `start` (1..n), every other component (and the first with 0)
// at a random unnumbered vertex. Reseeds the random generator from the clock.
void ComputeRcmNumbering(Program& p, int start);

// order[1..n] (resized to n + 1, the rest 0) := the vertices in topological order. True when every
// vertex was ordered, that is when the network is acyclic (an edge or a loop makes it cyclic).
bool SortTopologically(const Network& net, std::vector<int>& order);

// levels[1..n] := the number of vertices on the longest path ending in each vertex (sources 1), from an
// order made by SortTopologically; returns the largest level (-999999999 for a network of no vertex).
int ComputeTopologicalLevels(const Network& net, const std::vector<int>& order, std::vector<int>& levels);

// DEP: a new current depth partition (every vertex's level) of the acyclic current network; partition :=
// it. Returns the depth (also CommandResults 1), or 0, making nothing, when the network is not acyclic.
int ComputeDepthPartition(Program& p, kazclu& partition);

}  // namespace tulvo
