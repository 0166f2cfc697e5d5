// The three-dimensional pictures of the drawing: VRML, X3D, Kinemage and MDL MOL. Every VRML and X3D file
// the tests write goes to a real reader (tovrmlx3d of the view3dscene package, and xmllint for X3D), every
// MOL file back through the program's own MOL reader, and every Kinemage file through a grammar check.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "drawing/barve.h"
#include "drawing/epsdef.h"
#include "export/kinemage.h"
#include "export/molexport.h"
#include "export/vrml.h"
#include "export/x3d.h"
#include "export_testing.h"
#include "files/netread.h"
#include "macro/runner.h"
#include "model/cluster.h"

namespace tulvo {
namespace {

using testing::ExportRun;
using testing::FileLines;
using testing::HasLine;
using testing::ReadFile;
using testing::RunCommand;
using testing::WriteFile;

bool ThreeDRunLine(ExportRun& t, const std::string& line) {
  MacroRunState s = FileRunState(t.p);
  s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
  return RunMacroFile(t.p, "", s, line);
}

int ThreeDCount(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// ---------------------------------------------------------------- the independent readers

bool HaveSceneReader() { return RunCommand("tovrmlx3d --version").status == 0; }
bool HaveXmllint() { return RunCommand("xmllint --version").status == 0; }

// The scene as tovrmlx3d reads it (in its classic encoding); a warning or error it prints fails the test.
std::string ReadScene(const std::string& file) {
  const std::string converted = file + ".read.x3dv";
  const auto r = RunCommand("{ tovrmlx3d '" + file + "' > '" + converted + "'; }");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("Warning"), std::string::npos) << file << ": " << r.output;
  EXPECT_EQ(r.output.find("Error"), std::string::npos) << file << ": " << r.output;
  return ReadFile(converted);
}

void ExpectWellFormedXml(const std::string& file) {
  const auto r = RunCommand("xmllint --noout '" + file + "'");
  EXPECT_EQ(r.status, 0) << r.output;
}

// The grammar of the Kinemage files written here: a text section, then kinemages of caption lines,
// groups, list headers, points and line ends. Ids in braces hold no brace.
void ExpectKinemageGrammar(const std::string& text) {
  static const std::regex header(R"(@kinemage \d+|@caption|@whitebackground|@fontsizeword 18|@zoom 1\.00|)"
                                 R"(@thinline|@zclipoff)");
  static const std::regex group(R"(@group \{[^{}]*\} dominant animate movieview = 1)");
  static const std::regex vertexList(R"(@(spherelist|balllist) \{-?\d+\} color=[a-z0-9_-]+ radius= -?\d+\.\d\d)"
                                     R"(|@labellist \{-?\d+\} color=[a-z0-9_-]+)");
  static const std::regex lineList(R"(@(vectorlist|arrowlist) \{[A-Za-z0-9_-]*\} {1,2}color= {1,2}[a-z0-9_-]+)"
                                   R"(( radius= -?\d+\.\d{3})?)");
  static const std::regex point(R"(\{[^{}]*\}( *-?\d+\.\d{4}){3})");
  static const std::regex end(R"((P )?-?\d+\.\d{4}, -?\d+\.\d{4}, -?\d+\.\d{4})");
  const std::vector<std::string> lines = FileLines(text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "@text");
  size_t k = 1;
  while (k < lines.size() && lines[k].rfind("@kinemage ", 0) != 0) ++k;
  ASSERT_LT(k, lines.size()) << "no kinemage";
  bool afterCaption = false;
  for (; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (afterCaption) {  // the caption's text
      afterCaption = false;
      EXPECT_EQ(l.rfind("Current network: ", 0), 0u) << l;
      continue;
    }
    afterCaption = l == "@caption";
    const bool ok = l.empty() || std::regex_match(l, header) || std::regex_match(l, group) ||
                    std::regex_match(l, vertexList) || std::regex_match(l, lineList) || std::regex_match(l, point) ||
                    std::regex_match(l, end);
    EXPECT_TRUE(ok) << "line " << k + 1 << ": " << l;
  }
}

// The groups of a Kinemage file: name, the ids of its points and its number of line ends ("P" lines).
struct KinGroup {
  std::string name;
  std::vector<std::string> points;
  int lines = 0;
};
std::vector<KinGroup> Groups(const std::string& text) {
  std::vector<KinGroup> out;
  for (const std::string& l : FileLines(text)) {
    if (l.rfind("@group {", 0) == 0) {
      out.push_back({l.substr(8, l.find('}') - 8), {}, 0});
    } else if (!out.empty() && !l.empty() && l[0] == '{') {
      out.back().points.push_back(l.substr(1, l.find('}') - 1));
    } else if (!out.empty() && l.rfind("P ", 0) == 0) {
      ++out.back().lines;
    }
  }
  return out;
}

// ---------------------------------------------------------------- file names

TEST(ThreeDExport, FileNamesGetTheirExtensionsByTwoRules) {
  struct Case {
    std::string given, vrml, x3d, mol, kin;
  };
  const Case cases[] = {
      {"scene", "scene.wrl", "scene.x3d", "scene.mol", "scene.kin"},
      {"a.wrl", "a.wrl", "a.wrl", "a.wrl", "a.wrl"},
      {"a.x", "a.x", "a.x", "a.x", "a.x"},
      {"abc", "abc.wrl", "abc.x3d", "abc.mol", "abc.kin"},
      {"ab.long", "ab.long.wrl", "ab.long.x3d", "ab.long.mol", "ab.long.kin"},
      {"mol2", "mol2.wrl", "mol2.x3d", "mol2.mol", "mol2.kin"},
      // A full stop as the last character counts only for the last-four rule.
      {"net.", "net..wrl", "net..x3d", "net.", "net."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VrmlFileName(c.given), c.vrml) << c.given;
    EXPECT_EQ(X3dFileName(c.given), c.x3d) << c.given;
    EXPECT_EQ(MdlMolFileName(c.given), c.mol) << c.given;
    EXPECT_EQ(KinemageFileName(c.given), c.kin) << c.given;
  }
}

// ---------------------------------------------------------------- VRML

// Five vertices: 1 at the centre (New York), 2 above 5 on the vertical axis, 3 with x_fact 2.
void VrmlNetwork(ExportRun& t) {
  t.AddNetwork(5, {{0.5, 0.5}, {0.5, 0.2}, {0.2, 0.5}, {0.8, 0.5}, {0.5, 0.8}});
  Network& net = *t.p.nets.CurrentNetwork;
  t.V(1).id = "New York";
  t.V(3).opis = NewDescCell("ellipse x_fact 2");
  AddLine(net, 5, 2, 1, 1, 1.0, false);                 // an arc 5 -> 2: i 2, j 5, smer clear
  AddLine(net, 1, 3, 1, 1, 1.0, true, " c Red w 3");    // red and three times as thick
  AddLine(net, 1, 4, 1, 1, 1.0, true);                  // unlabelled: red and thick as well
  AddLine(net, 2, 5, 1, 1, 1.0, true);                  // an edge downwards
}

TEST(VrmlExport, MenuItemWritesTheSceneOfTheDrawing) {
  ExportRun t;
  VrmlNetwork(t);
  t.f().VertexColor = 65280;  // green vertices: red is the lines' colour below
  t.dialogs.Expect(tk::Answer::File(t.dir / "scene"));
  t.f().Menu().Find("VRML1")->Click();
  const std::string file = t.dir / "scene.wrl";
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 VRML 0 0 0 \"" + file + "\" 1.000 1.000"}));
  EXPECT_EQ(t.f().SaveDialog1.defaultExt, "wrl");
  EXPECT_EQ(t.f().SaveDialog1.filter, "VRML 1.0 (*.wrl)|*.wrl");
  EXPECT_EQ(t.p.state.ExportDir, t.dir.path() + "/");
  const std::string text = ReadFile(file);
  const std::vector<std::string> lines = FileLines(text);
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[0], "#VRML V1.0 ascii");
  EXPECT_EQ(lines[1], "DEF BackgroundColor Info {string \"1.0000 1.0000 1.0000\"}");
  EXPECT_EQ(lines[4], "         File: 1. net (5)");
  EXPECT_EQ(lines[9], std::string(48, ' ') + "\" }");
  EXPECT_EQ(lines[11], "  PointLight { location 0 0 0 }       ");

  // The arc 5 -> 2 points up to vertex 2: the vertical rule gives the axis 0 0 1 and the angle 0; its
  // cone and cylinder have the line size 0.04 (scene length 3.6).
  EXPECT_TRUE(HasLine(text, "  Separator {" + std::string(48, ' ') + "# Line       2.5"));
  EXPECT_TRUE(HasLine(text, "       rotation 0.00000 0.00000 1.00000 0.00000 }"));
  EXPECT_TRUE(HasLine(text, "    Cone { bottomRadius  0.1200 height  0.2000 }             # Arrow"));
  EXPECT_TRUE(HasLine(text, "    Cylinder {  radius  0.0400 height 3.60000 }"));
  // The edge 2-5 runs down from 2 to its head 5: the angle -pi.
  EXPECT_TRUE(HasLine(text, "       rotation 0.00000 0.00000 1.00000 -3.14159 }"));
  // The red label makes its line and the following ones red (one block) and three times as thick.
  EXPECT_EQ(ThreeDCount(text, "diffuseColor 1.0000 0.0000 0.0000"), 1);
  EXPECT_EQ(ThreeDCount(text, "    Cylinder {  radius  0.1200 height "), 3);
  // Edge 1-3 runs along x from the centre: the axis (0, 0, 100 * 1.8) and the angle pi/2.
  EXPECT_TRUE(HasLine(text, "       rotation 0.00000 0.00000 180.00000 1.57080 }"));

  // The vertices: the centre has no Translation line; the spheres of size 1 have the radius 0.15,
  // vertex 3 and the later ones twice that (x_fact is not reset).
  EXPECT_TRUE(HasLine(text, "  WWWAnchor{name \"https://tulvo.example.org\" description New_York"));
  EXPECT_EQ(ThreeDCount(text, "    Sphere { radius  0.1500}"), 2);
  EXPECT_EQ(ThreeDCount(text, "    Sphere { radius  0.3000}"), 3);
  EXPECT_EQ(ThreeDCount(text, "    Translation { translation "), 4);
  EXPECT_TRUE(HasLine(text, "    Translation { translation 0.00000 1.80000 0.00000 }"));
  EXPECT_TRUE(HasLine(text, "  Separator {" + std::string(48, ' ') + "# Vertex       1"));
  if (!HaveSceneReader()) GTEST_SKIP() << "tovrmlx3d (Debian package view3dscene) is not installed";
  const std::string scene = ReadScene(file);
  EXPECT_EQ(ThreeDCount(scene, "WWWAnchor {"), 5);
  EXPECT_EQ(ThreeDCount(scene, "Cylinder {"), 4);
  EXPECT_EQ(ThreeDCount(scene, "Cone {"), 1);
  EXPECT_EQ(ThreeDCount(scene, "description \"New_York\""), 1);
}

