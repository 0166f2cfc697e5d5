// The SVG export of the drawing with its HTML page: the pieces (colours, names, safe texts and links),
// the head and background, the layered views with their legend rows, frames, the macro line and its
// replay, and xmllint and rsvg-convert as the independent judges of every SVG written.
#include <filesystem>
#include <regex>

#include "drawing/epsdef.h"
#include "export/svgexport.h"
#include "export_testing.h"
#include "macro/runner.h"
#include "model/network.h"

namespace tulvo {
namespace {

using testing::ExportRun;
using testing::FileLines;
using testing::HasLine;
using testing::ReadFile;
using testing::RunCommand;

// The probe runs through a shell with its output thrown away, and only exit status 0 counts. A
// command the shell cannot find ends with another status and so reads as absent.
bool HaveTool(const std::string& probe) { return RunCommand(probe + " >/dev/null 2>&1").status == 0; }

// xmllint and rsvg-convert on an SVG file: well-formed XML that renders.
void ExpectValidSvg(const std::string& file) {
  // Both probes are function statics: they run once, at the first SVG judged in the process, and
  // later calls reuse the answers. A missing tool skips its own check and does not fail the test.
  static const bool xmllint = HaveTool("xmllint --version");
  static const bool rsvg = HaveTool("rsvg-convert --version");
  if (xmllint) {
    // The single quotes let a path hold spaces, so the paths given here must hold no single quote
    // themselves.
    const auto r = RunCommand("xmllint --noout '" + file + "'");
    EXPECT_EQ(r.status, 0) << file << ": " << r.output;
  }
  if (rsvg) {
    // The rendered picture is left beside the SVG, so net.svg brings net.svg.png. Only the exit
    // status is judged; the picture itself is not compared with anything.
    const auto r = RunCommand("rsvg-convert -o '" + file + ".png' '" + file + "'");
    EXPECT_EQ(r.status, 0) << file << ": " << r.output;
  }
  if (!xmllint || !rsvg) std::fprintf(stderr, "note: xmllint or rsvg-convert missing, SVG checks skipped\n");
}

struct SvgRun : ExportRun {
  // A square page of 500 turns layout coordinates into round numbers that the tests write out as
  // literals: 0.2 becomes 100.00 and 0.3 becomes 150.00. Another size here would break those
  // expectations.
  SvgRun() {
    f().SetWidth(500);
    f().SetHeight(500);
  }
  // Exports the current network as the SVG items do, with the drawing window's state; the partitions are
  // the current one when the drawing shows partitions.
  bool Svg(const std::string& name, int kind, int option = 0) {
    TForm8& d = f();
    const clu1* c = d.DrawWithPartition ? p.Partitions.CurrentPartition : nullptr;
    // No3 wins over withLabels1, which gives 1; with neither checked the value is 2. A test that
    // wants labels through this method therefore has to check withLabels1 and also uncheck No3.
    const int marking = d.No3.Checked() ? 0 : d.withLabels1.Checked() ? 1 : 2;
    const bool ok = ExportEpsSvgDrawing(p, kind, option, d.DrawWithPartition, d.DrawWithVector,
                                        d.SelectedGroup1.Checked(), d.MarkVerticesUsing, dir / name, 1, d.Width(), d.Height(),
                                        d.Arcs1.Checked(), d.Edges2.Checked(), marking, d.SizeofVertices / 10, c, c);
    // The test is whether the file exists, not whether the export returned true: a line-value view
    // without class boundaries returns false and still writes an SVG, which must be valid too.
    if (std::filesystem::exists(dir / name)) ExpectValidSvg(dir / name);
    return ok;
  }
  std::string Html(const std::string& svgName) { return ReadFile(dir / HtmlFileName(svgName)); }
  std::string Svgf(const std::string& name) { return ReadFile(dir / name); }
};

// The legend texts of the HTML checkbox rows, in order.
std::vector<std::string> Rows(const std::string& html) {
  std::vector<std::string> out;
  // The raw string needs the delimiter "re" because the pattern itself holds a closing parenthesis
  // followed by a quote, which would end a plain raw string early. Group 1 is the row text as
  // written in the page, still escaped, so a relation named <boss> comes back as &lt;boss&gt;.
  static const std::regex row(R"re(<INPUT TYPE="checkbox" VALUE="" ONCLICK="hilite_elem\(this,[^)]*\)">(.*)</TD></tr>)re");
  for (const std::string& l : FileLines(html)) {
    std::smatch m;
    if (std::regex_search(l, m, row)) out.push_back(m[1]);
  }
  return out;
}

// The text of layer group id (up to its closing tag at the same depth).
std::string Group(const std::string& svg, const std::string& id) {
  // Only a group whose first and sole attribute is the id matches. The numbered layers "0", "1"
  // and the controls layers such as "c3" are written so; TulvoNet and TulvoBack start with another
  // attribute and are not found.
  const std::string open = "<g id=\"" + id + "\">";
  size_t at = svg.find(open);
  if (at == std::string::npos) return {};
  // The scan starts at the group's own opening tag, so the first step takes the depth from 0 to 1.
  // With one group nested inside, the depth runs 1, 2, 1, 0, and the text returned ends just after
  // the closing tag that brings 0.
  size_t depth = 0, pos = at;
  while (pos < svg.size()) {
    const size_t o = svg.find("<g", pos), c = svg.find("</g>", pos);
    if (c == std::string::npos) break;
    if (o != std::string::npos && o < c) {
      ++depth;
      pos = o + 2;
    } else {
      --depth;
      pos = c + 4;
      if (depth == 0) return svg.substr(at, pos - at);
    }
  }
  // A group that is missing or never closed gives the empty text, so a check that some piece is
  // absent from the group holds in that case as well.
  return {};
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  // The search moves on by one character after each hit, so overlapping matches count separately.
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// ---------------------------------------------------------------- pieces

TEST(SvgPieces, ColoursHalvedAndShaded) {
  EXPECT_EQ(DarkerSvgRgb("White"), "rgb(128,128,128)");
  // Halves round to the even neighbour: 1, 3 and 5 halve to 0.5, 1.5 and 2.5 and give 0, 2 and 2,
  // just as 127.5 gives 128 for White. Rounding halves up would give 1, 2 and 3.
  EXPECT_EQ(DarkerSvgRgb("RGB010305"), "rgb(0,2,2)");
  // Class c of 0..n keeps (c+1)/(n+1) of the distance from white. For class 0 of 0..3 on black
  // that is 255 - round(63.75) = 191; the highest class keeps the colour unchanged.
  EXPECT_EQ(ShadeLineColor("rgb(0,0,0)", 0, 3), "rgb(191,191,191)");
  EXPECT_EQ(ShadeLineColor("rgb(0,0,0)", 3, 3), "rgb(0,0,0)");
  EXPECT_EQ(SvgRgb("No", 0), "rgb(255,255,255)");
  // The second argument is the fallback for a name that is no colour. "No" does not use it: it
  // gives white even with a fallback of 0.
  EXPECT_EQ(SvgRgb("NotAColour", 0x7F7F7F), "rgb(127,127,127)");
}

TEST(SvgPieces, FileNamesOfTheDialogFramesAndPages) {
  struct Case {
    std::string in, out;
  } names[] = {{"net.htm", "net.svg"}, {"net", "net.svg"}, {"net.html", "net.html.svg"}, {"a/net.svg", "a/net.svg"}};
  // Only ".htm" is exchanged for ".svg". A name ending in ".html" gets ".svg" appended, and one
  // that already ends in ".svg" stays as it is.
  for (const Case& c : names) EXPECT_EQ(SvgDialogFileName(c.in), c.out) << c.in;
  EXPECT_EQ(SvgFrameFileName("/d/frames.svg", 1), "/d/frames001.svg");
  EXPECT_EQ(SvgFrameFileName("/d/frames.svg", 45), "/d/frames045.svg");
  EXPECT_EQ(HtmlFileName("/d/x.y/net.svg"), "/d/x.y/net.htm");
  // The dot in the directory x.y is not taken for the start of an extension, so the page name is
  // appended to the whole path. The next case shows that only ".svg" is replaced.
  EXPECT_EQ(HtmlFileName("/d/x.y/net"), "/d/x.y/net.htm");
  EXPECT_EQ(HtmlFileName("/d/net.htm"), "/d/net.htm.htm");
  EXPECT_EQ(SvgFrameNumber("/d/net.svg"), 0);
  EXPECT_EQ(SvgFrameNumber("/d/net007.svg"), 7);
  // The frame name comes back without its directory, since it is used as a relative link between
  // pages lying side by side.
  EXPECT_EQ(HtmlFrameName("/d/net007.svg", 6), "net006.htm");
  EXPECT_EQ(HtmlFrameName("/d/net007.svg", 8), "net008.htm");
}

TEST(SvgPieces, DataTextsAreEscapedAndLinksFiltered) {
  EXPECT_EQ(SvgText("<b>&\"'"), "&lt;b&gt;&#38;&quot;&#39;");
  EXPECT_EQ(SvgText("caf\xC3\xA9"), "caf&#233;");
  EXPECT_EQ(SvgText("\xE9t\xE9"), "&#233;t&#233;");  // Latin-1 bytes that are no UTF-8
  // XML 1.0 does not allow the character 0x01 even as a reference, so it becomes a blank. The
  // literal is split because "\x01b" would be read as one longer hex escape.
  EXPECT_EQ(SvgText("a\x01" "b"), "a b");
  // An XML comment may neither contain two hyphens in a row nor end in one, so a blank follows
  // each hyphen that would break this rule.
  EXPECT_EQ(SvgCommentText("a--b-"), "a- -b- ");
  struct Case {
    std::string token, link;
  } links[] = {{"\"http://x.org/a?b=1&c\"", "http://x.org/a?b=1&c"},
               {"\"https://x.org\"", "https://x.org"},
               {"\"mailto:a@b.c\"", "mailto:a@b.c"},
               {"page.htm", "page.htm"},
               {"\"dir/a:b.htm\"", "dir/a:b.htm"},
               {"javascript:alert(1)", ""},
               {"\"JavaScript:alert(1)\"", ""},
               {"data:text/html,x", ""},
               {"", ""},
               {"\"\"", ""}};
  // The surrounding quotes are dropped, and an address with a scheme passes only for the schemes
  // in the first three cases; letter case does not help a refused one. A colon after a slash, as
  // in dir/a:b.htm, belongs to the path and starts no scheme. The empty result means that no link
  // is to be written.
  for (const Case& c : links) EXPECT_EQ(SafeSvgLink(c.token), c.link) << c.token;
  EXPECT_EQ(SvgGradientId("Red"), "Red");
  EXPECT_EQ(SvgGradientId("RGB(1,0,0)"), "RGB1_2C0_2C0");
  // Characters unfit for an id are coded and not merely dropped, as the comma became _2C above.
  // Two colour names that differ only in such a character must not end up sharing one gradient.
  EXPECT_NE(SvgGradientId("a\"b"), SvgGradientId("a'b"));
  EXPECT_EQ(SvgFontFamily("Times New Roman"), "Times New Roman");
  // The font name goes into a style attribute, where a semicolon would start a new property. Such
  // a name is replaced as a whole by Helvetica.
  EXPECT_EQ(SvgFontFamily("x;fill:red"), "Helvetica");
}

// ---------------------------------------------------------------- the document

// Two vertices and an arc between them, at layout (0.2, 0.3) and (0.8, 0.7).
void Pair(ExportRun& t) {
  t.AddNetwork(2, {{0.2, 0.3}, {0.8, 0.7}});
  // The last flag picks the kind of line: false writes an arc, true an edge. The two numbers
  // before it are the relation number and the line value.
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, false);
}

TEST(SvgDocument, HeadLayersAndGeneralView) {
  SvgRun t;
  Pair(t);
  t.p.nets.CurrentNetwork->vsebina = "1. <net> & co (2)";
  ASSERT_TRUE(t.Svg("net.svg", 1));
  const std::string svg = t.Svgf("net.svg");
  const auto lines = FileLines(svg);
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_EQ(lines[1], "<!-- Title: 1. &lt;net&gt; &#38; co (2) -->");
  // Calling rfind with position 0 looks only at the start of the line, so comparing it with 0 is a
  // test for a prefix. The other tests use the same form.
  EXPECT_EQ(lines[4].rfind("<svg xml:space=\"preserve\" viewBox=\"0 0 500 500\"", 0), 0u);
  // Every line ends with CR LF, and all defaults "No": no background layer.
  EXPECT_EQ(Count(svg, "\n"), Count(svg, "\r\n"));
  EXPECT_EQ(svg.find("TulvoBack"), std::string::npos);
  EXPECT_TRUE(HasLine(svg, "<g inkscape:groupmode=\"layer\" id=\"TulvoNet\" inkscape:label=\"TulvoNetwork\">"));
  // The arc from (100, 150) to (400, 350) comes before the vertices; page y grows downwards.
  EXPECT_TRUE(HasLine(svg, "<!-- Arc:     1    2 -->"));
  // SVG paints elements in document order, so lines written before the vertices end up beneath
  // them.
  EXPECT_LT(svg.find("<!-- Arc:"), svg.find("<!-- Vertex:     1 -->"));
  EXPECT_NE(svg.find("cx=\"100.00\" cy=\"150.00\""), std::string::npos);
  EXPECT_NE(svg.find("cx=\"400.00\" cy=\"350.00\""), std::string::npos);
  EXPECT_EQ(lines[lines.size() - 2], "</g>         <!-- Layer Network -->");
  EXPECT_EQ(lines.back(), "</svg>");
  // The page: the title escaped, the picture embedded by its name, no script and no frame row.
  const std::string html = t.Html("net.svg");
  EXPECT_TRUE(HasLine(html, "  <TITLE>1. &lt;net&gt; &#38; co (2)</TITLE>"));
  EXPECT_TRUE(HasLine(html, "  <EMBED SRC=\"net.svg\" NAME=\"network\""));
  EXPECT_TRUE(HasLine(html, "   HEIGHT=\"500.00\" WIDTH=\"500.00\""));
  EXPECT_EQ(html.find("SCRIPT"), std::string::npos);
  EXPECT_EQ(html.find("&nbsp;"), std::string::npos);
  EXPECT_EQ(FileLines(html).back(), "</HTML>");
  // The logged line names the network by its number, then the partition and the other objects,
  // with 0 for none. After the file name come the kind and the option, here 1 and 0.
  EXPECT_EQ(t.Logged().back(), "E 1 SVG 0 0 0 0 0 \"" + (t.dir / "net.svg") + "\" 1 0");
}

TEST(SvgDocument, BackgroundCases) {
  struct Case {
    int gradient;
    std::string c1, c2, c3, border;
    std::vector<std::string> expected;
  } cases[] = {
      // A gradient without "Bckg. Color 2" falls back to the plain rectangle.
      {2, "Yellow", "No", "No", "No",
       {"<g inkscape:groupmode=\"layer\" id=\"TulvoBack\" inkscape:label=\"TulvoBackground\">",
        "<rect width=\"500\" height=\"500\" style=\"fill:rgb(255,255,0);stroke:rgb(255,255,255);\" />",
        "</g>    <!-- Layer Background -->"}},
      {1, "Red", "Blue", "No", "Unknown",
       {"<defs>",
        "  <linearGradient id=\"MyGradient\" x1=\"0%\" x2=\"0%\" y1=\"0%\" y2=\"100%\" "
        "gradientUnits=\"objectBoundingBox\">",
        "   <stop offset=\"0%\" style=\"stop-color:rgb(255,0,0)\"/>",
        "   <stop offset=\"100%\" style=\"stop-color:rgb(0,0,255)\"/>", " </linearGradient>", "</defs>",
        "<g inkscape:groupmode=\"layer\" id=\"TulvoBack\" inkscape:label=\"TulvoBackground\">",
        "<rect style=\"fill:url(#MyGradient);stroke:rgb(127,127,127)\" width=\"500\" height=\"500\"/>",
        "</g>      <!-- Layer Background -->"}},
  };
  for (const Case& c : cases) {
    SvgRun t;
    Pair(t);
    TForm10& w = t.w();
    w.Gradients.SetItemIndex(c.gradient);
    w.Edit6.SetText(c.c1);
    w.bck_col1.SetText(c.c2);
    w.bck_col2.SetText(c.c3);
    // The two border values take different ways through the colour lookup: "No" gives the white
    // stroke of the first case, while the unknown name falls back to the grey 127 of the second.
    w.Edit7.SetText(c.border);
    ASSERT_TRUE(t.Svg("bg.svg", 1));
    const auto lines = FileLines(t.Svgf("bg.svg"));
    auto at = std::find(lines.begin(), lines.end(), c.expected[0]);
    ASSERT_NE(at, lines.end()) << c.c1;
    // The found block is compared line by line with the expected one. The length is cut to what
    // the file still holds, so a file that ends early shows up as a difference and not as a read
    // past the end.
    EXPECT_EQ(std::vector<std::string>(at, at + long(std::min<size_t>(c.expected.size(), size_t(lines.end() - at)))),
              c.expected);
    if (c.gradient == 2) EXPECT_EQ(t.Svgf("bg.svg").find("<defs>"), std::string::npos);
  }
}

TEST(SvgDocument, GradientsOnceForEachInteriorColourInVertexOrder) {
  SvgRun t;
  t.AddNetwork(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  const std::string colours[] = {"ellipse ic Red", "ellipse ic Red", "ellipse ic Blue"};
  for (int v = 1; v <= 3; ++v) t.V(v).opis = NewDescCell(colours[v - 1]);
  t.w().effect3d.SetChecked(true);
  ASSERT_TRUE(t.Svg("g.svg", 1));
  const std::string svg = t.Svgf("g.svg");
  // Vertices 1 and 2 share Red and must share one definition, since an id may occur only once in a
  // document. The third vertex adds Blue, which makes two.
  EXPECT_EQ(Count(svg, "<radialGradient"), 2u);
  const size_t red = svg.find("<radialGradient id=\"Red\""), blue = svg.find("<radialGradient id=\"Blue\"");
  ASSERT_NE(red, std::string::npos);
  ASSERT_NE(blue, std::string::npos);
  EXPECT_LT(red, blue);
  // Red is light (its red channel above 0.3): its own colour fading to half; Blue likewise.
  EXPECT_NE(svg.find("  <stop offset=\"1\" style=\"stop-color:rgb(128,0,0)\"/>"), std::string::npos);
  EXPECT_NE(svg.find("fill:url(#Red)"), std::string::npos);
}

TEST(SvgDocument, HostileLabelsAndLinksStayData) {
  SvgRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}});
  Network& net = *t.p.nets.CurrentNetwork;
  t.V(1).id = "<b>&\"'";
  t.V(1).opis = NewDescCell("ellipse URL javascript:alert(1)");
  t.V(2).id = "caf\xC3\xA9 --";
  // The description holds a backslash and a quote inside the quoted address, so the address does
  // not end there but runs on to the 2. The expected link keeps the backslash and escapes the
  // quote and the ampersand.
  t.V(2).opis = NewDescCell("box URL \"http://x.org/?a=1&b=\\\"2\" phi 30");
  t.V(3).opis = NewDescCell("ellipse URL");
  AddLine(net, 1, 2, 1, 1, 1.0, true, "L \"</text><script>\" FONT x;fill:red");
  // This title is written into an XML comment, which an unchanged "-->" would close early, as well
  // as into the page.
  net.vsebina = "1. --> <!-- (3)";
  t.f().withLabels1.SetChecked(true);
  t.f().No3.SetChecked(false);
  ASSERT_TRUE(t.Svg("h.svg", 2));
  const std::string svg = t.Svgf("h.svg");
  EXPECT_EQ(svg.find("javascript"), std::string::npos);
  EXPECT_EQ(svg.find("<script>"), std::string::npos);
  EXPECT_EQ(svg.find("x;fill:red"), std::string::npos);
  EXPECT_NE(svg.find("&lt;b&gt;&#38;&quot;&#39;</text>"), std::string::npos);
  // Two hyphens are harmless in element text, so a label keeps them; they are split only inside
  // comments.
  EXPECT_NE(svg.find("caf&#233; --</text>"), std::string::npos);
  // Only vertex 2 is a link (in the shapes and in the labels); a URL word without address writes none.
  EXPECT_EQ(Count(svg, "<a xlink:href=\"http://x.org/?a=1&#38;b=\\&quot;2\">"), 2u);
  EXPECT_EQ(Count(svg, "<a xlink:href="), 2u);
  EXPECT_EQ(Count(svg, "</a>"), 2u);
  for (const std::string& l : FileLines(t.Html("h.svg"))) EXPECT_EQ(l.find("<script>"), std::string::npos) << l;
}

