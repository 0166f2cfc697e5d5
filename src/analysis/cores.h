// Lines counted at vertices and networks peeled into cores: degrees and sums of line values by
// direction, the degree partition with its normalised vector and centralization, the core partition,
// valued cores against a sequence of thresholds, and the counts of neighbours of given colours.
//
// Directions: 0 input, 1 output, 2 all. For a line with tail t and head h (an edge counts both ways),
// input counts at h, output at t, all at both.
#pragma once

#include <string>
#include <vector>

#include "model/partition.h"

namespace tulvo {

class Program;
struct Network;

// "Input ", "Output ", "All " for the directions 0, 1, 2; empty for any other.
std::string DirectionWord(int direction);

// counts[1..n] (resized to n + 1) := the lines at every vertex in the direction, over the list of all
// lines: a loop counts 2 under all (and an edge loop 2 under every direction); any other direction
// counts nothing. True when the network has an arc.
bool CountDegrees(const Network& net, std::vector<int>& counts, int direction);
// The same with the line values in place of 1.
bool SumLineValues(const Network& net, std::vector<double>& sums, int direction);

// DEGC: in its own report block a new current partition of the degrees of the current network, a new
// current vector of the normalised degrees, and the degree centralization (CommandResults 1, or
// -999999999 when it is not computed); partition := the partition.
void ComputeDegreePartition(Program& p, kazclu& partition, int direction);

// The core numbers of the current network by DirectionMode into result[1..n] (resized to n + 1), by
// peeling the vertices level by level (the levels' vertices shared by the threads on a large network);
// returns the largest (0 without vertices). Progress lines go into the open report block. O(n + m) time.
int ComputeCoreNumbers(Program& p, std::vector<int>& result);

// CORE: a new current partition of the core numbers by DirectionMode, in its own report block;
// partition := it. CommandResults 1: the largest core number.
void ComputeCorePartition(Program& p, kazclu& partition);

// VALCORET (fromVector: the thresholds are the values of the current vector) and VALCORES (thresholds
// first, first + step, ...): a new current partition of the threshold class of every vertex, by the sum
// or (useMax) the maximum of the values of its lines in DirectionMode to vertices not yet removed. The
// caller opens the report block. False, with a warning and nothing made, when there are no thresholds or
// the step is not above 0 (the rounds would never end).
bool ComputeValuedCorePartition(Program& p, bool fromVector, bool useMax, double first, double step);

// DEGCOL: for every member value c of the current cluster, in list order, a new current partition of the
// number of neighbours of colour c (class c of the current partition) of every vertex in the direction.
// False, and nothing made, without a current partition and cluster or when the partition is not of the
// network's size (with a warning); true also for an empty cluster, which makes nothing.
bool CountNeighbourColors(Program& p, int direction);
// counts[1..n] (resized to n + 1) := the neighbours of every vertex whose class in the colouring is c.
void CountNeighboursOfColor(const Network& net, std::vector<int>& counts, const clu1& colouring, int colour,
                            int direction);

}  // namespace tulvo
