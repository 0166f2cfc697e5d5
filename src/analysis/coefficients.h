// Vertex indices from the neighbourhoods of vertices: the harmonic extension of a vector, centres by
// passing mass to neighbours of higher degree, the diffusion partition of adoption from a seed cluster,
// and the clustering coefficients CC1 and CC2.
#pragma once

#include <cstdint>
#include <vector>

namespace tulvo {

class Program;
struct Network;

// HARMFUNC on the current network, vector (start values), partition (class 1: fixed vertices) and
// permutation (the order of the updates), by DirectionMode: a new current vector. False, after a
// warning and with nothing made, when the objects are missing or of other sizes than the network.
bool ComputeHarmonicFunction(Program& p, bool once, bool oldValues);

// CENTERS: a new current vector of the masses left at the vertices; start and passing mode each 'w'
// (weighted) or 'u'.
void ComputeCenters(Program& p, char startMode, char passingMode);

// DIFFUS on the current network, vector (thresholds) and cluster (the first adopters): a new current
// partition of the step at which every vertex adopts (0: never). False, after a warning and with
// nothing made, when the vector is not of the network's size, the cluster is empty or a member is not
// a vertex.
bool ComputeDiffusionPartition(Program& p);

// The counts of lines among the vertices of the 1-neighbourhood (or, with twoNeighbourhood, of the 1-
// and 2-neighbourhood) of every vertex, an arc counting 1 and an edge 2; counts[1..n]. The network has
// no multiple lines. False when the interrupt question was answered No (ask set).
bool CountNeighbourhoodLines(Program& p, const Network& net, bool twoNeighbourhood, bool ask,
                             std::vector<int64_t>& counts);

// CLUSTCOEFF (twoNeighbourhood false) and CLUSTC2: a partition of the line counts and the vectors CC and
// CC' (current). False, with a message and nothing made, when the network has multiple lines (or CC2
// was interrupted).
bool ComputeClusteringCoefficients(Program& p, bool twoNeighbourhood);

}  // namespace tulvo
