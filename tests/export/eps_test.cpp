// The EPS/PS export of the drawing: the file names, the macro line and its replay, the document's
// parts, and Ghostscript's verdict on every file written.
#include <cmath>
#include <filesystem>

#include "drawing/barve.h"
#include "export/escape.h"
#include "export/lineattr.h"
#include "export/shapes.h"
#include "export_testing.h"
#include "macro/runner.h"
#include "model/cluster.h"

namespace tulvo {
namespace {

using testing::ExportRun;
using testing::FileLines;
using testing::GsBbox;
using testing::HasLine;
using testing::ReadFile;

// With all six starts at zero, a number in the line counts from the first object the program
// holds: in "E 3 EPS 2" the 3 is the third network and the 2 the second partition. The line's own
// result comes back, so a test can tell a refused line from an accepted one.
bool RunLine(ExportRun& t, const std::string& line) {
  MacroRunState s = FileRunState(t.p);
  s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
  return RunMacroFile(t.p, "", s, line);
}

// A triangle with a partition: vertices at layout (0.2, 0.2), (0.8, 0.2), (0.5, 0.8).
void Triangle(ExportRun& t) {
  t.AddNetwork(3, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}});
  Network& net = *t.p.nets.CurrentNetwork;
  // The flag is true for an edge and false for an arc, and the number before it is the line's
  // value. The triangle therefore has one edge and two arcs, the last with a negative value and a
  // quoted label that contains a blank.
  AddLine(net, 1, 2, 1, 1, 1.0, true);
  AddLine(net, 2, 3, 1, 1, 2.0, false);
  AddLine(net, 3, 1, 1, 2, -1.0, false, "L \"x y\"");
}

TEST(EpsExport, FileNameRuleLooksOnlyForAFullStop) {
  // Variants 1 to 3 add ".eps" and 4 to 6 add ".ps", but only to a name that does not seem to have
  // an extension yet. An extension that is there stays even if it belongs to the other group, as
  // "net.ps" does under variant 2.
  EXPECT_EQ(EpsFileName("pic", 5), "pic.ps");
  EXPECT_EQ(EpsFileName("pic.eps", 4), "pic.eps");
  EXPECT_EQ(EpsFileName("net", 1), "net.eps");
  EXPECT_EQ(EpsFileName("net.ps", 2), "net.ps");
  // The full stop counts only near the end: in "net.html" it is five characters from the end and
  // the extension is still added, while in "a.b" it is two from the end and the name is kept.
  EXPECT_EQ(EpsFileName("net.html", 3), "net.html.eps");
  EXPECT_EQ(EpsFileName("a.b", 6), "a.b");
  EXPECT_EQ(EpsFileName("ab", 6), "ab.ps");
}

TEST(EpsExport, MacroLineNamesTheObjectsAndReplaysToTheSameBytes) {
  ExportRun t;
  // Two networks and a first partition come before the ones exported, so the logged 3 and 2 cannot
  // be mistaken for a default of 1.
  t.AddNetwork(2, {{0.1, 0.1}, {0.9, 0.9}});
  t.AddNetwork(2, {{0.1, 0.1}, {0.9, 0.9}});
  Triangle(t);  // network 3
  t.AddPartition({1, 2, 3});
  t.AddPartition({3, 4, 2});  // partition 2
  t.f().DrawWithPartition = true;
  const std::string file = t.dir / "pic.eps";
  // The answer has to be queued before the click, because the menu item opens the save dialog and
  // takes its reply from this queue. The 1 is the file type chosen in the dialog, which is also
  // the export variant.
  t.dialogs.Expect(tk::Answer::File(file, 1));
  t.f().Menu().Find("EPSPS1")->Click();
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 3 EPS 2 0 0 0 0 \"" + file + "\""}));
  EXPECT_EQ(t.p.state.EpsFilter, 1);
  const std::string first = ReadFile(file);
  ASSERT_FALSE(first.empty());
  // With the file gone, the bytes compared further down can only come from the replay.
  std::filesystem::remove(file);
  // Replayed with other objects current, the line re-establishes them and writes the same file.
  t.p.Partitions.CurrentPartition = t.p.Partitions.PartitionList;
  t.f().DrawWithPartition = false;
  // The macro line does not record the variant; the replay takes it from the save dialog. It has
  // to be 1 again here, or the bytes would differ from the first export.
  t.f().SaveDialog1.filterIndex = 1;
  ASSERT_TRUE(RunLine(t, "E 3 EPS 2 0 0 0 0 \"" + file + "\""));
  EXPECT_EQ(ReadFile(file), first);
  // A replay logs its own line as well, equal to the one that was replayed.
  EXPECT_EQ(t.Logged().back(), "E 3 EPS 2 0 0 0 0 \"" + file + "\"");
  if (testing::HaveGhostscript()) {
    const auto g = GsBbox(file);
    EXPECT_EQ(g.status, 0) << g.output;
  }
}

TEST(EpsExport, ReplayTakesTheVariantTheSaveDialogHoldsNow) {
  ExportRun t;
  Triangle(t);
  t.f().SaveDialog1.filterIndex = 5;  // PS - Clip
  t.p.state.DrawWindowOff = true;     // exports behave as always
  // The name has no folder and no extension. The file is written into the test's folder with ".ps"
  // added, and the log keeps the name without a folder but with the extension.
  ASSERT_TRUE(RunLine(t, "E 1 EPS 0 0 0 0 0 \"replayed\""));
  const std::string ps = ReadFile(t.dir / "replayed.ps");
  // Both checks tell variant 5 from its neighbours: an EPS variant would carry the prolog that
  // defines ColorDict, and an unclipped one would declare the full 500 by 500 page.
  EXPECT_EQ(ps.find("/ColorDict 150 dict def"), std::string::npos);
  EXPECT_FALSE(HasLine(ps, "%%BoundingBox: 0 0 500 500"));
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 EPS 0 0 0 0 0 \"replayed.ps\""}));
  // A file that cannot be written is no failure of the macro.
  EXPECT_TRUE(RunLine(t, "E 1 EPS 0 0 0 0 0 \"" + (t.dir / "none/x.eps") + "\""));
}

