/*
 * Keeps clusters as numbered objects in a linked list, each with a circular list of members, and
 * carries out the commands that read, write, show, make and edit them. The makers go through
 * NewCluster, which links an empty cluster and makes it current before it is filled; they then
 * append members, store the count in dimen, and build a title and log line from the same numbers.
 * Since dimen is stored beside the list, code that changes one must change the other. A read that
 * fails takes its new cluster out again through DisposeCluster.
 */
#include "model/cluster.h"

#include <algorithm>

#include "model/core.h"
#include "model/hierarchy.h"
#include "model/logline.h"
#include "model/objfile.h"
#include "model/objlist.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/report.h"
#include "model/text.h"

namespace tulvo {

ClusterLists::~ClusterLists() {
  while (ClusterList != nullptr) {
    // The link is read before the delete, which frees the node holding it; the member list goes
    // with the node through its destructor.
    kazsku next = ClusterList->nasl;
    delete ClusterList;
    ClusterList = next;
  }
}

kazsku NewCluster(Core& p, kazsku& list, kazsku& current) {
  kazsku c = new skupina;
  c->vsebina = std::string(12, ' ');
  c->oznaka_tabele = p.Clusters.NextClusterNumber++;
  kazsku none = nullptr;
  // The stored hint belongs to the run's own list only. For another list a throwaway null is
  // passed, so that the hint cannot come to point into the wrong list.
  AppendToObjectList(list, &list == &p.Clusters.ClusterList ? p.Clusters.LastClusterHint : none, c);
  current = c;
  return c;
}

void DisposeCluster(Core& p, kazsku& list, kazsku& current, bool log, bool giveBack) {
  // Callers may pass CurrentCluster itself as current, so the pointer is copied before anything is
  // reassigned.
  kazsku gone = current;
  if (gone == nullptr) return;
  kazsku none = nullptr;
  kazsku& hint = &list == &p.Clusters.ClusterList ? p.Clusters.LastClusterHint : none;
  if (list == gone) {
    list = gone->nasl;
    ObjectLeftList(hint, gone, kazsku(nullptr));
  } else {
    kazsku prev = list;
    while (prev != nullptr && prev->nasl != gone) prev = prev->nasl;
    if (prev == nullptr) return;  // not in this list: leave it alone
    prev->nasl = gone->nasl;
    ObjectLeftList(hint, gone, prev);
  }
  if (log) {
    AppendToLog(p, "S " + IntToText(gone->oznaka_tabele) + (giveBack ? " DS1" : " DS") + "  (" +
                       IntToText(gone->dimen) + ")");
    if (giveBack) --p.Clusters.NextClusterNumber;
  } else {
    // Giving a number back just lowers the counter, so it suits only the cluster numbered last:
    // with clusters 1 to 3 and the counter at 4, dropping 3 makes the next one 3 again.
    --p.Clusters.NextClusterNumber;
  }
  // When current is some other variable, CurrentCluster may still name the cluster about to be
  // freed; it moves to the list head so that it does not dangle.
  if (p.Clusters.CurrentCluster == gone) p.Clusters.CurrentCluster = p.Clusters.ClusterList;
  delete gone;
  current = list;
}

bool AskDisposeCluster(Core& p, kazsku& list, kazsku& current) {
  if (current == nullptr) return false;
  if (!AskYesNo(p.dialogs, "Dispose cluster " + current->vsebina + " ?")) return false;
  DisposeCluster(p, list, current, true, false);
  return true;
}

bool ReadClusterFile(Core& p, kazsku& list, const std::string& name, kazsku& current, bool ownFile) {
  const std::string title = "Reading Cluster   ---    " + name;
  if (p.state.MacroPlaying) ReportLine(p, title);
  else BeginReport(p, title);
  const std::string fileName = WithExtension(name, ".cls");
  // This exit comes before NewCluster, so a file that cannot be opened leaves no cluster to undo
  // and uses up no number.
  if (ownFile && !OpenObjectFileForReading(p, fileName)) {
    EndReport(p);
    return false;
  }
  bool ok = true;
  // Saved before NewCluster overwrites current. DisposeCluster would leave current at the list
  // head, so a failed read needs this copy to return to the earlier choice.
  kazsku before = current;
  p.InputLine.clear();
  kazsku c = NewCluster(p, list, current);
  int count = 0;
  while (ok && ReadInputLine(p)) {
    if (EchoCommentLine(p)) continue;
    const std::string& line = p.InputLine;
    // The ending line is left in InputLine, where the reader of a project file can still find the
    // heading of the next section.
    if (IsSectionEnd(line)) break;
    int pos = 1;
    for (;;) {
      std::string token = ScanRangeToken(line, pos);
      if (token.empty()) break;
      int32_t v = 0;
      if (!TryTextToInt(token, v)) {
        FailAndCloseFile(p, "Error reading file!", ok);
        // This leaves only the loop over the line's tokens; reading further lines stops through
        // ok.
        break;
      }
      AppendCircular(c->k, v);
      ++count;
    }
  }
  if (ok) {
    c->dimen = count;
    c->vsebina = IntToText(c->oznaka_tabele) + ". " + name + " (" + IntToText(count) + ")";
    if (ownFile) {
      CloseObjectFile(p);
      AppendToLog(p, "S " + IntToText(c->oznaka_tabele) + " RDS \"" +
                         (p.state.MacroRecording ? std::string("?") : name) + "\" (" + IntToText(count) + ")");
    }
  } else {
    // A half-read cluster never stays: it goes, and so does its number.
    DisposeCluster(p, list, current, false, true);
    current = before;
  }
  EndReport(p);
  return ok;
}

// With ownFile false the members go to the output already open, under a "*Cluster" heading, and
// closing that output is left to the caller. One member is written per line, in list order and
// with repeats.
bool WriteClusterFile(Core& p, const skupina& c, const std::string& name, bool ownFile) {
  const std::string fileName = ownFile ? WithExtension(name, ".cls") : name;
  const std::string title = "Saving cluster to file   ---    " + fileName;
  if (ownFile) {
    if (!CreateObjectFileForWriting(p, fileName, title)) return false;
  } else {
    WriteOutputLine(p, "*Cluster " + ProjectHeadName(p, c.vsebina));
    BeginReport(p, title);
  }
  for (int v : CircularMembers(c.k)) WriteOutputLine(p, IntToTextWidth(v, NumberWidth));
  if (ownFile) {
    if (!CloseObjectFile(p)) {
      bool ok = true;
      FailWithMessage(p, "It is not possible to write to file " + fileName, ok);
      return false;
    }
    AppendToLog(p, "S " + IntToText(c.oznaka_tabele) + " WS \"" + fileName + "\" (" + IntToText(c.dimen) + ")");
  }
  EndReport(p);
  return true;
}

bool ReadClusterWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector) {
  dialog.fileName.clear();
  dialog.filter = "Tulvo cluster (*.cls)|*.cls";
  dialog.initialDir = p.state.NetDir;
  if (!p.dialogs.OpenFile(dialog)) return false;
  ClusterLists& L = p.Clusters;
  bool ok = ReadClusterFile(p, L.ClusterList, dialog.fileName, L.CurrentCluster, true);
  if (ok) AddTitleToSelector(selector, L.CurrentCluster->vsebina);
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
  return ok;
}

