// P lines: the commands whose result is a permutation, and those that read, write and dispose
// permutations.
#include "macro/analysislines.h"
#include "macro/interpreters.h"
#include "macro/netpartlines.h"
#include "macro/partitionlines.h"
#include "macro/vecpartlines.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool ReadPermutation(MacroLine& m) {
  std::string name = m.FileName();
  if (name == "?") return ReadPermutationWithDialog(m.p, m.Dialog(), m.Selector('P'));
  PartitionLists& l = m.p.Partitions;
  return ReadPartitionFile(m.p, l.PermutationList, name, l.CurrentPermutation, false, true);
}

bool WritePermutation(MacroLine& m) {
  if (!m.MapHead('P', m.run.PermutationStart)) return false;
  return WritePartitionFile(m.p, *m.p.Partitions.CurrentPermutation, m.FileName(), false, true);
}

bool Dispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('P', m.run.PermutationStart)) return false;
  PartitionLists& l = m.p.Partitions;
  DisposePartition(m.p, l.PermutationList, l.CurrentPermutation, kPermutationKind, true, giveBack);
  return true;
}
bool DisposeKeep(MacroLine& m) { return Dispose(m, false); }
bool DisposeGiveBack(MacroLine& m) { return Dispose(m, true); }

// In the order in which the keywords are tested.
const KeywordRow kPermutationRows[] = {
    {"RDP", 0, ReadPermutation},
    {"WP", 0, WritePermutation},
    {"DP", 0, DisposeKeep},
    {"DP1", 0, DisposeGiveBack},
    {"MPER", 0, MacroPermutationFromPartition},
    {"IDPERM", 0, MacroIdentityPermutation},
    {"RNDP", 0, MacroRandomPermutation},
    {"RNDP2M", 0, MacroRandomTwoModePermutation},
    {"INVPERM", 0, MacroInversePermutation},
    {"MIRRORPERM", 0, MacroMirrorPermutation},
    {"NUMB", 0, MacroNumbering},
    {"RCM", 0, MacroRcmNumbering},
    {"FUNCCOMPPERMPERM", 0, MacroComposePermutations},
    {"FUSEPERM", 0, MacroFusePermutations},
    {"MAKEVECPERM", 0, MacroPermutationFromVector},  // vecpartlines.cpp
    // Core + degree numbering (netpartlines.cpp).
    {"NUMBCD", 0, MacroCoreDegreeNumbering},
};

}  // namespace

bool InterpretPermutationCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, kPermutationRows);
}

}  // namespace tulvo
