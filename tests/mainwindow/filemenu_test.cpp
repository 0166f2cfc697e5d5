/*
 * Clicks two menu items in a scripted run and checks what the user would see: the selector, the
 * boxes shown and the files written. Dialog answers are queued before the click, in the order the
 * command asks for them. Both tests build their own TestRun, so no network, partition or queued
 * answer passes between them.
 */
#include <gtest/gtest.h>

#include "files/netread.h"
#include "fixture.h"
#include "mainwindow/filemenu.h"
#include "model/network.h"
#include "model/partition.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::TestRun;
using testing::WriteFile;
using tk::Answer;

// A couple without children: I1 and I2 are tied only through family F1, named by both FAMS lines
// and naming them back as HUSB and WIFE.
const char* kGenealogy =
    "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME A\r\n1 SEX M\r\n1 FAMS @F1@\r\n0 @I2@ INDI\r\n1 NAME B\r\n1 SEX F\r\n"
    "1 FAMS @F1@\r\n0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n0 TRLR\r\n";

TEST(FileMenu, VertexLabelsFromAFileLabelANewNetworkShownInTheSelector) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  t.p.nets.CurrentNetwork->vsebina = "1. plain (2)";
  WriteFile(t.dir / "names.net", "*Vertices 2\r\n1 \"alpha\"\r\n2 \"beta\"\r\n");
  t.dialogs.Expect(Answer::File(t.dir / "names.net"));
  t.p.Form1->VerticesLabelsfromFile1.Click();
  Network* labelled = t.p.nets.CurrentNetwork;
  ASSERT_NE(labelled, t.p.nets.NetworkList) << "below the large-network limit a new network is made";
  EXPECT_EQ(labelled->vd[2]->id, "beta");
  EXPECT_EQ(t.p.Form1->Relations.Text(), labelled->vsebina);
  EXPECT_EQ(t.p.state.NetDir, t.dir.path());
}

TEST(FileMenu, ExtractToGedcomNeedsAnOreGraphReadFromAFile) {
  TestRun t;
  t.p.Form1->toGEDCOM1.Click();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Cannot Extract!");

  WriteFile(t.dir / "fam.ged", kGenealogy);
  t.p.state.GedcomAsPgraph = false;  // read as an Ore graph: the marriage is an edge
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(t.p, t.dir / "fam.ged", format, rows, true));
  clu1* c = NewPartition(t.p, t.p.Partitions.PartitionList, t.p.Partitions.CurrentPartition,
                         t.p.nets.CurrentNetwork->dimen, true);
  // Entries count from 1. With both persons in class 1 and "1" typed below, the family record must
  // reach the output.
  for (int v = 1; v <= c->dimen; ++v) c->p[size_t(v)] = 1;
  t.dialogs.shown.clear();
  t.dialogs.Expect(Answer::File(t.dir / "out"));
  t.dialogs.Expect(Answer::Typed("1"));
  t.p.Form1->toGEDCOM1.Click();
  std::string out = ReadFile(t.dir / "out.ged");
  EXPECT_EQ(out.substr(0, 8), "0 HEAD\r\n");
  EXPECT_NE(out.find("0 @F1@ FAM"), std::string::npos);
  EXPECT_NE(out.find("0 TRLR"), std::string::npos);

  // Only the title changes here, so the refusal must come from the title no longer naming a GEDCOM
  // file.
  t.p.nets.CurrentNetwork->vsebina = "1. not a file (2)";
  t.dialogs.shown.clear();
  t.p.Form1->toGEDCOM1.Click();
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown[0].text, "You can extract to GEDCOM only using original GEDCOM file!");
}

}  // namespace
}  // namespace tulvo
