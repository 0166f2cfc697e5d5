// Vectors and networks together: vertex values computed from the current network (sums, minima and
// maxima over neighbours or over lines, coordinates, loops, the network's value matrix times a vector),
// and networks changed or made from vectors (coordinates, loops and line values from vectors, lines
// removed by the values of clusters, 2-mode networks of one row or one column).
//
// The routines check what they index with: a vector that does not fit the network is refused with the
// menu's warning and false, so that a macro line cannot read past a vector. Nothing is made then.
#pragma once

#include "model/vector.h"

namespace tulvo {

class Program;

// ---- Vertex values (a new current vector of n values; the network and the vector stay unchanged).

// DirectionMode gives the lines: 0 in, 1 out, 2 all (edges and loops count in every direction).
// neighbours: sums of the current vector's values at the other ends (the vertex itself across a loop);
// otherwise sums of the line values. includeVertex adds the vertex's own value.
bool SumNeighbourValues(Program& p, bool includeVertex, bool neighbours);
// kind "Min" or "Max"; without includeVertex a vertex without neighbours keeps 999999999 (Min) or
// -999999999 (Max); the line variants turn those into 0.
bool MinMaxNeighbourValues(Program& p, bool includeVertex, const std::string& kind, bool neighbours);
// coordinate 1 x, 2 y, 3 z; any other code is refused ("Coordinate must be 1 (x), 2 (y) or 3 (z)!").
bool GetCoordinateVector(Program& p, int coordinate);
// x, y, z and one vector for each further value of vertex 1; a vertex with fewer further values gets
// the missing value 999999998 in the vectors it has no value for.
bool GetAllCoordinateVectors(Program& p);
// W := A^k V, A the value matrix (an edge counts at both ends, an edge loop twice). 2-mode: one row
// value per row vertex from a vector of column values; more than one repetition is refused there.
bool MultiplyNetworkByVector(Program& p, int repetitions);
// The summed values of each vertex's loops.
bool GetLoopsVector(Program& p);

// ---- Networks from vectors (the current vector; for NETVECT two given vectors).

// kind 1 x, 2 y, 3 z, 4 radius lower to higher, 5 radius higher to lower, 6 angle in degrees, 7 angle
// spread over 0..360. With makeNew on a copy with vertex records of its own.
bool PutCoordinateFromVector(Program& p, int kind, bool makeNew);
// A loop with the value at every vertex whose value is not 0.
bool PutLoopsFromVector(Program& p, bool makeNew, bool asEdges);
// Always on a copy: edges split into two arcs, every value times the vector's value of the initial
// vertex (side 1) or of the terminal vertex (any other side).
bool MultiplyLineValuesByVector(Program& p, int side);
// 2-mode, always on a copy: times the row vertex's value (side 1, a vector of r values) or the column
// vertex's (otherwise, n - r values).
bool MultiplyTwoModeLinesByVector(Program& p, int side);
// op 1 sum, 2 difference (absolute for edges), 3 product, 4 quotient of v1 at the initial vertex and v2
// at the terminal vertex.
bool SetLineValuesFromVectors(Program& p, const vec& v1, const vec& v2, int op, bool makeNew);
// Removes the lines inside a cluster c (1..) of the current partition whose value is below V(c) (lower)
// or above it (higher). Classes 0, negative and missing classes keep their lines.
bool RemoveInsideLinesByVector(Program& p, bool makeNew, bool lower);
// A 2-mode network of one row vertex (row) or one column vertex joined by an edge to every vertex of
// positive value.
bool MakeTwoModeNetworkFromVector(Program& p, bool row);

// The highest class of the partition above 0 and below 999999998 (0 when none).
int HighestClusterNumber(const std::vector<int>& classes, int n);

}  // namespace tulvo
