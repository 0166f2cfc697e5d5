// Selections of class, cluster, relation or time numbers typed as lists of numbers and ranges, such as
// [1-3,6,10-15] or the time intervals [1-5,7-*] of temporal networks. A list is parsed once and then
// tested for each vertex, line or class.
#pragma once

#include <climits>
#include <string_view>
#include <vector>

namespace tulvo {

// One closed interval; high = INT_MAX stands for an open end. Empty intervals (low > high) are kept.
struct RangeItem {
  int low;
  int high;
  bool operator==(const RangeItem&) const = default;
};

// Items in the order in which they were written, overlaps included.
using RangeList = std::vector<RangeItem>;

constexpr int kOpenRangeEnd = INT_MAX;

// Parses the bracketed text from its first "[" on, one item per element, elements separated by "," or
// "/": a number n gives n..n, a-b gives a..b, a-* gives a..open, from-b gives b..open. Blanks inside
// elements are left out; parts that are not integers count as 0; text after the closing "]" is ignored;
// without a "[" the list is empty. The list is emptied first.
void ParseRangeList(std::string_view text, RangeList& list);
// Appends one item at the end of the list.
void AppendRange(RangeList& list, int low, int high);
// True when some item has low <= x <= high.
bool InRangeList(int x, const RangeList& list);
// Frees every item; the list is empty afterwards.
void FreeRangeList(RangeList& list);

}  // namespace tulvo
