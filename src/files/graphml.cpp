/*
 * Writes a network as a GraphML document, line by line through WriteOutputLine. WriteGraphML
 * drives everything: one pass over the lines counts arcs and edges and finds the range of relation
 * numbers, then come the key declarations, the vertices, and a second pass that writes the lines.
 * The key ids tie the parts together: the ids declared with their defaults are the ones that the
 * vertex, line and description code refers to, so an id has to change in every place at once.
 * Values equal to a declared default are mostly left out. Text from the network goes through
 * XmlText before it reaches the output.
 */
#include "files/graphml.h"

#include <climits>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "files/nettokens.h"
#include "files/netwrite.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

using netfile::AppendFixed;
using netfile::AppendInt;
using netfile::UpperCased;

// Works byte by byte for ASCII and character by character beyond it, so the result is pure ASCII
// whatever the input encoding was.
std::string XmlText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // Tab is the one control character kept; line feed and carriage return become blanks too,
        // so a text can't break an output line.
        default: out += (c < 0x20 && c != '\t') || c == 0x7F ? ' ' : char(c);
      }
      ++i;
      continue;
    }
    size_t len = Utf8CharLength(s, i);
    uint32_t code = c;  // a byte that is not part of a character: its Latin-1 character
    if (len > 1) {
      // The lead byte gives its low 5, 4 or 3 bits for a length of 2, 3 or 4, and each following
      // byte adds 6 bits. For the bytes C3 A9: C3 leaves 3, and 3 * 64 + 41 = 233. A lone Latin-1
      // byte E9 gives the same 233 without this step.
      code = c & (len == 2 ? 0x1Fu : len == 3 ? 0x0Fu : 0x07u);
      for (size_t k = 1; k < len; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    }
    if (code == 0xFFFE || code == 0xFFFF) code = 0xFFFD;  // not XML characters
    out += "&#";
    out += std::to_string(code);
    out += ';';
    i += len;
  }
  return out;
}