void ShowClusterMembers(Core& p, kazstack tail, const std::string& title, const ObjectView& view) {
  const std::vector<int> members = CircularMembers(tail);
  const Network* net = p.nets.CurrentNetwork;
  // Without a current network n is 0, so no member counts as one of its vertices.
  const int n = net != nullptr ? net->dimen : 0;
  // The callback refers to members and n of this call, so it must not be kept after
  // ListObjectLines returns. Rows count from 1, the vector from 0.
  ListObjectLines(p, view, "Viewing Cluster   ---    " + title, int(members.size()), [&](int k) {
    int v = members[size_t(k - 1)];
    return IntToTextWidth(k, NumberWidth) + ". " + IntToTextWidth(v, NumberWidth) + CurrentNetworkLabel(p, n, v);
  });
}

void ViewCluster(Core& p, const skupina& c, const ObjectView& view) { ShowClusterMembers(p, c.k, c.vsebina, view); }

// Entry v of classes belongs to vertex v, so the vector needs n + 1 entries and entry 0 is not
// used. With classes 2, 5, 1 for vertices 1 to 3, "[1-3]" adds vertices 1 and 3 and returns 2. The
// caller must put the result into dimen.
int AddVerticesByClassRange(const std::vector<int>& classes, skupina& c, int n, const std::string& selection) {
  RangeList ranges;
  ParseRangeList(selection, ranges);
  int added = 0;
  for (int v = 1; v <= n; ++v) {
    if (InRangeList(classes[size_t(v)], ranges)) {
      AppendCircular(c.k, v);
      ++added;
    }
  }
  return added;
}