TEST(VrmlExport, BoxesNumbersAndHiddenKinds) {
  ExportRun t;
  VrmlNetwork(t);
  t.w().Shape.SetItemIndex(1);  // box
  t.f().Edges2.SetChecked(false);
  const std::string file = t.dir / "box.wrl";
  ASSERT_TRUE(ExportVrml(t.p, file, false, false, 0.15f, 0.04f, "Blue", 2, true, false));
  const std::string text = ReadFile(file);
  EXPECT_TRUE(HasLine(text, "DEF BackgroundColor Info {string \"0.0000 0.0000 1.0000\"}"));
  // The box of vertex 1 is 0.3 wide; vertex 3's description says ellipse: a sphere.
  EXPECT_TRUE(HasLine(text, "    Cube { width  0.3000 depth  0.3000 height  0.3000}"));
  EXPECT_EQ(ThreeDCount(text, "    Sphere { radius  0.3000}"), 1);
  EXPECT_EQ(ThreeDCount(text, "    Cube { width  0.6000 depth  0.6000 height  0.3000}"), 2);
  // Vertex numbers in place of labels; no edges.
  EXPECT_TRUE(HasLine(text, "  WWWAnchor{name \"https://tulvo.example.org\" description 1"));
  EXPECT_EQ(ThreeDCount(text, "# Line "), 1);
  if (!HaveSceneReader()) GTEST_SKIP() << "tovrmlx3d (Debian package view3dscene) is not installed";
  const std::string scene = ReadScene(file);
  EXPECT_EQ(ThreeDCount(scene, "Cube {"), 4);
  EXPECT_EQ(ThreeDCount(scene, "WWWAnchor {"), 5);
}

