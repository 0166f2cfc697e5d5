// Partitions made from clusters and a cluster made from a partition over a cluster's members, and the
// leader partition, which smooths a partition over the network by repeated local averaging.
//
// Each routine appends its result (made current), titles it and writes its macro line; the callers check
// the objects.
#pragma once

#include <string>

#include "model/partition.h"

namespace tulvo {

class Program;

// MPAR: a 0/1 partition of n entries, 1 for the members of the current cluster (members above n are
// passed over). `current` receives it.
void MakePartitionFromCluster(Program& p, kazclu& current, int n);
// Cluster > Make Partition: asks "Dimension of partition" (offering 1); false when cancelled or without a
// current cluster.
bool AskMakePartitionFromCluster(Program& p, kazclu& current);

// BINCLS: 1 for the vertices whose class in the current partition is one of the current cluster's numbers.
void BinarizePartitionByCluster(Program& p);

// CLSADJ: a new current cluster of those members of the current cluster (in their order) whose entry in
// `partition` (entry i for the i-th member) lies in the bracketed range list.
void AdjustClusterToPartition(Program& p, const clu1& partition, const std::string& ranges);

// LEADERC: starting from the current partition, sweeps in random order give every vertex the mean class
// of its neighbours (rounded half to even) until a sweep changes nothing, at most 500 sweeps; classes
// are renumbered from 1 after each sweep and the x coordinates show them in columns. Opens its own
// report block.
void ComputeLeaderPartition(Program& p);

}  // namespace tulvo
