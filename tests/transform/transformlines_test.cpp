// The macro lines of the transforms: new network or in place by the head number, the prefix keywords,
// signed operands, questions while playing, and failures that stop the run.
#include "macro/macro_testing.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using testing::Boxes;
using testing::Lines;
using testing::MacroRun;
using testing::NetworkCount;
using testing::S;
using testing::WriteFile;
using tk::Answer;

// A run with the network file in.net read by the first line of every macro.
struct TransformReplay : MacroRun {
  explicit TransformReplay(const std::string& net) { WriteFile(dir / "in.net", net); }
  // The read comes first and makes network 1, so the first new network of a test is N 2. The line
  // says (5) for smaller files too, so the tests rely on that number not having to match the file.
  bool PlayLines(const std::vector<std::string>& lines) {
    std::vector<std::string> all = {"N 1 RDN \"" + (dir / "in.net") + "\" (5)"};
    all.insert(all.end(), lines.begin(), lines.end());
    std::string text;
    for (const auto& l : all) text += l + "\r\n";
    WriteFile(dir / "m.mcr", text);
    return RunMacroFile(p, dir / "m.mcr", FileRunState(p), "");
  }
  // Networks are found by the number in oznaka_tabele, not by their place in the list.
  Network& Net(int number) {
    Network* n = p.nets.NetworkList;
    while (n && n->oznaka_tabele != number) n = n->nasl;
    EXPECT_NE(n, nullptr) << number;
    return *n;
  }
  // Lines that begin with "Msg " are dropped, so that what remains can be compared with macro
  // lines. With position 0, rfind tests the prefix only.
  S Logged() {
    S out;
    for (const std::string& l : LoggedLines())
      if (l.rfind("Msg ", 0) != 0) out.push_back(l);
    return out;
  }
};

// Three parallel arcs 2->5, one arc back and one negative value: enough to show merging, direction
// and sign in one network.
const std::string kArcs = "*Vertices 5\r\n*Arcs\r\n2 5 1\r\n2 5 4\r\n2 5 2\r\n5 2 3\r\n1 3 -3\r\n";

TEST(TransformLines, TheHeadNumberDecidesBetweenANewNetworkAndInPlace) {
  TransformReplay r(kArcs);
  // The first head number is the source's own, so network 1 itself is turned round. The second is
  // new, so network 2 is the transpose of a transpose and has the arcs of the file again.
  ASSERT_TRUE(r.PlayLines({"N 1 TRAN 1 (5)", "N 2 TRAN 1 (5)"}));
  EXPECT_EQ(NetworkCount(r), 2);
  EXPECT_EQ(Lines(r.Net(1)), (S{"5->2 1", "5->2 4", "5->2 2", "2->5 3", "3->1 -3"}));
  EXPECT_EQ(Lines(r.Net(2)), (S{"2->5 1", "2->5 4", "2->5 2", "5->2 3", "1->3 -3"}));
  EXPECT_EQ(r.Net(2).vsebina, "2. Transpose of N1 (5)");
}

TEST(TransformLines, SimplificationInPlaceSucceedsAndAsANewNetworkWithNothingToMergeFails) {
  {
    TransformReplay r(kArcs);
    // The three arcs 2->5 merge to 1 + 4 + 2 = 7. The arc 5->2 runs the other way and is not
    // merged with them.
    ASSERT_TRUE(r.PlayLines({"N 2 SIMPLS 1 (5)"}));
    EXPECT_EQ(Lines(r.Net(2)), (S{"2->5 7", "5->2 3", "1->3 -3"}));
    EXPECT_EQ(r.Net(2).vsebina, "2. Simplification (SUM) of N1 (5)");
    EXPECT_EQ(r.Logged().back(), "N 2 SIMPLS 1 (5)");
  }
  {
    TransformReplay r("*Vertices 2\r\n*Arcs\r\n1 2 1\r\n");
    // Neither line finds anything to merge or delete, but in place that still counts as success
    // and the run goes on.
    ASSERT_TRUE(r.PlayLines({"N 1 SIMPLS 1 (2)", "N 1 DLOOPS 1 (2)"}));
  }
  {
    TransformReplay r("*Vertices 2\r\n*Arcs\r\n1 2 1\r\n");
    // With a new head number the same empty result is a failure. It stops the run, so the TRAN
    // line is not reached.
    EXPECT_FALSE(r.PlayLines({"N 2 SIMPLS 1 (2)", "N 3 TRAN 2 (2)"}));
    EXPECT_EQ(NetworkCount(r), 1);  // the read; no copy left and no transpose
  }
}

