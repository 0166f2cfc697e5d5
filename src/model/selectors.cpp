/*
 * Rebuilds object selectors from lists chained through nasl, and reads relation labels out of one
 * string. The fill functions share FillFromList, which moves the cursor it is given;
 * RefreshObjectCombos therefore saves the current pointers, fills, and then puts pointers and
 * selections back. LabelledRelations finds candidate numbers itself but leaves the decision to
 * GetRelationLabel, so both agree on what counts as a label. IsWriteProtected stands apart and
 * tests a directory by really creating and deleting a file.
 */
#include "model/selectors.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "model/core.h"
#include "model/text.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {

// The cursor is a reference, and RefreshObjectCombos passes current-object pointers here, so a
// caller that must keep its object saves it first. A list A, B, C leaves the cursor on C and entry
// 2 selected.
template <class T>
void FillFromList(T*& cursor, T* head, tk::ComboBox& selector) {
  cursor = head;
  selector.ClearItems();
  selector.SetText("");
  for (T* o = head; o != nullptr; o = o->nasl) {
    selector.AddItem(o->vsebina);
    selector.SetText(o->vsebina);
    if (o->nasl != nullptr) cursor = o->nasl;
  }
  // An empty list gives -1, no selection, with the text already cleared above.
  selector.SetItemIndex(selector.Count() - 1);
}

// Shows an object's title in a selector, selecting its entry.
template <class T>
void ShowObject(tk::ComboBox& selector, T* head, const T* object) {
  // The position in the list serves as the entry number, so the selector must have been filled
  // from this same list. An object missing from it counts up to the list's length, which becomes
  // -1; its title is shown all the same.
  int index = 0;
  for (T* o = head; o != nullptr && o != object; o = o->nasl) ++index;
  selector.SetItemIndex(index < selector.Count() ? index : -1);
  selector.SetText(object->vsebina);
}

void Unselect(tk::ComboBox& selector) {
  selector.SetItemIndex(-1);
  selector.SetText("");
}

}  // namespace

void FillNetworkCombo(Core& p, Network*& cursor, tk::ComboBox& selector) {
  FillFromList(cursor, p.nets.NetworkList, selector);
}

void FillPartitionCombo(Core& p, clu1*& cursor, tk::ComboBox& selector, bool partitions) {
  FillFromList(cursor, partitions ? p.Partitions.PartitionList : p.Partitions.PermutationList, selector);
}

void FillClusterCombo(Core& p, skupina*& cursor, tk::ComboBox& selector) {
  FillFromList(cursor, p.Clusters.ClusterList, selector);
}

void FillHierarchyCombo(Core& p, hier*& cursor, tk::ComboBox& selector) {
  FillFromList(cursor, p.Hierarchies.HierarchyList, selector);
}

void FillVectorCombo(Core& p, vec*& cursor, tk::ComboBox& selector) {
  FillFromList(cursor, p.Vectors.VectorList, selector);
}

