// Layout information: the closest vertices, the smallest angle between two lines at a vertex, the
// shortest and longest line, the number of crossings and the vertex closest to a line it does not
// belong to. Each finding is one report line and marks its vertices in a new current partition (classes
// 1 to 6). Spatial searches (a sweep along a skew axis, sorting around each vertex, uniform grids) report
// exactly what the all-pairs comparison in the order below reports, ties included.
#pragma once

namespace tulvo {

class Program;

// Sections computed: closest (1), angle (2), lines (3 and 4), crossings (5), toLine (6), all of them with
// all. Needs the current network with vertex records (else nothing happens and false is returned); the
// new partition of the network's size becomes current. Sections 2 to 6 need lines.
bool ReportLayoutInfo(Program& p, bool closest, bool angle, bool lines, bool crossings, bool toLine, bool all);

}  // namespace tulvo
