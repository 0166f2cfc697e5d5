// Helpers for the tests of temporal networks: the texts of vertex descriptions and line labels, and the
// lines of a network read from a time-events file in a form that names their records.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/network.h"
#include "transform_testing.h"

namespace tulvo::testing {

inline std::string Description(const Network& net, int v) {
  const VertexRef& rec = net.vd[size_t(v)];
  return rec && rec->opis ? rec->opis->text : std::string();
}

// "<line as Describe> |<label>" in the order of the list of all lines.
inline std::vector<std::string> LabelledLines(const Network& net) {
  std::vector<std::string> out;
  ForEachLine(net, [&](LineRef e, const Line&) { out.push_back(Describe(net, e) + " |" + net.LineLabel(e)); });
  return out;
}

// The menu item of that name anywhere below the item.
inline tk::MenuItem* FindItem(tk::MenuItem& root, const std::string& name) {
  for (const auto& item : root.Items()) {
    if (item->Name() == name) return item.get();
    if (tk::MenuItem* found = FindItem(*item, name)) return found;
  }
  return nullptr;
}

inline std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace tulvo::testing
