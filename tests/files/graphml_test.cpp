/*
 * Writes small networks as GraphML and checks the result in two ways: as raw lines where blanks
 * and number formats count, and as parsed elements where only the content does. The parsing is
 * done by a strict XML reader defined here: ParseXml passes the whole document through ValidUtf8,
 * then sends text and attribute values through Decode, which turns numeric references into bytes
 * with AppendUtf8. The outcome is a flat element list in document order, from which Named and
 * DataOf pick. WriteAndParse joins writer and reader, so malformed output fails the test that
 * produced it. The reader is tested first, on its own.
 */
#include <gtest/gtest.h>

#include <map>

#include "files/graphml.h"
#include "files/netwrite.h"
#include "foreign_testing.h"

namespace tulvo {
namespace {

using testing::FileLines;
using testing::ForeignRun;

// ---- a small XML checker: well-formedness as far as this writer can break it, and the elements read
// back with their attributes and decoded text.

struct Element {
  std::string name;
  // Values are stored decoded. The map loses the order in which attributes were written, so tests
  // that care about it compare raw lines.
  std::map<std::string, std::string> attrs;
  std::string text;  // the element's own character data, decoded
};

// Takes the sequence length from the lead byte, gathers the payload bits of the bytes after it,
// and then checks that the code point really needs that length. An empty string is valid.
bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Length 0 marks a byte that cannot begin a sequence: a continuation byte, C0 or C1, which
    // could only start overlong forms, or anything above F4.
    size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // The bound is tested before the inner loop, which reads s[i + k] without a check of its own.
    if (len == 0 || i + len > s.size()) return false;
    // The mask keeps the payload bits of the lead byte. For C3 A9 that is 3, and the loop makes it
    // (3 << 6) | 0x29 = 0xE9.
    uint32_t code = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < len; ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      code = (code << 6) | (b & 0x3F);
    }
    // Indexed by sequence length, so the first two entries are fillers. E0 80 80 decodes to 0,
    // which is below 0x800 and therefore refused as overlong; surrogates and values above 0x10FFFF
    // fail here too.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[len] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Expects a code point that has already been range checked, as Decode does; nothing is refused
// here. 233 (0xE9) takes the second branch and gives C3 A9. The comma operators keep each branch a
// single statement.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) out += char(c);
  else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
  else if (c < 0x10000)
    out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
  else
    out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F)),
        out += char(0x80 | (c & 0x3F));
}

// Character data up to the stop character; false on a bare "<" or "&" or a bad reference.
bool Decode(std::string_view s, std::string& out, std::string& error) {
  // The caller cuts s before the stop character, so the whole view is decoded. The result is
  // appended to out, which may be partly filled when false comes back.
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '<') return error = "bare <", false;
    if (c == '&') {
      size_t semi = s.find(';', i);
      if (semi == std::string_view::npos) return error = "unended reference", false;
      std::string_view ref = s.substr(i + 1, semi - i - 1);
      if (ref == "amp") out += '&';
      else if (ref == "lt") out += '<';
      else if (ref == "gt") out += '>';
      else if (ref == "quot") out += '"';
      else if (ref == "apos") out += '\'';
      else if (ref.size() >= 2 && ref[0] == '#') {
        uint32_t code = 0;
        for (char d : ref.substr(1)) {
          // Testing code before the multiplication keeps it from wrapping: at most 0x10FFFF * 10 +
          // 9 is reached, which fits in 32 bits and stops at the next digit or at the range test
          // below. Only decimal references pass, since the x of a hexadecimal one is no digit.
          if (d < '0' || d > '9' || code > 0x10FFFF) return error = "bad reference " + std::string(ref), false;
          code = code * 10 + uint32_t(d - '0');
        }
        // These are the characters XML 1.0 allows. A reference does not make a forbidden one
        // legal, so &#1; is refused just like the raw byte.
        bool ok = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                  (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (!ok) return error = "not a character " + std::string(ref), false;
        AppendUtf8(out, code);
      } else {
        return error = "unknown entity " + std::string(ref), false;
      }
      // Leaves i on the semicolon; the loop's own increment then steps past it.
      i = semi;
    } else {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
        return error = "control character", false;
      out += c;
    }
  }
  return true;
}

// ASCII only: a name ends at the first byte outside this set.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '.' || c == '-';
}

