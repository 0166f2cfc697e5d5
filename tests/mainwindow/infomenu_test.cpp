// The Info menu and Recode, run headless from their menu items, and their macro lines replayed: a session
// log of reports plays back to the same report text and the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/netread.h"
#include "fixture.h"
#include "macro/macro_testing.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/hierarchy.h"
#include "model/partition.h"
#include "model/selectors.h"
#include "model/vector.h"
#include "run/sessionlog.h"

namespace tulvo {
namespace {

using testing::CommandLines;
using testing::Lines;
using testing::MacroRun;
using testing::Strings;
using tk::Answer;

// Compares whole lines, so padding and trailing blanks in a report line must match exactly.
bool Has(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A run with the network 1->2 (value 1), 2->3 (value 2), 3->1 (value 4) shown in the selector.
struct Menu : MacroRun {
  // The MacroRun base is built before this member, so p and its Form1 already exist when the
  // reference is bound.
  MainWindow& w = *p.Form1;
  // Refresh comes last, once the network has all its lines, so that the selectors show it before a
  // test clicks an item.
  Network& Net() {
    Network& net = AddNetwork(3);
    AddLine(net, 1, 2, 1, 1, 1, false);
    AddLine(net, 2, 3, 1, 1, 2, false);
    AddLine(net, 3, 1, 1, 1, 4, false);
    Refresh();
    return net;
  }
  Strings Commands() const {
    Strings out;
    // rfind with start 0 can match only at the beginning, so a command that merely contains "Msg "
    // further on is kept.
    for (const std::string& l : LoggedLines())
      if (l.rfind("Msg ", 0) != 0) out.push_back(l);
    return out;
  }
};

TEST(InfoMenu, ItemsStandUnderInfoAndRecodeUnderLineValues) {
  Menu m;
  tk::MenuItem* info = m.w.Menu().Find("Info1");
  ASSERT_NE(info, nullptr);
  for (const char* name : {"General1", "LineValues1", "Indices1", "MultipleRelations1", "VertexLabelVertexNumber1",
                           "Clustering3", "Vector3", "Hierarchy4", "Memory1", "About1"}) {
    tk::MenuItem* item = info->Find(name);
    ASSERT_NE(item, nullptr) << name;
    // A handler that was never assigned converts to false, so this catches an item that stands in
    // the menu but is not wired up.
    EXPECT_TRUE(item->OnClick) << name;
  }
  EXPECT_EQ(m.w.General1.Parent(), &m.w.Network3);
  EXPECT_EQ(m.w.Recode1.Parent(), &m.w.LineValues2);
  EXPECT_EQ(m.w.LineValues2.Parent(), &m.w.Transform1);
  EXPECT_EQ(m.w.Recode1.Caption(), "Recode");
}

TEST(InfoMenu, WithoutTheirObjectTheItemsDoNothing) {
  Menu m;
  // About1 is not in this list because it opens its window without any object, as its own test
  // below shows.
  for (tk::MenuItem* item : {&m.w.General1, &m.w.LineValues1, &m.w.Indices1, &m.w.MultipleRelations1,
                             &m.w.VertexLabelVertexNumber1, &m.w.Recode1, &m.w.Clustering3, &m.w.Vector3,
                             &m.w.Hierarchy4})
    item->Click();
  EXPECT_TRUE(m.dialogs.shown.empty());
  EXPECT_TRUE(m.Commands().empty());
  // Multiple Relations also needs a line.
  m.AddNetwork(2);
  m.w.MultipleRelations1.Click();
  EXPECT_TRUE(m.Commands().empty());
}

TEST(InfoMenu, GeneralAsksForTheRankingAndLogsItsLine) {
  Menu m;
  m.Net();
  m.dialogs.Expect(Answer::Typed("1"));
  m.w.General1.Click();
  ASSERT_EQ(m.dialogs.shown.size(), 1u);
  EXPECT_EQ(m.dialogs.shown[0].caption, "Highest/lowest or interval of line values");
  EXPECT_TRUE(Has(m.Report(), "The highest values of lines: "));
  // The typed 1 stands after the network number. A positive ranking lists the highest values; the
  // replay test further down passes -2 and looks for the lowest.
  EXPECT_EQ(m.Commands(), Strings({"N 1 INFONET 1 1 1 (3)"}));
}

TEST(InfoMenu, LineValuesClearsAnEarlierAnswer) {
  Menu m;
  m.Net();
  // A leftover answer is planted before the click. If the command took it instead of the typed 2,
  // the logged line would end in #9.
  m.p.InputLine = "#9";
  m.dialogs.Expect(Answer::Typed("2"));
  m.w.LineValues1.Click();
  ASSERT_EQ(m.dialogs.shown.size(), 1u);
  EXPECT_EQ(m.dialogs.shown[0].caption, "Dividing values or #Clusters");
  EXPECT_EQ(m.Commands(), Strings({"N 1 INFOLINES 1 2"}));
}

TEST(InfoMenu, RecodeMakesANewNetworkAndShowsIt) {
  Menu m;
  m.Net();
  // The limit 1.5 parts the value 1 from 2 and 4. The Yes queued next answers a second question,
  // and the outcome must be a second network in the list.
  m.dialogs.Expect(Answer::Typed("1.5"));
  m.dialogs.Expect(Answer{Answer::Yes});
  m.w.Recode1.Click();
  ASSERT_NE(m.p.nets.NetworkList->nasl, nullptr);
  EXPECT_EQ(m.p.nets.CurrentNetwork->vsebina, "2. Recoded N1 [1.5] (3)");
  EXPECT_EQ(m.w.Relations.Text(), "2. Recoded N1 [1.5] (3)");
  // The line opens with the number of the network that was made, 2, while its source, network 1,
  // follows the command word. The limits are quoted because there may be several, separated by
  // blanks.
  EXPECT_EQ(m.Commands(), Strings({"N 2 RECODEN 1 1 \"1.5\" (3)"}));
}

TEST(InfoMenu, IndicesRelationsPartitionVectorHierarchyAndMemory) {
  Menu m;
  m.Net();
  m.w.Indices1.Click();
  m.w.MultipleRelations1.Click();
  m.AddPartition({1, 2, 2});
  m.dialogs.Expect(Answer::Typed("0"));
  m.dialogs.Expect(Answer::Typed("1"));
  m.w.Clustering3.Click();
  kazvec& v = m.p.Vectors.CurrentVector;
  NewVector(m.p, m.p.Vectors.VectorList, v, 3);
  // Entry 0 is a filler: vertices count from 1, so the values of the three vertices are 1, 2 and 3
  // and their median is 2.
  v->p = {0, 1, 2, 3};
  v->vsebina = "1. vec (3)";
  m.dialogs.Expect(Answer::Typed("0"));
  // Cancel here drops only the table: the report is still written and logged, and its line ends in
  // a blank where the table's classes would stand.
  m.dialogs.Expect(Answer{Answer::Cancel});  // no frequency table
  m.w.Vector3.Click();
  kazhi h = NewHierarchy(m.p, m.p.Hierarchies.HierarchyList, m.p.Hierarchies.CurrentHierarchy);
  h->vsebina = "1. tree (0)";
  m.dialogs.Expect(Answer::Typed("1"));
  m.w.Hierarchy4.Click();
  m.w.Memory1.Click();
  EXPECT_EQ(m.Commands(), Strings({"N 1 NETINDICES 1 (3)", "N 1 INFOMULNET 1 (3)", "C 1 INFOCLU1 1 1 0 1 1 (3)",
                                   "V 1 INFOVEC1 1 1  0 1 ", "H 1 INFOHIE 1 1 (0)", "MEMORYSTATUS"}));
  EXPECT_TRUE(Has(m.Report(), "Median:            " + std::string(4 + 18, ' ') + "2.0000"));
}

TEST(InfoMenu, VertexLookupRemembersTheVertex) {
  Menu m;
  m.Net();
  // The prompt takes a label as well as a number: v3 is found as vertex 3.
  m.dialogs.Expect(Answer::Typed("v3"));
  m.w.VertexLabelVertexNumber1.Click();
  ASSERT_FALSE(m.dialogs.shown.empty());
  EXPECT_EQ(m.dialogs.shown[0].caption, "Select vertex number or label");
  EXPECT_EQ(m.dialogs.shown[0].value, "1");
  EXPECT_TRUE(Has(m.Report(), "Vertex number and its label"));
  EXPECT_EQ(m.Report().back(), "3. v3");
  // The menu item's Tag carries the vertex from one click to the next, so the first box proposes 1
  // and the second proposes 3. No answer is queued for the second click, as only the proposed
  // value matters.
  EXPECT_EQ(m.w.VertexLabelVertexNumber1.Tag, 3);
  m.dialogs.shown.clear();
  m.w.VertexLabelVertexNumber1.Click();
  ASSERT_FALSE(m.dialogs.shown.empty());
  EXPECT_EQ(m.dialogs.shown[0].value, "3");
}

TEST(InfoMenu, AboutBoxShowsTheCaptionAndVersion) {
  Menu m;
  m.w.SetCaption("Tulvo");
  m.w.About1.Click();
  tk::Form& box = *m.p.Form11;
  EXPECT_TRUE(box.Visible());
  EXPECT_EQ(box.Caption(), "Tulvo");
  // The cast gives null when the component is missing or is no Memo, so the pointer must be
  // checked before its lines are read.
  auto* memo = dynamic_cast<tk::Memo*>(box.FindComponent("Memo1"));
  ASSERT_NE(memo, nullptr);
  ASSERT_FALSE(memo->Lines().empty());
  EXPECT_EQ(memo->Lines()[0], "Tulvo 2.05");
  EXPECT_EQ(memo->Color(), m.w.Relations.Color());
}

// ---------------------------------------------------------------------------------------- macro lines

TEST(InfoLines, ReplayedReportsWriteTheirLinesAgain) {
  Menu m;
  m.Net();
  // The third class number lies far beyond the vertex count of 3; both partition reports below
  // must still run without a box.
  m.AddPartition({1, 1, 999999998});
  kazvec& v = m.p.Vectors.CurrentVector;
  NewVector(m.p, m.p.Vectors.VectorList, v, 3);
  v->p = {0, 1, 2, 4};
  v->vsebina = "1. vec (3)";
  m.Refresh();
  for (const char* line : {"N 1 INFONET 1 -2 1 (3)", "N 1 INFONET2 1 0 1 (3)", "N 1 NETINDICES 1 (3)",
                           "N 1 INFOMULNET 1 (3)", "N 1 INFOLINES 1 2", "C 1 INFOCLU2 1 0 1 1 (3)",
                           "C 1 INFOCLU1 1 1 2 1 1 (3)", "V 1 INFOVEC2 1 0 1 ", "V 1 INFOVEC1 1 1  1 1 #2",
                           "MEMORYSTATUS"})
    EXPECT_TRUE(m.RunLine(line)) << line;
  EXPECT_EQ(m.Boxes(), Strings());
  // Three lines come back in another form: INFONET2, INFOCLU2 and INFOVEC2 are logged as INFONET,
  // INFOCLU1 and INFOVEC1. The last two gain the number of the current network, so "INFOCLU2 1 0 1
  // 1" becomes "INFOCLU1 1 1 0 1 1", and the blank table field of INFOVEC2 turns into #1.
  EXPECT_EQ(m.Commands(),
            Strings({"N 1 INFONET 1 -2 1 (3)", "N 1 INFONET 1 0 1 (3)", "N 1 NETINDICES 1 (3)", "N 1 INFOMULNET 1 (3)",
                     "N 1 INFOLINES 1 2", "C 1 INFOCLU1 1 1 0 1 1 (3)", "C 1 INFOCLU1 1 1 2 1 1 (3)",
                     "V 1 INFOVEC1 1 1  0 1 #1", "V 1 INFOVEC1 1 1  1 1 #2", "MEMORYSTATUS"}));
  EXPECT_TRUE(Has(m.Report(), "The lowest values of lines: "));
  EXPECT_TRUE(Has(m.Report(), "Global Memory Status, 64bit OS"));
}

TEST(InfoLines, ReplayedRecodeWritesInfoLinesThenRecoden) {
  Menu m;
  m.Net();
  EXPECT_TRUE(m.RunLine("N 2 RECODEN 1 1 \"1.5 3\" (3)"));
  // Unlike a click on the menu item, which logs RECODEN alone, the replay also logs the line value
  // report that precedes the recoding.
  EXPECT_EQ(m.Commands(), Strings({"N 1 INFOLINES 1 1.5 3", "N 2 RECODEN 1 1 \"1.5 3\" (3)"}));
  Network& copy = *m.p.nets.CurrentNetwork;
  std::vector<double> values;
  ForEachLine(copy, [&](LineRef, const Line& l) { values.push_back(l.val); });
  // Each value becomes the number of its interval: 1 is below 1.5 and gives 1, 2 lies between the
  // limits and gives 2, 4 is above 3 and gives 3.
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(copy.vsebina, "2. Recoded N1 [1.5 3] (3)");
}

TEST(InfoLines, RecodeOfAllEqualValuesFailsTheLine) {
  Menu m;
  Network& net = m.AddNetwork(2);
  AddLine(net, 1, 2, 1, 1, 1, false);
  AddLine(net, 2, 1, 1, 1, 1, false);
  m.Refresh();
  // Both lines have value 1, so there is no range to cut into the two classes that #2 asks for.
  // The line must fail and leave the list with its single network.
  EXPECT_FALSE(m.RunLine("N 2 RECODEN 1 1 \"#2\" (2)"));
  EXPECT_TRUE(Has(m.Report(), "All values are equal!"));
  EXPECT_EQ(m.p.nets.NetworkList->nasl, nullptr);
}

TEST(InfoLines, NetworkOperandThatDoesNotMapShowsItsMessage) {
  Menu m;
  m.AddPartition({1, 2});
  m.Refresh();
  // The second operand is the network. No network exists in this run, so 7 can't be matched and
  // the line fails with a box instead of a report.
  EXPECT_FALSE(m.RunLine("C 1 INFOCLU1 1 7 0 1 1 (2)"));
  EXPECT_TRUE(Has(m.Boxes(), "Information: Network of same dimension as partition must be selected!"));
  // A fresh run keeps the box of the partition case out of the vector case.
  Menu n;
  kazvec& v = n.p.Vectors.CurrentVector;
  NewVector(n.p, n.p.Vectors.VectorList, v, 2);
  v->vsebina = "1. vec (2)";
  n.Refresh();
  EXPECT_FALSE(n.RunLine("V 1 INFOVEC1 1 7  0 1 #1"));
  EXPECT_TRUE(Has(n.Boxes(), "Information: Network of same dimension as vector must be selected!"));
}

TEST(InfoLines, HierarchyReplayListsFromRankEleven) {
  Menu m;
  kazhi h = NewHierarchy(m.p, m.p.Hierarchies.HierarchyList, m.p.Hierarchies.CurrentHierarchy);
  h->vsebina = "1. tree (12)";
  h->dimen = 12;
  // The count that the report ranks is num, which runs from 1 to 12, not the c + 1 passed in. In
  // falling order rank 1 is 12 and rank 11 is 2, so the second child must show 2 and not 3.
  for (int c = 1; c <= 12; ++c) AddChildNode(h->k, std::to_string(c), "", c + 1, 0, 0, 1)->num = c;
  m.Refresh();
  EXPECT_TRUE(m.RunLine("H 1 INFOHIE 1 1 (12)"));
  EXPECT_TRUE(m.dialogs.shown.empty());
  const Strings& r = m.Report();
  auto head = std::find(r.begin(), r.end(), "The highest clusters values: ");
  ASSERT_NE(head, r.end());
  // Ranks 11 to 11 of the highest member counts: the child at position 2 with 2 members.
  EXPECT_EQ(*(head + 4), "        11         2         2");
  // The blank line right after it shows that a single rank is listed.
  EXPECT_EQ(*(head + 5), "");
  EXPECT_EQ(m.Commands(), Strings({"H 1 INFOHIE 1 1 (12)"}));
}

TEST(InfoLines, SessionOfReportsReplaysToTheSameReportText) {
  Menu first;
  const std::string file = first.dir / "g.net";
  // Three arcs and one edge with the values 1, 2, 4 and 3, so each line has a value of its own.
  testing::WriteFile(file, "*Vertices 3\r\n*Arcs\r\n1 2 1\r\n2 3 2\r\n3 1 4\r\n*Edges\r\n1 3 3\r\n");
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, file, format, rows, true));
  first.dialogs.Expect(Answer::Typed("2"));
  first.w.General1.Click();
  first.dialogs.Expect(Answer::Typed("#3"));
  first.w.LineValues1.Click();
  first.w.Indices1.Click();
  first.w.MultipleRelations1.Click();
  const Strings report = first.Report();

  Menu second;
  // The second run starts without a network, so the log itself must bring back g.net from the
  // first run's directory before the reports can match. The first run therefore has to stay alive
  // until the replay is over.
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(second.Boxes(), Strings());
  // Every report line of the first run stands in the second run's report.
  const Strings& again = second.Report();
  // Lines with the time spent are skipped because measured times differ between runs. Has checks
  // presence only, not order or repetition; the order of the commands is checked by the comparison
  // at the end.
  for (const std::string& line : report)
    if (line.rfind(" Time spent", 0) != 0) EXPECT_TRUE(Has(again, line)) << line;
  EXPECT_EQ(second.Commands(), first.Commands());
}

}  // namespace
}  // namespace tulvo