TEST(EpsExport, MenuItemStoresTheChosenVariantAndAddsItsExtension) {
  ExportRun t;
  Triangle(t);
  // The save dialog is shared with other exports, so it may still hold their extension. The file
  // must become clip.ps all the same, not clip.bmp.
  t.f().SaveDialog1.defaultExt = "bmp";  // left by a bitmap export
  t.dialogs.Expect(tk::Answer::File(t.dir / "clip", 5));
  t.f().Menu().Find("EPSPS1")->Click();
  EXPECT_EQ(t.p.state.EpsFilter, 5);
  EXPECT_TRUE(std::filesystem::exists(t.dir / "clip.ps"));
  // The stored folder ends in a slash, so a file name can be appended to it directly.
  EXPECT_EQ(t.p.state.ExportDir, t.dir.path() + "/");
  // The next dialog preselects it.
  t.f().Menu().Find("EPSPS1")->Click();  // cancelled: no answer left
  EXPECT_EQ(t.dialogs.shown.back().kind, "SaveFile");
  EXPECT_EQ(t.f().SaveDialog1.filterIndex, 5);
}

TEST(EpsExport, UnwritableTargetIsRefusedWithoutALogLine) {
  ExportRun t;
  Triangle(t);
  EXPECT_FALSE(t.Export(t.dir / "no-such-dir/pic.eps", 1));
  // The refusal shows up in three ways: Export returns false, exactly one warning names the full
  // path, and the macro log stays empty, so that no later replay repeats an export that never
  // happened.
  EXPECT_EQ(t.Boxes(), (std::vector<std::string>{"Warning: It is not possible to write to file " + t.dir.path() +
                                                 "/no-such-dir/pic.eps"}));
  EXPECT_TRUE(t.Logged().empty());
  // A name that would break the macro line is refused the same way.
  EXPECT_FALSE(t.Export(t.dir / "a\"b.eps", 1));
  // The path stands between double quotes in the macro line, so a quote inside it would end the
  // path after the "a" and leave the rest as loose words.
  EXPECT_TRUE(t.Logged().empty());
}

