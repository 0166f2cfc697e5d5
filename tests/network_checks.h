// The soundness of a network's lists, for the tests and the fuzz targets (no test framework needed): the
// list of all lines and every vertex's list are circles through exactly the lines they should hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/network.h"

namespace tulvo::testing {

// What is wrong; empty when nothing is.
using Fault = std::string;

// The list of all lines from its first line (no further than the line count, should the list not close).
inline std::vector<LineRef> AllLines(const Network& net) {
  std::vector<LineRef> out;
  if (!net.l) return out;
  LineRef e = net.l;
  do {
    e = net.line(e).nextl;
    out.push_back(e);
  } while (e != net.l && out.size() <= net.LineCount());
  return out;
}

// Each line once in the list of all lines, its ends within the network (i <= j), an edge with its
// direction flag set, a loop with equal links; each line once in the list of each of its ends (a loop
// once) and in no other list.
inline Fault CheckNetworkLines(const Network& net) {
  const int n = net.dimen;
  if (n < 0 || net.vl.size() < size_t(n) + 1) return "line-list array smaller than the network";
  const size_t pool = net.PoolSize();
  if (net.l >= pool) return "line list tail outside the pool";
  std::vector<uint8_t> inAll(pool, 0), hits(pool, 0);
  std::vector<int> lastVertex(pool, 0);
  uint64_t lines = 0;
  if (net.l != NoLine) {
    LineRef e = net.l;
    do {
      e = net.line(e).nextl;
      if (e == NoLine || e >= pool) return "broken list of all lines";
      if (inAll[e]) return "a line stands twice in the list of all lines";
      inAll[e] = 1;
      const Line& L = net.line(e);
      if (L.i < 1 || L.j > n || L.i > L.j) return "line with an end outside the network";
      if (L.i == L.j && L.nexti != L.nextj) return "loop with unequal links";
      if (L.edge && !L.smer) return "edge without its direction flag";
      if (++lines > net.LineCount()) return "list of all lines longer than the line count";
    } while (e != net.l);
  }
  if (lines != net.LineCount()) return "list of all lines shorter than the line count";
  for (int v = 1; v <= n; ++v) {
    const LineRef start = net.vl[size_t(v)];
    if (start == NoLine) continue;
    LineRef e = start;
    do {
      if (e >= pool || !inAll[e]) return "vertex " + std::to_string(v) + " lists a line that is not in the network";
      const Line& L = net.line(e);
      if (L.i != v && L.j != v) return "line in the list of a vertex it does not touch";
      if (lastVertex[e] == v) return "list of vertex " + std::to_string(v) + " does not close";
      lastVertex[e] = v;
      ++hits[e];
      e = NextAt(net, e, v);
    } while (e != start);
  }
  for (LineRef e = 1; e < pool; ++e)
    if (inAll[e] && hits[e] != (net.line(e).i == net.line(e).j ? 1 : 2)) return "vertex lists miss lines";
  return {};
}

// As CheckNetworkLines, and sizes and vertex records as the network claims them: what a network that
// a command or a reader made whole must satisfy.
inline Fault CheckNetwork(const Network& net) {
  const int n = net.dimen;
  if (n < 0 || net.dimen2 < 0 || net.dimen2 > n) return "network sizes out of range";
  if (net.HasVertexData() && net.vd.size() != size_t(n) + 1) return "vertex array of the wrong size";
  if (net.vl.size() != size_t(n) + 1) return "line-list array of the wrong size";
  if (net.HasVertexData())
    for (int v = 1; v <= n; ++v)
      if (!net.vd[size_t(v)]) return "vertex " + std::to_string(v) + " without a record";
  return CheckNetworkLines(net);
}

}  // namespace tulvo::testing