TEST(SvgDocument, ShapesAndArrowOrder) {
  SvgRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}});
  Network& net = *t.p.nets.CurrentNetwork;
  t.V(1).opis = NewDescCell("box");
  t.V(2).opis = NewDescCell("box phi 90");
  t.V(3).opis = NewDescCell("cross");
  AddLine(net, 1, 2, 1, 1, 1.0, false, "AP 0.5");
  AddLine(net, 2, 3, 1, 1, 1.0, false);
  ASSERT_TRUE(t.Svg("s.svg", 1));
  const auto lines = FileLines(t.Svgf("s.svg"));
  // Gives the index of the first line, from the given one on, that starts with the text, or
  // lines.size() when there is none.
  auto find = [&](const std::string& start, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return i;
    return lines.size();
  };
  // Arc 1-2 with its arrow in the middle: line first, then the arrowhead; arc 2-3: arrowhead first.
  const size_t a1 = find("<!-- Arc:     1    2 -->"), a2 = find("<!-- Arc:     2    3 -->");
  EXPECT_EQ(lines[a1 + 1].rfind("<line ", 0), 0u);
  EXPECT_EQ(lines[a1 + 2].rfind("<g transform=\"translate(", 0), 0u);
  EXPECT_EQ(lines[a2 + 1].rfind("<g transform=\"translate(", 0), 0u);
  // The arrowhead group fills the four lines after the comment, which makes the line itself the
  // fifth.
  EXPECT_EQ(lines[a2 + 5].rfind("<line ", 0), 0u);
  // A box in one translate group; rotated in a second; a cross is an ellipse without groups.
  const size_t v1 = find("<!-- Vertex:     1 -->"), v2 = find("<!-- Vertex:     2 -->"), v3 = find("<!-- Vertex:     3 -->");
  EXPECT_EQ(lines[v1 + 1], "<g transform=\"translate(100.00 100.00)\">");
  EXPECT_EQ(lines[v1 + 2].rfind("<path d=\"M -", 0), 0u);
  EXPECT_EQ(lines[v1 + 3], "</g>");
  // The sign of phi is turned round because page y grows downwards: a positive SVG angle turns
  // clockwise, so phi 90 is written as -90.
  EXPECT_EQ(lines[v2 + 2], "<g transform=\"rotate(-90.00)\">");
  EXPECT_EQ(lines[v3 + 1].rfind("<ellipse cx=\"250.00\" cy=\"400.00\"", 0), 0u);
}

