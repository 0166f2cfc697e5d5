// One run serves input after input (the fuzz targets): whatever an input left, the next one starts from
// what a fresh run holds, or from a fresh run.
#include <gtest/gtest.h>

#include "reading.h"

namespace tulvo::testing {
namespace {

const std::string kNetwork = "*Vertices 3\r\n1 \"a\"\r\n*Arcs\r\n1 2 1\r\n2 3 2\r\n";
const std::string kPartition = "*Vertices 3\r\n1\r\n2\r\n2\r\n";

// Reads the network and the partition into the run; the selectors' texts afterwards.
std::vector<std::string> ReadBoth(ReadingRun& r) {
  WriteFile(r.dir / "n.net", kNetwork);
  WriteFile(r.dir / "c.clu", kPartition);
  EXPECT_EQ(r.Read(ReadKind::Network, r.dir / "n.net"), "");
  EXPECT_EQ(r.Read(ReadKind::Partition, r.dir / "c.clu"), "");
  // The selectors name the files read; the runs' directories differ.
  std::vector<std::string> texts{r.p.Form1->Relations.Text(), r.p.Form1->Clustering.Text()};
  for (std::string& t : texts)
    if (size_t at = t.find(r.dir.path()); at != std::string::npos) t.replace(at, r.dir.path().size(), "@");
  return texts;
}

TEST(ReusedRun, AnInputSeesNothingThatThePreviousInputLeft) {
  ReadingRun fresh;
  const ListState freshLists = Lists(fresh.p);
  const std::vector<std::string> freshReport = fresh.p.Form4->Memo1.Lines();
  const std::string freshDialog = fresh.p.OpenDialog().fileName;
  const uint32_t freshSeed = fresh.p.random.seed;
  const int freshBase = fresh.p.Macro.BaseNumbers[0];
  const std::string freshCaption = fresh.p.Form4->Caption();
  const std::string freshReportSave = fresh.p.Form4->SaveDialog1.fileName;
  const std::vector<std::string> freshSelectors = ReadBoth(fresh);

  ReusedRun runs;
  ReadingRun& first = runs.Next();
  ReadBoth(first);
  // What an input may leave behind: objects and counters, options, results, report lines, files,
  // unused answers, a later clock, a changed dialog and a remembered macro parameter base.
  first.p.state.DecimalPlaces = 7;
  first.p.state.AutoReport = true;
  first.p.state.WorkingDir = "/elsewhere";
  first.p.CommandResults[3] = 42;
  first.p.Form4->Memo1.AddLine("left behind");
  first.p.OpenDialog().fileName = "left.net";
  first.p.Macro.BaseNumbers[0] = 9;
  first.p.random.seed = 77;
  first.clock.now += 5;
  first.p.Form4->Show();
  first.p.Form4->SetCaption("Running Macro file ");
  first.p.Form4->SaveDialog1.fileName = "left.rep";
  // A line label stays in the pool after its network is gone.
  WriteFile(first.dir / "labelled.net", "*Vertices 2\r\n*Arcs\r\n1 2 1 left\r\n");
  EXPECT_EQ(first.Read(ReadKind::Network, first.dir / "labelled.net"), "");
  ASSERT_EQ(first.p.nets.LineLabelPool.Size(), 1u);
  first.dialogs.Expect(Say(tk::Answer::Kind::Ok));
  WriteFile(first.dir / "left.net", kNetwork);
  ASSERT_FALSE(Lists(first.p) == freshLists);

  ReadingRun& second = runs.Next();
  EXPECT_EQ(&second, &first);  // the same run, taken back
  EXPECT_EQ(runs.FreshRuns(), 1);
  EXPECT_TRUE(Lists(second.p) == freshLists);
  EXPECT_EQ(second.p.nets.CurrentNetwork, nullptr);
  EXPECT_EQ(second.p.Partitions.CurrentPartition, nullptr);
  EXPECT_EQ(second.p.state.DecimalPlaces, fresh.p.state.DecimalPlaces);
  EXPECT_EQ(second.p.state.AutoReport, fresh.p.state.AutoReport);
  EXPECT_EQ(second.p.state.WorkingDir, second.dir.path());
  EXPECT_EQ(second.p.state.MemoryBudget, kReadingMemoryBudget);
  EXPECT_EQ(second.p.CommandResults[3], 0);
  EXPECT_EQ(second.p.Form4->Memo1.Lines(), freshReport);
  EXPECT_EQ(second.p.Form4->Caption(), freshCaption);
  EXPECT_EQ(second.p.Form4->SaveDialog1.fileName, freshReportSave);
  EXPECT_EQ(second.p.nets.LineLabelPool.Size(), 0u);
  EXPECT_EQ(second.p.OpenDialog().fileName, freshDialog);
  EXPECT_EQ(second.p.Macro.BaseNumbers[0], freshBase);
  EXPECT_EQ(second.p.random.seed, freshSeed);
  EXPECT_EQ(second.clock.now, tk::FakeClock().now);
  EXPECT_TRUE(second.dialogs.script.empty());
  EXPECT_TRUE(second.dialogs.shown.empty());
  EXPECT_TRUE(std::filesystem::is_empty(second.dir.path()));
  EXPECT_EQ(second.terminated, -1);
  // The same reads give the same objects under the same numbers and names as in a fresh run.
  EXPECT_EQ(ReadBoth(second), freshSelectors);
  EXPECT_EQ(second.p.nets.NextNetworkNumber, 2);
  EXPECT_EQ(second.p.Partitions.NextPartitionNumber, 2);
}

// A window component left other than it was made cannot be taken back one by one: the next input gets a
// fresh run. One set back to what it was is no change.
TEST(ReusedRun, AWindowLeftChangedGivesAFreshRun) {
  ReusedRun runs;
  ReadingRun* r = &runs.Next();
  tk::CheckBox& box = r->p.Form9->SaveUnicode;
  const bool made = box.Checked();
  box.SetChecked(!made);
  box.SetChecked(made);
  r = &runs.Next();
  EXPECT_EQ(runs.FreshRuns(), 1);

  struct Change {
    const char* what;
    void (*change)(Program&);
  };
  const Change changes[] = {
      {"a check box", [](Program& p) { p.Form9->SaveUnicode.SetChecked(!p.Form9->SaveUnicode.Checked()); }},
      {"an edit", [](Program& p) { p.Form9->Edit15.SetText("11"); }},
      {"a menu item", [](Program& p) { p.Form1->Run1.SetEnabled(!p.Form1->Run1.Enabled()); }},
      {"a tag, which changes silently", [](Program& p) { p.Form9->Button4.Tag += 1; }},
  };
  int made_runs = 1;
  for (const Change& c : changes) {
    ReadingRun reference;
    c.change(r->p);
    r = &runs.Next();
    EXPECT_EQ(runs.FreshRuns(), ++made_runs) << c.what;
    EXPECT_EQ(r->p.Form9->SaveUnicode.Checked(), reference.p.Form9->SaveUnicode.Checked()) << c.what;
    EXPECT_EQ(r->p.Form9->Edit15.Text(), reference.p.Form9->Edit15.Text()) << c.what;
    EXPECT_EQ(r->p.Form1->Run1.Enabled(), reference.p.Form1->Run1.Enabled()) << c.what;
    EXPECT_EQ(r->p.Form9->Button4.Tag, reference.p.Form9->Button4.Tag) << c.what;
  }
}

}  // namespace
}  // namespace tulvo::testing
