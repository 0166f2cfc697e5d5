// Generalized cores: the core number of every vertex for one of twelve vertex functions (numbers of
// lines, sums of line values, largest line values; over input, output or all lines, and the larger of
// input and output). The core at level t is the largest set of vertices in which the function of every
// member, counting only the lines to other members, is at least t.
//
// Vertices are removed one at a time from a binary min-heap on their current values. The functions that
// must look again at a neighbour's remaining lines (the maxima, and the larger of input and output) keep
// per-vertex counters, exact sums and a per-vertex list of lines sorted by value instead of walking the
// neighbour's lines again, so a vertex with a million lines costs no more than its lines.
#pragma once

#include <string>
#include <vector>

namespace tulvo {

class Program;
struct Network;

// The name of function f in titles ("Input Degree" ... "Max(InSum,OutSum)"); empty outside 1..12.
std::string PCoreFunctionName(int f);

// h[1..n] (resized to n + 1) := the generalized core numbers of the network for function f (1..12).
// The ticker is told the progress of the removals (may be null).
class ProgressTicker;
void PeelGeneralizedCores(const Network& net, int f, std::vector<double>& h, ProgressTicker* ticker);

// PCORE: in its report block "Generalized Core" a new current vector of the core numbers of the
// current network for function f; writes "V <vector> PCORE <network> <f> (<n>)". A function number
// outside 1..12 (only a macro line can give one) is refused with a warning and nothing is made.
bool ComputePCores(Program& p, int f);

}  // namespace tulvo
