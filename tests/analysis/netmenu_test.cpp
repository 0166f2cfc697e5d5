// The Net menu's handlers, run headless: clicks on the menu items with scripted answers.
#include <gtest/gtest.h>

#include "analysis_testing.h"
#include "mainwindow/unit1.h"
#include "model/selectors.h"
#include "model/vector.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::ReportLines;
using testing::TestRun;
using testing::Values;
using tk::Answer;

struct NetMenuRun : TestRun {
  // The TestRun base is constructed first, so p.Form1 can already be dereferenced when this
  // reference is bound.
  MainWindow& w = *p.Form1;
  // 1 -> 2 -> 3 -> 1 and 3 -> 4, shown in the network selector.
  Network& Net() {
    Network& net = MakeNetwork(*this, 4, {{1, 2}, {2, 3}, {3, 1}, {3, 4}});
    // The name must be set before the selector is filled, because later checks expect the item "1.
    // Cycle (4)".
    net.vsebina = "1. Cycle (4)";
    FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
    return net;
  }
  std::vector<tk::ShownBox>& Shown() { return dialogs.shown; }
};

TEST(NetMenu, ItemsStandUnderNet) {
  NetMenuRun m;
  tk::MenuItem* net = m.w.Menu().Find("Net1");
  ASSERT_NE(net, nullptr);
  for (const char* name : {"Strong1", "Weak1", "StrongPeriodic1", "Bicomponents2", "Strong4", "Weak4", "Strong5",
                           "Weak5", "ReverseCuthillMcKee1", "Inout1", "Output1", "All1", "Input1", "Output2", "All2",
                           "Input9", "Output10", "All12", "Input10", "Output11", "All13", "UseMaxinsteadofSum1",
                           "Acyclic1"}) {
    // Find also reaches items in nested submenus: Output10, for example, sits two levels below
    // ValuedCore1. The null check is an assertion because the item is dereferenced next.
    tk::MenuItem* item = net->Find(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(item->OnClick) << name;
  }
  EXPECT_EQ(m.w.StrongPeriodic1.Caption(), "Strong-Periodic");
  EXPECT_EQ(m.w.StrongPeriodic1.Parent(), &m.w.Components1);
  EXPECT_EQ(m.w.Output10.Parent()->Parent(), &m.w.ValuedCore1);
}

TEST(NetMenu, ComponentsAskTheMinimumSizeAndRememberIt) {
  NetMenuRun m;
  m.w.Strong1.Click();  // no network: nothing
  EXPECT_TRUE(m.Shown().empty());
  m.Net();
  // Answers are queued before the click, since the handler runs through its dialogs before Click
  // returns.
  m.dialogs.Expect(Answer::Typed("2"));
  m.w.Strong1.Click();
  ASSERT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.Shown()[0].caption, "Minimum size of components");
  EXPECT_EQ(m.Shown()[0].text, "");
  EXPECT_EQ(m.Shown()[0].value, "1");
  EXPECT_EQ(m.w.Strong1.Tag, 2);
  // Vertices 1, 2 and 3 form a cycle and so one strong component. Vertex 4 has no way back and
  // stands alone, below the minimum size 2, which leaves one component.
  EXPECT_EQ(m.w.Clustering.Items(), (std::vector<std::string>{"1. Strong Components of N1 [>=2] (4, comp.=1)"}));
  EXPECT_EQ(m.w.Clustering.Text(), "1. Strong Components of N1 [>=2] (4, comp.=1)");
  EXPECT_EQ(LogLines(m).back(), "C 1 COMP 1 [1] [2] (4)");

  // Cancelling must change neither the remembered size nor the partition list: the box offers the
  // 2 typed before, and the first partition still has no successor.
  m.dialogs.Expect({Answer::Cancel});
  m.w.Strong1.Click();
  EXPECT_EQ(m.w.Strong1.Tag, 2);
  EXPECT_EQ(m.Shown().back().value, "2");
  EXPECT_EQ(m.p.Partitions.PartitionList->nasl, nullptr);

  m.dialogs.Expect(Answer::Typed("1"));
  m.w.Weak1.Click();
  // The size is remembered per menu item, so Weak1 still offers 1 although Strong1 now holds 2.
  EXPECT_EQ(m.Shown().back().value, "1");
  EXPECT_EQ(m.w.Clustering.Text(), "2. Weak Components of N1 [>=1] (4, comp.=1)");
  m.dialogs.Expect(Answer::Typed("1"));
  m.w.StrongPeriodic1.Click();
  // The cycle has length 3, so its period splits it into three classes of one vertex each;
  // together with vertex 4 that makes 4.
  EXPECT_EQ(m.w.Clustering.Text(), "3. Periodic Strong Components of N1 [>=1] (4, comp.=4)");
  EXPECT_EQ(LogLines(m).back(), "C 3 COMPPER 1 [1] (4)");
}

