// The main window's items of the matrix pictures and the dendrogram: their checks and questions, the
// check items read at the export, and the check marks kept in the settings file.
#include <filesystem>

#include "export_testing.h"
#include "mainwindow/settings.h"
#include "mainwindow/unit1.h"
#include "model/hierarchy.h"
#include "model/intlist.h"

namespace tulvo {
namespace {

using testing::ExportRun;
using testing::HasLine;
using testing::ReadFile;
using tk::Answer;

MainWindow& W(ExportRun& t) { return *t.p.Form1; }
// Runs an item's own click handler, found by its name in the menu, so the wiring is tested too.
// The ASSERT leaves only this helper: after an unknown name the failure is recorded and the
// calling test goes on.
void Click(ExportRun& t, const std::string& item) {
  tk::MenuItem* m = W(t).Menu().Find(item);
  ASSERT_NE(m, nullptr) << item;
  m->Click();
}

TEST(MatrixEpsMenu, OriginalReadsTheCheckItemsAndTheFilter) {
  ExportRun t;
  t.AddNetwork(2);
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, false);
  EXPECT_EQ(W(t).ExportMatrixtoEPS1.Parent(), &W(t).Network1);
  EXPECT_EQ(W(t).Original1.Caption(), "Original ");
  EXPECT_EQ(W(t).UsingPermutation1.ShortCut, "F4");
  Click(t, "OnlyBlackBorders1");
  EXPECT_TRUE(W(t).OnlyBlackBorders1.Checked());
  std::filesystem::create_directory(t.dir / "pics");
  // A directory unlike the chosen file's, to show that the dialog opens in the stored one and that
  // the export then replaces it.
  t.p.state.ExportDir = "/elsewhere";
  // Answers are queued before the click, because the dialog is asked for during it. The 2 picks
  // the second filter, the picture with numbers, and the name without an extension gets .eps.
  t.dialogs.Expect(Answer::File(t.dir / "pics/m", 2));
  Click(t, "Original1");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Matrix with Labels (*.eps)|*.eps|Matrix with Numbers (*.eps)|*.eps");
  EXPECT_EQ(t.dialogs.shown[0].value.rfind("/elsewhere", 0), 0u);  // the initial directory
  const std::string eps = ReadFile(t.dir / "pics/m.eps");
  // Two vertices give a height of 3 * 30 + 165 = 255, so the cell in row 1, column 2 lies at x =
  // 165 + 60 and y = 255 - 30. The largest value would have a white outline (sqw) without the
  // check item.
  EXPECT_TRUE(HasLine(eps, "0.00 225 225 sqb"));                 // only black borders
  EXPECT_TRUE(HasLine(eps, "5 201 moveto (         2) show"));  // numbers
  EXPECT_EQ(t.p.state.ExportDir, t.dir / "pics");
  // Nothing is logged: the picture has no macro line.
  EXPECT_TRUE(t.Logged().empty());
  // A second click clears the check mark.
  Click(t, "OnlyBlackBorders1");
  EXPECT_FALSE(W(t).OnlyBlackBorders1.Checked());
}

TEST(MatrixEpsMenu, UsingPermutationNeedsAPermutationOfTheNetworksSize) {
  ExportRun t;
  t.AddNetwork(3);
  Click(t, "UsingPermutation1");
  EXPECT_EQ(t.Boxes(), std::vector<std::string>{"Warning: Network and Permutation of equal size needed!"});
  NewPartition(t.p, t.p.Partitions.PermutationList, t.p.Partitions.CurrentPermutation, 3, false);
  // Element 0 is a filler, as the vertices count from 1. Vertex 3 comes first, so its label stands
  // in the top row, at y = 261 for three vertices.
  t.p.Partitions.CurrentPermutation->p = {0, 3, 2, 1};
  t.dialogs.Expect(Answer::File(t.dir / "p.eps", 1));
  Click(t, "UsingPermutation1");
  const std::string eps = ReadFile(t.dir / "p.eps");
  EXPECT_TRUE(HasLine(eps, "5 261 moveto (v3) show"));
}

TEST(MatrixEpsMenu, StructuralAndDeltaAskTheClustersThenTheFile) {
  ExportRun t;
  t.AddNetwork(3);
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, false);
  // Without a partition nothing happens; with one of another size the message.
  Click(t, "Structural1");
  EXPECT_TRUE(t.dialogs.shown.empty());
  t.AddPartition({1, 2});
  Click(t, "Delta1");
  EXPECT_EQ(t.Boxes(), std::vector<std::string>{"Warning: Network and Partition of equal size needed!"});
  // Cancelling a prompt writes nothing and shows nothing more.
  t.AddPartition({1, 1, 2});
  // Drops the warning shown above, so that the count of two below covers the prompts alone.
  t.dialogs.shown.clear();
  t.dialogs.Expect(Answer::Typed("2"));
  t.dialogs.Expect(Answer{Answer::Cancel});
  Click(t, "Structural1");
  ASSERT_EQ(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[0].caption, "Cluster number to show in details");
  EXPECT_EQ(t.dialogs.shown[0].text, "Select row cluster number");
  EXPECT_EQ(t.dialogs.shown[0].value, "0");
  EXPECT_EQ(t.dialogs.shown[1].text, "Select column cluster number");
  EXPECT_EQ(t.dialogs.shown[1].value, "2");
  // The report starts only after both prompts are answered, so a cancelled second one leaves no
  // message in the log.
  EXPECT_EQ(t.Log().find("Msg "), std::string::npos);
  // Answered: the picture and its report block.
  t.dialogs.Expect(Answer::Typed("2"));
  t.dialogs.Expect(Answer::Typed("1"));
  t.dialogs.Expect(Answer::File(t.dir / "d.eps", 1));
  Click(t, "Delta1");
  const std::string eps = ReadFile(t.dir / "d.eps");
  // Rows: class 1, vertex 3; columns: vertex 1, vertex 2, class 2.
  EXPECT_TRUE(HasLine(eps, "5 231 moveto (#v1       ) show"));
  // Columns are 30 apart and the first label is at 219, so the third, the shrunk cluster 2, is at
  // 219 + 60 = 279.
  EXPECT_TRUE(HasLine(eps, "279     5 moveto gsave 90 rotate (#v3       ) show grestore"));
  EXPECT_NE(t.Log().find("Msg Number and density of lines among clusters and vertices in selected clusters"),
            std::string::npos);
}