namespace {

// Text for a comment: escaped, and without "--" or a final "-".
std::string CommentText(std::string_view s) {
  // Escaping comes first and adds no hyphens of its own. The test looks at the output rather than
  // the input, so a run is split throughout: three hyphens come out as "- - -" plus a final blank.
  std::string t = XmlText(s), out;
  for (char c : t) {
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

// Only the default is escaped. The other parts are inserted as they are, so they must be literals
// that are already valid in XML.
std::string Key(const char* id, const char* forWhat, const char* name, const char* type, const char* desc,
                const std::string& def) {
  return std::string("  <key id=\"") + id + "\" for=\"" + forWhat + "\" attr.name=\"" + name + "\" attr.type=\"" +
         type + "\"> <desc>" + desc + "</desc> <default>" + XmlText(def) + "</default> </key>";
}

std::string Fixed(double v, int decimals) {
  std::string s;
  AppendFixed(s, v, 0, decimals);
  return s;
}

// A line value: integer form when within 1e-7 of an integer, else 7 decimals.
std::string ValueText(double v) {
  double r = std::round(v);
  // 2.00000001 is written as 2 and 2.5 as 2.5000000. The bound of 1e15 keeps the conversion to
  // int64_t in range; larger values, and NaN, which fails the comparison, take the decimal form.
  if (std::fabs(v - r) < 1e-7 && std::fabs(r) < 1e15) {
    std::string s;
    AppendInt(s, int64_t(r), 0);
    return s;
  }
  return Fixed(v, 7);
}

// Date-times count days since 30 December 1899.
std::string CreationDate(double now) {
  // 25569 is the day number of 1 January 1970 in this count, and 719468 the days from 1 March of
  // year 0 to that date. Day 45292 gives z = 739191, which the steps below turn into 01-01-2024.
  // Starting years in March puts the leap day at the end of a year.
  int64_t z = int64_t(std::floor(now)) - 25569 + 719468;  // days from 1 March of the year 0
  // 146097 days make 400 Gregorian years. Integer division rounds toward zero, so a negative z is
  // shifted first to round down. In the example era is 5 and doe 8706.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365; the last term keeps the final day of the 400
  // years in year 399 instead of 400. The example gives (8706 - 5) / 365 = 23, and then doy 306.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The months from March on repeat a pattern of 153 days in five months, so mp counts from March
  // as 0. For doy 306 mp is 10, which is January, and the day is 306 - 306 + 1 = 1.
  int64_t mp = (5 * doy + 2) / 153;
  int64_t day = doy - (153 * mp + 2) / 5 + 1;
  int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February still belong to the year that began the March before, hence the extra
  // one: 23 + 2000 + 1 = 2024.
  int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", int(month), int(day), int(year));
  return std::string(buf) + ", " + FormatElapsed(now);
}

// Declares a2 to a21, used only by the complete variant. A vertex without a data line for one of
// these keys takes the default given here, so the defaults carry the settings of the export
// window.
void NodeKeys(Program& p, const GraphMLDefaults& d) {
  const char* shape = d.shape == 1 ? "box" : d.shape == 2 ? "diamond" : d.shape == 3 ? "triangle" : "ellipse";
  // The horizontal size is derived from the two texts: a ratio of 2 and a size of 1.5 give an x
  // factor of 3.00 and a y factor of 1.50.
  const double ratio = TextToReal(d.xyRatio), size = TextToReal(d.vertexSize);
  const char* n = "node";
  WriteOutputLine(p, Key("a2", n, "x coordinate", "double", "x coordinate of the node", "0.5"));
  WriteOutputLine(p, Key("a3", n, "y coordinate", "double", "y coordinate of the node", "0.5"));
  WriteOutputLine(p, Key("a4", n, "z coordinate", "double", "z coordinate of the node", "0.5"));
  WriteOutputLine(p, Key("a5", n, "shape", "string", "Shape of the node: ellipse, box, triangle, diamond", shape));
  WriteOutputLine(p, Key("a6", n, "x factor", "double", "Size of the node in horizontal direction",
                         Fixed(ratio * size, 2)));
  WriteOutputLine(p, Key("a7", n, "y factor", "double", "Size of the node in vertical direction", Fixed(size, 2)));
  WriteOutputLine(p, Key("a8", n, "Interior color", "string", "Interior color of the node", d.interiorColor));
  WriteOutputLine(p, Key("a9", n, "Border color", "string", "Border color of the node", d.borderColor));
  WriteOutputLine(p, Key("a10", n, "Border width", "double", "Border width of the node", d.borderWidth));
  WriteOutputLine(p, Key("a11", n, "Label color", "string", "Color of label of the node", d.labelColor));
  WriteOutputLine(p, Key("a12", n, "Label angle", "double", "Agle of label of the node (in degrees)", d.labelAngle));
  WriteOutputLine(p, Key("a13", n, "Label radius", "double",
                         "First polar parameter: distance of beginning of node label from node center", d.labelRadius));
  WriteOutputLine(p, Key("a14", n, "Label phi", "double", "Second polar parameter: position of label in degrees",
                         d.labelPhi));
  WriteOutputLine(p, Key("a15", n, "Shape phi", "double", "Rotation of the node in degrees", "0"));
  WriteOutputLine(p, Key("a16", n, "Font type", "string", "Type of font for node label (e.g. Roman, Helvetica...)",
                         "Helvetica"));
  WriteOutputLine(p, Key("a17", n, "Font size", "double", "Size of font for node label", d.fontSize));
  WriteOutputLine(p, Key("a18", n, "Roundangle", "double", "Different boxes: rectangle (0), roundangle (>0)", "0"));
  WriteOutputLine(p, Key("a19", n, "Diamond ratio", "double", "Different diamonds", "0.001"));
  WriteOutputLine(p, Key("a20", n, "Url", "string", "URL connected with the node", d.homePage));
  WriteOutputLine(p, Key("a21", n, "Time", "string", "Activity (time) intervals for the node", "[]"));
}

// Declares b3 to b21 for the complete variant; b1 and b2 are declared by WriteGraphML because the
// minimal variant needs them too.
void EdgeKeys(Program& p, const GraphMLDefaults& d) {
  const char* e = "edge";
  WriteOutputLine(p, Key("b3", e, "Width", "double", "Width of the edge", d.edgeWidth));
  WriteOutputLine(p, Key("b4", e, "Color", "string", "Color of the edge", d.edgeColor));
  WriteOutputLine(p, Key("b5", e, "Pattern", "string", "Pattern of the edge (Solid or Dots)",
                         d.pattern != 0 ? "Dots" : "Solid"));
  WriteOutputLine(p, Key("b6", e, "Arrow type", "string", "Type of the arrow for directed edge (A or B)", "A"));
  WriteOutputLine(p, Key("b7", e, "Arrow syze", "double", "Size of the arrow for directed edge", d.arrowSize));
  WriteOutputLine(p, Key("b8", e, "Angle initial", "double", "Angle at initial node (Bezier parameter)", "0"));
  std::string b9 = Key("b9", e, "Velocity initial", "double", "Velocity at initial node (Bezier parameter)", "1");
  // Removes the blank between the description and the default of this one key. It relies on the
  // exact spacing that Key produces: if the search found nothing, the sum would wrap round to 6
  // and the blank after the element name would be removed instead.
  b9.erase(b9.find("</desc> <default>") + 7, 1);
  WriteOutputLine(p, b9);
  WriteOutputLine(p, Key("b10", e, "Angle terminal", "double", "Angle at terminal node (Bezier parameter)", "0"));
  WriteOutputLine(p, Key("b11", e, "Velocity terminal", "double", "Velocity at terminal node (Bezier parameter)", "1"));
  WriteOutputLine(p, Key("b12", e, "Arrow position", "double",
                         "Arrow position [0..1] (relative distance from terminal node)", d.arrowPosition));
  WriteOutputLine(p, Key("b13", e, "Label", "string", "Label of the edge", "NoLabel"));
  WriteOutputLine(p, Key("b14", e, "Label position", "double",
                         "Position of edge label [0..1] (relative distance from terminal node)", d.lineLabelPosition));
  WriteOutputLine(p, Key("b15", e, "Label radius", "double",
                         "First polar parameter: distance of beginning of edge label from position defined by Label "
                         "position",
                         d.lineLabelRadius));
  WriteOutputLine(p, Key("b16", e, "Label phi", "double", "Second polar parameter: position of label in degrees",
                         d.lineLabelPhi));
  WriteOutputLine(p, Key("b17", e, "Label color", "string", "Color of edge label", d.lineLabelColor));
  WriteOutputLine(p, Key("b18", e, "Label angle", "double", "Angle in degrees of edge label", d.lineLabelAngle));
  WriteOutputLine(p, Key("b19", e, "Font type", "string", "Type of font for edge label (e.g. Roman, Helvetica...)",
                         "Helvetica"));
  WriteOutputLine(p, Key("b20", e, "Font size", "double", "Size of font for edge label", d.lineLabelFontSize));
  WriteOutputLine(p, Key("b21", e, "Time", "string", "Activity (time) intervals for the edge", "[]"));
}

// Pairs a keyword of a description with the id of its declared key. Keywords must be in capitals,
// since the lookup compares them with upper-cased tokens.
struct DataKey {
  const char* keyword;
  const char* key;
};
// Vertices and lines need separate tables because the same keyword maps to different keys: LR is
// a13 here and b15 for a line. The shape (a5) and the time intervals (a21) are handled apart from
// the table.
constexpr DataKey kNodeKeys[] = {{"X_FACT", "a6"}, {"Y_FACT", "a7"}, {"IC", "a8"},    {"BC", "a9"},
                                 {"BW", "a10"},    {"LC", "a11"},    {"LA", "a12"},   {"LR", "a13"},
                                 {"LPHI", "a14"},  {"PHI", "a15"},   {"FONT", "a16"}, {"FOS", "a17"},
                                 {"R", "a18"},     {"Q", "a19"},     {"URL", "a20"}};
constexpr DataKey kEdgeKeys[] = {{"W", "b3"},     {"C", "b4"},    {"P", "b5"},     {"A", "b6"},   {"S", "b7"},
                                 {"A1", "b8"},    {"K1", "b9"},   {"A2", "b10"},   {"K2", "b11"}, {"AP", "b12"},
                                 {"L", "b13"},    {"LP", "b14"},  {"LR", "b15"},   {"LPHI", "b16"},
                                 {"LC", "b17"},   {"LA", "b18"},  {"FONT", "b19"}, {"FOS", "b20"}};

// Escapes the value itself, so callers pass raw text; escaping it beforehand would do it twice.
std::string DataLine(const char* key, std::string_view value) {
  return std::string("      <data key=\"") + key + "\">" + XmlText(value) + "</data>";
}

// The data lines of a vertex description or of a line's label text.
template <size_t N>
void DescriptionData(Program& p, std::string_view text, bool node, const DataKey (&keys)[N]) {
  // After an optional shape the text is read as pairs of keyword and value, with pos carried from
  // one scan to the next. For a vertex, "box ic Red" gives a5 = box and a8 = Red.
  int pos = 1;
  std::string token = ScanSpaceToken(text, pos);
  // The shape stands first, without a keyword, and only in lower case. Any other first token is
  // taken as the keyword of the first pair.
  if (node && (token == "ellipse" || token == "box" || token == "triangle" || token == "diamond")) {
    WriteOutputLine(p, DataLine("a5", token));
    token = ScanSpaceToken(text, pos);
  }
  while (!token.empty()) {
    // The value is taken even when the keyword turns out to be unknown; otherwise it would be read
    // as the next keyword and every later pair would be out of step.
    std::string value = ScanQuotedSignedToken(text, pos);
    std::string upper = UpperCased(token);
    for (const DataKey& k : keys)
      if (upper == k.keyword) {
        WriteOutputLine(p, DataLine(k.key, value));
        break;
      }
    token = ScanSpaceToken(text, pos);
  }
  // The time intervals are searched for in the whole text, independently of the pairs. The part
  // from the first opening bracket to the next closing one is written with both brackets; without
  // a closing bracket nothing is written.
  size_t open = text.find('[');
  size_t close = open == std::string_view::npos ? open : text.find(']', open);
  if (close != std::string_view::npos) WriteOutputLine(p, DataLine(node ? "a21" : "b21", text.substr(open, close - open + 1)));
}

}  // namespace

void WriteGraphML(Program& p, const Network& net, NetworkWriteState& ws, bool complete,
                  const GraphMLDefaults& defaults) {
  int64_t arcs = 0, edges = 0;
  // With no lines the range stays empty (lo above hi), so the relation key below is still declared
  // but lists no labels.
  int lo = INT_MAX, hi = INT_MIN;
  const bool hasLines = net.l != NoLine;
  if (hasLines) {
    // The lines form a ring and net.l is the entry whose successor comes first. The loop tests at
    // its end because it starts on the element it stops at.
    LineRef first = net.line(net.l).nextl, e = first;
    do {
      const Line& L = net.line(e);
      ++(L.edge ? edges : arcs);
      lo = std::min(lo, L.nnum);
      hi = std::max(hi, L.nnum);
      e = L.nextl;
    } while (e != first);
  }

  WriteOutputLine(p, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  WriteOutputLine(p, "<!-- Title: " + CommentText(net.vsebina) + " -->");
  WriteOutputLine(p, "<!-- Creator: Tulvo: " + CommentText(defaults.homePage) + " -->");
  WriteOutputLine(p, "<!-- CreationDate: " + CreationDate(p.clock.Now()) + " -->");
  WriteOutputLine(p, "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"");
  WriteOutputLine(p, "      xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
  WriteOutputLine(p, "      xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
                     "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">");
  WriteOutputLine(p, "  <key id=\"a1\" for=\"node\" attr.name=\"Label\" attr.type=\"string\"> <desc>Label of the "
                     "node</desc> <default>NoLabel</default></key>");
  if (complete) NodeKeys(p, defaults);
  WriteOutputLine(p, "  <key id=\"b1\" for=\"edge\" attr.name=\"Weight\" attr.type=\"double\"> <desc>Weight (value) "
                     "of the edge</desc> <default>1</default> </key>");
  // The key is left out only when every line has relation number 1, and then no line refers to it,
  // as the line loop writes b2 just for other numbers.
  if (!(lo == 1 && hi == 1)) {
    WriteOutputLine(p, "  <key id=\"b2\" for=\"edge\" attr.name=\"Relation number\" attr.type=\"int\">");
    WriteOutputLine(p, "    <desc>Relation number in multirelational network:");
    // The relations that have labels, not every number of the range (relation numbers are data).
    for (int r : LabelledRelations(net.mulnet)) {
      if (r < lo || r > hi) continue;
      std::string label = GetRelationLabel(r, net.mulnet);
      // The first and last characters of a label are cut off below, so one of two characters or
      // fewer has nothing to show.
      if (label.size() <= 2) continue;
      std::string line;
      AppendInt(line, r, 8);
      WriteOutputLine(p, line + " - " + XmlText(std::string_view(label).substr(1, label.size() - 2)));
    }
    WriteOutputLine(p, "    </desc>");
    WriteOutputLine(p, "    <default>1</default>");
    WriteOutputLine(p, "  </key>");
  }
  if (complete) EdgeKeys(p, defaults);

  // Vertices and lines are both written inside this block, so a network without lines ends after
  // its keys.
  if (hasLines) {
    // The commoner kind of line becomes the default, which keeps the direction attribute off most
    // lines. A tie counts as directed.
    WriteOutputLine(p, "  <graph id=\"G\" edgedefault=\"" + std::string(edges > arcs ? "undirected" : "directed") +
                           "\" parse.nodes=\"" + IntToText(net.dimen) + "\" parse.edges=\"" +
                           Int64ToText(arcs + edges) + "\">");
    for (int i = 1; i <= net.dimen; ++i) {
      SavingProgressCheck(p, ws);
      const Vertex* v = net.HasVertexData() ? net.vd[size_t(i)].get() : nullptr;
      // The id comes from the vertex number, not the label, so it is unique even when labels
      // repeat, and the lines can refer to it without a lookup.
      const std::string id = "v" + IntToText(i);
      // A label equal to the id carries no information and is omitted; a reader then gets the
      // default of a1.
      const bool defaultLabel = v == nullptr || v->id == id;
      std::string line = "    <node id=\"" + id + "\"";
      if (!complete) {
        if (defaultLabel) line += "/>";
        else line += "> <data key=\"a1\">" + XmlText(v->id) + "</data> </node>";
        WriteOutputLine(p, line);
        continue;
      }
      line += ">";
      if (!defaultLabel) line += " <data key=\"a1\">" + XmlText(v->id) + "</data>";
      WriteOutputLine(p, line);
      // The coordinates are written for every vertex, so the defaults of a2 to a4 don't come into
      // play here. Without vertex data they are 0, 0 and 0.5.
      WriteOutputLine(p, "      <data key=\"a2\">" + Fixed(v ? v->x : 0, 7) + "</data>");
      WriteOutputLine(p, "      <data key=\"a3\">" + Fixed(v ? v->y : 0, 7) + "</data>");
      WriteOutputLine(p, "      <data key=\"a4\">" + Fixed(v ? v->z : 0.5, 7) + "</data>");
      if (v && v->opis && !v->opis->text.empty()) DescriptionData(p, v->opis->text, true, kNodeKeys);
      WriteOutputLine(p, "    </node>");
    }
    LineRef first = net.line(net.l).nextl, e = first;
    do {
      SavingProgressCheck(p, ws);
      const Line& L = net.line(e);
      int tail = L.i, head = L.j;
      // An edge keeps its two ends as stored; for an arc GetArcEnds settles which end is source
      // and which is target.
      if (!L.edge) GetArcEnds(L, tail, head);
      std::string line = "    <edge ";
      // Must agree with the default chosen above. With 5 edges and 2 arcs the default is
      // undirected and only the arcs are marked; with 3 of each it is directed, the edges need
      // their mark, and the arcs get one as well.
      if (L.edge && arcs >= edges) line += "directed=\"false\" ";
      if (!L.edge && edges >= arcs) line += "directed=\"true\" ";
      line += "source=\"v" + IntToText(tail) + "\" target=\"v" + IntToText(head) + "\"";
      const bool labelData = complete && L.opis != 0;
      // The short form is allowed only when value and relation number equal the defaults of b1 and
      // b2 and no description has to follow.
      if (L.val == 1 && L.nnum == 1 && !labelData) {
        WriteOutputLine(p, line + "/>");
      } else {
        line += ">";
        if (L.val != 1) line += " <data key=\"b1\">" + ValueText(L.val) + "</data>";
        if (L.nnum != 1) line += " <data key=\"b2\">" + IntToText(L.nnum) + "</data>";
        // Description data take lines of their own, so the start tag is written out first and the
        // element is closed separately.
        if (labelData) {
          WriteOutputLine(p, line);
          DescriptionData(p, net.LineLabel(e), false, kEdgeKeys);
          WriteOutputLine(p, "    </edge>");
        } else {
          WriteOutputLine(p, line + " </edge>");
        }
      }
      e = L.nextl;
    } while (e != first);
    WriteOutputLine(p, "  </graph>");
  }
  WriteOutputLine(p, "</graphml>");
}

}  // namespace tulvo
