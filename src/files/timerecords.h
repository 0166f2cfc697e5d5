// Time records of temporal networks: the set of time points at which a vertex or a line is present,
// written at the end of a vertex description or a line label as a bracketed list of intervals
// (" [1-5,7-*]"). The routines here turn the records of a network into interval lists, find intervals
// by their ends and check that a network carries records at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/rangelist.h"

namespace tulvo {

class Core;
struct Network;

// One interval list per vertex (index 1..n, slot 0 empty) or per line (index 0.. in the order of the
// list of all lines from its first line).
using TimeList = std::vector<RangeList>;

// The current network has vertex records, every vertex description holds a "[" and a "]" and so does
// every line label. The first vertex or line without shows "Vertex <i> does not have valid time
// record!" or "Line connecting vertices <i> and <j> does not have valid time record!".
bool CheckNetworkTimeRecords(Core& p);

// The interval lists of the vertex descriptions (empty lists without vertex records).
TimeList BuildVertexTimeLists(const Network& net);
// The interval lists of the line labels, in the order of the list of all lines.
TimeList BuildLineTimeLists(const Network& net);

// The first interval (in list order) whose lower (upper) bound equals t, or null.
const RangeItem* FindIntervalStartingAt(int t, const RangeList& list);
const RangeItem* FindIntervalEndingAt(int t, const RangeList& list);
// Raises m to every lower bound and to every upper bound other than the open end.
void LastFiniteTimePoint(const TimeList& list, int& m);

// The ordinary text of a description or label: the characters before the blank that precedes its first
// "[" (empty when there is no "[").
std::string_view OrdinaryText(std::string_view text);
// The last of the characters ",", "-", "[" (and "]" with closing) in a record's text, or 0 for none:
// "[" or "," open, "-" hidden, "]" closed.
char LastRecordMark(std::string_view text, bool closing);

}  // namespace tulvo
