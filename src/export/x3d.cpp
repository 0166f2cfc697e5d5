/*
 * Writes the current network as an X3D scene in XML: head and background, then the lines, then the
 * vertices. Each shape carries its own Appearance, so colours do not depend on what was written
 * before. Lines and vertices share one radius calculation, which lets an arrowhead stop near the
 * surface of a vertex that is written only later. Elements are opened and closed by hand, so every
 * condition that opens an Anchor or Transform has to be met again where it is closed. The text
 * reaches the target name only at the commit, and the macro line follows it.
 */
#include "export/x3d.h"

#include <algorithm>
#include <cmath>

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "export/escape.h"
#include "export/threedcommon.h"
#include "model/clockdate.h"
#include "model/cluster.h"
#include "model/logline.h"
#include "model/rangelist.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

using threed::Fix;
using threed::Point3;

// Passed as the fallback for the background colour and for both gradient colours.
constexpr int kX3dWhite = 16777215;

std::string X3dBlanks(size_t n) { return std::string(n, ' '); }
std::string X(std::string_view text) { return exportesc::XmlText(text); }
// An MFString field of one string (Text string, FontStyle family, Anchor url): the string in double
// quotes, its backslashes and double quotes escaped, inside the attribute's apostrophes.
std::string MfInner(std::string_view text) {
  std::string inner;
  for (char c : text) {
    // The backslash is escaped as well as the quote; otherwise a backslash at the end of the text
    // would cancel the closing quote of the string.
    if (c == '\\' || c == '"') inner += '\\';
    inner += c;
  }
  return inner;
}
// The order matters: an XML reader undoes the outer escaping first and must then find the string
// escapes intact.
std::string MfString(std::string_view text) { return "\"" + X(MfInner(text)) + "\""; }
// Label texts have been through EscapeLabel already: its references are written as they are.
std::string LabelXml(std::string_view text) { return exportesc::XmlFromEscapedLabel(text); }
// Works in the same order as MfString, but keeps the references that EscapeLabel made instead of
// escaping their ampersands again.
std::string MfLabel(std::string_view text) { return "\"" + LabelXml(MfInner(text)) + "\""; }
std::string Colour(int value) { return ColorToRgbFractions(value); }
std::string Fields(const Point3& a) { return Fix(a.x, 5) + " " + Fix(a.y, 5) + " " + Fix(a.z, 5); }

void Appearance(PsOut& out, int colour) {
  out.Line("    <Appearance><Material diffuseColor='" + Colour(colour) + "'/></Appearance> ");
}

// Leaves the Transform open; the caller writes the shapes into it and then the closing tag.
void OpenTransform(PsOut& out, const Point3& at, const double axis[3], double theta) {
  out.Line("  <Transform translation='" + Fields(at) + "' rotation='" + Fix(axis[0], 5) + " " + Fix(axis[1], 5) + " " +
           Fix(axis[2], 5) + " " + Fix(theta, 5) + "'>");
}

// Writes a complete, unrotated Transform, so it must be called after the Transform of the line or
// vertex is closed. The text is expected to have been through EscapeLabel or to be a plain number.
// The font size is divided by 40 to fit the scene: 12 becomes 0.3.
void TextShape(PsOut& out, const Point3& at, int colour, const std::string& text, const std::string& font,
               double size) {
  out.Line("  <Transform translation='" + Fields(at) + "'>");
  out.Line("  <Shape>");
  out.Line("    <Appearance> <Material diffuseColor='" + Colour(colour) + "'/> </Appearance>");
  out.Line("    <Text string='" + MfLabel(text) + "'> <FontStyle family='" + MfString(font) + "' size='" + Fix(size / 40, 5) +
           "'/> </Text>");
  out.Line("  </Shape>");
  out.Line("  </Transform>");
}

// Half extents of a vertex: rx serves for width and depth, ry for height.
struct Radii {
  double rx = 0, ry = 0;
};

}  // namespace

// For example, net becomes net.x3d, while net.wrl keeps its name because any ending of one to
// three characters is accepted.
std::string X3dFileName(const std::string& name) { return threed::DotBeforeLast(name) ? name : name + ".x3d"; }

