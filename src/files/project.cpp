/*
 * Saves all objects held in memory as sections of one text file and reads such a file back into
 * the object lists. Both directions share the program's one data file and its current input line:
 * the writer creates the file, lets each object's own writer add a section in turn, then closes
 * it. The reader looks at the line in hand, passes control to the reader its head names, and goes
 * on from the line that reader leaves. The dialog functions at the end wrap these two and remember
 * the folder used.
 */
#include "files/project.h"

#include <cstdio>

#include "files/netread.h"
#include "files/netwrite.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/objfile.h"
#include "model/partfile.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {

std::string LoggedName(const Program& p, const std::string& name) {
  // While a macro is being recorded, the log gets "?" in quotes in place of the real name.
  return p.state.MacroRecording ? "\"?\"" : "\"" + name + "\"";
}

bool HeadIs(const std::string& upper, const char* head) {
  // Tests a prefix only, so text may follow the keyword; a line shorter than the keyword, even an
  // empty one, just fails to match.
  return upper.compare(0, std::char_traits<char>::length(head), head) == 0;
}

// The name of a head line: what follows the first blank at or after its 8th character.
std::string HeadName(const Program& p, const std::string& line) {
  // Index 7 is where the blank falls after the shortest keyword: in "*Vector speeds" it is found
  // at 7 and the name starts at 8. A bare keyword gives an empty name.
  size_t blank = line.size() > 7 ? line.find(' ', 7) : std::string::npos;
  if (blank == std::string::npos) return {};
  return InLabel(p, std::string_view(line).substr(blank + 1));
}

}  // namespace

bool WriteProjectFile(Program& p, const std::string& fileName) {
  p.DataFile.Close();
  p.FileIsUtf8 = p.Form9->SaveUnicode.Checked();
  // The old file stays as it is until the new one is complete.
  bool created = false;
  for (int attempt = 0; attempt < 1000 && !created; ++attempt) created = p.DataFile.Create(fileName, p.FileIsUtf8);
  if (!created) {
    bool ok = true;
    FailWithMessage(p, "It is not possible to write to file " + fileName, ok);
    return false;
  }
  bool utf8 = p.FileIsUtf8;
  {
    // Each network is made the current one while it is written; the user's choice is put back
    // after the loop.
    Network* keep = p.nets.CurrentNetwork;
    for (Network* n = p.nets.NetworkList; n; n = n->nasl) {
      p.nets.CurrentNetwork = n;
      WriteNetworkFile(p, *n, fileName, 0, false);
      // Restores the encoding chosen at creation, so that no value left by the network writer
      // affects the following sections.
      p.FileIsUtf8 = utf8;
      WriteOutputLine(p, "");
    }
    p.nets.CurrentNetwork = keep;
  }
  for (clu1* c = p.Partitions.PartitionList; c; c = c->nasl) {
    WritePartitionFile(p, *c, fileName, true, false);
    WriteOutputLine(p, "");
  }
  for (vec* v = p.Vectors.VectorList; v; v = v->nasl) {
    WriteVectorFile(p, *v, fileName, 0, false);
    WriteOutputLine(p, "");
  }
  // Permutations use the same type and writer as partitions; the fourth argument, true above and
  // false here, tells them apart.
  for (clu1* c = p.Partitions.PermutationList; c; c = c->nasl) {
    WritePartitionFile(p, *c, fileName, false, false);
    WriteOutputLine(p, "");
  }
  for (skupina* s = p.Clusters.ClusterList; s; s = s->nasl) {
    WriteClusterFile(p, *s, fileName, false);
    WriteOutputLine(p, "");
  }
  for (hier* h = p.Hierarchies.HierarchyList; h; h = h->nasl) {
    WriteHierarchyFile(p, *h, fileName, false);
    WriteOutputLine(p, "");
  }
  // Success is decided only once the file is closed, so a failure here also returns false and
  // leaves no log line.
  if (!CloseObjectFile(p)) {
    bool ok = true;
    FailWithMessage(p, "It is not possible to write to file " + fileName, ok);
    return false;
  }
  AppendToLog(p, "N 9999 WRTUV " + LoggedName(p, fileName));
  return true;
}

