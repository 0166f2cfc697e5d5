// The Nets menu on two networks: where its items stand, the second network from the second selector,
// the checks of Fragment > Find and its Options group, Shrink Coordinates, the macro lines of the family,
// and a session of these commands replayed in a fresh run to the same objects.
#include <algorithm>
#include <filesystem>

#include "files/netread.h"
#include "macro/macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/hierarchy.h"
#include "model/partfile.h"
#include "model/vector.h"
#include "transform/shrink.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::MacroRun;
using testing::ReadFile;
using testing::S;
using testing::TempDir;
using testing::WriteFile;
using tk::Answer;

struct TwoNetMenuRun : MacroRun {
  MainWindow& w = *p.Form1;
  tk::MenuItem& Item(const std::string& name) {
    tk::MenuItem* item = w.Menu().Find(name);
    EXPECT_NE(item, nullptr) << name;
    return *item;
  }
  // Adds undirected lines of value 1. The tests count on the new network being the current one,
  // which is why those that need an earlier network as first operand set CurrentNetwork back.
  Network& Net(int n, std::initializer_list<std::pair<int, int>> edges) {
    Network& net = AddNetwork(n);
    for (auto [a, b] : edges) AddLine(net, a, b, 1, 1, 1, true);
    Refresh();
    return net;
  }
};

TEST(TwoNetMenu, ItemsStandInTheNetsMenu) {
  TwoNetMenuRun m;
  tk::MenuItem& nets = *m.w.MultiplyFirstSecond1.Parent();
  const struct {
    const char* name;
    const char* parent;
    const char* caption;
  } items[] = {
      {"Fuse1", "Nets1", "Union of Lines"},
      {"Add5", "CrossIntersection1", "Add"},
      {"Second1", "CrossIntersection1", "Second"},
      {"Max9", "Intersection1", "Max"},
      {"First2", "Intersection1", "First"},
      {"CrossDifference1", "Nets1", "Cross-Difference"},
      {"Difference1", "Nets1", "Difference"},
      {"UnionofVertices1", "Nets1", "Union of vertices"},
      {"ExtendedNetwork1", "Nets1", "Extended Network"},
      {"Go1", "FragmentFirstinSecond1", "Find"},
      {"Fragment1", "FragmentFirstinSecond1", "Options"},
      {"Partition4", "ShrinkCooordinatesN1toN21", "Partition"},
      {"Hierarchy5", "ShrinkCooordinatesN1toN21", "Hierarchy"},
  };
  for (const auto& i : items) {
    tk::MenuItem& item = m.Item(i.name);
    EXPECT_EQ(item.Caption(), i.caption);
    EXPECT_EQ(item.Parent()->Name(), i.parent) << i.name;
  }
  EXPECT_EQ(m.Item("CrossIntersection1").Parent(), &nets);
  EXPECT_EQ(m.Item("Intersection1").Items().size(), 8u);
  EXPECT_EQ(m.Item("ShrinkCooordinatesN1toN21").Caption(), "Shrink Cooordinates (N1 to N2)");
  // The item is hidden, yet it still answers Click: the session test below runs it by name.
  EXPECT_FALSE(m.Item("ExtendedNetwork1").Visible());
  EXPECT_EQ(m.Item("Go1").ShortCut, "Ctrl+F");
}

TEST(TwoNetMenu, BinaryItemsTakeTheSecondNetworkFromTheSecondSelector) {
  TwoNetMenuRun m;
  Network& a = m.Net(3, {{1, 2}, {2, 3}});
  m.Net(3, {{1, 2}});
  m.p.nets.CurrentNetwork = &a;
  m.w.Druginet.SetText("2. net2 (3");  // one character short: no network
  // The second operand is looked up by the whole title in the selector, so the missing bracket
  // leaves the command with one network and it refuses.
  m.Item("Max9").Click();
  EXPECT_EQ(m.Boxes(), (S{"Warning: Select two networks first!"}));
  m.w.Druginet.SetText("2. net2 (3)");
  m.Item("Max9").Click();
  EXPECT_EQ(m.w.Relations.Text(), "3. Intersection of N1 and N2 [Max] (3)");
  // The number after the two networks is the value rule: 6 for Max here, 8 for Second below.
  EXPECT_EQ(m.LoggedLines().back(), "N 3 INTERSECT 1 2 6 (3)");
  // The result became the current network, so without this the next command would take network 3
  // as its first operand.
  m.p.nets.CurrentNetwork = &a;
  m.Item("Second1").Click();
  EXPECT_EQ(m.LoggedLines().back(), "N 4 CROSSINTERSECT 1 2 8 (3)");
  m.p.nets.CurrentNetwork = &a;
  m.Item("CrossDifference1").Click();
  // Network 1 has 1-2 and 2-3, network 2 has 1-2, so 2-3 is what remains.
  EXPECT_EQ(Lines(*m.p.nets.CurrentNetwork), (S{"2-3 1"}));
  EXPECT_TRUE(std::any_of(m.Report().begin(), m.Report().end(), [](const std::string& s) {
    return s.find("Executing binary operation") != std::string::npos;
  }));
}

