// Cores of 2-mode networks: the largest set of vertices in which every row vertex has at least k1 lines
// (or a sum of line values of at least a) and every column vertex at least k2 lines (at least b) to
// members. Rows are vertices 1..dimen2 of the current network, columns the others.
//
// The peel goes over the vertices in passes by vertex number and removes every vertex below its
// threshold, a removal lowering the later vertices of the same pass at once; passes repeat until one
// removes nothing. Only the vertices that fell below their threshold are visited: those after the
// current position in this pass, the others in the next, each pass in order of vertex number.
#pragma once

#include <vector>

namespace tulvo {

class Program;

// deg[1..n] (resized to n + 1) := the degrees of the current network (all lines, a loop twice), peeled
// with (k1, k2): a removed vertex holds -1, a vertex still present its remaining degree. Returns the
// number of passes, the last one (which removed nothing) included.
int PeelTwoModeCore(Program& p, std::vector<int>& deg, int k1, int k2);
// The same with the sums of line values against a (rows) and b (columns); core[1..n] := 1 for the
// vertices of the core, 0 for the others.
int PeelTwoModeValuedCore(Program& p, std::vector<int>& core, double a, double b);

// CORE2M: a new current partition of the (k1, k2)-core (1 in the core, 0 outside), in its report block.
void ComputeTwoModeCores(Program& p, int k1, int k2);
// CORE2MS: a new current partition of the valued core with minimum sums a and b.
void ComputeTwoModeValuedCores(Program& p, double a, double b);
// CORE2MOVER: a report table of the cores for k2 rising from its start value, for k1 rising from its
// start value; makes no object (temporary subnetworks are disposed of, their numbers given back).
void ReviewTwoModeCores(Program& p, int k1, int k2);
// CORE2MBORDER: the border of the nonempty cores as a report table and four new vectors (k1, k2, #Rows,
// #Cols, one entry per border record); the #Cols vector is current.
void ComputeTwoModeCoreBorder(Program& p);

}  // namespace tulvo
