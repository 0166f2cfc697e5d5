// The lines of a network shrunk with a block type (1 Null, 2 Complete, 3 Row-Dominant, 4 Col-Dominant,
// 5 Row-Regular, 6 Col-Regular, 7 Regular, 8 Row-Functional, 9 Col-Functional, 10 Degree Density): one
// arc from cluster A to cluster B when the block of the lines from A's members to B's members is of the
// type, arcs between unshrunk vertices and clusters by the same kind of test on the vertex's own counts,
// and the lines between two unshrunk vertices copied with value 1.
//
// The counts out(v, B) and in(v, B) are kept sparse, per vertex and per cluster it meets, so a network of
// millions of vertices shrunk into many clusters needs memory in proportion to its lines. Only the pairs
// of clusters joined by some line are examined one by one; every other pair has all counts 0 and its
// answer follows from the cluster sizes alone.
#pragma once

#include <vector>

namespace tulvo {

class Core;
struct Network;

struct ShrinkClasses {
  const std::vector<int>& cls;     // 1..n: 0 unshrunk, else the class of a cluster
  const std::vector<int>& newv;    // 1..n: clusters 1..k, unshrunk vertices k+1..N
  const std::vector<int>* border;  // by hierarchy: 1 marks a Border vertex; null by partition
  const std::vector<int>& order;   // the source vertices sorted by new vertex, then by number (0-based)
  const std::vector<int>& start;   // new vertex w's members are order[start[w]..start[w+1]) (1..N+1)
  int k;                           // number of clusters
  int N;                           // number of new vertices
};

// Links every vertex's list of a network whose lines were all appended with AppendUnlinkedLine to a
// network that had none, in the order of the list of all lines (as LinkVertexListsInListOrder does);
// many lines are linked by several threads.
void LinkAppendedLines(Network& net);

// Adds the lines of the block image to the new network (which has none yet); every added arc has mark
// 1, relation 1, value 1 and no label. False, with "Not enough memory!" and no line added, when the types
// that draw an arc for every pair without lines (1, and 10 with a density of 0 or less) would make more
// lines than the program can hold. O(m + n + P log P) for m lines and P pairs of clusters joined by a
// line (P <= m), and N k more (N new vertices, k clusters) for the types 1 and 10 with a density of 0
// or less, whose image holds nearly every pair.
bool BuildBlockImage(Core& p, const Network& source, Network& target, const ShrinkClasses& sc, int type,
                     double density);

}  // namespace tulvo