TEST(TwoNetMenu, FragmentFindChecksItsOptionsAndTheNetworks) {
  TwoNetMenuRun m;
  OptionsWindow& o = *m.p.Form9;
  // The lines between the clicks remove the cause of the last refusal, so that the next check is
  // reached. This also fixes part of their order: the cluster is asked for before a network, and
  // the hierarchy option is checked before the second network.
  o.CheckBox7.SetChecked(true);
  m.Item("Go1").Click();  // no cluster, and no network either
  o.CheckBox7.SetChecked(false);
  m.Item("Go1").Click();  // no network: nothing
  m.Net(3, {{1, 2}, {2, 3}, {1, 3}});
  m.w.Druginet.SetText("");
  o.CheckBox13.SetChecked(true);
  o.ProdHier.SetChecked(false);
  m.Item("Go1").Click();
  o.ProdHier.SetChecked(true);
  m.Item("Go1").Click();  // no second network
  m.w.Druginet.SetText(m.p.nets.CurrentNetwork->vsebina);
  o.CheckBox4.SetChecked(true);
  m.Item("Go1").Click();  // labels without partitions
  EXPECT_EQ(m.Boxes(), (S{"Information: Select Cluster first!",
                          "Warning: Checking that \"Same vertices determine one fragment at most\"\n"
                          "cannot be performed without creating Hieararchy as a result.",
                          "Warning: Select first and second network!",
                          "Information: Select first and second partition in partitions menu to determine labels "
                          "(colors)!"}));
  // None of the refused searches left a partition behind, so the first result below gets number 1.
  EXPECT_EQ(m.p.Partitions.PartitionList, nullptr);
  o.CheckBox4.SetChecked(false);
  m.Item("Go1").Click();
  // A triangle fits onto itself in 3! = 6 ways, but on one set of three vertices, and with
  // CheckBox13 still on it counts as one fragment.
  EXPECT_EQ(m.p.CommandResults[1], 1);
  EXPECT_EQ(m.w.Clustering.Text(), "1. Ind fragments like N1 in N1 (3)");
  EXPECT_EQ(m.w.Hierarchy.Text(), "1. Ind fragments like N1 in N1 (3)");
  EXPECT_EQ(m.w.Relations.Text(), "2. Subnetwork induced by Ind fragments like N1 in N1 (3)");
}

TEST(TwoNetMenu, FragmentOptionsShowOnlyTheFragmentGroup) {
  TwoNetMenuRun m;
  OptionsWindow& o = *m.p.Form9;
  m.Item("Fragment1").Click();
  EXPECT_TRUE(o.Visible());
  EXPECT_TRUE(o.GroupBox2.Visible());
  for (tk::Control* g : {static_cast<tk::Control*>(&o.RadioGroup1), static_cast<tk::Control*>(&o.GroupBox1),
                         static_cast<tk::Control*>(&o.Panel32a), static_cast<tk::Control*>(&o.SignedOptions)})
    EXPECT_FALSE(g->Visible());
}