TEST(EpsExport, AnEarlierFileStaysUntilTheNewOneIsComplete) {
  ExportRun t;
  Triangle(t);
  const std::string file = t.dir / "old.eps";
  testing::WriteFile(file, "old");
  ASSERT_TRUE(t.Export(file, 1));
  // Comparing rfind from position 0 with 0 asks whether the text starts with the header, which
  // shows that the old content was replaced and not appended to.
  EXPECT_EQ(ReadFile(file).rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
  // No scratch file is left beside it.
  int files = 0;
  // Matching on a part of the name also counts leftovers such as a file named old.eps plus a
  // suffix, so a result of 1 means the finished file alone.
  for (const auto& e : std::filesystem::directory_iterator(t.dir.path()))
    if (e.path().filename().string().find("old.eps") != std::string::npos) ++files;
  EXPECT_EQ(files, 1);
  // The export does leave a file of this fixed name in the folder. It does not contain "old.eps",
  // so the count above does not include it.
  EXPECT_TRUE(std::filesystem::exists(t.dir / "tmpeps.tmp"));
}

TEST(EpsExport, BoundingBoxesOfTheVariants) {
  ExportRun t;
  Triangle(t);
  ASSERT_TRUE(t.Export(t.dir / "noclip.eps", 3));
  ASSERT_TRUE(t.Export(t.dir / "clip.eps", 2));
  ASSERT_TRUE(t.Export(t.dir / "wysiwyg.eps", 1));
  EXPECT_TRUE(HasLine(ReadFile(t.dir / "noclip.eps"), "%%BoundingBox: 0 0 500 500"));
  // Variant 1 declares the size of the drawing window, so the expected numbers are taken from the
  // form and not written out.
  EXPECT_TRUE(HasLine(ReadFile(t.dir / "wysiwyg.eps"), "%%BoundingBox: 0 0 " + IntToText(t.f().Width()) + " " +
                                                            IntToText(t.f().Height())));
  // Clip: the extents of what was drawn widened by the 15-point margins, five characters a number.
  const std::string clip = ReadFile(t.dir / "clip.eps");
  const auto box = testing::DeclaredBox(clip);
  ASSERT_TRUE(box);
  // The vertices lie at x 100..400 and page y 100..400 (y up); the labels reach further.
  EXPECT_LE(box->x0, 100 - 15);
  // The labels can only push the box outwards, so the vertices give one-sided limits: the left
  // side is at most 100 - 15 = 85 and the right side at least 400 + 15 = 415.
  EXPECT_GE(box->x1, 400 + 15);
  EXPECT_GE(box->x0, 0);
  size_t at = clip.find("%%BoundingBox:");
  // The offset of 15 skips the 14 characters of the keyword and one blank, and the carriage return
  // ends the text because the lines end in CR LF. Four numbers of five characters each give the 20
  // expected below.
  const std::string line = clip.substr(at + 15, clip.find('\r', at) - at - 15);
  EXPECT_EQ(line.size(), 20u) << line;
  if (!testing::HaveGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
  for (const char* name : {"noclip.eps", "clip.eps", "wysiwyg.eps"}) {
    const auto g = GsBbox(t.dir / name);
    EXPECT_EQ(g.status, 0) << name << "\n" << g.output;
  }
  const auto g = GsBbox(t.dir / "clip.eps");
  ASSERT_TRUE(g.measured) << g.output;
  // What Ghostscript measures as drawn has to lie within the declared box on all four sides.
  // Otherwise a program that embeds the picture and trusts the box would cut some of it off.
  EXPECT_GE(g.measured->x0, box->x0);
  EXPECT_GE(g.measured->y0, box->y0);
  EXPECT_LE(g.measured->x1, box->x1);
  EXPECT_LE(g.measured->y1, box->y1);
}

TEST(EpsExport, PsVariantsHaveNoPrologAndRunWithItInFront) {
  ExportRun t;
  Triangle(t);
  for (int variant : {4, 5, 6}) {
    // The name is given without an extension, so the file has to be read back under the name plus
    // ".ps" that the export gives it.
    const std::string name = t.dir / ("v" + IntToText(variant));
    ASSERT_TRUE(t.Export(name, variant));
    const std::string ps = ReadFile(name + ".ps");
    EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_EQ(ps.find("/ColorDict 150 dict def"), std::string::npos);
    // The body opens ColorDict and GraphPic although the file does not define ColorDict, so it
    // runs only with the prolog in front. That is why Ghostscript gets the combined file below and
    // not the export itself.
    EXPECT_NE(ps.find("ColorDict begin GraphPic begin"), std::string::npos);
    if (!testing::HaveGhostscript()) continue;
    const std::string combined = name + "-with-prolog.ps";
    testing::WriteFile(combined, EpsPrologText(false, true) + ps);
    const auto g = GsBbox(combined);
    EXPECT_EQ(g.status, 0) << variant << "\n" << g.output;
    // Variant 5 clips, so its declared box follows the drawing and can be held against the
    // measured extent.
    if (variant == 5) {
      const auto box = testing::DeclaredBox(ps);
      ASSERT_TRUE(box && g.measured);
      EXPECT_GE(g.measured->x0, box->x0);
      EXPECT_LE(g.measured->x1, box->x1);
      EXPECT_GE(g.measured->y0, box->y0);
      EXPECT_LE(g.measured->y1, box->y1);
    }
  }
}

TEST(EpsExport, BodyLinesOfAVertexAnEdgeAndALabel) {
  ExportRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.6, 0.4}, {0.5, 0.5}});
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, true);
  // The id holds a backslash and an n as two characters, not a real line break. The export splits
  // the label there, which gives the two label lines "a{1}" and "b" checked below.
  t.V(3).id = "a(1)\\nb";
  t.V(3).opis = NewDescCell("box lr 0");
  // With this box ticked the built-in shapes are used, so the sizes checked below do not depend on
  // what a shapes file says.
  t.w().OverwriteShapes.SetChecked(true);
  t.w().Edit11.SetText("2.5");  // s_size 10 with SizeofVertices 4
  t.w().xy.SetText("0.4");      // box half sizes 0.4 * 1 * 10 ... see below
  ASSERT_TRUE(t.Export(t.dir / "body.eps", 3));
  const std::string eps = ReadFile(t.dir / "body.eps");
  // The edge from (100, 400) to (300, 300): width 2, Blue, Solid, end first.
  EXPECT_TRUE(HasLine(eps, "% Edge:     1    2"));
  // Page y is 500 minus 500 times the layout's y. Vertex 1 at layout (0.2, 0.2) thus lands on
  // (100, 400) and vertex 2 at (0.6, 0.4) on (300, 300).
  EXPECT_TRUE(HasLine(eps, "    2.00 Blue Solid   300.00  300.00  100.00  400.00    se"));
  // Vertex 3 is the built-in box: s_size = 2.5 * 10 * 0.4 = 10, x_fact = 0.4 * (2.5 * 0.4) = 0.4,
  // y_fact = 1, so half sizes 4 and 10, at (250, 250).
  EXPECT_TRUE(HasLine(eps, "% Vertex:     3"));
  EXPECT_TRUE(HasLine(eps, "/box    4.00   10.00    0.00  250.00  250.00 fa"));
  // Its label, radius 0: two centred lines, the second 15 points lower.
  EXPECT_TRUE(HasLine(eps, "(a{1}) Black     0.00  250.00  250.00    cl"));
  EXPECT_TRUE(HasLine(eps, "(b) Black     0.00  250.00  235.00    cl"));
  // The first vertex restates the graphics state.
  const auto lines = FileLines(eps);
  auto v1 = std::find(lines.begin(), lines.end(), "% Vertex:     1");
  ASSERT_NE(v1, lines.end());
  // Each search stops at the comment line of vertex 1, and getting v1 back means not found. The
  // definitions must therefore come before the first vertex is drawn, not just somewhere in the
  // file.
  EXPECT_NE(std::find(lines.begin(), v1, "/ic { White } def "), v1);
  EXPECT_NE(std::find(lines.begin(), v1, "/bc { Black } def "), v1);
  EXPECT_NE(std::find(lines.begin(), v1, "/bw {     0.50 } def "), v1);
  EXPECT_NE(std::find(lines.begin(), v1, "/r {     0.00 } def "), v1);
  // The two "end" words close the two dictionaries, ColorDict and GraphPic, that the start of the
  // body opened.
  EXPECT_TRUE(HasLine(eps, "showpage end end"));
  if (testing::HaveGhostscript()) {
    EXPECT_EQ(GsBbox(t.dir / "body.eps").status, 0);
  }
}

TEST(EpsExport, BackgroundBoxOnlyWhenAColourIsSet) {
  ExportRun t;
  Triangle(t);
  ASSERT_TRUE(t.Export(t.dir / "plain.eps", 3));
  const std::string plain = ReadFile(t.dir / "plain.eps");
  // The search for a box starts at the body, so a definition of /box in the prolog is not taken
  // for a drawn background.
  const size_t begin = plain.find("ColorDict begin GraphPic begin");
  EXPECT_EQ(plain.find("/box", begin), std::string::npos);
  t.w().Edit7.SetText("Red");
  ASSERT_TRUE(t.Export(t.dir / "framed.eps", 3));
  const std::string framed = ReadFile(t.dir / "framed.eps");
  EXPECT_TRUE(HasLine(framed, "/ic { White } def "));
  EXPECT_TRUE(HasLine(framed, "/bc { Red } def "));
  // Half sizes of 250 around the centre (250, 250) cover 0 to 500 in both directions, which is the
  // whole page of variant 3.
  EXPECT_TRUE(HasLine(framed, "/box     250     250       0     250     250 fa"));
  if (testing::HaveGhostscript()) {
    EXPECT_EQ(GsBbox(t.dir / "framed.eps").status, 0);
  }
}