TEST(TransformLines, BidirectedKeywordsReadTheirSuffix) {
  const std::string net = "*Vertices 2\r\n*Arcs\r\n1 2 2\r\n2 1 3\r\n";
  // With 1->2 of value 2 and 2->1 of value 3, the BATOA words keep one of the two arcs (MAX the 3,
  // MIN the 2), while the BATOE words make an edge with the sum 5, the minimum 2 or the maximum 3.
  const struct {
    const char* line;
    const char* result;
  } cases[] = {{"N 2 BATOA45MAX 1 (2)", "2->1 3"}, {"N 2 BATOAMAX 1 (2)", "2->1 3"},
               {"N 2 BATOAMIN 1 (2)", "1->2 2"},   {"N 2 BATOESUM 1 (2)", "1-2 5"},
               {"N 2 BATOEMIN 1 (2)", "1-2 2"},    {"N 2 BATOEMAX 1 (2)", "1-2 3"}};
  for (const auto& c : cases) {
    TransformReplay r(net);
    ASSERT_TRUE(r.PlayLines({c.line})) << c.line;
    EXPECT_EQ(Lines(r.Net(2)), (S{c.result})) << c.line;
  }
  TransformReplay r(net);
  EXPECT_FALSE(r.PlayLines({"N 2 BATOEXYZ 1 (2)"}));
  EXPECT_EQ(Boxes(r)[0], "Information: Unknown command: N 2 BATOEXYZ 1 (2)");
  // Two parallel arcs in the same direction leave no clear pair of opposite arcs, so the line is
  // refused and the run stops.
  TransformReplay k("*Vertices 2\r\n*Arcs\r\n1 2 2\r\n1 2 3\r\n");
  EXPECT_FALSE(k.PlayLines({"N 2 BATOAMAX 1 (2)"}));
  EXPECT_EQ(Boxes(k)[0], "Warning: Remove multiple lines first!");
}

TEST(TransformLines, SiblingDirectionComesFromTheDigit) {
  const std::string net = "*Vertices 4\r\n*Arcs\r\n1 2 1\r\n1 3 1\r\n";
  for (const char* kw : {"ADDSIBL1", "ADDSIBL0", "ADDSIBL2"}) {
    TransformReplay r(net);
    ASSERT_TRUE(r.PlayLines({std::string("N 2 ") + kw + " 1 (4)"}));
    // The digit stands at index 7, after the seven letters of ADDSIBL. Only 1 adds a line to the
    // two arcs; 2 is taken like 0 and is also logged as 0.
    EXPECT_EQ(Lines(r.Net(2)).size(), kw[7] == '1' ? 3u : 2u) << kw;
    EXPECT_EQ(r.Logged().back(), std::string("N 2 ADDSIBL") + (kw[7] == '1' ? "1" : "0") + " 1 (4)");
  }
}