TEST(SvgDocument, VertexLabelsAndClassNumbers) {
  SvgRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.6, 0.6}, {0.8, 0.2}});
  // The label holds a backslash and the letter n as two characters, not a line feed. The export
  // splits the label there into two text elements.
  t.V(1).id = "a\\nb";
  t.V(1).opis = NewDescCell("ellipse lr 0");
  t.AddPartition({4, 1, 1});
  t.f().DrawWithPartition = true;
  t.f().PartitionClasses1.SetChecked(true);
  t.f().MarkVerticesUsing = 1;
  ASSERT_TRUE(t.Svg("l.svg", 1));
  const std::string svg = t.Svgf("l.svg");
  const std::string style = "style=\"font-family:MS Sans Serif;font-size:15px;fill:";
  // Radius 0: centred and lowered by a third of the font size; the second piece one font size further.
  EXPECT_TRUE(HasLine(svg, "<text x=\"100.00\" y=\"105.00\" " + style + "rgb(0,0,0);text-anchor:middle;\">a</text>"));
  EXPECT_TRUE(HasLine(svg, "<text x=\"100.00\" y=\"120.00\" " + style + "rgb(0,0,0);text-anchor:middle;\">b</text>"));
  // Class 4 has a dark table colour (Blue): its number in white; class 1 in the label colour.
  EXPECT_TRUE(HasLine(svg, "<text x=\"100.00\" y=\"105.00\" " + style + "rgb(255,255,255);text-anchor:middle;\">4</text>"));
  EXPECT_TRUE(HasLine(svg, "<text x=\"300.00\" y=\"305.00\" " + style + "rgb(0,0,0);text-anchor:middle;\">1</text>"));
  // A label beside its vertex has no text-anchor.
  EXPECT_NE(svg.find("fill:rgb(0,0,0)\">v2</text>"), std::string::npos);
  // Class 0 of the font-size partition: no label and no class number, the shape stays.
  t.AddPartition({1, 0, 1});
  // A newly added partition becomes the current one, so it is handed over as the third partition
  // first and the older one is made current again after that. In the other order both places would
  // hold the older partition.
  t.p.Partitions.ThirdPartition = t.p.Partitions.CurrentPartition;
  t.p.Partitions.CurrentPartition = t.p.Partitions.PartitionList;
  t.f().UseThirdPartitionforFontSize1.SetChecked(true);
  ASSERT_TRUE(t.Svg("l.svg", 1));
  const std::string third = t.Svgf("l.svg");
  EXPECT_EQ(third.find(">v2</text>"), std::string::npos);
  // The ellipse must stand on the line right after the vertex comment, which shows that class 0
  // takes away the texts but not the shape.
  EXPECT_NE(third.find("<!-- Vertex:     2 -->\r\n<ellipse cx=\"300.00\" cy=\"300.00\""), std::string::npos);
  EXPECT_NE(third.find(">v3</text>"), std::string::npos);
}

