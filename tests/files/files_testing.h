// Helpers for the network file tests: reading a file written by the test, the lines of a network in the
// order of its list of all lines, the messages shown and the report window's lines.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "files/netread.h"
#include "files/netwrite.h"
#include "fixture.h"
#include "model/network.h"
#include "model/reportwindow.h"

namespace tulvo::testing {

// Lines joined with CR LF, the last one ended too.
inline std::string Text(std::initializer_list<std::string> lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

inline bool ReadNet(TestRun& t, const std::string& name, const std::string& content) {
  WriteFile(t.dir / name, content);
  uint8_t format = 0;
  int rows = 0;
  return ReadNetworkFile(t.p, t.dir / name, format, rows, true);
}

struct LineData {
  int from, to;  // tail and head of an arc, smaller end first for an edge
  bool edge;
  double value;
  int relation;
  std::string label;
  bool operator==(const LineData& o) const {
    return from == o.from && to == o.to && edge == o.edge && value == o.value && relation == o.relation &&
           label == o.label;
  }
};

inline std::ostream& operator<<(std::ostream& os, const LineData& d) {
  return os << "{" << d.from << (d.edge ? "--" : "->") << d.to << " " << d.value << " r" << d.relation << " '"
            << d.label << "'}";
}

inline std::vector<LineData> LinesOf(const Network& net) {
  std::vector<LineData> out;
  if (!net.l) return out;
  LineRef e = net.l;
  do {
    e = net.line(e).nextl;
    const Line& L = net.line(e);
    int a = L.i, b = L.j;
    if (!L.edge && !L.smer) std::swap(a, b);
    out.push_back({a, b, L.edge, L.val, L.nnum, net.LineLabel(e)});
  } while (e != net.l && out.size() <= net.LineCount());
  return out;
}

// Messages shown (warnings and information boxes), in order.
inline std::vector<std::string> Messages(const TestRun& t) {
  std::vector<std::string> out;
  for (const auto& b : t.dialogs.shown)
    if (b.kind == "Warning" || b.kind == "Information") out.push_back(b.text);
  return out;
}

inline std::vector<std::string> ReportLines(const TestRun& t) { return t.p.Form4->Memo1.Lines(); }

inline bool ReportHas(const TestRun& t, const std::string& line) {
  for (const auto& l : ReportLines(t))
    if (l == line) return true;
  return false;
}

inline int NetworkCount(const TestRun& t) {
  int k = 0;
  for (const Network* n = t.p.nets.NetworkList; n; n = n->nasl) ++k;
  return k;
}

inline const Vertex& V(const TestRun& t, int v) { return *t.p.nets.CurrentNetwork->vd[size_t(v)]; }

}  // namespace tulvo::testing
