// The triadic census (the triads of a network counted by their 16 isomorphism types, compared with a
// random network of the same density) and the brokerage roles of the vertices (the open two-paths through
// each vertex, classified by the groups of a partition).
//
// Neither enumerates triads one by one. The closed triads come from a listing of the triangles of the
// network read without directions; the triads with two joined pairs from the numbers of each vertex's
// neighbours by the kind of their pair (out, in, mutual), less the closed ones; the triads with one joined
// pair from the vertex degrees and the triangles on each pair; the empty triads by subtraction from the
// number of all triples. The cost is that of the triangle listing, which orders the vertices by degree,
// so that a star of a million leaves costs as little as a million isolated lines.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tulvo {

class Program;
struct Network;
struct clu1;

// Above this many vertices the empty triads are not counted (their number would not fit).
inline constexpr int kTriadCensusVertexLimit = 3500000;

// The census of the 16 types, 1-based (entry 0 unused). A pair counts as joined one way when an arc runs
// that way or an edge joins it; several lines of one pair count once; loops are ignored. With withEmpty
// false (or above the limit) entry 1 stays 0.
std::array<uint64_t, 17> CountTriadTypes(const Network& net, bool withEmpty);

// The five brokerage counts of every vertex (1-based, n + 1 entries) by the groups `groups` (1-based):
// coordinators, itinerant brokers, representatives, gatekeepers, liaisons.
struct BrokerageCounts {
  std::array<std::vector<int64_t>, 5> role;
};
BrokerageCounts CountBrokerageRoles(const Network& net, const std::vector<int>& groups);

// The command: census mode (brokerage false) on the current network, asking "Report with models?" first
// when ask is set; brokerage mode on the current network and partition. Opens and closes its report
// block, makes its vectors or partitions and writes its macro line.
void ComputeTriadicCensus(Program& p, bool brokerage, bool ask, bool withModels);

}  // namespace tulvo