// ---------------------------------------------------------------- layered views

TEST(SvgLayers, PartitionClassesRows) {
  struct Case {
    bool between;
    std::vector<std::string> rows;
  } cases[] = {{true, {"Lines among clusters", "1", "2"}}, {false, {"1", "2"}}};
  // Without a line between the clusters the row for such lines drops out and the class layers move
  // down by one.
  for (const Case& c : cases) {
    SvgRun t;
    t.AddNetwork(4, {{0.1, 0.1}, {0.3, 0.3}, {0.6, 0.6}, {0.9, 0.9}});
    Network& net = *t.p.nets.CurrentNetwork;
    AddLine(net, 1, 2, 1, 1, 1.0, true);
    AddLine(net, 3, 4, 1, 1, 1.0, true);
    if (c.between) AddLine(net, 2, 3, 1, 1, 1.0, true);
    t.AddPartition({1, 1, 2, 2});
    t.f().DrawWithPartition = true;
    ASSERT_TRUE(t.Svg("p.svg", 3));
    EXPECT_EQ(Rows(t.Html("p.svg")), c.rows);
    const std::string svg = t.Svgf("p.svg");
    // HTML-checkbox mode: plain numbered groups, no legend in the SVG.
    EXPECT_EQ(svg.find("visibility"), std::string::npos);
    // Layer ids count the rows from 0, so the last row has the id size - 1: "2" with the extra row
    // and "1" without it. Both times it is class 2 with the vertices 3 and 4 and the edge between
    // them.
    const std::string last = Group(svg, IntToText(int(c.rows.size()) - 1));
    EXPECT_EQ(Count(last, "<!-- Vertex:"), 2u);
    EXPECT_EQ(Count(last, "<!-- Edge:"), 1u);
    if (c.between) EXPECT_EQ(Count(Group(svg, "0"), "<!-- Edge:     2    3 -->"), 1u);
  }
}

