/*
 * Writes the current network as a VRML 1.0 text scene, the lines first and then the vertices. The
 * text goes to a scratch file that replaces the target only at the commit, and the macro line is
 * logged after that. Colours rely on the running state of VRML 1.0: a Material block applies to
 * the nodes after it, so blocks stand outside the Separators and can be left out while the colour
 * stays the same. Sizes read from line labels and vertex descriptions likewise stay in force until
 * a later one gives a new value.
 */
#include "export/vrml.h"

#include <cmath>
#include <numbers>

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "export/escape.h"
#include "export/threedcommon.h"
#include "model/logline.h"
#include "model/rangelist.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

using threed::Fix;
using threed::Fw;
using threed::Point3;

// Passed as the fallback colour when the background name is turned into a number.
constexpr int kVrmlWhite = 16777215;

std::string VrmlBlanks(size_t n) { return std::string(n, ' '); }

// Must be written outside a Separator: a Material inside one would lose its effect at the closing
// brace, and later items would not inherit it.
void Material(PsOut& out, int colour) {
  out.Line("  Material { ambientColor  0.2 0.2 0.2");
  out.Line(VrmlBlanks(11) + "diffuseColor " + ColorToRgbFractions(colour));
  out.Line(VrmlBlanks(11) + "specularColor 0 0 0");
  out.Line(VrmlBlanks(11) + "shininess 0.2");
  out.Line(VrmlBlanks(11) + "transparency 0}");
}

// The description of an anchor: a word as it stands, or a quoted string when the text has characters
// that would end the word or the node.
std::string AnchorDescription(const std::string& text) {
  // An empty text counts as not plain, so it becomes a pair of quotes rather than a missing field
  // value.
  bool plain = !text.empty();
  for (char c : text) {
    // Without the unsigned type, bytes above 127 could be negative and would pass for control
    // characters in the test against 32.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 32 || u == 127 || c == '"' || c == '\\' || c == '{' || c == '}' || c == '#' || c == '[' || c == ']' ||
        c == ',')
      plain = false;
  }
  return plain ? text : "\"" + exportesc::VrmlString(text) + "\"";
}

}  // namespace

// For example, net becomes net.wrl and net.wrl stays, but net.html becomes net.html.wrl because
// its full stop is the fifth character from the end.
std::string VrmlFileName(const std::string& name) { return threed::DotBeforeLast(name) ? name : name + ".wrl"; }