TEST(TwoNetMenu, ShrinkCoordinatesAsksForTheUnshrunkCluster) {
  TwoNetMenuRun m;
  Network& large = m.Net(4, {{1, 2}, {3, 4}});
  // Clusters 1 and 2 are shrunk and class 0 stays as it is, so the 4 vertices become 3: {1, 2},
  // {4} and vertex 3.
  m.AddPartition({1, 1, 0, 2});
  m.w.Druginet.SetText("");
  m.Item("Partition4").Click();  // no second network
  ASSERT_TRUE(ShrinkNetworkByPartition(m.p, m.p.nets.CurrentNetwork, 1, 0, 0, false, true));
  // This mark lets the test see which shrunk vertex the large network's vertex 3 is matched with.
  m.p.nets.CurrentNetwork->vd[3]->x = 0.75;
  m.w.Druginet.SetText(large.vsebina);
  m.dialogs.Expect(Answer::Typed("0"));
  m.Item("Partition4").Click();
  EXPECT_EQ(m.Boxes(), (S{"Warning: Select two networks first!", "InputBox: Select cluster which was not shrunk"}));
  EXPECT_EQ(m.w.Relations.Text(), "3. Replace coordinates in N1 using shrinking N2 according to C1 [0] (4)");
  EXPECT_EQ(m.p.nets.CurrentNetwork->vd[3]->x, 0.75);  // vertex 3 stands alone after the clusters 1 and 2
  m.Item("Hierarchy5").Click();  // no hierarchy: nothing
  EXPECT_EQ(m.Boxes().size(), 2u);
}

TEST(TwoNetMenu, MacroLinesOfTheFamily) {
  TwoNetMenuRun m;
  m.Net(4, {{1, 2}, {2, 3}, {3, 4}});
  m.Net(3, {{1, 2}, {2, 3}});
  m.AddPartition({1, 1, 2, 2});
  // A second network that is not smaller refuses the extended network, and the run goes on.
  EXPECT_TRUE(m.RunLine("N 3 ADDEXP 2 1 1 (7)"));
  EXPECT_EQ(m.Boxes(), (S{"Warning: First network must be original, second shrunk!"}));
  // The refused line took no number, so the next result is again network 3. The union has the size
  // of the larger operand (4), the cross-difference that of the smaller (3).
  EXPECT_TRUE(m.RunLine("N 3 FUSE 1 2 (4)"));
  EXPECT_EQ(m.p.nets.CurrentNetwork->vsebina, "3. Fusion of N1 and N2 (4)");
  EXPECT_TRUE(m.RunLine("N 4 CROSSDIFFERENCE 1 2 (3)"));
  EXPECT_EQ(m.p.nets.CurrentNetwork->vsebina, "4. Cross-Difference of N1 and N2 (3)");
  EXPECT_TRUE(m.RunLine("C 2 FRAGSNL  2 1 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE (4)"));
  EXPECT_EQ(m.p.CommandResults[1], 2);  // the path 1-2-3 and the path 2-3-4
  EXPECT_EQ(m.LoggedLines().back(), "C 2 FRAGSNL  2 1 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE (4)");
  EXPECT_FALSE(m.RunLine("N 5 INTERSECT 1 9 1 (4)"));  // an unknown network fails the line
}

TEST(TwoNetMenu, LabelledFragmentAndHierarchyCoordinateLines) {
  TwoNetMenuRun m;
  m.Net(2, {{1, 2}});                  // N1: the fragment
  m.Net(3, {{1, 2}, {2, 3}});          // N2
  m.AddPartition({1, 2});              // C1: the fragment's labels
  m.AddPartition({2, 1, 2});           // C2: the network's labels
  EXPECT_TRUE(m.RunLine("C 3 FRAGNSL  1 2 1 2 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE (3)"));
  // Fragment vertex 1 (class 1) lands on vertex 2 only, vertex 2 (class 2) on 1 or 3.
  EXPECT_EQ(m.p.CommandResults[1], 2);
  EXPECT_EQ(m.LoggedLines().back(), "C 3 FRAGNSL  1 2 1 2 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE (3)");
  // A refusal fails the line.
  EXPECT_FALSE(m.RunLine("C 4 FRAGSL  1 2 1 1 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE (3)"));
  // Partition 1 has 2 entries and network 2 has 3 vertices, so the search is refused and the macro
  // adds its own box for the failed line.
  EXPECT_EQ(m.Boxes(), (S{"Information: Second network and second partition must be of the same dimension!",
                          testing::kAbnormal}));
  // Coordinates by a hierarchy whose Close node holds vertices 1 and 3 of N2: N1 stands for it and vertex 2.
  HierarchyLists& H = m.p.Hierarchies;
  kazhi h = NewHierarchy(m.p, H.HierarchyList, H.CurrentHierarchy);
  // The macro line below names hierarchy 2, so the test stops here if the new hierarchy got
  // another number.
  ASSERT_EQ(h->oznaka_tabele, 2);
  h->dimen = 3;
  kaza close = AddChildNode(h->k, "c", "", 2, 1, kNodeClose, 0);
  AppendCircular(close->cluster, 1);
  AppendCircular(close->cluster, 3);
  // Vertices 1 and 3 form the first cluster, so the position of N1's vertex 1 has to reach both of
  // them in the result.
  m.p.nets.NetworkList->vd[1]->y = 0.375;
  EXPECT_TRUE(m.RunLine("N 3 SHRCOORH 1 2 2 (3)"));
  const Network& r = *m.p.nets.CurrentNetwork;
  EXPECT_EQ(r.vd[1]->y, 0.375);
  EXPECT_EQ(r.vd[3]->y, 0.375);
  // The logged number is that of the object made, which need not be the 3 written in the line that
  // was run, so it is read from the result.
  EXPECT_EQ(m.LoggedLines().back(), "N " + IntToText(r.oznaka_tabele) + " SHRCOORH 1 2 2 (3)");
}

