/*
 * Ties the main window's object items, speed buttons and selectors to the dialogs, file writers
 * and view windows of the current objects. Each handler reads the current object from the
 * program's lists at the moment of the click, so nothing has to be wired again when another object
 * is selected. The saves share AskSaveName, and NetDir carries the chosen directory from one save
 * to the next. Views of partitions and permutations pass through ShowLargeObject, and a disposal
 * ends in DropTitle, which brings the selector back in line with the list.
 */
#include "mainwindow/objectfilemenu.h"

#include <algorithm>

#include "drawing/dodforma.h"
#include "files/netlisting.h"
#include "files/recognize.h"
#include "mainwindow/filemenu.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/reportwindow.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Common first steps of the save dialogs: the name cleared, the filter and NetDir set; false (no
// dialog) without an object, or when the user cancels.
bool AskSaveName(Program& p, tk::FileDialogSpec& dialog, const char* filter, bool haveObject) {
  // The kinds share one dialog spec, so the name and filter left by the last save must be
  // overwritten. This is done before the object test, so the spec changes even when no dialog
  // opens.
  dialog.fileName.clear();
  dialog.filter = filter;
  dialog.filterIndex = 1;
  dialog.initialDir = p.state.NetDir;
  if (!haveObject) return false;
  return p.dialogs.SaveFile(dialog);
}

// The view face of an object window: the window's own memo, File menu with its Redisplay item and editor
// when it has them, else plain ones made for it.
ObjectView ViewFaceOf(tk::Form& window) {
  // The cast gives null both for a missing component and for one of another class. Looking up
  // before making lets a window that has its own parts keep them.
  auto* memo = dynamic_cast<tk::Memo*>(window.FindComponent("Memo1"));
  if (memo == nullptr) {
    memo = &window.Make<tk::Memo>("Memo1");
    memo->ReadOnly = true;
    memo->SetBounds(0, 0, window.ClientWidth(), window.ClientHeight());
  }
  tk::MenuItem* file = window.Menu().Find("File1");
  if (file == nullptr) file = &window.Menu().Add("File1", "File");
  tk::MenuItem* redisplay = window.Menu().Find("Redisplay1");
  if (redisplay == nullptr) redisplay = &window.Menu().Add("Redisplay1", "Redisplay");
  // The editor is a grid in one window and a list box in another, so it is held by their common
  // base.
  auto* editor = dynamic_cast<tk::Control*>(window.FindComponent("StringGrid1"));
  if (editor == nullptr) editor = dynamic_cast<tk::Control*>(window.FindComponent("ListBox1"));
  // The return below dereferences the pointer, so a window with neither editor gets a grid, kept
  // hidden.
  if (editor == nullptr) {
    editor = &window.Make<tk::StringGrid>("StringGrid1");
    editor->SetVisible(false);
  }
  return {window, *memo, *file, *redisplay, *editor};
}

// The view function comes as a pointer, so both kinds share the null tests and the size question.
// The kind text opens that question: " Partition has " with 1500 vertices gives " Partition has
// 1500 vertices."
void ShowLargeObject(Program& p, clu1* object, const char* kind, tk::Form* window,
                     void (*view)(Core&, const clu1&, const ObjectView&)) {
  if (object == nullptr || window == nullptr) return;
  // The bound is strict: 1000 vertices open at once, 1001 ask first, and a No leaves the window as
  // it was.
  if (object->dimen > 1000 &&
      !p.dialogs.YesNo(std::string(kind) + IntToText(object->dimen) +
                       " vertices. It will take some time to show it on the screen. " +
                       " Do you really want to see it? "))
    return;
  view(p, *object, ViewFaceOf(*window));
}

// After a disposal: the first item with the kept title leaves the selector, which then shows the first
// object of the list (empty when none is left).
void DropTitle(tk::ComboBox& selector, const std::string& title, const std::string& first) {
  // Titles need not be unique, so only the first match goes: disposing of A in the list A, B, A
  // leaves B, A. A title that is not found leaves the items as they were, but the shown text is
  // still set.
  std::vector<std::string> items = selector.Items();
  auto it = std::find(items.begin(), items.end(), title);
  if (it != items.end()) items.erase(it);
  selector.SetItems(std::move(items));
  selector.SetText(first);
}