bool ExportVrml(Program& p, const std::string& file_name, bool with_partition, bool with_vector, float vertex_size,
                float line_size, const std::string& background, int mark_vertices, bool arcs_shown, bool edges_shown) {
  const Network* netp = p.nets.CurrentNetwork;
  // Checked before the target is opened, so these cases create no scratch file.
  if (netp == nullptr || !netp->HasVertexData() || p.Form8 == nullptr) return false;
  const Network& net = *netp;
  const TForm8& f = *p.Form8;
  const std::string name = VrmlFileName(file_name);
  threed::Target target;
  if (!target.Open(p, name)) return false;
  PsOut& out = target.out();
  const clu1* partition = p.Partitions.CurrentPartition;
  const vec* vector = p.Vectors.CurrentVector;
  const vec* second = p.Vectors.SecondVector;
  const int shape = p.ExportDefaults != nullptr ? p.ExportDefaults->Shape.ItemIndex() : 0;

  // ---- header
  out.Line("#VRML V1.0 ascii");
  // VRML 1.0 has no background node, so the colour travels as a named Info string that a viewer
  // may look up.
  out.Line("DEF BackgroundColor Info {string \"" + ColorToRgbFractions(ColorNameToColor(background, kVrmlWhite)) +
           "\"}");
  out.Line("");
  out.Line("  Info { string \"");
  // This stands inside one quoted string that runs over several lines down to the closing quote,
  // so the network's name has to be escaped and kept on its own line.
  out.Line("         File: " + exportesc::VrmlString(threed::OneLine(net.vsebina)));
  out.Line("         Scene obtained using Tulvo");
  out.Line("         Tulvo: network analysis and drawing");
  out.Line("         Written by the Tulvo developers");
  out.Line("         " + std::string(threed::kProductAddress));
  out.Line(VrmlBlanks(48) + "\" }");
  out.Line("");
  out.Line("  PointLight { location 0 0 0 }" + VrmlBlanks(7));
  out.Line("");

  // ---- lines
  int current = -1;  // the colour of the last Material block written with a remembered colour
  // These live outside the visitor on purpose of the carry-over: a label that sets a width, a size
  // or a bar shape also sets it for the following lines, until another label changes it.
  double w = 1, size = line_size;
  bool cube = false;
  if (net.l) {
    const double maxAbs = threed::MaxAbsLineValue(net);
    threed::ForEachPlacedLine(net, f.SelectedRelations, arcs_shown, edges_shown, [&](const threed::PlacedLine& pl) {
      const Line& L = *pl.line;
      const bool edges = pl.edge;
      const Point3& m = pl.mid;
      const double len = pl.len, theta = pl.theta;
      const double* axis = pl.axis;
      const std::string& label = net.LineLabel(pl.e);
      const int fallback = edges ? f.EdgeColor : f.ArcColor;
      // The first case that holds decides: grey by value, then the relation number, then the
      // label's colour, then the default of the pass.
      if (f.Greyscale1.Checked()) {
        const int c = ColorNameToColor(LineValueToGrayName(L.val, maxAbs), fallback);
        if (c != current) Material(out, c);
        current = c;
      } else if ((edges && f.RelationNumber1.Checked()) || (!edges && f.RelationNumber2.Checked())) {
        // Written for every line and not remembered. The choice holds for a whole pass, so the
        // remembered colour is not compared again within it.
        Material(out, GetClassColor(L.nnum, f.Colors.RelationColors).i);
      } else if (!label.empty()) {
        const int c = GetDescriptionColor(" c ", label, fallback);
        if (c != current) Material(out, c);
        current = c;
      } else if (pl.first) {
        // Only the first line of a pass sets the default; later lines without a label take the
        // Material that is in force.
        Material(out, fallback);
        current = fallback;
      }
      out.Line("  Separator {" + VrmlBlanks(48) + "# Line " + IntToTextWidth(L.i, 7) + "." + IntToText(L.j));
      out.Line("    Transform {");
      out.Line(VrmlBlanks(7) + "translation " + Fix(m.x, 5) + " " + Fix(m.y, 5) + " " + Fix(m.z, 5));
      // The rotation turns the y axis, along which VRML cylinders and cones stand, onto the line;
      // the translation puts their centre at its middle.
      out.Line(VrmlBlanks(7) + "rotation " + Fix(axis[0], 5) + " " + Fix(axis[1], 5) + " " + Fix(axis[2], 5) + " " +
               Fix(theta, 5) + " }");
      if (!label.empty()) {
        bool found;
        const double nw = threed::RealAfterKeywordToken(label, " w ", found);
        // Assigned only when the keyword was found, because the reader's 0 for a missing keyword
        // would otherwise wipe out the inherited width.
        if (found) w = nw;
        const double ns = threed::RealAfterKeywordToken(label, " size ", found);
        if (found) size = float(ns);
        // Both words are searched anywhere in the label; if both occur, cyl wins because it is
        // tested last.
        if (label.find("cube") != std::string::npos) cube = true;
        if (label.find("cyl") != std::string::npos) cube = false;
      }
      // With w 2 and size 0.04 this is 0.08: a cylinder of that radius or a bar 0.16 wide, and for
      // an arc a cone of bottom radius 0.24 and height 0.4.
      const double r = w * size;
      if (!edges)
        out.Line("    Cone { bottomRadius " + Fw(3 * r, 7, 4) + " height " + Fw(5 * r, 7, 4) + " }" + VrmlBlanks(13) +
                 "# Arrow");
      if (cube)
        out.Line("    Cube {  width " + Fw(2 * r, 7, 4) + " depth " + Fw(2 * r, 7, 4) + " height " + Fix(len, 5) +
                 " }");
      else
        out.Line("    Cylinder {  radius " + Fw(r, 7, 4) + " height " + Fix(len, 5) + " }");
      out.Line("  }");
    });
  }

  // ---- vertices
  double xf = 1, yf = 1, vsize = vertex_size;
  // Stays true past skipped vertices, so the first vertex really drawn gets its own Material
  // instead of the colour of the last line.
  bool firstWritten = true;
  for (int i = 1; i <= net.dimen; ++i) {
    const Vertex& v = *net.vd[size_t(i)];
    const std::string_view desc = threed::Description(v);
    // The word anywhere in the description leaves the vertex out, before its size factors can
    // reach later vertices.
    if (desc.find("empty") != std::string_view::npos) continue;
    // The colour: a new block where the class (or the description record) changes, and for the first
    // vertex written.
    if (with_partition) {
      const int k = threed::ClassOf(partition, i);
      // The comparison with vertex i - 1 is reached only from the second vertex on, since the
      // earlier tests cut it off at i = 1.
      if (firstWritten || i == 1 || k != threed::ClassOf(partition, i - 1))
        Material(out, GetClassColor(k, f.Colors.PartitionColors).i);
    } else if (firstWritten || i == 1 || !(v.opis == net.vd[size_t(i - 1)]->opis)) {
      Material(out, GetDescriptionColor(" ic ", desc, f.VertexColor));
    }
    firstWritten = false;
    bool found;
    // A missing or refused link is replaced by the product address, so the anchor's name field is
    // always filled.
    const std::string url = threed::SafeLink(threed::TokenAfterKeywordToken(desc, "URL", found));
    const std::string address = "\"" + exportesc::VrmlString(url.empty() ? threed::kProductAddress : url) + "\"";
    std::string text;
    // The values are shown only when the vector fits the network; the class is then put in front,
    // giving a text such as (3)_[0.50]_Ann.
    if (f.VectorValues1.Checked() && vector != nullptr && vector->dimen == net.dimen) {
      text = "[" + RealToText(threed::ValueOf(vector, i), 0, f.DecimalPlaces);
      if (second != nullptr) text += "," + RealToText(threed::ValueOf(second, i), 0, f.DecimalPlaces);
      text += "]_";
    }
    if (f.PartitionClasses1.Checked() && partition != nullptr && partition->dimen == net.dimen)
      text = "(" + IntToText(threed::ClassOf(partition, i)) + ")_" + text;
    if (mark_vertices == 1) {
      std::string part = threed::LabelPart(v.id, f.LabelStart, f.LabelStop);
      // Blanks become underscores so that the label can pass as one bare word in the anchor
      // description.
      for (char& c : part)
        if (c == ' ') c = '_';
      text = EscapeLabel(text + part);
    } else {
      text += IntToText(i);
    }
    out.Line("  WWWAnchor{name " + address + " description " + AnchorDescription(text));
    out.Line("  Separator {" + VrmlBlanks(48) + "# Vertex " + IntToTextWidth(i, 7));
    double k = threed::RealAfterKeywordToken(desc, "x_fact", found);
    if (found) xf = k;
    k = threed::RealAfterKeywordToken(desc, "y_fact", found);
    if (found) yf = k;
    k = threed::RealAfterKeywordToken(desc, "size", found);
    if (found) vsize = float(k);
    // With a vertex size of 0.15, x_fact 2 and y_fact 1 the radii are 0.3 and 0.15.
    double r1 = vsize * xf, r2 = vsize * yf;
    if (with_vector && second != nullptr) {
      r1 *= std::fabs(threed::ValueOf(vector, i));
      r2 *= std::fabs(threed::ValueOf(second, i));
    } else if (with_vector) {
      // The root makes the drawn area, not the radius, grow with the value: 4 doubles both radii.
      // With two vectors each radius is multiplied by its own value instead.
      const double s = std::sqrt(std::fabs(threed::ValueOf(vector, i)));
      r1 *= s;
      r2 *= s;
    }
    const Point3 at = threed::ScenePosition(v);
    if (!(at.x == 0 && at.y == 0 && at.z == 0))
      out.Line("    Translation { translation " + Fix(at.x, 5) + " " + Fix(at.y, 5) + " " + Fix(at.z, 5) + " }");
    // The word box decides first; ellipse then overrules a box chosen in the dialog.
    const bool box = desc.find("box") != std::string_view::npos ||
                     (desc.find("ellipse") == std::string_view::npos && shape == 1);
    if (box) {
      out.Line("    Cube { width " + Fw(2 * r1, 7, 4) + " depth " + Fw(2 * r1, 7, 4) + " height " + Fw(2 * r2, 7, 4) +
               "}");
    } else if (second != nullptr) {
      // A unit sphere stretched to the radii gives the ellipsoid; the scale ends with the
      // Separator of this vertex.
      out.Line("    Transform { scaleFactor" + VrmlBlanks(7) + Fw(r1, 7, 4) + Fw(r2, 7, 4) + Fw(r1, 7, 4) + " }");
      out.Line("    Sphere { radius 1 }");
    } else {
      out.Line("    Sphere { radius " + Fw(r1, 7, 4) + "}");
    }
    out.Line("  }");
    out.Line("  }");
  }
  // Nothing is logged unless the file is in place, so the macro line names a written scene.
  if (!target.Commit(p)) return false;

  std::string line = "E " + IntToText(net.oznaka_tabele) + " VRML ";
  line += with_partition && partition != nullptr ? IntToText(partition->oznaka_tabele) : "0";
  line += " " + (with_vector && vector != nullptr ? IntToText(vector->oznaka_tabele) : std::string("0"));
  line += " " + (with_vector && second != nullptr ? IntToText(second->oznaka_tabele) : std::string("0"));
  // The sizes logged are the arguments of the call, not those taken over from labels or
  // descriptions.
  line += " \"" + name + "\" " + LogScaledSingle(vertex_size, 0.15, 0, 3) + " " + LogScaledSingle(line_size, 0.04, 0, 3);
  AppendToLog(p, line);
  return true;
}

}  // namespace tulvo
