// Clusters: sets of vertex numbers in the order they were added (repeats allowed), their list, the
// cluster file .cls, and the commands that make clusters from partitions and hierarchy nodes.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "model/intlist.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Core;
struct clu1;
struct vozel;

struct skupina {
  skupina() = default;
  skupina(const skupina&) = delete;
  skupina& operator=(const skupina&) = delete;
  ~skupina() { FreeCircular(k); }

  kazstack k = nullptr;  // tail of the circular member list; its successor is the first member
  int oznaka_tabele = 0;
  std::string vsebina;  // the title
  int dimen = 0;        // the number of member entries
  skupina* nasl = nullptr;
  // The members as a set beside the list, so that adding one is O(1). It belongs to the list it was
  // gathered from: a list changed elsewhere (another tail or size) has it gathered again.
  std::unordered_set<int32_t> memberSet;
  kazstack memberSetTail = nullptr;
  int memberSetSize = -1;
};
using kazsku = skupina*;

// The clusters of a run: the list owns them.
struct ClusterLists {
  kazsku ClusterList = nullptr, CurrentCluster = nullptr;
  kazsku LastClusterHint = nullptr;  // the last of the list (model/objlist.h)
  int NextClusterNumber = 1;

  ClusterLists() = default;
  ClusterLists(const ClusterLists&) = delete;
  ClusterLists& operator=(const ClusterLists&) = delete;
  ~ClusterLists();
};

// Appends an empty cluster with the next number and a title of 12 blanks; current := it.
kazsku NewCluster(Core& p, kazsku& list, kazsku& current);
// Unlinks and frees `current`; current := the list head. log: "S 3 DS  (4)", or "S 3 DS1  (4)" with
// giveBack, which also gives the number back; without log the number is given back silently.
void DisposeCluster(Core& p, kazsku& list, kazsku& current, bool log, bool giveBack);
// "Dispose cluster <title> ?"; on Yes disposes with log and without giving the number back.
bool AskDisposeCluster(Core& p, kazsku& list, kazsku& current);

// Reads a .cls file (".cls" added unless the name has an extension) or, with ownFile false, a cluster
// section of the open project file, into one new cluster. A failed read leaves no cluster behind.
bool ReadClusterFile(Core& p, kazsku& list, const std::string& name, kazsku& current, bool ownFile);
bool WriteClusterFile(Core& p, const skupina& c, const std::string& name, bool ownFile);
// File > Cluster > Read.
bool ReadClusterWithDialog(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector);

struct ObjectView;
// Lists members ("Viewing Cluster   ---    " and the title): the k-th member with its label when it is a
// vertex of the current network.
void ShowClusterMembers(Core& p, kazstack tail, const std::string& title, const ObjectView& view);
void ViewCluster(Core& p, const skupina& c, const ObjectView& view);

// The editing of one member, as the cluster editor and the ADDCLS and DELCLS lines do it. Adding keeps the
// member order (a new member comes last) and costs O(1); true when v was not yet a member. Removing takes
// the first entry holding v; false, and nothing changed, when v is no member.
bool AddClusterMember(skupina& c, int v);
bool RemoveClusterMember(skupina& c, int v);
// A title "... (size)": the text up to and including its last "(", the size, ")". A title without "("
// gets " (size)" appended, so the size is shown all the same.
std::string TitleWithSize(const std::string& title, int size);

// Appends every vertex 1..n whose class lies in the bracketed selection; returns how many.
int AddVerticesByClassRange(const std::vector<int>& classes, skupina& c, int n, const std::string& selection);
// MCLS: a new current cluster of the vertices of `partition` whose class lies in the selection ("[1-3]").
void MakeClusterFromPartition(Core& p, kazsku& current, const clu1& partition, const std::string& selection);
// Asks for the classes ("Select clusters") and makes the cluster from the current partition.
bool AskMakeClusterFromPartition(Core& p, kazsku& current, const std::string& defaultSelection);
// Appends the members of the node's subtree (Close and Cut subtrees below it left out); returns how many.
int CollectSubtreeMembers(const vozel* node, kazstack& tail);
// HIECLS on the current hierarchy: false (and "Cluster <name> not found!") when no node has the name.
bool MakeClusterFromHierarchyNode(Core& p, const std::string& name);
// EMPTYCLS and COMCLS (members 1..n).
void MakeEmptyCluster(Core& p);
void MakeCompleteCluster(Core& p, int n);
// True without a current cluster, false for an empty one, else whether v is a member.
bool IsInCurrentCluster(const Core& p, int v);
// WDEFLC: the current cluster as a network file of vertices labelled "v" and the member number.
bool WriteClusterValuesAsLabels(Core& p, const std::string& name);

}  // namespace tulvo
