/*
 * Turns the dissimilarity and clustering menu items into calls of the analysis code. The wiring
 * gives each dissimilarity item a direction and a measure, and DissimilarityCommand branches on
 * these and on the option check marks. Measures up to 6 work from the network's lines, higher ones
 * from the vectors whose numbers are in the cluster. With cluster members the new dissimilarity
 * network becomes the current one and control runs straight on into HierarchicalClusteringCommand,
 * which reads its input from there. Everything passes through the current objects of the Program,
 * so each step must succeed before the next one starts.
 */
#include "mainwindow/clusteringmenu.h"

#include <unordered_set>

#include "clustering/dissim.h"
#include "clustering/hiercluster.h"
#include "mainwindow/unit1.h"
#include "model/intlist.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "run/program.h"

namespace tulvo::clusteringmenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }

// False for no cluster and also for a cluster with an empty member list, so callers may hand k to
// CircularMembers once this has passed.
bool HasMembers(const Program& p) { return p.Clusters.CurrentCluster && p.Clusters.CurrentCluster->k; }

}  // namespace

void WireClusteringMenu(Program& p, MainWindow& w) {
  struct Row {
    tk::MenuItem* item;
    int direction, measure;
  };
  // Measures 1 to 4 have an item for each of the three directions; 5 to 10 have a single item and
  // are fixed at direction 2.
  for (const Row& r : {Row{&w.Input11, 0, 1}, Row{&w.Output12, 1, 1}, Row{&w.All14, 2, 1}, Row{&w.Input12, 0, 2},
                       Row{&w.Output13, 1, 2}, Row{&w.All15, 2, 2}, Row{&w.Input14, 0, 3}, Row{&w.Output15, 1, 3},
                       Row{&w.All18, 2, 3}, Row{&w.Input13, 0, 4}, Row{&w.Output14, 1, 4}, Row{&w.All16, 2, 4},
                       Row{&w.d51, 2, 5}, Row{&w.CorrectedManhattan1, 2, 6}, Row{&w.euclid, 2, 7},
                       Row{&w.Manhattan, 2, 8}, Row{&w.CanberrausingVectorsinCluster1, 2, 9},
                       Row{&w.N1cos2usingVectorsinCluster1, 2, 10}}) {
    // Copied out of r because the handler runs long after the loop and its table are gone.
    const int direction = r.direction, measure = r.measure;
    r.item->OnClick = [&p, direction, measure] { DissimilarityCommand(p, direction, measure); };
  }
  tk::MenuItem* options[5] = {&w.Includevertexinitsneighourhood1, &w.amongconn1, &w.UpperTriangleonly1,
                              &w.ReportMatrix1, &w.Normalized4d51};
  for (int k = 0; k < 5; ++k) {
    options[k]->RadioItem = true;
    options[k]->GroupIndex = 7;
    // The handler gets the position in this array, so ToggleDissimilarityOption must list the five
    // items in the same order.
    options[k]->OnClick = [&w, k] { ToggleDissimilarityOption(w, k); };
  }
  w.Run2.OnClick = [&p] { HierarchicalClusteringCommand(p); };
  w.Options3.OnClick = [&p] { p.Form9->ShowGroup(p.Form9->Panel32a); };
}

void ToggleDissimilarityOption(MainWindow& w, int item) {
  tk::MenuItem* options[5] = {&w.Includevertexinitsneighourhood1, &w.amongconn1, &w.UpperTriangleonly1,
                              &w.ReportMatrix1, &w.Normalized4d51};
  tk::MenuItem& it = *options[item];
  // Unlike a usual radio item, a second click clears the mark again, so having none of the five
  // options on is a valid state.
  it.SetChecked(!it.Checked());
  if (&it == &w.amongconn1) {
    w.UpperTriangleonly1.SetVisible(!it.Checked());
    w.ReportMatrix1.SetVisible(!it.Checked());
  }
}