TEST(SvgLayers, ControlsModeButtonsAndMissingClassLast) {
  SvgRun t;
  t.AddNetwork(4, {{0.1, 0.1}, {0.3, 0.3}, {0.6, 0.6}, {0.9, 0.9}});
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, true);
  t.AddPartition({1, 2, 999999998, 999999999});
  t.f().DrawWithPartition = true;
  // Tag 2 selects the SVG with its own controls in place of the page with checkboxes. It is the
  // filter index that the save dialog leaves there.
  t.f().SVG1.Tag = 2;
  ASSERT_TRUE(t.Svg("c.svg", 3));
  // Rows: lines among clusters, 1, 2, the missing class as 3; the class 999999999 has no layer.
  EXPECT_EQ(Rows(t.Html("c.svg")), (std::vector<std::string>{"Lines among clusters", "1", "2", "3"}));
  const std::string svg = t.Svgf("c.svg");
  EXPECT_TRUE(HasLine(svg, "  <ellipse style=\"fill:rgb(102,0,0);stroke:rgb(102,0,0);stroke-width:0.00\" rx=\"5\" "
                           "ry=\"5\" cx=\"6\" cy=\"10\"/>"));
  EXPECT_TRUE(HasLine(svg, "<text style=\"font-size:10;font-style:normal;\" xml:space=\"preserve\" x=\"16\" "
                           "y=\"53\"><tspan>3</tspan></text>"));
  EXPECT_NE(Group(svg, "c3").find("<!-- Vertex:     3 -->"), std::string::npos);
  EXPECT_EQ(svg.find("<!-- Vertex:     4 -->"), std::string::npos);
  EXPECT_NE(t.Html("c.svg").find("hilite_elem(this,'c3')"), std::string::npos);
  // The partition is as before.
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p[3], 999999998);
}

