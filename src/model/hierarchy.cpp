/*
 * Keeps lists of trees whose nodes carry integer members, reads and writes them as indented text,
 * and converts them to and from partitions and to a permutation. A node links to its first child
 * by naprej, its next sibling by desno, its previous sibling by levo and its parent by nazaj; its
 * members hang on cluster. NewHierarchy makes a tree with one root and takes a number from a
 * shared counter, the other builders hang nodes on it through AddChildNode, and DisposeHierarchy
 * unlinks it again. The tree walks are loops over a stack or the parent links, not recursion, so a
 * deep tree does not use up the call stack.
 */
#include "model/hierarchy.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <charconv>

#include "model/core.h"
#include "model/logline.h"
#include "model/objfile.h"
#include "model/objlist.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"

namespace tulvo {

// ---- Trees ----

hier::~hier() { FreeHierarchyNodes(k); }

// The successor is read before the delete, because the link dies with the object. Deleting a
// hierarchy also frees its nodes.
HierarchyLists::~HierarchyLists() {
  while (HierarchyList != nullptr) {
    kazhi next = HierarchyList->nasl;
    delete HierarchyList;
    HierarchyList = next;
  }
}

// The new tree is appended to the list and becomes current at once, so a builder that fails later
// has to dispose of it. The hint to the last element belongs to the main list alone; a different
// list gets a null one that is thrown away. The blank title stays until the caller sets one, which
// needs the number given here.
kazhi NewHierarchy(Core& p, kazhi& list, kazhi& current) {
  kazhi h = new hier;
  h->k = new vozel;
  h->k->ime = "Root";
  h->k->id = 1;
  h->vsebina = std::string(12, ' ');
  h->oznaka_tabele = p.Hierarchies.NextHierarchyNumber++;
  kazhi none = nullptr;
  AppendToObjectList(list, &list == &p.Hierarchies.HierarchyList ? p.Hierarchies.LastHierarchyHint : none, h);
  current = h;
  return h;
}

// Appends a node as the last child of parent, which must not be null. The first name is unescaped,
// the second is stored as given. Counts are left alone: the caller sets num. A caller that adds
// many children passes the previous one as lastChild, which spares a walk along all the siblings
// for every addition.
kaza AddChildNode(kaza parent, const std::string& name, const std::string& secondName, int id, double nivo,
                  uint8_t tip, int vrstica, kaza lastChild) {
  kaza node = new vozel;
  node->ime = UnescapeLabel(name);
  node->imepov = secondName;
  node->id = id;
  node->nivo = nivo;
  node->tip = tip;
  node->vrstica = vrstica;
  node->nazaj = parent;
  kaza last = lastChild;
  // lastChild is only a hint: it is used when it really is a child of this parent with no sibling
  // after it. Otherwise, null included, the end is found from the first child.
  if (last == nullptr || last->nazaj != parent || last->desno != nullptr) {
    last = parent->naprej;
    while (last != nullptr && last->desno != nullptr) last = last->desno;
  }
  if (last == nullptr) {
    parent->naprej = node;
  } else {
    last->desno = node;
    node->levo = last;
  }
  return node;
}

// Adds one to the node and to each of its ancestors, the root included; null changes nothing.
void IncrementCountToRoot(kaza node) {
  for (; node != nullptr; node = node->nazaj) ++node->num;
}

namespace {

// The search order of the node lookups: a node, then (when it does not match) everything from its next
// sibling on, then everything from its first child on. Of several matches the last visited wins.
template <class Match>
void SearchNodes(kaza start, kaza& result, Match match) {
  // result is written only on a match, so the caller must set it to null first to tell that
  // nothing was found.
  std::vector<kaza> stack;
  if (start != nullptr) stack.push_back(start);
  while (!stack.empty()) {
    kaza x = stack.back();
    stack.pop_back();
    if (match(x)) {
      result = x;
      // A match cuts off its own children and later siblings, but what is already on the stack is
      // still searched and may replace the result. With a start node that has a child X and a next
      // sibling X, the sibling is found first, then the child, and the child is returned.
      continue;
    }
    // The child goes on the stack first so that the sibling pushed after it is taken off first.
    if (x->naprej != nullptr) stack.push_back(x->naprej);
    if (x->desno != nullptr) stack.push_back(x->desno);
  }
}

}  // namespace

// Compares with the stored, unescaped name exactly, so callers unescape what they look for.
void FindNodeByName(kaza start, kaza& result, const std::string& name) {
  SearchNodes(start, result, [&](kaza x) { return x->ime == name; });
}

void FindNodeById(kaza start, kaza& result, int id) {
  SearchNodes(start, result, [&](kaza x) { return x->id == id; });
}

// Frees the node, everything below it and also its later siblings with all below them. The links
// that led to it from a parent or an earlier sibling are not reset, so it suits a whole tree, or a
// part whose links the caller drops.
void FreeHierarchyNodes(kaza node) {
  std::vector<kaza> stack;
  if (node != nullptr) stack.push_back(node);
  while (!stack.empty()) {
    kaza x = stack.back();
    stack.pop_back();
    // Both links are saved on the stack before the node that holds them is deleted.
    if (x->naprej != nullptr) stack.push_back(x->naprej);
    if (x->desno != nullptr) stack.push_back(x->desno);
    FreeCircular(x->cluster);
    delete x;
  }
}

// The indentation carries the structure: a node at depth d has 2d - 1 spaces before its plus sign,
// its members 2d + 1 before their asterisk. Depth 1 gives 1 and 3 spaces, which ReadHierarchyFile
// turns back into the levels 1 and 2. Changing one side means changing the other.
void WriteHierarchyNodes(Core& p, const vozel* node, int depth) {
  if (node == nullptr) return;
  std::string line;
  auto nodeLine = [&](const vozel* x, int d) {
    line.assign(size_t(2 * d - 1), ' ');
    line += "+\"" + OutLabel(p, x->ime) + "\" " + IntToText(x->tip) + " " + RealToText(x->nivo, 0, 3) + " " +
            IntToText(x->num) + " \"" + x->imepov + "\"";
    WriteOutputLine(p, line);
  };
  auto memberLines = [&](const vozel* x, int d) {
    for (int v : CircularMembers(x->cluster)) {
      line.assign(size_t(2 * d + 1), ' ');
      line += "*" + IntToTextWidth(v, NumberWidth);
      WriteOutputLine(p, line);
    }
  };
  // A node's line, then its children with all below them, then its members, then its next sibling.
  const vozel* x = node;
  int d = depth;
  for (;;) {
    nodeLine(x, d);
    if (x->naprej != nullptr) {
      x = x->naprej;
      ++d;
      continue;
    }
    for (;;) {
      // Reached only once all children are written: at a leaf straight away, at an inner node
      // after climbing back from its last child.
      memberLines(x, d);
      if (x->desno != nullptr) {
        x = x->desno;
        break;
      }
      // The walk ends when the level it began on has no more siblings, so it never climbs to the
      // parent of the starting node.
      if (d == depth || x->nazaj == nullptr) return;
      x = x->nazaj;
      --d;
    }
  }
}

// Takes current out of the list, deletes it and makes the head of the list current. giveBack
// counts only together with log; without log the number is always given back. Giving back lowers
// the counter by one, so it fits only the hierarchy that was numbered last. Nothing happens when
// current is null or not in the list.
void DisposeHierarchy(Core& p, kazhi& list, kazhi& current, bool log, bool giveBack) {
  kazhi gone = current;
  if (gone == nullptr) return;
  kazhi none = nullptr;
  kazhi& hint = &list == &p.Hierarchies.HierarchyList ? p.Hierarchies.LastHierarchyHint : none;
  if (list == gone) {
    list = gone->nasl;
    ObjectLeftList(hint, gone, kazhi(nullptr));
  } else {
    kazhi prev = list;
    while (prev != nullptr && prev->nasl != gone) prev = prev->nasl;
    if (prev == nullptr) return;  // not in this list: leave it alone
    prev->nasl = gone->nasl;
    ObjectLeftList(hint, gone, prev);
  }
  if (log) {
    AppendToLog(p, "H " + IntToText(gone->oznaka_tabele) + (giveBack ? " DH1" : " DH") + "  (" +
                       IntToText(gone->dimen) + ")");
    if (giveBack) --p.Hierarchies.NextHierarchyNumber;
  } else {
    --p.Hierarchies.NextHierarchyNumber;
  }
  // The caller may have passed CurrentHierarchy itself as current, so this line can change
  // current; that is why the object to delete was kept in gone. The list head no longer is gone at
  // this point.
  if (p.Hierarchies.CurrentHierarchy == gone) p.Hierarchies.CurrentHierarchy = p.Hierarchies.HierarchyList;
  delete gone;
  current = list;
}

bool AskDisposeHierarchy(Core& p, kazhi& list, kazhi& current) {
  if (current == nullptr) return false;
  if (!AskYesNo(p.dialogs, "Dispose hierarchy " + current->vsebina + " ?")) return false;
  // Disposed on the user's word: the step is logged and the number stays used up.
  DisposeHierarchy(p, list, current, true, false);
  return true;
}

// ---- Files ----

namespace {

// Numbers in node and member lines read as the value of their leading digits (0 when there are none).
int LeadingInt(std::string_view t) {
  int v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // A number too large for an int also gives 0, as does a leading plus sign; "12ab" gives 12.
  return r.ec == std::errc() ? v : 0;
}

double LeadingReal(std::string_view t) {
  // from_chars would also take a minus sign, "inf" or "nan"; the test of the first character turns
  // these into 0, while ".5" still reads as 0.5.
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.')) return 0;
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() ? v : 0;
}

}  // namespace

// The tree is built directly in the list and becomes current; a bad line removes it and restores
// the former current. With ownFile false the lines come from a file the caller has already opened,
// reading stops at the end of the section, and on success the file stays open and nothing is
// logged.
bool ReadHierarchyFile(Core& p, kazhi& list, const std::string& name, kazhi& current, bool ownFile) {
  const std::string title = "Reading Hierarchy   ---    " + name;
  if (p.state.MacroPlaying) ReportLine(p, title);
  else BeginReport(p, title);
  const std::string fileName = WithExtension(name, ".hie");
  if (ownFile && !OpenObjectFileForReading(p, fileName)) {
    EndReport(p);
    return false;
  }
  p.InputLine.clear();
  // NewHierarchy overwrites current, so the old one is kept for the error path.
  kazhi before = current;
  kazhi h = NewHierarchy(p, list, current);
  kaza root = h->k;
  int counter = 0, largest = 0;
  bool rootSeen = false, computeCounts = false;
  // path[d]: the most recent node of depth d, which is also the last child of path[d - 1].
  std::vector<kaza> path{nullptr, root};
  std::vector<int> own{0};  // member lines read under each node, by id, while counts are computed
  std::string bad;
  while (bad.empty() && ReadInputLine(p)) {
    if (EchoCommentLine(p)) continue;
    const std::string& line = p.InputLine;
    if (IsSectionEnd(line)) break;
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const int c = int(first) + 1;
    // The level follows from the column of the mark: column 2 gives 1, column 4 gives 2. The
    // division rounds down, so column 5 is level 2 as well.
    const size_t d = size_t(c / 2);
    int pos = c + 1;
    if (line[first] == '+') {
      std::string nodeName = ScanQuotedToken(line, pos);
      int tip = LeadingInt(ScanRangeToken(line, pos));
      double level = LeadingReal(ScanRangeToken(line, pos));
      int count = LeadingInt(ScanRangeToken(line, pos));
      std::string second = ScanQuotedToken(line, pos);
      ++counter;
      own.push_back(0);
      // The first node line fills the root that NewHierarchy made, whatever its indentation,
      // instead of adding a node.
      if (!rootSeen) {
        rootSeen = true;
        root->ime = UnescapeLabel(nodeName);
        root->tip = uint8_t(tip);
        root->nivo = level;
        root->num = count;
        root->imepov = second;
        root->id = counter;
        root->vrstica = 1;
        // A root count of 0 means that the file holds no counts, and they are worked out from the
        // member lines after reading.
        computeCounts = count == 0;
        continue;
      }
      // A node needs an open node one level up: depth 2 or more, and no deeper than one below the path.
      if (d < 2 || d > path.size()) {
        bad = line;
        break;
      }
      // The node last read at this depth, if still open, is the last child of the parent.
      // Otherwise the parent is the node just read and has no children yet.
      kaza last = d < path.size() ? path[d] : nullptr;
      kaza node = AddChildNode(path[d - 1], nodeName, second, counter, level, uint8_t(tip), int(d), last);
      node->num = count;
      // Deeper nodes of the previous branch are closed, so that later lines cannot hang on them.
      // After a node of depth 2 the path has 3 entries, so a node of depth 4 directly below it is
      // refused.
      path.resize(d + 1);
      path[d] = node;
    } else {
      // A member line belongs to the most recent node one level up; none before the first node line.
      if (!rootSeen || d < 2 || d > path.size()) {
        bad = line;
        break;
      }
      int v = LeadingInt(ScanRangeToken(line, pos));
      kaza node = path[d - 1];
      AppendCircular(node->cluster, v);
      // The dimension is the largest member number, not how many members there are: members 2 and
      // 9 give 9.
      largest = std::max(largest, v);
      if (computeCounts) ++own[size_t(node->id)];
    }
  }
  bool ok = bad.empty();
  if (!ok) {
    FailAndCloseFile(p, "Error reading file!", ok);
    p.dialogs.Information("Error in line: " + bad);
    // Without logging, this gives the number back, so the next hierarchy takes it again.
    DisposeHierarchy(p, list, current, false, true);
    // DisposeHierarchy leaves the head of the list as current, which need not be the one that was
    // current before.
    current = before;
    EndReport(p);
    return false;
  }
  if (computeCounts) {
    // Each node's count grows by the member lines of its subtree: children are summed before parents.
    std::vector<kaza> preorder;
    std::vector<kaza> stack{root};
    while (!stack.empty()) {
      kaza x = stack.back();
      stack.pop_back();
      preorder.push_back(x);
      for (kaza ch = x->naprej; ch != nullptr; ch = ch->desno) stack.push_back(ch);
    }
    std::vector<int> below(own.size(), 0);
    // A parent stands before its whole subtree in preorder, so going backwards every child has
    // added its total to below before its parent is summed. A node with 2 members of its own and
    // one child with 3 gets 2 + 3 = 5.
    for (auto it = preorder.rbegin(); it != preorder.rend(); ++it) {
      kaza x = *it;
      int total = own[size_t(x->id)] + below[size_t(x->id)];
      // A count read from the file stays as large as an integer holds.
      x->num = int(std::min<int64_t>(INT32_MAX, int64_t(x->num) + total));
      if (x->nazaj != nullptr) below[size_t(x->nazaj->id)] += total;
    }
  }
  h->dimen = largest;
  h->vsebina = IntToText(h->oznaka_tabele) + ". " + name + " (" + IntToText(largest) + ")";
  if (ownFile) {
    CloseObjectFile(p);
    AppendToLog(p, "H " + IntToText(h->oznaka_tabele) + " RDH \"" +
                       (p.state.MacroRecording ? std::string("?") : name) + "\" (" + IntToText(largest) + ")");
  }
  EndReport(p);
  return true;
}

// With ownFile false only a heading and the nodes go to the output that is already open; closing
// it is left to the caller and nothing is logged.
bool WriteHierarchyFile(Core& p, const hier& h, const std::string& name, bool ownFile) {
  const std::string fileName = ownFile ? WithExtension(name, ".hie") : name;
  const std::string title = "Saving hierarchy to file   ---    " + fileName;
  if (ownFile) {
    if (!CreateObjectFileForWriting(p, fileName, title)) return false;
  } else {
    WriteOutputLine(p, "*Hierarchy " + ProjectHeadName(p, h.vsebina));
    BeginReport(p, title);
  }
  WriteHierarchyNodes(p, h.k, 1);
  if (ownFile) {
    // The result of closing decides whether the file counts as written, so the log entry comes
    // only after it.
    if (!CloseObjectFile(p)) {
      bool ok = true;
      FailWithMessage(p, "It is not possible to write to file " + fileName, ok);
      return false;
    }
    AppendToLog(p, "H " + IntToText(h.oznaka_tabele) + " WH \"" + fileName + "\" (" + IntToText(h.dimen) + ")");
  }
  EndReport(p);
  return true;
}

bool ReadHierarchyWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector) {
  dialog.fileName.clear();
  dialog.filter = "Tulvo hierarchy (*.hie)|*.hie";
  dialog.initialDir = p.state.NetDir;
  if (!p.dialogs.OpenFile(dialog)) return false;
  HierarchyLists& L = p.Hierarchies;
  bool ok = ReadHierarchyFile(p, L.HierarchyList, dialog.fileName, L.CurrentHierarchy, true);
  if (ok) AddTitleToSelector(selector, L.CurrentHierarchy->vsebina);
  // The folder is remembered even when reading failed, so the next dialog opens where the user
  // last looked.
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
  return ok;
}

