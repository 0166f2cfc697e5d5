/*
 * Connects menu items to the operations that shrink, extract, filter, orient or reorder networks.
 * A click runs a command function, which checks that the current objects exist and fit together,
 * lets an Ask routine or a prompt collect what is needed, calls the transform and then refreshes
 * the selectors. The Ask routines for shrinking, extraction and vertex removal propose the last
 * answer, kept in a menu item's Tag or Hint, so those items are state shared between calls. The
 * selectors must be refreshed last, because the helpers read the current network and partition at
 * that moment.
 */
#include "mainwindow/shrinkmenu.h"

#include <cstdlib>

#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/netcopy.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/vertexprompt.h"
#include "run/program.h"
#include "transform/bypartition.h"
#include "transform/extract.h"
#include "transform/frame.h"
#include "transform/removals.h"
#include "transform/shrink.h"

namespace tulvo::shrinkmenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }
// Returns the pointer itself by reference, so a routine that takes Network*& can replace the
// current network, and the next Current(p) sees the replacement.
Network*& Current(Program& p) { return p.nets.CurrentNetwork; }
const std::string kListPrompt = "Example: 1-3,6,10-15";

void AddToRelations(Program& p) { UpdateNetworkCombo(p, Current(p), Window(p).Relations, true); }
void UpdateRelations(Program& p, bool makeNew) { UpdateNetworkCombo(p, Current(p), Window(p).Relations, makeNew); }
// Reads the title of whatever partition is current at the call, so it has to run after the
// transform.
void AddToClustering(Program& p) {
  AddTitleToSelector(Window(p).Clustering, p.Partitions.CurrentPartition->vsebina);
}

// A current network and a current partition of its size.
bool NetworkAndPartition(Program& p) {
  // The pointer tests come first because && stops at the first false one; dimen is read only when
  // both objects exist.
  return Current(p) && p.Partitions.CurrentPartition && p.Partitions.CurrentPartition->dimen == Current(p)->dimen;
}
bool NetworkAndPartition(Program& p, const std::string& message) {
  if (NetworkAndPartition(p)) return true;
  ShowWarning(p.dialogs, message);
  return false;
}

void ShrinkByPartition(Program& p) {
  if (!NetworkAndPartition(p, "Cannot Shrink!")) return;
  // The last argument requests a partition along with the shrunk network, hence the title added to
  // the clustering selector below. ShrinkByHierarchy passes false there and leaves that selector
  // alone.
  if (!AskShrinkNetwork(p, Current(p), false, true)) return;
  AddToRelations(p);
  AddToClustering(p);
}

void ShrinkByHierarchy(Program& p) {
  // Unsuitable input ends the command without a message here, and a network with dimen 0 counts as
  // unsuitable.
  if (!p.Hierarchies.CurrentHierarchy || !Current(p) || Current(p)->dimen < 1) return;
  if (AskShrinkNetwork(p, Current(p), true, false)) AddToRelations(p);
}

void ExtractByPartition(Program& p) {
  if (!NetworkAndPartition(p, "Network and Partition of equal size needed!")) return;
  // One decision serves both the extraction and the selector update, so the two cannot disagree
  // about whether the network is new.
  const bool makeNew = MakeNewAboveLimit(p, *Current(p));
  if (!AskExtractSubnetwork(p, Current(p), p.Partitions.CurrentPartition, makeNew)) return;
  UpdateRelations(p, makeNew);
  AddToClustering(p);
}

void ExtractByCluster(Program& p) {
  if (!Current(p) || !p.Clusters.CurrentCluster) {
    ShowWarning(p.dialogs, "Network and Cluster needed!");
    return;
  }
  const bool makeNew = MakeNewAboveLimit(p, *Current(p));
  // No sizes are compared beforehand, as a cluster holds vertex numbers; a false result is
  // reported as a number that is too big for the network.
  if (ExtractSubnetworkByCluster(p, Current(p), makeNew))
    UpdateRelations(p, makeNew);
  else
    ShowWarning(p.dialogs, "Vertex number in Cluster too big!");
}

void ExtractTwoMode(Program& p) {
  if (!NetworkAndPartition(p, "Network and Partition of equal size needed!")) return;
  if (!AskExtractTwoModeNetwork(p)) return;
  AddToRelations(p);
  AddToClustering(p);
}

// The four line commands: sizes, the make-new rule, the command.
template <class Command>
void LineCommand(Program& p, const std::string& message, Command&& command) {
  // The command receives 1 or 0 for making a new network and returns false when the user cancels,
  // which leaves the selector untouched. The make-new rule is settled before the command asks its
  // own questions.
  if (!NetworkAndPartition(p, message)) return;
  const bool makeNew = MakeNewAboveLimit(p, *Current(p));
  if (command(makeNew ? 1 : 0)) UpdateRelations(p, makeNew);
}