void DissimilarityCommand(Program& p, int direction, int measure) {
  MainWindow& w = Window(p);
  // The analysis calls below take no direction argument; it is left in this shared setting
  // instead.
  p.nets.DirectionMode = direction;
  int pp = 1;
  // Only measures 5 and 6 ask for p; the other network-based ones pass on the start value 1.
  if (measure == 5 || measure == 6) {
    if (!InputIntegerInRange(p.dialogs, "Parameter p", "Input p (0, 1, or 2)", pp, 0, 2)) return;
  }
  if (measure <= 6) {
    // Without the linked-vertices option the cluster names the vertices to compare, and the result
    // is a network of its own that is clustered at once. With the option no cluster is needed and
    // the results become line values.
    if (!w.amongconn1.Checked()) {
      if (!p.nets.CurrentNetwork || !HasMembers(p)) {
        ShowWarning(p.dialogs, "Network and Cluster with Vertices numbers needed!");
        return;
      }
      if (!ComputeDissimilarityNetwork(p, measure, w.UpperTriangleonly1.Checked(),
                                       w.Includevertexinitsneighourhood1.Checked(), w.ReportMatrix1.Checked(),
                                       w.Normalized4d51.Checked(), pp))
        return;
      AddTitleToSelector(w.Relations, p.nets.CurrentNetwork->vsebina);
      HierarchicalClusteringCommand(p);
      return;
    }
    if (!p.nets.CurrentNetwork) return;
    // The condition groups as (measure >= 5 or the answer), so measures 5 and 6 make a new network
    // without a question. Measure 3 answered with No gives 0, which updates the present selector
    // entry instead of adding one.
    const int makeNew = measure >= 5 || AskYesNo(p.dialogs, "Make new Network?") ? 1 : 0;
    if (ComputeDissimilarityLineValues(p, measure, w.Includevertexinitsneighourhood1.Checked(),
                                       w.Normalized4d51.Checked(), pp, makeNew))
      UpdateNetworkCombo(p, p.nets.CurrentNetwork, w.Relations, makeNew == 1);
    return;
  }
  if (!p.nets.CurrentNetwork || !HasMembers(p) || !p.Vectors.CurrentVector) {
    ShowWarning(p.dialogs, "Network, Vector(s), and Cluster with Vector numbers needed!");
    return;
  }
  // Here the cluster members are read as vector numbers, not vertex numbers.
  std::unordered_set<int> numbers;
  for (int v : CircularMembers(p.Clusters.CurrentCluster->k)) numbers.insert(v);
  // Vectors outside the cluster may have any dimension; one listed vector of another size stops
  // the command before anything is computed.
  for (const vec* v = p.Vectors.VectorList; v; v = v->nasl)
    if (numbers.count(v->oznaka_tabele) && v->dimen != p.nets.CurrentNetwork->dimen) {
      ShowWarning(p.dialogs, "All Vectors must be of the same dimension as Network!");
      return;
    }
  const int makeNew = AskYesNo(p.dialogs, "Make new Network?") ? 1 : 0;
  if (ComputeVectorDissimilarities(p, measure, makeNew))
    UpdateNetworkCombo(p, p.nets.CurrentNetwork, w.Relations, makeNew == 1);
}

void HierarchicalClusteringCommand(Program& p) {
  MainWindow& w = Window(p);
  if (!p.nets.CurrentNetwork || !p.nets.CurrentNetwork->HasVertexData()) {
    ShowWarning(p.dialogs, "Input is network (matrix) of dissimilarities!");
    return;
  }
  tk::FileDialogSpec& d = w.SaveDialog1;
  // The dialog settings belong to the window and outlive this call, so leftovers of an earlier
  // save are replaced before it is shown.
  d.fileName.clear();
  d.defaultExt.clear();
  d.filter = "Dendrogram with Labels (*.eps)|*.eps|Dendrogram with Numbers (*.eps)|*.eps";
  d.filterIndex = 1;
  d.initialDir = p.state.ExportDir;
  if (!p.dialogs.SaveFile(d)) return;
  p.state.ExportDir = DirectoryOfFile(d.fileName);
  // The radio group counts from 0 and the methods from 1, so the first button gives method 1.
  const int method = p.Form9->RadioGroup3.ItemIndex() + 1;
  double c[4] = {0, 0, 0, 0};
  // Only the general method asks for coefficients, each between 0 and 1; all others pass four
  // zeros. Cancelling any of the prompts ends the command before the clustering starts.
  if (method == kClusterGeneral) {
    static const char* const captions[4] = {"Coefficient alpha1", "Coefficient alpha2", "Coefficient beta",
                                            "Coefficient gamma"};
    for (int k = 0; k < 4; ++k)
      if (!InputRealInRange(p.dialogs, captions[k], 0, 1, c[k])) return;
  }
  // The two filters share one extension, so the choice of labels or numbers can be read only from
  // the filter index: 2 gives numbers, anything else labels.
  const int labelMode = d.filterIndex == 2 ? 2 : 1;
  if (!RunHierarchicalClustering(p, method, d.fileName, labelMode, c[0], c[1], c[2], c[3])) return;
  // A successful run leaves both a hierarchy and a permutation as current objects; they are read
  // here without a check, which is why the failure return comes first.
  AddTitleToSelector(w.Hierarchy, p.Hierarchies.CurrentHierarchy->vsebina);
  AddTitleToSelector(w.Permutation, p.Partitions.CurrentPermutation->vsebina);
}

}  // namespace tulvo::clusteringmenu
