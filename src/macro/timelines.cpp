/*
 * Reads, writes and generates temporal and random networks from macro lines. Each routine scans
 * its operands strictly in the written order, makes the mapped objects current, and returns the
 * result of the file or transform routine as the result of the line.
 */
#include "macro/timelines.h"

#include <string>

#include "files/timeevents.h"
#include "macro/interpreters.h"
#include "run/program.h"
#include "transform/growth.h"
#include "transform/intime.h"

namespace tulvo {

bool MacroReadTimeEvents(MacroLine& m) {
  const std::string name = m.FileName();
  // Only a name of exactly "?" opens the dialog. Any other name is read directly.
  if (name == "?") return AskReadTimeEventsFile(m.p, m.Dialog(), m.Selector('N'));
  return ReadTimeEventsFile(m.p, name);
}

bool MacroWriteTimeEvents(MacroLine& m) {
  // The network to write is given by the head number of the line, not by an operand, so the file
  // name is the first thing scanned.
  if (!m.MapHead('N', m.run.NetworkStart)) return false;
  return WriteTimeEventsFile(m.p, m.FileName());
}

// The keyword's characters 5 to 7 say which networks (DIF, INT or every point), 8 to 10 and 11 to 13
// whether a partition and a vector operand follow.
bool MacroNetworksInTime(MacroLine& m) {
  const std::string& k = m.keyword;
  // A keyword too short for a part gives an empty string, where substr could throw. For TIMEDIFPAR
  // the parts are DIF, PAR and empty: differences, with a partition and without a vector.
  auto part = [&](size_t from) { return k.size() >= from + 3 ? k.substr(from, 3) : std::string(); };
  const bool withPartition = part(7) == "PAR", withVector = part(10) == "VEC";
  if (!m.MapNetworkOperand()) return false;
  if (withPartition && !m.MapPartitionOperand()) return false;
  if (withVector && !m.Map('V', m.Integer(), m.run.VectorStart)) return false;
  // Declarations in one statement are evaluated from left to right, which keeps first, last and
  // step in their written order.
  const int first = m.Integer(), last = m.Integer(), step = m.Integer();
  return GenerateNetworksInTime(m.p, withPartition, withVector, part(4) == "DIF", part(4) == "INT", first, last, step);
}

bool MacroTimeIntervals(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  if (!m.MapPartitionOperand()) return false;
  // Both partition operands become the current partition in turn, so the first is saved before the
  // second is mapped and is made current again for the transform.
  clu1* first = m.p.Partitions.CurrentPartition;
  if (!m.MapPartitionOperand()) return false;
  clu1* second = m.p.Partitions.CurrentPartition;
  m.p.Partitions.CurrentPartition = first;
  return AddTimeIntervalsByPartitions(m.p, *second);
}

namespace {

bool Extended(MacroLine& m, bool simple) {
  // The vertex count n comes last in the line but first in the call. Reading into variables keeps
  // the two orders apart.
  const int m0 = m.Integer(), lines = m.Integer();
  const double prob = m.Real(), q = m.Real();
  const int n = m.Integer();
  return GenerateExtendedRandomNetwork(m.p, n, m0, lines, prob, q, simple);
}

}  // namespace

bool MacroExtendedRandom(MacroLine& m) { return Extended(m, false); }
bool MacroExtendedRandomSimple(MacroLine& m) { return Extended(m, true); }

}  // namespace tulvo