bool ExportX3d(Program& p, const std::string& file_name, bool with_partition, bool with_vector, float vertex_size,
               float line_size, const std::string& background, int mark_vertices, bool arcs_shown, bool edges_shown) {
  const Network* netp = p.nets.CurrentNetwork;
  // Checked before the target is opened, so these cases create no scratch file.
  if (netp == nullptr || !netp->HasVertexData() || p.Form8 == nullptr) return false;
  const Network& net = *netp;
  const TForm8& f = *p.Form8;
  const TForm10* w10 = p.ExportDefaults;
  const std::string name = X3dFileName(file_name);
  threed::Target target;
  if (!target.Open(p, name)) return false;
  PsOut& out = target.out();
  const clu1* partition = p.Partitions.CurrentPartition;
  const clu1* second_partition = p.Partitions.SecondPartition;
  const clu1* third_partition = p.Partitions.ThirdPartition;
  const vec* vector = p.Vectors.CurrentVector;
  const vec* second = p.Vectors.SecondVector;
  const int shape = w10 != nullptr ? w10->Shape.ItemIndex() : 0;
  // The factor of the arrowhead size, 1 without the export defaults.
  const double ars = w10 != nullptr ? double(TextToSingle(w10->ars.Text())) : 1.0;
  const std::string font = threed::SafeFontFamily(p.state.FontName, "SANS");
  // A partition of another length is ignored as if the option were off. The same flag later
  // decides whether the macro line names the partition or 0.
  const bool fontColours = f.SecondPartitionforFont1.Checked() && second_partition != nullptr &&
                           second_partition->dimen == net.dimen;
  const bool fontSizes = f.UseThirdPartitionforFontSize1.Checked() && third_partition != nullptr &&
                         third_partition->dimen == net.dimen;

  // The radii of a vertex.
  auto radii = [&](int i) {
    // The result depends only on vertex i, with no value carried over from another vertex, so the
    // arrowheads can ask for any vertex in any order.
    const std::string_view desc = threed::Description(*net.vd[size_t(i)]);
    Radii r;
    // With vectors in use the factors of the description are not read. Two vectors give each
    // radius its own value; for a size of 0.15 and values 2 and 1 the radii are 0.3 and 0.15.
    if (with_vector && second != nullptr) {
      r.rx = vertex_size * std::fabs(threed::ValueOf(vector, i));
      r.ry = vertex_size * std::fabs(threed::ValueOf(second, i));
    } else if (with_vector) {
      // The root makes the area proportional to the value: with a size of 0.15 the value 4 gives
      // 0.3.
      r.rx = r.ry = vertex_size * std::sqrt(std::fabs(threed::ValueOf(vector, i)));
    } else {
      bool found;
      double xf = threed::RealAfterKeywordToken(desc, "x_fact", found);
      // The reader returns 0 for a missing keyword, which would make the vertex vanish.
      if (!found) xf = 1;
      double yf = threed::RealAfterKeywordToken(desc, "y_fact", found);
      if (!found) yf = 1;
      r.rx = vertex_size * xf;
      r.ry = vertex_size * yf;
    }
    return r;
  };

  // ---- head
  out.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.Line("<!DOCTYPE X3D PUBLIC \"ISO//Web3D//DTD X3D 3.0//EN\"   "
           "\"http://www.web3d.org/specifications/x3d-3.0.dtd\">");
  out.Line("<X3D version='3.0' profile='Immersive' xmlns:xsd='http://www.w3.org/2001/XMLSchema-instance' "
           "xsd:noNamespaceSchemaLocation='http://www.web3d.org/specifications/x3d-3.0.xsd'>");
  out.Line("<head>");
  // The network's name comes from data and is escaped to stay inside the attribute.
  out.Line("<meta name='title' content='" + X(net.vsebina) + "'/>");
  out.Line("<meta name='created' content='" + ClockDateText(p.clock.Now(), false) + "'/>");
  out.Line("<meta name='generator' content='Tulvo, network analysis and drawing, by the Tulvo developers, " +
           std::string(threed::kProductAddress) + "'/>");
  out.Line("</head>");
  out.Line("");
  out.Line("<Scene>");
  out.Line("");
  const std::string bg = Colour(ColorNameToColor(background, kX3dWhite));
  // X3D wants one sky colour more than angles: the first stands at the zenith, the second at 0.786
  // (45 degrees) and the third, the plain background, at 1.571, the horizon.
  if (w10 != nullptr && w10->Gradients.ItemIndex() > 0) {
    out.Line("  <Background skyAngle='0.786, 1.571' skyColor='" +
             Colour(ColorNameToColor(w10->bck_col2.Text(), kX3dWhite)) + ", " +
             Colour(ColorNameToColor(w10->bck_col1.Text(), kX3dWhite)) + ", " + bg + "'/>");
  } else {
    out.Line("  <Background skyColor='" + bg + "'/>");
  }
  out.Line("");

  // ---- lines
  double wf = 1;
  if (net.l) {
    const double maxAbs = threed::MaxAbsLineValue(net);
    threed::ForEachPlacedLine(net, f.SelectedRelations, arcs_shown, edges_shown, [&](const threed::PlacedLine& pl) {
      const Line& L = *pl.line;
      const bool edges = pl.edge;
      const int head = pl.head, tail = pl.tail;
      const Point3 &h = pl.h, &t = pl.t, &m = pl.mid;
      const double len = pl.len, theta = pl.theta;
      const double* axis = pl.axis;
      const std::string& label = net.LineLabel(pl.e);
      // The text that marks the line.
      std::string text;
      // Decides on the opening of the Anchor here and on its closing after the line, so it must
      // not change in between.
      bool hasText = false;
      if (f.withLabels1.Checked() && label.find(" l ") != std::string::npos) {
        // Skips the three characters of the keyword to reach the quoted text. In a label reading c
        // Red l "road" the keyword is found at 5, and scanning begins at 8.
        int pos = int(label.find(" l ")) + 3;
        text = EscapeLabel(ScanQuotedToken(label, pos));
        hasText = true;
      } else if (f.withValues1.Checked()) {
        text = RealToText(L.val, 0, f.DecimalPlaces);
        hasText = true;
      }
      if (hasText) out.Line("  <Anchor description='" + LabelXml(text) + "'>");
      OpenTransform(out, m, axis, theta);
      const int fallback = edges ? f.EdgeColor : f.ArcColor;
      int colour;
      // The cases are in order of precedence, and each line gets a colour of its own, since
      // nothing is inherited from the line before.
      if (f.Greyscale1.Checked())
        colour = ColorNameToColor(LineValueToGrayName(L.val, maxAbs), fallback);
      else if ((edges && f.RelationNumber1.Checked()) || (!edges && f.RelationNumber2.Checked()))
        colour = GetClassColor(L.nnum, f.Colors.RelationColors).i;
      else if (!label.empty())
        colour = GetDescriptionColor(" c ", label, fallback);
      else
        colour = fallback;
      // The width factor lives outside the visitor: a line whose label gives no width keeps the
      // factor of the line before it.
      if (f.DifferentWidths2.Checked()) {
        wf = L.val;
      } else if (label.find(" w ") != std::string::npos) {
        bool found;
        wf = threed::RealAfterKeywordToken(label, " w ", found);
      }
      // Width 2 and line size 0.04 give the radius 0.04. A negative line value makes it negative,
      // which is why the radii and heights are written as absolute values.
      const double r = wf * line_size * 0.5;
      out.Line("  <Shape>" + X3dBlanks(14) + "<!-- " + (edges ? "Edge " : "Arc ") + IntToText(tail) +
               (edges ? "-" : ".") + IntToText(head) + " -->");
      Appearance(out, colour);
      out.Line("    <Cylinder radius='" + Fix(std::fabs(r), 5) + "' height='" + Fix(len, 5) + "'/>");
      out.Line("  </Shape>");
      if (!edges) {
        // In the middle the cone shares the Transform of the cylinder; otherwise that one is
        // closed and a second is opened near the head.
        if (!f.Arrowsinthemiddle1.Checked()) {
          out.Line("  </Transform>");
          const Radii hr = radii(head);
          // The share of the way from head to tail at which the cone's centre lies. For a head
          // radius of 0.15, r 0.04 and length 2 it is 0.17 / 2 = 0.085. The division is possible
          // because lines of no length never reach the visitor.
          const double s = (std::max(hr.rx, hr.ry) + 0.5 * r) / len;
          OpenTransform(out, Point3{h.x + s * (t.x - h.x), h.y + s * (t.y - h.y), h.z + s * (t.z - h.z)}, axis, theta);
        }
        out.Line("  <Shape>");
        Appearance(out, colour);
        // With r 0.04 and an arrow factor of 1 the bottom radius is 0.12 and the height 0.2.
        out.Line("    <Cone bottomRadius='" + Fix(3 * std::fabs(ars * r), 5) + "' height='" +
                 Fix(5 * std::fabs(ars * r), 5) + "'/>");
        out.Line("  </Shape>");
      }
      // Closes whichever Transform is open, that of the middle or that of the arrowhead.
      out.Line("  </Transform>");
      if (hasText) {
        bool found;
        double fos = threed::RealAfterKeyword(label, " fos ", found);
        // A size of 0 counts as missing too, so a keyword without a number also gets the default
        // font size.
        if (!found || fos == 0) fos = f.SizeofFont;
        // Placed at the middle of the line after its Transform is closed, so the text is not
        // rotated, but still inside the Anchor.
        TextShape(out, m, label.empty() ? f.FontLinesColor : GetDescriptionColor(" lc ", label, f.FontLinesColor),
                  text, font, fos);
        out.Line("  </Anchor>");
      }
      out.Line("");
    });
  }

  // ---- vertices
  for (int i = 1; i <= net.dimen; ++i) {
    const Vertex& v = *net.vd[size_t(i)];
    const std::string_view desc = threed::Description(v);
    // Skips the vertex before its Anchor is opened, so nothing is left to close.
    if (desc.find("empty") != std::string_view::npos) continue;
    std::string text;
    if (f.VectorValues1.Checked() && vector != nullptr && vector->dimen == net.dimen) {
      text = "[" + RealToText(threed::ValueOf(vector, i), 0, f.DecimalPlaces);
      if (second != nullptr) text += "," + RealToText(threed::ValueOf(second, i), 0, f.DecimalPlaces);
      text += "] ";
    }
    // The class goes in front of the values, as in (3) [0.50] Ann. Blanks can stay because the
    // text stands in a quoted attribute.
    if (f.PartitionClasses1.Checked() && partition != nullptr && partition->dimen == net.dimen)
      text = "(" + IntToText(threed::ClassOf(partition, i)) + ") " + text;
    // The text is built even when no label will be drawn, because the Anchor description uses it.
    if (mark_vertices == 2)
      text += IntToText(i);
    else
      text = EscapeLabel(text + threed::LabelPart(v.id, f.LabelStart, f.LabelStop));
    bool found;
    const std::string url = threed::SafeLink(threed::TokenAfterKeywordToken(desc, "URL", found));
    // Without an acceptable link the Anchor has no url but still carries the description; with
    // one, the link is repeated after the text.
    if (url.empty())
      out.Line("  <Anchor description='" + IntToText(i) + ": " + LabelXml(text) + "'>");
    else
      out.Line("  <Anchor url='" + MfString(url) + "' description='" + IntToText(i) + ": " + LabelXml(text) + " " + X(url) + "'>");
    const Radii r = radii(i);
    const Point3 at = threed::ScenePosition(v);
    out.Line("  <Transform translation='" + Fields(at) + "'>");
    const int colour = with_partition ? GetClassColor(threed::ClassOf(partition, i), f.Colors.PartitionColors).i
                                      : GetDescriptionColor(" ic ", desc, f.VertexColor);
    auto has = [&](std::string_view word) { return desc.find(word) != std::string_view::npos; };
    const bool anyWord = has("box") || has("triangle") || has("diamond");
    // A sphere needs the absence of the three other words; then either the word ellipse or the
    // dialog's first shape selects it.
    const bool round = !anyWord && (has("ellipse") || shape == 0);
    // 1 box, 2 cylinder, 3 cone
    int kind = 0;
    if (!round) {
      // Among several words box goes before diamond, and diamond before triangle. The dialog's
      // shape counts only when the description names none.
      if (has("box") || (!has("ellipse") && !has("diamond") && !has("triangle") && shape == 1))
        kind = 1;
      else if (has("diamond") || (!has("ellipse") && !has("box") && !has("triangle") && shape == 2))
        kind = 2;
      else
        kind = 3;
    }
    // Two different radii need a unit sphere inside a stretching Transform of its own, closed
    // again under the same flag.
    const bool scaled = round && second != nullptr;
    if (scaled)
      out.Line("  <Transform  scale='" + Fix(r.rx, 4) + " " + Fix(r.ry, 4) + " " + Fix(r.rx, 4) + "'>");
    out.Line("  <Shape>" + X3dBlanks(14) + "<!-- Vertex " + IntToText(i) + " -->");
    Appearance(out, colour);
    if (scaled)
      out.Line("    <Sphere radius='1'/>");
    else if (round)
      out.Line("    <Sphere radius='" + Fix(std::fabs(r.rx), 4) + "'/>");
    else if (kind == 1)
      out.Line("    <Box size='" + Fix(2 * r.rx, 4) + " " + Fix(2 * r.ry, 4) + " " + Fix(2 * r.rx, 4) + "'/>");
    else if (kind == 2)
      out.Line("    <Cylinder radius='" + Fix(r.rx, 4) + "' height='" + Fix(2 * r.ry, 4) + "'/>");
    else
      out.Line("    <Cone bottomRadius='" + Fix(r.rx, 4) + "' height='" + Fix(2 * r.ry, 4) + "'/>");
    out.Line("  </Shape>");
    if (scaled) out.Line("  </Transform>");
    out.Line("  </Transform>");
    // Marks 0 and 4 draw no text. With the group option on, only members of the current cluster
    // are labelled.
    if (mark_vertices % 4 != 0 && (!f.SelectedGroup1.Checked() || IsInCurrentCluster(p, i))) {
      // Halfway up, where the label stands, a cone is half as wide as at its base, so the text
      // starts at half the radius: 0.1 for a radius of 0.2.
      const double k = kind == 3 ? 0.5 : 1;
      const int lc = fontColours ? GetClassColor(threed::ClassOf(second_partition, i), f.Colors.PartitionColors2).i
                                 : GetDescriptionColor(" lc ", desc, f.FontColor);
      double fos;
      if (fontSizes) {
        // Class 2 gives the normal font size, class 1 half of it and class 3 one and a half times;
        // class 0 gives size 0.
        fos = threed::ClassOf(third_partition, i) * f.SizeofFont * 0.5;
      } else {
        fos = threed::RealAfterKeywordToken(desc, "fos", found);
        if (!found) fos = f.SizeofFont;
      }
      TextShape(out, Point3{at.x + r.rx * k, at.y, at.z}, lc, text, font, fos);
    }
    out.Line("  </Anchor>");
    out.Line("");
  }
  out.Line("</Scene>");
  out.Line("</X3D>");
  // A failed commit ends here, so the macro line is logged only for a file that was put in place.
  if (!target.Commit(p)) return false;

  // Each table that was not used is logged as 0, which keeps the positions of the later fields
  // fixed.
  std::string line = "E " + IntToText(net.oznaka_tabele) + " X3D ";
  line += with_partition && partition != nullptr ? IntToText(partition->oznaka_tabele) : "0";
  line += " " + (with_vector && vector != nullptr ? IntToText(vector->oznaka_tabele) : std::string("0"));
  line += " " + (with_vector && second != nullptr ? IntToText(second->oznaka_tabele) : std::string("0"));
  line += " " + (fontColours ? IntToText(second_partition->oznaka_tabele) : std::string("0"));
  line += " " + (fontSizes ? IntToText(third_partition->oznaka_tabele) : std::string("0"));
  line += " \"" + name + "\" " + LogScaledSingle(vertex_size, 0.15, 0, 3) + " " + LogScaledSingle(line_size, 0.04, 0, 3);
  AppendToLog(p, line);
  return true;
}

}  // namespace tulvo