// A null list head gives the empty text, which clears the selector after the last object has gone.
template <class T>
std::string TitleOf(T* o) {
  return o ? o->vsebina : std::string();
}

// The double click handlers pass on whatever network they have, so null is accepted here and shows
// nothing.
void ViewNetwork(Program& p, Network* net) {
  TForm2* window = NetworkWindow(p);
  if (net == nullptr || window == nullptr) return;
  ViewNetworkInReport(p, *net, window->View());
}

}  // namespace

void SavePartitionWithDialog(Program& p, tk::FileDialogSpec& dialog) {
  clu1* c = p.Partitions.CurrentPartition;
  if (!AskSaveName(p, dialog, "Tulvo partition (*.clu)|*.clu", c != nullptr)) return;
  // AskSaveName returns true only with an object, so c is not null here. The cluster, hierarchy
  // and vector saves rely on the same rule.
  WritePartitionFile(p, *c, dialog.fileName, true, true);
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
}

// A permutation is a clu1 like a partition and uses the same writer; the fourth argument, false
// here and true there, is the only difference between the calls.
void SavePermutationWithDialog(Program& p, tk::FileDialogSpec& dialog) {
  clu1* c = p.Partitions.CurrentPermutation;
  if (!AskSaveName(p, dialog, "Tulvo permutation (*.per)|*.per", c != nullptr)) return;
  WritePartitionFile(p, *c, dialog.fileName, false, true);
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
}

void SaveClusterWithDialog(Program& p, tk::FileDialogSpec& dialog) {
  skupina* c = p.Clusters.CurrentCluster;
  if (!AskSaveName(p, dialog, "Tulvo cluster (*.cls)|*.cls", c != nullptr)) return;
  WriteClusterFile(p, *c, dialog.fileName, true);
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
}

void SaveHierarchyWithDialog(Program& p, tk::FileDialogSpec& dialog) {
  hier* h = p.Hierarchies.CurrentHierarchy;
  if (!AskSaveName(p, dialog, "Tulvo hierarchy (*.hie)|*.hie", h != nullptr)) return;
  WriteHierarchyFile(p, *h, dialog.fileName, true);
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
}

// The file name is asked before the question about several vectors, so a cancelled dialog ends the
// save without it. In the writer's call, rows is 0 for the current vector alone, otherwise the
// shared dimension of the vectors the cluster names.
void SaveVectorWithDialog(Program& p, tk::FileDialogSpec& dialog) {
  vec* v = p.Vectors.CurrentVector;
  if (!AskSaveName(p, dialog, "Tulvo vector (*.vec)|*.vec", v != nullptr)) return;
  int rows = 0;
  skupina* c = p.Clusters.CurrentCluster;
  if (c != nullptr && c->dimen > 0 && AskYesNo(p.dialogs, "Do you want to save all Vectors determined by Cluster?")) {
    // Minus one means that no vector has matched yet; 0 could not serve, being a possible
    // dimension.
    int common = -1;
    for (vec* w = p.Vectors.VectorList; w != nullptr; w = w->nasl) {
      // A vector takes part when its oznaka_tabele is a member of the cluster's circular list.
      if (!IsInCircularList(c->k, w->oznaka_tabele)) continue;
      // With matching vectors of dimension 40, 40 and 30, the third one stops the save: the
      // warning appears, no file is written and NetDir stays.
      if (common >= 0 && w->dimen != common) {
        ShowWarning(p.dialogs, "Vectors must be of the same dimension!");
        return;
      }
      common = w->dimen;
    }
    // When the cluster names no vector in the list, common is still -1 and becomes 0, the value
    // used for the current vector alone.
    rows = std::max(common, 0);
  }
  WriteVectorFile(p, *v, dialog.fileName, rows, true);
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
}

void ShowPartitionView(Program& p, clu1* partition) {
  ShowLargeObject(p, partition, " Partition has ", p.Form3.get(), ViewPartition);
}

void ShowPermutationView(Program& p, clu1* permutation) {
  ShowLargeObject(p, permutation, " Permutation has ", p.Form5.get(), ViewPermutation);
}

