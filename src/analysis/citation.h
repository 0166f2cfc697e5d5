// Citation weights of an acyclic network: how many of the search paths from its start vertices (no
// in-arcs) to its end vertices (no out-arcs) pass through each arc and each vertex, counted as Search Path
// Count (SPC), Search Path Link Count (SPLC) or Search Path Node Pair (SPNP), with one of four
// normalisations; and the main path, which follows the heaviest arcs from the start vertices on.
//
// Path counts grow with the depth of the network much faster than 64 bits allow; they are kept in
// extended precision (exact up to 2^64, a relative error of 1e-19 beyond), and a count beyond even that
// range is refused.
#pragma once

#include <vector>

namespace tulvo {

class Program;
struct Network;

// Methods 0 SPC, 1 SPLC, 2 SPNP; normalisations 0 flow, 1 logarithmic, 2 none, 3 maximum.
const char* CitationMethodText(int method);
const char* CitationSuffix(int normalisation);

// The forward and backward counts F and B of every vertex (1-based) and the total T of an acyclic network
// whose topological order is `order`. False when a count leaves the range.
bool CountSearchPaths(const Network& net, const std::vector<int>& order, int method, std::vector<long double>& F,
                      std::vector<long double>& B, long double& T);

enum class CitationResult { Done, NotAcyclic, TooManyPaths };

// The command on the current network, inside the caller's report block: with makeCopy the weights go into
// a copy of the network (which becomes current), else into the network itself; then the weights vector,
// the main-path partition and the main-path network (appended, not current). NotAcyclic and TooManyPaths
// make nothing; TooManyPaths has shown its message, NotAcyclic is the caller's to show.
CitationResult ComputeCitationWeights(Program& p, int method, int normalisation, bool makeCopy);

}  // namespace tulvo