TEST(NetMenu, BiComponentsInTheNetworkItselfOrInACopy) {
  {
    // Each case has its own run, so the remembered size and the numbering of networks and
    // partitions start afresh.
    NetMenuRun m;
    m.Net();
    m.dialogs.Expect(Answer::Typed("3"));
    m.dialogs.Expect({Answer::Yes});
    m.w.Bicomponents2.Click();
    EXPECT_EQ(m.Shown()[0].value, "3");
    EXPECT_EQ(m.Shown()[1].text, "Store partition of lines in the original Network (do not generate a new Network)?");
    // After Yes the current network is renamed in place and remains the only item. After No, in
    // the second case, the original keeps its name and a second network is added and selected.
    EXPECT_EQ(m.w.Relations.Items(), (std::vector<std::string>{"1. Biconnected Components of N1 [>=3] (4)"}));
    EXPECT_EQ(m.w.Hierarchy.Text(), "1. Biconnected Components of N1 [>=3] (4, comp.=1)");
    // Two partitions are added, and the one with the articulation points comes last, so it is the
    // one shown.
    EXPECT_EQ(m.w.Clustering.Items().size(), 2u);
    EXPECT_EQ(m.w.Clustering.Text(), "2. Articulation points in N1 (4)");
    EXPECT_EQ(ReportLines(m).back(),
              " Partition of lines according to biconnected components stored as a Multiple Relation Network.");
    EXPECT_EQ(LogLines(m).back(), "N 1 BIC 1 [3] (4)");
  }
  {
    NetMenuRun m;
    m.Net();
    m.dialogs.Expect(Answer::Typed("2"));
    m.dialogs.Expect({Answer::No});
    m.w.Bicomponents2.Click();
    EXPECT_EQ(m.w.Bicomponents2.Tag, 2);
    EXPECT_EQ(m.w.Relations.Items(),
              (std::vector<std::string>{"1. Cycle (4)", "2. Biconnected Components of N1 [>=2] (4)"}));
    EXPECT_EQ(m.w.Relations.Text(), "2. Biconnected Components of N1 [>=2] (4)");
    EXPECT_EQ(LogLines(m).back(), "N 2 BIC 1 [2] (4)");
  }
}

TEST(NetMenu, NumberingsOpenTheirBlockAndShowThePermutation) {
  NetMenuRun m;
  m.Net();
  m.w.Weak5.Click();
  EXPECT_EQ(m.w.Permutation.Text(), "1. Weak breadth first numbering of N1 (4)");
  EXPECT_EQ(LogLines(m), (std::vector<std::string>{"Msg Numbering", "P 1 NUMB 1 [2 2] (4)"}));
  EXPECT_EQ(ReportLines(m).back(), " Time spent:  0:00:00");

  m.dialogs.Expect(Answer::Typed("5"));  // outside 0..4: asked again
  m.dialogs.Expect(Answer::Typed("3"));
  m.w.ReverseCuthillMcKee1.Click();
  // The refused 5 and the accepted 3 each used up one box. Weak5 asked nothing, so these are the
  // only two.
  ASSERT_EQ(m.Shown().size(), 2u);
  EXPECT_EQ(m.Shown()[0].caption, "Starting vertex");
  EXPECT_EQ(m.Shown()[0].text, "0 - Random vertex");
  EXPECT_EQ(m.Shown()[0].value, "0");
  EXPECT_EQ(m.w.Permutation.Text(), "2. RCM numbering of N1 [3] (4)");
  EXPECT_EQ(m.p.Partitions.CurrentPermutation->p[1], 3);
  EXPECT_EQ(LogLines(m).back(), "P 2 RCM 1 3 (4)");
  // Each numbering logs a message and then its permutation, so the first one takes entries 0 and 1
  // and this message is entry 2.
  EXPECT_EQ(LogLines(m)[2], "Msg Reverse Cuthill-McKee Numbering");
}