TEST(EpsExport, RgbPrologEntriesAreTheConversionsOfTheCmykOnes) {
  const std::string cmyk = EpsPrologText(false, false), rgb = EpsPrologText(true, false);
  // Each RGB part fits (1 - ink) * (1 - black). LightYellow has 0.4 yellow and no black, so its
  // blue is 1 - 0.4 = 0.6 while red and green stay at 1.
  EXPECT_TRUE(HasLine(cmyk, " /LightYellow   {0    0    0.4  0    }def"));
  EXPECT_TRUE(HasLine(rgb, " /LightYellow   {1      1      0.6    }def"));
  EXPECT_TRUE(HasLine(rgb, " /Bittersweet   {0.76   0.19   0      }def"));
  EXPECT_TRUE(HasLine(rgb, " /GreenYellow   {0.85   1      0.31   }def"));
  EXPECT_TRUE(HasLine(rgb, " /Mahogany      {0.65   0.0975 0.0845 }def"));
  EXPECT_TRUE(HasLine(rgb, " /White         {1      1      1      }def"));
  EXPECT_TRUE(HasLine(rgb, " /Gray05        {0.95   0.95   0.95   }def"));
  EXPECT_TRUE(HasLine(rgb, "/c { setrgbcolor } def"));
  EXPECT_TRUE(HasLine(cmyk, "/c { setcmykcolor } def"));
  // Every named colour of the colour table has its entry, so every name the writers put is defined.
  for (const NamedColor& c : kNamedColors) {
    // "No" stands in the table as a name without a colour, so the prolog has no entry for it.
    if (c.name == "No") continue;
    // The slash before the name and the blank or brace after it force a match of the whole name.
    // Without them a longer name that starts with the same letters would pass for a missing
    // shorter one.
    EXPECT_TRUE(cmyk.find(" /" + std::string(c.name) + " ") != std::string::npos || cmyk.find(" /" + std::string(c.name) + "{") != std::string::npos) << c.name;
  }
}

TEST(EpsExport, RenderedVerticesHaveTheirPartitionColoursAtTheirPlaces) {
  if (!testing::HaveGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
  for (bool rgb : {true, false}) {
    ExportRun t;
    Triangle(t);
    t.AddPartition({3, 4, 2});  // Red, Blue, LimeGreen
    t.f().DrawWithPartition = true;
    t.w().Edit11.SetText("3");  // half size 14.4 points
    t.w().RGBColors.SetChecked(rgb);
    const std::string file = t.dir / "colour.eps";
    ASSERT_TRUE(t.Export(file, 3));
    // The picture as a PNG, and as raw pixels to look at.
    const auto png = testing::RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=png16m -o '" +
                                         (t.dir / "colour.png") + "' '" + file + "'");
    EXPECT_EQ(png.status, 0) << png.output;
    const auto raster = testing::Render(file, t.dir / "colour.ppm");
    ASSERT_TRUE(raster);
    ASSERT_EQ(raster->width, 500);
    ASSERT_EQ(raster->height, 500);
    // Layout (x, y) is at pixel (500 x, 500 y): the page's y grows upwards, the layout's downwards.
    const auto red = raster->At(100, 100), blue = raster->At(400, 100), green = raster->At(250, 400);
    // The limits are loose because this check also runs on the CMYK file, whose colours
    // Ghostscript converts to RGB for the screen. Only the RGB file is held to exact values,
    // further down.
    EXPECT_GT(red[0], 180);
    EXPECT_LT(red[1], 90);
    EXPECT_LT(red[2], 90);
    EXPECT_LT(blue[0], 90);
    EXPECT_GT(blue[2], 120);
    EXPECT_GT(green[1], 150);
    EXPECT_LT(green[2], 120);
    // Pixel (20, 250) is well left of the leftmost vertex, whose centre is at x = 100 with a half
    // size of 14.4, so nothing but the page may show there.
    const auto background = raster->At(20, 250);
    EXPECT_EQ(background, (std::array<int, 3>{255, 255, 255}));
    if (rgb) {
      EXPECT_EQ(red, (std::array<int, 3>{255, 0, 0}));
      EXPECT_EQ(blue, (std::array<int, 3>{0, 0, 255}));
    }
  }
}

TEST(EpsExport, HostileLabelsAndDescriptionWordsCannotBreakTheFile) {
  ExportRun t;
  t.AddNetwork(4, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}, {0.3, 0.6}});
  Network& net = *t.p.nets.CurrentNetwork;
  // A line break in the title would end the comment line and let the rest be read as PostScript.
  // Each control character becomes a blank instead: CR and LF give the two blanks after "net" and
  // the last one the blank after the parenthesis.
  net.vsebina = "net\r\n%%EOF (\x01";
  // Written as it stands, the final backslash would escape the string's closing parenthesis and
  // the string would run on into the code after it.
  t.V(1).id = "ends with \\";
  t.V(2).id = "(x) show";
  t.V(3).id = ") } def (";
  // Words for colours and fonts are put into PostScript definitions, where a "}def" copied as it
  // is would close the definition early.
  t.V(1).opis = NewDescCell("ellipse ic }def bc (x)show font }def");
  t.V(2).opis = NewDescCell("box ic RGB(1,0,0)x) bc CMYK(0,1,1,0) lc }def");
  t.V(3).opis = NewDescCell("}def ic Red");
  t.V(4).opis = NewDescCell("helicopter");
  AddLine(net, 1, 2, 1, 1, 1.0, false, "C }def P }def A }def FONT }def LC (x)show L \\");
  AddLine(net, 2, 3, 1, 1, 1.0, true, "c (x)show lc Red l \"a(b)\\c\"");
  AddLine(net, 3, 4, 1, 1, 1.0, false, "k1 -1 k2 20 ap 0.5 l oval");
  AddLine(net, 4, 1, 1, 1, 1.0, false, "k1 -2 k2 0 l circle");
  AddLine(net, 4, 4, 1, 1, 1.0, false, "l loop");
  t.f().withLabels1.SetChecked(true);
  // The fields of the options window hold unusable words too, so the White and Blue expected below
  // have to come from the program's built-in defaults and not from these fields.
  t.w().linc.SetText("}def");
  t.w().ic.SetText("(x) show");
  for (int variant : {1, 2}) {
    const std::string file = t.dir / ("hostile" + IntToText(variant) + ".eps");
    ASSERT_TRUE(t.Export(file, variant));
    const std::string eps = ReadFile(file);
    // These three texts would appear if a word from a description or an option were copied
    // unchanged into a definition, into running code or behind a slash as a name.
    EXPECT_EQ(eps.find("}def }"), std::string::npos);
    EXPECT_EQ(eps.find("(x)show"), std::string::npos);
    EXPECT_EQ(eps.find("/}def"), std::string::npos);
    EXPECT_TRUE(HasLine(eps, "%%Title: net  %%EOF ( "));
    // The labels are strings with their backslashes escaped and their parentheses as braces.
    EXPECT_NE(eps.find("(ends with \\\\) "), std::string::npos);
    EXPECT_NE(eps.find("({x} show) "), std::string::npos);
    EXPECT_NE(eps.find("(} } def {) "), std::string::npos);
    // The defaults stand in for the bad words.
    EXPECT_TRUE(HasLine(eps, "/ic { White } def "));
    EXPECT_TRUE(HasLine(eps, "/bc { Black } def "));
    EXPECT_NE(eps.find(" Blue Solid "), std::string::npos);
    // The search starts at the body because the prolog may contain the same name. The arrow word
    // "}def" is not usable, and ArrowA is drawn in its place.
    EXPECT_NE(eps.find("/ArrowA ", eps.find("ColorDict begin GraphPic begin")), std::string::npos);
    EXPECT_EQ(eps.find("selectfont\r\n/}"), std::string::npos);
    if (!testing::HaveGhostscript()) continue;
    const auto g = GsBbox(file);
    EXPECT_EQ(g.status, 0) << g.output;
  }
}