// The log writes names inside brackets with commas between the parts, so a comma or closing
// bracket within a name would end it too early; both become numeric references.
std::string EscapeNodeName(std::string_view name) {
  std::string out;
  const std::string_view separators = " ()-/[|";
  for (char ch : EscapeLabel(name)) {
    // The reader skips separators before a name, so a leading one is written as a reference too.
    if (out.empty() && separators.find(ch) != std::string_view::npos) out += "&#" + IntToText(int(ch)) + ";";
    else if (ch == ',') out += "&#44;";
    else if (ch == ']') out += "&#93;";
    else out += ch;
  }
  return out;
}

// The name may come plain or escaped, as it is unescaped before the search. When several nodes
// bear it, the one that FindNodeByName settles on is changed. Without a match nothing is changed
// or logged.
bool ChangeHierarchyNodeType(Core& p, hier& h, const std::string& name, int type) {
  const std::string plain = UnescapeLabel(name);
  kaza node = nullptr;
  FindNodeByName(h.k, node, plain);
  if (node == nullptr) return false;
  node->tip = uint8_t(type);
  AppendToLog(p, "H " + IntToText(h.oznaka_tabele) + " CHTYPE [" + EscapeNodeName(plain) + "," + IntToText(type) +
                     "] (" + IntToText(h.dimen) + ")");
  return true;
}

