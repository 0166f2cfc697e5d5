/*
 * Runs a command so that running out of memory undoes the objects it added and reports the failure
 * instead of ending the run. RunGuarded notes list lengths, counters and current objects first; on
 * bad_alloc it disposes of whatever lies beyond those lengths and then puts the counters and
 * pointers back. This relies on new objects being appended at the end of their lists. GuardMenu
 * puts the same protection around the click handlers of a menu tree and a set of buttons.
 */
#include "model/guard.h"

#include <new>
#include <vector>

#include "model/core.h"
#include "model/prompts.h"
#include "model/report.h"

namespace tulvo {

namespace {

// How many objects each list held and the counters and current objects when the command began.
struct Marks {
  size_t networks = 0, partitions = 0, permutations = 0, vectors = 0, clusters = 0, hierarchies = 0;
  int nextNetwork = 0, nextPartition = 0, nextPermutation = 0, nextVector = 0, nextCluster = 0, nextHierarchy = 0;
  // These pointers own nothing and are put back as they were, so they hold good only while the
  // objects they name still exist.
  Network* currentNetwork = nullptr;
  clu1 *currentPartition = nullptr, *currentPermutation = nullptr, *secondPartition = nullptr,
       *thirdPartition = nullptr;
  vec *currentVector = nullptr, *secondVector = nullptr;
  skupina* currentCluster = nullptr;
  hier* currentHierarchy = nullptr;
};

template <typename T>
size_t Count(T* list) {
  size_t n = 0;
  for (; list != nullptr; list = list->nasl) ++n;
  return n;
}

// The objects after the first `kept` of a list, newest last.
template <typename T>
std::vector<T*> Beyond(T* list, size_t kept) {
  // Collected before anything is disposed of, since a freed object's link can no longer be
  // followed. With four objects and kept 2, the third and fourth are returned.
  std::vector<T*> out;
  for (size_t i = 0; list != nullptr; list = list->nasl, ++i)
    if (i >= kept) out.push_back(list);
  return out;
}

Marks Take(const Core& p) {
  Marks m;
  m.networks = Count(p.nets.NetworkList);
  m.partitions = Count(p.Partitions.PartitionList);
  m.permutations = Count(p.Partitions.PermutationList);
  m.vectors = Count(p.Vectors.VectorList);
  m.clusters = Count(p.Clusters.ClusterList);
  m.hierarchies = Count(p.Hierarchies.HierarchyList);
  m.nextNetwork = p.nets.NextNetworkNumber;
  m.nextPartition = p.Partitions.NextPartitionNumber;
  m.nextPermutation = p.Partitions.NextPermutationNumber;
  m.nextVector = p.Vectors.NextVectorNumber;
  m.nextCluster = p.Clusters.NextClusterNumber;
  m.nextHierarchy = p.Hierarchies.NextHierarchyNumber;
  m.currentNetwork = p.nets.CurrentNetwork;
  m.currentPartition = p.Partitions.CurrentPartition;
  m.currentPermutation = p.Partitions.CurrentPermutation;
  // The second and third choices are noted along with the current one, as a command may set them
  // to an object that Restore then frees.
  m.secondPartition = p.Partitions.SecondPartition;
  m.thirdPartition = p.Partitions.ThirdPartition;
  m.currentVector = p.Vectors.CurrentVector;
  m.secondVector = p.Vectors.SecondVector;
  m.currentCluster = p.Clusters.CurrentCluster;
  m.currentHierarchy = p.Hierarchies.CurrentHierarchy;
  return m;
}

// Disposes of what the command made, newest first, and puts the counters and current objects back.
void Restore(Core& p, const Marks& m) {
  for (auto* o : Beyond(p.Hierarchies.HierarchyList, m.hierarchies)) {
    hier* h = o;
    DisposeHierarchy(p, p.Hierarchies.HierarchyList, h, false, false);
  }
  for (auto* o : Beyond(p.Clusters.ClusterList, m.clusters)) {
    // DisposeCluster takes its argument by reference and sets it to the list head, so it gets a
    // variable of its own.
    skupina* c = o;
    DisposeCluster(p, p.Clusters.ClusterList, c, false, false);
  }
  for (auto* o : Beyond(p.Vectors.VectorList, m.vectors)) {
    vec* v = o;
    DisposeVector(p, p.Vectors.VectorList, v, false, false);
  }
  for (auto* o : Beyond(p.Partitions.PermutationList, m.permutations)) {
    clu1* c = o;
    DisposePartition(p, p.Partitions.PermutationList, c, kPermutationKind, false, false);
  }
  for (auto* o : Beyond(p.Partitions.PartitionList, m.partitions)) {
    clu1* c = o;
    DisposePartition(p, p.Partitions.PartitionList, c, kPartitionKind, false, false);
  }
  for (auto* o : Beyond(p.nets.NetworkList, m.networks)) {
    Network* n = o;
    DisposeNetwork(p, n, false, false);
  }
  // Counters and pointers come after all the disposals, which change them too: DisposeCluster
  // without a log lowers the cluster counter and may move CurrentCluster.
  p.nets.NextNetworkNumber = m.nextNetwork;
  p.Partitions.NextPartitionNumber = m.nextPartition;
  p.Partitions.NextPermutationNumber = m.nextPermutation;
  p.Vectors.NextVectorNumber = m.nextVector;
  p.Clusters.NextClusterNumber = m.nextCluster;
  p.Hierarchies.NextHierarchyNumber = m.nextHierarchy;
  p.nets.CurrentNetwork = m.currentNetwork;
  p.Partitions.CurrentPartition = m.currentPartition;
  p.Partitions.CurrentPermutation = m.currentPermutation;
  p.Partitions.SecondPartition = m.secondPartition;
  p.Partitions.ThirdPartition = m.thirdPartition;
  p.Vectors.CurrentVector = m.currentVector;
  p.Vectors.SecondVector = m.secondVector;
  p.Clusters.CurrentCluster = m.currentCluster;
  p.Hierarchies.CurrentHierarchy = m.currentHierarchy;
}

}  // namespace

bool RunGuarded(Core& p, const std::function<bool()>& command) {
  const Marks marks = Take(p);
  try {
    // A plain false is passed on with nothing undone, and exceptions other than bad_alloc go
    // through to the caller.
    return command();
  } catch (const std::bad_alloc&) {
    p.DataFile.Abandon();
    p.InputLine.clear();
    // clear keeps the buffer, so the string is asked to give it up as well. This comes before
    // Restore, whose vectors need memory themselves.
    p.InputLine.shrink_to_fit();
    Restore(p, marks);
    bool ok = true;
    FailWithMessage(p, kNotEnoughMemory, ok);
    return false;
  }
}

void GuardMenu(Core& p, tk::MenuItem& root, std::initializer_list<tk::Button*> buttons) {
  auto guard = [&p](std::function<void()>& handler) {
    // An item without a handler stays without one; wrapping it would give it a handler that calls
    // an empty function, which throws.
    if (!handler) return;
    // The old handler is moved into the new one, so handlers must be set before GuardMenu runs:
    // one assigned later replaces the guard. p is held by reference and must outlive the menu.
    handler = [&p, inner = std::move(handler)] {
      RunGuarded(p, [&] {
        inner();
        return true;
      });
    };
  };
  // The tree is walked with an explicit stack, root included; the order does not matter because
  // each handler is wrapped independently.
  std::vector<tk::MenuItem*> stack{&root};
  while (!stack.empty()) {
    tk::MenuItem* item = stack.back();
    stack.pop_back();
    guard(item->OnClick);
    for (const auto& child : item->Items()) stack.push_back(child.get());
  }
  for (tk::Button* b : buttons) guard(b->OnClick);
}

}  // namespace tulvo
