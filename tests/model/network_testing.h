// Helpers for the network tests: walks collected into vectors and a full check of the list structure.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/network.h"
#include "network_checks.h"

namespace tulvo::testing {

// The lines at v in the FirstLineAt order from the vertex's list pointer.
inline std::vector<LineRef> WalkAt(const Network& net, int v, int dir = DirAll) {
  std::vector<LineRef> out;
  LineRef t = net.vl[size_t(v)];
  for (LineRef e = FirstLineAt(net, t, v, dir); e; e = NextLineAt(net, t, e, v, dir)) out.push_back(e);
  return out;
}

// The lines at v in the FirstLineInOrder order from the vertex's list pointer.
inline std::vector<LineRef> WalkInOrder(const Network& net, int v, int dir = DirAll) {
  std::vector<LineRef> out;
  LineRef t = net.vl[size_t(v)];
  for (LineRef e = FirstLineInOrder(net, t, v, dir); e; e = NextLineInOrder(net, t, e, v, dir)) out.push_back(e);
  return out;
}

// The other ends of the lines at v in the in-order walk.
inline std::vector<int> NeighboursInOrder(const Network& net, int v) {
  std::vector<int> out;
  for (LineRef e : WalkInOrder(net, v)) out.push_back(OtherLineEnd(net.line(e), v));
  return out;
}

// Every list is a circle through exactly the lines it should hold (CheckNetworkLines).
inline void ExpectSound(const Network& net) { EXPECT_EQ(CheckNetworkLines(net), ""); }

// Inserting each line, in the order of the list of all lines, before the first line of its end's list
// that it may not pass: the literal form of the sorts, as a reference.
using PassesFn = bool (*)(const Network& net, int v, LineRef added, LineRef standing);
inline std::vector<std::vector<LineRef>> InsertionSorted(const Network& net, PassesFn passes) {
  std::vector<std::vector<LineRef>> lists(size_t(net.dimen) + 1);
  auto insert = [&](int v, LineRef e) {
    auto& list = lists[size_t(v)];
    auto it = list.begin();
    while (it != list.end() && passes(net, v, e, *it)) ++it;
    list.insert(it, e);
  };
  for (LineRef e : AllLines(net)) {
    const Line& L = net.line(e);
    insert(L.i, e);
    if (L.j != L.i) insert(L.j, e);
  }
  return lists;
}

}  // namespace tulvo::testing