TEST(VrmlExport, NetworkWithoutLinesAndNetworkOfEmptyVertices) {
  ExportRun t;
  t.AddNetwork(2, {{0.1, 0.1}, {0.9, 0.9}});
  ASSERT_TRUE(ExportVrml(t.p, t.dir / "nolines.wrl", false, false, 0.15f, 0.04f, "No", 1, true, true));
  std::string text = ReadFile(t.dir / "nolines.wrl");
  EXPECT_EQ(ThreeDCount(text, "# Line"), 0);
  EXPECT_EQ(ThreeDCount(text, "WWWAnchor{"), 2);
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, true);
  const DescRef empty = NewDescCell("empty");
  t.V(1).opis = empty;
  t.V(2).opis = empty;
  ASSERT_TRUE(ExportVrml(t.p, t.dir / "empty.wrl", false, false, 0.15f, 0.04f, "No", 1, true, true));
  text = ReadFile(t.dir / "empty.wrl");
  EXPECT_EQ(ThreeDCount(text, "# Line"), 1);
  EXPECT_EQ(ThreeDCount(text, "WWWAnchor{"), 0);
  if (!HaveSceneReader()) GTEST_SKIP() << "tovrmlx3d (Debian package view3dscene) is not installed";
  ReadScene(t.dir / "nolines.wrl");
  ReadScene(t.dir / "empty.wrl");
}

// ---------------------------------------------------------------- X3D

// Vertex 7 at the centre, vertex 3 one scene unit to its right; 2 a triangle at the centre with fos 0;
// 5 and 6 with links.
void X3dNetwork(ExportRun& t) {
  t.AddNetwork(7, {{0.2, 0.2}, {0.5, 0.5}, {0.5 + 1.0 / 6, 0.5}, {0.2, 0.8}, {0.8, 0.8}, {0.8, 0.2}, {0.5, 0.5}});
  Network& net = *t.p.nets.CurrentNetwork;
  t.V(2).opis = NewDescCell("triangle fos 0");
  t.V(5).opis = NewDescCell("ellipse URL \"http://a.b/c\"");
  t.V(6).opis = NewDescCell("ellipse URL \"javascript:alert(1)\"");
  AddLine(net, 3, 7, 1, 1, 1.0, false);
  AddLine(net, 2, 4, 1, 1, 2.5, true, " l Road fos 0");
}