// Letters beyond ASCII print as themselves through a re-encoded font; a character that no standard font
// has prints as "?". Ghostscript draws the page and gives back the text it drew.
TEST(EpsExport, LabelsBeyondAsciiPrintAsTheirLetters) {
  if (!testing::HaveGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
  ExportRun t;
  t.AddNetwork(4, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}, {0.2, 0.8}});
  Network& net = *t.p.nets.CurrentNetwork;
  t.V(1).id = "\xC5\xBD\xC3\xA9";                      // Žé
  // The literals are split because a \x escape takes every hex digit that follows. Without the
  // break the d in "\xB3" "d" would become part of the escape.
  t.V(2).id = "\xC4\x8D\xC5\xA1\xC4\x87 \xC5\x81\xC3\xB3" "d\xC5\xBA";  // čšć Łódź
  t.V(3).id = "Stra\xC3\x9F" "e \xE2\x82\xAC" "5";             // Straße €5
  t.V(4).id = "a\xE4\xB8\x96" "b";                        // a, a CJK ideograph, b
  // One vertex names its own font, so the replacement character has to work for a chosen font as
  // well as for the default one.
  t.V(4).opis = NewDescCell("ellipse font Times-Roman");
  AddLine(net, 1, 2, 1, 1, 1.0, false, "l \"\xC3\xB6\xE2\x80\x93\xC3\xBC\"");  // ö–ü
  t.f().withLabels1.SetChecked(true);
  for (int variant : {1, 2}) {
    const std::string file = t.dir / ("letters" + IntToText(variant) + ".eps");
    ASSERT_TRUE(t.Export(file, variant));
    const std::string text = file + ".txt";
    // The txtwrite device writes out the text of the page, so the check covers which letters the
    // fonts really stand for and not just that the file runs without an error.
    const auto r = testing::RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -o '" + text + "' '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string drawn = ReadFile(text);
    for (const char* word : {"\xC5\xBD\xC3\xA9", "\xC4\x8D\xC5\xA1\xC4\x87", "\xC5\x81\xC3\xB3" "d\xC5\xBA",
                             "Stra\xC3\x9F" "e", "\xE2\x82\xAC" "5", "a?b", "\xC3\xB6\xE2\x80\x93\xC3\xBC"})
      EXPECT_NE(drawn.find(word), std::string::npos) << variant << ": " << word << "\n" << drawn;
  }
  // A picture of ASCII labels keeps its fonts as they are.
  ExportRun plain;
  plain.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.2}});
  AddLine(*plain.p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, false, "l plain");
  plain.f().withLabels1.SetChecked(true);
  ASSERT_TRUE(plain.Export(plain.dir / "plain.eps", 1));
  // Re-encoding is added only when some label needs it.
  EXPECT_EQ(ReadFile(plain.dir / "plain.eps").find("Reencode"), std::string::npos);
}