bool ReadProjectFile(Program& p, const std::string& fileName) {
  if (!OpenObjectFileForReading(p, fileName)) return false;
  p.InputLine = "-";  // neither a head nor a comment: the first pass reads the first line
  bool block = !p.state.MacroPlaying;
  if (block) BeginReport(p, "Reading Tulvo Project File  ---    " + fileName);
  else ReportLine(p, "Reading Tulvo Project File   ---    " + fileName);
  bool ok = true, anySection = false;
  uint8_t format = 0;
  int rows = 0;
  while (ok) {
    // With no further line to read the line in hand is not handled: a head on the last line is ignored.
    if (p.DataFile.AtEnd()) break;
    // Keywords match in any case through this copy, while names are taken from the unchanged line
    // and keep theirs.
    std::string upper = p.InputLine;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    const std::string& line = p.InputLine;
    if (HeadIs(upper, "*NETWORK")) {
      ok = ReadNetworkFile(p, HeadName(p, line), format, rows, false);
    } else if (HeadIs(upper, "*PARTITION")) {
      ok = ReadPartitionFile(p, p.Partitions.PartitionList, HeadName(p, line), p.Partitions.CurrentPartition, true,
                             false);
    } else if (HeadIs(upper, "*PERMUTATION")) {
      ok = ReadPartitionFile(p, p.Partitions.PermutationList, HeadName(p, line), p.Partitions.CurrentPermutation,
                             false, false);
    } else if (HeadIs(upper, "*CLUSTER")) {
      ok = ReadClusterFile(p, p.Clusters.ClusterList, HeadName(p, line), p.Clusters.CurrentCluster, false);
    } else if (HeadIs(upper, "*HIERARCHY")) {
      ok = ReadHierarchyFile(p, p.Hierarchies.HierarchyList, HeadName(p, line), p.Hierarchies.CurrentHierarchy,
                             false);
    } else if (HeadIs(upper, "*VECTOR")) {
      ok = ReadVectorFile(p, p.Vectors.VectorList, HeadName(p, line), p.Vectors.CurrentVector, false);
    } else {
      if (!line.empty() && line[0] == '%') EchoCommentLine(p);
      ReadInputLine(p);
      continue;
    }
    // No line is read after a section: the next pass tests what the reader left in InputLine, so
    // each reader must move past its own head.
    anySection = true;
  }
  CloseObjectFile(p);
  if (block && !anySection) EndReport(p);
  AppendToLog(p, "N 9999 RDTUV " + LoggedName(p, fileName));
  return ok;
}

namespace {

bool ProjectDialog(Program& p, tk::FileDialogSpec& dialog, bool save, std::string& name) {
  dialog.fileName.clear();
  dialog.filter = "Tulvo Project Files (*.tuv)|*.tuv";
  dialog.initialDir = p.state.NetDir;
  if (!(save ? p.dialogs.SaveFile(dialog) : p.dialogs.OpenFile(dialog))) return false;
  name = WithExtension(dialog.fileName, ".tuv");
  return true;
}

}  // namespace

bool ReadProjectWithDialog(Program& p, tk::FileDialogSpec& dialog, const ObjectSelectors& selectors) {
  std::string name;
  if (!ProjectDialog(p, dialog, false, name)) return false;
  bool ok = ReadProjectFile(p, name);
  // Done even after a failed read, since sections before the failing one may already have added
  // objects.
  RefreshObjectCombos(p, selectors);
  p.state.NetDir = DirectoryOfFile(name);
  return ok;
}

bool SaveProjectWithDialog(Program& p, tk::FileDialogSpec& dialog) {
  std::string name;
  if (!ProjectDialog(p, dialog, true, name)) return false;
  bool ok = WriteProjectFile(p, name);
  p.state.NetDir = DirectoryOfFile(name);
  return ok;
}

}  // namespace tulvo
