// Hierarchies: rooted trees of named nodes that hold member vertices, their list, the tree primitives
// every producer of hierarchies uses, the hierarchy file .hie, the node commands, and the conversions
// between hierarchies and partitions or permutations. Every walk over a tree is iterative.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/intlist.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Core;

struct vozel;
using kaza = vozel*;

struct vozel {
  std::string ime;     // the name, unescaped
  int id = 0;          // root 1, the others in the order they were made or read
  std::string imepov;  // a second name
  double nivo = 0;     // level
  int vrstica = 0;     // depth while a file is read; the hierarchy window's row
  int num = 0;         // member entries in the subtree
  uint8_t tip = 0;     // 0 plain, 1 Close, 2 Cut, 3 Border
  kaza naprej = nullptr;  // first child
  kaza nazaj = nullptr;   // parent
  kaza levo = nullptr;    // previous sibling
  kaza desno = nullptr;   // next sibling
  kazstack cluster = nullptr;  // tail of the circular member list
};

inline constexpr uint8_t kNodePlain = 0, kNodeClose = 1, kNodeCut = 2, kNodeBorder = 3;

struct hier {
  hier() = default;
  hier(const hier&) = delete;
  hier& operator=(const hier&) = delete;
  ~hier();  // frees the tree

  kaza k = nullptr;  // the root
  int oznaka_tabele = 0;
  std::string vsebina;  // the title
  int dimen = 0;        // the number of vertices the hierarchy refers to
  hier* nasl = nullptr;
};
using kazhi = hier*;

// The hierarchies of a run: the list owns them.
struct HierarchyLists {
  kazhi HierarchyList = nullptr, CurrentHierarchy = nullptr;
  kazhi LastHierarchyHint = nullptr;  // the last of the list (model/objlist.h)
  int NextHierarchyNumber = 1;

  HierarchyLists() = default;
  HierarchyLists(const HierarchyLists&) = delete;
  HierarchyLists& operator=(const HierarchyLists&) = delete;
  ~HierarchyLists();
};

// ---- Trees ----

// Appends a hierarchy whose root is "Root" (id 1); current := it.
kazhi NewHierarchy(Core& p, kazhi& list, kazhi& current);
// Makes a new node the last child of the parent (name unescaped, second name as given). `lastChild`, when
// the caller knows the parent's last child, saves the walk along the siblings.
kaza AddChildNode(kaza parent, const std::string& name, const std::string& secondName, int id, double nivo,
                  uint8_t tip, int vrstica, kaza lastChild = nullptr);
// num + 1 on the node and every ancestor.
void IncrementCountToRoot(kaza node);
// Searches the start node, its later siblings and all their descendants; a match ends the search below
// and after it, and of several matches the one visited last wins. result is unchanged when none matches.
void FindNodeByName(kaza start, kaza& result, const std::string& name);
void FindNodeById(kaza start, kaza& result, int id);
// Frees the node, its subtree, its later siblings with theirs, and their member lists.
void FreeHierarchyNodes(kaza node);
// The node lines and member lines of the node, its subtree and its later siblings (depth of the node).
void WriteHierarchyNodes(Core& p, const vozel* node, int depth);

// Unlinks and frees `current`; current := the list head. log: "H 3 DH  (10)", or "H 3 DH1  (10)" with
// giveBack, which also gives the number back; without log the number is given back silently.
void DisposeHierarchy(Core& p, kazhi& list, kazhi& current, bool log, bool giveBack);
bool AskDisposeHierarchy(Core& p, kazhi& list, kazhi& current);

// ---- Files ----

// Reads a .hie file (".hie" added unless the name has an extension) or, with ownFile false, a hierarchy
// section of the open project file. A file whose lines fit no place of the tree is refused and leaves no
// hierarchy behind.
bool ReadHierarchyFile(Core& p, kazhi& list, const std::string& name, kazhi& current, bool ownFile);
bool WriteHierarchyFile(Core& p, const hier& h, const std::string& name, bool ownFile);
bool ReadHierarchyWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector);

// A node name for a CHNAME or CHTYPE line: EscapeLabel, and "," and "]" as references too, so that the
// bracketed field reads back as the same name.
std::string EscapeNodeName(std::string_view name);
// CHTYPE and CHNAME: false, nothing changed and nothing logged, when no node has the name.
bool ChangeHierarchyNodeType(Core& p, hier& h, const std::string& name, int type);
bool ChangeHierarchyNodeName(Core& p, hier& h, const std::string& oldName, const std::string& newName);

// ---- Hierarchies and partitions ----

// MHIE, MHIEUP, MHIEDN: a new current hierarchy from the current partition; false without one.
bool MakeHierarchyFromPartition(Core& p, kazhi& current, bool nested, bool up, bool vertexNodes);
// A class for every member vertex (Close: the node's id, Cut: 99999999 - id, Border and plain: 0) and
// the mark 1 for members of Border subtrees. False when a member exceeds n (it is not stored).
bool FillClassesFromHierarchy(const hier& h, std::vector<int>& classes, std::vector<int>& marks, int n);
// HIEPAR on the current hierarchy; false ("Error in hierarchy!") when a member exceeds its size.
bool MakePartitionFromHierarchy(Core& p);
// The member vertices in tree order: a node's children's subtrees first, then its own members.
std::vector<int> CollectMembersInTreeOrder(const vozel* node);
// HIEPERM on the current hierarchy; false ("Hierarchy does not define permutation!") unless its members,
// in tree order, hold every vertex 1..dimen exactly once.
bool MakePermutationFromHierarchy(Core& p);

}  // namespace tulvo