TEST(EpsExport, EveryLineKindRunsInGhostscript) {
  if (!testing::HaveGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
  ExportRun t;
  t.AddNetwork(6, {{0.1, 0.1}, {0.9, 0.15}, {0.5, 0.9}, {0.2, 0.7}, {0.7, 0.6}, {0.4, 0.4}});
  Network& net = *t.p.nets.CurrentNetwork;
  const char* kinds[] = {"",          "ap 0.5",           "ap 30",           "a1 30 a2 30",      "a1 30 a2 30 ap 0.5",
                         "k1 -1 k2 30", "k1 -1 k2 -30 ap 0.5", "k1 -1 k2 30 ap 200", "k1 -2 k2 40",   "k1 -3 k2 -40 ap 0.3",
                         "k1 -4",     "k1 -4 ap 0.5",     "a B",             "p Dashed w 3",     "k1 -2 k2 0"};
  int k = 0;
  for (const char* d : kinds) {
    // The formula spreads the 15 descriptions over the vertices and also yields loops: k = 0 joins
    // 1 and 3, k = 1 gives 2 and 2, k = 2 gives 3 and 1. The pairs repeat after six steps, so
    // later lines run parallel to earlier ones.
    const int a = 1 + k % 6, b = 1 + (k * 5 + 2) % 6;
    AddLine(net, a, b, 1, 1, 1.5, false, std::string(d) + " l arc" + IntToText(k));
    AddLine(net, b, a == b ? a : a, 1, 1, 1.5, true, std::string(d) + " l edge" + IntToText(k));
    ++k;
  }
  AddLine(net, 6, 6, 1, 1, 1.0, false);
  // Three equal arcs between the same two vertices have to be spread apart, which adds the bends
  // chosen by the program to those asked for in the descriptions.
  for (int i = 0; i < 3; ++i) AddLine(net, 2, 5, 1, 1, 1.0, false);
  t.f().withLabels1.SetChecked(true);
  for (const char* shape : {"box", "diamond", "triangle", "cross", "empty", "ellipse"}) {
    for (int i = 1; i <= 6; ++i) t.V(i).opis = NewDescCell(std::string(shape) + " r 3 phi 20");
    // Each shape is drawn once from the built-in definition and once from the shapes file, because
    // the line ends are placed on hooks that come from different sources.
    for (bool overwrite : {true, false}) {
      t.w().OverwriteShapes.SetChecked(overwrite);
      const std::string file = t.dir / (std::string("kinds-") + shape + (overwrite ? "1" : "0") + ".eps");
      ASSERT_TRUE(t.Export(file, 2));
      const auto g = GsBbox(file);
      EXPECT_EQ(g.status, 0) << shape << "\n" << g.output;
      const auto box = testing::DeclaredBox(ReadFile(file));
      ASSERT_TRUE(box && g.measured) << g.output;
      // Half a point of tolerance on each side allows for rounding between the declared box and
      // the measured one.
      EXPECT_GE(g.measured->x0 + 0.5, box->x0) << shape;
      EXPECT_GE(g.measured->y0 + 0.5, box->y0) << shape;
      EXPECT_LE(g.measured->x1 - 0.5, box->x1) << shape;
      EXPECT_LE(g.measured->y1 - 0.5, box->y1) << shape;
    }
  }
}

// ---------------------------------------------------------------- line attributes

struct LineFixture : ExportRun {
  ExportState s;
  // Sets up the export state without writing a file. The default shape has to exist before the
  // vertices are placed, since a vertex without a usable shape name takes it. Options are copied
  // from the program here, so a test that changes one afterwards must call this again.
  void Prepare() {
    s.program = &p;
    s.net = p.nets.CurrentNetwork;
    s.d = ExportDefaults::From(p.ExportDefaults);
    s.size_scale = 0.4;
    s.vertex_size = s.d.edit11 * 0.4;
    s.shapes_file_name = "shapes.cfg";
    PrepareShapesFile(s);
    MakeDefaultShape(s);
    PlaceExportVertices(s);
    ComputeParallelLines(s);
    LoadLineDefaults(s);
  }
  // The result is a copy of the shared s.line. Some attributes, the colour among them, hold over
  // from one line to the next, so the order of the Parse calls matters unless LoadLineDefaults is
  // called in between.
  LineExportAttributes Parse(LineRef e) {
    int from, to;
    std::string h1, h2;
    ParseLineDescription(s, e, from, to, h1, h2);
    return s.line;
  }
};

TEST(LineAttributes, ParallelArcsSplitToBothSidesAndLoopsCurl) {
  LineFixture t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}});
  Network& net = *t.p.nets.CurrentNetwork;
  const LineRef a = AddLine(net, 1, 2, 1, 1, 1, false);
  const LineRef b = AddLine(net, 1, 2, 1, 1, 1, false);
  const LineRef c = AddLine(net, 1, 2, 1, 1, 1, false);
  const LineRef up = AddLine(net, 2, 3, 1, 1, 1, false);
  const LineRef down = AddLine(net, 3, 2, 1, 1, 1, false);
  const LineRef loop = AddLine(net, 3, 3, 1, 1, 1, false);
  t.Prepare();
  // Vertex 1's lines are walked newest first, then from the oldest: c, a, b get places 1, 2, 3, and with
  // all three going one way 2 and 3 become 1 - 2 = -1 and 1 - 3 = -2.
  EXPECT_EQ(t.Parse(c).a1, 15);
  // The angle is 15 degrees per place and the sign picks the side: place -1 gives -15 and place -2
  // gives -30. The factors k1 and k2 grow with the distance too, 0.25 for one step and 0.5 for
  // two.
  EXPECT_EQ(t.Parse(a).a1, -15);
  EXPECT_EQ(t.Parse(b).a1, -30);
  EXPECT_EQ(t.Parse(b).a2, -30);
  EXPECT_EQ(t.Parse(a).k1, 0.25);
  EXPECT_EQ(t.Parse(c).k2, 0.25);
  EXPECT_EQ(t.Parse(b).k1, 0.5);
  // Two opposite arcs both get +15. The angle is measured along each arc's own direction, so the
  // same sign bends them to different sides and they do not cover each other.
  EXPECT_EQ(t.Parse(up).a1, 15);
  EXPECT_EQ(t.Parse(down).a1, 15);
  EXPECT_EQ(t.Parse(loop).a1, -70);
  EXPECT_EQ(t.Parse(loop).k2, 0.3);
  t.w().StraightLinesOnly1.SetChecked(true);
  t.Prepare();
  EXPECT_EQ(t.Parse(b).a1, 0);
  EXPECT_EQ(t.Parse(b).k1, 1);
  // A loop keeps its curve even when only straight lines are wanted, since a straight line from a
  // vertex to itself would have no length.
  EXPECT_EQ(t.Parse(loop).a1, -70);
}