TEST(TransformLines, BoundsAndFactorsKeepTheirSign) {
  {
    TransformReplay r(kArcs);
    // Only 1->3 with -3 lies below -2. Had the sign been lost, the bound 2 would have taken 2->5
    // with value 1 as well.
    ASSERT_TRUE(r.PlayLines({"N 1 REMLINL 1 -2.0000 (5)"}));
    EXPECT_EQ(Lines(r.Net(1)), (S{"2->5 1", "2->5 4", "2->5 2", "5->2 3"}));
  }
  {
    TransformReplay r(kArcs);
    // The values 1, 4, 2, 3, -3 become -2, -8, -4, -6, 6 and then -3, -9, -5, -7, 5. The interval
    // takes out -3 and the upper bound 5. The number before the parentheses is 1 for a new network
    // and 0 for in place.
    ASSERT_TRUE(r.PlayLines({"N 2 MULLINVAL 1 by -2.0000 1 (5)", "N 2 ADDLINVAL 2 -1.0000 0 (5)",
                             "N 2 REMLININT 2 -3.5000 -2.5000 (5)", "N 2 REMLINH 2 4.0000 (5)"}));
    EXPECT_EQ(Lines(r.Net(2)), (S{"2->5 -9", "2->5 -5", "5->2 -7"}));
    EXPECT_EQ(Lines(r.Net(1)).size(), 5u);
  }
}

TEST(TransformLines, LineValueFlagsAndRefusals) {
  {
    TransformReplay r("*Vertices 2\r\n*Arcs\r\n1 2 4\r\n");
    ASSERT_TRUE(r.PlayLines({"N 2 POWERLINVAL 1 to 0.5000 1 (2)", "N 2 ABSSQRTLINVAL 2 0 (2)",
                             "N 3 NORMAXLINVAL 2 1 (2)", "N 3 TRUNCLINVAL 3 0 (2)",
                             // A refused Power does not stop the run.
                             "N 3 MINCONSTLINVAL 3 -1.0000 0 (2)", "N 3 POWERLINVAL 3 to 2.0000 0 (2)"}));
    // 4 to the power 0.5 is 2, and the square root taken in place of that is 1.4142.
    EXPECT_EQ(Lines(r.Net(2)), (S{"1->2 1.4142"}));
    EXPECT_EQ(Lines(r.Net(3)), (S{"1->2 -1"}));
    // The title is still that of the minimum, the last line that succeeded: the refused Power
    // changes neither value nor title.
    EXPECT_EQ(r.Net(3).vsebina, "3. Minimum of line value and constant -1.0000 of N3 (2)");
    EXPECT_EQ(Boxes(r).back(), "Warning: Line values must be positive!");
  }
  {
    // A refused Ln does.
    TransformReplay r("*Vertices 2\r\n*Arcs\r\n1 2 -1\r\n");
    // The Exp line is not played, since it would have turned -1 into 0.3679.
    EXPECT_FALSE(r.PlayLines({"N 1 LNLINVAL 1 0 (2)", "N 1 EXPLINVAL 1 0 (2)"}));
    EXPECT_EQ(Lines(r.Net(1)), (S{"1->2 -1"}));
  }
}

TEST(TransformLines, QuestionsWhilePlayingTakeTheWrittenValueAsDefault) {
  TransformReplay r("*Vertices 2\r\n*Arcs\r\n1 2 4\r\n");
  // With this flag set, a line with a parameter opens its input box instead of taking the written
  // number. The scripted answers are used up in the order in which the boxes open.
  r.p.state.MacroPlaying = true;
  r.dialogs.Expect(Answer::Typed("3"));
  r.dialogs.Expect({Answer::Cancel});
  EXPECT_FALSE(r.PlayLines({"N 2 NCOPY 1 [1]  (3)", "N 3 MULLINVAL 1 by 2.0000 1 (2)"}));
  // Two questions, then the message about the broken run that follows the cancelled second one.
  ASSERT_EQ(r.dialogs.shown.size(), 3u);
  EXPECT_EQ(r.dialogs.shown[0].caption, "Number of additional vertices");
  EXPECT_EQ(r.dialogs.shown[0].value, "1");
  // The typed 3 replaces the written 1: 2 + 3 vertices.
  EXPECT_EQ(r.Net(2).dimen, 5);
  EXPECT_EQ(r.dialogs.shown[1].caption, "Multiply line values by");
  EXPECT_EQ(r.dialogs.shown[1].value, "2.000000");
  EXPECT_EQ(Boxes(r)[2], testing::kAbnormal);
  EXPECT_EQ(NetworkCount(r), 2);
}

