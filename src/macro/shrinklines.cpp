/*
 * Turns the operands of one macro line into a call of a network transform. The routines take their
 * operands from the line in the order written, because each read moves the scan position on.
 * Mapping an operand makes that network, partition or other object the program's current one, and
 * the transforms then work from those current objects. Lists, codes and flags follow the objects.
 * A false result fails the line, while the routines around transforms that report nothing return
 * true once the operands are accepted.
 */
#include "macro/shrinklines.h"

#include <cctype>
#include <string>

#include "macro/interpreters.h"
#include "model/prompts.h"
#include "model/text.h"
#include "model/vertexprompt.h"
#include "run/program.h"
#include "transform/bypartition.h"
#include "transform/extract.h"
#include "transform/shrink.h"

namespace tulvo {

namespace {

// A reference to the program's own pointer, so a transform that is handed it can put another
// network in its place.
Network*& ShrinkCurrent(MacroLine& m) { return m.p.nets.CurrentNetwork; }

bool ShrinkMapNetwork(MacroLine& m) { return m.MapNetworkOperand() != 0; }
bool ShrinkMapPartition(MacroLine& m) { return m.MapPartitionOperand() != 0; }

// A number read with the range scanner, negative when a "-" stands right before it (the range scanner
// takes a minus for a separator).
std::string SignedRangeToken(MacroLine& m) {
  // Example: in "[-10 0.5" the token is "10" and the scan then stands at 5, counted from 1. The
  // token starts at index 5 - 1 - 2 = 2, index 1 holds the minus, and the result is "-10". The
  // test start >= 1 keeps the look-back inside the line.
  std::string t = m.Token();
  const int start = m.pos - 1 - int(t.size());  // 0-based index of the token's first character
  if (!t.empty() && start >= 1 && m.line[size_t(start) - 1] == '-') t.insert(t.begin(), '-');
  return t;
}
int ShrinkSignedInteger(MacroLine& m) { return MacroInteger(SignedRangeToken(m)); }

// The new-network flag: the low byte of the operand, 1 for a new network.
int Flag(MacroLine& m) { return m.Integer() & 0xFF; }

// A whole bracketed list: from the character after the one at the scan position up to and including the
// first "]"; the scan goes on after it. A list that is not closed fails the line.
bool ShrinkBracketedList(MacroLine& m, std::string& list) {
  // Example: in "EXT 1 [2-4] 1" the scan stands at 6 after the operand 1, on the blank. Then at is
  // 5, close is 10, the list is "[2-4]" with both brackets, and the scan moves to 12, the blank
  // after the "]". A second list or a flag can therefore be read straight on.
  const size_t at = m.pos > 0 ? size_t(m.pos - 1) : 0;
  const size_t close = at < m.line.size() ? m.line.find(']', at) : std::string::npos;
  if (close == std::string::npos) {
    m.p.dialogs.Information("List not closed with ] in line: " + m.line);
    return false;
  }
  // If the character at the scan position is itself the "]", from lies behind close and the list
  // is empty.
  const size_t from = at + 1;
  list = from <= close ? m.line.substr(from, close - from + 1) : std::string();
  m.pos = int(close) + 2;
  return true;
}

// The partition must give a class to every vertex of the network.
bool SizesFit(MacroLine& m) {
  // Reads the current objects, so both operands must be mapped before this check. A missing
  // network or partition is refused with the same warning as unequal sizes.
  const clu1* part = m.p.Partitions.CurrentPartition;
  if (part && ShrinkCurrent(m) && part->dimen == ShrinkCurrent(m)->dimen) return true;
  ShowWarning(m.p.dialogs, "Network and Partition of equal size needed!");
  return false;
}

// The order of the three calls matters: the network is written before the partition, and the sizes
// can be compared only when both are current. The first failure stops the rest.
bool NetworkAndPartition(MacroLine& m) { return ShrinkMapNetwork(m) && ShrinkMapPartition(m) && SizesFit(m); }

// The shrinking code and, for -10, the density that follows it.
void Code(MacroLine& m, int& code, double& density) {
  // Only -10 has a density behind it. Reading one after another code would swallow the next
  // operand, so the density is then set to 0 without moving the scan. The sign has to be kept
  // here, or -10 would arrive as 10.
  code = ShrinkSignedInteger(m);
  density = code == -10 ? m.Real() : 0;
}

// The flag stands before the word. The word is compared without regard to case, and anything other
// than DEL leaves del false without failing the line.
bool Direct(MacroLine& m, bool increasing) {
  if (!NetworkAndPartition(m)) return false;
  const int flag = Flag(m);
  std::string word = m.Token();
  // The cast is needed because toupper is undefined for negative values, which a plain char can
  // hold.
  for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
  const bool del = word == "DEL";
  DirectLinesByPartition(m.p, increasing, del, flag);
  return true;
}

bool BetweenTwo(MacroLine& m, bool edges) {
  if (!NetworkAndPartition(m)) return false;
  // Both class numbers go into variables first because C++ does not fix the order in which call
  // arguments are evaluated. The flag is the only read left inside the call, so it comes last.
  const int a = ShrinkSignedInteger(m);
  const int b = ShrinkSignedInteger(m);
  RemoveLinesBetweenTwoClusters(m.p, edges, a, b, Flag(m));
  return true;
}

bool VertexCluster(MacroLine& m, bool toCluster) {
  if (!ShrinkMapNetwork(m)) return false;
  // S is the kind letter for clusters here, and ClusterStart is the count from which the clusters
  // of this run are numbered.
  if (!m.Map('S', m.Integer(), m.run.ClusterStart)) return false;
  int v = m.Integer();
  // During play the vertex from the line is put to the user as a question, and a refusal fails the
  // line before any arc is added.
  if (m.p.state.MacroPlaying && !InputVertex(m.p, v, "Select vertex")) return false;
  return AddArcsVertexCluster(m.p, v, toCluster);
}

}  // namespace

// Examples: the operands "-10 0.2 0 1" give code -10, density 0.2, unshrunk 0 and a partition to
// be made, while "2 0 1" gives code 2, density 0, unshrunk 0 and the same option. Only an option
// of exactly 1 asks for the partition.
bool MacroShrinkByPartition(MacroLine& m) {
  if (!ShrinkMapNetwork(m) || !ShrinkMapPartition(m)) return false;
  int code;
  double density;
  Code(m, code, density);
  const int unshrunk = ShrinkSignedInteger(m);
  const bool makePartition = m.Integer() == 1;
  return ShrinkNetworkByPartition(m.p, ShrinkCurrent(m), code, density, unshrunk, makePartition, true);
}

bool MacroShrinkByHierarchy(MacroLine& m) {
  if (!ShrinkMapNetwork(m)) return false;
  if (!m.Map('H', m.Integer(), m.run.HierarchyStart)) return false;
  int code;
  double density;
  Code(m, code, density);
  return ShrinkNetworkByHierarchy(m.p, ShrinkCurrent(m), code, density);
}

// The list stands between the partition and the flag, so an unclosed list fails the line before
// the flag is read or anything is extracted.
bool MacroExtractByPartition(MacroLine& m) {
  if (!ShrinkMapNetwork(m) || !ShrinkMapPartition(m)) return false;
  std::string list;
  if (!ShrinkBracketedList(m, list)) return false;
  const int flag = Flag(m);
  return ExtractSubnetwork(m.p, ShrinkCurrent(m), m.p.Partitions.CurrentPartition, list, flag == 1);
}

bool MacroExtractTwoMode(MacroLine& m) {
  if (!ShrinkMapNetwork(m) || !ShrinkMapPartition(m)) return false;
  std::string rows, cols;
  // The rows must be read before the columns. The && keeps that order and skips the second read
  // when the first list is not closed.
  if (!ShrinkBracketedList(m, rows) || !ShrinkBracketedList(m, cols)) return false;
  return ExtractTwoModeNetwork(m.p, rows, cols);
}

bool MacroRemoveVertices(MacroLine& m) {
  if (!ShrinkMapNetwork(m)) return false;
  std::string list;
  if (!ShrinkBracketedList(m, list)) return false;
  RemoveSelectedVertices(m.p, list, Flag(m) == 1);
  return true;
}

bool MacroExtractByCluster(MacroLine& m) {
  if (!ShrinkMapNetwork(m)) return false;
  if (!m.Map('S', m.Integer(), m.run.ClusterStart)) return false;
  // A false result from the extraction is reported as a cluster vertex number that is too big for
  // the network.
  if (ExtractSubnetworkByCluster(m.p, ShrinkCurrent(m), Flag(m) == 1)) return true;
  ShowWarning(m.p.dialogs, "Vertex number in Cluster too big!");
  return false;
}

bool MacroRemoveInsideClusters(MacroLine& m) {
  if (!NetworkAndPartition(m)) return false;
  std::string list;
  if (!ShrinkBracketedList(m, list)) return false;
  // The low byte of the flag is passed on as a number, not reduced to a yes or no as in the
  // extraction rows.
  RemoveLinesInsideClusters(m.p, list, Flag(m));
  return true;
}

bool MacroRemoveBetweenClusters(MacroLine& m) {
  if (!NetworkAndPartition(m)) return false;
  RemoveLinesBetweenClusters(m.p, Flag(m));
  return true;
}

bool MacroRemoveArcsBetweenTwo(MacroLine& m) { return BetweenTwo(m, false); }
bool MacroRemoveEdgesBetweenTwo(MacroLine& m) { return BetweenTwo(m, true); }
bool MacroDirectIncreasing(MacroLine& m) { return Direct(m, true); }
bool MacroDirectDecreasing(MacroLine& m) { return Direct(m, false); }

bool MacroReorderNetwork(MacroLine& m) {
  if (!ShrinkMapNetwork(m)) return false;
  if (!m.Map('P', m.Integer(), m.run.PermutationStart)) return false;
  // The permutation is not an argument: mapping has made it current, and the transform finds it
  // through the program.
  return ReorderNetwork(m.p, ShrinkCurrent(m));
}

bool MacroArcsVertexToCluster(MacroLine& m) { return VertexCluster(m, true); }
bool MacroArcsClusterToVertex(MacroLine& m) { return VertexCluster(m, false); }

bool MacroTwoModeFromPartition(MacroLine& m) {
  if (!ShrinkMapPartition(m)) return false;
  return MakeTwoModeNetworkFromPartition(m.p, Flag(m) == 1);
}

// The partition is written before the network here, the reverse of the other rows, so the mapping
// order is reversed too. The network is made current but is not handed to the transform, and the
// call is the same as in the row without a network.
bool MacroTwoModeFromPartitionNet(MacroLine& m) {
  if (!ShrinkMapPartition(m) || !ShrinkMapNetwork(m)) return false;
  return MakeTwoModeNetworkFromPartition(m.p, Flag(m) == 1);
}

}  // namespace tulvo
