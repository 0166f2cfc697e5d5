// Structural dissimilarities d1 to d6 of vertices (among the members of a cluster, as a new network, or
// for the ends of every line, as line values) and dissimilarities of the ends of every line over a set of
// vectors (Euclidean, Manhattan, Canberra, (1-Cosine)/2), as line values.
#pragma once

#include <vector>

namespace tulvo {

class Core;
struct Network;

// Measures: 1..4 d1..d4 (neighbourhood counts), 5 d5 and 6 d6 (line-value vectors), 7 Euclidean,
// 8 Manhattan, 9 Canberra, 10 (1-Cosine)/2.
inline constexpr int kFirstVectorMeasure = 7, kLastVectorMeasure = 10;

// The dissimilarity of u and v in the network by measure 1..6 in direction 0 In, 1 Out, 2 All (d5 and d6
// always use both directions), computed from scratch; for tests and single pairs.
double PairDissimilarity(const Network& net, int measure, int direction, bool includeVertex, bool normalize,
                         int p, int u, int v);

// DISS: among the members of the current cluster, on the current network, in the direction of
// DirectionMode. The result's vertices are the distinct members in increasing order; the report matrix
// and the lines follow the cluster's order. False (nothing made, nothing logged) without a nonempty
// cluster, or with a member outside 1..n ("Error: Number in cluster larger than dimension of network!").
bool ComputeDissimilarityNetwork(Core& p, int measure, bool undirected, bool includeVertex, bool reportMatrix,
                                 bool normalize, int pp);
// DISSIMLINE: the measure of the two ends of every line as its value, in a copy (makeNew 1) or in the
// current network itself. False without a network or for a measure outside 1..6.
bool ComputeDissimilarityLineValues(Core& p, int measure, bool includeVertex, bool normalize, int pp, int makeNew);
// DISSVEC: over the vectors whose numbers are members of the current cluster. False (nothing changed)
// without a network or a nonempty cluster, for a measure outside 7..10, or when a selected vector's size
// differs from the network's ("All Vectors must be of the same dimension as Network!").
bool ComputeVectorDissimilarities(Core& p, int measure, int makeNew);

}  // namespace tulvo
