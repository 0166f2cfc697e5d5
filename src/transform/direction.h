// Transforms that change the direction or the kind of lines of one network, and the copy with added
// vertices (Net > Transform > Transpose, Edges->Arcs, Arcs->Edges, Bidirected Arcs -> Arc, Add >
// Vertices). Each receives the network variable (in practice the current network itself) and, where it
// has one, the make-new flag: with it the network is first copied and the copy, which becomes current, is
// changed; without it the network is changed in place. Each titles its result and logs its macro line.
#pragma once

namespace tulvo {

class Program;
struct Network;

// TRAN: every arc turned round (loops too); edges stay.
void TransposeNetwork(Program& p, Network*& net, bool makeNew);
// TRAN2M: always a new network whose rows are the old columns and whose columns are the old rows, every
// arc turned round; the vertex records are shared.
void TransposeTwoModeNetwork(Program& p, Network*& net);
// ETOA: every edge becomes the arc from its smaller to its larger end plus the opposite arc (a loop edge
// two loop arcs).
void EdgesToArcs(Program& p, Network*& net, bool makeNew);
// ATOE: every arc becomes an edge; opposite arcs become two parallel edges.
void ArcsToEdges(Program& p, Network*& net, bool makeNew);

// Ways of putting together the values of two opposite arcs.
enum BidirectedMode { BidirectedSum = 1, BidirectedMin = 2, BidirectedMax = 3 };
// BATOESUM, BATOEMIN, BATOEMAX: each pair of opposite arcs becomes one edge with the sum, the smaller or
// the larger of the two values; arcs without a partner stay. In a report block of its own; the macro
// line only with `log`.
void BidirectedArcsToEdges(Program& p, Network*& net, bool makeNew, int mode, bool log);
// BATOAMAX (mode 1) or BATOAMIN (any other mode): of two opposite arcs the one with the larger (smaller)
// value stays; with equal values one edge of that value. Refuses, with "Remove multiple lines first!"
// and nothing changed, a network in which two lines leave a vertex towards the same neighbour.
bool BidirectedArcsToOneArc(Program& p, Network*& net, bool makeNew, int mode);
// NCOPY: a new network of n + m vertices with every line; vertices 1..n get records of their own, the m
// added ones default records. Refuses a negative m, and an m the program cannot hold, with a warning.
bool CopyNetworkAddVertices(Program& p, Network*& net, int m);

}  // namespace tulvo