// Parses the document; returns the elements in document order, or sets error.
std::vector<Element> ParseXml(const std::string& doc, std::string& error) {
  // On an error the elements read so far are returned with it, so callers must look at error and
  // not at the size of the list.
  std::vector<Element> out;
  error.clear();
  if (!ValidUtf8(doc)) return error = "not UTF-8", out;
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  if (doc.compare(0, decl.size(), decl) != 0) return error = "no declaration", out;
  // Indexes and not pointers, because out grows while elements are still open and may move its
  // contents.
  std::vector<size_t> open;  // indexes into out
  bool rootSeen = false;
  size_t i = decl.size();
  // Each turn takes the text up to the next "<" and then one comment or one tag. The text after
  // the last tag is checked in a final turn that finds no "<" and breaks.
  while (i < doc.size() && error.empty()) {
    size_t lt = doc.find('<', i);
    std::string_view text(doc.data() + i, (lt == std::string::npos ? doc.size() : lt) - i);
    std::string decoded;
    if (!Decode(text, decoded, error)) break;
    // Outside the root only blanks are allowed. Inside, text goes to the innermost open element,
    // so the text around a child is joined: in <a>x<b/>y</a> element a gets "xy".
    if (open.empty()) {
      if (decoded.find_first_not_of(" \t\r\n") != std::string::npos) error = "text outside the root";
    } else {
      out[open.back()].text += decoded;
    }
    if (lt == std::string::npos) break;
    if (doc.compare(lt, 4, "<!--") == 0) {
      size_t end = doc.find("-->", lt + 4);
      if (end == std::string::npos) return error = "unended comment", out;
      std::string_view body(doc.data() + lt + 4, end - lt - 4);
      // XML forbids "--" within a comment and a "-" directly before its end. This is the check
      // that a network title copied into a comment has to pass.
      if (body.find("--") != std::string_view::npos || (!body.empty() && body.back() == '-'))
        return error = "-- in a comment", out;
      i = end + 3;
      continue;
    }
    size_t gt = doc.find('>', lt);
    if (gt == std::string::npos) return error = "unended tag", out;
    std::string_view tag(doc.data() + lt + 1, gt - lt - 1);
    i = gt + 1;
    if (!tag.empty() && tag[0] == '/') {
      std::string name(tag.substr(1));
      // Must match the innermost open element, which is what catches crossed tags such as
      // <a><b></a></b>.
      if (open.empty() || out[open.back()].name != name) return error = "unbalanced </" + name + ">", out;
      open.pop_back();
      continue;
    }
    // An element closed in its own tag is listed like the others but never pushed on open, so no
    // closing tag is expected for it.
    bool empty = !tag.empty() && tag.back() == '/';
    if (empty) tag.remove_suffix(1);
    size_t k = 0;
    while (k < tag.size() && IsNameChar(tag[k])) ++k;
    if (k == 0) return error = "bad tag name", out;
    // Comes after the comment and closing tag branches, so comments may still follow the root
    // element.
    if (open.empty() && rootSeen) return error = "second root", out;
    rootSeen = true;
    Element e;
    e.name = std::string(tag.substr(0, k));
    for (;;) {
      size_t start = k;
      while (k < tag.size() && (tag[k] == ' ' || tag[k] == '\t' || tag[k] == '\r' || tag[k] == '\n')) ++k;
      if (k >= tag.size()) break;
      // Reached only when something is left in the tag. If k has not moved, the attribute touches
      // what stands before it, as in a="1"b="2".
      if (k == start) return error = "no blank before an attribute", out;
      size_t nameStart = k;
      while (k < tag.size() && IsNameChar(tag[k])) ++k;
      std::string attr(tag.substr(nameStart, k - nameStart));
      // The size test comes before tag[k + 1] is read, so a tag cut off after "=" is an error and
      // not a read past the end.
      if (attr.empty() || k + 1 >= tag.size() || tag[k] != '=' || (tag[k + 1] != '"' && tag[k + 1] != '\''))
        return error = "bad attribute in <" + e.name + ">", out;
      char q = tag[k + 1];
      size_t close = tag.find(q, k + 2);
      if (close == std::string_view::npos) return error = "unended attribute", out;
      std::string value;
      if (!Decode(tag.substr(k + 2, close - k - 2), value, error)) return out;
      // emplace does not replace an existing entry, so a failed insertion means the attribute
      // occurred twice.
      if (!e.attrs.emplace(attr, value).second) return error = "repeated attribute " + attr, out;
      k = close + 1;
    }
    // Added before its children are read, which gives document order and makes the last index the
    // one to open.
    out.push_back(e);
    if (!empty) open.push_back(out.size() - 1);
  }
  if (error.empty() && !open.empty()) error = "unclosed <" + out[open.back()].name + ">";
  if (error.empty() && !rootSeen) error = "no root";
  return out;
}