TEST(SvgLayers, NestedAndSemiLines) {
  for (int kind : {4, 5}) {
    SvgRun t;
    t.AddNetwork(2, {{0.1, 0.1}, {0.9, 0.5}});
    AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 1.0, false);
    t.AddPartition({2, 5});
    t.f().DrawWithPartition = true;
    ASSERT_TRUE(t.Svg("n.svg", kind));
    // The rows show the class numbers 2 and 5, but the layers are numbered by position: class 2 is
    // group "0" and class 5 is group "1". Classes without vertices get neither a row nor a layer.
    EXPECT_EQ(Rows(t.Html("n.svg")), (std::vector<std::string>{"2", "5"}));
    const std::string svg = t.Svgf("n.svg");
    const std::string html = t.Html("n.svg");
    if (kind == 4) {
      // In the nested view the arc between the classes 2 and 5 is written once, in the layer of
      // the lower class. Only this view's page carries the loop that starts at element_name+1.
      EXPECT_EQ(Count(svg, "<!-- Arc:"), 1u);
      EXPECT_NE(Group(svg, "0").find("<!-- Arc:"), std::string::npos);
      EXPECT_NE(html.find("   for (var i = element_name+1;  i < document.hilite_form.elements.length;  i++)"),
                std::string::npos);
    } else {
      // A half line in both layers: from vertex 1 (50, 50) to the middle (250, 150), and from the middle on.
      EXPECT_EQ(Count(svg, "<!-- Arc:"), 2u);
      EXPECT_NE(Group(svg, "0").find("<line x1=\"50.00\" y1=\"50.00\" x2=\"250.00\" y2=\"150.00\""),
                std::string::npos);
      // Vertex 2 lies at (450, 250), so the middle is ((50 + 450) / 2, (50 + 250) / 2) = (250,
      // 150). The second half must start exactly where the first one ends.
      EXPECT_NE(Group(svg, "1").find("<line x1=\"250.00\" y1=\"150.00\""), std::string::npos);
      EXPECT_EQ(html.find("element_name+1"), std::string::npos);
    }
  }
}

TEST(SvgLayers, LineValueClassesAndVertexPlaces) {
  // Values 1, 2, 3 split by "#3" at 1 and 2; vertex 2 has lines of the classes 0 and 2.
  for (int kind : {6, 7}) {
    SvgRun t;
    t.AddNetwork(4, {{0.1, 0.1}, {0.4, 0.4}, {0.7, 0.7}, {0.9, 0.1}});
    Network& net = *t.p.nets.CurrentNetwork;
    AddLine(net, 1, 2, 1, 1, 1.0, true);
    AddLine(net, 2, 3, 1, 1, 3.0, true);
    AddLine(net, 3, 4, 1, 1, 2.0, true);
    // The answer has to be queued before the export, which asks for the class boundaries while it
    // runs.
    t.dialogs.Expect(tk::Answer::Typed("#3"));
    ASSERT_TRUE(t.Svg("v.svg", kind, 1));
    EXPECT_EQ(Rows(t.Html("v.svg")), (std::vector<std::string>{"(...1.00]", "(1.00...2.00]", "(2.00...)"}));
    const std::string svg = t.Svgf("v.svg");
    const std::string v2 = "<!-- Vertex:     2 -->";
    // Kind 6 places a vertex once, in the highest class among its lines: class 2 for vertex 2,
    // from the edge of value 3. Kind 7 repeats it in each class where it has a line, so it appears
    // in the groups "0" and "2".
    EXPECT_EQ(Group(svg, "0").find(v2) != std::string::npos, kind == 7);
    EXPECT_NE(Group(svg, "2").find(v2), std::string::npos);
    EXPECT_EQ(Count(svg, v2), kind == 7 ? 2u : 1u);
    for (LineRef e = 1; e < net.PoolSize(); ++e) EXPECT_EQ(net.line(e).k, 1);
  }
  // Without class boundaries (all values equal): an empty picture, no page.
  SvgRun t;
  t.AddNetwork(2);
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 4.0, true);
  EXPECT_FALSE(t.Svg("e.svg", 7, 1));
  EXPECT_FALSE(std::filesystem::exists(t.dir / "e.htm"));
  const auto lines = FileLines(t.Svgf("e.svg"));
  ASSERT_GE(lines.size(), 3u);
  // The opening of the network layer is the third line from the end and </svg> the last, which
  // leaves a single line between them and thus no room for shapes.
  EXPECT_EQ(lines[lines.size() - 3],
            "<g inkscape:groupmode=\"layer\" id=\"TulvoNet\" inkscape:label=\"TulvoNetwork\">");
  EXPECT_EQ(lines.back(), "</svg>");
}

TEST(SvgLayers, LineValueOptionsWidenAndShade) {
  SvgRun t;
  t.AddNetwork(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 1, 2, 1, 1, 1.0, true);
  AddLine(net, 2, 3, 1, 1, 2.0, true);
  // The boundary 1.5 separates the two edges: value 1 falls into class 0 and value 2 into class 1.
  t.dialogs.Expect(tk::Answer::Typed("1.5"));
  // Option 5: grey shading and widths by class; edges are Blue (0,0,255) of width 2 by default.
  ASSERT_TRUE(t.Svg("o.svg", 7, 5));
  const std::string svg = t.Svgf("o.svg");
  // Class 0 of 0..1: channels 255 - round(0.5 * (255 - x)), 127.5 rounding to 128: rgb(127,127,255), width
  // 2; class 1 keeps the colour, width 4.
  EXPECT_NE(Group(svg, "0").find("stroke-width:2.00;stroke:rgb(127,127,255)"), std::string::npos);
  EXPECT_NE(Group(svg, "1").find("stroke-width:4.00;stroke:rgb(0,0,255)"), std::string::npos);
}