// The objects of a run as texts: every network's title and lines, every partition's, vector's and
// hierarchy's title and values.
std::string TwoNetObjects(Program& p) {
  // Entries go out in list order, and lines and vertices are indented below their network's title.
  // Titles carry the object numbers, so a replay that made the same objects in another order gives
  // another text. Of a position x is written, to 4 decimals.
  S out;
  for (const Network* n = p.nets.NetworkList; n; n = n->nasl) {
    out.push_back(n->vsebina);
    for (const std::string& l : Lines(*n)) out.push_back("  " + l);
    for (int v = 1; v <= n->dimen; ++v)
      out.push_back("  " + n->vd[size_t(v)]->id + " " + RealToText(n->vd[size_t(v)]->x, 0, 4));
  }
  for (const clu1* c = p.Partitions.PartitionList; c; c = c->nasl) {
    std::string s = c->vsebina + ":";
    for (int v = 1; v <= c->dimen; ++v) s += " " + IntToText(c->p[size_t(v)]);
    out.push_back(s);
  }
  for (const vec* v = p.Vectors.VectorList; v; v = v->nasl) {
    std::string s = v->vsebina + ":";
    for (int k = 1; k <= v->dimen; ++k) s += " " + RealToText(v->p[size_t(k)], 0, 1);
    out.push_back(s);
  }
  for (const hier* h = p.Hierarchies.HierarchyList; h; h = h->nasl) out.push_back(h->vsebina);
  std::string text;
  for (const std::string& s : out) text += s + "\n";
  return text;
}

