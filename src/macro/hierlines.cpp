// H lines: the commands that read, write, dispose, build, edit, report and export hierarchies.
#include "export/dendroeps.h"
#include "macro/clusteringlines.h"
#include "macro/constraintlines.h"
#include "macro/infolines.h"
#include "macro/interpreters.h"
#include "macro/reductionlines.h"
#include "model/hierarchy.h"
#include "model/logline.h"
#include "model/text.h"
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

bool HierDispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('H', m.run.HierarchyStart)) return false;
  HierarchyLists& l = m.p.Hierarchies;
  DisposeHierarchy(m.p, l.HierarchyList, l.CurrentHierarchy, true, giveBack);
  return true;
}
bool HierDisposeKeep(MacroLine& m) { return HierDispose(m, false); }
bool HierDisposeGiveBack(MacroLine& m) { return HierDispose(m, true); }

// A bracketed name field: the separators before it skipped, then every character up to `end` (not
// included); the scan position moves past `end`. Without `end` the field runs to the end of the line.
std::string NameField(MacroLine& m, char end) {
  const std::string_view separators = " (),-/[]|";
  size_t at = m.pos > 0 ? size_t(m.pos - 1) : 0;
  while (at < m.line.size() && separators.find(m.line[at]) != std::string_view::npos) ++at;
  size_t stop = at < m.line.size() ? m.line.find(end, at) : std::string::npos;
  if (stop == std::string::npos) stop = m.line.size();
  m.pos = int(stop) + 2;
  return at < stop ? m.line.substr(at, stop - at) : std::string();
}

// CHTYPE and CHNAME: a name that no node has changes nothing (the routines say so by their result).
bool ChangeType(MacroLine& m) {
  if (!m.MapHead('H', m.run.HierarchyStart)) return false;
  const std::string name = NameField(m, ',');
  const int type = m.Integer();
  ChangeHierarchyNodeType(m.p, *m.p.Hierarchies.CurrentHierarchy, name, type);
  return true;
}

bool ChangeName(MacroLine& m) {
  if (!m.MapHead('H', m.run.HierarchyStart)) return false;
  const std::string oldName = NameField(m, ',');
  const std::string newName = NameField(m, ']');
  ChangeHierarchyNodeName(m.p, *m.p.Hierarchies.CurrentHierarchy, oldName, newName);
  return true;
}

bool HierRename(MacroLine& m) {
  const int number = m.MapHead('H', m.run.HierarchyStart);
  if (number == 0) return false;
  hier& h = *m.p.Hierarchies.CurrentHierarchy;
  const std::string raw = m.RestAfterBlanks(300);
  h.vsebina = IntToText(number) + ". " + UnescapeLabel(raw) + " (" + IntToText(h.dimen) + ")";
  AppendToLog(m.p, "H " + IntToText(h.oznaka_tabele) + " HIENAME " + raw);
  return true;
}

bool HierMakeFromPartition(MacroLine& m, bool nested, bool up) {
  if (m.MapPartitionOperand() == 0) return false;
  const bool vertexNodes = m.Token() == "1";
  MakeHierarchyFromPartition(m.p, m.p.Hierarchies.CurrentHierarchy, nested, up, vertexNodes);
  return true;
}
bool MakePlain(MacroLine& m) { return HierMakeFromPartition(m, false, false); }
bool MakeUp(MacroLine& m) { return HierMakeFromPartition(m, true, true); }
bool MakeDown(MacroLine& m) { return HierMakeFromPartition(m, true, false); }

// The dendrogram of the hierarchy with the vertices of the network, into the file of the line.
bool ExportDendrogram(MacroLine& m) {
  if (!m.MapHead('H', m.run.HierarchyStart)) return false;
  if (m.MapNetworkOperand() == 0) return false;
  const std::string name = m.FileName();
  const int kind = m.Integer();
  return ExportDendrogramToEps(m.p, name, kind);
}

// In the order in which the keywords are tested.
const KeywordRow kHierarchyRows[] = {
    {"MHIE", 0, MakePlain},
    {"MHIEUP", 0, MakeUp},
    {"MHIEDN", 0, MakeDown},
    {"RDH", 0, ReadHierarchy},
    {"WH", 0, WriteHierarchy},
    {"DH", 0, HierDisposeKeep},
    {"DH1", 0, HierDisposeGiveBack},
    {"CHTYPE", 0, ChangeType},
    {"CHNAME", 0, ChangeName},
    {"INFOHIE", 7, MacroHierarchyInfo},
    {"HIENAME", 0, HierRename},
    // Dendrograms in EPS.
    {"HIERDENDRO", 0, ExportDendrogram},
    // Hierarchical clustering (clusteringlines.cpp).
    {"HIERCL", 0, MacroHierarchicalClustering},
    // The complete Petri-net execution (reductionlines.cpp).
    {"PETRIH", 0, MacroPetriComplete},
    // Subtrees of a cluster tree and the symmetric-acyclic decomposition (constraintlines.cpp).
    {"CRCHIER", 0, MacroExtractSubtree},
    {"SYMACIKL", 0, MacroSymmetricAcyclic},
};

}  // namespace

bool InterpretHierarchyCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, kHierarchyRows);
}

}  // namespace tulvo
