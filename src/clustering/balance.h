// Balance partitioning of signed networks. Classic balance (positive lines inside clusters, negative
// lines between them) searched by moves and swaps of vertices; the relaxed variants, whose blocks may be
// positive, negative or null, live in relaxedbalance.h. Every run starts from the current partition and
// then from random partitions, and keeps every distinct partition that reaches the best error found.
#pragma once

#include <string>

namespace tulvo {

class Program;
struct Network;
struct clu1;

// No run keeps more than this many partitions with the best error; the report says when more were met.
inline constexpr int kMaxKeptBalanceSolutions = 1000;

// What the runs need of their starting partition, checked before any report block opens: empty when the
// partition can start a run on the network, else the message to show. Every run refuses a partition of
// another size, a class 0, negative classes and missing classes; a 2-mode network also needs its column
// classes above every row class. `fromMacro` also refuses more clusters than vertices (more row clusters
// than rows on a 2-mode network), which no recorded line holds.
std::string BalancePartitionProblem(const Network* net, const clu1* partition, bool fromMacro);

// The classic balance keeps three arrays of k entries and draws a random order of the k classes for every
// vertex it tries to move: empty when they fit into memory, else the message.
std::string ClassicBalanceProblem(const Program& p);

// The classic balance of the current network from the current partition: the result partition and every
// further partition found with the best error are appended to the partition list (the last becomes
// current), the report goes into the open report block, and the BALANCE line into the session log.
// Repetitions below 1 run one repetition.
void RunClassicBalance(Program& p, int repetitions, double alpha, int minSize);

}  // namespace tulvo
