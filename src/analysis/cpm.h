// The critical path method: an acyclic network read as a project plan, its vertices the states and its
// arcs the activities, of length the line value (or 1, and 0 for a value not above 0.0001, when the
// values are forgotten). For every state the earliest possible and the latest feasible time of coming
// into it; for every activity its free and total delay; the activities without delay and their states
// form the critical path.
#pragma once

#include <vector>

namespace tulvo {

class Program;
struct Network;

// The earliest times E and latest times L (1-based, n + 1 entries) and the project length T; false
// when the network is not acyclic (an edge or a loop makes it cyclic).
bool ComputeEventTimes(const Network& net, bool useValues, std::vector<double>& E, std::vector<double>& L,
                       double& T);

// CPM: unless criticalOnly, two copies of the network holding the free and the total delays of the
// activities as line values, and the earliest and latest times (vectors with values used, partitions
// otherwise); always the critical-path network (which becomes current; net refers to it) and the
// partition of the critical states. CommandResults 1 the project length (unless criticalOnly). Writes
// into the caller's report block; false, and nothing made, when the network is not acyclic.
bool ComputeCriticalPath(Program& p, Network*& net, bool useValues, bool criticalOnly);

}  // namespace tulvo