TEST(X3dExport, LinesArrowheadsShapesLinksAndLabels) {
  ExportRun t;
  X3dNetwork(t);
  t.f().withLabels1.SetChecked(true);
  t.w().Gradients.SetItemIndex(1);
  t.w().Edit6.SetText("Red");
  t.w().bck_col1.SetText("Blue");
  t.w().bck_col2.SetText("White");
  t.dialogs.Expect(tk::Answer::File(t.dir / "scene"));
  t.f().Menu().Find("X3D1")->Click();
  const std::string file = t.dir / "scene.x3d";
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 X3D 0 0 0 0 0 \"" + file + "\" 1.000 1.000"}));
  const std::string text = ReadFile(file);
  // Sky colours in the order Bckg. Color 3, 2, 1.
  EXPECT_TRUE(HasLine(text, "  <Background skyAngle='0.786, 1.571' skyColor='1.0000 1.0000 1.0000, "
                            "0.0000 0.0000 1.0000, 1.0000 0.0000 0.0000'/>"));
  EXPECT_TRUE(HasLine(text, "<meta name='title' content='1. net (7)'/>"));
  // The arc 3 -> 7 along -x: axis (0, 0, 100), angle pi/2; the arrowhead 0.15 + 0.01 from the head.
  EXPECT_TRUE(HasLine(text, "  <Shape>" + std::string(14, ' ') + "<!-- Arc 3.7 -->"));
  EXPECT_TRUE(HasLine(text, "  <Transform translation='0.50000 0.00000 0.00000' rotation='0.00000 0.00000 "
                            "100.00000 1.57080'>"));
  EXPECT_TRUE(HasLine(text, "  <Transform translation='0.16000 0.00000 0.00000' rotation='0.00000 0.00000 "
                            "100.00000 1.57080'>"));
  EXPECT_TRUE(HasLine(text, "    <Cylinder radius='0.02000' height='1.00000'/>"));
  EXPECT_TRUE(HasLine(text, "    <Cone bottomRadius='0.06000' height='0.10000'/>"));
  // The edge 2-4 with its label text: an anchor round it, the text at the default size (fos 0).
  EXPECT_TRUE(HasLine(text, "  <Shape>" + std::string(14, ' ') + "<!-- Edge 2-4 -->"));
  EXPECT_TRUE(HasLine(text, "  <Anchor description='Road'>"));
  EXPECT_TRUE(HasLine(text, "    <Text string='\"Road\"'> <FontStyle family='\"MS Sans Serif\"' size='0.20000'/> </Text>"));
  // The triangle: a cone of height 2 ry, its label from x + rx/2, of size 0 (fos 0 in the description).
  EXPECT_TRUE(HasLine(text, "    <Cone bottomRadius='0.1500' height='0.3000'/>"));
  EXPECT_TRUE(HasLine(text, "  <Transform translation='0.07500 0.00000 0.00000'>"));
  EXPECT_TRUE(HasLine(text, "    <Text string='\"v2\"'> <FontStyle family='\"MS Sans Serif\"' size='0.00000'/> </Text>"));
  // A link without its quotes in both attributes; a script link is not written.
  EXPECT_TRUE(HasLine(text, "  <Anchor url='\"http://a.b/c\"' description='5: v5 http://a.b/c'>"));
  EXPECT_TRUE(HasLine(text, "  <Anchor description='6: v6'>"));
  EXPECT_EQ(text.find("javascript"), std::string::npos);
  EXPECT_EQ(ThreeDCount(text, "<Sphere radius='0.1500'/>"), 6);
  if (HaveXmllint()) ExpectWellFormedXml(file);
  if (!HaveSceneReader()) GTEST_SKIP() << "tovrmlx3d (Debian package view3dscene) is not installed";
  const std::string scene = ReadScene(file);
  EXPECT_EQ(ThreeDCount(scene, "Anchor {"), 8);
  EXPECT_EQ(ThreeDCount(scene, "Cone {"), 2);
  EXPECT_EQ(ThreeDCount(scene, "Text {"), 8);
}

TEST(X3dExport, ArrowInTheMiddleAndTheOtherShapes) {
  ExportRun t;
  X3dNetwork(t);
  t.f().Arrowsinthemiddle1.SetChecked(true);
  t.w().Shape.SetItemIndex(2);  // diamond: cylinders for vertices without a shape word
  t.V(1).opis = NewDescCell("box");
  const std::string file = t.dir / "mid.x3d";
  ASSERT_TRUE(ExportX3d(t.p, file, false, false, 0.15f, 0.04f, "No", 0, true, true));
  const std::string text = ReadFile(file);
  // One transform for the arc: the cone stays at the middle.
  EXPECT_FALSE(HasLine(text, "  <Transform translation='0.16000 0.00000 0.00000' rotation='0.00000 0.00000 "
                             "100.00000 1.57080'>"));
  EXPECT_TRUE(HasLine(text, "  <Background skyColor='1.0000 1.0000 1.0000'/>"));
  EXPECT_TRUE(HasLine(text, "    <Box size='0.3000 0.3000 0.3000'/>"));
  EXPECT_EQ(ThreeDCount(text, "    <Cylinder radius='0.1500' height='0.3000'/>"), 3);  // vertices 3, 4 and 7
  EXPECT_EQ(ThreeDCount(text, "<Text "), 0);  // marking mode 0: no labels, no line texts
  EXPECT_EQ(ThreeDCount(text, "<Anchor "), 7);
  if (HaveXmllint()) ExpectWellFormedXml(file);
  if (!HaveSceneReader()) GTEST_SKIP() << "tovrmlx3d (Debian package view3dscene) is not installed";
  const std::string scene = ReadScene(file);
  EXPECT_EQ(ThreeDCount(scene, "Box {"), 1);
}

