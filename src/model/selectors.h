// The main window's object selectors: filling a selector from its kind's list, rebuilding all of them
// after many objects were made, updating one network selector; the label of a relation; and the test
// whether a directory can be written.
#pragma once

#include <string>
#include <vector>

#include "toolkit/components.h"

namespace tulvo {

class Core;
struct Network;
struct clu1;
struct vec;
struct skupina;
struct hier;

// Each fill empties the selector, adds every object's title in list order and selects the last one;
// the cursor ends on the last object (nullptr for an empty list).
void FillNetworkCombo(Core& p, Network*& cursor, tk::ComboBox& selector);
void FillPartitionCombo(Core& p, clu1*& cursor, tk::ComboBox& selector, bool partitions);
void FillClusterCombo(Core& p, skupina*& cursor, tk::ComboBox& selector);
void FillHierarchyCombo(Core& p, hier*& cursor, tk::ComboBox& selector);
void FillVectorCombo(Core& p, vec*& cursor, tk::ComboBox& selector);

// The eleven selectors of the main window, passed in by the window that owns them.
struct ObjectSelectors {
  tk::ComboBox& Relations;   // CurrentNetwork
  tk::ComboBox& Druginet;    // the second network
  tk::ComboBox& Clustering;  // CurrentPartition
  tk::ComboBox& Drugipart;   // SecondPartition
  tk::ComboBox& TretjiPart;  // ThirdPartition
  tk::ComboBox& Permutation; // CurrentPermutation
  tk::ComboBox& Drugiperm;   // the second permutation
  tk::ComboBox& Cluster;     // CurrentCluster
  tk::ComboBox& Hierarchy;   // CurrentHierarchy
  tk::ComboBox& Vector;      // CurrentVector
  tk::ComboBox& Drugivekt;   // SecondVector
};

// Rebuilds all eleven selectors and keeps the current objects.
void RefreshObjectCombos(Core& p, const ObjectSelectors& s);
// Shows a new network (isNew) or one whose title changed in one network selector.
void UpdateNetworkCombo(Core& p, Network*& net, tk::ComboBox& selector, bool isNew);

// The label of relation r from a network's relation-label text ("*1* "friend" *2* "advice""), in double
// quotes; empty when the relation has none.
std::string GetRelationLabel(int r, const std::string& labels);
// The relation numbers that have a label in the text, ascending, each once.
std::vector<int> LabelledRelations(const std::string& labels);

// True when no file can be created and deleted in the directory (also when it does not exist).
bool IsWriteProtected(const std::string& directory);

}  // namespace tulvo
