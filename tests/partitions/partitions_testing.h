// A run with partitions and permutations in memory for the tests of the partition and permutation
// commands, their menu items and their macro lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "macro/macro_testing.h"
#include "model/partition.h"
#include "model/text.h"

namespace tulvo::testing {

using Ints = std::vector<int>;

inline Ints Values(const clu1& c) { return Ints(c.p.begin() + 1, c.p.begin() + 1 + c.dimen); }

struct PartRun : MacroRun {
  // A partition with these classes, titled "<n>. part<n> (size)", made current.
  clu1& Part(const Ints& classes) {
    kazclu& cur = p.Partitions.CurrentPartition;
    NewPartition(p, p.Partitions.PartitionList, cur, int(classes.size()), true);
    for (size_t v = 0; v < classes.size(); ++v) cur->p[v + 1] = classes[v];
    cur->vsebina = IntToText(cur->oznaka_tabele) + ". part" + IntToText(cur->oznaka_tabele) + " (" +
                   IntToText(cur->dimen) + ")";
    return *cur;
  }
  // A permutation with these entries, titled "<n>. perm<n> (size)", made current.
  clu1& Perm(const Ints& entries) {
    kazclu& cur = p.Partitions.CurrentPermutation;
    NewPartition(p, p.Partitions.PermutationList, cur, int(entries.size()), false);
    for (size_t v = 0; v < entries.size(); ++v) cur->p[v + 1] = entries[v];
    cur->vsebina = IntToText(cur->oznaka_tabele) + ". perm" + IntToText(cur->oznaka_tabele) + " (" +
                   IntToText(cur->dimen) + ")";
    return *cur;
  }
  clu1& CurPart() { return *p.Partitions.CurrentPartition; }
  clu1& CurPerm() { return *p.Partitions.CurrentPermutation; }
  std::string LastLogged() {
    std::vector<std::string> l = LoggedLines();
    return l.empty() ? std::string() : l.back();
  }
  int PartitionCount() const {
    int n = 0;
    for (kazclu c = p.Partitions.PartitionList; c; c = c->nasl) ++n;
    return n;
  }
  int PermutationCount() const {
    int n = 0;
    for (kazclu c = p.Partitions.PermutationList; c; c = c->nasl) ++n;
    return n;
  }
};

// Random classes 1..k (and a few 0, negative and missing ones when `special`).
inline Ints RandomClasses(std::mt19937& g, int n, int k, bool special) {
  Ints c(static_cast<size_t>(n), 0);
  std::uniform_int_distribution<int> cls(1, k), pick(0, 19);
  for (int& x : c) {
    x = cls(g);
    if (special) {
      int r = pick(g);
      if (r == 0) x = 0;
      else if (r == 1) x = -cls(g);
      else if (r == 2) x = 999999998 + (cls(g) % 2);
    }
  }
  return c;
}

inline Ints RandomPerm(std::mt19937& g, int n) {
  Ints a(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) a[size_t(i)] = i + 1;
  std::shuffle(a.begin(), a.end(), g);
  return a;
}

}  // namespace tulvo::testing
