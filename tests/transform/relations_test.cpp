// Multiple-relation networks: the worked examples of extraction, canonical numbering, relations from line
// values and back, changed relations with labels, relations from a partition and the 3-mode network,
// by hand; and their macro lines and menu items.
#include "macro/macro_testing.h"
#include "mainwindow/unit1.h"
#include "model/partition.h"
#include "transform/relations.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;
using tk::Answer;

// Walks the list of all lines, so the numbers come out in that order, repeats and 0 included, and
// a test can compare them position by position.
std::vector<int> Relations(const Network& net) {
  std::vector<int> out;
  ForEachLine(net, [&](LineRef, const Line& L) { out.push_back(L.nnum); });
  return out;
}

TEST(Relations, ExtractionMakesOneNetworkPerUsedRelationWithItsLabel) {
  TestRun t;
  // The lines have relations 1, 2, 3, 2 and 5. Choosing [2,4] therefore makes one network and not
  // two, because no line has relation 4.
  Network& net = MakeNetwork(t, 4, {{1, 2, false, 1, 1}, {2, 3, false, 2, 2}, {3, 4, true, 3, 3}, {4, 1, false, 4, 2},
                                    {1, 3, false, 5, 5}});
  net.mulnet = "*1* \"friendship\" *2* \"advice and counsel given\" ";
  ExtractRelations(t.p, "[2,4]");
  EXPECT_EQ(NetworkCount(t), 2);
  const Network& r2 = *t.p.nets.CurrentNetwork;
  // The text form leaves relation 1 out and shows another one as "r2". Extracted lines keep their
  // relation number and do not restart at 1.
  EXPECT_EQ(Lines(r2), (S{"2->3 r2 2", "4->1 r2 4"}));
  // The title cuts the label to its first 15 characters, "advice and coun", while the label string
  // of the new network keeps it whole.
  EXPECT_EQ(r2.vsebina, "2. Relation :2 [advice and coun] of N1 (4)");
  EXPECT_EQ(r2.mulnet, "*2* \"advice and counsel given\"");
  EXPECT_EQ(LogLines(t).back(), "N 2 MULTEXTR 1 [2,4] (4)");
  // Nothing selected: no network, the macro line still written with the current network.
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
  ExtractRelations(t.p, "[9]");
  EXPECT_EQ(NetworkCount(t), 2);
  EXPECT_EQ(LogLines(t).back(), "N 1 MULTEXTR 1 [9] (4)");
}

TEST(Relations, AnUnlabelledRelationExtractedAfterALabelledOneKeepsTheLabelsBefore) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2, false, 1, 1}, {2, 3, false, 1, 3}});
  net.mulnet = "*1* \"a\" ";
  // Relation 2 lies in the range but has no line, so two networks join the source. The last is for
  // relation 3, which has no label of its own, and its label string still holds the one of
  // relation 1.
  ExtractRelations(t.p, "[1-3]");
  EXPECT_EQ(NetworkCount(t), 3);
  EXPECT_EQ(t.p.nets.CurrentNetwork->mulnet, "*1* \"a\"");
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "3. Relation :3 of N1 (3)");
}

TEST(Relations, CanonicalNumbering) {
  // Used numbers become consecutive ones and equal numbers stay equal. With zero legal, 0, 3, 7
  // turn into 1, 2, 3; otherwise 0 stays 0 and 3, 7 turn into 1, 2.
  struct Case {
    std::vector<int> used;
    bool zeroLegal;
    std::vector<int> expected;
  } cases[] = {
      {{0, 3, 7, 3}, true, {1, 2, 3, 2}},
      {{0, 3, 7, 3}, false, {0, 1, 2, 1}},
      {{0, 0}, false, {0, 0}},
  };
  for (const Case& c : cases) {
    TestRun t;
    std::vector<L> lines;
    for (int r : c.used) lines.push_back({1, 2, false, 1, r});
    MakeNetwork(t, 2, lines);
    CanonicalRelationNumbering(t.p, t.p.nets.CurrentNetwork, false, c.zeroLegal);
    EXPECT_EQ(Relations(*t.p.nets.CurrentNetwork), c.expected);
    // The flag in the macro line is reversed: 0 is written when zero is a legal number, 1 when it
    // is not.
    EXPECT_EQ(LogLines(t).back(), std::string("N 1 CANONREL 1 ") + (c.zeroLegal ? "0" : "1") + " (2)");
  }
  TestRun t;
  Network& net = MakeNetwork(t, 2, {{1, 2, false, 1, 3}, {1, 2, false, 1, 7}});
  // Labels 2 and 9 belong to no line and are dropped, whether they lie below or above the used
  // numbers. Labels 3 and 7 move with their relations to 1 and 2.
  net.mulnet = "*2* \"gone\" *3* \"three\" *7* \"seven\" *9* \"above\" ";
  CanonicalRelationNumbering(t.p, t.p.nets.CurrentNetwork, true, true);
  EXPECT_EQ(NetworkCount(t), 2);
  EXPECT_EQ(t.p.nets.CurrentNetwork->mulnet, "*1* \"three\" *2* \"seven\" ");
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Canonical Relations Numbering of N1 (2)");
  EXPECT_EQ(Relations(net), (std::vector<int>{3, 7}));
}