// Both names go to the log in escaped form, the old one from the argument, since the node has lost
// it by then.
bool ChangeHierarchyNodeName(Core& p, hier& h, const std::string& oldName, const std::string& newName) {
  const std::string oldPlain = UnescapeLabel(oldName), newPlain = UnescapeLabel(newName);
  kaza node = nullptr;
  FindNodeByName(h.k, node, oldPlain);
  if (node == nullptr) return false;
  node->ime = newPlain;
  AppendToLog(p, "H " + IntToText(h.oznaka_tabele) + " CHNAME [" + EscapeNodeName(oldPlain) + "," +
                     EscapeNodeName(newPlain) + "] (" + IntToText(h.dimen) + ")");
  return true;
}

// ---- Hierarchies and partitions ----

bool MakeHierarchyFromPartition(Core& p, kazhi& current, bool nested, bool up, bool vertexNodes) {
  // Flat, each class becomes a child of the root; nested, each class node is a child of the one
  // before. Vertices 1..4 in classes 2, 1, 2, 1 give the groups 1 = {2, 4} and 2 = {1, 3}: two
  // nodes of count 2 when flat, and with up a node 1 of count 4 that contains node 2 of count 2.
  const clu1* part = p.Partitions.CurrentPartition;
  if (part == nullptr) return false;
  const int n = part->dimen;
  kazhi h = NewHierarchy(p, p.Hierarchies.HierarchyList, current);
  h->dimen = n;
  kaza root = h->k;

  // The vertices that have a class, by class and within a class by vertex number.
  std::vector<int> order;
  for (int v = 1; v <= n; ++v) {
    int c = part->p[size_t(v)];
    // Vertices with a negative or missing class get no place in the tree, though the dimension
    // stays n.
    if (c >= 0 && c < kMissingClass) order.push_back(v);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return part->p[size_t(a)] < part->p[size_t(b)]; });
  // One class as the half-open range begin..end of order.
  struct Group {
    int cls;
    size_t begin, end;
  };
  std::vector<Group> groups;
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    int c = part->p[size_t(order[i])];
    while (j < order.size() && part->p[size_t(order[j])] == c) ++j;
    groups.push_back({c, i, j});
    i = j;
  }
  // Without up, the highest class comes outermost.
  if (nested && !up) std::reverse(groups.begin(), groups.end());

  // The root already has id 1, so the nodes added here start at 2.
  int counter = 1;
  int remaining = int(order.size());
  kaza parent = root;        // where the next class node goes
  kaza parentLast = nullptr;  // the last child of that node
  int step = 0;
  for (const Group& g : groups) {
    ++counter;
    ++step;
    const int size = int(g.end - g.begin);
    double level = nested ? double(step) : 1.0;
    kaza node = AddChildNode(parent, IntToText(g.cls), "", counter, level, kNodePlain, 0, parentLast);
    // A nested node also counts the classes inside it: sizes 2, 3, 1 give the counts 6, 4, 1.
    node->num = nested ? remaining : size;
    remaining -= size;
    kaza lastVertex = nullptr;
    for (size_t i = g.begin; i < g.end; ++i) {
      int v = order[i];
      if (vertexNodes) {
        ++counter;
        lastVertex = AddChildNode(node, "v" + IntToText(v), "", counter, level + 1.0, kNodePlain, 0, lastVertex);
        AppendCircular(lastVertex->cluster, v);
        lastVertex->num = 1;
      } else {
        AppendCircular(node->cluster, v);
      }
    }
    if (nested) {
      // The next class goes below this one, after its vertex nodes; without vertex nodes the hint
      // is null and the node becomes the first child.
      parent = node;
      parentLast = lastVertex;
    } else {
      parentLast = node;
    }
  }
  root->num = int(order.size());

  const std::string pn = IntToText(part->oznaka_tabele);
  const std::string dim = " (" + IntToText(n) + ")";
  std::string keyword = "MHIE";
  std::string name = "From partition C" + pn;
  if (nested) {
    keyword = up ? "MHIEUP" : "MHIEDN";
    name += up ? " (UP)" : " (DN)";
  }
  h->vsebina = IntToText(h->oznaka_tabele) + ". " + name + dim;
  AppendToLog(p, "H " + IntToText(h->oznaka_tabele) + " " + keyword + " " + pn + " " + (vertexNodes ? "1" : "2") + dim);
  return true;
}

