// The Info reports: what is in the current network (counts, densities, a ranking of its lines by value),
// its degree-based indices, a frequency table of its line values (which can also recode the values into
// their class numbers), its lines per relation number, the memory of the computer, and summaries of the
// current partition, hierarchy and vector.
//
// The menu items of the main window and the macro lines both call these routines, so they live here,
// below the macro player. Each writes its report into an info block, appends its macro line to the
// session log and leaves its figures in CommandResults for Repeat Last Command.
//
// The frequency tables never keep a counter per possible value: class values reach 999999997 and may be
// negative. The distinct values are sorted and walked in order instead.
#pragma once

#include <string>
#include <vector>

#include "toolkit/platform.h"

namespace tulvo {

class Program;

// The second number that makes ReportNetworkInfo and ReportVectorInfo ask for the ranking themselves.
inline constexpr int kAskRanking = 1000000000;

// Info > Network > General. k: the last rank to list, the highest line values for k > 0, the lowest for
// k < 0, no ranking for 0; s: the first rank. s = kAskRanking asks for both ("Highest/lowest or interval
// of line values"); Cancel ends the command with nothing written. CommandResults 1..6: vertices, arcs,
// edges, density with loops allowed, density without loops (loopless networks only), average degree.
void ReportNetworkInfo(Program& p, int k, int s);

// Info > Network > Indices: the Zagreb, Randic and Platt indices and the index of relinking
// (CommandResults 1).
void ReportNetworkIndices(Program& p);

// Info > Network > Line Values (mode 0), Net > Transform > Line Values > Recode (mode 1, asks whether to
// recode) and the macro line RECODEN (mode 2, recodes). The class answer comes from InputLine when it
// holds one, else it is asked and kept there. makeNew: 1 recodes a copy (the new current network), 0 the
// current network; mode 1 may set it from the question above the large-network limit. True when line
// values were recoded.
bool ReportLineValues(Program& p, int mode, int& makeNew);

// Info > Network > Multiple Relations: arcs, edges and their sum per relation number in use
// (CommandResults 1: the number of rows).
void ReportMultipleRelations(Program& p);

// Info > Memory and the MEMORYSTATUS directive: physical memory, paging file (swap) and virtual address
// space, total and free, with the change of the smaller free amount since the previous report of the run.
// Writes no report block; logs "MEMORYSTATUS".
void ReportMemoryStatus(Program& p);
// The same with the figures given (tests).
void ReportMemoryStatus(Program& p, const tk::MemoryStatus& status);
// x rounded to an integer with the locale's thousands separators, "" for 0 (the pattern "#,###").
std::string FormatThousands(double x);
// FormatThousands padded on the left to 15 characters.
std::string FormatKilobytes(double x);

// Info > Partition (values: the class array of the current partition, 1-based) and Info > Hierarchy
// (values null: the member counts of the children of the current hierarchy's root). count and first:
// the ranking as for ReportNetworkInfo; a minimum frequency below 0 asks for it (and, for a partition,
// for the ranking) first. CommandResults 1 and 2: the lowest and highest value.
void ReportPartitionInfo(Program& p, const std::vector<int>* values, int count, int first, int minFrequency);

// Info > Vector on the current vector's values (1-based): extremes, missing values, a ranking (first =
// kAskRanking asks for it), sum, mean, median, standard deviation, quantiles and a frequency table over
// the classes answered in InputLine (or asked). CommandResults 1..9.
void ReportVectorInfo(Program& p, const std::vector<double>& values, int count, int first);

// The class of x among the boundaries bounds[1..count]: 0 for x <= bounds[1], j for bounds[j] < x <=
// bounds[j + 1], count above them all. A binary search when the boundaries ascend; given in another
// order, the first boundary at or above x decides, as the scan of the shared routine does.
int ValueClassOf(double x, const std::vector<double>& bounds, int count, bool ascending);

}  // namespace tulvo
