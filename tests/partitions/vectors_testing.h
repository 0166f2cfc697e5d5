// A run with vectors and networks in memory for the tests of the vector commands, their menu items and
// their macro lines.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/netcopy.h"
#include "model/network.h"
#include "model/vector.h"
#include "partitions_testing.h"

namespace tulvo::testing {

using Reals = std::vector<double>;

inline Reals RealValues(const vec& v) { return Reals(v.p.begin() + 1, v.p.begin() + 1 + v.dimen); }

// A line of a test network: arc or edge from a to b with a value.
struct NetLine {
  int a, b;
  bool edge;
  double value;
};

struct VecRun : PartRun {
  // A vector with these values, titled "<n>. vec<n> (size)", made current.
  vec& Vec(const Reals& values) {
    kazvec& cur = p.Vectors.CurrentVector;
    NewVector(p, p.Vectors.VectorList, cur, int(values.size()));
    for (size_t i = 0; i < values.size(); ++i) cur->p[i + 1] = values[i];
    cur->vsebina = IntToText(cur->oznaka_tabele) + ". vec" + IntToText(cur->oznaka_tabele) + " (" +
                   IntToText(cur->dimen) + ")";
    return *cur;
  }
  vec& CurVec() { return *p.Vectors.CurrentVector; }
  // The last line of the session log that is not a report block's "Msg" line.
  std::string LastCommand() {
    std::vector<std::string> l = LoggedLines();
    for (auto it = l.rbegin(); it != l.rend(); ++it)
      if (it->rfind("Msg ", 0) != 0) return *it;
    return {};
  }
  int VectorCount() const {
    int n = 0;
    for (kazvec v = p.Vectors.VectorList; v; v = v->nasl) ++n;
    return n;
  }
  int NetworkCount() const {
    int n = 0;
    for (Network* x = p.nets.NetworkList; x; x = x->nasl) ++n;
    return n;
  }
  // A network of n vertices (rows row vertices) with these lines added in order, made current.
  Network& Net(int n, const std::vector<NetLine>& lines, int rows = 0) {
    Network& net = AddNetwork(n);
    net.dimen2 = rows;
    for (const NetLine& l : lines) AddLine(net, l.a, l.b, 1, 1, l.value, l.edge);
    return net;
  }
  // The lines of a network in the order of its list of all lines.
  static std::vector<NetLine> LinesOf(const Network& net) {
    std::vector<NetLine> out;
    ForEachLine(net, [&](LineRef, const Line& L) {
      int a, b;
      if (L.edge) {
        a = L.i;
        b = L.j;
      } else {
        GetArcEnds(L, a, b);
      }
      out.push_back({a, b, L.edge, L.val});
    });
    return out;
  }
};

inline void ExpectValues(const Reals& got, const Reals& want, double tol = 1e-12) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "at " << i + 1;
}

}  // namespace tulvo::testing