void MakeClusterFromPartition(Core& p, kazsku& current, const clu1& partition, const std::string& selection) {
  kazsku c = NewCluster(p, p.Clusters.ClusterList, current);
  c->dimen = AddVerticesByClassRange(partition.p, *c, partition.dimen, selection);
  // Title and log share this text: cluster 4 with 5 members from partition 2 and "[1-3]" is titled
  // "4. From Partition C2 [1-3] (5)" and logged as "S 4 MCLS 2 [1-3] (5)".
  const std::string tail = IntToText(partition.oznaka_tabele) + " " + selection + " (" + IntToText(c->dimen) + ")";
  c->vsebina = IntToText(c->oznaka_tabele) + ". From Partition C" + tail;
  AppendToLog(p, "S " + IntToText(c->oznaka_tabele) + " MCLS " + tail);
}

bool AskMakeClusterFromPartition(Core& p, kazsku& current, const std::string& defaultSelection) {
  if (p.Partitions.CurrentPartition == nullptr) return false;
  std::string text = defaultSelection;
  if (!InputCommaList(p.dialogs, "Select clusters", "Example: 1-3,6,10-15", text)) return false;
  // The user types the bare list; the brackets are added here because the selection is parsed,
  // shown and logged in its bracketed form.
  MakeClusterFromPartition(p, current, *p.Partitions.CurrentPartition, "[" + text + "]");
  return true;
}

int CollectSubtreeMembers(const vozel* node, kazstack& tail) {
  int count = 0;
  auto take = [&](const vozel* x) {
    if (x->tip != kNodePlain && x->tip != kNodeBorder) return;
    for (int v : CircularMembers(x->cluster)) {
      AppendCircular(tail, v);
      ++count;
    }
  };
  auto passedOver = [](const vozel* x) { return x->tip == kNodeClose || x->tip == kNodeCut; };
  if (node == nullptr) return 0;
  // The start is not tested with passedOver: a Close or Cut node asked for by itself adds none of
  // its own members, but its children are still walked.
  take(node);
  // Depth first along the tree's own links: a node's members, then its children; Close and Cut
  // subtrees below the start are passed over whole.
  const vozel* x = node->naprej;
  while (x != nullptr) {
    if (!passedOver(x)) {
      take(x);
      if (x->naprej != nullptr) {
        x = x->naprej;
        continue;
      }
    }
    while (x != nullptr && x != node && x->desno == nullptr) x = x->nazaj;
    // The climb goes back until a node has a right neighbour. Reaching the start ends the walk
    // before its own neighbours are followed, so nothing outside the subtree is taken.
    if (x == nullptr || x == node) break;
    x = x->desno;
  }
  return count;
}

bool MakeClusterFromHierarchyNode(Core& p, const std::string& name) {
  hier* h = p.Hierarchies.CurrentHierarchy;
  // Null stands both for no current hierarchy and for a name not found, so one test covers the
  // two, before a cluster number is used.
  kaza node = nullptr;
  if (h != nullptr) FindNodeByName(h->k, node, name);
  if (node == nullptr) {
    ShowWarning(p.dialogs, "Cluster " + name + " not found!");
    return false;
  }
  kazsku c = NewCluster(p, p.Clusters.ClusterList, p.Clusters.CurrentCluster);
  c->dimen = CollectSubtreeMembers(node, c->k);
  const std::string tail = IntToText(h->oznaka_tabele) + " [" + name + "] (" + IntToText(c->dimen) + ")";
  c->vsebina = IntToText(c->oznaka_tabele) + ". From hierarchy " + tail;
  AppendToLog(p, "S " + IntToText(c->oznaka_tabele) + " HIECLS " + tail);
  return true;
}

void MakeEmptyCluster(Core& p) {
  kazsku c = NewCluster(p, p.Clusters.ClusterList, p.Clusters.CurrentCluster);
  c->vsebina = IntToText(c->oznaka_tabele) + ". Empty Cluster  (0)";
  AppendToLog(p, "S " + IntToText(c->oznaka_tabele) + " EMPTYCLS  (0)");
}