void Direct(Program& p, bool increasing) {
  if (!NetworkAndPartition(p, "Network and Partition of equal size needed!")) return;
  // Answering no does not cancel the command; it only passes false for the deletion, and the lines
  // are directed all the same.
  const bool del = AskYesNo(p.dialogs, "Delete lines within clusters?");
  const bool makeNew = MakeNewAboveLimit(p, *Current(p));
  DirectLinesByPartition(p, increasing, del, makeNew ? 1 : 0);
  UpdateRelations(p, makeNew);
}

void ArcsVertexClusterCommand(Program& p, bool toCluster) {
  const skupina* c = p.Clusters.CurrentCluster;
  // A cluster whose k is 0 is treated like a missing one. The null test on c must stand before
  // c->k.
  if (!Current(p) || !c || !c->k) {
    ShowWarning(p.dialogs, "Network and Cluster needed!");
    return;
  }
  // Vertex 1 is the starting proposal; cancelling the prompt leaves before any arc is added.
  int v = 1;
  if (!InputVertex(p, v, "Select vertex")) return;
  if (AddArcsVertexCluster(p, v, toCluster)) AddToRelations(p);
}

void ReorderNetworkCommand(Program& p) {
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (!Current(p) || !perm || perm->dimen != Current(p)->dimen) {
    ShowWarning(p.dialogs, "Cannot Reorder!");
    return;
  }
  // The report opens only after the checks have passed, so from here on each path reaches
  // EndReport, also when the reordering returns false.
  BeginReport(p, "Reordering");
  if (ReorderNetwork(p, Current(p))) AddToRelations(p);
  EndReport(p);
}

void RemoveVertices(Program& p) {
  if (!Current(p)) return;
  const bool makeNew = MakeNewAboveLimit(p, *Current(p));
  if (!AskRemoveSelectedVertices(p, makeNew)) return;
  UpdateRelations(p, makeNew);
  AddToClustering(p);
}

void TwoModeFromPartition(Program& p, bool existingOnly) {
  // Only the partition is tested, so the command gets past this point without a current network.
  if (!p.Partitions.CurrentPartition) {
    p.dialogs.Information("Partition must be selected first!");
    return;
  }
  if (MakeTwoModeNetworkFromPartition(p, existingOnly)) AddToRelations(p);
}

}  // namespace

void WireShrinkMenu(Program& p, MainWindow& w) {
  // First proposals for AskShrinkNetwork: a minimum of 1 connection and cluster 0 as the one left
  // unshrunk. Both Tags are overwritten by later answers. The handlers below hold p by reference,
  // so p must outlive the menu items.
  w.Partition1.Tag = 1;
  w.Hierarchy2.Tag = 0;
  w.Partition2.ShortCut = "Ctrl+X";
  w.Partition1.OnClick = [&p] { ShrinkByPartition(p); };
  w.Hierarchy2.OnClick = [&p] { ShrinkByHierarchy(p); };
  w.Partition2.OnClick = [&p] { ExtractByPartition(p); };
  w.Cluster3.OnClick = [&p] { ExtractByCluster(p); };
  w.asTwo1.OnClick = [&p] { ExtractTwoMode(p); };
  w.RemoveLinesInsideClusters1.OnClick = [&p] {
    LineCommand(p, "Cannot execute operation!", [&](int f) { return AskRemoveLinesInsideClusters(p, f); });
  };
  w.LinesBetweenClusters1.OnClick = [&p] {
    // This removal has no question that could be cancelled, so the lambda returns true and the
    // selector is updated each time.
    LineCommand(p, "Cannot execute operation!", [&](int f) {
      RemoveLinesBetweenClusters(p, f);
      return true;
    });
  };
  w.Arcs2.OnClick = [&p] {
    // The 0 becomes false in the test kind == 1 of AskRemoveLinesBetweenTwo; Edges2 passes 1,
    // which becomes true.
    LineCommand(p, "Cannot execute operation!", [&](int f) { return AskRemoveLinesBetweenTwo(p, 0, f); });
  };
  w.Edges2.OnClick = [&p] {
    LineCommand(p, "Cannot execute operation!", [&](int f) { return AskRemoveLinesBetweenTwo(p, 1, f); });
  };
  w.ArcsfromVertextoCluster1.OnClick = [&p] { ArcsVertexClusterCommand(p, true); };
  w.ArcsfromClustertoVertex1.OnClick = [&p] { ArcsVertexClusterCommand(p, false); };
  w.EarlierLater1.OnClick = [&p] { Direct(p, true); };
  w.HigherLower1.OnClick = [&p] { Direct(p, false); };
  w.Network2.OnClick = [&p] { ReorderNetworkCommand(p); };
  w.selectedvertices1.OnClick = [&p] { RemoveVertices(p); };
  w.ExixtedClassesOnly1.OnClick = [&p] { TwoModeFromPartition(p, true); };
  w.All33.OnClick = [&p] { TwoModeFromPartition(p, false); };
}

