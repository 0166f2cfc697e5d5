// Net > Transform > Add (source and sink, sibling edges, default vertex labels) and Sort Lines > Line
// Values: they follow the transform frame (number read first, copy or in place, title, macro line).
#pragma once

namespace tulvo {

class Program;
struct Network;

// ADDSS: a new network with a source n + 1 and a sink n + 2; every vertex without an input line gets an
// arc from the source, every vertex without an output line an arc to the sink, all of the value w.
// False when no arc from the source or none to the sink could be added: the copy is then disposed again
// (its number is not given back) and the variable refers to the head of the network list.
bool AddSourceAndSink(Program& p, Network*& net, double w);
// ADDSIBL1 (direction 1: vertices with a common predecessor) or ADDSIBL0 (a common successor): a new
// network with an edge of value 1 added for every pair of lines at a vertex.
void AddSiblingEdges(Program& p, int direction);
// DEFAULTLAB: every vertex of the current network (of a copy with records of its own) labelled "v" and
// its number.
void SetDefaultVertexLabels(Program& p, bool makeNew);
// SORTLINEASC (order 1) or SORTLINEDESC: the list of all lines of the current network ordered by value;
// lines of equal value keep their order. The lines around each vertex keep theirs.
void SortLinesByValue(Program& p, bool makeNew, int order);

}  // namespace tulvo