namespace {

// Visits the node and its subtree in preorder; `visit` says whether to go on into the node's children.
template <class Visit>
void ForEachInSubtree(const vozel* top, Visit visit) {
  // Siblings of top are not visited. When a branch is finished, the parent links lead up to the
  // nearest node with a next sibling; arriving at top means that the subtree is done.
  const vozel* x = top;
  while (x != nullptr) {
    if (visit(x) && x->naprej != nullptr) {
      x = x->naprej;
      continue;
    }
    if (x == top) return;
    while (x != nullptr && x != top && x->desno == nullptr) x = x->nazaj;
    if (x == nullptr || x == top) return;
    x = x->desno;
  }
}

}  // namespace

// classes and marks need entries up to index n. Members below 1 are passed over; one above n makes
// the result false, but the rest are still stored. A vertex that occurs twice keeps the value
// stored last. marks is only set to 1, never cleared here.
bool FillClassesFromHierarchy(const hier& h, std::vector<int>& classes, std::vector<int>& marks, int n) {
  bool ok = true;
  auto store = [&](const vozel* x, int value, bool mark) {
    for (int v : CircularMembers(x->cluster)) {
      if (v >= 1 && v <= n) {
        classes[size_t(v)] = value;
        if (mark) marks[size_t(v)] = 1;
      } else if (v > n) {
        ok = false;
      }
    }
  };
  auto storeSubtree = [&](const vozel* top, int value, bool mark) {
    ForEachInSubtree(top, [&](const vozel* x) {
      store(x, value, mark);
      return true;
    });
  };
  // Plain nodes give their own members 0 and pass on to their children; a typed node decides for its
  // whole subtree.
  for (const vozel* top = h.k; top != nullptr; top = top->desno) {
    ForEachInSubtree(top, [&](const vozel* x) {
      switch (x->tip) {
        // Returning false keeps the walk out of the children, so the types of nodes inside a typed
        // node have no effect.
        case kNodeClose: storeSubtree(x, x->id, false); return false;
        // Counting down from a high value by id gives each cut node a class of its own.
        case kNodeCut: storeSubtree(x, InfiniteInt / 10 - x->id, false); return false;
        case kNodeBorder: storeSubtree(x, 0, true); return false;
        default: store(x, 0, false); return true;
      }
    });
  }
  return ok;
}

