// Copies of networks, subnetworks induced by sets of vertices, and the tidying of line lists that many
// commands do before they run: removal of loops and of multiple lines, and sorting lines by neighbour.
//
// A vertex map is a 1-based array over the old vertices 1..n (slot 0 unused): entry v is the new number
// of old vertex v, or 0 when v is dropped; kept vertices are numbered 1..m in increasing order of their
// old numbers.
#pragma once

#include <string>
#include <vector>

#include "model/network.h"

namespace tulvo {

class Core;

// The number of row vertices of the subnetwork that keeps the mapped vertices of a 2-mode source: the
// kept rows, or 0 (1-mode) when no row or only rows are kept.
int SubnetworkRows(const Network& source, const std::vector<int>& map);

// With copyLines, adds every source line (in the order of the list of all lines) to the target with both
// ends raised by the offset, the same direction, mark, relation, value, edge flag and label node. With
// vertex data it also copies the relation labels and lets target vertex offset+v share source record v.
void CopyLinesShifted(Networks& nets, const Network& source, Network& target, int offset, bool copyLines);
// A new network (end of the list, next number) with n + k vertices and the source's rows; records of
// vertices 1..n shared, the k added vertices "v<number>" at (0, 0, 0.5) with a description " " of their
// own and as many further values 0 as the source's first vertex has. net then refers to the copy.
void CopyNetwork(Networks& nets, Network*& net, int k, bool copyLines);
// CopyNetwork with lines, then vertices 1..n get records of their own (same label, coordinates and
// description cell, a copy of the further values).
void CopyNetworkWithVertexData(Networks& nets, Network*& net, int k);
// A new network of m vertices and `rows` rows from the source's lines whose two ends are kept by the
// map, renumbered. share: the kept vertices' records are shared; else own records with the old label,
// coordinates and further values and a description of two blanks and the old vertex number.
void CopyInducedSubnetwork(Networks& nets, const Network& source, Network*& target, int m, int rows,
                           const std::vector<int>& map, bool share);
// The order-keeping map of the vertices whose class (classes[1..n]) lies in the bracketed range list;
// m := the number kept.
std::vector<int> MapVerticesByClassRange(const std::vector<int>& classes, int n, const std::string& ranges,
                                         int& m);
// The subnetwork induced by the vertices whose class lies in the bracketed range list ("[1-3,6]").
void ExtractClustersToNetwork(Networks& nets, const Network& source, Network*& target,
                              const std::vector<int>& classes, const std::string& ranges, bool share);
// The same selection applied in place to the current network.
void ExtractClustersInPlace(Networks& nets, const std::vector<int>& classes, const std::string& ranges);
// Drops from the current network the vertices that the map sends to 0, with their lines.
void CompactNetworkByVertexMap(Networks& nets, const std::vector<int>& map, int m, int rows);
// The subnetwork of the current network induced by the given members (a cluster's members in list
// order), sharing vertex records. False, and no network made, when a member lies outside 1..n.
bool BuildClusterSubnetwork(Networks& nets, Network*& target, const std::vector<int>& members, bool copyLines);

// Ways of merging multiple lines.
enum PurgeMode { SumValues = 1, NumberOfLines = 2, MinValue = 3, MaxValue = 4, SingleLine = 5 };

// A line of one vertex to an end not smaller than it, for merging multiple lines: the other end, the
// relation, the position in the vertex's list and the line.
struct ParallelLine {
  int j;
  int rel;
  uint32_t pos;
  LineRef e;
};
// Merges the multiple lines among one vertex's lines by the purge rules: of lines with the same ends and
// relation, the first in list order keeps the merged value (sum, number, min or max by the mode) and the
// later ones of its kind get mark 0; beside an edge, an arc of the same pair gets mark 0 (or the edge,
// when the edge comes later). Sorts the entries. True when a line was marked.
bool MergeParallelLines(Network& net, std::vector<ParallelLine>& lines, int mode);
// Removes loops (loops true) or multiple lines (modes above) in place, in a report block of its own.
// True when any line was removed.
bool PurgeLoopsOrMultipleLines(Core& p, Network*& net, bool loops, int mode);
// Orders every vertex's lines of the current network (a copy of it with copyFlag) by the other end, then
// by relation number (command SORTLINE).
void SortLinesAroundVertices(Core& p, bool copyFlag, bool logFlag, bool titleFlag);

}  // namespace tulvo