TEST(TransformLines, SourceAndSinkThatCannotBeAddedFailsTheLine) {
  // On the cycle 1->2->1 both vertices have an input and an output, so there is no place for a
  // source or a sink.
  TransformReplay r("*Vertices 2\r\n*Arcs\r\n1 2 1\r\n2 1 1\r\n");
  EXPECT_FALSE(r.PlayLines({"N 2 ADDSS 1 [1.000]  (4)"}));
  EXPECT_EQ(Boxes(r)[0], "Information: Cannot add source and sink!");
  EXPECT_EQ(NetworkCount(r), 1);
  TransformReplay k("*Vertices 3\r\n*Arcs\r\n1 2 1\r\n2 3 1\r\n");
  // On the path 1->2->3 the source becomes vertex 4 and the sink vertex 5, joined to the two ends
  // with the bracketed value 2.
  ASSERT_TRUE(k.PlayLines({"N 2 ADDSS 1 [2.000]  (5)"}));
  EXPECT_EQ(Lines(k.Net(2)), (S{"1->2 1", "2->3 1", "4->1 2", "3->5 2"}));
}

TEST(TransformLines, KeepExtremeLinesReadsTheOrderAsWritten) {
  const std::string net = "*Vertices 4\r\n*Arcs\r\n1 2 1\r\n1 3 5\r\n1 4 3\r\n";
  TransformReplay r(net);
  // The two lines differ only in the third number after the keyword: 1 keeps the smallest value at
  // vertex 1, and 2 the largest.
  ASSERT_TRUE(r.PlayLines({"N 2 REMLINVALVERT 1 1 1 0 (4)", "N 3 REMLINVALVERT 1 1 2 0 (4)"}));
  EXPECT_EQ(Lines(r.Net(2)), (S{"1->2 1"}));
  EXPECT_EQ(Lines(r.Net(3)), (S{"1->3 5"}));
}

// The lines must be written exactly as the log writes them, down to the two spaces after the
// brackets of NCOPY and the vertex count of the result (5 + 2 = 7). A new network takes the next
// number; a line in place repeats its source's number.
TEST(TransformLines, EveryTransformReplaysToTheSameLogLines) {
  // The lines each transform writes, played again, write themselves once more.
  const S lines = {"N 2 TRAN2M 1 (5)",           "N 3 ETOA 1 (5)",          "N 4 ATOE 1 (5)",
                   "N 4 SIMPLMIN 4 (5)",         "N 4 REMEDG 4 (5)",        "N 5 REMARC 1 (5)",
                   "N 6 REMUPPER 1 (5)",         "N 6 REMLOWER 6 (5)",      "N 7 SORTLINE 1 (5)",
                   "N 8 SORTLINEDESC 1 (5)",     "N 9 VALTOLAB 1 (5)",      "N 10 DEFAULTLAB 1 (5)",
                   "N 11 NCOPY 1 [2]  (7)",      "N 12 SIMPLD 1 (5)",       "N 13 SIMPLSINGLE 1 (5)",
                   "N 14 SIMPLMAX 1 (5)",        "N 15 ABSLINVAL 1 1 (5)",  "N 16 MAXCONSTLINVAL 1 2.0000 1 (5)",
                   "N 17 NORSUMLINVAL 16 1 (5)", "N 18 EXPLINVAL 1 1 (5)",  "N 18 SORTLINEASC 18 (5)"};
  TransformReplay r(kArcs);
  ASSERT_TRUE(r.PlayLines(lines));
  S logged = r.Logged();
  // The erase below needs at least one element.
  ASSERT_FALSE(logged.empty());
  logged.erase(logged.begin());  // the read
  EXPECT_EQ(logged, lines);
  // Networks changed in place are checked too, since they stay in the same list.
  for (const Network* n = r.p.nets.NetworkList; n; n = n->nasl) EXPECT_EQ(testing::CheckNetwork(*n), "");
}

}  // namespace
}  // namespace tulvo
