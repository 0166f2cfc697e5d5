/*
 * Checks how an object number written in a macro is turned into the number of an object in the
 * present run, and which object is current afterwards. With a header, numbers above the recorded
 * base shift to objects made during the replay, and numbers up to it are parameters, bound
 * beforehand or asked for. Without a header the start number is added. Numbers from ten million on
 * count back from the newest object. A result of 0 means that no object was found.
 */
#include <gtest/gtest.h>

#include "macro/mapping.h"
#include "macro_testing.h"
#include "mainwindow/unit1.h"

namespace tulvo {
namespace {

using testing::MacroRun;
using tk::Answer;
using testing::Strings;

// Returns 0 when no network is current, a value no network has since numbering starts at 1.
int CurrentNet(const MacroRun& r) { return r.p.nets.CurrentNetwork ? r.p.nets.CurrentNetwork->oznaka_tabele : 0; }

// Five networks exist, network 4 is selected; the log was recorded with NETBEGIN 3 and NETPARAM 2.
struct Replay : MacroRun {
  Replay() {
    for (int i = 0; i < 5; ++i) AddNetwork(3);
    Refresh();
    // Must come before BindMacroParameter, which ties the written number 2 to the network selected
    // at that moment, network 4.
    SelectNetwork(4);
    // The base is one less than NETBEGIN: the last number in use when the recording began.
    p.Macro.BaseNumbers[0] = 2;
    BindMacroParameter(p, 'N', 2);
  }
  void SelectNetwork(int k) {
    for (Network* n = p.nets.NetworkList; n; n = n->nasl)
      if (n->oznaka_tabele == k) p.nets.CurrentNetwork = n;
  }
  // The 5 is the number of networks that existed before the replay; later ones count as made by
  // it.
  int Map(int written) { return MapMacroObjectNumber(p, &p.Form1->Relations, 'N', written, 5); }
};

TEST(MacroMapping, HeaderParameterNamesTheObjectSelectedAtTheStart) {
  Replay r;
  EXPECT_EQ(r.Map(2), 4);
  EXPECT_EQ(CurrentNet(r), 4);
  EXPECT_TRUE(r.dialogs.shown.empty());
}

TEST(MacroMapping, NumbersMadeDuringTheRecordingShiftToTheReplay) {
  Replay r;
  r.AddNetwork(3);  // network 6, the first one made during the replay
  r.SelectNetwork(1);
  // 3 lies 1 above the base 2, so it means the first network after the 5 old ones: 3 - 2 + 5 = 6.
  // In the same way 4 gives 7.
  EXPECT_EQ(r.Map(3), 6);
  EXPECT_EQ(CurrentNet(r), 6);
  EXPECT_EQ(r.Map(4), 0);  // network 7 does not exist: the current network is left empty
  EXPECT_EQ(r.p.nets.CurrentNetwork, nullptr);
}

TEST(MacroMapping, AnUnboundParameterListsTheCandidatesAndAsks) {
  Replay r;
  r.AddNetwork(3);  // made during the replay: not a candidate
  r.Refresh();
  r.dialogs.Expect(Answer::Typed("2"));
  EXPECT_EQ(r.Map(1), 2);
  EXPECT_EQ(CurrentNet(r), 2);
  EXPECT_EQ(r.Report(), Strings({"---------------------", "Possible parameters:", "---------------------",
                                      " 1. net1 (3)", " 2. net2 (3)", " 3. net3 (3)", " 4. net4 (3)",
                                      " 5. net5 (3)", ""}));
  ASSERT_EQ(r.dialogs.shown.size(), 1u);
  EXPECT_EQ(r.dialogs.shown[0].kind, "InputBox");
  EXPECT_EQ(r.dialogs.shown[0].caption, " Additional Parameter in Macro file found ");
  EXPECT_EQ(r.dialogs.shown[0].text, "Input object number ");
  EXPECT_EQ(r.dialogs.shown[0].value, "0");
  // Asked once, bound for the rest of the run.
  EXPECT_EQ(r.Map(1), 2);
  EXPECT_EQ(r.dialogs.shown.size(), 1u);
}

TEST(MacroMapping, AnAnswerMustBeAListedNumberNotItsFirstDigits) {
  MacroRun r;
  for (int i = 0; i < 12; ++i) r.AddNetwork(2);
  // Each pass disposes of the head of the list, so networks 1 to 11 go and 12 is the only
  // candidate. The answer "1" is then a prefix of a valid number but not one itself.
  for (int k = 1; k <= 11; ++k) DisposeNetwork(r.p.nets, r.p.nets.NetworkList, false);
  r.Refresh();
  r.p.Macro.BaseNumbers[0] = 20;
  r.dialogs.Expect(Answer::Typed("1"));
  r.dialogs.Expect(Answer::Typed("x"));
  r.dialogs.Expect(Answer::Typed("12"));
  EXPECT_EQ(MapMacroObjectNumber(r.p, &r.p.Form1->Relations, 'N', 5, 12), 12);
  EXPECT_EQ(r.dialogs.shown.size(), 3u);
}

TEST(MacroMapping, ACancelledParameterFailsAndIsAskedAgainAtItsNextUse) {
  Replay r;
  r.dialogs.Expect({Answer::Cancel});
  EXPECT_EQ(r.Map(1), 0);
  EXPECT_EQ(r.dialogs.shown.back().kind, "Information");
  EXPECT_EQ(r.dialogs.shown.back().text, "Error Executing Macro File!");
  r.dialogs.Expect(Answer::Typed("5"));
  EXPECT_EQ(r.Map(1), 5);
  // The three boxes are the cancelled question, the error message and the second question: a
  // cancelled answer binds nothing.
  EXPECT_EQ(r.dialogs.shown.size(), 3u);
}

TEST(MacroMapping, NoCandidatesMeansTheUserGivesUp) {
  MacroRun r;
  r.p.Macro.BaseNumbers[1] = 3;
  // Number 2 is within the base 3, so it is a parameter, but no partition exists. No input box is
  // shown, only the error.
  EXPECT_EQ(MapMacroObjectNumber(r.p, &r.p.Form1->Clustering, 'C', 2, 0), 0);
  EXPECT_EQ(r.Report(), Strings({"---------------------", "Possible parameters:", "---------------------",
                                      "Error: No required parameters found in memory.",
                                      "Parameters must be loaded to memory before starting macro file."}));
  EXPECT_EQ(r.Boxes(), Strings({"Information: Error Executing Macro File!"}));
}

TEST(MacroMapping, WithoutHeaderEveryNumberIsShiftedByTheStart) {
  MacroRun r;
  for (int i = 0; i < 4; ++i) r.AddNetwork(2);
  EXPECT_EQ(MapMacroObjectNumber(r.p, nullptr, 'N', 1, 0), 1);
  EXPECT_EQ(MapMacroObjectNumber(r.p, nullptr, 'N', 1, 3), 4);
  // 2 + 3 = 5, and there are only four networks.
  EXPECT_EQ(MapMacroObjectNumber(r.p, nullptr, 'N', 2, 3), 0);
}

TEST(MacroMapping, TenMillionCountsBackFromTheNewestObject) {
  MacroRun r;
  EXPECT_EQ(MapMacroObjectNumber(r.p, nullptr, 'C', 10000000, 0), 0);  // no partition at all
  r.AddPartition({1, 2});
  r.AddPartition({1});
  r.AddPartition({2, 2, 2});
  r.p.Macro.BaseNumbers[1] = 5;  // a header does not change the rule
  EXPECT_EQ(MapMacroObjectNumber(r.p, nullptr, 'C', 10000000, 0), 3);
  // Newest is 3, and 10000002 goes back two from it: 3 - 2 = 1.
  EXPECT_EQ(MapMacroObjectNumber(r.p, nullptr, 'C', 10000002, 0), 1);
  EXPECT_EQ(r.p.Partitions.CurrentPartition->oznaka_tabele, 1);
  // Beyond the oldest object: nothing is named and the current object stays.
  EXPECT_EQ(MapMacroObjectNumber(r.p, nullptr, 'C', 10000003, 0), 0);
  EXPECT_EQ(r.p.Partitions.CurrentPartition->oznaka_tabele, 1);
}

TEST(MacroMapping, EachKindLetterSelectsItsOwnList) {
  MacroRun r;
  r.AddNetwork(2);
  r.AddPartition({1});
  NewPartition(r.p, r.p.Partitions.PermutationList, r.p.Partitions.CurrentPermutation, 1, false);
  NewVector(r.p, r.p.Vectors.VectorList, r.p.Vectors.CurrentVector, 1);
  NewCluster(r.p, r.p.Clusters.ClusterList, r.p.Clusters.CurrentCluster);
  NewHierarchy(r.p, r.p.Hierarchies.HierarchyList, r.p.Hierarchies.CurrentHierarchy);
  for (char k : {'N', 'C', 'P', 'S', 'H', 'V'}) {
    EXPECT_EQ(MapMacroObjectNumber(r.p, nullptr, k, 1, 0), 1) << k;
    EXPECT_EQ(MapMacroObjectNumber(r.p, nullptr, k, 2, 0), 0) << k;
    // The failed lookup of number 2 has left this kind without a current object, unlike a count
    // back beyond the oldest.
    EXPECT_EQ(CurrentObjectNumber(r.p, *MacroKindOfLetter(k)), 0) << k;
  }
  // E is the letter of the drawing lines and has no object list of its own.
  EXPECT_EQ(MapMacroObjectNumber(r.p, nullptr, 'E', 1, 0), 0);
}

}  // namespace
}  // namespace tulvo
