// The lines around every vertex as compact arrays, in the order of the walks from each vertex's list
// pointer (newest line first, then from the oldest on), made by several threads where the network is
// laid out as adding lines leaves it.
#pragma once

#include <functional>

#include "analysis/walks.h"

namespace tulvo {

// The same entries as CollectLineWalks(net, dir, WalkOrder::AtPointer, false, w). When the pool holds the
// list of all lines in order and every vertex's list follows that order with its pointer at the last of
// its lines, threads take ranges of the pool and write their entries at their places; otherwise the
// one-thread collection runs.
void CollectWalksAtPointer(const Network& net, int dir, LineWalks& w);

// The entries of CollectNeighbours (the lines of every vertex in the direction, grouped by vertex), made
// by threads from the pool whatever its layout; the order within a vertex is not defined and may differ
// from run to run: for computations whose result does not depend on it.
void CollectNeighboursUnordered(const Network& net, int dir, LineWalks& w);
// The same for the directions out (into outs) and in (into ins) at once.
void CollectOutAndIn(const Network& net, LineWalks& outs, LineWalks& ins);

// Runs task(lo, hi) over [0, count) split into ranges for the threads (one range when the count is
// below `grain`). The ranges do not depend on the thread count beyond where they are cut.
void ForRanges(size_t count, size_t grain, const std::function<void(size_t, size_t)>& task);

}  // namespace tulvo