bool MakePartitionFromHierarchy(Core& p) {
  const hier* h = p.Hierarchies.CurrentHierarchy;
  if (h == nullptr) return false;
  const int n = h->dimen;
  PartitionLists& L = p.Partitions;
  kazclu part = NewPartition(p, L.PartitionList, L.CurrentPartition, n, true);
  std::vector<int> classes(size_t(std::max(n, 0)) + 1, 0);
  // The border marks are not needed here; the new partition's array only lends room for them.
  if (!FillClassesFromHierarchy(*h, classes, part->p, n)) {
    // No untitled partition stays behind: the new one goes again and gives its number back.
    DisposePartition(p, L.PartitionList, L.CurrentPartition, kPartitionKind, false, true);
    p.dialogs.Information("Error in hierarchy!");
    return false;
  }
  // Removes those marks before the renumbered classes are written into the same array.
  ClearIntArray(part->p, n);
  CanonicalRenumber(classes, part->p, n, false);
  const std::string tail = IntToText(h->oznaka_tabele) + " (" + IntToText(n) + ")";
  part->vsebina = IntToText(part->oznaka_tabele) + ". From Hierarchy " + tail;
  AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " HIEPAR " + tail);
  return true;
}

// Siblings of the starting node are included, its parent is not. A root with member 5 and children
// holding {1} and {2, 3} gives 1, 2, 3, 5.
std::vector<int> CollectMembersInTreeOrder(const vozel* node) {
  std::vector<int> out;
  if (node == nullptr) return out;
  const vozel* stop = node->nazaj;
  auto emit = [&](const vozel* x) {
    for (int v : CircularMembers(x->cluster)) out.push_back(v);
  };
  // Children's subtrees first, then the node's own members, then its next sibling.
  const vozel* x = node;
  while (x->naprej != nullptr) x = x->naprej;
  for (;;) {
    emit(x);
    if (x->desno != nullptr) {
      x = x->desno;
      while (x->naprej != nullptr) x = x->naprej;
      continue;
    }
    // The last child is done, so the parent's own members come next.
    x = x->nazaj;
    if (x == stop || x == nullptr) break;
  }
  return out;
}