TEST(LineAttributes, OneWalkPerVertexAgreesWithTheCountOfEachLine) {
  LineFixture t;
  const int n = 7;
  t.AddNetwork(n);
  Network& net = *t.p.nets.CurrentNetwork;
  // The seed is fixed, so each run tests the same network. The generator below uses the upper 16
  // bits because the low bits of such a sequence repeat after a short period.
  uint32_t seed = 12345;
  auto next = [&seed](int m) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(m));
  };
  // Seven vertices give 49 ordered pairs, so 200 lines put about four on each pair and parallel
  // lines in both directions are plentiful.
  for (int k = 0; k < 200; ++k) {
    const int a = 1 + next(n), b = 1 + next(n);
    AddLine(net, a, b, 1, 1, 1, next(3) == 0);
  }
  t.Prepare();
  ForEachLine(net, [&](LineRef e, const Line& L) {
    // The flag smer tells which end the line starts from: i if it is set, j if not.
    const int from = L.smer ? L.i : L.j, to = L.smer ? L.j : L.i;
    if (from == to) return;
    int position = 0;
    // Counting afresh for each line serves as the reference that the tables filled in one pass per
    // vertex must match. Loops are left out above.
    const int count = CountParallelLines(net, from, to, e, position);
    EXPECT_EQ(t.s.parallel_count[e], count) << e;
    EXPECT_EQ(t.s.parallel_position[e], position) << e;
  });
}

TEST(LineAttributes, PositionalAndKeywordDescriptions) {
  LineFixture t;
  t.AddNetwork(2, {{0.2, 0.2}, {0.8, 0.8}});
  Network& net = *t.p.nets.CurrentNetwork;
  const LineRef arc = AddLine(net, 1, 2, 1, 1, 1, false, "1 2 3 Red Dots B 2 10");
  const LineRef edge = AddLine(net, 1, 2, 1, 1, 1, true, "1 2 3 Red Dots B 2 10");
  const LineRef numberColour = AddLine(net, 1, 2, 1, 1, -1, true, "c 5 k1 0.7");
  t.Prepare();
  LineExportAttributes a = t.Parse(arc);
  // The full width is twice the arc width of 3 given as the third word.
  EXPECT_EQ(a.width, 6);
  EXPECT_EQ(a.arc_width, 3);
  EXPECT_EQ(a.color, "Red");
  EXPECT_EQ(a.pattern, "Dots");
  EXPECT_EQ(a.arrow, "B");
  EXPECT_EQ(a.arrow_size, 2);
  EXPECT_EQ(a.a1, 10);
  // On an edge the sixth word is A1, the seventh K1.
  LoadLineDefaults(t.s);
  a = t.Parse(edge);
  // The arrow is back at its default because the defaults were loaded again; the "B" of the arc
  // parsed before does not carry over.
  EXPECT_EQ(a.arrow, "A");
  EXPECT_EQ(a.a1, 0);  // "B" as a number
  EXPECT_EQ(a.k1, 2);
  EXPECT_EQ(a.a2, 10);
  // A colour word that is a number leaves the colour; a negative value draws dotted; the colour of the
  // line before holds on.
  a = t.Parse(numberColour);
  EXPECT_EQ(a.color, "Red");
  EXPECT_EQ(a.pattern, "Dots");
  EXPECT_EQ(a.k1, 0.7);
}

// ---------------------------------------------------------------- shapes