TEST(SvgLayers, RelationsHighestFirstAndVerticesOutside) {
  SvgRun t;
  t.AddNetwork(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  Network& net = *t.p.nets.CurrentNetwork;
  // Each relation is given as its number between asterisks, followed by its quoted name. Relation
  // 2 is not named and has no lines, so no row is expected for it.
  net.mulnet = "*1* \"friend\" *3* \"<boss>\"";
  AddLine(net, 1, 2, 1, 1, 1.0, true);
  AddLine(net, 2, 3, 1, 3, 1.0, true);
  ASSERT_TRUE(t.Svg("r.svg", 8, 1));
  EXPECT_EQ(Rows(t.Html("r.svg")), (std::vector<std::string>{"3 &lt;boss&gt;", "1 friend"}));
  const std::string svg = t.Svgf("r.svg");
  EXPECT_NE(Group(svg, "0").find("<!-- Edge:     2    3 -->"), std::string::npos);
  // This finds the last closing tag before vertex 1, so a layer has ended by then. Had none been
  // found, the result would be npos, the largest value, and the check would fail.
  EXPECT_LT(svg.rfind("</g>", svg.find("<!-- Vertex:     1 -->")), svg.find("<!-- Vertex:     1 -->"));
  EXPECT_EQ(Group(svg, "0").find("<!-- Vertex:"), std::string::npos);
  EXPECT_EQ(Group(svg, "1").find("<!-- Vertex:"), std::string::npos);
}

TEST(SvgLayers, LineAttributesCarryAsAWalkOfAllLinesWould) {
  // A colour word holds for the following lines of a pass: the class-2 line after the red class-1 line
  // is red, the one before it keeps the default Blue.
  SvgRun t;
  t.AddNetwork(6, {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4}, {0.5, 0.5}, {0.6, 0.6}});
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 3, 4, 1, 1, 1.0, true);
  // This edge belongs to the layer of class 1, yet its colour must reach the edge 5-6 in the other
  // layer. That works only if the pass for class 2 also reads the attributes of lines it does not
  // draw.
  AddLine(net, 1, 2, 1, 1, 1.0, true, "C Red");
  AddLine(net, 5, 6, 1, 1, 1.0, true);
  t.AddPartition({1, 1, 2, 2, 2, 2});
  t.f().DrawWithPartition = true;
  ASSERT_TRUE(t.Svg("a.svg", 4));
  const std::string two = Group(t.Svgf("a.svg"), "1");
  const size_t first = two.find("<!-- Edge:     3    4 -->"), second = two.find("<!-- Edge:     5    6 -->");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(two.find("stroke:rgb(0,0,255)", first), std::string::npos);
  // A blue stroke found before the second edge begins can only belong to the edge 3-4; without
  // this bound a later match would satisfy the check too.
  EXPECT_LT(two.find("stroke:rgb(0,0,255)", first), second);
  EXPECT_NE(two.find("stroke:rgb(255,0,0)", second), std::string::npos);
}

TEST(SvgLayers, LabelsArcsEdgesLayers) {
  SvgRun t;
  t.AddNetwork(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  Network& net = *t.p.nets.CurrentNetwork;
  // Only the arc has a label, so the rows include one for arc labels and none for edge labels.
  AddLine(net, 1, 2, 1, 1, 1.0, false, "L ab");
  AddLine(net, 2, 3, 1, 1, 1.0, true);
  t.f().withLabels1.SetChecked(true);
  t.f().No3.SetChecked(false);
  ASSERT_TRUE(t.Svg("k.svg", 2));
  EXPECT_EQ(Rows(t.Html("k.svg")), (std::vector<std::string>{"ArcsLabels", "Arcs", "Edges", "VerticesLabels"}));
}

TEST(SvgLayers, PartitionViewsNeedAFittingPartitionAndKindsOneToEight) {
  SvgRun t;
  Pair(t);
  EXPECT_FALSE(t.Svg("x.svg", 3));
  t.AddPartition({1, 2, 3});
  t.f().DrawWithPartition = true;
  EXPECT_FALSE(t.Svg("x.svg", 3));
  // The partition still does not fit the network, but kind 9 brings only the warning about the
  // kind. A refused export writes neither a file nor a log line.
  EXPECT_FALSE(t.Svg("x.svg", 9));
  EXPECT_EQ(t.Boxes(), (std::vector<std::string>{"Warning: Partition needed!",
                                                  "Warning: Network and Partition must be of equal size!",
                                                  "Warning: SVG kind must be 1 to 8!"}));
  EXPECT_FALSE(std::filesystem::exists(t.dir / "x.svg"));
  EXPECT_TRUE(t.Logged().empty());
}

// ---------------------------------------------------------------- menu, frames, macro

TEST(SvgMenu, ItemsFramesAndTheirLinks) {
  SvgRun t;
  for (int k = 0; k < 3; ++k) Pair(t);
  // Each added network becomes the current one. The series runs from the current network onwards,
  // so it has to be set back to the first to get all three frames.
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
  t.f().Network1.SetChecked(true);
  tk::MenuItem& all = *t.f().Menu().Find("All1");
  all.Click();
  EXPECT_TRUE(all.Checked());
  EXPECT_EQ(t.Boxes().back(), "Warning: Do not forget to set appropriate options in Options/PreviousNext/Apply to!");
  // The name typed with .htm is first turned into frames.svg, and the frame number then goes in
  // before the extension, which gives frames001.svg and so on.
  t.dialogs.Expect(tk::Answer::File(t.dir / "frames.htm", 1));
  t.f().Menu().Find("General1")->Click();
  for (const char* name : {"frames001.svg", "frames002.svg", "frames003.svg"}) {
    ASSERT_TRUE(std::filesystem::exists(t.dir / name)) << name;
    // The menu item does not go through SvgRun::Svg, so its files have to be handed to the judges
    // here.
    ExpectValidSvg(t.dir / name);
  }
  EXPECT_FALSE(std::filesystem::exists(t.dir / "frames004.svg"));
  std::string fourteen = " ", ten = " ";
  // Hard blanks stand in for a link that a page lacks: fourteen for Previous on the first page and
  // ten for Next on the last.
  for (int i = 0; i < 14; ++i) fourteen += "&nbsp;";
  for (int i = 0; i < 10; ++i) ten += "&nbsp;";
  const std::string h1 = t.Html("frames001.svg"), h2 = t.Html("frames002.svg"), h3 = t.Html("frames003.svg");
  EXPECT_TRUE(HasLine(h1, fourteen));
  EXPECT_TRUE(HasLine(h1, " &nbsp;<a href=\"frames002.htm\">Next</a>&nbsp;&nbsp;"));
  EXPECT_TRUE(HasLine(h2, " <a href=\"frames001.htm\">Previous</a>&nbsp;"));
  EXPECT_TRUE(HasLine(h3, " <a href=\"frames002.htm\">Previous</a>&nbsp;"));
  EXPECT_TRUE(HasLine(h3, ten));
  std::vector<std::string> logged;
  for (const std::string& l : t.Logged())
    if (l.find(" SVG ") != std::string::npos) logged.push_back(l);
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[2], "E 3 SVG 0 0 0 0 0 \"" + (t.dir / "frames003.svg") + "\" 1 0");
}

