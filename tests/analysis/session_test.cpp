// A session of analyses run from the Net menu replays from its session log to the same objects.
#include <gtest/gtest.h>

#include "fixture.h"
#include "files/netread.h"
#include "macro/runner.h"
#include "model/partition.h"
#include "run/sessionlog.h"

namespace tulvo {
namespace {

using testing::TestRun;
using testing::WriteFile;
using tk::Answer;

// Title and values of one partition or permutation, copied out of a program so that two runs can
// be compared. Equality covers both fields, so a changed number in a title fails the test as
// surely as a changed value.
struct Result {
  std::string title;
  std::vector<int> values;
  bool operator==(const Result&) const = default;
};

// Follows nasl from the head, so the results stand in list order; a null list gives an empty
// vector.
std::vector<Result> Collect(clu1* list) {
  std::vector<Result> out;
  for (; list; list = list->nasl) out.push_back({list->vsebina, list->p});
  return out;
}

TEST(AnalysisSession, MenuCommandsReplayFromTheSessionLogToTheSamePartitions) {
  TestRun first;
  const std::string net = first.dir / "g.net";
  WriteFile(net, "*Vertices 6\r\n*Arcs\r\n1 2 1\r\n2 3 1\r\n3 1 1\r\n3 4 1\r\n4 5 1\r\n5 4 1\r\n6 6 1\r\n");
  // The log is opened before the network is read, because the second program starts empty and must
  // get the network from the log too.
  OpenNewSessionLog(first.p);
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, net, format, rows, true));
  MainWindow& w = *first.p.Form1;
  first.dialogs.Expect({Answer::Ok});  // minimum size as proposed
  w.Strong1.Click();
  first.dialogs.Expect({Answer::Ok});
  w.Weak1.Click();
  w.All2.Click();
  w.Output1.Click();
  w.Strong4.Click();
  std::vector<Result> partitions = Collect(first.p.Partitions.PartitionList);
  std::vector<Result> permutations = Collect(first.p.Partitions.PermutationList);
  // These lower bounds keep the comparisons below from passing on empty lists.
  ASSERT_GE(partitions.size(), 4u);
  ASSERT_GE(permutations.size(), 1u);

  TestRun second;
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(Collect(second.p.Partitions.PartitionList), partitions);
  EXPECT_EQ(Collect(second.p.Partitions.PermutationList), permutations);
}

}  // namespace
}  // namespace tulvo
