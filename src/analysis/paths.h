// Paths between two vertices of a network: one shortest path, the union of all shortest paths or of all
// walks of limited length, lengths 1 per line or the line values; the marking of the vertices that lie
// on paths from one vertex to another; and the candidate list that the searches take the nearest vertex
// from.
//
// The searches follow the out lines (arcs leaving a vertex and edges) in the FirstLineAt order of every
// vertex; the backward search of all shortest paths follows the in lines.
#pragma once

#include <cstdint>
#include <vector>

#include "model/network.h"

namespace tulvo {

class Program;

// The candidate list of the searches. Without nearest selection it is first-in first-out. With it,
// Take gives the vertex of smallest distance and, among equal distances, the one appended first, which
// is what a scan of the list in order of insertion finds; a four-way heap keyed on (distance, insertion
// number) finds it in log time. A vertex is appended at most once per search; Lowered tells the list
// that the distance of a waiting vertex fell.
class CandidateList {
 public:
  CandidateList(bool nearest, int n);
  // Appends v at distance d; Lowered: the distance of v fell to d (nothing when v is not waiting).
  void Append(int v, double d);
  void Lowered(int v, double d);
  // The next vertex, taken off the list; 0 when the list is empty.
  int Take();
  // Was the vertex ever appended in this search?
  bool Listed(int v) const { return state_[size_t(v)] != 0; }

 private:
  struct Entry {
    double d;
    uint32_t order;
    int32_t v;
    bool operator<(const Entry& o) const { return d != o.d ? d < o.d : order < o.order; }
  };
  void Up(size_t i);
  void Down(size_t i);
  bool nearest_;
  std::vector<uint8_t> state_;  // 0 never listed, 1 waiting, 2 taken
  std::vector<int32_t> pos_;    // a waiting vertex's place in the heap
  uint32_t next_ = 0;
  std::vector<int> fifo_;
  size_t head_ = 0;
  std::vector<Entry> heap_;
};

// A new network (end of the list, next number) of vertices.size() - 1 vertices: vertex k shares the
// record of source vertex vertices[k] (entry 0 unused); the relation labels of the source; no lines.
Network* NewNetworkOnVertices(Program& p, const Network& source, const std::vector<int>& vertices);

// One shortest path from a to b of the network (the searches' routine of the menu and of SHP1N, SHP1C,
// SHPLN, SHPLC): the path becomes a new current network, with identify also a new current partition of
// the network's vertices marking the path. Report line of the distance into the caller's block,
// CommandResults 1 the distance. False (and nothing made) when b cannot be reached from a or a vertex
// lies outside the network; on success net refers to the new network.
bool FindShortestPath(Program& p, Network*& net, int a, int b, bool useValues, bool identify);

// The union of all shortest paths from a to b (maximum 0) or of all walks from a to b of length at most
// the maximum (SHPA1N, SHPA1C, SHPALN, SHPALC). As FindShortestPath otherwise.
bool FindAllShortestPaths(Program& p, Network*& net, int a, int b, bool useValues, bool identify, double maximum);

// marks[1..n] (cleared by the caller) := 1 for the vertices that lie on some path from a to b; true when
// b can be reached from a (else the marks are those of the vertices reachable from a).
bool MarkVerticesOnPaths(const Network& net, std::vector<int>& marks, int a, int b);

}  // namespace tulvo
