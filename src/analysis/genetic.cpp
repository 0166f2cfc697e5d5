/*
 * Spreads the classes of a partition, taken as genes, through an acyclic network. The vertices
 * without input lines are the founders, and each distinct positive class among them gives one
 * vector of shares, worked out in topological order as means over the input neighbours. The
 * vectors are then compared vertex by vertex to give a partition of the strongest gene and a
 * vector of its share.
 */
#include "analysis/genetic.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/numbering.h"
#include "analysis/walks.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

// Every refusal comes before the first NewVector call, so a false return leaves no partial
// results.
bool ComputeGeneticStructure(Program& p) {
  Network* netp = p.nets.CurrentNetwork;
  clu1* genes = p.Partitions.CurrentPartition;
  if (!netp || !genes || genes->dimen != netp->dimen) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return false;
  }
  const Network& net = *netp;
  const int n = net.dimen;
  const int N = net.oznaka_tabele, C = genes->oznaka_tabele;
  std::vector<int> order;
  if (!SortTopologically(net, order)) {
    ShowWarning(p.dialogs, "Network is not acyclic!");
    return false;
  }
  LineWalks in;
  CollectLineWalks(net, DirIn, WalkOrder::AtPointer, false, in);
  // Class of a vertex without input lines, 0 for the others; only positive classes count as genes.
  std::vector<int> founder(size_t(n) + 1, 0);
  std::vector<char> seen;
  std::vector<int> firstFounders;  // the lowest-numbered founder of each gene, in vertex order
  {
    std::vector<int> values;
    for (int v = 1; v <= n; ++v)
      if (in.End(v) == in.Begin(v)) {
        founder[size_t(v)] = genes->p[size_t(v)];
        if (founder[size_t(v)] > 0) values.push_back(founder[size_t(v)]);
      }
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    seen.assign(sorted.size(), 0);
    for (int v = 1; v <= n; ++v) {
      const int g = founder[size_t(v)];
      if (g <= 0) continue;
      // The rank of g among the distinct classes indexes seen, so large class numbers need no
      // large table. With classes 7, 3, 7 at founders 1, 2, 4, the ranks are 1, 0, 1 and
      // firstFounders becomes 1, 2.
      const size_t k = size_t(std::lower_bound(sorted.begin(), sorted.end(), g) - sorted.begin());
      if (!seen[k]) {
        seen[k] = 1;
        firstFounders.push_back(v);
      }
    }
  }
  if (firstFounders.empty()) {
    ShowWarning(p.dialogs, "No first vertex selected in the Partition!");
    return false;
  }
  // Every gene vector holds a value per vertex: refuse what would not fit.
  const uint64_t values = (uint64_t(firstFounders.size()) + 1) * (uint64_t(n) + 1);
  if (!FitsInMemory(p, values * sizeof(double) + uint64_t(n + 1) * sizeof(int))) {
    ShowWarning(p.dialogs, "Not enough memory for " + IntToText(int64_t(firstFounders.size())) +
                               " gene vectors of " + IntToText(n) + " vertices!");
    return false;
  }
  std::vector<kazvec> geneVectors;
  for (int f : firstFounders) {
    const int g = genes->p[size_t(f)];
    kazvec G = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
    G->vsebina = IntToText(G->oznaka_tabele) + ". Gene Influence of cluster containing vertex " + IntToText(f) +
                 " according to C" + IntToText(C) + " in N" + IntToText(N) + " (" + IntToText(n) + ")";
    // Topological order makes the shares of all input neighbours final before v reads them.
    for (int i = 1; i <= n; ++i) {
      const int v = order[size_t(i)];
      if (founder[size_t(v)] == g) {
        G->p[size_t(v)] = 1;
        founder[size_t(v)] = 0;
      } else if (in.End(v) > in.Begin(v)) {
        double sum = 0;
        // Line values play no part: input neighbours with shares 1 and 0 give 0.5, and a vertex
        // fed by that one and by a 0 gets 0.25.
        for (uint64_t e = in.Begin(v); e < in.End(v); ++e) sum += G->p[size_t(in.other[e])];
        G->p[size_t(v)] = sum / double(in.End(v) - in.Begin(v));
      } else {
        // A founder of another gene, or one whose class is not positive.
        G->p[size_t(v)] = 0;
      }
    }
    geneVectors.push_back(G);
  }
  kazclu D = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  D->vsebina = IntToText(D->oznaka_tabele) + ". Dominant Gene Partition according to C" + IntToText(C) + " in N" +
               IntToText(N) + " (" + IntToText(n) + ")";
  kazvec W = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
  W->vsebina = IntToText(W->oznaka_tabele) + ". Dominant Gene Vector according to C" + IntToText(D->oznaka_tabele) +
               " in N" + IntToText(N) + " (" + IntToText(n) + ")";
  for (int i = 1; i <= n; ++i) {
    size_t best = 0;
    // The strict comparison leaves a tie with the earlier vector, the gene whose first founder has
    // the lower vertex number.
    for (size_t k = 1; k < geneVectors.size(); ++k)
      if (geneVectors[k]->p[size_t(i)] > geneVectors[best]->p[size_t(i)]) best = k;
    const double value = geneVectors[best]->p[size_t(i)];
    // Vertices that no gene reaches keep the initial entries of D and W.
    if (value > 0) {
      D->p[size_t(i)] = genes->p[size_t(firstFounders[best])];
      W->p[size_t(i)] = value;
    }
  }
  AppendToLog(p, "V " + IntToText(W->oznaka_tabele) + " GENETIC " + IntToText(N) + " " + IntToText(C) + " (" +
                     IntToText(n) + ")");
  return true;
}

}  // namespace tulvo
