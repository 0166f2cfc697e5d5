/*
 * Puts the two-network commands into the Nets menu and runs them. A command passes the second
 * network as the title shown in the second selector at that moment, so no pointer to it is kept
 * between commands. The set-like operations share Binary and differ in a code and a value rule.
 * Fragment search first collects the check boxes of the Options window, and shrinking coordinates
 * works from the current partition or hierarchy.
 */
#include "mainwindow/twonetmenu.h"

#include <string>

#include "analysis/fragments.h"
#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "run/program.h"
#include "transform/twonetworks.h"

namespace tulvo::twonetmenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }

// The rule counts for codes 1 and 11, which come with rules 1 to 8; the other codes pass 0.
void Binary(Program& p, int code, int rule) {
  MainWindow& w = Window(p);
  if (!RunBinaryNetworkOperation(p, code, w.Druginet.Text(), w.Relations, rule)) return;
  // Code 5 can leave a partition beside the network, so its title goes to the partition selector.
  // The network selector is handed to the operation itself.
  if (code == 5 && p.Partitions.CurrentPartition)
    AddTitleToSelector(w.Clustering, p.Partitions.CurrentPartition->vsebina);
}

// The options of the Options window's "Type of Fragment" group.
FragmentOptions FragmentOptionsOfWindow(Program& p) {
  const OptionsWindow& o = *p.Form9;
  FragmentOptions f;
  // This box is read inverted: ticking it turns sub off.
  f.sub = !o.CheckBox5.Checked();
  f.labeled = o.CheckBox4.Checked();
  f.values = o.CheckBox6.Checked();
  f.relations = o.CheckBox16.Checked();
  f.clusterOnly = o.CheckBox7.Checked();
  f.extract = o.CheckBox11.Checked();
  f.sameVertices = o.CheckBox13.Checked();
  f.retain = o.CheckBox14.Checked();
  f.repeating = o.CheckBox15.Checked();
  f.hierarchy = o.ProdHier.Checked();
  return f;
}

void FindFragmentCommand(Program& p) {
  MainWindow& w = Window(p);
  const FragmentOptions f = FragmentOptionsOfWindow(p);
  // Tested before the network, so the lack of a cluster is reported, while the lack of a network
  // ends the command without a message.
  if (f.clusterOnly && !p.Clusters.CurrentCluster) {
    p.dialogs.Information("Select Cluster first!");
    return;
  }
  if (!p.nets.CurrentNetwork) return;
  AskFindFragments(p, f, w.Druginet.Text(), w.Drugipart.Text(), w.Clustering, w.Hierarchy, w.Relations, w.Vector);
}

void ShrinkCoordinatesCommand(Program& p, bool byHierarchy) {
  if (byHierarchy ? !p.Hierarchies.CurrentHierarchy : !p.Partitions.CurrentPartition) return;
  MainWindow& w = Window(p);
  if (AskShrinkCoordinates(p, w.Druginet.Text(), byHierarchy))
    UpdateNetworkCombo(p, p.nets.CurrentNetwork, w.Relations, true);
}

tk::MenuItem& NetsMenu(MainWindow& w) {
  // The main window's constructor already creates Nets1 for Multiply First * Second; the search by
  // name keeps a second Nets menu from appearing.
  for (const auto& item : w.Menu().Items())
    if (item->Name() == "Nets1") return *item;
  return w.Menu().Add("Nets1", "Nets");
}

}  // namespace

void WireTwoNetMenu(Program& p, MainWindow& w) {
  tk::MenuItem& nets = NetsMenu(w);
  const tk::MenuItem& multiply = w.MultiplyFirstSecond1;
  // Each item goes directly before Multiply First * Second, so the items appear in the order of
  // these calls. Shrink Cooordinates uses a plain Add and comes after it.
  auto before = [&](const char* name, const char* caption) -> tk::MenuItem& {
    return nets.AddBefore(multiply, name, caption);
  };
  before("Fuse1", "Union of Lines").OnClick = [&p] { Binary(p, 3, 0); };
  static const char* const kRules[] = {"Add", "Subtract", "Multiply", "Divide", "Min", "Max", "First", "Second"};
  static const char* const kCross[] = {"Add5", "Subtract3", "Multiply2", "Divide2",
                                       "Min7", "MAx8",      "First1",    "Second1"};
  static const char* const kPlain[] = {"Add6", "Subtract4", "Multiply3", "Divide3",
                                       "Min8", "Max9",      "First2",    "Second2"};
  tk::MenuItem& cross = before("CrossIntersection1", "Cross-Intersection");
  tk::MenuItem& plain = before("Intersection1", "Intersection");
  // r is the rule number and, less one, the index into the three tables: r = 5 gives the caption
  // Min with the names Min7 and Min8. It is captured by value, because the loop variable is gone
  // when a click arrives.
  for (int r = 1; r <= 8; ++r) {
    cross.Add(kCross[r - 1], kRules[r - 1]).OnClick = [&p, r] { Binary(p, 1, r); };
    plain.Add(kPlain[r - 1], kRules[r - 1]).OnClick = [&p, r] { Binary(p, 11, r); };
  }
  before("CrossDifference1", "Cross-Difference").OnClick = [&p] { Binary(p, 2, 0); };
  before("Difference1", "Difference").OnClick = [&p] { Binary(p, 22, 0); };
  before("UnionofVertices1", "Union of vertices").OnClick = [&p] { Binary(p, 4, 0); };
  tk::MenuItem& extended = before("ExtendedNetwork1", "Extended Network");
  // Hidden, yet its handler is set, so making the item visible is enough to offer it.
  extended.SetVisible(false);
  extended.OnClick = [&p] { Binary(p, 5, 0); };
  tk::MenuItem& fragment = before("FragmentFirstinSecond1", "Fragment (First in Second)");
  tk::MenuItem& find = fragment.Add("Go1", "Find");
  find.ShortCut = "Ctrl+F";
  find.OnClick = [&p] { FindFragmentCommand(p); };
  fragment.Add("Fragment1", "Options").OnClick = [&p] { p.Form9->ShowGroup(p.Form9->GroupBox2); };
  tk::MenuItem& coordinates = nets.Add("ShrinkCooordinatesN1toN21", "Shrink Cooordinates (N1 to N2)");
  coordinates.Add("Partition4", "Partition").OnClick = [&p] { ShrinkCoordinatesCommand(p, false); };
  coordinates.Add("Hierarchy5", "Hierarchy").OnClick = [&p] { ShrinkCoordinatesCommand(p, true); };
}

}  // namespace tulvo::twonetmenu
