// Helpers for the tests of the random network generators: a run whose clock seeds the generator with a
// known value, the lines of a network in the order of its list of all lines, and degree counts.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/network.h"
#include "model/reportwindow.h"
#include "network_checks.h"

namespace tulvo::testing {

// An arc (tail, head) or an edge (smaller end, larger end).
struct Ln {
  int a, b;
  bool edge = false;
  bool operator==(const Ln& o) const { return a == o.a && b == o.b && edge == o.edge; }
};
inline std::ostream& operator<<(std::ostream& out, const Ln& l) {
  return out << (l.edge ? "{" : "(") << l.a << (l.edge ? "-" : "->") << l.b << (l.edge ? "}" : ")");
}
inline std::vector<Ln> Arcs(std::initializer_list<std::pair<int, int>> pairs) {
  std::vector<Ln> out;
  for (auto [a, b] : pairs) out.push_back({a, b, false});
  return out;
}
// Edges given in any order of their ends.
inline std::vector<Ln> Edges(std::initializer_list<std::pair<int, int>> pairs) {
  std::vector<Ln> out;
  for (auto [a, b] : pairs) out.push_back({std::min(a, b), std::max(a, b), true});
  return out;
}

inline std::vector<Ln> LinesOf(const Network& net) {
  std::vector<Ln> out;
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.edge) {
      out.push_back({L.i, L.j, true});
    } else {
      int tail, head;
      GetArcEnds(L, tail, head);
      out.push_back({tail, head, false});
    }
  });
  return out;
}

// Every line with mark 1, relation 1, value 1.0 and no label.
inline bool PlainLines(const Network& net) {
  bool plain = true;
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.k != 1 || L.nnum != 1 || L.val != 1.0 || L.opis != 0) plain = false;
  });
  return plain;
}

// Out-degrees (dir 1), in-degrees (0) or degrees (2, a loop counting twice) of vertices 1..n.
inline std::vector<int> Degrees(const Network& net, int dir) {
  std::vector<int> d(size_t(net.dimen) + 1, 0);
  ForEachLine(net, [&](LineRef, const Line& L) {
    int tail = L.i, head = L.j;
    if (!L.edge) GetArcEnds(L, tail, head);
    if (dir != 0 || L.edge) ++d[size_t(tail)];
    if (dir != 1 || L.edge) ++d[size_t(head)];
  });
  return d;
}

// The clock's ticks seed the generator at Randomize; routines that do not reseed continue from the
// seed set here.
struct RandomRun : TestRun {
  RandomRun() {
    clock.ticks = 12345;
    p.random.seed = 12345;
  }
  Network& Net() { return *p.nets.CurrentNetwork; }
  int NetworkCount() const {
    int k = 0;
    for (Network* n = p.nets.NetworkList; n; n = n->nasl) ++k;
    return k;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& b : dialogs.shown) out.push_back(b.kind + ": " + b.text);
    return out;
  }
  const std::vector<std::string>& Report() const { return p.Form4->Memo1.Lines(); }
  std::string LastCommand() const {
    std::vector<std::string> lines = CommandLines(*this);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines.empty() ? "" : lines.back();
  }
};

}  // namespace tulvo::testing