// The pointers lead into els, which must outlive the result and stay unchanged.
std::vector<const Element*> Named(const std::vector<Element>& els, const std::string& name) {
  std::vector<const Element*> r;
  for (const Element& e : els)
    if (e.name == name) r.push_back(&e);
  return r;
}

// The data values of one node or edge element, by key, from the element list (data follow their owner).
std::map<std::string, std::string> DataOf(const std::vector<Element>& els, const std::string& owner, int index) {
  // Elements carry no link to their parent, so ownership is told by position. index counts from 0
  // among the elements named owner; an index beyond the last one gives an empty map.
  std::map<std::string, std::string> data;
  int seen = -1;
  bool in = false;
  for (const Element& e : els) {
    if (e.name == owner) {
      in = ++seen == index;
      continue;
    }
    // An element of the other kind ends the run as well, so data of the first edge are not added
    // to the last node.
    if (e.name == "node" || e.name == "edge") in = false;
    if (in && e.name == "data") data[e.attrs.at("key")] = e.text;
  }
  return data;
}

// code picks the variant: 8 writes the minimal one, 9 the complete one with more keys.
std::vector<Element> WriteAndParse(ForeignRun& t, const Network& net, int code) {
  WriteNetworkFile(t.p, net, t.dir / "g.xml", code, true);
  std::string error;
  std::vector<Element> els = ParseXml(testing::ReadFile(t.dir / "g.xml"), error);
  // EXPECT, because the fatal ASSERT forms need a function returning void. Callers get whatever
  // was parsed.
  EXPECT_EQ(error, "");
  return els;
}

// ---- the checker itself