TEST(SvgMenu, FrameSeriesStopsAfter998Frames) {
  SvgRun t;
  // With 1000 networks the series cannot end by running out of them, so a stop at 998 comes from
  // the frame limit alone.
  for (int k = 0; k < 1000; ++k) t.AddNetwork(1);
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
  t.f().Network1.SetChecked(true);
  t.f().Menu().Find("All1")->SetChecked(true);
  t.dialogs.Expect(tk::Answer::File(t.dir / "f.svg", 1));
  t.f().Menu().Find("General1")->Click();
  EXPECT_TRUE(std::filesystem::exists(t.dir / "f998.svg"));
  EXPECT_FALSE(std::filesystem::exists(t.dir / "f999.svg"));
  size_t svgLines = 0;
  // Each comparison adds 1 or 0, so the sum is the number of log lines for SVG exports, one for
  // each frame written.
  for (const std::string& l : t.Logged()) svgLines += l.find(" SVG ") != std::string::npos;
  EXPECT_EQ(svgLines, 998u);
}

TEST(SvgMenu, LineValueOptionAndFilterIndexKept) {
  SvgRun t;
  Pair(t);
  TForm8& f = t.f();
  struct Case {
    bool colours, grey, widths;
    int option;
  } cases[] = {{true, false, true, 6}, {false, true, true, 5}, {false, false, true, 4},
               {false, true, false, 3}, {true, false, false, 2}, {false, false, false, 1}};
  for (const Case& c : cases) {
    // All three items are set in each case because the same run is used throughout. Colours alone
    // give option 2, grey 3 and widths 4; widths together with grey give 5 and with colours 6.
    f.UseColors1.SetChecked(c.colours);
    f.UseGrayScale1.SetChecked(c.grey);
    f.DifferentWidths1.SetChecked(c.widths);
    // One line: no class boundaries are asked for, the line is logged all the same.
    t.dialogs.Expect(tk::Answer::File(t.dir / "lv", 2));
    f.Menu().Find("Classes2")->Click();
    EXPECT_EQ(t.Logged().back(), "E 1 SVG 0 0 0 0 0 \"" + (t.dir / "lv.svg") + "\" 7 " + IntToText(c.option));
  }
  // The filter index 2 chosen in the dialog is remembered here. This is checked before the nested
  // export below, whose answer carries the index 1.
  EXPECT_EQ(f.SVG1.Tag, 2);
  EXPECT_EQ(f.SaveDialog1.filter, "HTML with SVG (*.htm)|*.htm|SVG with Controls (*.svg)|*.svg");
  t.dialogs.Expect(tk::Answer::File(t.dir / "nested", 1));
  f.Menu().Find("NestedClasses1")->Click();  // without a partition: refused
  // The nested view offers only the page with checkboxes, so the filter has to be replaced on each
  // use of the shared dialog.
  EXPECT_EQ(f.SaveDialog1.filter, "HTML with SVG (*.htm)|*.htm");
}

TEST(SvgMacro, ReplaysToTheSameFiles) {
  SvgRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}});
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 1, 2, 1, 1, 1.0, false);
  AddLine(net, 2, 3, 1, 2, 2.0, true);
  t.AddPartition({1, 2, 2});
  // The second partition becomes the current one, which is why the logged line carries a 2 after
  // the word SVG.
  t.AddPartition({3, 1, 1});
  t.f().DrawWithPartition = true;
  t.f().SVG1.Tag = 2;
  const std::string file = t.dir / "m.svg";
  ASSERT_TRUE(t.Svg("m.svg", 3));
  const std::string line = "E 1 SVG 2 0 0 0 0 \"" + file + "\" 3 0";
  EXPECT_EQ(t.Logged().back(), line);
  const std::string svg = ReadFile(file), html = t.Html("m.svg");
  // Both files are removed so that the later comparison can succeed only if the replay writes them
  // again.
  std::filesystem::remove(file);
  std::filesystem::remove(t.dir / "m.htm");
  // The first partition is made current and drawing with partitions is switched off, so the replay
  // has to take partition 2 from the line and not from the state of the window.
  t.p.Partitions.CurrentPartition = t.p.Partitions.PartitionList;
  t.f().DrawWithPartition = false;
  MacroRunState s = FileRunState(t.p);
  // With all starts at 0 the numbers in the line name the objects already loaded: network 1 and
  // partition 2.
  s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
  ASSERT_TRUE(RunMacroFile(t.p, "", s, line));
  EXPECT_EQ(ReadFile(file), svg);
  EXPECT_EQ(t.Html("m.svg"), html);
  // The replay logs the very line it was given, so a log made during a replay can itself be
  // replayed.
  EXPECT_EQ(t.Logged().back(), line);
}

}  // namespace
}  // namespace tulvo
