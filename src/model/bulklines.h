// Building the lines of a new network in bulk, on several threads: the pool is filled in ranges and every
// vertex's list is linked in the order of the list of all lines, which is what adding the same lines one
// by one with AddLine to a network without lines gives.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "model/network.h"

namespace tulvo {

// Below this many lines the one-by-one way is as fast.
inline constexpr size_t kBulkLinesMin = size_t(1) << 16;

// The lines of the network in the order of its list of all lines. Empty when that order is the pool's
// own (no free slot, line e followed by e + 1): then the k-th line is line k + 1.
std::vector<LineRef> LinesInListOrder(const Network& net);

// Whether FillLinesInBulk may fill the network: it has no line and no slot of the pool was ever used,
// and there are enough lines and threads to gain from it.
bool CanFillLinesInBulk(const Network& net, size_t count);

// Appends count lines to a network for which CanFillLinesInBulk holds, as lines 1..count of the list of
// all lines. fill(lo, hi) writes the fields i, j, smer, edge, k, nnum, val and opis of the lines lo..hi-1
// (line k + 1 for the k-th); it is called for disjoint ranges from several threads at once. The lists of
// all lines and of every vertex are then linked.
void FillLinesInBulk(Network& net, size_t count, const std::function<void(size_t lo, size_t hi)>& fill);

// Links every vertex's list of the pool's lines 1..m, whose fields i and j are set, in the pool's order
// (the order adding them one by one gives), on up to `threads` threads. The list of all lines is the
// caller's.
void LinkPoolInOrder(Network& net, size_t m, int threads);

}  // namespace tulvo
