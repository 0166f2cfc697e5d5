// Network operations driven by the classes of the current partition: removing the lines inside selected
// clusters, between clusters, or between two given clusters; directing the lines from lower to higher
// classes (or the reverse); and the 2-mode network that links each vertex to its cluster.
//
// The four line commands follow the transform frame on the current network (a copy when the make-new
// flag is 1, else in place) and need a partition of the network's size; classes are compared as plain
// integers.
#pragma once

#include <string>

namespace tulvo {

class Program;

// REMLINCLU: the lines whose two ends have the same class, a class of the bracketed list.
void RemoveLinesInsideClusters(Program& p, const std::string& list, int makeNew);
// REMBETWCLU: the lines whose ends have different classes.
void RemoveLinesBetweenClusters(Program& p, int makeNew);
// REMBTW2CLUA (edges false: the arcs from class x to class y) and REMBTW2CLUE (the edges between x and y).
void RemoveLinesBetweenTwoClusters(Program& p, bool edges, int x, int y, int makeNew);
// ETOAINC (increasing) and ETOADEC: every edge becomes two arcs, then the arcs against the order of the
// classes go; with deleteInside also every line inside a class.
void DirectLinesByPartition(Program& p, bool increasing, bool deleteInside, int makeNew);
// PART2MODE and PART2MODENET: a new current 2-mode network of the partition's vertices (rows) and its
// clusters: the classes that occur (existingOnly) or every class value from 0 to the largest. False, with
// a warning and nothing made, for negative classes, or for class values too large to give a vertex each.
bool MakeTwoModeNetworkFromPartition(Program& p, bool existingOnly);

}  // namespace tulvo