void RefreshObjectCombos(Core& p, const ObjectSelectors& s) {
  Network*& net = p.nets.CurrentNetwork;
  clu1*& part = p.Partitions.CurrentPartition;
  clu1*& perm = p.Partitions.CurrentPermutation;
  vec*& vect = p.Vectors.CurrentVector;
  skupina*& clus = p.Clusters.CurrentCluster;
  hier*& hie = p.Hierarchies.CurrentHierarchy;
  // Saved before the first fill, because net, part and the others are references into Core and
  // each fill moves one of them to the end of its list.
  Network* oldNet = net;
  clu1* oldPart = part;
  clu1* oldPerm = perm;
  vec* oldVect = vect;
  skupina* oldClus = clus;
  hier* oldHie = hie;

  FillNetworkCombo(p, net, s.Druginet);
  FillPartitionCombo(p, part, s.Drugipart, true);
  FillPartitionCombo(p, part, s.TretjiPart, true);
  FillPartitionCombo(p, perm, s.Drugiperm, false);
  FillVectorCombo(p, vect, s.Drugivekt);
  FillNetworkCombo(p, net, s.Relations);
  FillPartitionCombo(p, part, s.Clustering, true);
  FillPartitionCombo(p, perm, s.Permutation, false);
  FillClusterCombo(p, clus, s.Cluster);
  FillHierarchyCombo(p, hie, s.Hierarchy);
  FillVectorCombo(p, vect, s.Vector);

  // A pointer that was null is left where the fill put it: a kind with objects but no current one
  // gets its last object as current. The other kinds below work the same way.
  if (oldNet != nullptr) {
    ShowObject(s.Relations, p.nets.NetworkList, oldNet);
    net = oldNet;
  }
  if (oldPart != nullptr) {
    ShowObject(s.Clustering, p.Partitions.PartitionList, oldPart);
    part = oldPart;
  }
  if (oldPerm != nullptr) {
    ShowObject(s.Permutation, p.Partitions.PermutationList, oldPerm);
    perm = oldPerm;
  }
  if (oldVect != nullptr) {
    ShowObject(s.Vector, p.Vectors.VectorList, oldVect);
    vect = oldVect;
  }
  if (p.Vectors.SecondVector != nullptr) ShowObject(s.Drugivekt, p.Vectors.VectorList, p.Vectors.SecondVector);
  if (p.Partitions.SecondPartition != nullptr)
    ShowObject(s.Drugipart, p.Partitions.PartitionList, p.Partitions.SecondPartition);
  else
    Unselect(s.Drugipart);
  if (p.Partitions.ThirdPartition != nullptr)
    ShowObject(s.TretjiPart, p.Partitions.PartitionList, p.Partitions.ThirdPartition);
  else
    Unselect(s.TretjiPart);
  if (oldClus != nullptr) {
    ShowObject(s.Cluster, p.Clusters.ClusterList, oldClus);
    clus = oldClus;
  }
  if (oldHie != nullptr) {
    ShowObject(s.Hierarchy, p.Hierarchies.HierarchyList, oldHie);
    hie = oldHie;
  }
  // Comes last because the fills and ShowObject also select entries in hidden selectors.
  for (tk::ComboBox* c : {&s.Druginet, &s.Drugipart, &s.TretjiPart, &s.Drugiperm, &s.Drugivekt})
    if (!c->Visible()) Unselect(*c);
}

void UpdateNetworkCombo(Core& p, Network*& net, tk::ComboBox& selector, bool isNew) {
  if (net == nullptr) return;
  if (isNew) {
    selector.AddItem(net->vsebina);
  } else {
    // A changed title needs the entries rebuilt. The refill moves net to the last network and
    // selects that entry, so both the entry number and the pointer are restored.
    int index = selector.ItemIndex();
    Network* keep = net;
    FillNetworkCombo(p, net, selector);
    selector.SetItemIndex(index);
    net = keep;
  }
  selector.SetText(net->vsebina);
}

std::string GetRelationLabel(int r, const std::string& labels) {
  size_t at = labels.find("*" + IntToText(r) + "*");
  if (at == std::string::npos) return {};
  // Scanner positions count from 1, so this is the opening "*". In *1* "friend" the first scan
  // starts at 1 and returns 1 with pos 4; the second skips the blank and returns friend without
  // its quotes.
  int pos = int(at) + 1;
  ScanQuotedSignedToken(labels, pos);  // the relation number, "*" acting as the quote
  std::string label = ScanQuotedSignedToken(labels, pos);
  if (label.empty()) return {};
  return "\"" + label + "\"";
}

std::vector<int> LabelledRelations(const std::string& labels) {
  // Every "*r*" with r written as IntToText writes it; GetRelationLabel then decides whether it has a label.
  std::vector<int> out;
  // Each "*" is tried as an opening one, closing ones included; the text between two numbers then
  // fails the conversion below and is passed over.
  for (size_t a = labels.find('*'); a != std::string::npos; a = labels.find('*', a + 1)) {
    size_t b = labels.find('*', a + 1);
    if (b == std::string::npos) break;
    std::string_view digits = std::string_view(labels).substr(a + 1, b - a - 1);
    int r = 0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), r);
    if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size()) continue;
    // GetRelationLabel searches for the number as IntToText writes it, so a form such as 01 could
    // match the wrong entry or none.
    if (IntToText(r) != digits) continue;
    if (!GetRelationLabel(r, labels).empty()) out.push_back(r);
  }
  // A number may occur more than once in the text; sorting first puts equal numbers side by side,
  // as unique needs.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool IsWriteProtected(const std::string& directory) {
  // The scratch file goes straight into the directory: a root directory gets no second separator.
  std::string dir = directory.empty() ? std::string(".") : directory;
  while (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  std::string scratch = tk::MakeTempFile(dir, "rwro");
  if (scratch.empty()) return true;
  // A file that can be created but not deleted also counts as write protected.
  return unlink(scratch.c_str()) != 0;
}

}  // namespace tulvo
