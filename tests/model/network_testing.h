// Helpers for the network tests: walks collected into vectors and a full check of the list structure.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/network.h"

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

// The list of all lines from its first line.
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

// The other ends of the lines at v in the in-order walk.
inline std::vector<int> NeighboursInOrder(const Network& net, int v) {
  std::vector<int> out;
  for (LineRef e : WalkInOrder(net, v)) out.push_back(OtherLineEnd(net.line(e), v));
  return out;
}

// Every list is a circle through exactly the lines it should hold: each line once in the list of all
// lines and once in the list of each of its ends (a loop once), loops with equal links.
inline void ExpectSound(const Network& net) {
  std::vector<LineRef> all = AllLines(net);
  ASSERT_EQ(all.size(), net.LineCount());
  std::set<LineRef> lines(all.begin(), all.end());
  ASSERT_EQ(lines.size(), all.size()) << "a line stands twice in the list of all lines";
  std::vector<std::multiset<LineRef>> expected(size_t(net.dimen) + 1);
  for (LineRef e : all) {
    const Line& L = net.line(e);
    ASSERT_GE(L.i, 1);
    ASSERT_LE(L.i, L.j);
    ASSERT_LE(L.j, net.dimen);
    if (L.i == L.j) {
      EXPECT_EQ(L.nexti, L.nextj) << "loop " << e;
    }
    if (L.edge) {
      EXPECT_TRUE(L.smer) << "edge " << e;
    }
    expected[size_t(L.i)].insert(e);
    if (L.j != L.i) expected[size_t(L.j)].insert(e);
  }
  for (int v = 1; v <= net.dimen; ++v) {
    std::multiset<LineRef> got;
    LineRef t = net.vl[size_t(v)];
    if (t) {
      LineRef e = t;
      do {
        got.insert(e);
        ASSERT_LE(got.size(), all.size()) << "list of vertex " << v << " does not close";
        e = NextAt(net, e, v);
      } while (e != t);
    }
    EXPECT_EQ(got, expected[size_t(v)]) << "vertex " << v;
  }
}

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
