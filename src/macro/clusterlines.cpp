// S lines: the commands that read, write, dispose, build and edit clusters.
#include <optional>

#include "macro/interpreters.h"
#include "model/cluster.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/text.h"
#include "model/vector.h"
#include "partitions/clusterpartitions.h"
#include "run/program.h"

namespace tulvo {

namespace {

// A file name of "?" sends the read through the dialog and the S selector; any other name is read
// straight from that file into the cluster list.
bool ReadCluster(MacroLine& m) {
  std::string name = m.FileName();
  if (name == "?") return ReadClusterWithDialog(m.p, m.Dialog(), m.Selector('S'));
  ClusterLists& l = m.p.Clusters;
  return ReadClusterFile(m.p, l.ClusterList, name, l.CurrentCluster, true);
}

// The head number has to be mapped first, because the write dereferences CurrentCluster; a head
// that maps to 0 ends the line before that happens.
bool WriteCluster(MacroLine& m) {
  if (!m.MapHead('S', m.run.ClusterStart)) return false;
  return WriteClusterFile(m.p, *m.p.Clusters.CurrentCluster, m.FileName(), true);
}

// Shared body of DS and DS1, which differ only in the giveBack flag handed to DisposeCluster.
bool Dispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('S', m.run.ClusterStart)) return false;
  ClusterLists& l = m.p.Clusters;
  DisposeCluster(m.p, l.ClusterList, l.CurrentCluster, true, giveBack);
  return true;
}
bool DisposeKeep(MacroLine& m) { return Dispose(m, false); }
bool DisposeGiveBack(MacroLine& m) { return Dispose(m, true); }

bool Playing(const MacroLine& m) { return m.p.state.MacroPlaying; }

// The bracketed list of classes: from the character after the one at the scan position up to and
// including the next "]"; reading goes on after it. While playing, a list with a "?" is asked for.
bool ReadClassList(MacroLine& m, std::string& list) {
  // The scan position counts from 1 and string indices from 0. In "S 0 MCLS 2 [1-3]" with pos 11,
  // the blank before the bracket, at is 10 and close is 15; the list becomes "[1-3]" and pos 17,
  // just past the bracket. A position beyond the end of the line counts as a list that is not
  // closed.
  const size_t at = m.pos > 0 ? size_t(m.pos - 1) : 0;
  const size_t close = at < m.line.size() ? m.line.find(']', at) : std::string::npos;
  if (close == std::string::npos) {
    m.p.dialogs.Information("List of clusters not closed with ] in line: " + m.line);
    return false;
  }
  const size_t from = at + 1;
  // When the character at the scan position is itself the "]", from lies one past close and the
  // list stays empty.
  list = from <= close ? m.line.substr(from, close - from + 1) : std::string();
  m.pos = int(close) + 2;
  if (!Playing(m) || list.find('?') == std::string::npos) return true;
  // The brackets come off for the prompt, so the user edits the bare list, and go back on
  // afterwards so that callers get the same form in both cases.
  std::string answer = list.size() >= 2 ? list.substr(1, list.size() - 2) : std::string();
  if (!InputCommaList(m.p.dialogs, "Select clusters", "Example: 1-3,6,10-15", answer)) return false;
  // Blanks typed in the answer become separators: "1-3 6" turns into "1-3,6".
  for (char& ch : answer)
    if (ch == ' ') ch = ',';
  list = "[" + answer + "]";
  return true;
}

bool MakeFromPartition(MacroLine& m) {
  if (m.MapPartitionOperand() == 0) return false;
  std::string list;
  if (!ReadClassList(m, list)) return false;
  MakeClusterFromPartition(m.p, m.p.Clusters.CurrentCluster, *m.p.Partitions.CurrentPartition, list);
  return true;
}

// The operands are read in the order of the line: cluster, partition, class list. The routine is
// given only the partition and the list, so the cluster must have been mapped before the call.
bool AdjustToPartition(MacroLine& m) {
  if (!m.Map('S', m.Integer(), m.run.ClusterStart)) return false;
  if (m.MapPartitionOperand() == 0) return false;
  std::string list;
  if (!ReadClassList(m, list)) return false;
  AdjustClusterToPartition(m.p, *m.p.Partitions.CurrentPartition, list);
  return true;
}

