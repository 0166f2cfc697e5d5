// Distances counted in lines (every line has length 1, whatever its value): the k-neighbours of a vertex
// or of the members of a cluster, the diameter, the distribution of distances, and the matrices of the
// lengths and numbers of shortest paths between all pairs. Each is breadth-first search, one per start
// vertex; a search resets only the vertices it reached, so that many searches on a sparse network cost
// what they reach, not n each.
#pragma once

#include <vector>

namespace tulvo {

class Program;
struct Network;

// NEIG (vertex 1..n): a new current partition of the distances from the vertex along the lines of
// DirectionMode (0 in, 1 out, 2 all), 999999998 for the vertices not reached; with maxDistance > 0 only
// up to it. NEIS (vertex 0 or less): one such partition, or vector with asVectors, per member of the
// current cluster in list order (members outside the network are skipped), with progress lines into the
// caller's block. False, and nothing made, for a vertex outside the network or, with vertex 0, without
// a current cluster.
bool ComputeKNeighbours(Program& p, int vertex, int maxDistance, bool asVectors);

// DIAMETER: the largest finite distance along out lines and a pair of vertices at it, in its own report
// block; CommandResults 1 the diameter (-999999999 when cancelled). Asks before it runs on a network
// above LargeNetworkLimit.
void ComputeDiameter(Program& p);

// DISTRDISTALL / DISTRDISTCLS: a new current vector of the frequencies of the distances 1..D over the
// ordered pairs of vertices (sources: all vertices, or the current cluster's members), the number of
// unreachable pairs, the average distance and the most distant pair reported into the caller's block.
// CommandResults 1 the average (999999998 when no pair is reachable), 2 the largest distance D.
void ComputeDistanceDistribution(Program& p, bool fromCluster);

// GEODES: two new networks on the current network's vertices: the length of a shortest path for every
// ordered pair (999999999 when there is none; the diagonal holds the shortest closed walks), and the
// number of shortest paths for the pairs that have one; the second becomes current. A line counts when
// the values of the lines from one vertex to another do not sum to 0. In its own report block. False,
// with a message and nothing made, for more than 5000 vertices, when memory does not suffice, or when a
// number of shortest paths is too large to be held exactly.
bool ComputeGeodesicsMatrices(Program& p);

// matrix[MatrixIndex(i, k, n)] := the sum of the values of the arcs from i to k and of the edges joining
// i and k (an edge loop twice) of the network; the matrix gets n * n + 1 entries.
void FillLineValueMatrix(const Network& net, std::vector<double>& matrix, int n);

}  // namespace tulvo
