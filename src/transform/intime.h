// Temporal networks cut into ordinary networks: the network (with the current partition and vector
// restricted to it) at selected time points, at the points where it changes, or over an interval; and
// time records added to an ordinary network from two partitions.
#pragma once

#include <cstdint>

namespace tulvo {

class Program;
struct clu1;

// Asks the first and the last time point (and in time-point mode the step) and generates. False on
// Cancel.
bool AskGenerateNetworksInTime(Program& p, bool withPartition, bool withVector, bool onlyDifferent, bool interval);
// One new network per visited time point (first, first +- step, ... while between first and last), only
// at the points where the network differs from the previous point (onlyDifferent), or one network of
// everything present at some point of first..last (interval). False when the step cannot end the walk.
bool GenerateNetworksInTime(Program& p, bool withPartition, bool withVector, bool onlyDifferent, bool interval,
                            int first, int last, int step);

// Every vertex of the current network gets the record [C1[i]-C2[i]] (C1 the current partition, C2 the
// argument) after its description, every line the record [1-*] after its label. False, with the
// message of the menu command, when the sizes differ.
bool AddTimeIntervalsByPartitions(Program& p, clu1& second);

}  // namespace tulvo
