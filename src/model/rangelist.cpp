#include "model/rangelist.h"

#include <string>

#include "model/text.h"

namespace tulvo {

namespace {

// Reads the characters after `from` up to the first of `stops` (or the end), leaving out blanks; returns
// the index of the stopping character (the length at the end).
size_t ReadPart(std::string_view text, size_t from, std::string_view stops, std::string& part) {
  part.clear();
  size_t i = from;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (stops.find(c) != std::string_view::npos) break;
    if (c != ' ') part += c;
  }
  return i;
}

}  // namespace

void ParseRangeList(std::string_view text, RangeList& list) {
  list.clear();
  size_t current = text.find('[');
  if (current == std::string_view::npos) return;
  std::string a, b;
  while (current + 1 < text.size() && text[current] != ']') {
    size_t stop = ReadPart(text, current + 1, ",-/]", a);
    if (stop >= text.size() || text[stop] != '-') {
      int v = TextToInt(a);
      AppendRange(list, v, v);
      current = stop;
      continue;
    }
    stop = ReadPart(text, stop + 1, ",/]", b);
    if (a.compare(0, 4, "from") == 0) AppendRange(list, TextToInt(b), kOpenRangeEnd);
    else if (b.find('*') != std::string::npos) AppendRange(list, TextToInt(a), kOpenRangeEnd);
    else AppendRange(list, TextToInt(a), TextToInt(b));
    current = stop;
  }
}

void AppendRange(RangeList& list, int low, int high) { list.push_back({low, high}); }

bool InRangeList(int x, const RangeList& list) {
  for (const RangeItem& item : list)
    if (item.low <= x && x <= item.high) return true;
  return false;
}

void FreeRangeList(RangeList& list) { RangeList().swap(list); }

}  // namespace tulvo
