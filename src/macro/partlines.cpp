// C lines: the commands whose result is a partition, and those that read, write and dispose partitions.
#include "macro/analysislines.h"
#include "macro/centralitylines.h"
#include "macro/interpreters.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool ReadPartition(MacroLine& m) {
  std::string name = m.FileName();
  if (name == "?") return ReadPartitionWithDialog(m.p, m.Dialog(), m.Selector('C'));
  PartitionLists& l = m.p.Partitions;
  return ReadPartitionFile(m.p, l.PartitionList, name, l.CurrentPartition, true, true);
}

bool WritePartition(MacroLine& m) {
  if (!m.MapHead('C', m.run.PartitionStart)) return false;
  WritePartitionFile(m.p, *m.p.Partitions.CurrentPartition, m.FileName(), true, true);
  return true;
}

bool Dispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('C', m.run.PartitionStart)) return false;
  PartitionLists& l = m.p.Partitions;
  DisposePartition(m.p, l.PartitionList, l.CurrentPartition, kPartitionKind, true, giveBack);
  return true;
}
bool DisposeKeep(MacroLine& m) { return Dispose(m, false); }
bool DisposeGiveBack(MacroLine& m) { return Dispose(m, true); }

// In the order in which the keywords are tested.
const KeywordRow kPartitionRows[] = {
    {"RDC", 0, ReadPartition},
    {"WC", 0, WritePartition},
    {"DC", 0, DisposeKeep},
    {"DC1", 0, DisposeGiveBack},
    {"DEGC", 0, MacroDegreePartition},
    {"INFLDOM", 0, MacroInfluenceDomains},
    {"DEGCOL", 0, MacroNeighbourColours},
    {"COMP", 0, MacroComponents},
    {"COMPPER", 0, MacroPeriodicComponents},
    {"CORE", 0, MacroCorePartition},
    {"VALCORET", 0, MacroValuedCoresByVector},
    {"VALCORES", 0, MacroValuedCoresByStep},
    {"DEP", 0, MacroDepthPartition},
    {"HUBSAUTH", 0, MacroHubsAuthorities},
    {"IMPVERT", 0, MacroImportantVertices},
    {"DIFFUS", 0, MacroDiffusionPartition},
};

}  // namespace

bool InterpretPartitionCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, kPartitionRows);
}

}  // namespace tulvo