TEST(Relations, LineValuesAndRelationNumbers) {
  TestRun t;
  Network& net = MakeNetwork(t, 2, {{1, 2, false, -3.7, 1}, {1, 2, false, 70000.2, 1}});
  net.mulnet = "*1* \"x\" ";
  LineValuesToRelationNumbers(t.p, true);
  // Sign and fraction are dropped, so -3.7 gives 3, and the number wraps at 65536: 70000.2 gives
  // 70000 - 65536 = 4464.
  EXPECT_EQ(Relations(*t.p.nets.CurrentNetwork), (std::vector<int>{3, 4464}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->mulnet, "");
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "2. Relation Numbers obtained from Line Values of N1 (2)");
  // This works in place on the copy made above, so its macro line names network 2 both as result
  // and as source.
  RelationNumbersToLineValues(t.p, false);
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1->2 r3 3", "1->2 r4464 4464"}));
  EXPECT_EQ(LogLines(t), (S{"N 2 LINVALTORELNUM 1 (2)", "N 2 RELNUMTOLINVAL 2 (2)"}));
}

TEST(Relations, ChangingRelationsPutsTheNewLabelInFront) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2, false, 1, 1}, {2, 3, false, 1, 2}, {1, 3, false, 1, 4}});
  net.mulnet = "*9* \"old\" ";
  // The label is given with a character code, "&#38;" for "&". The label string and the title get
  // the decoded text, the macro line keeps the coded one.
  ASSERT_TRUE(ChangeRelationNumbersLabels(t.p, 9, "[1-2]", "b&#38;th", false));
  EXPECT_EQ(Relations(net), (std::vector<int>{9, 9, 4}));
  EXPECT_EQ(net.mulnet, "*9* \"b&th\" *9* \"old\" ");
  EXPECT_EQ(net.vsebina, "1. Relation numbers [1-2] changed to 9 [b&th] in N1 (3)");
  EXPECT_EQ(LogLines(t).back(), "N 1 CHRELNUMLAB 1 [1-2] 9 \"b&#38;th\"");
  // One label has a plain quote, the other gets a line break once "&#10;" is decoded. Both are
  // refused before a line is changed, so relation 4 stays 4.
  EXPECT_FALSE(ChangeRelationNumbersLabels(t.p, 5, "[4]", "say \"hi\"", false));
  EXPECT_FALSE(ChangeRelationNumbersLabels(t.p, 5, "[4]", "two&#10;lines", false));
  EXPECT_EQ(Relations(net), (std::vector<int>{9, 9, 4}));
}

TEST(Relations, RelationsFromAPartition) {
  TestRun t;
  MakeNetwork(t, 4, {{1, 2, false}, {2, 3, false}, {4, 4, false}});
  PartitionLists& P = t.p.Partitions;
  kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, 4, true);
  c->p = {0, 3, 3, 4, 5};
  PartitionToMultiRelationNetwork(t.p, true);
  // Vertices 1 to 4 lie in clusters 3, 3, 4 and 5. A line within one cluster takes its number, so
  // 1->2 gets 3 and the loop at 4 gets 5; 2->3 joins two clusters and gets 0.
  EXPECT_EQ(Relations(*t.p.nets.CurrentNetwork), (std::vector<int>{3, 0, 5}));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina,
            "2. Multiple relations network obtained from N1 using C" + IntToText(c->oznaka_tabele) + " (4)");
}

