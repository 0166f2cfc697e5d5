// The object windows' editor faces: the partition and vector grids (Form3, Form12), the permutation list
// (Form5), the cluster list (Form6) and the hierarchy tree (Form7). Every change is made in the object at
// once and logged as the macro line that replays it. Grids and lists are virtual: rows are formatted when
// a backend shows them, so opening the editor of ten million entries costs nothing per row.
#pragma once

#include <string>
#include <unordered_map>

#include "toolkit/components.h"

namespace tulvo {

class Program;
struct vozel;

class TForm3 : public tk::Form {  // partitions, and (as TForm12) vectors
 public:
  TForm3(Program& p, std::string name, std::string caption, bool vectors);
  tk::Memo& Memo1;
  tk::MenuItem &File1, &Save1, &SaveAs1, &Redisplay1;
  tk::VirtualGrid& StringGrid1;
  // Opens the editor on the current object; labels when the current network has as many vertices.
  void ShowEditor(bool withLabels);
  int Tag = 0;  // the number of the network whose labels are shown
  // On activation: labels dropped when another network is current, a rebuild when the object changed.
  void Activate();

 private:
  void SetEditText(int col, int row, const std::string& text);
  Program& p_;
  bool vectors_;
  int width_ = 2;  // the value column's characters
};

class TForm5 : public tk::Form {  // permutations
 public:
  TForm5(Program& p);
  tk::Memo& Memo1;
  tk::MenuItem &File1, &Save1, &SaveAs1, &Redisplay1;
  tk::VirtualListBox& ListBox1;
  void ShowEditor();
  // Interchanges the selected position's value with the value b (the double click's question answered).
  void Interchange(int b);
  void ListBox1DblClick();

 private:
  std::string Row(int i) const;
  bool Labels() const;
  Program& p_;
};

class TForm6 : public tk::Form {  // clusters
 public:
  TForm6(Program& p);
  tk::Memo& Memo1;
  tk::MenuItem &File1, &Save1, &SaveAs1, &Redisplay1;
  tk::VirtualListBox& ListBox1;
  void ShowEditor();
  void ListBox1DblClick();

 private:
  std::string Row(int i) const;
  Program& p_;
  std::vector<int> members_;  // the rows' members in list order
};

class TForm7 : public tk::Form {  // hierarchies
 public:
  TForm7(Program& p);
  tk::SelectTreeView& TreeView1;
  tk::MenuItem &File1, &Save1, &SaveAs1, &Edit1, &ChangeType1, &ChangeName1, &ShowSubtree1, &Up1, &Down;
  // Builds the tree of the current hierarchy; more than 1000 nodes ask first. False when declined.
  bool BuildHierarchyView();
  vozel* SelectedNode() const;
  void SelectNode(const vozel* node);
  void ChangeType();
  void ChangeName();
  void Push(bool up);
  void ShowMembers();

 private:
  Program& p_;
  std::unordered_map<const tk::TreeNode*, vozel*> nodeOf_;
  std::unordered_map<const vozel*, tk::TreeNode*> itemOf_;
};

// The text of a hierarchy node in the tree: second name, blank, name, " (", count, and the type's tail.
std::string FormatHierarchyNodeCaption(const vozel& node);
// The members of the node and its descendants, each once, children before their parent, later siblings
// after; the node's own members last. A new circular list (tail) the caller frees.
struct stacktype;
stacktype* GatherSubtreeMembers(const vozel* node);

// Creates the five windows in the program (before the main window wires its menus) and the editing
// items of the main window.
void CreateObjectEditors(Program& p);
class MainWindow;
void WireObjectEditors(Program& p, MainWindow& w);

// The editors of the current objects (the Edit items, speed buttons and selector double clicks).
void EditCurrentPartition(Program& p);
void EditCurrentVector(Program& p);
void EditCurrentPermutation(Program& p);
void EditCurrentCluster(Program& p);
void EditCurrentHierarchy(Program& p);

}  // namespace tulvo
