/*
 * Converts between clusters (circular lists of numbers) and partitions (class arrays with entries
 * from 1), and smooths a partition over the current network. The routines read the current
 * objects, and creating a result replaces the current partition or cluster, so numbers and values
 * of the input are taken before that step. The entries are then filled in, and the title and the
 * macro line are built from the same numbers. Apart from the asking routine, which checks for a
 * cluster and a positive dimension, the current objects are dereferenced without a test.
 */
#include "partitions/clusterpartitions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/walks.h"
#include "model/cluster.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {


// sum / count rounded to the nearest integer, a half to the even one (count > 0).
int64_t RoundedMean(int64_t sum, int64_t count) {
  // Division truncates toward zero, so a negative remainder is moved into 0..count-1 first. For -7
  // / 2, q = -3 and r = -1 become q = -4 and r = 1.
  int64_t q = sum / count, r = sum % count;
  if (r < 0) r += count, --q;  // floor division
  const int64_t twice = 2 * r;
  // On an exact half only an odd q goes up: 5 / 2 stays at 2, while 7 / 2 goes from 3 to 4.
  if (twice > count || (twice == count && (q & 1) != 0)) ++q;
  return q;
}

}  // namespace

void MakePartitionFromCluster(Program& p, kazclu& current, int n) {
  const skupina& c = *p.Clusters.CurrentCluster;
  kazclu result = NewPartition(p, p.Partitions.PartitionList, current, n, true);
  // The range test keeps the write inside the array, since cluster numbers are not bound to the
  // chosen dimension.
  for (int m : CircularMembers(c.k))
    if (m >= 1 && m <= n) result->p[size_t(m)] = 1;
  const int k = result->oznaka_tabele;
  result->vsebina = IntToText(k) + ". From cluster " + IntToText(c.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " MPAR " + IntToText(c.oznaka_tabele) + " (" + IntToText(n) + ")");
}

bool AskMakePartitionFromCluster(Program& p, kazclu& current) {
  if (p.Clusters.CurrentCluster == nullptr) return false;
  int n = 1;
  if (!InputInteger(p.dialogs, "Dimension of partition", "", n)) return false;
  // Tested before anything is created, so a refused dimension leaves the partition list as it was.
  if (n < 1) {
    p.dialogs.Warning("Dimension of partition must be positive!");
    return false;
  }
  MakePartitionFromCluster(p, current, n);
  return true;
}

void BinarizePartitionByCluster(Program& p) {
  const clu1& input = *p.Partitions.CurrentPartition;
  const skupina& c = *p.Clusters.CurrentCluster;
  const int n = input.dimen;
  const int inputNumber = input.oznaka_tabele;
  // The cluster's numbers as a set: one look-up per vertex instead of a pass per member.
  std::vector<int32_t> members = CircularMembers(c.k);
  // binary_search needs ascending order, which the cluster's own order need not have.
  std::sort(members.begin(), members.end());
  // Copied while the input is still current; after NewPartition only this copy and the saved
  // number are read.
  std::vector<int> classes(input.p.begin(), input.p.end());
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  // With cluster numbers 5 and 2, the classes 2, 3, 5 become 1, 0, 1.
  for (int v = 1; v <= n; ++v)
    if (std::binary_search(members.begin(), members.end(), classes[size_t(v)])) result->p[size_t(v)] = 1;
  const int k = result->oznaka_tabele;
  result->vsebina = IntToText(k) + ". Binarized C" + IntToText(inputNumber) + " according to Cluster" +
                    IntToText(c.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " BINCLS " + IntToText(inputNumber) + " " + IntToText(c.oznaka_tabele) + " (" +
                     IntToText(n) + ")");
}

