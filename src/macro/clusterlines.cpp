// S lines: the commands that read, write, dispose, build and edit clusters.
#include "macro/interpreters.h"
#include "model/cluster.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool ReadCluster(MacroLine& m) {
  std::string name = m.FileName();
  if (name == "?") return ReadClusterWithDialog(m.p, m.Dialog(), m.Selector('S'));
  ClusterLists& l = m.p.Clusters;
  return ReadClusterFile(m.p, l.ClusterList, name, l.CurrentCluster, true);
}

bool WriteCluster(MacroLine& m) {
  if (!m.MapHead('S', m.run.ClusterStart)) return false;
  return WriteClusterFile(m.p, *m.p.Clusters.CurrentCluster, m.FileName(), true);
}

bool Dispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('S', m.run.ClusterStart)) return false;
  ClusterLists& l = m.p.Clusters;
  DisposeCluster(m.p, l.ClusterList, l.CurrentCluster, true, giveBack);
  return true;
}
bool DisposeKeep(MacroLine& m) { return Dispose(m, false); }
bool DisposeGiveBack(MacroLine& m) { return Dispose(m, true); }

// In the order in which the keywords are tested.
const KeywordRow kClusterRows[] = {
    {"RDS", 0, ReadCluster},
    {"WS", 0, WriteCluster},
    {"DS", 0, DisposeKeep},
    {"DS1", 0, DisposeGiveBack},
};

}  // namespace

bool InterpretClusterCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, kClusterRows);
}

}  // namespace tulvo