bool MakeFromHierarchyNode(MacroLine& m) {
  if (m.Map('H', m.Integer(), m.run.HierarchyStart) == 0) return false;
  std::string name = m.Token();
  // While playing, the name in the line is only the preset of the prompt; cancelling it ends the
  // line with false and no cluster is made.
  if (Playing(m)) {
    std::optional<std::string> answer = m.p.dialogs.InputBox("Extracting Cluster", "Select Cluster", name);
    if (!answer) return false;
    name = *answer;
  }
  return MakeClusterFromHierarchyNode(m.p, name);
}

bool MakeEmpty(MacroLine& m) {
  MakeEmptyCluster(m.p);
  return true;
}

// The first character of the operand picks the source of the size: N, C and V take the dimension
// of the current network, partition or vector, or 0 when there is none. Anything else, an empty
// operand included, is converted as a number, and only that number is asked for while playing.
bool MakeComplete(MacroLine& m) {
  const std::string t = m.Token();
  const char kind = t.empty() ? ' ' : t[0];
  int n = 0;
  if (kind == 'N') {
    n = m.p.nets.CurrentNetwork != nullptr ? m.p.nets.CurrentNetwork->dimen : 0;
  } else if (kind == 'C') {
    n = m.p.Partitions.CurrentPartition != nullptr ? m.p.Partitions.CurrentPartition->dimen : 0;
  } else if (kind == 'V') {
    n = m.p.Vectors.CurrentVector != nullptr ? m.p.Vectors.CurrentVector->dimen : 0;
  } else {
    n = MacroInteger(t);
    if (Playing(m) && !InputInteger(m.p.dialogs, "Dimension of cluster", "", n)) return false;
  }
  MakeCompleteCluster(m.p, n);
  return true;
}

// ADDCLS and ADDCLSP: a member that is there already changes nothing and logs nothing.
bool AddMember(MacroLine& m) {
  if (!m.MapHead('S', m.run.ClusterStart)) return false;
  skupina& c = *m.p.Clusters.CurrentCluster;
  if (AddClusterMember(c, m.Integer())) {
    // The title carries the size in brackets, so it is rebuilt once the member has been added.
    c.vsebina = TitleWithSize(c.vsebina, c.dimen);
    AppendToLog(m.p, m.line);
  }
  return true;
}

// DELCLS: a number that is no member leaves the cluster as it is.
bool DeleteMember(MacroLine& m) {
  if (!m.MapHead('S', m.run.ClusterStart)) return false;
  skupina& c = *m.p.Clusters.CurrentCluster;
  // The title is rebuilt only after a real removal, but the line is logged either way, unlike in
  // AddMember.
  if (RemoveClusterMember(c, m.Integer())) c.vsebina = TitleWithSize(c.vsebina, c.dimen);
  AppendToLog(m.p, m.line);
  return true;
}

// The title is composed from the mapped number, the unescaped text and the size: number 3, text
// Core and 12 members give "3. Core (12)". The log line gets the raw text instead, still escaped,
// so that it can be read back as a command.
bool Rename(MacroLine& m) {
  const int number = m.MapHead('S', m.run.ClusterStart);
  if (number == 0) return false;
  skupina& c = *m.p.Clusters.CurrentCluster;
  const std::string raw = m.RestAfterBlanks(300);
  c.vsebina = IntToText(number) + ". " + UnescapeLabel(raw) + " (" + IntToText(c.dimen) + ")";
  AppendToLog(m.p, "S " + IntToText(c.oznaka_tabele) + " CLSNAME " + raw);
  return true;
}

bool WriteAsLabels(MacroLine& m) {
  if (!m.MapHead('S', m.run.ClusterStart)) return false;
  WriteClusterValuesAsLabels(m.p, m.FileName());
  return true;
}

// In the order in which the keywords are tested.
const KeywordRow kClusterRows[] = {
    {"RDS", 0, ReadCluster},
    {"WS", 0, WriteCluster},
    {"DS", 0, DisposeKeep},
    {"DS1", 0, DisposeGiveBack},
    {"MCLS", 0, MakeFromPartition},
    {"CLSADJ", 0, AdjustToPartition},
    {"HIECLS", 0, MakeFromHierarchyNode},
    {"EMPTYCLS", 0, MakeEmpty},
    {"DELCLS", 0, DeleteMember},
    {"ADDCLS", 6, AddMember},
    {"COMCLS", 0, MakeComplete},
    {"CLSNAME", 0, Rename},
    {"WDEFLC", 0, WriteAsLabels},
};

}  // namespace

// A new S keyword needs a routine that takes a MacroLine and returns bool, and a row in
// kClusterRows.
bool InterpretClusterCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, kClusterRows);
}

}  // namespace tulvo