// Labels go through the label escaping once: an XML reader gets back their text, letters beyond ASCII
// and beyond U+FFFF included.
TEST(X3dExport, AnXmlReaderGetsBackTheLabels) {
  ExportRun t;
  X3dNetwork(t);
  t.V(1).id = "a&b<c>'d";
  t.V(3).id = "\xC5\xBD\xC3\xA9";          // Žé
  t.V(4).id = "x\xF0\x9F\x98\x80\"\\";   // x, U+1F600, a double quote and a backslash
  AddLine(*t.p.nets.CurrentNetwork, 1, 3, 1, 1, 1.0, true, " l \"p&q<r>\"");
  t.f().withLabels1.SetChecked(true);
  const std::string file = t.dir / "labels.x3d";
  ASSERT_TRUE(ExportX3d(t.p, file, false, false, 0.15f, 0.04f, "No", 1, true, true));
  if (HaveXmllint()) ExpectWellFormedXml(file);
  const std::string script = "import sys, xml.etree.ElementTree as T\n"
                             "for e in T.parse(sys.argv[1]).iter():\n"
                             "  for a in ('description', 'string'):\n"
                             "    if a in e.attrib: sys.stdout.buffer.write((e.tag + ' ' + e.attrib[a] + '\\n').encode())\n";
  std::ofstream(t.dir / "read.py") << script;
  const auto r = RunCommand("/usr/bin/python3 '" + (t.dir / "read.py") + "' '" + file + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> read = FileLines(r.output);
  auto has = [&](const std::string& line) { return std::find(read.begin(), read.end(), line) != read.end(); };
  for (const std::string& line :
       {"Anchor 1: a&b<c>'d", "Text \"a&b<c>'d\"", "Anchor 3: \xC5\xBD\xC3\xA9", "Text \"\xC5\xBD\xC3\xA9\"",
        "Anchor 4: x\xF0\x9F\x98\x80\"\\", "Text \"x\xF0\x9F\x98\x80\\\"\\\\\"", "Anchor p&q<r>",
        "Text \"p&q<r>\""})
    EXPECT_TRUE(has(line)) << line << "\n" << r.output;
}

// ---------------------------------------------------------------- MDL MOL

TEST(MdlMolExport, AtomsAndBondsReadBackThroughTheMolReader) {
  ExportRun t;
  t.AddNetwork(7, {{0.5, 0.25}, {0.1, 0.1}, {0.2, 0.9}, {0.9, 0.9}, {0.3, 0.6}, {0.6, 0.3}, {0.8, 0.1}});
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 7, 3, 1, 1, 1.0, false);  // an arc 7 -> 3: the bond line has 3 first
  AddLine(net, 1, 2, 1, 1, 1.0, true);
  AddLine(net, 4, 5, 1, 1, 1.0, false);
  AddLine(net, 6, 1, 1, 1, 1.0, true);
  t.dialogs.Expect(tk::Answer::File(t.dir / "mol2"));
  t.dialogs.Expect(tk::Answer::Typed("1"));
  t.f().Menu().Find("MDL1")->Click();
  const std::string file = t.dir / "mol2.mol";
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"E 1 MDLMOL 0 0 0 \"" + file + "\" 1.000"}));
  const std::vector<std::string> lines = FileLines(ReadFile(file));
  ASSERT_EQ(lines.size(), 4u + 7 + 4 + 1);
  EXPECT_EQ(lines[0], file);
  EXPECT_EQ(lines[1], "  -ISIS-            3D");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "  7  4");
  EXPECT_EQ(lines[4], "    5.0000    7.5000    5.0000 H");
  EXPECT_EQ(lines[11], "  3  7");
  EXPECT_EQ(lines[14], "  1  6");
  EXPECT_EQ(lines[15], "M  END");

  // Read back: the same atoms (coordinates s x, s (1 - y), s z, element H) and the bonds as edges.
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(t.p, file, format, rows, true));
  const Network& back = *t.p.nets.CurrentNetwork;
  ASSERT_NE(&back, &net);
  ASSERT_EQ(back.dimen, 7);
  for (int v = 1; v <= 7; ++v) {
    EXPECT_EQ(back.vd[size_t(v)]->id, "H");
    EXPECT_NEAR(back.vd[size_t(v)]->x, 10 * net.vd[size_t(v)]->x, 1e-4);
    EXPECT_NEAR(back.vd[size_t(v)]->y, 10 * (1 - net.vd[size_t(v)]->y), 1e-4);
    EXPECT_NEAR(back.vd[size_t(v)]->z, 10 * net.vd[size_t(v)]->z, 1e-4);
  }
  std::vector<std::pair<int, int>> bonds;
  ForEachLine(back, [&](LineRef, const Line& L) { bonds.push_back({L.i, L.j}); });
  EXPECT_EQ(bonds, (std::vector<std::pair<int, int>>{{3, 7}, {1, 2}, {4, 5}, {1, 6}}));
}

TEST(MdlMolExport, HiddenLinesWideCountsAndPartitionElements) {
  ExportRun t;
  t.AddNetwork(1000);
  AddLine(*t.p.nets.CurrentNetwork, 1, 1000, 1, 1, 1.0, false);
  t.AddPartition(std::vector<int>(1000, 1));
  const std::string file = t.dir / "big.mol";
  ASSERT_TRUE(ExportMdlMol(t.p, file, true, 2.0f, false, true));
  const std::vector<std::string> lines = FileLines(ReadFile(file));
  ASSERT_EQ(lines.size(), 4u + 1000 + 1);
  EXPECT_EQ(lines[3], "1000  0");  // wider than 3 characters; the arc is not shown
  // Resize factor 2: x 0 and z 0.5 become 0 and 10; the element of class 1's colour.
  const std::string symbol(GetClassColor(1, t.f().Colors.PartitionColors).c);
  EXPECT_EQ(lines[4], "    0.0000   20.0000   10.0000 " + symbol);
  EXPECT_EQ(t.Logged().back(), "E 1 MDLMOL 1 0 0 \"" + file + "\" 2.000");
}

// ---------------------------------------------------------------- Kinemage

// Four vertices in clusters 1 to 4, the edges 2-3 and 1-4.
void KinNetwork(ExportRun& t) {
  t.AddNetwork(4, {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4}});
  AddLine(*t.p.nets.CurrentNetwork, 2, 3, 1, 1, 1.0, true);
  AddLine(*t.p.nets.CurrentNetwork, 1, 4, 1, 1, 1.0, true);
  t.AddPartition({1, 2, 3, 4});
  t.f().DrawWithPartition = true;
}

std::vector<std::string> Names(const std::vector<KinGroup>& g) {
  std::vector<std::string> out;
  for (const KinGroup& x : g) out.push_back(x.name);
  return out;
}

