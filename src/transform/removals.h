// Net > Transform > Remove: loops, multiple lines (merging their values), all edges or all arcs, lines by
// value, a triangle of the matrix, and all output arcs of each vertex but the k with the lowest or highest
// values. Each follows the transform frame: number read first, copy or in place, lines taken out by mark
// 0 and deleted at once, title, macro line.
#pragma once

namespace tulvo {

class Program;
struct Network;

// DLOOPS (loops) or SIMPLS, SIMPLD, SIMPLMIN, SIMPLMAX, SIMPLSINGLE (modes 1 to 5 of PurgeMode). True
// when some line was deleted. When nothing was deleted from a copy, the copy is disposed again (its
// number is not given back) and the variable refers to the head of the network list: the caller puts
// its network back. In place the macro line is written also when nothing was deleted.
bool RemoveLoopsOrMultipleLines(Program& p, Network*& net, bool makeNew, bool loops, int mode, bool log);
// REMEDG (edges) or REMARC: every edge or every arc goes, loops included; the macro line only with log.
void RemoveAllEdgesOrArcs(Program& p, Network*& net, bool makeNew, bool edges, bool log);
// REMLINL, REMLINH, REMLININT on the current network: with lower = -InfiniteReal the lines below upper
// go, with upper = InfiniteReal those above lower, else those within [lower, upper].
void RemoveLinesByValue(Program& p, bool makeNew, double lower, double upper);
// REMUPPER (upper) or REMLOWER: the arcs from the smaller to the larger number (upper) or the other way
// go; edges and loops stay.
void RemoveTriangle(Program& p, Network*& net, bool makeNew, bool upper);
// REMLINVALVERT on the current network: each vertex keeps the m output arcs of lowest (order 1) or
// highest (order 2) value, with ties also those equal to the m-th; m <= 0 keeps all. Every vertex's
// lines stay sorted by value. False, with nothing changed, when the network has an edge.
bool KeepExtremeLinesAroundVertices(Program& p, bool makeNew, int m, int order, bool ties);

}  // namespace tulvo
