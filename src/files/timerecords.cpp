/*
 * Reads the time records kept in square brackets within vertex descriptions and line labels. The
 * records are checked for brackets, parsed into interval lists by vertex number or in line order,
 * and searched for starts, ends and the last finite point. Two text helpers split a label from its
 * record and find the mark a record stopped at.
 */
#include "files/timerecords.h"

#include "model/core.h"
#include "model/prompts.h"
#include "model/text.h"

namespace tulvo {

namespace {

// Gives an empty view where there is no vertex record or no description; otherwise the view
// borrows the network's text.
std::string_view DescriptionOf(const Network& net, int v) {
  const VertexRef& rec = net.vd[size_t(v)];
  if (!rec || !rec->opis) return {};
  return rec->opis->text;
}

bool HasBrackets(std::string_view s) {
  return s.find('[') != std::string_view::npos && s.find(']') != std::string_view::npos;
}

}  // namespace

bool CheckNetworkTimeRecords(Core& p) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  for (int v = 1; v <= net->dimen; ++v) {
    if (!HasBrackets(DescriptionOf(*net, v))) {
      ShowWarning(p.dialogs, "Vertex " + IntToText(v) + " does not have valid time record!");
      return false;
    }
  }
  if (!net->l) return true;
  bool ok = true;
  int fi = 0, fj = 0;
  ForEachLine(*net, [&](LineRef e, const Line& L) {
    // The visit goes on after a failure, so ok keeps the first bad line for the message.
    if (ok && !HasBrackets(net->LineLabel(e))) {
      ok = false;
      fi = L.i;
      fj = L.j;
    }
  });
  if (!ok)
    ShowWarning(p.dialogs, "Line connecting vertices " + IntToText(fi) + " and " + IntToText(fj) +
                               " does not have valid time record!");
  return ok;
}

TimeList BuildVertexTimeLists(const Network& net) {
  // Place 0 stays empty so that vertex numbers index directly.
  TimeList out(size_t(std::max(net.dimen, 0)) + 1);
  if (!net.HasVertexData()) return out;
  for (int v = 1; v <= net.dimen; ++v) ParseRangeList(DescriptionOf(net, v), out[size_t(v)]);
  return out;
}

TimeList BuildLineTimeLists(const Network& net) {
  TimeList out;
  out.reserve(net.LineCount());
  ForEachLine(net, [&](LineRef e, const Line&) {
    out.emplace_back();
    ParseRangeList(net.LineLabel(e), out.back());
  });
  return out;
}

const RangeItem* FindIntervalStartingAt(int t, const RangeList& list) {
  for (const RangeItem& r : list)
    if (r.low == t) return &r;
  return nullptr;
}

const RangeItem* FindIntervalEndingAt(int t, const RangeList& list) {
  for (const RangeItem& r : list)
    if (r.high == t) return &r;
  return nullptr;
}

// Raises m and does not reset it, so the caller's starting value acts as a lower bound.
void LastFiniteTimePoint(const TimeList& list, int& m) {
  for (const RangeList& l : list)
    for (const RangeItem& r : l) {
      if (r.low > m) m = r.low;
      if (r.high != kOpenRangeEnd && r.high > m) m = r.high;
    }
}

std::string_view OrdinaryText(std::string_view text) {
  const size_t b = text.find('[');
  if (b == std::string_view::npos) return {};
  // Drops the blank before the bracket: "Ann [1-3]" gives "Ann", and "[1-3]" gives nothing.
  return text.substr(0, b == 0 ? 0 : b - 1);
}

// Searches from the end: "Ann [1-3,6" gives ",", while "Ann [1-3]" gives "]" with closing and "-"
// without.
char LastRecordMark(std::string_view text, bool closing) {
  for (size_t k = text.size(); k-- > 0;) {
    const char c = text[k];
    if (c == ',' || c == '-' || c == '[' || (closing && c == ']')) return c;
  }
  return 0;
}

}  // namespace tulvo
