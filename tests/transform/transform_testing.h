// Small networks for the transform tests and a readable form of their lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/network.h"
#include "model/text.h"
#include "network_checks.h"
#include "run/program.h"

namespace tulvo::testing {

struct L {
  int a, b;
  bool edge = false;
  double value = 1;
  int relation = 1;
  std::string label = {};
};

// A new current network of n vertices titled "<k>. net (<n>)", lines added in the order given (arcs
// from a to b).
inline Network& MakeNetwork(TestRun& t, int n, const std::vector<L>& lines, int rows = 0) {
  NewCurrentNetwork(t.p.nets, n, rows);
  Network& net = *t.p.nets.CurrentNetwork;
  for (const L& l : lines) AddLine(net, l.a, l.b, 1, l.relation, l.value, l.edge, l.label);
  net.vsebina = IntToText(net.oznaka_tabele) + ". net (" + IntToText(n) + ")";
  return net;
}

// "a->b v" for an arc, "a-b v" for an edge (smaller end first), with the value as the shortest text.
inline std::string Describe(const Network& net, LineRef e) {
  const Line& L = net.line(e);
  int tail, head;
  GetArcEnds(L, tail, head);
  std::string v = RealToText(L.val, 0, 4);
  while (v.find('.') != std::string::npos && (v.back() == '0' || v.back() == '.')) {
    const bool dot = v.back() == '.';
    v.pop_back();
    if (dot) break;
  }
  std::string s = L.edge ? IntToText(L.i) + "-" + IntToText(L.j) : IntToText(tail) + "->" + IntToText(head);
  if (L.nnum != 1) s += " r" + IntToText(L.nnum);
  return s + " " + v;
}

// The lines in the order of the list of all lines.
inline std::vector<std::string> Lines(const Network& net) {
  std::vector<std::string> out;
  ForEachLine(net, [&](LineRef e, const Line&) { out.push_back(Describe(net, e)); });
  return out;
}

// The lines of v in insertion order.
inline std::vector<std::string> LinesAt(const Network& net, int v) {
  std::vector<std::string> out;
  const LineRef start = net.vl[size_t(v)];
  for (LineRef e = FirstLineInOrder(net, start, v, DirAll); e; e = NextLineInOrder(net, start, e, v, DirAll))
    out.push_back(Describe(net, e));
  return out;
}

inline std::vector<std::string> LogLines(TestRun& t) { return CommandLines(t); }

inline std::vector<std::string> Boxes(const TestRun& t) {
  std::vector<std::string> out;
  for (const auto& b : t.dialogs.shown) out.push_back(b.kind + ": " + b.text);
  return out;
}

inline int NetworkCount(const TestRun& t) {
  int c = 0;
  for (const Network* n = t.p.nets.NetworkList; n; n = n->nasl) ++c;
  return c;
}

using S = std::vector<std::string>;

}  // namespace tulvo::testing