namespace objectfilemenu {

// The handlers keep references to p and w, so both must live as long as the menu items and buttons
// can be clicked.
void WireObjectFileMenu(Program& p, MainWindow& w) {
  // The view faces of the partition and permutation windows exist before a backend shows the windows.
  for (tk::Form* f : {p.Form3.get(), p.Form5.get()})
    if (f != nullptr) ViewFaceOf(*f);
  // Each speed button does what its menu item does.
  w.Edit1.OnClick = w.SpeedButton7.OnClick = [&p] {
    if (p.nets.CurrentNetwork) AskEditVertexLines(p);
  };
  w.Read2.OnClick = w.SpeedButton2.OnClick = [&p, &w] { ReadPartitionWithDialog(p, w.OpenDialog1, w.Clustering); };
  w.Save3.OnClick = w.SpeedButton6.OnClick = [&p, &w] { SavePartitionWithDialog(p, w.SaveDialog1); };
  w.Read6.OnClick = w.SpeedButton13.OnClick = [&p, &w] { ReadVectorWithDialog(p, w.OpenDialog1, w.Vector); };
  w.Save6.OnClick = w.SpeedButton14.OnClick = [&p, &w] { SaveVectorWithDialog(p, w.SaveDialog1); };
  w.Read3.OnClick = w.SpeedButton3.OnClick = [&p, &w] { ReadPermutationWithDialog(p, w.OpenDialog1, w.Permutation); };
  w.Save1.OnClick = w.SpeedButton4.OnClick = [&p, &w] { SavePermutationWithDialog(p, w.SaveDialog1); };
  w.Read4.OnClick = w.SpeedButton8.OnClick = [&p, &w] { ReadClusterWithDialog(p, w.OpenDialog1, w.Cluster); };
  w.Save4.OnClick = w.SpeedButton9.OnClick = [&p, &w] { SaveClusterWithDialog(p, w.SaveDialog1); };
  w.Read5.OnClick = w.SpeedButton10.OnClick = [&p, &w] { ReadHierarchyWithDialog(p, w.OpenDialog1, w.Hierarchy); };
  w.Save5.OnClick = w.SpeedButton11.OnClick = [&p, &w] { SaveHierarchyWithDialog(p, w.SaveDialog1); };

  w.Dispose1.OnClick = [&p, &w] {
    // This is a reference to the program's own pointer, so the disposal works on CurrentNetwork
    // itself and not on a copy.
    Network*& net = p.nets.CurrentNetwork;
    if (net == nullptr) return;
    // The title is copied first because the object that holds it is gone after the disposal. The
    // other Dispose handlers do the same.
    const std::string title = net->vsebina;
    if (!AskDisposeNetwork(p, net)) return;
    DropTitle(w.Relations, title, TitleOf(p.nets.NetworkList));
  };
  w.Dispose2.OnClick = [&p, &w] {
    PartitionLists& L = p.Partitions;
    if (L.CurrentPartition == nullptr) return;
    const std::string title = L.CurrentPartition->vsebina;
    if (!AskDisposePartition(p, L.PartitionList, L.CurrentPartition, "partition ")) return;
    // The list head is read after the disposal, as it is another object when the first one was
    // removed.
    DropTitle(w.Clustering, title, TitleOf(L.PartitionList));
  };
  w.Dispose3.OnClick = [&p, &w] {
    PartitionLists& L = p.Partitions;
    if (L.CurrentPermutation == nullptr) return;
    const std::string title = L.CurrentPermutation->vsebina;
    // Permutations use the partition disposal with their own list, current pointer and wording.
    if (!AskDisposePartition(p, L.PermutationList, L.CurrentPermutation, "permutation ")) return;
    DropTitle(w.Permutation, title, TitleOf(L.PermutationList));
  };
  w.Dispose6.OnClick = [&p, &w] {
    VectorLists& L = p.Vectors;
    if (L.CurrentVector == nullptr) return;
    const std::string title = L.CurrentVector->vsebina;
    if (!AskDisposeVector(p, L.VectorList, L.CurrentVector)) return;
    DropTitle(w.Vector, title, TitleOf(L.VectorList));
  };
  w.Dispose4.OnClick = [&p, &w] {
    ClusterLists& L = p.Clusters;
    if (L.CurrentCluster == nullptr) return;
    const std::string title = L.CurrentCluster->vsebina;
    if (!AskDisposeCluster(p, L.ClusterList, L.CurrentCluster)) return;
    DropTitle(w.Cluster, title, TitleOf(L.ClusterList));
  };
  w.Dispose5.OnClick = [&p, &w] {
    HierarchyLists& L = p.Hierarchies;
    if (L.CurrentHierarchy == nullptr) return;
    const std::string title = L.CurrentHierarchy->vsebina;
    if (!AskDisposeHierarchy(p, L.HierarchyList, L.CurrentHierarchy)) return;
    DropTitle(w.Hierarchy, title, TitleOf(L.HierarchyList));
  };

  w.ShowReportWindow1.OnClick = [&p] { p.Form4->Show(); };
  w.RefreshObjects1.OnClick = [&p, &w] { RefreshObjectCombos(p, w.Selectors()); };

  // The hidden menu's F12 item: the network save, when the current cluster has an entry per vertex.
  w.NETWORKWrite1.ShortCut = "F12";
  w.NETWORKWrite1.OnClick = [&p, &w] {
    skupina* c = p.Clusters.CurrentCluster;
    Network* net = p.nets.CurrentNetwork;
    // These tests end silently: with 50 vertices in the network and 49 in the cluster, F12 opens
    // no dialog and shows no message.
    if (c == nullptr || c->k == nullptr || c->dimen <= 0) return;
    if (net == nullptr || c->dimen != net->dimen) return;
    SaveNetworkWithDialog(p, w.SaveDialog1);
  };

  // Double clicks of the selectors.
  w.Relations.OnDblClick = [&p] { ViewNetwork(p, p.nets.CurrentNetwork); };
  w.Druginet.OnDblClick = [&p, &w] {
    // The lookup works on CurrentNetwork, so the old pointer is kept and put back after the view.
    // Without that, a double click on the second selector would change the network that later
    // commands use.
    Network* keep = p.nets.CurrentNetwork;
    FindNetworkByTitle(p.nets, p.nets.CurrentNetwork, w.Druginet.Text());
    ViewNetwork(p, p.nets.CurrentNetwork);
    p.nets.CurrentNetwork = keep;
  };
  w.Clustering.OnDblClick = [&p] { ShowPartitionView(p, p.Partitions.CurrentPartition); };
  for (tk::ComboBox* second : {&w.Drugipart, &w.TretjiPart}) {
    // The pointer is captured by value, since the loop variable no longer exists when the click
    // comes.
    second->OnDblClick = [&p, second] {
      clu1* keep = p.Partitions.CurrentPartition;
      // The partition found is current only while it is shown. An unknown title gives null, which
      // shows nothing, and the old pointer still returns.
      p.Partitions.CurrentPartition = FindPartitionByTitle(p, second->Text());
      ShowPartitionView(p, p.Partitions.CurrentPartition);
      p.Partitions.CurrentPartition = keep;
    };
  }
  w.Permutation.OnDblClick = [&p] { ShowPermutationView(p, p.Partitions.CurrentPermutation); };
  w.Drugiperm.OnDblClick = [&p, &w] {
    // The second permutation is borrowed as the current one in the same way.
    clu1* keep = p.Partitions.CurrentPermutation;
    p.Partitions.CurrentPermutation = FindPermutationByTitle(p, w.Drugiperm.Text());
    ShowPermutationView(p, p.Partitions.CurrentPermutation);
    p.Partitions.CurrentPermutation = keep;
  };

  // The speed buttons show what they do: open, save, view/edit, with their hints as tooltips.
  tk::SpeedButton* const rows[6][3] = {
      {&w.SpeedButton1, &w.SpeedButton5, &w.SpeedButton7},   {&w.SpeedButton2, &w.SpeedButton6, &w.SpeedButton12},
      {&w.SpeedButton13, &w.SpeedButton14, &w.SpeedButton15}, {&w.SpeedButton3, &w.SpeedButton4, &w.SpeedButton17},
      {&w.SpeedButton8, &w.SpeedButton9, &w.SpeedButton18},   {&w.SpeedButton10, &w.SpeedButton11, &w.SpeedButton16}};
  // The column decides the picture, so a new row must keep the order open, save, edit.
  for (auto& row : rows) {
    row[0]->Glyph = "open";
    row[1]->Glyph = "save";
    row[2]->Glyph = "edit";
  }
}

}  // namespace objectfilemenu

}  // namespace tulvo