TEST(KinemageExport, NeighbourClusterGroupsInBothDirections) {
  ExportRun t;
  KinNetwork(t);
  const clu1* c = t.p.Partitions.CurrentPartition;
  struct Case {
    int count;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {2, {"Complete", "class=1", "class=2", "class=3", "class=4", "class=5"}},
      {-2, {"Complete", "class=5", "class=4", "class=3", "class=2", "class=1"}},
      {0, {"Complete", "class=3", "class=2", "class=1"}},
  };
  for (const Case& k : cases) {
    const std::string file = t.dir / ("n" + std::to_string(k.count + 5) + ".kin");
    ASSERT_TRUE(ExportKinemage(t.p, file, 1, true, false, 1.0f, 1, k.count, c, c, true, true, 0));
    const std::string text = ReadFile(file);
    ExpectKinemageGrammar(text);
    const std::vector<KinGroup> g = Groups(text);
    EXPECT_EQ(Names(g), k.names) << k.count;
    if (k.count == 2) {
      // Group 3 holds clusters 2 and 3 and the line between them; group 5 cluster 4 alone.
      EXPECT_EQ(g[3].points, (std::vector<std::string>{"v2", "v3"}));
      EXPECT_EQ(g[3].lines, 1);
      EXPECT_EQ(g[5].points, (std::vector<std::string>{"v4"}));
      EXPECT_EQ(g[5].lines, 0);
      EXPECT_EQ(g[0].points.size(), 4u);
      EXPECT_EQ(g[0].lines, 2);
      std::string colour(GetClassColor(3, t.f().Colors.PartitionColors).m);
      for (char& ch : colour) ch = char(std::tolower((unsigned char)ch));
      EXPECT_TRUE(HasLine(text, "@spherelist {3} color=" + colour + " radius= 0.20"));
      EXPECT_TRUE(HasLine(text, "{v2}    2.0000    8.0000    5.0000"));
      EXPECT_TRUE(HasLine(text, "P 2.0000, 8.0000, 5.0000"));
      EXPECT_TRUE(HasLine(text, "3.0000, 7.0000, 5.0000"));
    }
    if (k.count == 0)
      for (size_t i = 1; i < g.size(); ++i) EXPECT_TRUE(g[i].points.empty());
    EXPECT_EQ(t.Logged().back(), "E 1 MAGE 1 0 0 \"" + file + "\" 1 1.000 " + std::to_string(k.count) + " 0");
  }
  // A neighbour count far beyond the classes gives the groups of a count of 4 (all clusters at once).
  ASSERT_TRUE(ExportKinemage(t.p, t.dir / "wide.kin", 1, true, false, 1.0f, 1, 1000000000, c, c, true, true, 0));
  const std::vector<KinGroup> g = Groups(ReadFile(t.dir / "wide.kin"));
  ASSERT_EQ(g.size(), 1u + 7);
  EXPECT_EQ(g.back().name, "class=7");
  EXPECT_EQ(g[4].points.size(), 4u);
}

// One animation group per class value: clusters 1 and 999999999 would write a billion groups. The
// export is refused with a message, writes nothing (an old file stays) and logs nothing.
TEST(KinemageExport, ClassesTooFarApartAreRefused) {
  ExportRun t;
  t.AddNetwork(4, {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4}});
  t.AddPartition({1, 2, 3, 999999999});
  t.f().DrawWithPartition = true;
  const clu1* c = t.p.Partitions.CurrentPartition;
  const std::string file = t.dir / "far.kin";
  WriteFile(file, "old");
  EXPECT_FALSE(ExportKinemage(t.p, file, 1, true, false, 1.0f, 1, 1, c, c, true, true, 0));
  EXPECT_EQ(t.Boxes(),
            (std::vector<std::string>{"Warning: Cluster classes from 1 to 999999999 make too many animation groups!"}));
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_TRUE(t.Logged().empty());
  // Classes a thousand apart are written: a group for each of the 1000 values, and the complete group.
  t.p.Partitions.CurrentPartition->p[4] = 1000;
  ASSERT_TRUE(ExportKinemage(t.p, file, 1, true, false, 1.0f, 1, 1, c, c, true, true, 0));
  EXPECT_EQ(Groups(ReadFile(file)).size(), 1u + 1000);
}

