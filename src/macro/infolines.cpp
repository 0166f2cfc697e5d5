#include "macro/infolines.h"

#include <algorithm>
#include <cmath>

#include "analysis/info.h"
#include "macro/interpreters.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

int InfoSignedInteger(MacroLine& m) { return MacroInteger(m.SignedToken()); }

// The network operand of INFOCLU1 and INFOVEC1 (the keyword's eighth character is "1"): one that does
// not map fails the line after the message.
bool MapLabelNetwork(MacroLine& m, const char* message) {
  if (m.keyword.size() < 8 || m.keyword[7] != '1') return true;
  if (m.Map('N', m.Integer(), m.run.NetworkStart)) return true;
  m.p.dialogs.Information(message);
  return false;
}

}  // namespace

bool MacroNetworkInfo(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const int k = InfoSignedInteger(m);
  const int s = InfoSignedInteger(m);
  ReportNetworkInfo(m.p, k, s);
  return true;
}

bool MacroMultipleRelations(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ReportMultipleRelations(m.p);
  return true;
}

bool MacroNetworkIndices(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  ReportNetworkIndices(m.p);
  return true;
}

bool MacroLineValuesInfo(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  m.p.InputLine = m.RestAfterBlanks(300);
  int makeNew = 1;
  ReportLineValues(m.p, 0, makeNew);
  return true;
}

bool MacroRecodeLineValues(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  int makeNew = MacroInteger(ScanQuotedToken(m.line, m.pos)) & 0xFF;
  m.p.InputLine = m.SignedToken();
  if (ReportLineValues(m.p, 2, makeNew)) return true;
  // Equal values leave nothing to recode: the report says so, and the box names why the run stops.
  const Network& net = *m.p.nets.CurrentNetwork;
  double low = InfiniteReal, high = -InfiniteReal;
  ForEachLine(net, [&](LineRef, const Line& l) { low = std::min(low, l.val), high = std::max(high, l.val); });
  if (low <= high && std::fabs(high - low) < Epsilon) ShowWarning(m.p.dialogs, "All values are equal!");
  return false;
}

bool MacroPartitionInfo(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  if (!MapLabelNetwork(m, "Network of same dimension as partition must be selected!")) return false;
  const int count = InfoSignedInteger(m);
  const int first = InfoSignedInteger(m);
  const int minimum = InfoSignedInteger(m);
  ReportPartitionInfo(m.p, &m.p.Partitions.CurrentPartition->p, count, first, minimum);
  return true;
}

// The hierarchy form of the report is replayed with the count and first rank 11: a listing of the root's
// eleventh child (when there is one) besides the distribution, as the menu's report never shows it.
bool MacroHierarchyInfo(MacroLine& m) {
  if (!m.Map('H', m.Integer(), m.run.HierarchyStart)) return false;
  const int minimum = InfoSignedInteger(m);
  ReportPartitionInfo(m.p, nullptr, 11, 11, minimum);
  return true;
}

bool MacroVectorInfo(MacroLine& m) {
  if (!m.Map('V', m.Integer(), m.run.VectorStart)) return false;
  if (!MapLabelNetwork(m, "Network of same dimension as vector must be selected!")) return false;
  const int count = InfoSignedInteger(m);
  const int first = InfoSignedInteger(m);
  std::string answer = m.RestAfterBlanks(300);
  m.p.InputLine = answer.empty() ? "#1" : answer;
  ReportVectorInfo(m.p, m.p.Vectors.CurrentVector->p, count, first);
  return true;
}

}  // namespace tulvo