TEST(XmlChecker, RefusesWhatIsNotWellFormed) {
  const std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // One document for each rule, in order: bare ampersand, crossed tags, "<" in an attribute,
  // second root, "--" in a comment, cut UTF-8 sequence, forbidden character reference, element
  // left open.
  for (std::string bad : {d + "<a>x & y</a>", d + "<a><b></a></b>", d + "<a b=\"<\"/>", d + "<a/><b/>",
                          d + "<!-- a -- b --><a/>", d + "<a>\xC3</a>", d + "<a>&#1;</a>", d + "<a>"}) {
    std::string error;
    ParseXml(bad, error);
    EXPECT_NE(error, "") << bad;
  }
  std::string error;
  std::vector<Element> els = ParseXml(d + "<a k=\"&quot;1&quot;\"> &#233;&lt;&amp; <b/></a>", error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(els.size(), 2u);
  EXPECT_EQ(els[0].attrs.at("k"), "\"1\"");
  EXPECT_EQ(els[0].text, " \xC3\xA9<& ");
}

// ---- the writer

TEST(GraphML, ANetworkWithoutLinesHasDeclarationsAndNoGraph) {
  ForeignRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  net.vsebina = "1. friends (2)";
  // The name is given without an extension, and the output is read back from g.xml.
  WriteNetworkFile(t.p, net, t.dir / "g", 8, true);
  EXPECT_EQ(FileLines(t.dir / "g.xml"),
            (std::vector<std::string>{
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<!-- Title: 1. friends (2) -->",
                "<!-- Creator: Tulvo:  -->", "<!-- CreationDate: 03-15-2023, 12:00:00 -->",
                "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"",
                "      xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                "      xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
                "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">",
                "  <key id=\"a1\" for=\"node\" attr.name=\"Label\" attr.type=\"string\"> <desc>Label of the "
                "node</desc> <default>NoLabel</default></key>",
                "  <key id=\"b1\" for=\"edge\" attr.name=\"Weight\" attr.type=\"double\"> <desc>Weight (value) of "
                "the edge</desc> <default>1</default> </key>",
                "  <key id=\"b2\" for=\"edge\" attr.name=\"Relation number\" attr.type=\"int\">",
                "    <desc>Relation number in multirelational network:", "    </desc>", "    <default>1</default>",
                "  </key>", "</graphml>"}));
  EXPECT_NE(t.Log().find("N 1 WN \"" + (t.dir / "g.xml") + "\" 8 (2)"), std::string::npos);
}

// Lines of the less frequent kind carry a directed attribute, the others rely on edgedefault. With
// 3 arcs and 3 edges the default is directed and both kinds are marked.
TEST(GraphML, DirectionAttributesFollowTheMajority) {
  struct Case {
    int arcs, edges;
    const char* edgedefault;
    const char* onArcs;   // the directed attribute of arcs, empty for none
    const char* onEdges;
  };
  for (const Case& c : {Case{3, 3, "directed", "true", "false"}, Case{1, 4, "undirected", "true", ""},
                        Case{4, 1, "directed", "", "false"}}) {
    ForeignRun t;
    NewCurrentNetwork(t.p.nets, 6, 0);
    Network& net = *t.p.nets.CurrentNetwork;
    // The arcs all start at vertex 6 and are added before the edges, so the first c.arcs elements
    // must be arcs with source v6, and edge k has source v(k - c.arcs + 1).
    for (int k = 0; k < c.arcs; ++k) AddLine(net, 6, k + 1, 1, 1, 1, false);
    for (int k = 0; k < c.edges; ++k) AddLine(net, k + 1, k + 2, 1, 1, 1, true);
    std::vector<Element> els = WriteAndParse(t, net, 8);
    ASSERT_EQ(Named(els, "graph").size(), 1u);
    EXPECT_EQ(Named(els, "graph")[0]->attrs.at("edgedefault"), c.edgedefault);
    EXPECT_EQ(Named(els, "graph")[0]->attrs.at("parse.edges"), std::to_string(c.arcs + c.edges));
    std::vector<const Element*> edges = Named(els, "edge");
    ASSERT_EQ(edges.size(), size_t(c.arcs + c.edges));
    for (int k = 0; k < c.arcs + c.edges; ++k) {
      const Element& e = *edges[size_t(k)];
      bool arc = k < c.arcs;
      std::string want = arc ? c.onArcs : c.onEdges;
      auto found = e.attrs.find("directed");
      EXPECT_EQ(found == e.attrs.end() ? "" : found->second, want) << k;
      EXPECT_EQ(e.attrs.at("source"), arc ? "v6" : "v" + std::to_string(k - c.arcs + 1));
    }
  }
}

TEST(GraphML, MinimalVariantLines) {
  ForeignRun t;
  NewCurrentNetwork(t.p.nets, 7, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  // A label that differs from the node id "v6", so it has to be written as data; vertex 7 keeps
  // its own and needs none.
  net.vd[6]->id = "v07";
  net.mulnet = "*2* \"advice\" ";
  AddLine(net, 1, 2, 1, 1, 1, false);
  // Given as 3 to 2 but expected as v2 to v3: an edge is written from its smaller end.
  AddLine(net, 3, 2, 1, 1, 2.5, true);
  // A value this close to a whole number is written as 3, whereas 2.5 gets seven decimals. The
  // description "w 2" has no place in the minimal variant.
  AddLine(net, 2, 3, 1, 2, 3.00000001, false, "w 2");
  WriteNetworkFile(t.p, net, t.dir / "g.xml", 8, true);
  std::vector<std::string> lines = FileLines(t.dir / "g.xml");
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("    <node id=\"v7\"/>"));
  EXPECT_TRUE(has("    <node id=\"v6\"> <data key=\"a1\">v07</data> </node>"));
  EXPECT_TRUE(has("       1 - advice") == false);  // relation 1 has no label
  EXPECT_TRUE(has("       2 - advice"));
  // More arcs than edges: the arcs carry no direction.
  EXPECT_TRUE(has("    <edge source=\"v1\" target=\"v2\"/>"));
  EXPECT_TRUE(has("    <edge directed=\"false\" source=\"v2\" target=\"v3\"> <data key=\"b1\">2.5000000</data> "
                  "</edge>"));
  EXPECT_TRUE(has("    <edge source=\"v2\" target=\"v3\"> <data key=\"b1\">3</data> <data "
                  "key=\"b2\">2</data> </edge>"));
  EXPECT_TRUE(has("  <graph id=\"G\" edgedefault=\"directed\" parse.nodes=\"7\" parse.edges=\"3\">"));
}

TEST(GraphML, CompleteVariantWritesCoordinatesAndDescriptions) {
  ForeignRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  net.vd[1]->x = 0.25;
  // The keyword ic is recognised in capitals too, and its value gives a8.
  net.vd[1]->opis = NewDescCell("box x_fact 2 IC Red [1-5]");
  net.vd[2]->opis = NewDescCell("BOX x_fact 2 ic Red");
  AddLine(net, 1, 2, 1, 1, 1, false, "c Red l \"a<b\" [3-4]");
  AddLine(net, 1, 2, 1, 1, 1, false);
  std::vector<Element> els = WriteAndParse(t, net, 9);
  EXPECT_EQ(Named(els, "key").size(), 41u);
  EXPECT_EQ(DataOf(els, "node", 0), (std::map<std::string, std::string>{{"a2", "0.2500000"},
                                                                        {"a3", "0.0000000"},
                                                                        {"a4", "0.5000000"},
                                                                        {"a5", "box"},
                                                                        {"a6", "2"},
                                                                        {"a8", "Red"},
                                                                        {"a21", "[1-5]"}}));
  // A shape word in capitals is no shape; it swallows the token after it.
  EXPECT_EQ(DataOf(els, "node", 1),
            (std::map<std::string, std::string>{{"a2", "0.0000000"}, {"a3", "0.0000000"}, {"a4", "0.5000000"}}));
  // The label loses its quotes, and the "<" in it survives the round trip.
  EXPECT_EQ(DataOf(els, "edge", 0),
            (std::map<std::string, std::string>{{"b4", "Red"}, {"b13", "a<b"}, {"b21", "[3-4]"}}));
  std::vector<std::string> lines = FileLines(t.dir / "g.xml");
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("    <edge source=\"v1\" target=\"v2\">"));
  EXPECT_TRUE(has("    <edge source=\"v1\" target=\"v2\"/>"));
  EXPECT_TRUE(has("  <key id=\"a6\" for=\"node\" attr.name=\"x factor\" attr.type=\"double\"> <desc>Size of the node "
                  "in horizontal direction</desc> <default>1.00</default> </key>"));
  // Compared as a raw line because parsing would hide the blanks: there is none between desc and
  // default here, unlike in a6.
  EXPECT_TRUE(has("  <key id=\"b9\" for=\"edge\" attr.name=\"Velocity initial\" attr.type=\"double\"> <desc>Velocity "
                  "at initial node (Bezier parameter)</desc><default>1</default> </key>"));
}

