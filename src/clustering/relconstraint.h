// Hierarchical clustering under a relational constraint: only clusters joined by a line of the current
// network merge. The line values are the dissimilarities; merges go by reciprocal nearest neighbours
// along a nearest-neighbour chain, and after each merge the lines of the two clusters pass to the new
// cluster, their values combined by Minimum, Maximum or Average and, in a directed network, kept or
// dropped by the strategy (Strict, Leader, Tolerant).
//
// The result is a tree over 2n - 1 nodes (vertices 1..n, clusters n + 1.. in order of creation): a tree
// partition (the parent of every node, 0 for a root and for numbers never used), a heights vector, a
// sizes vector and a permutation of the vertices in the order in which they were merged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tulvo {

class Core;

inline constexpr int kConstraintMinimum = 1, kConstraintMaximum = 2, kConstraintAverage = 3;
inline constexpr int kStrategyStrict = 1, kStrategyLeader = 2, kStrategyTolerant = 3;

// "[Max/Tolerant]" and its kin.
std::string ConstraintMethodText(int method, int strategy);

// The working lines of one clustering run: a pool of lines with a circular list per node whose entry
// is the newest line, walked as the network's lists are (the newest line, then from the oldest on).
// Lines of an edge have tail < head.
struct ConstraintGraph {
  struct Line {
    int tail = 0, head = 0;
    uint32_t nextTail = 0, nextHead = 0;  // successors in the lists of tail and head
    uint32_t prevTail = 0, prevHead = 0;  // predecessors
    double val = 0;
    int64_t count = 1;  // how many lines of the input network the line stands for (Average)
    bool edge = false, alive = true;
  };
  std::vector<Line> lines{1};      // slot 0 unused
  std::vector<uint32_t> newest;    // per node: the entry of its list, 0 for none
  std::vector<uint32_t> freeList;  // slots of lines unlinked from both ends

  uint32_t Next(uint32_t e, int v) const { return lines[e].tail == v ? lines[e].nextTail : lines[e].nextHead; }
  uint32_t& NextRef(uint32_t e, int v) { return lines[e].tail == v ? lines[e].nextTail : lines[e].nextHead; }
  uint32_t& PrevRef(uint32_t e, int v) { return lines[e].tail == v ? lines[e].prevTail : lines[e].prevHead; }
  int Other(uint32_t e, int v) const { return lines[e].tail == v ? lines[e].head : lines[e].tail; }
};

// A line from a to b (an edge when the flag is set) with that count and value, linked into the lists of
// a and b as their newest line.
uint32_t LinkLineAtEnds(ConstraintGraph& g, int a, int b, int64_t count, double value, bool edge);
// Removes a line that is no longer alive from the lists of both its ends; the others keep their order
// and a list whose entry it was gets the newest remaining line as its entry. Its slot becomes free.
void UnlinkDeadLine(ConstraintGraph& g, uint32_t e);
// The first line at v (in list order from the entry) that is an edge v-w (edge) or an arc v->w
// (forward) or w->v.
uint32_t FindConstraintLine(const ConstraintGraph& g, int v, int w, bool forward, bool edge);

// RELCONSTRAINT on the current network (every line an edge when undirected, else every line an arc).
// Makes, in this order, the tree partition (current), the heights vector, the permutation (current) and
// the sizes vector (current), and logs its line. Refuses, with a message and nothing made, without a
// network with lines, with a loop, with a line of the other kind, or with a method or strategy outside
// 1..3.
bool ClusterWithRelationalConstraint(Core& p, bool undirected, int method, int strategy);

}  // namespace tulvo
