// The HTML page of a layered SVG export in a real browser: headless Chromium loads the page, which embeds
// its SVG; a small page of the test frames it, reads a layer group's display state, clicks that layer's
// checkbox and reads the state again. Skipped when no Chromium is installed.
#include <filesystem>

#include "../export/export_testing.h"
#include "export/svgexport.h"
#include "model/network.h"

namespace tulvo {
namespace {

using testing::ExportRun;
using testing::RunCommand;
using testing::WriteFile;

std::string Chromium() {
  for (const char* name : {"chromium", "chromium-browser"})
    if (RunCommand(std::string("command -v ") + name + " >/dev/null").status == 0) return name;
  return {};
}

// Two classes of two vertices each with a line inside each class and one between them.
void Classes(ExportRun& t) {
  t.AddNetwork(4, {{0.1, 0.1}, {0.3, 0.3}, {0.6, 0.6}, {0.9, 0.9}});
  Network& net = *t.p.nets.CurrentNetwork;
  AddLine(net, 1, 2, 1, 1, 1.0, true);
  AddLine(net, 3, 4, 1, 1, 1.0, true);
  AddLine(net, 2, 3, 1, 1, 1.0, true);
  t.AddPartition({1, 1, 2, 2});
  t.f().DrawWithPartition = true;
}

bool Export(ExportRun& t, const std::string& name, int kind) {
  TForm8& d = t.f();
  const clu1* c = t.p.Partitions.CurrentPartition;
  return ExportEpsSvgDrawing(t.p, kind, 0, true, false, false, d.MarkVerticesUsing, t.dir / name, 1, 500, 500, true,
                             true, 0, d.SizeofVertices / 10, c, c);
}

// Loads page in Chromium inside a frame, clicks checkbox `box` of its form and gives the display
// attribute of the groups `ids` before and after the click, as "before: a b | after: c d".
std::string ClickInBrowser(ExportRun& t, const std::string& page, int box, const std::vector<std::string>& ids) {
  std::string list;
  for (const std::string& id : ids) list += (list.empty() ? "'" : ",'") + id + "'";
  WriteFile(t.dir / "frame.html",
            "<html><body><iframe id=\"f\" src=\"" + page + "\" width=\"900\" height=\"700\"></iframe>\n"
            "<pre id=\"out\">pending</pre>\n<script>\n"
            "window.addEventListener('load', function() {\n"
            "  var out = document.getElementById('out');\n"
            "  try {\n"
            "    var d = document.getElementById('f').contentDocument;\n"
            "    var svg = d.network.getSVGDocument();\n"
            "    var ids = [" + list + "];\n"
            "    var state = function() { return ids.map(function(i) {\n"
            "      return String(svg.getElementById(i).getAttribute('display')); }).join(' '); };\n"
            "    var before = state();\n"
            "    d.hilite_form.elements[" + IntToText(box) + "].click();\n"
            "    out.textContent = 'RESULT before: ' + before + ' | after: ' + state() + ' END';\n"
            "  } catch (e) { out.textContent = 'RESULT error: ' + e + ' END'; }\n"
            "});\n</script></body></html>\n");
  const std::string profile = t.dir / "profile";
  const auto r = RunCommand(Chromium() + " --headless --no-sandbox --disable-gpu --no-first-run "
                            "--allow-file-access-from-files --user-data-dir='" + profile +
                            "' --virtual-time-budget=5000 --dump-dom 'file://" + (t.dir / "frame.html") + "'");
  const size_t at = r.output.find("RESULT "), end = r.output.find(" END", at);
  if (at == std::string::npos || end == std::string::npos) return "no result: " + r.output.substr(0, 2000);
  return r.output.substr(at + 7, end - at - 7);
}

TEST(SvgBrowser, CheckboxHidesItsLayer) {
  if (Chromium().empty()) GTEST_SKIP() << "chromium is not installed";
  ExportRun t;
  Classes(t);
  ASSERT_TRUE(Export(t, "net.svg", 3));
  // Rows: 0 lines among clusters, 1 class 1, 2 class 2. Unchecking row 1 hides group 1 only.
  EXPECT_EQ(ClickInBrowser(t, "net.htm", 1, {"0", "1", "2"}), "before: null null null | after: null none null");
}

TEST(SvgBrowser, NestedViewShowsAClassWithTheHigherOnes) {
  if (Chromium().empty()) GTEST_SKIP() << "chromium is not installed";
  ExportRun t;
  t.AddNetwork(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  t.AddPartition({1, 2, 3});
  t.f().DrawWithPartition = true;
  ASSERT_TRUE(Export(t, "nest.svg", 4));
  // Unchecking row 1 hides it and every lower row and shows the higher ones.
  EXPECT_EQ(ClickInBrowser(t, "nest.htm", 1, {"0", "1", "2"}), "before: null null null | after: none none inline");
}

TEST(SvgBrowser, ControlsModeAddressesTheLetteredGroups) {
  if (Chromium().empty()) GTEST_SKIP() << "chromium is not installed";
  ExportRun t;
  Classes(t);
  t.f().SVG1.Tag = 2;
  ASSERT_TRUE(Export(t, "ctl.svg", 3));
  EXPECT_EQ(ClickInBrowser(t, "ctl.htm", 2, {"c1", "c2"}), "before: null null | after: null none");
}

}  // namespace
}  // namespace tulvo