void AdjustClusterToPartition(Program& p, const clu1& partition, const std::string& ranges) {
  RangeList list;
  ParseRangeList(ranges, list);
  // Members and number are saved here because NewCluster makes the new cluster the current one.
  const std::vector<int32_t> members = CircularMembers(p.Clusters.CurrentCluster->k);
  const int oldNumber = p.Clusters.CurrentCluster->oznaka_tabele;
  kazsku c = NewCluster(p, p.Clusters.ClusterList, p.Clusters.CurrentCluster);
  // Entry i belongs to the i-th member; a partition longer than the cluster has nothing more to pair.
  const size_t count = std::min(size_t(std::max(partition.dimen, 0)), members.size());
  // Partition entries count from 1 and the member vector from 0, hence i - 1. Members 4, 9, 7 with
  // entries 1, 3, 2 and a range of 2 to 3 keep 9 and 7.
  for (size_t i = 1; i <= count; ++i) {
    if (!InRangeList(partition.p[i], list)) continue;
    AppendCircular(c->k, members[i - 1]);
    ++c->dimen;
  }
  // Built after the loop because it carries the final member count; the title and the macro line
  // share it.
  const std::string tail = " " + ranges + " (" + IntToText(c->dimen) + ")";
  c->vsebina = IntToText(c->oznaka_tabele) + ". Cluster S" + IntToText(oldNumber) + " adjusted to Partition C" +
               IntToText(partition.oznaka_tabele) + tail;
  AppendToLog(p, "S " + IntToText(c->oznaka_tabele) + " CLSADJ " + IntToText(oldNumber) + " " +
                     IntToText(partition.oznaka_tabele) + tail);
}

void ComputeLeaderPartition(Program& p) {
  Network& net = *p.nets.CurrentNetwork;
  const clu1& start = *p.Partitions.CurrentPartition;
  const int n = net.dimen;
  const int startNumber = start.oznaka_tabele;
  std::vector<int> classes(start.p.begin(), start.p.end());
  // Fits the start to the network: surplus entries are cut off, and vertices beyond the start's
  // dimension begin in class 0.
  classes.resize(size_t(n) + 1, 0);
  BeginReport(p, "Leader partition");
  kazclu result = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int>& P = result->p;
  for (int v = 1; v <= n; ++v) P[size_t(v)] = classes[size_t(v)];
  // The other ends of every line at each vertex (a loop gives the vertex itself): only their sum and
  // count matter, so their order does not.
  LineWalks w;
  CollectNeighbours(net, DirAll, w);
  p.random.Randomize(p.clock);
  std::vector<int> order(size_t(n) + 1, 0);
  int sweeps = 0;
  int64_t lo = 0, hi = 0;
  bool changed = true;
  while (changed && sweeps < 500) {
    ++sweeps;
    changed = false;
    // New classes are written in place, so vertices later in the order already average over them;
    // a fresh order in each sweep keeps the vertex numbering from deciding who goes first.
    RandomPermutation(p, order, n);
    for (int k = 1; k <= n; ++k) {
      const int v = order[size_t(k)];
      const uint64_t b = w.Begin(v), e = w.End(v);
      // A vertex without lines has no mean and would divide by zero; it keeps its class apart from
      // the common shift below.
      if (b == e) continue;
      int64_t sum = 0;
      // A neighbour joined by two lines is added twice and so weighs double.
      for (uint64_t t = b; t < e; ++t) sum += P[size_t(w.other[t])];
      const int64_t g = RoundedMean(sum, int64_t(e - b));
      if (g != P[size_t(v)]) {
        P[size_t(v)] = int(g);
        changed = true;
      }
    }
    lo = InfiniteInt, hi = 0;
    for (int v = 1; v <= n; ++v) lo = std::min<int64_t>(lo, P[size_t(v)]), hi = std::max<int64_t>(hi, P[size_t(v)]);
    for (int v = 1; v <= n; ++v) {
      // With equal bounds the scaling would divide by zero, so x stays as it is. Otherwise classes
      // 3, 5, 7 give x = 0.05, 0.5, 0.95.
      if (lo != hi && net.HasVertexData())
        net.vd[size_t(v)]->x = double(P[size_t(v)] - lo) / double(hi - lo) * 0.9 + 0.05;
      // Must follow the x computation, which needs the class before the shift; 3, 5, 7 become 1,
      // 3, 5.
      P[size_t(v)] = int(P[size_t(v)] - lo + 1);
    }
  }
  // lo and hi are the last sweep's bounds before the shift, which does not alter their difference.
  // For n = 0 they still hold their starting values, so 0 is reported instead.
  ReportLine(p, "Number of clusters: " + IntToText(n > 0 ? hi - lo + 1 : 0));
  ReportLine(p, "Number of repetitions: " + IntToText(sweeps));
  const int k = result->oznaka_tabele;
  result->vsebina = IntToText(k) + ". Leader partition starting with C" + IntToText(startNumber) + " according to N" +
                    IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(k) + " LEADERC " + IntToText(startNumber) + " " + IntToText(net.oznaka_tabele) +
                     " (" + IntToText(n) + ")");
  EndReport(p);
}

}  // namespace tulvo
