// Partitions and permutations computed from the current network: the refinement of a partition by the
// strong or weak components of its classes, the influence partition, the bow-tie partition, the layers
// refinement, greedy colourings and the core + degree numbering.
//
// Every routine makes its result with NewPartition (appended, made current), titles it and appends its
// macro line to the session log; the input objects stay unchanged. The callers check the objects and
// open the report blocks.
#pragma once

#include <vector>

namespace tulvo {

class Program;

// NAMEC / SHAPEC: equal vertex labels (or equal description texts) share a class; classes 1..k in
// ascending order of the distinct texts, compared byte by byte as stored (UTF-8), so in code point
// order. Needs vertex data. Opens its own report block.
void MakeVertexLabelsPartition(Program& p, bool descriptions);
// TWOMODEC: 1 for the row vertices, 2 for the others.
void MakeTwoModePartition(Program& p);

// REFINE: every class of the current partition (in increasing class value, only values that occur)
// split into the strong (DirectionMode 1) or weak components that its vertices form among themselves;
// new classes consecutive from 1. Returns the number of classes.
int RefinePartitionByComponents(Program& p);

// INFLUENCE: the classes >= 1 of the current partition spread breadth-first over the vertices of class
// 0 along the lines in DirectionMode (0 in, 1 out, 2 all), the largest classes first.
void MakeInfluencePartition(Program& p);

// GREEDY: depth rounds in which every vertex classified at the start of the round gives its class to
// its unclassified neighbours in DirectionMode, and a classified neighbour of another class takes the
// vertex's whole class into its own (the classes merge under the neighbour's number).
void MakeGreedyPartition(Program& p, int depth);

// BOWTIE: 1 the largest strong component, 2 IN, 3 OUT, 4 TUBES, 5 TENDRILS, 0 OTHERS; writes the legend
// into the open report block.
void MakeBowTiePartition(Program& p);

// REFLAY: the layers of the current partition split until no arc joins two vertices of one layer.
// Returns true when some vertex moved ("No change!" otherwise). A cycle of arcs inside a layer could
// never be split: the command is refused with a message and makes nothing (refused := true).
bool RefineLayersPartition(Program& p, bool& refused);

// Colours the entries of `classes` (1..n) that are 0, in the order of order[1..n] (entries outside 1..n
// are passed over), each with the smallest colour not used by a neighbour (any line, any direction).
// Returns the largest class afterwards (at least 1).
int GreedyColoring(Program& p, const std::vector<int>& order, std::vector<int>& classes);

// COLORN: a new current partition, the greedy colouring in the order of the current permutation.
void MakeColoringPartition(Program& p);
// COLORE: checks the current partition as a colouring; true exactly when it made a completed one.
bool CompleteColoringPartition(Program& p);

// NUMBCD: a new current permutation, vertices by core number (all directions), then by the number of
// lines towards equal or higher cores, both descending.
void MakeCoreDegreeNumbering(Program& p);

}  // namespace tulvo