bool AskShrinkNetwork(Program& p, Network*& slot, bool byHierarchy, bool makePartition) {
  MainWindow& w = Window(p);
  // Kept so that slot can point to the starting network again if a simplification step returns
  // false.
  Network* remembered = slot;
  const int type = p.state.ConnectionType;
  if (type != 0 &&
      AskYesNo(p.dialogs, "Shrinking works OK if graph is simple. Do you want to make it simple?")) {
    // Type 2 takes a second pass with the fourth argument true. If that pass fails, slot goes back
    // to the network from before both passes, not to the result of the first.
    if (!RemoveLoopsOrMultipleLines(p, slot, false, false, SumValues, true)) slot = remembered;
    if (type == 2 && !RemoveLoopsOrMultipleLines(p, slot, false, true, SumValues, true)) slot = remembered;
  }
  // The sign of mode separates two cases. A connection type other than 0 is passed negated, so
  // type 2 gives -2, while type 0 passes the typed minimum as a number that is not negative, so 3
  // gives 3.
  int mode = -type;
  if (type == 0) {
    int minimum = w.Partition1.Tag;
    do {
      // An entry of LineCountLimit or more brings the question back with that entry as the
      // proposal. The Tag is written after the loop, so a cancelled or refused entry is not
      // remembered.
      if (!InputInteger(p.dialogs, "Min number of connections between clusters",
                        "Number smaller than " + IntToText(LineCountLimit), minimum))
        return false;
    } while (minimum >= LineCountLimit);
    w.Partition1.Tag = minimum;
    // A negative entry counts by its size: -4 is remembered as -4 in the Tag but gives mode 4.
    mode = std::abs(minimum);
  }
  double density = 0;
  // Only connection type 10 leads here, as typed minimums have lost their sign. For other modes
  // density stays 0 and no question is asked.
  if (mode == -10) {
    density = 0.5;
    if (!InputReal(p.dialogs, "Min density of links", "", density)) return false;
  }
  // The question about a cluster to leave unshrunk concerns partitions only, so the hierarchy case
  // leaves before it.
  if (byHierarchy) return ShrinkNetworkByHierarchy(p, slot, mode, density);
  int unshrunk = w.Hierarchy2.Tag;
  if (!InputInteger(p.dialogs, "Do no shrink selected cluster", "Select cluster that will not be shrunk", unshrunk))
    return false;
  w.Hierarchy2.Tag = unshrunk;
  return ShrinkNetworkByPartition(p, slot, mode, density, unshrunk, makePartition, true);
}

bool AskExtractSubnetwork(Program& p, Network*& slot, kazclu& partition, bool makeNew) {
  tk::MenuItem& item = Window(p).Partition2;
  std::string text = item.Hint();
  if (!InputCommaList(p.dialogs, "Select clusters", kListPrompt, text)) return false;
  // Stored before the extraction runs, so the list is proposed again even if the extraction fails.
  // The brackets added below turn 1-3,6 into [1-3,6].
  item.SetHint(text);
  return ExtractSubnetwork(p, slot, partition, "[" + text + "]", makeNew);
}

bool AskRemoveSelectedVertices(Program& p, bool makeNew) {
  tk::MenuItem& item = Window(p).selectedvertices1;
  std::string text = item.Hint();
  if (!InputCommaList(p.dialogs, "Select vertices to remove", kListPrompt, text)) return false;
  // The result true means that the user confirmed the list; the removal itself reports nothing
  // back here.
  RemoveSelectedVertices(p, "[" + text + "]", makeNew);
  item.SetHint(text);
  return true;
}

bool AskExtractTwoModeNetwork(Program& p) {
  MainWindow& w = Window(p);
  // One item has one Hint, so the list for the columns is kept in that of toGEDCOM1.
  std::string rows = w.asTwo1.Hint(), cols = w.toGEDCOM1.Hint();
  if (!InputCommaList(p.dialogs, "Clusters for first mode (rows)", kListPrompt, rows)) return false;
  if (!InputCommaList(p.dialogs, "... and for second mode (cols)", kListPrompt, cols)) return false;
  // Both lists are stored only after the second answer, so cancelling there keeps the two old
  // ones.
  w.asTwo1.SetHint(rows);
  w.toGEDCOM1.SetHint(cols);
  return ExtractTwoModeNetwork(p, "[" + rows + "]", "[" + cols + "]");
}

bool AskRemoveLinesInsideClusters(Program& p, int makeNew) {
  // Starts empty on each call; unlike the extraction lists, this one is not remembered.
  std::string text;
  if (!InputCommaList(p.dialogs, "Select clusters", kListPrompt, text)) return false;
  RemoveLinesInsideClusters(p, "[" + text + "]", makeNew);
  return true;
}

bool AskRemoveLinesBetweenTwo(Program& p, int kind, int makeNew) {
  int x = 1;
  if (!InputInteger(p.dialogs, "First cluster", "Select first cluster", x)) return false;
  // The first answer is the proposal for the second: after 3 for x, the prompt for y starts at 3.
  int y = x;
  if (!InputInteger(p.dialogs, "Second cluster", "Select second cluster", y)) return false;
  RemoveLinesBetweenTwoClusters(p, kind == 1, x, y, makeNew);
  return true;
}

}  // namespace tulvo::shrinkmenu
