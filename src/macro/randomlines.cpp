/*
 * Runs the macro lines that make random networks. Operands are scanned from the MacroLine strictly
 * from left to right, so the order of the reads is the format of the line. The degree, arc-count
 * and Bernoulli lines choose between an Ask routine, used while MacroPlaying is set, and a
 * Generate routine that takes the numbers as they stand. The partition lines first map their
 * operands, which makes those partitions current, and then work on the current ones.
 */
#include "macro/randomlines.h"

#include <cctype>
#include <string>

#include "macro/interpreters.h"
#include "model/prompts.h"
#include "run/program.h"
#include "transform/random.h"

namespace tulvo {

namespace {

bool RandomPlaying(MacroLine& m) { return m.p.state.MacroPlaying; }

bool ByOutDegree(MacroLine& m, bool simple) {
  // The line gives min, max, n, but the generators take n first. Separate variables fix the
  // reading order, which calls inside an argument list would not.
  const int min = m.Integer();
  const int max = m.Integer();
  const int n = m.Integer();
  if (RandomPlaying(m)) return AskRandomByOutDegree(m.p, n, min, max);
  return GenerateRandomByOutDegree(m.p, n, min, max, simple);
}

bool ByArcCount(MacroLine& m, bool simple) {
  const int arcs = m.Integer();
  // Read as text because it may be the letter N: "50 N" with a current network of 20 vertices asks
  // for 50 arcs on 20 vertices.
  const std::string count = m.Token();
  if (count == "N") {
    // The size of the network current when the line runs, without a question.
    if (!m.p.nets.CurrentNetwork) {
      ShowWarning(m.p.dialogs, "Network needed!");
      return false;
    }
    return GenerateRandomByArcCount(m.p, m.p.nets.CurrentNetwork->dimen, arcs, simple);
  }
  const int n = MacroInteger(count);
  if (RandomPlaying(m)) return AskRandomByArcCount(m.p, n, arcs);
  return GenerateRandomByArcCount(m.p, n, arcs, simple);
}

}  // namespace

bool MacroRandomSimpleByOutDegree(MacroLine& m) { return ByOutDegree(m, true); }
bool MacroRandomByOutDegree(MacroLine& m) { return ByOutDegree(m, false); }
bool MacroRandomSimpleByArcCount(MacroLine& m) { return ByArcCount(m, true); }
bool MacroRandomByArcCount(MacroLine& m) { return ByArcCount(m, false); }

bool MacroBernoulliNetwork(MacroLine& m) {
  const int n = m.Integer();
  const double d = m.Real();
  const int kind = m.Integer();
  const int c = m.Integer();
  if (RandomPlaying(m)) return AskBernoulliRandomNetwork(m.p, n, d, kind, c);
  return GenerateBernoulliRandomNetwork(m.p, n, d, kind, c);
}

bool MacroSmallWorldNetwork(MacroLine& m) {
  const int n = m.Integer();
  const int k = m.Integer();
  const double prob = m.Real();
  return GenerateSmallWorldNetwork(m.p, n, k, prob);
}

bool MacroScaleFreeNetwork(MacroLine& m) {
  int a[5];
  // The scan has one position, so the five integers must be taken before the four reals.
  for (int& v : a) v = m.Integer();
  double r[4];
  for (double& v : r) v = m.Real();
  return GenerateScaleFreeWithRetries(m.p, a[0], a[1], a[2], a[3], a[4], r[0], r[1], r[2], r[3]);
}

bool MacroRandomByPartition(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  // Only the low byte counts: 257 & 0xFF is 1 and selects the same mode as 1.
  const int mode = m.Integer() & 0xFF;
  std::string word = m.Token();
  // The cast matters because toupper is undefined for a negative char.
  for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
  return MakeRandomNetworkByPartition(m.p, mode == 1, word == "TRUE");
}

bool MacroRandomUndirectedByPartition(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  return MakeRandomUndirectedByPartition(m.p);
}

bool MacroRandomDirectedByPartitions(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  // Kept before the second Map, which replaces CurrentPartition with the output partition.
  clu1* in = m.p.Partitions.CurrentPartition;
  if (!m.Map('C', m.Integer(), m.run.SecondPartitionStart)) return false;
  return MakeRandomDirectedByPartitions(m.p, *in, *m.p.Partitions.CurrentPartition);
}

}  // namespace tulvo