TEST(NetMenu, DegreeAndCoreSetTheDirection) {
  NetMenuRun m;
  m.Net();
  m.w.Output1.Click();
  EXPECT_EQ(m.p.nets.DirectionMode, DirOut);
  EXPECT_EQ(m.w.Clustering.Text(), "1. Output Degree partition of N1 (4)");
  EXPECT_EQ(m.w.Vector.Text(), "1. Normalized Output Degree partition of N1 (4)");
  m.w.All2.Click();
  EXPECT_EQ(m.p.nets.DirectionMode, DirAll);
  // Each vertex of the cycle has two neighbours within it, while vertex 4 has only one, so the
  // highest core over all lines is 2. Counting incoming lines alone, each cycle vertex has one,
  // which gives 1 for the input core below.
  EXPECT_EQ(m.w.Clustering.Text(), "2. All core partition of N1 (4, core=2)");
  m.w.Input1.Click();
  EXPECT_EQ(m.w.Clustering.Text(), "3. Input core partition of N1 (4, core=1)");
  EXPECT_EQ(LogLines(m).back(), "C 3 CORE 1 [0] (4)");
}

TEST(NetMenu, ValuedCoresByStepOrByTheThresholdsOfTheCurrentVector) {
  NetMenuRun m;
  m.Net();
  // Without a vector the handler stops at the warning and asks for nothing, so no answer is
  // queued.
  m.w.All13.Click();  // no vector
  ASSERT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.Shown()[0].kind, "Warning");
  EXPECT_EQ(m.Shown()[0].text, "Network and Vector containing threshold values needed!");

  m.w.UseMaxinsteadofSum1.Click();
  EXPECT_TRUE(m.w.UseMaxinsteadofSum1.Checked());
  // The first answer is the first threshold; the other two go to the step, where 0 is refused and
  // 1 accepted. That gives the [0.000,1.000] in the partition's name.
  m.dialogs.Expect(Answer::Typed("0"));
  m.dialogs.Expect(Answer::Typed("0"));  // the step must be above 0: asked again
  m.dialogs.Expect(Answer::Typed("1"));
  m.w.Output10.Click();
  EXPECT_EQ(m.Shown()[1].caption, "Thresholds");
  EXPECT_EQ(m.Shown()[1].text, "First threshold");
  EXPECT_EQ(m.Shown()[2].text, "Step (>0)");
  EXPECT_EQ(m.p.nets.DirectionMode, DirOut);
  EXPECT_EQ(m.w.Clustering.Text(), "1. Output max valued core partition of N1 [0.000,1.000] (4)");
  EXPECT_EQ(LogLines(m)[0], "Msg Valued Core Partition");
  EXPECT_EQ(LogLines(m)[1], "C 1 VALCORES 1 0.000 1.000 max [1] (4)");

  // The vector has 3 values for a network of 4 vertices: it lists thresholds, so it need not match
  // the network's size.
  kazvec v = NewVector(m.p, m.p.Vectors.VectorList, m.p.Vectors.CurrentVector, 3);
  // The equal values 3 and 3 already break the rule, as the thresholds must rise strictly. The
  // refusal shows exactly one more box and adds no partition.
  v->p = {0, 1, 3, 3};
  const size_t shown = m.Shown().size();
  m.w.Input10.Click();
  ASSERT_EQ(m.Shown().size(), shown + 1);
  EXPECT_EQ(m.Shown().back().text, "Thresholds in vector must be increasing numbers!");
  EXPECT_EQ(m.p.Partitions.PartitionList->nasl, nullptr);
  v->p = {0, 1, 2, 3};
  // A second click takes the check mark off again, so the next core is computed with sums instead
  // of the maximum.
  m.w.UseMaxinsteadofSum1.Click();
  m.w.Input10.Click();
  EXPECT_EQ(m.p.nets.DirectionMode, DirIn);
  EXPECT_EQ(m.w.Clustering.Text(), "2. Input sum valued core partition of N1 according to V1 (4)");
  EXPECT_EQ(LogLines(m).back(), "C 2 VALCORET 1 1 sum [0] (4)");
}

TEST(NetMenu, DepthPartitionWarnsAfterTheBlockOnACyclicNetwork) {
  NetMenuRun m;
  m.Net();
  m.w.Acyclic1.Click();
  ASSERT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.Shown()[0].text, "Network is not acyclic!");
  // The block is closed with its time line even when no partition results, and the window is
  // enabled again afterwards.
  EXPECT_EQ(ReportLines(m).back(), " Time spent:  0:00:00");
  EXPECT_TRUE(m.w.Clustering.Items().empty());
  EXPECT_TRUE(m.w.Enabled());

  // The new path has no cycle, so its three vertices lie at depths 1 to 3. The box count stays at
  // 1, which shows that no second warning appeared.
  MakeNetwork(m, 3, {{1, 2}, {2, 3}});
  m.w.Acyclic1.Click();
  EXPECT_EQ(m.Shown().size(), 1u);
  EXPECT_EQ(m.w.Clustering.Text(), "1. Depth partition of N2, depth=3 (3)");
}

}  // namespace
}  // namespace tulvo
