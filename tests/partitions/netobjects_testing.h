// A run for the tests of the partitions and permutations computed from a network: objects made from
// plain vectors, macro lines played with every start number 0, and the boxes shown.
#pragma once

#include <string>
#include <vector>

#include "fixture.h"
#include "macro/runner.h"
#include "model/partition.h"
#include "run/sessionlog.h"

namespace tulvo::testing {

struct NetObjectsRun : TestRun {
  // A partition with these classes, made current.
  kazclu Partition(const std::vector<int>& classes) {
    kazclu c = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, int(classes.size()), true);
    for (size_t v = 0; v < classes.size(); ++v) c->p[v + 1] = classes[v];
    return c;
  }
  // A permutation with these entries, made current.
  kazclu Permutation(const std::vector<int>& order) {
    kazclu c = NewPartition(p, p.Partitions.PermutationList, p.Partitions.CurrentPermutation, int(order.size()), false);
    for (size_t v = 0; v < order.size(); ++v) c->p[v + 1] = order[v];
    return c;
  }
  std::vector<int> Current() { return Values(p.Partitions.CurrentPartition->p); }
  std::string LastLogged() { return LogLines(*this).back(); }
  // Runs one line with every start number 0, so that the numbers written name the objects as they are.
  bool Line(const std::string& line) {
    MacroRunState s = FileRunState(p);
    s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
    s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
    return RunMacroFile(p, "", s, line);
  }
  bool Shown(const std::string& text) {
    for (const tk::ShownBox& b : dialogs.shown)
      if (b.text == text) return true;
    return false;
  }
  std::string LastMessage() { return dialogs.shown.empty() ? "" : dialogs.shown.back().text; }
};

}  // namespace tulvo::testing
