// Hubs and authorities, and the important vertices of 2-mode networks: power iterations over the line
// values of the current network, with the top vertices of each kind marked in a partition.
#pragma once

#include <cstdint>
#include <vector>

namespace tulvo {

class Program;
struct Network;

// weights[from..to] := work[from..to] divided by its Euclidean norm; returns the largest absolute
// change of a weight. A norm of 0 leaves nothing to divide by: the weights become the missing value
// 999999998 and the result is -1.
double NormalizeWeights(const std::vector<double>& work, std::vector<double>& weights, int from, int to);

// marks[from..to] := 0, then `count` times the largest value of from..to (the lowest position among
// equal ones) is marked and set to 0. Missing values (999999998 and above) are never taken.
void MarkTopValues(std::vector<double>& values, int from, int to, int count, std::vector<uint8_t>& marks);

// The iteration itself, for the command and for comparisons: hub and authority weights (1-based) of the
// network, iterated until both change by less than epsilon, or until the interrupt question is answered
// No when ask is set. Returns the number of iterations.
int IterateHubsAuthorities(Program& p, const Network& net, double epsilon, bool ask, std::vector<double>& hubs,
                           std::vector<double>& authorities);
// The same for the weights of a 2-mode network (rows 1..rows, columns after them).
int IterateImportantVertices(Program& p, const Network& net, double epsilon, bool ask, std::vector<double>& weights);

// HUBSAUTH: a vector of hub weights, a vector of authority weights (current), a partition of the top
// hubs and authorities (current; 0 neither, 1 authority, 2 both, 3 hub) and, for networks of edges of
// value 1, the eigenvector centralization in CommandResults 1 (else -999999999).
void ComputeHubsAuthorities(Program& p, int hubs, int authorities);

// IMPVERT: a vector of weights and a partition of the top rows (1) and columns (2), both current. False,
// after "Not a 2-Mode network!", when the network has no rows or no columns.
bool ComputeImportantVertices(Program& p, int first, int second);

}  // namespace tulvo
