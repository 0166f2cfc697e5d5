// The travelling-salesman order of the current network's vertices: the line values are the distances,
// a local search by exchanges of three tour edges runs from the current permutation and then from
// shuffled tours, and the shortest tour found becomes a new current permutation.
#pragma once

#include <vector>

namespace tulvo {

class Program;

struct TspOptions {
  int repetitions = 1;
  int diagonalValue = 10000;
  int additionalVertices = 0;
  int additionalLineValue = 10000;
  int zeroReplacement = 0;
};

// In its own report block. False, with a message and nothing made, when the current permutation does
// not hold each vertex once, when the number of additional vertices is negative, or when the distance
// matrix of the network and additional vertices does not fit in memory. "Still want to continue?" is
// asked during a long search; No ends it with the shortest tour found so far.
bool RunTravellingSalesman(Program& p, const TspOptions& options);

// The distances: m x m reals, row by row from index 1 (MatrixIndex), for the current network and the
// options (m = vertices + additional vertices); symmetric.
void FillTourDistances(Program& p, const TspOptions& options, std::vector<double>& d, int m);

}  // namespace tulvo
