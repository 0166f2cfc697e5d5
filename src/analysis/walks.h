// The lines around every vertex as compact arrays, for the searches of the network analyses.
//
// A search that follows the circular line lists directly waits for memory at every step, because the
// lines of a vertex lie scattered over the pool. These arrays are made once per command: the lists are
// walked for many vertices at a time, so that the waits overlap, and the search then reads the other
// ends of a vertex's lines one after another. The order of each vertex's entries is the order of its walk.
#pragma once

#include <cstdint>
#include <vector>

#include "model/network.h"

namespace tulvo {

// Entries of vertex v: first[v] .. first[v + 1] - 1 (vertices 1..n; first has n + 2 entries).
struct LineWalks {
  std::vector<uint64_t> first;
  std::vector<int32_t> other;  // the other end of the line (the vertex itself for a loop)
  std::vector<LineRef> line;   // the line itself, when it was asked for
  uint64_t Begin(int v) const { return first[size_t(v)]; }
  uint64_t End(int v) const { return first[size_t(v) + 1]; }
};

enum class WalkOrder {
  AtPointer,  // as FirstLineAt / NextLineAt from the list pointer: the newest line, then from the oldest on
  InOrder,    // as FirstLineInOrder / NextLineInOrder: in the order the lines were added
};

// Calls f(line ref, line) for every line of the list of all lines, from its first line.
template <class F>
void ForEachLine(const Network& net, F&& f) {
  if (!net.l) return;
  LineRef e = net.l;
  do {
    e = net.line(e).nextl;
    f(e, net.line(e));
  } while (e != net.l);
}

// The lines of every vertex in the direction (DirIn, DirOut, anything else all; an edge and a loop match
// every direction), in the walk order.
void CollectLineWalks(const Network& net, int dir, WalkOrder order, bool withLines, LineWalks& w);

// The same entries grouped by vertex but in no defined order within a vertex, made from the list of all
// lines without walking the vertex lists: for computations whose result does not depend on the order.
void CollectNeighbours(const Network& net, int dir, LineWalks& w);

}  // namespace tulvo
