// Random network generators: by out-degree range and by number of arcs, Bernoulli/Poisson networks of
// seven kinds, scale-free and small-world networks, and networks whose degrees are the classes of
// partitions. Each generator makes a new network at the end of the network list, which becomes the
// current network, titles it and writes its macro line; the prompting routines ask the parameters with
// the given values as defaults and then run the generator. Draws come from the run's one generator
// (Core::random), in the order each routine lists; some reseed it from the clock first.
//
// Sizes that cannot end, cannot fit in memory or make no sense (negative counts, a probability of 1 or
// more, an average degree of 0) are refused with a message before anything is made.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "toolkit/components.h"

namespace tulvo {

class Program;
struct Network;
struct clu1;

// ---- the vertex set of generated networks

// Vertex i of 1..n: label "v<i>", on the circle of radius 0.4 around (0.5, 0.5) in order, z 0.5, no
// further values; all vertices share one description cell holding the empty text.
void MakeGeneratedVertices(Network& net, int n);
// The same set with every vertex at x = y = 0.
void MakeGeneratedVerticesAtOrigin(Network& net, int n);

// The default number of vertices of the prompts: the size of the current network, else of the current
// partition, permutation or vector, else n.
int DefaultVertexCount(Program& p, int n);

// ---- by out-degree range and by number of arcs

// Asks "How many vertices", "Min number of arcs from vertex ", "Max number of arcs from vertex " (again
// while max < min) and, when min or max is above 0, "Network without multiple lines?"; false on Cancel.
bool AskRandomByOutDegree(Program& p, int n, int min, int max);
// Every vertex gets min + Random(max - min + 1) arcs to uniformly drawn other vertices; simple: no two
// arcs with the same tail and head. Reseeds the generator.
bool GenerateRandomByOutDegree(Program& p, int n, int min, int max, bool simple);
// Asks "How many vertices", "How many arcs " and, when m > 0, "Network without multiple lines?".
bool AskRandomByArcCount(Program& p, int n, int m);
// m arcs between uniformly drawn pairs of distinct vertices; simple: no pair twice. Reseeds.
bool GenerateRandomByArcCount(Program& p, int n, int m, bool simple);

// ---- Bernoulli/Poisson networks

// Kinds: 1 undirected, 2 directed, 3 acyclic, 4 bipartite undirected, 5 bipartite directed, 6 acyclic
// bipartite, 7 2-mode; c is the size of the first subset (vertices 1..c) of kinds 4 to 7.
bool AskBernoulliRandomNetwork(Program& p, int n, double d, int kind, int c);
// Every candidate pair becomes a line with one probability, found by geometric skipping over the pair
// numbers; kinds 4 to 7 also make the partition into the two subsets. Reseeds.
bool GenerateBernoulliRandomNetwork(Program& p, int n, double d, int kind, int c);

// ---- scale-free networks

// kind 1 directed, 2 undirected, 3 acyclic; mode 1 free adding, 2 every grown line starts at the newest
// vertex; nv and nl the limits of vertices and lines (999999999 for none). Up to 100 attempts, then
// "Generation not successful!". Continues the generator's sequence.
bool GenerateScaleFreeWithRetries(Program& p, int kind, int mode, int nv, int nl, int n0, double avg,
                                  double p0, double alpha, double beta);

// ---- small-world networks

bool AskSmallWorldNetwork(Program& p, int n, int k, double prob);
// The ring of n vertices, each joined to its k next ones, where each ring edge is replaced with
// probability prob by an edge between a pair not yet joined. Reseeds. False only when refused.
bool GenerateSmallWorldNetwork(Program& p, int n, int k, double prob);
// The pair (row, col), col < row, at 0-based position a of the lower triangle taken row by row:
// (2,1), (3,1), (3,2), (4,1), ... Exact for every position below 2^62.
std::pair<int64_t, int64_t> PairFromIndex(int64_t a);

// ---- networks with degrees given by partitions

// The current partition's classes as out-degrees (output) or in-degrees (not output); simple: no multiple
// arcs. Reseeds.
bool MakeRandomNetworkByPartition(Program& p, bool output, bool simple);
// An undirected network with the current partition's classes as degrees, by random pairing of stubs.
// Continues the generator's sequence.
bool MakeRandomUndirectedByPartition(Program& p);
// A directed network with in-degrees from c1 and out-degrees from c2, by random pairing of stubs.
bool MakeRandomDirectedByPartitions(Program& p, clu1& c1, clu1& c2);
// Partitions > Make Random Network: the current partition and the partition titled secondTitle; the new
// network's title is added to the selector.
bool AskMakeRandomDirectedNetwork(Program& p, const std::string& secondTitle, tk::ComboBox& selector);

}  // namespace tulvo