TEST(Shapes, DefaultFileHasTheSixDefinitionsAndTheirPoints) {
  const std::string text = DefaultShapesFileText();
  const auto lines = FileLines(text);
  // Counts the lines from just after the first match up to the next ENDSHAPE. The heading passed
  // in must be present, since the loop steps past it before it compares with the end.
  auto count = [&](const std::string& from) {
    auto at = std::find(lines.begin(), lines.end(), from);
    int n = 0;
    for (++at; at != lines.end() && *at != "ENDSHAPE"; ++at) ++n;
    return n;
  };
  EXPECT_EQ(count("HOOKS CART"), 400);  // the box's
  EXPECT_EQ(count("HOOKS POLAR"), 360);  // the diamond's
  EXPECT_EQ(count("HOOKS CIRC"), 1);
  for (const char* l : {"10 0.2", "9.8 10", "-10 -10", "10 0", "9.890 1", "7.071 45", "10 90", "10    90", "10    0",
                        "10.0 -10.0", "9.9 -9.8", "0.0 10.0", "-10.0 -10", "-9.8 -10", "9.8 -10", "SHAPE TRIANGLE",
                        "tria", "s_size    20", "bc Plum", "lphi 45", "q 0.001"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << l;
  auto tri = std::find(lines.begin(), lines.end(), "SHAPE TRIANGLE");
  auto hooks = std::find(tri, lines.end(), "HOOKS CART");
  EXPECT_EQ(*(hooks + 1), "10.0 -10.0");
  EXPECT_EQ(*(hooks + 2), "9.9 -9.8");
  EXPECT_EQ(std::find(hooks, lines.end(), "ENDSHAPE") - hooks - 1, 300);
  // The built-in text must reach 1152 characters itself, or the program would take its own default
  // file for a short one and replace it.
  EXPECT_GE(text.size(), 1152u);
}

TEST(Shapes, AShortFileIsReplacedAndAFullOneIsRead) {
  for (size_t size : {size_t(1151), size_t(1152)}) {
    ExportRun t;
    t.AddNetwork(1, {{0.5, 0.5}});
    std::string mine = "% my shapes\r\n";
    // The filler brings the file to exactly 1151 or 1152 bytes, one on each side of the limit
    // below which a file is replaced.
    mine.append(size - mine.size(), '%');
    testing::WriteFile(t.dir / "shapes.cfg", mine);
    ASSERT_TRUE(t.Export(t.dir / "s.eps", 3));
    const std::string now = ReadFile(t.dir / "shapes.cfg");
    if (size == 1151) EXPECT_EQ(now, DefaultShapesFileText());
    else EXPECT_EQ(now, mine);
  }
}

TEST(Shapes, ResolvingVertexShapes) {
  LineFixture t;
  t.AddNetwork(6, {{0.5, 0.5}});
  // Vertices are resolved in number order, and a shape read for one becomes the default for those
  // after it. Vertices 2 and 5 depend on this, so reordering these descriptions changes the
  // expected results.
  t.V(1).opis = NewDescCell("box ic Red");
  t.V(2).opis = NewDescCell("");
  t.V(3).opis = NewDescCell("ellipse x_fact 2 URL http://x.org/a ic 3");
  t.V(4).opis = NewDescCell("Box");
  t.V(5).opis = NewDescCell("mine");
  t.V(6).opis = NewDescCell("triangle");
  t.w().OverwriteShapes.SetChecked(true);
  t.Prepare();
  const ExportState& s = t.s;
  auto shape = [&](int i) { return s.shapes[size_t(s.vertices[size_t(i)].shape)]; };
  EXPECT_EQ(shape(1).procedure, "box");
  EXPECT_EQ(s.vertices[1].ic, "Red");
  EXPECT_EQ(s.vertices[1].bc, "Black");
  // The list holds the 360 points around the shape plus hook 0, the centre, at the front.
  EXPECT_EQ(shape(1).hooks.size(), 361u);
  // After box was read from the file, a vertex that names no shape gets it.
  EXPECT_EQ(shape(2).name, "box");
  EXPECT_EQ(s.vertices[3].xsize, 2 * shape(3).s_size);
  // The 3 after ic is a number and not a colour name, so the default White stays.
  EXPECT_EQ(s.vertices[3].ic, "White");
  // Box and box are two entries; only the lower-case one is the built-in box kind.
  EXPECT_EQ(shape(4).name, "Box");
  EXPECT_EQ(shape(4).procedure, "ellipse");
  // A name the file does not define gives the default shape of that moment.
  EXPECT_EQ(shape(5).name, "Box");
  EXPECT_EQ(shape(6).procedure, "tria");
  // Read from the file instead: the file's own procedure, q and hooks.
  t.w().OverwriteShapes.SetChecked(false);
  t.Prepare();
  EXPECT_EQ(t.s.shapes[size_t(t.s.vertices[6].shape)].procedure, "tria");
  EXPECT_EQ(t.s.shapes[size_t(t.s.vertices[6].shape)].q, 0.5);
  EXPECT_NEAR(t.s.shapes[size_t(t.s.vertices[6].shape)].s_size, 20 * 1 * 0.4, 1e-12);
  // The 300 points in the triangle's section of the default file plus the centre make 301.
  EXPECT_EQ(t.s.shapes[size_t(t.s.vertices[6].shape)].hooks.size(), 301u);
  // The ellipse has a single CIRC line in the file, which is expanded into 360 points when it is
  // read; the centre makes it 361.
  EXPECT_EQ(t.s.shapes[size_t(t.s.vertices[3].shape)].hooks.size(), 361u);
}

TEST(Shapes, HookSectionsOfAUserFile) {
  ExportRun t;
  t.AddNetwork(3, {{0.5, 0.5}});
  std::string file = "SHAPE ZERO\r\nbox\r\nHOOKS CIRC\r\n10 0\r\nENDSHAPE\r\n"
                     "SHAPE NEG\r\nbox\r\nHOOKS CIRC\r\n10 -5\r\nENDSHAPE\r\n"
                     "SHAPE TWO\r\nbox\r\nHOOKS POLAR\r\n10 0\r\n\r\nHOOKS CART\r\n1 1\r\n2 2\r\n";
  // The run of percent signs also lifts the file over the 1152-byte limit. Without it the program
  // would put its default file in place of this one.
  file.append(1200, '%');
  file += "\r\n3 3";  // the last line of the file is never used
  testing::WriteFile(t.dir / "shapes.cfg", file);
  t.w().OverwriteShapes.SetChecked(false);
  // The descriptions use lower case while the file has SHAPE ZERO, so names are matched without
  // regard to case.
  t.V(1).opis = NewDescCell("zero");
  t.V(2).opis = NewDescCell("neg");
  t.V(3).opis = NewDescCell("two");
  ExportState s;
  s.program = &t.p;
  s.net = t.p.nets.CurrentNetwork;
  s.d = ExportDefaults::From(t.p.ExportDefaults);
  s.size_scale = 0.4;
  s.vertex_size = 0.4;
  PrepareShapesFile(s);
  MakeDefaultShape(s);
  PlaceExportVertices(s);
  EXPECT_EQ(s.shapes[size_t(s.vertices[1].shape)].hooks.size(), 1u);  // a CIRC step of 0: no points
  // A negative step is handled like a step of 0: it yields no points and only the centre remains.
  EXPECT_EQ(s.shapes[size_t(s.vertices[2].shape)].hooks.size(), 1u);
  // POLAR then CART: one list; the lines of "%" and the last line are no points.
  EXPECT_EQ(s.shapes[size_t(s.vertices[3].shape)].hooks.size(), 4u);
}

TEST(Shapes, HookZeroStaysAtTheCentreAndMinusOneFindsTheNearest) {
  LineFixture t;
  t.AddNetwork(2, {{0.2, 0.5}, {0.8, 0.5}});
  t.V(2).opis = NewDescCell("box");
  t.V(1).opis = NewDescCell("empty");
  t.w().OverwriteShapes.SetChecked(true);
  t.Prepare();
  // Vertex positions are stored with y growing downwards while line ends use page coordinates,
  // hence 500 - y. Here both come to 250.
  double x = t.s.vertices[2].x, y = 500 - t.s.vertices[2].y;
  MoveLineEndToHook(t.s, "0", 2, x, y, 0);
  EXPECT_EQ(x, 400);
  MoveLineEndToHook(t.s, "-1", 2, x, y, std::numbers::pi);  // towards vertex 1 on the left
  // The hook nearest to vertex 1 lies in the middle of the box's left side, one half width from
  // the centre and at the same height.
  EXPECT_NEAR(x, 400 - t.s.vertices[2].xsize, 1e-9);
  EXPECT_NEAR(y, 250, 1e-9);
  double ex = 100, ey = 250;
  MoveLineEndToHook(t.s, "-1", 1, ex, ey, 0);
  EXPECT_EQ(ex, 100);  // an empty shape has no hooks
  // The earlier call moved x and y to the left side, so both are set back within the call. Hook
  // 999 lies beyond the end of the list, and the point stays where it is.
  MoveLineEndToHook(t.s, "999", 2, x = 400, y = 250, 0);
  EXPECT_EQ(x, 400);
}

}  // namespace
}  // namespace tulvo