bool MakePermutationFromHierarchy(Core& p) {
  const hier* h = p.Hierarchies.CurrentHierarchy;
  if (h == nullptr) return false;
  const int n = h->dimen;
  std::vector<int> members = CollectMembersInTreeOrder(h->k);
  // Exactly one member per position, each vertex 1..n once: more members than positions have no place.
  bool valid = int(members.size()) == n;
  std::vector<char> seen(size_t(std::max(n, 0)) + 1, 0);
  for (size_t i = 0; valid && i < members.size(); ++i) {
    int v = members[i];
    // As there are exactly n members, n different values within 1..n leave none out, so no
    // separate test for missing vertices is needed.
    valid = v >= 1 && v <= n && !seen[size_t(v)];
    if (valid) seen[size_t(v)] = 1;
  }
  if (!valid) {
    ShowWarning(p.dialogs, "Hierarchy does not define permutation!");
    return false;
  }
  PartitionLists& L = p.Partitions;
  // Made only after the check, so a refused hierarchy uses up no permutation number. Position i
  // receives the i-th member in tree order.
  kazclu perm = NewPartition(p, L.PermutationList, L.CurrentPermutation, n, false);
  for (int i = 1; i <= n; ++i) perm->p[size_t(i)] = members[size_t(i - 1)];
  const std::string tail = IntToText(h->oznaka_tabele) + " (" + IntToText(n) + ")";
  perm->vsebina = IntToText(perm->oznaka_tabele) + ". From Hierarchy " + tail;
  AppendToLog(p, "P " + IntToText(perm->oznaka_tabele) + " HIEPERM " + tail);
  return true;
}

}  // namespace tulvo