TEST(GraphML, TextsFromTheDataAreEscapedAndReadBackUnchanged) {
  // Holds markup characters, both quotes, two and four byte UTF-8, "--", a control character and a
  // lone byte FF.
  const std::string nasty = "<a & \"b\"> 'c' \xC3\xA9 \xF0\x9F\x98\x80 -- \x01 bad\xFF";
  for (int code : {8, 9}) {
    ForeignRun t;
    NewCurrentNetwork(t.p.nets, 2, 0);
    Network& net = *t.p.nets.CurrentNetwork;
    // The title ends up in a comment, where "--" is illegal; WriteAndParse reports an error if it
    // gets there unchanged.
    net.vsebina = "1. " + nasty + " -";
    net.mulnet = "*1* \"x&y\" *2* \"<r>\" ";
    net.vd[1]->id = nasty;
    net.vd[2]->opis = NewDescCell("ellipse ic \"</data>&\" [<1>]");
    // The label is the literal text &amp;, so its ampersand must be escaped again for one decoding
    // to give the same text back.
    AddLine(net, 1, 2, 1, 2, 1, true, "l \"&amp;\" w 1");
    std::vector<Element> els = WriteAndParse(t, net, code);
    ASSERT_FALSE(els.empty());
    std::map<std::string, std::string> node = DataOf(els, "node", 0);
    // Control characters become blanks and a byte that is not UTF-8 its Latin-1 character.
    EXPECT_EQ(node["a1"], "<a & \"b\"> 'c' \xC3\xA9 \xF0\x9F\x98\x80 --   bad\xC3\xBF") << code;
    if (code == 9) {
      EXPECT_EQ(DataOf(els, "node", 1)["a8"], "</data>&");
      EXPECT_EQ(DataOf(els, "node", 1)["a21"], "[<1>]");
      EXPECT_EQ(DataOf(els, "edge", 0)["b13"], "&amp;");
    }
    // The relation names stand in the description of b2. The code 9 variant declares more keys
    // ahead of it, so a key added there moves this index.
    EXPECT_NE(Named(els, "desc")[code == 9 ? 22 : 2]->text.find("2 - <r>"), std::string::npos);
  }
}

}  // namespace
}  // namespace tulvo