TEST(Relations, ThreeModeNetworkOfAOneModeNetwork) {
  TestRun t;
  Network& net = MakeNetwork(t, 4, {{1, 2, false, 1, 2}, {3, 4, false, 1, 1}, {2, 3, false, 1, 0}});
  net.mulnet = "*1* \"likes\" ";
  MultiRelationToThreeModeNetwork(t.p);
  const Network& three = *t.p.nets.CurrentNetwork;
  // Four vertices, a copy of each and two relation vertices make 10. Vertex 2 has its copy at 2 +
  // 4 = 6 and relation 2 stands at 8 + 2 = 10, so arc 1->2 of relation 2 becomes 1->6, 1->10 and
  // 6->10.
  EXPECT_EQ(three.dimen, 10);
  EXPECT_EQ(three.dimen2, 0);
  // Relation 0 has no relation vertex: its line is kept alone.
  EXPECT_EQ(Lines(three), (S{"1->6 1", "1->10 1", "6->10 1", "3->8 1", "3->9 1", "8->9 1", "2->7 1"}));
  const clu1& part = *t.p.Partitions.CurrentPartition;
  EXPECT_EQ(part.p, (std::vector<int>{0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3}));
  EXPECT_EQ(part.vsebina, IntToText(part.oznaka_tabele) + ". 3-Mode Partition of N2 (10)");
  EXPECT_EQ(three.vsebina, "2. 3-Mode Network obtained from Multiple relations network N1 (10)");
  EXPECT_EQ(three.vd[9]->id, "likes");
  EXPECT_EQ(three.vd[6]->id, "v2");
  EXPECT_EQ(LogLines(t).back(), "N 2 MRNTO3MODE 1 (10)");
}

TEST(Relations, ThreeModeNetworkOfATwoModeNetwork) {
  TestRun t;
  // The second mode, vertices 3 and 4, already exists, so no vertex is copied and the size is 4 +
  // 2 = 6. Edge 1-3 with value 2 becomes three edges that all have value 2.
  MakeNetwork(t, 4, {{1, 3, true, 2, 1}, {2, 4, true, 1, 2}}, 2);
  MultiRelationToThreeModeNetwork(t.p);
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), (S{"1-3 2", "1-5 2", "3-5 2", "2-4 1", "2-6 1", "4-6 1"}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, (std::vector<int>{0, 1, 1, 2, 2, 3, 3}));
}

// ---------------------------------------------------------------- macro lines and menu items

struct RelationsReplay : MacroRun {
  explicit RelationsReplay(const std::string& net) { WriteFile(dir / "in.net", net); }
  // The macro begins by reading the input as network 1, so the numbers in the given lines must
  // count on from there.
  bool PlayLines(const std::vector<std::string>& lines) {
    std::vector<std::string> all = {"N 1 RDN \"" + (dir / "in.net") + "\" (4)"};
    all.insert(all.end(), lines.begin(), lines.end());
    std::string text;
    for (const auto& l : all) text += l + "\r\n";
    WriteFile(dir / "m.mcr", text);
    return RunMacroFile(p, dir / "m.mcr", FileRunState(p), "");
  }
  Network& Net(int number) {
    Network* n = p.nets.NetworkList;
    while (n && n->oznaka_tabele != number) n = n->nasl;
    EXPECT_NE(n, nullptr) << number;
    return *n;
  }
};