TEST(KinemageExport, ColourWordsListKindsAndLabelledLines) {
  ExportRun t;
  t.AddNetwork(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  Network& net = *t.p.nets.CurrentNetwork;
  t.V(1).opis = NewDescCell("ellipse ic Red");
  t.V(2).opis = NewDescCell("ellipse ic red");
  AddLine(net, 1, 2, 1, 1, 1.0, true, " c Green");
  AddLine(net, 2, 3, 1, 1, 1.0, true);  // joins the list the labelled line opened
  AddLine(net, 3, 1, 1, 1, 1.0, false);  // an unlabelled arc
  ASSERT_TRUE(ExportKinemage(t.p, t.dir / "w.kin", 1, false, false, 1.0f, 1, 1, nullptr, nullptr, true, true, 0));
  std::string text = ReadFile(t.dir / "w.kin");
  ExpectKinemageGrammar(text);
  EXPECT_EQ(ThreeDCount(text, "@spherelist {0} color=red radius= 0.20\r\n"), 2);  // Red and red: two lists
  EXPECT_EQ(ThreeDCount(text, "@spherelist {0} color=cyan radius= 0.20\r\n"), 1);
  EXPECT_EQ(ThreeDCount(text, "@vectorlist {Green}  color= green\r\n"), 1);
  EXPECT_EQ(ThreeDCount(text, "@vectorlist {}"), 0);
  EXPECT_EQ(ThreeDCount(text, "@arrowlist {} color=  yellow radius= 0.200\r\n"), 1);
  const std::vector<std::string> lines = FileLines(text);
  EXPECT_EQ(lines[0], "@text");
  EXPECT_EQ(lines[1], t.dir / "w.kin");
  EXPECT_EQ(lines[2], "First network: 1. net (3)");
  // List kind 2: label lists without a radius; vertex numbers with marking mode 2.
  ASSERT_TRUE(ExportKinemage(t.p, t.dir / "l", 2, false, false, 1.0f, 2, 1, nullptr, nullptr, true, true, 0));
  text = ReadFile(t.dir / "l.kin");
  ExpectKinemageGrammar(text);
  EXPECT_TRUE(HasLine(text, "@labellist {0} color=cyan"));
  EXPECT_TRUE(HasLine(text, "{3}    9.0000    1.0000    5.0000"));
  EXPECT_EQ(t.Logged().back(), "E 1 MAGE 0 0 0 \"" + t.dir / "l" + "\" 2 1.000 1 0");
}

TEST(KinemageExport, MultipleRelationsGroupsOnlyForRelationsWithLines) {
  ExportRun t;
  t.AddNetwork(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  Network& net = *t.p.nets.CurrentNetwork;
  net.mulnet = "*1* \"friend\" *2* \"none\" *3* \"ad{v}ice\"";
  AddLine(net, 1, 2, 1, 1, 1.0, true);
  AddLine(net, 2, 3, 1, 3, 1.0, false);
  AddLine(net, 3, 1, 1, 3, 1.0, true);
  ASSERT_TRUE(ExportKinemage(t.p, t.dir / "r.kin", 3, false, false, 1.0f, 1, 1, nullptr, nullptr, true, true, 2));
  const std::string text = ReadFile(t.dir / "r.kin");
  ExpectKinemageGrammar(text);
  const std::vector<KinGroup> g = Groups(text);
  EXPECT_EQ(Names(g), (std::vector<std::string>{"Complete", "1 friend", "3 ad&#123;v&#125;ice"}));
  EXPECT_EQ(g[0].lines, 3);
  EXPECT_EQ(g[1].lines, 1);
  EXPECT_EQ(g[2].lines, 2);
  EXPECT_EQ(g[2].points.size(), 3u);
  EXPECT_TRUE(HasLine(text, "@balllist {0} color=cyan radius= 0.20"));
  EXPECT_TRUE(HasLine(text, "@vectorlist {} color=  blue"));
  // No lines: the caption lines only.
  t.AddNetwork(2);
  ASSERT_TRUE(ExportKinemage(t.p, t.dir / "none.kin", 1, false, false, 1.0f, 1, 1, nullptr, nullptr, true, true, 2));
  ExpectKinemageGrammar(ReadFile(t.dir / "none.kin"));
  EXPECT_TRUE(Groups(ReadFile(t.dir / "none.kin")).empty());
}

TEST(KinemageExport, FramesStopAfter998) {
  ExportRun t;
  for (int k = 0; k < 1000; ++k) t.AddNetwork(2, {{0.1, 0.1}, {0.9, 0.9}});
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
  const std::string file = t.dir / "frames.kin";
  ASSERT_TRUE(ExportKinemage(t.p, file, 1, false, false, 1.0f, 1, 1, nullptr, nullptr, true, true, 1));
  const std::string text = ReadFile(file);
  EXPECT_EQ(ThreeDCount(text, "@kinemage "), 998);
  EXPECT_TRUE(HasLine(text, "@kinemage 998"));
  EXPECT_TRUE(HasLine(text, "Current network: 998. net (2)"));
  EXPECT_EQ(ThreeDCount(text, "@group {Complete}"), 998);
  // The drawing window has moved on once more; the macro line names the first frame's network.
  EXPECT_EQ(t.p.nets.CurrentNetwork->oznaka_tabele, 999);
  EXPECT_EQ(t.Logged().back(), "E 1 MAGE 0 0 0 \"" + file + "\" 1 1.000 1 1");
  ExpectKinemageGrammar(text);
}

// ---------------------------------------------------------------- all four

TEST(ThreeDExport, EachExportReplaysFromItsMacroLineToTheSameBytes) {
  struct Case {
    const char* item;
    std::vector<tk::Answer> answers;
    std::string file;
  };
  const Case cases[] = {
      {"VRML1", {tk::Answer::File("r")}, "r.wrl"},
      {"X3D1", {tk::Answer::File("r")}, "r.x3d"},
      {"MDL1", {tk::Answer::File("r"), tk::Answer::Typed("1.5")}, "r.mol"},
      {"CurrentNetwork1", {tk::Answer::File("r", 3), tk::Answer::Typed("-2"), tk::Answer::Typed("0.5")}, "r.kin"},
      {"Relations3", {tk::Answer::File("r", 2), tk::Answer::Typed("2")}, "r.kin"},
  };
  for (const Case& c : cases) {
    ExportRun t;
    t.AddNetwork(2, {{0.1, 0.1}, {0.9, 0.9}});
    KinNetwork(t);  // network 2, partition 1
    t.AddVector({1, 4, 9, 16});
    t.f().DrawWithVector = true;
    AddLine(*t.p.nets.CurrentNetwork, 4, 2, 1, 2, 1.0, false, " c Red");
    t.f().VectorValues1.SetChecked(true);
    for (const tk::Answer& a : c.answers) t.dialogs.Expect(a);
    t.f().Menu().Find(c.item)->Click();
    const std::vector<std::string> logged = t.Logged();
    ASSERT_EQ(logged.size(), 1u) << c.item;
    const std::string file = t.dir / c.file;
    const std::string first = ReadFile(file);
    ASSERT_FALSE(first.empty()) << c.item;
    std::filesystem::remove(file);
    // Other objects current and other drawing switches: the line sets the logged ones again.
    t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
    t.p.Vectors.CurrentVector = nullptr;
    t.f().DrawWithPartition = t.f().DrawWithVector = false;
    ASSERT_TRUE(ThreeDRunLine(t, logged[0])) << logged[0];
    EXPECT_EQ(ReadFile(file), first) << c.item;
    EXPECT_EQ(t.Logged().back(), logged[0]);
    // And the file stands the test of its kind.
    const std::string ext = c.file.substr(c.file.size() - 3);
    if (ext == "kin") ExpectKinemageGrammar(first);
    if (ext == "x3d" && HaveXmllint()) ExpectWellFormedXml(file);
    if ((ext == "wrl" || ext == "x3d") && HaveSceneReader()) EXPECT_EQ(ThreeDCount(ReadScene(file), "Anchor {"), 4);
    if (ext == "mol") {
      uint8_t format = 0;
      int rows = 0;
      ASSERT_TRUE(ReadNetworkFile(t.p, file, format, rows, true));
      EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 4);
      EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), 3u);
    }
  }
}