void MakeCompleteCluster(Core& p, int n) {
  kazsku c = NewCluster(p, p.Clusters.ClusterList, p.Clusters.CurrentCluster);
  for (int v = 1; v <= n; ++v) AppendCircular(c->k, v);
  c->dimen = std::max(n, 0);
  c->vsebina = IntToText(c->oznaka_tabele) + ". Complete Cluster (" + IntToText(n) + ")";
  AppendToLog(p, "S " + IntToText(c->oznaka_tabele) + " COMCLS (" + IntToText(n) + ")");
}

namespace {
void GatherMemberSet(skupina& c) {
  // The tail and dimen act as the set's stamp. dimen counts entries, not distinct members: 3, 3, 7
  // gives 3 while the set holds 2. A change elsewhere that leaves both tail and dimen as they were
  // is not noticed, so such code must set memberSetSize to -1.
  if (c.memberSetTail == c.k && c.memberSetSize == c.dimen) return;
  c.memberSet.clear();
  for (int32_t v : CircularMembers(c.k)) c.memberSet.insert(v);
  c.memberSetTail = c.k;
  c.memberSetSize = c.dimen;
}
}  // namespace

bool AddClusterMember(skupina& c, int v) {
  GatherMemberSet(c);
  if (!c.memberSet.insert(v).second) return false;
  AppendCircular(c.k, v);
  ++c.dimen;
  // The append moved the tail and raised the size; without a new stamp the next call would gather
  // the whole list again.
  c.memberSetTail = c.k;
  c.memberSetSize = c.dimen;
  return true;
}

// With members 3, 7, 3, removing 3 leaves 7, 3, so v may still be a member after true is returned.
bool RemoveClusterMember(skupina& c, int v) {
  if (!IsInCircularList(c.k, v)) return false;
  RemoveFromCircular(c.k, v);
  c.dimen = std::max(c.dimen - 1, 0);
  c.memberSetSize = -1;  // a repeated member may remain: gather again when next needed
  return true;
}

std::string TitleWithSize(const std::string& title, int size) {
  // The last "(" is used because a name may hold one too: "2. net (a) (5)" with size 6 becomes "2.
  // net (a) (6)".
  const size_t open = title.rfind('(');
  if (open == std::string::npos) return title + " (" + IntToText(size) + ")";
  return title.substr(0, open + 1) + IntToText(size) + ")";
}

bool IsInCurrentCluster(const Core& p, int v) {
  const skupina* c = p.Clusters.CurrentCluster;
  if (c == nullptr) return true;
  // The cluster is const here, so its set cannot be gathered and the list is walked on each call;
  // a loop over many vertices pays that cost every time.
  return IsInCircularList(c->k, v);
}

bool WriteClusterValuesAsLabels(Core& p, const std::string& name) {
  const skupina* c = p.Clusters.CurrentCluster;
  if (c == nullptr) return false;
  std::string fileName = name;
  size_t len = name.size();
  bool hasExtension = false;
  // A dot second to fourth from the end counts, so extensions of one to three characters are kept:
  // "a.net" stays, "a.data" becomes "a.data.net".
  for (size_t back = 2; back <= 4; ++back)
    if (len >= back && name[len - back] == '.') hasExtension = true;
  if (!hasExtension) fileName += ".net";
  // A file object of its own leaves the shared DataFile and its look-ahead line untouched.
  ObjectFile f;
  bool created = false;
  for (int attempt = 0; attempt < 1000 && !created; ++attempt) created = f.Create(fileName, false);
  if (!created) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + fileName);
    return false;
  }
  std::vector<int> members = CircularMembers(c->k);
  // The heading takes the length of the list itself, so it agrees with the lines below it. Members
  // 5 and 9 give "1 v5" and "2 v9": vertices are renumbered from 1 and the old number lives on in
  // the label.
  f.WriteLine("*Vertices " + IntToText(int64_t(members.size())));
  for (size_t j = 0; j < members.size(); ++j)
    f.WriteLine(IntToText(int64_t(j) + 1) + " v" + IntToText(members[j]));
  f.WriteLine("");
  if (!f.Close()) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + fileName);
    return false;
  }
  AppendToLog(p, "S " + IntToText(c->oznaka_tabele) + " WDEFLC \"" + fileName + "\" (" + IntToText(c->dimen) + ")");
  return true;
}

}  // namespace tulvo