class TwoNetInDirectory {
 public:
  // old_ is read before the directory changes, as the initialiser list runs before the body. The
  // working directory belongs to the whole process, so the destructor puts it back for the tests
  // that follow.
  explicit TwoNetInDirectory(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~TwoNetInDirectory() { fs::current_path(old_); }
 private:
  fs::path old_;
};

// The two networks share the arc 1->2 and the edges 1-3 and 4-5, so intersections have lines to
// keep; 3->4 here against 4->3 in the second network differs in direction and does not match.
const std::string kNetA =
    "*Vertices 5\r\n 1 \"a\" 0.1 0.2 0.5\r\n 2 \"b\" 0.3 0.4 0.5\r\n 3 \"c\" 0.5 0.6 0.5\r\n"
    " 4 \"d\" 0.7 0.8 0.5\r\n 5 \"e\" 0.9 0.1 0.5\r\n"
    "*Arcs\r\n1 2 1\r\n2 1 3\r\n3 4 2\r\n*Edges\r\n1 3 2\r\n2 3 4\r\n4 5 6\r\n3 5 1\r\n";
const std::string kNetB = "*Vertices 5\r\n*Arcs\r\n1 2 5\r\n4 3 1\r\n*Edges\r\n1 3 1\r\n4 5 2\r\n2 4 3\r\n";
const std::string kFragment = "*Vertices 3\r\n 1 \"x\"\r\n 2 \"y\"\r\n 3 \"3\"\r\n*Edges\r\n1 2\r\n2 3\r\n";
const std::string kClasses = "*Vertices 5\r\n1\r\n1\r\n2\r\n2\r\n3\r\n";

TEST(TwoNetMenu, ASessionReplaysToTheSameObjects) {
  TempDir first, second;
  for (const TempDir* d : {&first, &second}) {
    WriteFile(*d / "a.net", kNetA);
    WriteFile(*d / "b.net", kNetB);
    WriteFile(*d / "f.net", kFragment);
    WriteFile(*d / "c.clu", kClasses);
  }
  std::string log;
  std::string objects;
  {
    // Declared before the run, so the directory is restored after the run has been destroyed.
    // Relative file names let the log be replayed in another directory that holds the same files.
    TwoNetInDirectory cd(first.path());
    TwoNetMenuRun m;
    uint8_t format = 0;
    int rows = 0;
    ASSERT_TRUE(ReadNetworkFile(m.p, "a.net", format, rows, true));
    Network* a = m.p.nets.CurrentNetwork;
    ASSERT_TRUE(ReadNetworkFile(m.p, "b.net", format, rows, true));
    Network* b = m.p.nets.CurrentNetwork;
    ASSERT_TRUE(ReadNetworkFile(m.p, "f.net", format, rows, true));
    Network* f = m.p.nets.CurrentNetwork;
    PartitionLists& P = m.p.Partitions;
    ASSERT_TRUE(ReadPartitionFile(m.p, P.PartitionList, "c.clu", P.CurrentPartition, true, true));
    clu1* classes = P.CurrentPartition;
    m.Refresh();
    auto click = [&](Network* current, Network* other, const char* item) {
      m.p.nets.CurrentNetwork = current;
      m.w.Druginet.SetText(other->vsebina);
      m.Item(item).Click();
    };
    for (const char* item : {"Fuse1", "Add6", "Divide2", "Min8", "CrossDifference1", "Difference1",
                             "UnionofVertices1"})
      click(a, b, item);
    click(f, a, "Go1");
    // The two searches differ in this option alone, and between them they log the two fragment
    // keywords asked for below.
    m.p.Form9->CheckBox5.SetChecked(false);
    click(f, a, "Go1");
    // Shrink the first network by the partition, spread its coordinates back, extend it.
    m.p.nets.CurrentNetwork = a;
    // The fragment searches made partitions of their own, so the classes read from the file are
    // selected again.
    P.CurrentPartition = classes;
    ASSERT_TRUE(ShrinkNetworkByPartition(m.p, m.p.nets.CurrentNetwork, 1, 0, 0, false, true));
    Network* shrunk = m.p.nets.CurrentNetwork;
    m.Refresh();
    m.dialogs.Expect(Answer::Typed("0"));
    click(shrunk, a, "Partition4");
    // The operands change places: the coordinates start from the shrunk network, while the
    // extension takes the original first.
    click(a, shrunk, "ExtendedNetwork1");
    // A refused command would leave the replay nothing to reproduce, and the texts could still
    // agree.
    for (const auto& box : m.dialogs.shown) EXPECT_NE(box.kind, "Warning") << box.text;
    log = ReadFile(m.p.state.LogFile);
    objects = TwoNetObjects(m.p);
  }
  // The blanks around the keywords keep CROSSDIFFERENCE from passing for DIFFERENCE, and
  // CROSSINTERSECT for INTERSECT.
  for (const char* kw : {" FUSE ", " INTERSECT ", " CROSSINTERSECT ", " CROSSDIFFERENCE ", " DIFFERENCE ",
                         " ADDNET ", " FRAGNSNL ", " FRAGSNL ", " SHRCOORC ", " ADDEXP "})
    EXPECT_NE(log.find(kw), std::string::npos) << kw;
  EXPECT_GT(std::count(objects.begin(), objects.end(), '\n'), 60);
  WriteFile(second / "session.log", log);
  {
    TwoNetInDirectory cd(second.path());
    // The fresh run gets nothing but the log and the files, so whatever a command took from a
    // selector or a dialog must have been written into its line.
    MacroRun r;
    ASSERT_TRUE(RunMacroFile(r.p, second / "session.log", FileRunState(r.p), ""));
    EXPECT_EQ(TwoNetObjects(r.p), objects);
  }
}

}  // namespace
}  // namespace tulvo