TEST(ThreeDExport, UnwritableTargetShowsTheMessageAndLogsNothing) {
  ExportRun t;
  KinNetwork(t);
  const std::string bad = t.dir / "no-such-dir/x";
  const clu1* c = t.p.Partitions.CurrentPartition;
  EXPECT_FALSE(ExportVrml(t.p, bad, false, false, 0.15f, 0.04f, "No", 1, true, true));
  EXPECT_FALSE(ExportX3d(t.p, bad, false, false, 0.15f, 0.04f, "No", 1, true, true));
  EXPECT_FALSE(ExportMdlMol(t.p, bad, false, 1.0f, true, true));
  EXPECT_FALSE(ExportKinemage(t.p, bad, 1, true, false, 1.0f, 1, 1, c, c, true, true, 0));
  // A name that a macro line could not carry is refused the same way.
  EXPECT_FALSE(ExportVrml(t.p, t.dir / "a\"b", false, false, 0.15f, 0.04f, "No", 1, true, true));
  EXPECT_EQ(t.Boxes(), (std::vector<std::string>{
                           "Warning: It is not possible to write to file " + bad + ".wrl",
                           "Warning: It is not possible to write to file " + bad + ".x3d",
                           "Warning: It is not possible to write to file " + bad + ".mol",
                           "Warning: It is not possible to write to file " + bad + ".kin",
                           "Warning: It is not possible to write to file " + t.dir / "a\"b.wrl",
                       }));
  EXPECT_TRUE(t.Logged().empty());
}

TEST(ThreeDExport, HostileLabelsBreakNoneOfTheFiles) {
  ExportRun t;
  t.AddNetwork(3, {{0.1, 0.2}, {0.5, 0.5}, {0.9, 0.7}});
  Network& net = *t.p.nets.CurrentNetwork;
  const std::string hostile = "q\"b'<&>{}\\ #x";
  t.V(1).id = hostile;
  t.V(2).id = "";
  t.V(3).id = "}{";
  t.V(1).opis = NewDescCell("ellipse URL \"http://a/?x='1'&y=<2>\" ic Re}d");
  net.vsebina = "1. " + hostile + " (3)";
  AddLine(net, 1, 2, 1, 1, 1.0, true, " l \"" + hostile + "\" c Bl{ue} lc Red");
  AddLine(net, 2, 3, 1, 1, 1.0, false, " c x}y");
  t.f().withLabels1.SetChecked(true);
  t.p.state.FontName = "Evil'/><x";
  ASSERT_TRUE(ExportVrml(t.p, t.dir / "h.wrl", false, false, 0.15f, 0.04f, "No", 1, true, true));
  ASSERT_TRUE(ExportX3d(t.p, t.dir / "h.x3d", false, false, 0.15f, 0.04f, "No", 1, true, true));
  ASSERT_TRUE(ExportMdlMol(t.p, t.dir / "h.mol", false, 1.0f, true, true));
  ASSERT_TRUE(ExportKinemage(t.p, t.dir / "h.kin", 1, false, false, 1.0f, 1, 1, nullptr, nullptr, true, true, 0));
  ASSERT_TRUE(ExportKinemage(t.p, t.dir / "hr.kin", 2, false, false, 1.0f, 1, 1, nullptr, nullptr, true, true, 2));
  ExpectKinemageGrammar(ReadFile(t.dir / "h.kin"));
  ExpectKinemageGrammar(ReadFile(t.dir / "hr.kin"));
  EXPECT_EQ(ReadFile(t.dir / "h.x3d").find("Evil"), std::string::npos);
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(t.p, t.dir / "h.mol", format, rows, true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 3);
  EXPECT_EQ(t.p.nets.CurrentNetwork->LineCount(), 2u);
  if (HaveXmllint()) ExpectWellFormedXml(t.dir / "h.x3d");
  if (!HaveSceneReader()) GTEST_SKIP() << "tovrmlx3d (Debian package view3dscene) is not installed";
  const std::string vrml = ReadScene(t.dir / "h.wrl");
  EXPECT_EQ(ThreeDCount(vrml, "WWWAnchor {"), 3);
  EXPECT_EQ(ThreeDCount(vrml, "Separator {"), 5);
  const std::string x3d = ReadScene(t.dir / "h.x3d");
  EXPECT_EQ(ThreeDCount(x3d, "Anchor {"), 4);
  EXPECT_EQ(ThreeDCount(x3d, "Text {"), 4);
}

}  // namespace
}  // namespace tulvo