TEST(RelationLines, RecordedLinesReplay) {
  RelationsReplay r("*Vertices 4\r\n*Arcs :1 \"a\"\r\n1 2 5\r\n*Arcs :3 \"c\"\r\n2 3 7\r\n3 4 1\r\n");
  // The number after N is the result and the first one after the keyword the source; where they
  // are equal, the network is changed in place. The last size is 4 + 4 + 6 = 14: relation vertices
  // run up to the highest number, 6, although no lower relation is left.
  ASSERT_TRUE(r.PlayLines({"N 2 MULTEXTR 1 [3] (4)", "N 3 CANONREL 1 1 (4)", "N 3 RELNUMTOLINVAL 3 (4)",
                           "N 4 LINVALTORELNUM 3 (4)", "N 4 CHRELNUMLAB 4 [1-2] 6 \"six\"",
                           "N 5 MRNTO3MODE 4 (14)"}));
  EXPECT_EQ(Lines(r.Net(2)), (S{"2->3 r3 7", "3->4 r3 1"}));
  EXPECT_EQ(Relations(r.Net(3)), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(Lines(r.Net(3)), (S{"1->2 1", "2->3 r2 2", "3->4 r2 2"}));
  EXPECT_EQ(Relations(r.Net(4)), (std::vector<int>{6, 6, 6}));
  EXPECT_EQ(r.Net(4).mulnet, "*6* \"six\" ");
  EXPECT_EQ(r.Net(5).dimen, 14);
  const S logged = r.LoggedLines();
  for (const char* l : {"N 2 MULTEXTR 1 [3] (4)", "N 3 CANONREL 1 1 (4)", "N 4 CHRELNUMLAB 4 [1-2] 6 \"six\"",
                        "N 5 MRNTO3MODE 4 (14)"})
    EXPECT_NE(std::find(logged.begin(), logged.end(), l), logged.end()) << l;
}

struct RelationsMenuRun : MacroRun {
  MainWindow& w = *p.Form1;
  S Shown() const {
    S out;
    for (const auto& b : dialogs.shown) out.push_back(b.kind + ": " + b.text);
    return out;
  }
};

TEST(RelationMenu, CanonicalNumberingAsksWhetherZeroIsLegal) {
  RelationsMenuRun m;
  Network& net = m.AddNetwork(3);
  AddLine(net, 1, 2, 1, 0, 1, false);
  AddLine(net, 2, 3, 1, 5, 1, false);
  // With zero legal, relations 0 and 5 become 1 and 2. The answer No would leave 0 and turn 5 into
  // 1.
  m.dialogs.Expect(Answer{Answer::Yes});
  m.w.CanonicalNumbering1.Click();
  EXPECT_EQ(m.dialogs.shown.back().text, "0 legal relation number?");
  EXPECT_EQ(Relations(*m.p.nets.CurrentNetwork), (std::vector<int>{1, 2}));
}

TEST(RelationMenu, ExtractRememberTheListAndChangeRefusesQuotesInLabels) {
  RelationsMenuRun m;
  Network& net = m.AddNetwork(3);
  AddLine(net, 1, 2, 1, 1, 1, false);
  AddLine(net, 2, 3, 1, 3, 1, false);
  // The typed blank becomes a comma in both the hint and the macro line. Two networks are made, so
  // the line names the last one, 3.
  m.dialogs.Expect(Answer::Typed("1 3"));
  m.w.SelectNetwork1.Click();
  EXPECT_EQ(m.w.SelectNetwork1.Hint(), "1,3");
  EXPECT_EQ(m.LoggedLines().back(), "N 3 MULTEXTR 1 [1,3] (3)");
  // The extraction left another network current, so the source has to be chosen again.
  m.p.nets.CurrentNetwork = &net;
  // Answers are used up in the order of the questions: old relation, new number, refused label, Ok
  // for the warning, label typed again, and No to change the network in place.
  m.dialogs.Expect(Answer::Typed("3"));
  m.dialogs.Expect(Answer::Typed("8"));
  m.dialogs.Expect(Answer::Typed("a \"b\""));
  m.dialogs.Expect(Answer{Answer::Ok});
  m.dialogs.Expect(Answer::Typed("ab"));
  m.dialogs.Expect(Answer{Answer::No});
  m.w.ChangeRelationNumberLabel1.Click();
  EXPECT_EQ(Relations(net), (std::vector<int>{1, 8}));
  EXPECT_EQ(net.mulnet, "*8* \"ab\" ");
  const S shown = m.Shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "Warning: A relation label cannot hold a double quote or a line break!"),
            shown.end());
}

TEST(RelationMenu, MakeMultipleRelationsNetworkNeedsAPartitionOfTheSameSize) {
  RelationsMenuRun m;
  Network& net = m.AddNetwork(3);
  AddLine(net, 1, 2, 1, 1, 1, false);
  m.w.MakeMultipleRelationsNetwork1.Click();
  EXPECT_EQ(m.Shown(), (S{"Warning: Network and Partition of equal size needed!"}));
  m.AddPartition({2, 2, 1});
  // The answer No keeps the change in this network. Vertices 1 and 2 share cluster 2, so their
  // line gets relation 2.
  m.dialogs.Expect(Answer{Answer::No});
  m.w.MakeMultipleRelationsNetwork1.Click();
  EXPECT_EQ(Relations(net), (std::vector<int>{2}));
}

}  // namespace
}  // namespace tulvo
