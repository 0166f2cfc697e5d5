// P lines: the commands whose result is a permutation, and those that read, write and dispose
// permutations.
#include <string>

#include "macro/analysislines.h"
#include "macro/interpreters.h"
#include "macro/netpartlines.h"
#include "macro/orderinglines.h"
#include "macro/partitionlines.h"
#include "macro/vecpartlines.h"
#include "model/partfile.h"
#include "model/hierarchy.h"
#include "model/logline.h"
#include "model/partition.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

// A name of "?" asks through the file dialog; any other name is read directly into the permutation
// list. The C lines use the same reader with their own list and true in place of the false here.
bool ReadPermutation(MacroLine& m) {
  std::string name = m.FileName();
  if (name == "?") return ReadPermutationWithDialog(m.p, m.Dialog(), m.Selector('P'));
  PartitionLists& l = m.p.Partitions;
  return ReadPartitionFile(m.p, l.PermutationList, name, l.CurrentPermutation, false, true);
}

bool WritePermutation(MacroLine& m) {
  // The mapping has to succeed before the next line dereferences CurrentPermutation.
  if (!m.MapHead('P', m.run.PermutationStart)) return false;
  return WritePartitionFile(m.p, *m.p.Partitions.CurrentPermutation, m.FileName(), false, true);
}

// Shared by DP and DP1, which differ only in giveBack. After a successful mapping the line counts
// as done, as nothing is taken back from DisposePartition.
bool PermDispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('P', m.run.PermutationStart)) return false;
  PartitionLists& l = m.p.Partitions;
  DisposePartition(m.p, l.PermutationList, l.CurrentPermutation, kPermutationKind, true, giveBack);
  return true;
}
bool PermDisposeKeep(MacroLine& m) { return PermDispose(m, false); }
bool PermDisposeGiveBack(MacroLine& m) { return PermDispose(m, true); }

// PUT: one position's value, as the permutation window interchanges them; logged again as it came. A
// position outside the permutation is refused.
bool PermPutValue(MacroLine& m) {
  if (!m.MapHead('P', m.run.PermutationStart)) return false;
  clu1& c = *m.p.Partitions.CurrentPermutation;
  // The position comes first, then the value, which may carry a sign. Interchanging two positions
  // takes two PUT lines: with 4 at position 2 and 7 at position 5, the first line leaves 7 in both
  // places until the second writes the 4.
  const int i = m.Integer();
  const int value = MacroInteger(m.SignedToken());
  // Positions count from 1 and index c.p directly. The test must come before the cast to size_t
  // below, which would turn a negative position into a huge index.
  if (i < 1 || i > c.dimen) {
    m.p.dialogs.Information("Position " + std::to_string(i) + " is not in the permutation: " + m.line);
    return false;
  }
  c.p[size_t(i)] = value;
  AppendToLog(m.p, m.line);
  return true;
}

// PERNAME: builds the title from the mapped number, the decoded text and the dimension; number 2,
// text "Order" and dimension 10 give "2. Order (10)".
bool PermRename(MacroLine& m) {
  const int number = m.MapHead('P', m.run.PermutationStart);
  if (number == 0) return false;
  clu1& c = *m.p.Partitions.CurrentPermutation;
  const std::string raw = m.RestAfterBlanks(300);
  c.vsebina = IntToText(number) + ". " + UnescapeLabel(raw) + " (" + IntToText(c.dimen) + ")";
  // The text is logged as it was read, not decoded, because a replay of the line decodes it again.
  // The number logged is the one stored in the permutation, not the local number used in the
  // title.
  AppendToLog(m.p, "P " + IntToText(c.oznaka_tabele) + " PERNAME " + raw);
  return true;
}

bool PermutationFromHierarchy(MacroLine& m) {
  // The operand is a hierarchy, so its number is mapped with HierarchyStart and not with the start
  // number of the permutations.
  if (m.Map('H', m.Integer(), m.run.HierarchyStart) == 0) return false;
  MakePermutationFromHierarchy(m.p);  // its message tells of a failure; the run goes on
  return true;
}

// In the order in which the keywords are tested.
const KeywordRow kPermutationRows[] = {
    {"RDP", 0, ReadPermutation},
    {"WP", 0, WritePermutation},
    {"DP", 0, PermDisposeKeep},
    {"DP1", 0, PermDisposeGiveBack},
    {"MPER", 0, MacroPermutationFromPartition},
    {"IDPERM", 0, MacroIdentityPermutation},
    {"RNDP", 0, MacroRandomPermutation},
    {"RNDP2M", 0, MacroRandomTwoModePermutation},
    {"INVPERM", 0, MacroInversePermutation},
    {"MIRRORPERM", 0, MacroMirrorPermutation},
    {"NUMB", 0, MacroNumbering},
    {"RCM", 0, MacroRcmNumbering},
    {"PUT", 0, PermPutValue},
    {"FUNCCOMPPERMPERM", 0, MacroComposePermutations},
    {"PERNAME", 0, PermRename},
    {"HIEPERM", 0, PermutationFromHierarchy},
    {"FUSEPERM", 0, MacroFusePermutations},
    {"MAKEVECPERM", 0, MacroPermutationFromVector},  // vecpartlines.cpp
    // Core + degree numbering (netpartlines.cpp).
    {"NUMBCD", 0, MacroCoreDegreeNumbering},
    // Seriation, clumping and the travelling-salesman order (orderinglines.cpp).
    {"SERIAT2M", 0, MacroSeriationTwoMode},
    {"CLUMPING2M", 0, MacroClumpingTwoMode},
    {"SERIAT1M", 0, MacroSeriationOneMode},
    {"CLUMPING1M", 0, MacroClumpingOneMode},
    {"TSP", 0, MacroTravellingSalesman},
    {"RENUM", 0, MacroREnumeration},
    {"RENUMW", 0, MacroREnumerationWeighted},
};

}  // namespace

// Keywords that begin alike, such as DP and DP1 or RNDP and RNDP2M, carry 0 in the second field; a
// match on the beginning alone would send DP1 lines to the DP row, which is tested first. The C
// table gives a length there for families such as BALANCE.
bool InterpretPermutationCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, kPermutationRows);
}

}  // namespace tulvo
