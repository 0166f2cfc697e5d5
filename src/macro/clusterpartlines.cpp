/*
 * Runs the macro lines that turn a cluster into a partition, binarize a partition by a cluster, or
 * compute a leader partition, by making the operands current and then calling routines that work
 * on the current objects.
 */
#include "macro/clusterpartlines.h"

#include "macro/interpreters.h"
#include "model/prompts.h"
#include "partitions/clusterpartitions.h"
#include "run/program.h"

namespace tulvo {

bool MacroPartitionFromCluster(MacroLine& m) {
  if (!m.Map('S', m.Integer(), m.run.ClusterStart)) return false;
  int n = m.Integer();
  if (m.p.state.MacroPlaying && !InputInteger(m.p.dialogs, "Dimension of partition", "", n)) return false;
  // Tested after the prompt, so that a typed dimension is checked as well as a written one.
  if (n < 1) {
    ShowWarning(m.p.dialogs, "Dimension of partition must be positive!");
    return false;
  }
  MakePartitionFromCluster(m.p, m.p.Partitions.CurrentPartition, n);
  return true;
}

bool MacroBinarizeByCluster(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  if (!m.Map('S', m.Integer(), m.run.ClusterStart)) return false;
  BinarizePartitionByCluster(m.p);
  return true;
}

bool MacroLeaderPartition(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  if (!m.MapNetworkOperand()) return false;
  const Network* net = m.p.nets.CurrentNetwork;
  const clu1* c = m.p.Partitions.CurrentPartition;
  // ComputeLeaderPartition gets no operands, so the current pair is checked here first.
  if (!net->HasVertexData() || c->dimen != net->dimen) {
    ShowWarning(m.p.dialogs, "Network and Partition of equal size needed!");
    return false;
  }
  ComputeLeaderPartition(m.p);
  return true;
}

}  // namespace tulvo
