// H lines: the commands that read, write, dispose, build, edit, report and export hierarchies.
#include "macro/infolines.h"
#include "macro/interpreters.h"
#include "model/hierarchy.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool ReadHierarchy(MacroLine& m) {
  std::string name = m.FileName();
  if (name == "?") return ReadHierarchyWithDialog(m.p, m.Dialog(), m.Selector('H'));
  HierarchyLists& l = m.p.Hierarchies;
  return ReadHierarchyFile(m.p, l.HierarchyList, name, l.CurrentHierarchy, true);
}

bool WriteHierarchy(MacroLine& m) {
  if (!m.MapHead('H', m.run.HierarchyStart)) return false;
  return WriteHierarchyFile(m.p, *m.p.Hierarchies.CurrentHierarchy, m.FileName(), true);
}

bool Dispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('H', m.run.HierarchyStart)) return false;
  HierarchyLists& l = m.p.Hierarchies;
  DisposeHierarchy(m.p, l.HierarchyList, l.CurrentHierarchy, true, giveBack);
  return true;
}
bool DisposeKeep(MacroLine& m) { return Dispose(m, false); }
bool DisposeGiveBack(MacroLine& m) { return Dispose(m, true); }

// In the order in which the keywords are tested.
const KeywordRow kHierarchyRows[] = {
    {"RDH", 0, ReadHierarchy},
    {"WH", 0, WriteHierarchy},
    {"DH", 0, DisposeKeep},
    {"DH1", 0, DisposeGiveBack},
    {"INFOHIE", 7, MacroHierarchyInfo},
};

}  // namespace

bool InterpretHierarchyCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, kHierarchyRows);
}

}  // namespace tulvo
