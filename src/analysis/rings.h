// Short cycles on every line: the number of 3-rings (triangles) and 4-rings of a chosen kind that each line
// belongs to, written as the line's value.
//
// 3-rings: for every line the sorted line lists of its two ends are merged, walking the shorter list and
// searching ahead in the longer one, so that a line at a vertex of a million lines costs a few steps.
// 4-rings: on a network in which no two lines join the same pair, the rings are counted from the two-paths
// between pairs of vertices, taken from the vertex of highest degree in each ring (the counts do not depend
// on that order). Where lines run in parallel every quadrilateral of joined pairs is found once in the same
// way and its rings counted as a merge of line lists counts them: the lines at the ring's first vertex
// multiplied, the two lists at its far end matched one to one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tulvo {

class Program;
struct Network;

// Kinds of 3-rings: 1 shortcuts, 2 transitive, 3 cyclic, 4 all (transitive and cyclic), 5 undirected.
// Kinds of 4-rings: 1 cyclic, 2 diamond, 3 genealogical, 4 transitive, 5 all, 6 shortcuts, 7 undirected.
const char* ThreeRingWord(int kind);
const char* FourRingWord(int kind);

// The counts of a network whose vertices' lines are sorted by their other ends, by line (indexed by line
// reference; the pool's size). The 4-rings also give their total. `progress` is told the lines done every
// 2,000,000 lines (3-rings) or the vertices done every 200,000 vertices (4-rings).
std::vector<double> ThreeRingCounts(const Network& net, int kind, const std::function<void(uint64_t)>& progress = {});
std::vector<double> FourRingCounts(const Network& net, int kind, uint64_t& total,
                                   const std::function<void(uint64_t)>& progress = {});

// The commands: false, nothing changed, when a line has the wrong kind (after the message) or the kind is
// not one of the list. With makeNew the counts go into a sorted copy, which becomes the current network.
bool CountThreeRings(Program& p, int kind, bool makeNew);
bool CountFourRings(Program& p, int kind, bool makeNew);

}  // namespace tulvo