TEST(MatrixEpsMenu, DendrogramNeedsAMatchingNetworkAndHeightsInTheRoot) {
  ExportRun t;
  t.AddNetwork(2);
  Click(t, "Drawdendrogram1");
  EXPECT_EQ(t.Boxes(), std::vector<std::string>{"Warning: Hierarchy and corresponding Network needed!"});
  kazhi h = NewHierarchy(t.p, t.p.Hierarchies.HierarchyList, t.p.Hierarchies.CurrentHierarchy);
  // The size must equal the network's 2 vertices, or the first warning would come again and hide
  // the check of the root.
  h->dimen = 2;
  for (int v : {1, 2}) AppendCircular(AddChildNode(h->k, "v", "", 0, 0, 0, 0, nullptr)->cluster, v);
  t.dialogs.shown.clear();
  Click(t, "Drawdendrogram1");  // the root is named "Root"
  EXPECT_EQ(t.Boxes(),
            std::vector<std::string>{"Warning: Dissimilarities must be stored in nodes of Hierarchy between [ and ]."});
  // The number between the brackets becomes the largest height, 1.50 in the file. The two children
  // are still named "v" without one, so the check looks at the root only.
  h->k->ime = "C1 [1.5]";
  t.dialogs.shown.clear();
  t.dialogs.Expect(Answer::File(t.dir / "tree", 2));
  Click(t, "Drawdendrogram1");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text,
            "Dendrogram with Labels (*.eps)|*.eps|Dendrogram with Numbers (*.eps)|*.eps");
  EXPECT_TRUE(HasLine(ReadFile(t.dir / "tree.eps"), "% dmax = 1.50"));
  // Unlike the matrix pictures, the dendrogram is logged as a macro line, and it holds the file
  // name with the added extension.
  EXPECT_EQ(t.Logged(), std::vector<std::string>{"H 1 HIERDENDRO 1 \"" + (t.dir / "tree.eps") + "\" 2 (2)"});
  EXPECT_EQ(t.p.state.ExportDir, t.dir.path());
}

TEST(MatrixEpsMenu, CheckMarksLiveInTheSettingsFile) {
  ExportRun t;
  MainWindow& w = W(t);
  // Set in the reverse of the file's order, so that the comparison of positions below shows that
  // the order of setting does not matter.
  w.LongLabelsonTopRight1.SetChecked(true);
  w.OnlyBlackBorders1.SetChecked(true);
  ASSERT_TRUE(SaveSettingsFile(t.p, t.dir / "a.ini"));
  const std::string ini = ReadFile(t.dir / "a.ini");
  // The rows keep the file's order: OnlyBlackBorders1 before LongLabelsonTopRight1, after the selectors.
  const size_t black = ini.find("\r\nForm1.OnlyBlackBorders1\r\n");
  const size_t right = ini.find("\r\nForm1.LongLabelsonTopRight1\r\n");
  ASSERT_NE(black, std::string::npos);
  ASSERT_NE(right, std::string::npos);
  EXPECT_LT(black, right);
  // Only checked items get a row; one that is off leaves no trace in the file.
  EXPECT_EQ(ini.find("Form1.LargeSquaresDiamonds1"), std::string::npos);
  // Read back into fresh items.
  w.LongLabelsonTopRight1.SetChecked(false);
  w.OnlyBlackBorders1.SetChecked(false);
  testing::WriteFile(t.dir / "b.ini", "Form1.LargeSquaresDiamonds1\r\nForm1.DiamondsinGrayScale1\r\n");
  ReadMainWindowSettings(t.p, t.dir / "b.ini");
  EXPECT_TRUE(w.LargeSquaresDiamonds1.Checked());
  EXPECT_TRUE(w.DiamondsinGrayScale1.Checked());
  // The first file read does not name this item, so it stays off until the saved file is read.
  EXPECT_FALSE(w.OnlyBlackBorders1.Checked());
  ReadMainWindowSettings(t.p, t.dir / "a.ini");
  EXPECT_TRUE(w.OnlyBlackBorders1.Checked());
  EXPECT_TRUE(w.LongLabelsonTopRight1.Checked());
}

}  // namespace
}  // namespace tulvo
