/*
 * Writes a network drawing as an SVG picture, together with an HTML page that embeds it and, for
 * the layered views, offers a checkbox per layer. The text helpers at the top turn labels, links,
 * colours and fonts into what XML accepts; SvgWriter then emits the head, the lines, the vertices
 * and the legend through a shared ExportState. For each item the writer first loads attributes
 * into that state, then places it, then prints it, so the order of those calls matters. Both files
 * go to scratch files first and replace the real ones only after the writing has succeeded.
 */
#include "export/svgexport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <unordered_set>

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "drawing/drawlay.h"
#include "drawing/epsdef.h"
#include "export/epsexport.h"
#include "export/lineattr.h"
#include "export/linegeom.h"
#include "export/psout.h"
#include "model/clockdate.h"
#include "model/cluster.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/valueclasses.h"
#include "model/vector.h"
#include "run/program.h"
#include "toolkit/platform.h"

namespace tulvo {

// ---------------------------------------------------------------- safe texts

namespace {

constexpr double kSvgPi = std::numbers::pi;
// Degrees per radian: dividing degrees by it gives radians for cos and sin, multiplying radians by
// it gives degrees for the rotate() texts.
constexpr double kSvgDeg = 180 / kSvgPi;
// Each of these has three equal channels, so they read the same whichever end of the integer holds
// red.
constexpr int kSvgWhite = 0xFFFFFF, kBlack = 0, kGrey = 0x7F7F7F;

void AppendReference(std::string& out, uint32_t code) {
  out += "&#";
  out += std::to_string(code);
  out += ';';
}

// The code point of the UTF-8 sequence at text[i] (its length in len), or the byte as Latin-1.
uint32_t CodePointAt(std::string_view text, size_t i, size_t& len) {
  len = Utf8CharLength(text, i);
  // Each case drops the length bits of the lead byte and joins six bits from every following byte.
  // The bytes E2 82 AC give 0x2000 + 0x80 + 0x2C = 0x20AC.
  const auto b = [&](size_t k) { return uint32_t(static_cast<unsigned char>(text[i + k])); };
  switch (len) {
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    // Any other length is forced to 1, so the loop in SvgText moves on by exactly the byte that
    // was read.
    default: len = 1; return b(0);
  }
}

// The characters XML 1.0 allows. Surrogates, 0xFFFE, 0xFFFF and most control codes fall outside,
// and a numeric reference to one of them would make the document ill-formed.
bool IsXmlChar(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Changes only the ASCII letters, so the result does not depend on the locale and bytes of
// multi-byte characters pass through untouched.
std::string SvgUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

// The colour word "No", in any mix of case, means that no colour was chosen.
bool IsUnset(std::string_view colour) { return SvgUpper(colour) == "NO"; }

}  // namespace

// Escapes text for both element content and quoted attributes, which is why the two quote signs
// are replaced too. Anything beyond ASCII becomes a decimal reference, so the output holds only
// ASCII bytes: "é", stored as C3 A9, comes out as "&#233;". Text must pass through here once only,
// since a second pass would escape the "&" of the first.
std::string SvgText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 128) {
      switch (c) {
        case '&': out += "&#38;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        // Control characters become a space instead of vanishing, so the words around a tab or a
        // line break stay apart.
        default: out += (c < 32 || c == 127) ? ' ' : char(c);
      }
      ++i;
      continue;
    }
    size_t len;
    const uint32_t code = CodePointAt(text, i, len);
    // Codes 0x80 to 0x9F are control codes that XML permits but that show nothing useful, so they
    // are blanked like the ASCII ones.
    if (IsXmlChar(code) && !(code >= 0x80 && code < 0xA0)) AppendReference(out, code);
    else out += ' ';
    i += len;
  }
  return out;
}

std::string SvgCommentText(std::string_view text) {
  std::string out = SvgText(text);
  // XML forbids "--" inside a comment. The search resumes at the same place after each insertion,
  // so runs are split completely: "---" becomes "- - -".
  for (size_t at = out.find("--"); at != std::string::npos; at = out.find("--", at)) out.insert(at + 1, " ");
  // A hyphen at the end would join the closing "-->" to form "--->", which is not allowed either.
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

// Returns the link without its surrounding quotes, or an empty text when it is not to be used;
// VertexLink then writes no anchor. Relative links pass, and of the links with a scheme only http,
// https and mailto do. The result is still unescaped, so the caller runs it through SvgText.
std::string SafeSvgLink(std::string_view token) {
  std::string_view t = token;
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  if (t.empty()) return {};
  for (char c : t)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return {};
  // A scheme is what stands before the first ":" when no "/", "?" or "#" comes before it.
  const size_t colon = t.find(':');
  const size_t stop = t.find_first_of("/?#");
  // In "page.htm#a:b" the "#" comes before the colon, so the colon belongs to the fragment and the
  // link counts as relative.
  if (colon != std::string_view::npos && (stop == std::string_view::npos || colon < stop)) {
    const std::string scheme = SvgUpper(t.substr(0, colon));
    if (scheme != "HTTP" && scheme != "HTTPS" && scheme != "MAILTO") return {};
  }
  return std::string(t);
}

// Makes an id for a colour name that can stand in url(#...) without quoting. Parentheses are
// dropped and other odd bytes become "_" with two hex digits, so "a b" gives "a_20b". The
// underscore itself is escaped as "_5F", which keeps a literal "_20" apart from an escaped space.
// Definitions and uses of a gradient must both go through this function to match.
std::string SvgGradientId(std::string_view colour) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : colour) {
    if (ch == '(' || ch == ')') continue;
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.';
    if (keep) {
      out += ch;
    } else {
      out += '_';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  // An XML id may not begin with a digit, a dot or a hyphen, so "0.5" becomes "g0.5"; an empty
  // name becomes "g".
  if (out.empty() || !((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z'))) out = "g" + out;
  return out;
}

std::string SvgFontFamily(std::string_view font) {
  // The name is pasted unquoted into a style attribute, so a semicolon or quote in it would break
  // out of the font-family property. One unsuitable character, an empty name or more than 30 bytes
  // replaces the whole name with Helvetica.
  bool safe = !font.empty() && font.size() <= 30;
  for (char c : font)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
          c == '_' || c == '.'))
      safe = false;
  return safe ? std::string(font) : std::string("Helvetica");
}

std::string SvgRgb(std::string_view colour, int defaultColor) {
  return ColorToSvgRgb(ColorNameToColor(colour, defaultColor));
}

namespace {

std::string RgbOf(int r, int g, int b) {
  return "rgb(" + IntToText(r) + "," + IntToText(g) + "," + IntToText(b) + ")";
}

// The three channels of an "rgb(r,g,b)" text.
void ReadRgb(std::string_view text, int ch[3]) {
  ch[0] = ch[1] = ch[2] = 0;
  int k = 0;
  bool in = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing the int; digits after the third number
      // are ignored.
      if (k < 3) ch[k] = std::min(ch[k] * 10 + (c - '0'), 100000);
      in = true;
    } else if (in) {
      in = false;
      // A number ends at the first non-digit after it, so "rgb(12,0,255)" fills the channels with
      // 12, 0 and 255. Channels that are not given stay 0.
      ++k;
    }
  }
}

int RoundEven(double x) {
  if (!std::isfinite(x)) return 0;
  // nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 127.5
  // gives 128. The clamp comes before the cast because converting a double outside the int range
  // is undefined.
  return int(std::clamp(std::nearbyint(x), -1e9, 1e9));
}

}  // namespace

// Halves each channel for the outer stop of a 3D gradient: white turns into rgb(128,128,128), as
// 127.5 rounds to the even 128.
std::string DarkerSvgRgb(std::string_view colour) {
  int ch[3];
  ReadRgb(SvgRgb(colour, kSvgWhite), ch);
  return RgbOf(RoundEven(ch[0] / 2.0), RoundEven(ch[1] / 2.0), RoundEven(ch[2] / 2.0));
}

// Fades a colour towards white by its class: the share of the full colour is (c + 1) / (maxClass +
// 1). Black with maxClass 3 gives 255 - 64 = 191 in each channel for class 0 and 0 for class 3.
// Class 0 thus keeps some colour and does not vanish on a white page.
std::string ShadeLineColor(std::string_view rgb, int c, int maxClass) {
  int ch[3];
  ReadRgb(rgb, ch);
  const double f = (double(c) + 1) / (double(maxClass) + 1);
  int out[3];
  // A class above maxClass makes f larger than 1, which would push the channel below 0 without the
  // clamp.
  for (int k = 0; k < 3; ++k) out[k] = std::clamp(255 - RoundEven(f * (255 - ch[k])), 0, 255);
  return RgbOf(out[0], out[1], out[2]);
}

// ---------------------------------------------------------------- file names

std::string SvgDialogFileName(const std::string& name) {
  std::string out = name;
  const size_t len = out.size();
  bool dot = false;
  // Looks for a dot in the three places before the last character, which finds extensions of one
  // to three letters. "net.svg" is left alone, while "map.2024" has its dot too far back and
  // becomes "map.2024.svg".
  for (size_t i = len >= 4 ? len - 4 : 0; i + 1 < len; ++i) dot = dot || out[i] == '.';
  if (!dot) out += ".svg";
  // The user may pick the page's name instead of the picture's; "net.htm" is taken to mean
  // "net.svg", and HtmlFileName derives the page again.
  if (out.size() >= 4 && out.compare(out.size() - 4, 4, ".htm") == 0) out.replace(out.size() - 4, 4, ".svg");
  return out;
}

// Replaces the last four characters, taken to be the extension, by the frame number and ".svg":
// "net.svg" with k = 7 gives "net007.svg". The three digits are what SvgFrameNumber and
// HtmlFrameName later look for.
std::string SvgFrameFileName(const std::string& name, int k) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", k);
  return name.substr(0, name.size() >= 4 ? name.size() - 4 : 0) + digits + ".svg";
}

std::string HtmlFileName(const std::string& svgName) {
  const size_t dot = svgName.find_last_of('.');
  const size_t slash = svgName.find_last_of("/\\");
  // A dot inside a directory name is no extension: "a.b/net" becomes "a.b/net.htm".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return svgName + ".htm";
  std::string page = svgName.substr(0, dot + 1) + "htm";
  // A picture named .htm (only a macro line can give one) keeps its page beside it, not over it.
  if (page == svgName) page += ".htm";
  return page;
}

// Reads back the three characters before ".svg", so "net007.svg" gives 7. Zero means that the name
// carries no frame number, and the page then gets no Previous and Next links.
int SvgFrameNumber(const std::string& svgName) {
  const size_t at = svgName.find(".svg");
  if (at == std::string::npos || at < 3) return 0;
  return TextToInt(svgName.substr(at - 3, 3));
}

std::string HtmlFrameName(const std::string& svgName, int k) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", k);
  const size_t at = svgName.find(".svg");
  // Cuts off the three digits along with the extension, so "net007.svg" with k = 8 gives
  // "net008.htm". A name without ".svg" is kept whole and the number is appended.
  const size_t keep = at == std::string::npos ? svgName.size() : (at >= 3 ? at - 3 : 0);
  std::string name = svgName.substr(0, keep) + digits + ".htm";
  const size_t slash = name.find_last_of("/\\");
  // The pages of a series lie in one directory, so the link needs only the bare name.
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.size() > 200) name.resize(200);
  return name;
}

// ---------------------------------------------------------------- the writer

namespace {

// Two decimals for every coordinate and size. A value that is not finite is written as 0, because
// "nan" or "inf" is not a number to an SVG reader.
std::string R2(double v) { return RealToText(std::isfinite(v) ? v : 0.0, 0, 2); }
std::string SvgI5(int v) { return IntToTextWidth(v, 5); }

// A file name for SRC or href: the name without its directory, escaped; a name that would read as an
// address with a scheme gets "./" in front, so it stays a file beside the page.
std::string PageLink(const std::string& name) {
  std::string base = name;
  const size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  if (base.find(':') != std::string::npos) base = "./" + base;
  return SvgText(base);
}

// Splits a text at every backslash followed by n.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // The search is for the two characters backslash and n, not for a line break. An empty text
  // gives one empty piece and a text ending in the mark gives an empty last piece, so the result
  // is never empty.
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", start)) {
    out.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  out.push_back(text.substr(start));
  return out;
}

// Decides when a class number printed on its own colour needs white letters. The comparison is
// exact in case, so the names must be spelled as the colour table gives them.
bool SvgIsDarkClassColor(std::string_view name) {
  for (std::string_view d : {"Blue", "Purple", "CadetBlue", "Gray", "Black", "Maroon", "MidnightBlue", "Gray60",
                             "Gray75", "Gray85", "Gray65"})
    if (name == d) return true;
  return false;
}

// The line attributes that a description word changes for the following lines of a pass too (W, C, A,
// S, LR, LA, LC, FOS, FONT and the drawing window's options). Between two passes they are what the
// pass left, so a view that draws only some lines of a pass gives each line the values that walking
// all lines before it would have given. A field that no earlier line set holds the pass's starting
// value (marked here by NaN or an empty-marker text).
struct CarriedAttributes {
  std::string color, arc_color, arrow, label_color, font;
  double width, arc_width, arrow_size, label_angle, label_radius, font_size;

  static const std::string& Unset() {
    static const std::string u(1, '\x01');
    return u;
  }
  static CarriedAttributes Blank() {
    const double nan = std::nan("");
    // The order must follow the declaration of the fields, the five texts and then the six
    // numbers, because this fills them by position. Of depends on the same order.
    return {Unset(), Unset(), Unset(), Unset(), Unset(), nan, nan, nan, nan, nan, nan};
  }
  static CarriedAttributes Of(const LineExportAttributes& a) {
    return {a.color,     a.arc_color,  a.arrow,       a.label_color,  a.font,         a.width,
            a.arc_width, a.arrow_size, a.label_angle, a.label_radius, a.font_size};
  }
  bool operator==(const CarriedAttributes& o) const {
    // NaN never equals itself, so two unset fields need their own test; otherwise ComputeCarried
    // would store a new entry for every line while some number is still unset.
    auto same = [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || x == y; };
    return color == o.color && arc_color == o.arc_color && arrow == o.arrow && label_color == o.label_color &&
           font == o.font && same(width, o.width) && same(arc_width, o.arc_width) &&
           same(arrow_size, o.arrow_size) && same(label_angle, o.label_angle) &&
           same(label_radius, o.label_radius) && same(font_size, o.font_size);
  }
  // Puts the fields that were set into a.
  void Into(LineExportAttributes& a) const {
    // Unset fields leave the target alone, so the target must already hold the pass's starting
    // values when Into is called.
    auto text = [](std::string& to, const std::string& from) {
      if (from != Unset()) to = from;
    };
    auto num = [](double& to, double from) {
      if (!std::isnan(from)) to = from;
    };
    text(a.color, color);
    text(a.arc_color, arc_color);
    text(a.arrow, arrow);
    text(a.label_color, label_color);
    text(a.font, font);
    num(a.width, width);
    num(a.arc_width, arc_width);
    num(a.arrow_size, arrow_size);
    num(a.label_angle, label_angle);
    num(a.label_radius, label_radius);
    num(a.font_size, font_size);
  }
};

// A bucket list: the members of bucket b are items[start[b] .. start[b + 1]).
struct Buckets {
  std::vector<uint32_t> start, items;
  // A counting sort that keeps the order of the pairs within each bucket, which the views need to
  // draw lines in network order. With count 3 and the pairs (2,7), (0,4), (2,5), start becomes 0,
  // 1, 1, 3 and items 4, 7, 5; bucket 1 is empty. Every bucket number must be below count.
  void Build(size_t count, const std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    start.assign(count + 1, 0);
    for (const auto& [b, x] : pairs) ++start[b + 1];
    for (size_t b = 0; b < count; ++b) start[b + 1] += start[b];
    items.assign(pairs.size(), 0);
    // A moving copy of the start positions, so start itself stays usable for reading the buckets.
    std::vector<uint32_t> at(start.begin(), start.end() - 1);
    for (const auto& [b, x] : pairs) items[at[b]++] = x;
  }
  size_t Size(size_t b) const { return start[b + 1] - start[b]; }
};

// Holds what one export needs besides ExportState. Head must come first and End last, with one or
// more views between them. The views reuse s_.line, s_.gs and the position fields of s_ as working
// storage, so the helpers below read whichever line or vertex was prepared last.
class SvgWriter {
 public:
  SvgWriter(ExportState& s, PsOut& svg) : s_(s), p_(*s.program), net_(*s.net), f_(*s.program->Form8), svg_(svg) {
    const TForm10* w = p_.ExportDefaults;
    effect3d_ = w != nullptr && w->effect3d.Checked();
    n_ = net_.dimen;
    labels_on_ = s.mark_vertices % 4 != 0 || s.partition_classes_marked || s.vector_values_marked;
    if (s.cluster_only && p_.Clusters.CurrentCluster != nullptr) {
      // A current cluster without vertices leaves the whole table at 0, which hides every label.
      // An empty table, by contrast, means that there is no restriction at all; InCluster relies
      // on this difference.
      member_.assign(size_t(n_) + 1, 0);
      const skupina* cl = p_.Clusters.CurrentCluster;
      if (cl->k != nullptr) {
        const stacktype* node = cl->k;
        // The list is circular. Starting one node past k and stopping once k itself has been
        // handled visits each node exactly once, also when k is the only node.
        do {
          node = node->nasl;
          if (node->id >= 1 && node->id <= n_) member_[size_t(node->id)] = 1;
        } while (node != cl->k);
      }
    }
  }

  // Stays null until the page has been opened. OpenLayer tests it, but the Html methods use it
  // directly, so they may only be called after it is set. The writer does not own it.
  PsOut* html = nullptr;

  void Head();
  void End() {
    // Closes the group that Head opened around the network, then the document; each layer must
    // have closed its own group by now.
    svg_.Line("</g>         <!-- Layer Network -->");
    svg_.Line("</svg>");
  }
  void PlainLines();
  void PlainVertices();
  void LabelArcEdgeLayers();
  void VerticesAndLabelLayer();
  void PartitionLayers();
  // Kinds 6 and 7; false when there are no class boundaries (nothing after the head is written).
  bool LineValueView(const std::function<void()>& htmlStart, const std::function<void()>& formEnd);
  void RelationLayers();

  void HtmlHead(const std::string& title);
  void HtmlScript();
  void HtmlEmbed(const std::string& svgName);
  void HtmlFormStart();
  void HtmlFormEnd();
  void HtmlNavigationAndEnd(const std::string& svgName);

 private:
  ExportState& s_;
  Program& p_;
  const Network& net_;
  TForm8& f_;
  PsOut& svg_;
  int n_ = 0;
  bool effect3d_ = false, labels_on_ = false;
  std::vector<char> member_;
  // Starts at -1 so that the first layer gets row 0, the number that its checkbox has among the
  // form's elements.
  int legend_row_ = -1, max_value_class_ = 0;
  // The class of each vertex that the partition views write (the missing class held one above the
  // largest); empty outside them.
  std::vector<int> view_class_;
  // The value class of each line in the line-value views, by line reference.
  std::vector<int> value_class_;
  // The carried attributes before each line (an index into carried_), and after the last line.
  std::vector<uint32_t> carried_at_;
  std::vector<CarriedAttributes> carried_;
  CarriedAttributes carried_end_ = CarriedAttributes::Blank();

  bool InCluster(int v) const { return member_.empty() || member_[size_t(v)]; }
  int ClassOf(int v) const {
    // Inside the partition views a missing class shows its replacement number; elsewhere the
    // number comes straight from the partition.
    if (!view_class_.empty()) return view_class_[size_t(v)];
    return s_.cluster_partition->p[size_t(v)];
  }
  bool Admitted(const Line& L) const {
    const RangeList& r = f_.SelectedRelations;
    // An empty selection admits every relation instead of none.
    return r.empty() || InRangeList(L.nnum, r);
  }
  bool KindDrawn(const Line& L) const { return L.edge ? s_.draw_edges : s_.draw_arcs; }

  void ComputeCarried();
  void Background();
  void Gradients3D();
  void Signature();
  void VertexEntry(int v, bool withLabel);
  void VertexLink(int v, bool& opened);
  void VertexShape(int v);
  void VertexLabel(int v);
  void VertexLabelLine(const std::string& piece, double x, double y);
  void LineLabel();
  void LineLabelLine(const std::string& piece, double x, double y, double rho);
  void CurrentLineLabel() {
    if (!s_.line.label.empty()) LineLabel();
  }
  void CurrentLine(int a, int b, bool edge, int c);
  void DrawLine(bool edge, double length, double theta, int c, int a, int b);
  void Arrowhead(double x, double y, double angle, const std::string& colour);
  void StraightElement(const std::string& dash, double w, const std::string& colour);
  void CurvedElement(const std::string& dash, double w, const std::string& colour, double length, double theta);
  void OpenLayer(const std::string& text, long long value, bool partitionColours);
  // Loads line e of a class pass with the attributes the lines before it carried.
  void LoadFromPass(uint32_t e, int& from, int& to, std::string& h1, std::string& h2) {
    // The carried values go in before the description is parsed, so the line's own words win over
    // what earlier lines left. Needs ComputeCarried to have run, and the pass's defaults to be in
    // s_.line.
    carried_[carried_at_[e]].Into(s_.line);
    ParseLineDescription(s_, e, from, to, h1, h2);
  }
  // After a class's vertex loop: the attributes that walking every vertex leaves (the last vertex's).
  void AfterVertexLoop() {
    if (n_ >= 1) PrepareVertexAttributes(s_, n_, nullptr);
  }
};

// Walks all lines once without drawing and notes the attributes in force before each of them. This
// lets a view jump straight to the lines of one class instead of walking all lines for every
// class. A new entry is stored only when something changed: if only the second of three lines sets
// a width, the indexes are 0, 0, 1.
void SvgWriter::ComputeCarried() {
  carried_at_.assign(net_.PoolSize(), 0);
  carried_.assign(1, CarriedAttributes::Blank());
  const LineExportAttributes saved = s_.line;
  s_.line.color = s_.line.arc_color = s_.line.arrow = s_.line.label_color = s_.line.font =
      CarriedAttributes::Unset();
  const double nan = std::nan("");
  s_.line.width = s_.line.arc_width = s_.line.arrow_size = s_.line.label_angle = s_.line.label_radius =
      s_.line.font_size = nan;
  int from, to;
  std::string h1, h2;
  ForEachLine(net_, [&](LineRef e, const Line&) {
    // Taken before the parse, as the entry must describe what the line receives and not what it
    // sets itself.
    carried_at_[e] = uint32_t(carried_.size() - 1);
    ParseLineDescription(s_, e, from, to, h1, h2);
    CarriedAttributes now = CarriedAttributes::Of(s_.line);
    if (!(now == carried_.back())) carried_.push_back(std::move(now));
  });
  carried_end_ = carried_.back();
  // The walk has overwritten s_.line with markers and NaN, which must not reach the drawing code.
  s_.line = saved;
}

// ---- head

void SvgWriter::Head() {
  const int W = s_.page_width, H = s_.page_height;
  // The XML declaration has to be the very first thing in the document, so nothing may be written
  // before this call.
  svg_.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  svg_.Line("<!-- Title: " + SvgCommentText(net_.vsebina) + " -->");
  svg_.Line("<!-- Creator: Tulvo: https://tulvo.example.org -->");
  svg_.Line("<!-- CreationDate: " + ClockDateText(p_.clock.Now(), true) + " -->");
  svg_.Line("<svg xml:space=\"preserve\" viewBox=\"0 0 " + IntToText(W) + " " + IntToText(H) +
            "\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\">");
  // SVG paints in document order, so the background has to come before the network group and
  // everything drawn in it.
  Background();
  if (effect3d_) Gradients3D();
  if (ExportWithSignature(p_)) Signature();
  svg_.EndLine();
  svg_.Line("<g inkscape:groupmode=\"layer\" id=\"TulvoNet\" inkscape:label=\"TulvoNetwork\">");
}

// Draws a page-sized rectangle, filled with a gradient or a flat colour. Item 1 gives a gradient
// from top to bottom and item 2 a radial one; both need the second colour, and without it the flat
// form is used. Without an options window the gradient is 0 and the other colours are "No", which
// also ends in the flat form.
void SvgWriter::Background() {
  const TForm10* w = p_.ExportDefaults;
  const std::string c1 = s_.background_color;
  const std::string c2 = w != nullptr ? w->bck_col1.Text() : "No";
  const std::string c3 = w != nullptr ? w->bck_col2.Text() : "No";
  const std::string b = s_.page_border_color;
  const int gradient = w != nullptr ? w->Gradients.ItemIndex() : 0;
  const std::string W = IntToText(s_.page_width), H = IntToText(s_.page_height);
  if ((gradient == 1 || gradient == 2) && !IsUnset(c2)) {
    const bool radial = gradient == 2;
    svg_.Line("<defs>");
    svg_.Line(radial ? " <radialGradient id=\"MyGradient\" gradientUnits=\"objectBoundingBox\">"
                     : "  <linearGradient id=\"MyGradient\" x1=\"0%\" x2=\"0%\" y1=\"0%\" y2=\"100%\" "
                       "gradientUnits=\"objectBoundingBox\">");
    svg_.Line("   <stop offset=\"0%\" style=\"stop-color:" + SvgRgb(c1, kSvgWhite) + "\"/>");
    // A third colour moves the second one to the middle, giving stops at 0, 50 and 100 percent;
    // otherwise the second colour ends the gradient.
    if (!IsUnset(c3)) {
      svg_.Line("   <stop offset=\"50%\" style=\"stop-color:" + SvgRgb(c2, kSvgWhite) + "\"/>");
      svg_.Line("   <stop offset=\"100%\" style=\"stop-color:" + SvgRgb(c3, kSvgWhite) + "\"/>");
    } else {
      svg_.Line("   <stop offset=\"100%\" style=\"stop-color:" + SvgRgb(c2, kSvgWhite) + "\"/>");
    }
    svg_.Line(radial ? " </radialGradient>" : " </linearGradient>");
    svg_.Line("</defs>");
    svg_.Line("<g inkscape:groupmode=\"layer\" id=\"TulvoBack\" inkscape:label=\"TulvoBackground\">");
    svg_.Line("<rect style=\"fill:url(#MyGradient);stroke:" + SvgRgb(b, kGrey) + "\" width=\"" + W +
              "\" height=\"" + H + "\"/>");
    svg_.Line("</g>      <!-- Layer Background -->");
    return;
  }
  // With no background and no border colour chosen nothing is written, which leaves the page
  // transparent.
  if (IsUnset(c2) && IsUnset(c1) && IsUnset(b)) return;
  svg_.Line("<g inkscape:groupmode=\"layer\" id=\"TulvoBack\" inkscape:label=\"TulvoBackground\">");
  svg_.Line("<rect width=\"" + W + "\" height=\"" + H + "\" style=\"fill:" + SvgRgb(c1, kSvgWhite) +
            ";stroke:" + SvgRgb(b, kGrey) + ";\" />");
  svg_.Line("</g>    <!-- Layer Background -->");
}

// Defines one radial gradient per distinct vertex colour. VertexShape and OpenLayer point to them
// by the id that SvgGradientId makes from the colour name.
void SvgWriter::Gradients3D() {
  svg_.Line("<defs>");
  std::unordered_set<std::string> seen;
  for (int v = 1; v <= n_; ++v) {
    const std::string& ic = s_.vertices[size_t(v)].ic;
    // Vertices often share a colour, and a repeated id would make the document invalid.
    if (!seen.insert(ic).second) continue;
    svg_.Line(" <radialGradient id=\"" + SvgGradientId(ic) +
              "\" cx=\"30%\" cy=\"30%\" fx=\"30%\" fy=\"30%\" r=\"50%\" gradientUnits=\"objectBoundingBox\">");
    const int c = ColorNameToColor(ic, kSvgWhite);
    const int r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255;
    // The low byte of the colour is red. A colour with some channel of at least 77, as 0.3 * 255
    // is 76.5, runs from itself to half its brightness. Darker colours would show hardly any
    // shading that way, so they run from a light grey spot to the colour itself.
    if (r / 255.0 > 0.3 || g / 255.0 > 0.3 || b / 255.0 > 0.3) {
      svg_.Line("  <stop offset=\"0\" style=\"stop-color:" + SvgRgb(ic, kSvgWhite) + "\"/>");
      svg_.Line("  <stop offset=\"1\" style=\"stop-color:" + DarkerSvgRgb(ic) + "\"/>");
    } else {
      svg_.Line("  <stop offset=\"0\" style=\"stop-color:rgb(160,160,160)\"/>");
      svg_.Line("  <stop offset=\"1\" style=\"stop-color:" + SvgRgb(ic, kSvgWhite) + "\"/>");
    }
    svg_.Line(" </radialGradient>");
  }
  svg_.Line("</defs>");
}

void SvgWriter::Signature() {
  const std::string y = IntToText(s_.page_height - 18), right = IntToText(s_.page_width - 18);
  svg_.Line("<g inkscape:groupmode=\"layer\" id=\"TulvoSig\" inkscape:label=\"TulvoSignature\">");
  svg_.Line("<g transform=\"translate(3 " + y + ")\">");
  svg_.Line("<g transform=\"scale(0.1)\">");
  // The little network is given with y growing upwards. The matrix turns it over within a height
  // of 96, so y = 5 lands at 91, and the outer scale then shrinks it to a tenth.
  svg_.Line("<g transform=\"matrix(1 0 0 -1 0 96)\">");
  // A small network of three vertices: two grey, one white, joined by black lines with a white core.
  svg_.Line("<path d=\"M 16 14 L 70 82 L 131 20\" style=\"fill:none;stroke:rgb(0,0,0);stroke-width:9\"/>");
  svg_.Line("<path d=\"M 16 14 L 131 20\" style=\"fill:none;stroke:rgb(0,0,0);stroke-width:7\"/>");
  svg_.Line("<path d=\"M 16 14 L 70 82 L 131 20 L 16 14\" style=\"fill:none;stroke:rgb(255,255,255);"
            "stroke-width:3\"/>");
  svg_.Line("<path d=\"M 7 5 L 25 5 L 25 23 L 7 23 z\" style=\"fill:rgb(128,128,128);stroke:rgb(0,0,0);"
            "stroke-width:2\"/>");
  svg_.Line("<path d=\"M 122 11 L 140 11 L 140 29 L 122 29 z\" style=\"fill:rgb(128,128,128);stroke:rgb(0,0,0);"
            "stroke-width:2\"/>");
  svg_.Line("<path d=\"M 61 73 L 79 73 L 79 91 L 61 91 z\" style=\"fill:rgb(255,255,255);stroke:rgb(0,0,0);"
            "stroke-width:2\"/>");
  svg_.Line("</g>");
  svg_.Line("</g>");
  // The drawing and the word move separately, after 120 seconds: the drawing glides for 20 seconds
  // and the word jumps across almost at once. With "freeze" both stay where the motion ends.
  svg_.Line("<animateMotion dur=\"20s\" path=\"M3 0 L" + right + " 0\" begin=\"120s\" fill=\"freeze\"/>");
  svg_.Line("</g>");
  svg_.Line("<g transform=\"translate(3 " + y + ")\">");
  svg_.Line("<g transform=\"scale(0.1)\">");
  svg_.Line("<text x=\"5\" y=\"140\" style=\"font-family:Arial;font-size:55;fill:red;\">Tulvo</text>");
  svg_.Line("</g>");
  svg_.Line("<animateMotion dur=\"0.1s\" path=\"M3 0 L" + right + " 0\" begin=\"120s\" fill=\"freeze\"/>");
  svg_.Line("</g>");
  svg_.Line("</g>      <!-- Layer Signature -->");
}

// ---- vertices

void SvgWriter::VertexLink(int v, bool& opened) {
  opened = false;
  const int at = FindVertexKeyword(net_, v, "URL");
  if (at == 0) return;
  int pos = at;
  const std::string link = SafeSvgLink(ScanSpaceToken(net_.vd[size_t(v)]->opis->text, pos));
  if (link.empty()) return;
  svg_.Line("<a xlink:href=\"" + SvgText(link) + "\">");
  opened = true;
}

// Writes one vertex from the state that PrepareVertexAttributes left, so that call must come first
// and for the same v. The label stays inside the anchor and can be clicked like the shape.
void SvgWriter::VertexEntry(int v, bool withLabel) {
  svg_.Line("<!-- Vertex: " + SvgI5(v) + " -->");
  bool link;
  VertexLink(v, link);
  VertexShape(v);
  if (withLabel && labels_on_ && (!s_.cluster_only || InCluster(v))) VertexLabel(v);
  if (link) svg_.Line("</a>");
}

// Draws the shape around the vertex position. For the box, the diamond and the ellipse a and b are
// half sizes, for the triangle they are the full width and height. Paths are written around the
// origin and moved by a translate group, so that a rotation turns them about their own centre.
void SvgWriter::VertexShape(int v) {
  const EpsGraphicsState& g = s_.gs;
  const std::string F =
      effect3d_ ? "url(#" + SvgGradientId(g.fill_color) + ")" : SvgRgb(g.fill_color, kSvgWhite);
  const std::string K = SvgRgb(g.border_color, kBlack);
  const std::string d = R2(g.border_width);
  const double X = s_.x, Y = s_.y, a = s_.xsize, b = s_.ysize, q = g.diamond_q;
  const bool rotated = std::fabs(s_.phi) > 0.0001;
  // The angle is negated because y grows downwards in SVG, where a positive angle turns clockwise:
  // phi = pi / 2 is written as -90.00.
  const std::string angle = R2(-s_.phi * 180 / kSvgPi);
  const std::string T = "<g transform=\"translate(" + R2(X) + " " + R2(Y) + ")\">";
  const std::string Rot = "<g transform=\"rotate(" + angle + ")\">";
  const std::string S = " z\" style=\"fill:" + F + ";stroke:" + K + ";stroke-width:" + d + ";\"/>";
  std::string procedure;
  const int shape = s_.vertices[size_t(v)].shape;
  // A shape number outside the table leaves the name empty, and an unknown name ends in the
  // ellipse branch below.
  if (shape >= 0 && size_t(shape) < s_.shapes.size()) procedure = s_.shapes[size_t(shape)].procedure;
  // The rotate group is opened and closed under the same condition, so the number of closing tags
  // always matches.
  auto wrapped = [&](const std::string& path) {
    svg_.Line(T);
    if (rotated) svg_.Line(Rot);
    svg_.Line(path + S);
    svg_.Line("</g>");
    if (rotated) svg_.Line("</g>");
  };
  if (procedure == "box") {
    wrapped("<path d=\"M -" + R2(a) + " -" + R2(b) + " L " + R2(a) + " -" + R2(b) + " L " + R2(a) + " " + R2(b) +
            " L -" + R2(a) + " " + R2(b));
  } else if (procedure == "diamond") {
    // Six corners, with q setting how wide the flat top and bottom are. At q = 0 the pairs fall
    // together and a four-cornered diamond remains; at q = 1 the outline is a rectangle. For a =
    // 10, b = 6 and q = 0.5 the upper and lower corners lie at x = -5 and 5.
    wrapped("<path d=\"M " + R2(-a) + " 0 L " + R2(-a * q) + " " + R2(b) + " L " + R2(a * q) + " " + R2(b) + " L " +
            R2(a) + " 0 L " + R2(a * q) + " " + R2(-b) + " L " + R2(-a * q) + " " + R2(-b));
  } else if (procedure == "tria") {
    wrapped("<path d=\"M " + R2(a / 2) + " " + R2(b / 2) + " L 0 -" + R2(b / 2) + " L -" + R2(a / 2) + " " +
            R2(b / 2));
  } else if (procedure == "empty") {
  } else {
    const std::string style = "\" style=\"fill:" + F + ";stroke:" + K + ";stroke-width:" + d + ";\"/>";
    if (!rotated) {
      svg_.Line("<ellipse cx=\"" + R2(X) + "\" cy=\"" + R2(Y) + "\" rx=\"" + R2(a) + "\" ry=\"" + R2(b) + style);
    } else {
      svg_.Line(T);
      svg_.Line(Rot);
      svg_.Line("<ellipse cx=\"0.00\" cy=\"0.00\" rx=\"" + R2(a) + "\" ry=\"" + R2(b) + style);
      svg_.Line("</g></g>");
    }
  }
}

// Writes one line of a label; the piece must already be escaped.
void SvgWriter::VertexLabelLine(const std::string& piece, double x, double y) {
  const bool rotated = std::fabs(s_.label_angle) > 0.0001;
  if (rotated) {
    svg_.Line("<g transform=\"translate(" + R2(x) + " " + R2(y) + ")\">");
    svg_.Line("<g transform=\"rotate(" + R2(-s_.label_angle) + ")\">");
    // Once the group has moved the origin to the text position, the text itself must start at 0,
    // or the offset would count twice and the rotation would swing it away.
    x = y = 0;
  }
  // Only a label at radius 0, lying on the vertex, is centred; at any other radius the text begins
  // at the computed point.
  svg_.Line("<text x=\"" + R2(x) + "\" y=\"" + R2(y) + "\" style=\"font-family:" + SvgFontFamily(s_.line.font) +
            ";font-size:" + IntToText(RoundEven(s_.line.font_size)) + "px;fill:" + SvgRgb(s_.label_color, kBlack) +
            (s_.label_radius == 0 ? ";text-anchor:middle;" : "") + "\">" + piece + "</text>");
  if (rotated) svg_.Line("</g></g>");
}

// Builds the label from the name or number of the vertex, optionally led by its vector values, and
// prints it in lines. The class number, if wanted, is a separate text on the vertex.
void SvgWriter::VertexLabel(int v) {
  const clu1* third = p_.Partitions.ThirdPartition;
  // When the third partition gives the font size, class 0 stands for size 0, so neither the label
  // nor the class number is written.
  if (s_.third_partition_for_font_size && third != nullptr && third->dimen == n_ && third->p[size_t(v)] == 0) return;
  std::string text;
  if (s_.mark_vertices == 1) {
    const std::string& id = net_.vd[size_t(v)]->id;
    // The limits count bytes from 1 and include both ends: 1 to 3 of "Vienna" gives "Vie". Limits
    // beyond the name are cut back, and an empty range leaves the text empty.
    const int from = std::max(s_.label_start, 1);
    const int to = int(std::min<int64_t>(s_.label_stop, int64_t(id.size())));
    if (from <= to) text = SvgText(std::string_view(id).substr(size_t(from - 1), size_t(to - from + 1)));
  } else if (s_.mark_vertices == 2) {
    text = IntToText(v);
  }
  const vec* cv = p_.Vectors.CurrentVector;
  if (s_.vector_values_marked && cv != nullptr && cv->dimen == n_) {
    std::string prefix = "[" + RealToText(cv->p[size_t(v)], 0, s_.decimal_places);
    const vec* sv = p_.Vectors.SecondVector;
    // The first vector must fit the network exactly, while the second may be shorter and is then
    // left out for the vertices it lacks. With both, the label reads like "[0.25,3.00] Vienna".
    if (sv != nullptr && v <= sv->dimen) prefix += "," + RealToText(sv->p[size_t(v)], 0, s_.decimal_places);
    text = prefix + "] " + text;
  }
  if (!text.empty()) {
    const double fos = s_.line.font_size;
    // The angle is negated as y grows downwards: with radius 10 and label_phi 90 the text starts
    // 10 above the vertex.
    double x = s_.x + s_.label_radius * std::cos(-s_.label_phi / kSvgDeg);
    double y = s_.y + s_.label_radius * std::sin(-s_.label_phi / kSvgDeg);
    // A text's y is its baseline, so a third of the font size brings a centred label to about the
    // middle of the vertex.
    if (s_.label_radius == 0) y += fos / 3;
    for (const std::string& piece : Pieces(text)) {
      VertexLabelLine(piece, x, y);
      // The next line is one font size further at right angles to the text. At label_angle 0 only
      // y grows; at 90, where the text reads upwards, x grows instead.
      y += fos * std::cos(-s_.label_angle / kSvgDeg);
      x -= fos * std::sin(-s_.label_angle / kSvgDeg);
    }
  }
  const clu1* c = s_.cluster_partition;
  if (s_.partition_classes_marked && c != nullptr && c->dimen == n_) {
    const int k = ClassOf(v);
    const std::string name =
        SvgIsDarkClassColor(GetClassColor(k, f_.Colors.PartitionColors).s) ? std::string("White") : s_.label_color;
    svg_.Line("<text x=\"" + R2(s_.x) + "\" y=\"" + R2(s_.y + s_.line.font_size / 3) +
              "\" style=\"font-family:" + SvgFontFamily(s_.line.font) +
              ";font-size:" + IntToText(RoundEven(s_.line.font_size)) + "px;fill:" + SvgRgb(name, kBlack) +
              ";text-anchor:middle;\">" + IntToText(k) + "</text>");
  }
}

// ---- lines

void SvgWriter::LineLabelLine(const std::string& piece, double x, double y, double rho) {
  const LineExportAttributes& a = s_.line;
  svg_.Line("<g transform=\"translate(" + R2(x) + " " + R2(y) + ")\">");
  svg_.Line("<g transform=\"rotate(" + R2(rho) + ")\">");
  svg_.Line("<text x=\"0\" y=\"0\" style=\"font-family:" + SvgFontFamily(a.font) + ";font-size:" +
            R2(a.font_size) + "px;fill:" + SvgRgb(a.label_color, kBlack) + ";text-anchor:middle;\">" + piece +
            "</text>");
  svg_.Line("</g></g>");
}

// Writes the label of the line in s_.line, which must have been placed by PlaceLineEnds. It has to
// run before CurrentLine, because DrawLine may change the ends that the label position is measured
// from.
void SvgWriter::LineLabel() {
  LineExportAttributes& a = s_.line;
  const std::string text = SvgText(a.label);
  // The placing calls return the point on the line in start_x and start_y, so the ends are saved
  // here and put back at the end; the line drawn next still needs them.
  const double sx = a.start_x, sy = a.start_y, ex = a.end_x, ey = a.end_y;
  double arrowAngle = 0, phi = 0;
  if (a.a1 != 0 || a.a2 != 0) PlaceOnBezier(a, a.label_position, arrowAngle, phi);
  else PlaceOnStraightLine(a, a.label_position, arrowAngle, phi);
  double x = a.start_x + a.label_radius * std::cos(phi - a.label_phi / kSvgDeg);
  double y = a.start_y + a.label_radius * std::sin(phi - a.label_phi / kSvgDeg);
  // Below 360 the label angle is relative to the line, so 0 makes the text run along it. From 360
  // on it is independent of the line: 360 gives level text and 450 turns it to -90.
  const double rho = a.label_angle < 360 ? phi * kSvgDeg - a.label_angle : 360 - a.label_angle;
  for (const std::string& piece : Pieces(text)) {
    LineLabelLine(piece, x, y, rho);
    y += a.font_size * std::cos(rho / kSvgDeg);
    x -= a.font_size * std::sin(rho / kSvgDeg);
  }
  a.start_x = sx, a.start_y = sy, a.end_x = ex, a.end_y = ey;
}

// Length and direction are taken from the ends as they were placed, before DrawLine gets to alter
// them. The class c matters only in views 6 to 8.
void SvgWriter::CurrentLine(int a, int b, bool edge, int c) {
  svg_.Line(std::string(edge ? "<!-- Edge: " : "<!-- Arc: ") + SvgI5(a) + SvgI5(b) + " -->");
  double length, theta;
  CurrentLineLengthAngle(s_.line, length, theta);
  DrawLine(edge, length, theta, c, a, b);
}

void SvgWriter::Arrowhead(double x, double y, double angle, const std::string& colour) {
  const double sz = s_.line.arrow_size;
  svg_.Line("<g transform=\"translate(" + R2(x) + " " + R2(y) + ")\">");
  svg_.Line("<g transform=\"rotate(" + R2(angle + 180) + ")\">");
  // The path starts in the notch at the back, so (x, y) is the notch and not the tip. At size 2
  // the barbs lie at (-2, 5) and (-2, -5) and the tip at (10, 0), before the turn by angle + 180.
  svg_.Line("<path d=\"M 0 0 L " + R2(-sz) + " " + R2(2.5 * sz) + " L " + R2(5 * sz) + " 0 L " + R2(-sz) + " " +
            R2(-2.5 * sz) + " z\" style=\"fill:" + colour + ";stroke:" + colour + ";\"/>");
  svg_.Line("</g></g>");
}

void SvgWriter::StraightElement(const std::string& dash, double w, const std::string& colour) {
  const LineExportAttributes& a = s_.line;
  svg_.Line("<line x1=\"" + R2(a.start_x) + "\" y1=\"" + R2(a.start_y) + "\" x2=\"" + R2(a.end_x) + "\" y2=\"" +
            R2(a.end_y) + "\" style=\"" + dash + "stroke-width:" + R2(w) + ";stroke:" + colour + "\"></line>");
}

void SvgWriter::CurvedElement(const std::string& dash, double w, const std::string& colour, double length,
                              double theta) {
  const LineExportAttributes& a = s_.line;
  double x1, y1, x2, y2;
  LineBezier(a, length, theta, x1, y1, x2, y2);
  svg_.Line("<path d=\"M " + R2(a.start_x) + " " + R2(a.start_y) + " C " + R2(x1) + " " + R2(y1) + " " + R2(x2) +
            " " + R2(y2) + " " + R2(a.end_x) + " " + R2(a.end_y) + "\" style=\"" + dash + "stroke-width:" + R2(w) +
            ";stroke:" + colour + ";fill:none\"></path>");
}

// Draws the line and, for an arc, its arrowhead. In views 6 to 8 the option first changes width
// and colour by class c: 4, 5 and 6 widen, 2 and 6 take the class colour, 3 and 5 fade the line's
// own colour. The ends in s_.line are not restored afterwards.
void SvgWriter::DrawLine(bool edge, double length, double theta, int c, int a, int b) {
  LineExportAttributes& l = s_.line;
  const std::string dash = l.pattern == "Dots" ? "stroke-dasharray:5;" : "";
  double w;
  std::string K;
  const double savedArrow = l.arrow_size;
  if (!edge) {
    w = l.arc_width;
    K = SvgRgb(l.arc_color, kBlack);
  } else {
    w = l.width;
    K = SvgRgb(l.color, kBlack);
  }
  if (s_.svg_kind >= 6 && s_.svg_kind <= 8) {
    const int o = s_.svg_option;
    if (o == 4 || o == 5 || o == 6) {
      // The factor is c + 1 so that class 0 keeps its width; a width of 1.5 in class 2 becomes
      // 4.5, and the arrowhead grows along with it.
      w *= double(c) + 1;
      if (!edge) l.arrow_size *= double(c) + 1;
    }
    if (o == 2 || o == 6) K = SvgRgb(GetClassColor(c, f_.Colors.RelationColors).s, kBlack);
    if (o == 3 || o == 5) K = ShadeLineColor(K, c, max_value_class_);
  }
  const bool straight = l.a1 == 0 && l.a2 == 0;
  // Decides the order of drawing. An arrow at a given position moves start_x and start_y, so the
  // line is drawn before it. An arrow at the end uses the pulled-back end, so the line is drawn
  // after it and stops where the arrowhead begins.
  const bool before = l.arrow_position > 0;
  auto element = [&] {
    if (straight) StraightElement(dash, w, K);
    else CurvedElement(dash, w, K, length, theta);
  };
  if (before) element();
  if (!edge) {
    double arrowAngle = 0, direction = 0, len2 = 0, angle2 = 0;
    if (l.arrow_position > 0) {
      if (straight) PlaceOnStraightLine(l, l.arrow_position, arrowAngle, direction);
      else PlaceOnBezier(l, l.arrow_position, arrowAngle, direction);
      Arrowhead(l.start_x, l.start_y, arrowAngle, K);
    } else if (straight || a != b) {
      PullBackArcEnd(l, true, arrowAngle, len2, angle2);
      Arrowhead(l.end_x, l.end_y, arrowAngle, K);
    }
  }
  if (!before) element();
  // The arrow size carries over to later lines, so a scaled value left here would grow again with
  // each arc.
  if (!edge) l.arrow_size = savedArrow;
}

// ---- legend groups

void SvgWriter::OpenLayer(const std::string& text, long long value, bool partitionColours) {
  const int r = ++legend_row_;
  const std::string rs = IntToText(r);
  if (f_.SVG1.Tag != 2) {
    svg_.EndLine();
    svg_.Line("<g id=\"" + rs + "\">");
    // Group and checkbox are written together, which keeps row number, group id and position in
    // the form in step; the nested script counts on that.
    if (html)
      html->Line("   <TD><INPUT TYPE=\"checkbox\" VALUE=\"\" ONCLICK=\"hilite_elem(this," + rs + ")\">" + text +
                 "</TD></tr>");
    return;
  }
  std::string C;
  if (value == kSvgNoClass) {
    C = "rgb(102,0,0)";
  } else if (partitionColours) {
    const std::string name(GetClassColor(value, f_.Colors.PartitionColors).s);
    C = effect3d_ ? "url(#" + SvgGradientId(name) + ")" : SvgRgb(name, kSvgWhite);
  } else {
    C = SvgRgb(GetClassColor(value, f_.Colors.RelationColors).s, kSvgWhite);
  }
  const bool white = C == "rgb(255,255,255)";
  // Rows are 13 units apart: row 0 has its marker at y = 10 and its text at 14, row 3 at 49 and
  // 53.
  const std::string y = IntToText(13 * r + 10);
  svg_.EndLine();
  svg_.Line("<g id=\"c" + rs + "on\" visibility=\"visible\">");
  if (!white)
    svg_.Line("  <ellipse style=\"fill:" + C + ";stroke:" + C + ";stroke-width:0.00\" rx=\"5\" ry=\"5\" cx=\"6\" cy=\"" +
              y + "\"/>");
  else
    svg_.Line("  <ellipse style=\"fill:" + C + ";stroke:rgb(0,0,0);stroke-width:0.50\" rx=\"5\" ry=\"5\" cx=\"6\" cy=\"" +
              y + "\"/>");
  svg_.Line("</g>");
  // The hollow "off" marker is drawn on top of the filled "on" marker, which itself never changes.
  // Clicking "on" shows "off" over it, and clicking "off" hides it again and uncovers "on".
  svg_.Line("<g id=\"c" + rs + "off\" visibility=\"hidden\">");
  // A white ring on a white page could not be seen, so a white class gets thin black circles just
  // outside and inside it.
  if (white)
    svg_.Line("  <ellipse style=\"fill:rgb(255,255,255);stroke:rgb(0,0,0);stroke-width:0.50\" rx=\"5.50\" "
              "ry=\"5.50\" cx=\"6\" cy=\"" + y + "\"/>");
  svg_.Line("  <ellipse style=\"fill:rgb(255,255,255);stroke:" + C +
            ";stroke-width:2.50\" rx=\"4.25\" ry=\"4.25\" cx=\"6\" cy=\"" + y + "\"/>");
  if (white)
    svg_.Line("  <ellipse style=\"fill:rgb(255,255,255);stroke:rgb(0,0,0);stroke-width:0.50\" rx=\"3.00\" "
              "ry=\"3.00\" cx=\"6\" cy=\"" + y + "\"/>");
  svg_.Line("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"hidden\" begin=\"c" + rs + "off.click\"/>");
  svg_.Line("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"visible\" begin=\"c" + rs + "on.click\"/>");
  svg_.Line("</g>");
  svg_.Line("<text style=\"font-size:10;font-style:normal;\" xml:space=\"preserve\" x=\"16\" y=\"" +
            IntToText(13 * r + 14) + "\"><tspan>" + text + "</tspan></text>");
  svg_.EndLine();
  // The layer's own group listens to the same two markers, which is how a click hides or shows its
  // contents.
  svg_.Line("<g id=\"c" + rs + "\">");
  svg_.Line("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"hidden\" begin=\"c" + rs + "on.click\"/>");
  svg_.Line("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"visible\" begin=\"c" + rs + "off.click\"/>");
  if (html)
    html->Line("   <TD><INPUT TYPE=\"checkbox\" VALUE=\"\" ONCLICK=\"hilite_elem(this,'c" + rs + "')\">" + text +
               "</TD></tr>");
}

// ---- the views

void SvgWriter::PlainLines() {
  LoadLineDefaults(s_);
  if (!net_.l) return;
  svg_.EndLine();
  int from, to;
  std::string h1, h2;
  ForEachLine(net_, [&](LineRef e, const Line& L) {
    // Parsed even for lines that are then skipped, because a width or colour given on one line
    // holds for the following ones.
    ParseLineDescription(s_, e, from, to, h1, h2);
    if (!KindDrawn(L) || !Admitted(L)) return;
    PlaceLineEnds(s_, e, from, to, h1, h2);
    // The label is written first, while the ends of the line are still as placed.
    CurrentLineLabel();
    CurrentLine(from, to, L.edge, L.k);
  });
}

// Called after the lines, so the vertices are painted over the line ends.
void SvgWriter::PlainVertices() {
  svg_.EndLine();
  for (int v = 1; v <= n_; ++v) {
    PrepareVertexAttributes(s_, v, nullptr);
    VertexEntry(v, true);
  }
}

// Walks all lines four times, once per layer, with line labels ahead of the lines themselves. The
// defaults are loaded only once, so attributes left by one pass carry into the next.
void SvgWriter::LabelArcEdgeLayers() {
  LoadLineDefaults(s_);
  if (!net_.l) return;
  struct Pass {
    bool labels, arcs;
    const char* name;
  };
  static constexpr Pass kPasses[] = {
      {true, true, "ArcsLabels"}, {true, false, "EdgesLabels"}, {false, true, "Arcs"}, {false, false, "Edges"}};
  int from, to;
  std::string h1, h2;
  for (const Pass& pass : kPasses) {
    bool counted = false;
    ForEachLine(net_, [&](LineRef e, const Line& L) {
      ParseLineDescription(s_, e, from, to, h1, h2);
      // Keeps arcs in the arc passes and edges in the edge passes, since edge and arcs are equal
      // exactly for the wrong kind.
      if (L.edge == pass.arcs || !Admitted(L)) return;
      PlaceLineEnds(s_, e, from, to, h1, h2);
      if (!pass.labels || !s_.line.label.empty()) {
        // The layer is opened by its first member, so a pass with nothing to show leaves neither
        // an empty group nor a checkbox.
        if (!counted) OpenLayer(pass.name, kSvgNoClass, true);
        counted = true;
        if (pass.labels) CurrentLineLabel();
        else CurrentLine(from, to, L.edge, L.k);
      }
    });
    if (counted) svg_.Line("</g>");
  }
}

// The shapes are written outside any layer and so cannot be switched off; the labels follow in a
// layer of their own. The link is repeated around the label because the first anchor has been
// closed.
void SvgWriter::VerticesAndLabelLayer() {
  svg_.EndLine();
  for (int v = 1; v <= n_; ++v) {
    PrepareVertexAttributes(s_, v, nullptr);
    VertexEntry(v, false);
  }
  bool opened = false;
  for (int v = 1; v <= n_; ++v) {
    PrepareVertexAttributes(s_, v, nullptr);
    if (!labels_on_) continue;
    if (!opened) OpenLayer("VerticesLabels", kSvgNoClass, true);
    opened = true;
    if (s_.cluster_only && !InCluster(v)) continue;
    svg_.Line("<!-- Vertex: " + SvgI5(v) + " -->");
    bool link;
    VertexLink(v, link);
    VertexLabel(v);
    if (link) svg_.Line("</a>");
  }
  if (opened) svg_.Line("</g>");
}

// Writes one layer per class. Kind 3 puts lines within a class in its layer and all others in an
// extra one; kind 4 puts a line in the layer of its lower class; kind 5 cuts a line between
// classes into two halves, one for each. Lines and vertices are sorted into buckets first, so
// classes without contents cost nothing.
void SvgWriter::PartitionLayers() {
  ComputeCarried();
  const int kind = s_.svg_kind;
  const std::vector<int>& P = s_.cluster_partition->p;
  // The largest class below the missing one and the smallest class; the missing class is written one
  // above the largest.
  int M = 0, m = 999999999;
  bool missing = false;
  for (int v = 1; v <= n_; ++v) {
    const int c = P[size_t(v)];
    if (c < 999999998) M = std::max(M, c);
    m = std::min(m, c);
    missing = missing || c == 999999998;
  }
  view_class_.assign(size_t(n_) + 1, 0);
  // With classes 1, 3 and the missing mark, M is 3 and the vertices get 1, 3 and 4; M then rises
  // to 4 to take in the new class.
  for (int v = 1; v <= n_; ++v) view_class_[size_t(v)] = P[size_t(v)] == 999999998 ? M + 1 : P[size_t(v)];
  if (missing) ++M;
  svg_.EndLine();
  // Kind 3 needs a place for the lines between classes. The number just below the smallest class
  // is free, and being the lowest it sorts to bucket 0.
  const long long first = kind == 3 ? (long long)m - 1 : m;
  // Without vertices m keeps its huge starting value, so there is nothing to write.
  if (first > M) {
    view_class_.clear();
    return;
  }
  // The classes in the range that have vertices, ascending, with the first one of the range in front.
  std::vector<long long> classes;
  for (int v = 1; v <= n_; ++v)
    if (view_class_[size_t(v)] <= M) classes.push_back(view_class_[size_t(v)]);
  classes.push_back(first);
  std::sort(classes.begin(), classes.end());
  classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
  auto index = [&](long long c) -> int64_t {
    // A vertex whose class lies above M is given no bucket, so it is not drawn.
    if (c > M) return -1;
    return std::lower_bound(classes.begin(), classes.end(), c) - classes.begin();
  };
  std::vector<int64_t> at(size_t(n_) + 1, -1);
  std::vector<std::pair<uint32_t, uint32_t>> vpairs, lpairs;
  for (int v = 1; v <= n_; ++v) {
    at[size_t(v)] = index(view_class_[size_t(v)]);
    if (at[size_t(v)] >= 0) vpairs.emplace_back(uint32_t(at[size_t(v)]), uint32_t(v));
  }
  ForEachLine(net_, [&](LineRef e, const Line& L) {
    if (!KindDrawn(L) || !Admitted(L)) return;
    const int ci = view_class_[size_t(L.i)], cj = view_class_[size_t(L.j)];
    const int64_t ai = at[size_t(L.i)], aj = at[size_t(L.j)];
    if (kind == 3) {
      if (ci != cj) lpairs.emplace_back(0u, e);
      else if (ai >= 0) lpairs.emplace_back(uint32_t(ai), e);
    } else if (kind == 4) {
      // The nested script hides all rows below the clicked one. A line between classes 1 and 3
      // sits in layer 1 and so disappears with the first of its two ends.
      const int64_t b = ai < 0 ? aj : aj < 0 ? ai : std::min(ai, aj);
      if (b >= 0) lpairs.emplace_back(uint32_t(b), e);
    } else {
      if (ai >= 0) lpairs.emplace_back(uint32_t(ai), e);
      // The second entry is only for a different class; a line inside one class would otherwise be
      // drawn twice in the same layer.
      if (aj >= 0 && aj != ai) lpairs.emplace_back(uint32_t(aj), e);
    }
  });
  // Pairs are in line order per class after a stable sort by bucket (Build keeps the order).
  Buckets vb, lb;
  vb.Build(classes.size(), vpairs);
  lb.Build(classes.size(), lpairs);
  int from, to;
  std::string h1, h2;
  for (size_t k = 0; k < classes.size(); ++k) {
    const long long j = classes[k];
    int counter = 0;
    // Loaded anew for each class, because carried fields that no earlier line has set are left as
    // they are in s_.line.
    LoadLineDefaults(s_);
    for (uint32_t t = lb.start[k]; t < lb.start[k + 1]; ++t) {
      const LineRef e = lb.items[t];
      const Line& L = net_.line(e);
      LoadFromPass(e, from, to, h1, h2);
      if (kind == 5) {
        LineExportAttributes& a = s_.line;
        // Halves are drawn straight, so any bend the line had is removed before its ends are
        // placed.
        a.a1 = a.a2 = 0;
        h1 = h2 = "0";
        a.arrow_position = a.label_position = std::hypot(a.end_x - a.start_x, a.end_y - a.start_y) / 2;
        PlaceLineEnds(s_, e, from, to, h1, h2);
        const double mx = (a.start_x + a.end_x) / 2, my = (a.start_y + a.end_y) / 2;
        // Each layer keeps the half that touches its own vertex. For an arc from (0,0) in class 1
        // to (10,4) in class 2, layer 1 gets (0,0) to (5,2) and layer 2 gets (5,2) to (10,4).
        if (view_class_[size_t(to)] != j) {
          a.end_x = mx, a.end_y = my;
          // The tiny value is still above 0, so DrawLine places the arrow by position and does not
          // pull back the end, which here is a midpoint and no vertex.
          a.arrow_position = a.label_position = 1e-8;
        } else if (view_class_[size_t(from)] != j) {
          a.start_x = mx, a.start_y = my;
        }
      } else {
        PlaceLineEnds(s_, e, from, to, h1, h2);
      }
      if (counter++ == 0) {
        if (kind == 3 && j == first) OpenLayer("Lines among clusters", kSvgNoClass, true);
        else OpenLayer(IntToText(j), j, true);
      }
      CurrentLineLabel();
      CurrentLine(from, to, L.edge, L.k);
    }
    for (uint32_t t = vb.start[k]; t < vb.start[k + 1]; ++t) {
      const int v = int(vb.items[t]);
      PrepareVertexAttributes(s_, v, nullptr);
      // A class whose lines all went elsewhere still gets its layer from its first vertex.
      if (counter++ == 0) OpenLayer(IntToText(j), j, true);
      VertexEntry(v, true);
    }
    if (counter > 0) svg_.Line("</g>");
    AfterVertexLoop();
  }
  // Emptied so that ClassOf reads the partition itself again.
  view_class_.clear();
}

// Writes one layer per class of line values. The boundaries are fetched before the page is opened,
// so a failure leaves no page behind; htmlStart must then run before the first layer, as OpenLayer
// adds its checkbox to the open form.
bool SvgWriter::LineValueView(const std::function<void()>& htmlStart, const std::function<void()>& formEnd) {
  int k = 0;
  double mx = 0, mn = 0;
  std::vector<double> bounds;
  if (!GetClassBoundaries(p_, k, mx, mn, bounds, false)) return false;
  const bool sorted = std::is_sorted(bounds.begin() + 1, bounds.end());
  auto classOf = [&](double x) -> int {
    if (!sorted) return FindValueClass(x, bounds, k);
    // The boundaries start at index 1, and the class is the number of boundaries below x. With
    // boundaries 1 and 5, the value 1 is in class 0, 3 and 5 are in class 1, and 6 is in class 2.
    // This agrees with the closed upper ends in rangeText.
    return int(std::lower_bound(bounds.begin() + 1, bounds.end(), x) - (bounds.begin() + 1));
  };
  std::vector<int> vc(size_t(n_) + 1, 0);
  value_class_.assign(net_.PoolSize(), 0);
  int largest = 0, smallest = 999999999;
  ForEachLine(net_, [&](LineRef e, const Line& L) {
    const int c = classOf(L.val);
    value_class_[e] = c;
    // Each vertex keeps the highest class among its lines; one without lines stays at 0.
    vc[size_t(L.i)] = std::max(vc[size_t(L.i)], c);
    vc[size_t(L.j)] = std::max(vc[size_t(L.j)], c);
    largest = std::max(largest, c);
    smallest = std::min(smallest, c);
  });
  htmlStart();
  ComputeCarried();
  // DrawLine passes this to ShadeLineColor, so that the highest class present gets the full
  // colour.
  max_value_class_ = largest;
  svg_.EndLine();
  // Without lines smallest keeps its starting value and the whole part is skipped.
  if (largest >= smallest) {
    // Classes 0..k hold the lines of their value; a vertex stands in the class of its highest line (kind
    // 6) or of every one of its lines (kind 7); a vertex without lines in class 0.
    const size_t count = size_t(k) + 1;
    std::vector<std::pair<uint32_t, uint32_t>> lpairs, vpairs;
    std::vector<char> present(count, 0);
    ForEachLine(net_, [&](LineRef e, const Line& L) {
      present[size_t(value_class_[e])] = 1;
      if (Admitted(L)) lpairs.emplace_back(uint32_t(value_class_[e]), e);
    });
    std::vector<int> mine;
    for (int v = 1; v <= n_; ++v) {
      const LineRef tail = net_.vl.empty() ? NoLine : net_.vl[size_t(v)];
      if (s_.svg_kind == 6 || !tail) {
        // A vertex without lines has class 0, so it is left out when the lowest class in use is
        // higher.
        if (vc[size_t(v)] >= smallest) vpairs.emplace_back(uint32_t(vc[size_t(v)]), uint32_t(v));
        continue;
      }
      mine.clear();
      for (LineRef e = FirstLineAt(net_, tail, v, DirAll); e; e = NextLineAt(net_, tail, e, v, DirAll))
        mine.push_back(value_class_[e]);
      std::sort(mine.begin(), mine.end());
      // Several lines of a vertex may share a class; without this the vertex would be written more
      // than once in that layer.
      mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
      for (int c : mine) vpairs.emplace_back(uint32_t(c), uint32_t(v));
    }
    Buckets vb, lb;
    vb.Build(count, vpairs);
    lb.Build(count, lpairs);
    const bool colours = f_.UseColors1.Checked();
    auto rangeText = [&](int j) {
      const auto b = [&](int i) { return R2(bounds[size_t(i) + 1]); };
      // Boundaries 1 and 5 give the texts "(...1.00]", "(1.00...5.00]" and "(5.00...)".
      if (j == 0) return "(..." + b(0) + "]";
      if (j == k) return "(" + b(k - 1) + "...)";
      return "(" + b(j - 1) + "..." + b(j) + "]";
    };
    int from, to;
    std::string h1, h2;
    for (int i = smallest; i <= largest; ++i) {
      if (!present[size_t(i)] && vb.Size(size_t(i)) == 0) {
        continue;
      }
      int counter = 0;
      LoadLineDefaults(s_);
      for (uint32_t t = lb.start[size_t(i)]; t < lb.start[size_t(i) + 1]; ++t) {
        const LineRef e = lb.items[t];
        const Line& L = net_.line(e);
        LoadFromPass(e, from, to, h1, h2);
        PlaceLineEnds(s_, e, from, to, h1, h2);
        if (counter++ == 0) OpenLayer(rangeText(i), colours ? i : kSvgNoClass, false);
        CurrentLineLabel();
        CurrentLine(from, to, L.edge, i);
      }
      for (uint32_t t = vb.start[size_t(i)]; t < vb.start[size_t(i) + 1]; ++t) {
        const int v = int(vb.items[t]);
        PrepareVertexAttributes(s_, v, nullptr);
        // Reached when no line of the class was admitted; the layer is then named by its number,
        // not by its range.
        if (counter++ == 0) OpenLayer(IntToText(i), i, false);
        VertexEntry(v, true);
      }
      if (counter > 0) svg_.Line("</g>");
      AfterVertexLoop();
    }
  }
  formEnd();
  value_class_.clear();
  return true;
}

// Writes one layer per relation number, the highest first. The vertices are not part of any layer;
// WriteSvgDocument adds them afterwards.
void SvgWriter::RelationLayers() {
  if (!net_.l) return;
  ComputeCarried();
  std::vector<int> relations;
  ForEachLine(net_, [&](LineRef, const Line& L) { relations.push_back(L.nnum); });
  std::sort(relations.begin(), relations.end(), std::greater<int>());
  relations.erase(std::unique(relations.begin(), relations.end()), relations.end());
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  ForEachLine(net_, [&](LineRef e, const Line& L) {
    // The search needs the same descending order as the sort: for relations 3, 2, 1 a line of
    // relation 2 falls into bucket 1.
    const size_t b = size_t(std::lower_bound(relations.begin(), relations.end(), L.nnum, std::greater<int>()) -
                            relations.begin());
    pairs.emplace_back(uint32_t(b), e);
  });
  Buckets lb;
  lb.Build(relations.size(), pairs);
  LoadLineDefaults(s_);
  // Each relation's pass walks every line: the second and later passes start with what the first left.
  const LineExportAttributes start = s_.line;
  LineExportAttributes later = start;
  carried_end_.Into(later);
  int from, to;
  std::string h1, h2;
  for (size_t k = 0; k < relations.size(); ++k) {
    const int r = relations[k];
    s_.line = k == 0 ? start : later;
    std::string label = GetRelationLabel(r, net_.mulnet);
    // Drops the first and last character of the label, leaving it empty when there are fewer than
    // two.
    label = label.size() >= 2 ? label.substr(1, label.size() - 2) : std::string();
    int counter = 0;
    for (uint32_t t = lb.start[k]; t < lb.start[k + 1]; ++t) {
      const LineRef e = lb.items[t];
      const Line& L = net_.line(e);
      LoadFromPass(e, from, to, h1, h2);
      PlaceLineEnds(s_, e, from, to, h1, h2);
      if (counter++ == 0) OpenLayer(IntToText(r) + " " + SvgText(label), r, false);
      CurrentLineLabel();
      // The relation number takes the place of the class, so the options in DrawLine widen and
      // colour by relation.
      CurrentLine(from, to, L.edge, r);
    }
    if (counter > 0) svg_.Line("</g>");
  }
  // After the last pass the attributes are what walking every line leaves.
  s_.line = later;
}

// ---- the page

void SvgWriter::HtmlHead(const std::string& title) {
  html->Line("<HTML>");
  html->Line(" <HEAD>");
  html->Line("  <TITLE>" + SvgText(title) + "</TITLE>");
}

// Writes the function that the checkboxes call. Kinds 4 and 6 get the nested form: clicking row 2
// of five also switches rows 0 and 1 off and rows 3 and 4 on, so the picture shows the classes
// from some level up.
void SvgWriter::HtmlScript() {
  static constexpr const char* kHead[] = {
      "<SCRIPT LANGUAGE=\"JavaScript1.2\"><!--",
      "/*",
      "* This function turns on/off various layers of the SVG picture.",
      "* It is called when the user clicks on any of the checkboxes in",
      "* the form below.",
      "*",
      "* Input Parameters:",
      "*   checkbox     - Form object (checkbox) that was clicked on.",
      "*   element_name - SVG element name that should be made visible/",
      "*                  invisible.",
      "*/",
      "function hilite_elem (checkbox, element_name)",
      "{",
      "   var svgobj;",
      "   var svgstyle;",
      "   var svgdoc = document.network.getSVGDocument();",
      "  // For selected element, get the elements style object, then set",
      "  // its visibility according to the state of the checkbox.",
      "   svgobj = svgdoc.getElementById(element_name);",
      "   if (!checkbox.checked)",
      "   { // Hide layer.",
      "      svgobj.setAttribute('display', 'none');",
      "   }",
      "   else",
      "   { // Show layer.",
      "      svgobj.setAttribute('display', 'inline');",
      "   }"};
  static constexpr const char* kNested[] = {
      "  // For all other elements set",
      "  // its visibility to true/false according to position",
      "   for (var i = 0;  i < element_name;  i++)",
      "    { svgobj = svgdoc.getElementById(i);",
      "      svgobj.setAttribute('display', 'none');",
      "      document.hilite_form.elements[i].checked = false;  }",
      "   for (var i = element_name+1;  i < document.hilite_form.elements.length;  i++)",
      "    { svgobj = svgdoc.getElementById(i);",
      "      svgobj.setAttribute('display', 'inline');",
      "      document.hilite_form.elements[i].checked = true;   }"};
  for (const char* l : kHead) html->Line(l);
  if (s_.svg_kind == 4 || s_.svg_kind == 6)
    for (const char* l : kNested) html->Line(l);
  html->Line("}");
  html->Line("// -->");
  html->Line("</SCRIPT>");
}

void SvgWriter::HtmlEmbed(const std::string& svgName) {
  html->Line(" </HEAD>");
  html->Line("<BODY bgcolor=\"darkgreen\" text=\"yellow\" link=\"#FFFFFF\" vlink=\"#FFFF00\" alink=\"#FFFF00\">");
  html->Line(" <center>");
  html->Line(" <table><tr><td>");
  // The name "network" is what the script uses to reach the picture, so the two must change
  // together.
  html->Line("  <EMBED SRC=\"" + PageLink(svgName) + "\" NAME=\"network\"");
  html->Line("   HEIGHT=\"" + R2(s_.page_height) + "\" WIDTH=\"" + R2(s_.page_width) + "\"");
  html->Line("   TYPE=\"image/svg+xml\"");
  html->Line("   PLUGINSPAGE=\"https://www.w3.org/Graphics/SVG/\">");
  html->Line(" </td><td>");
}

void SvgWriter::HtmlFormStart() {
  // Both scripts find the checkboxes through this form name.
  html->Line("<FORM NAME=\"hilite_form\">");
  html->Line(" <TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"2\" WIDTH=\"100%\">");
  html->Line("  <TR>");
}

// All layers start out visible, but a browser may restore old checkbox states on a reload, so the
// closing script ticks every box again.
void SvgWriter::HtmlFormEnd() {
  for (const char* l : {" </TABLE>", " <SCRIPT><!--", "  // Make sure all checkboxes are checked whenever the page",
                        "  // is reloaded in the browser.",
                        "    for (var i = 0;  i < document.hilite_form.elements.length;  i++)",
                        "      if (document.hilite_form.elements[i].type == 'checkbox')",
                        "        document.hilite_form.elements[i].checked = true;",
                        "  // -->", " </SCRIPT>", "</FORM>", "</td></tr>"})
    html->Line(l);
}

void SvgWriter::HtmlNavigationAndEnd(const std::string& svgName) {
  html->Line(" </table>");
  // Only numbered pictures get links: the page of "net002.svg" points back to net001.htm and, if
  // another frame follows, on to net003.htm. Where a link is missing, blanks fill its place and
  // keep the other one from shifting.
  const int f = SvgFrameNumber(svgName);
  if (f > 0) {
    if (f == 1) {
      std::string line = " ";
      for (int i = 0; i < 14; ++i) line += "&nbsp;";
      html->Line(line);
    } else {
      html->Line(" <a href=\"" + PageLink(HtmlFrameName(svgName, f - 1)) + "\">Previous</a>&nbsp;");
    }
    if (HasNextExportFrame(p_, s_.cluster_partition)) {
      html->Line(" &nbsp;<a href=\"" + PageLink(HtmlFrameName(svgName, f + 1)) + "\">Next</a>&nbsp;&nbsp;");
    } else {
      std::string line = " ";
      for (int i = 0; i < 10; ++i) line += "&nbsp;";
      html->Line(line);
    }
  }
  html->Line(" </center>");
  html->Line("</BODY>");
  html->Line("</HTML>");
}

}  // namespace

// ---------------------------------------------------------------- the document

bool WriteSvgDocument(ExportState& s) {
  // Drives the whole export. It returns false after a warning when writing failed, and false
  // without a warning when the line values gave no classes; in that second case the picture, with
  // its head only, has still been put in place.
  Program& p = *s.program;
  const std::string svgName = s.file_name;
  const std::string htmlName = HtmlFileName(svgName);
  std::string svgScratch, htmlScratch;
  std::FILE* svgFile = tk::CreateReplacement(svgName, svgScratch);
  std::FILE* htmlFile = nullptr;
  bool ok = svgFile != nullptr;
  bool page = false, lineValuesGiven = true;
  if (ok) {
    PsOut svg(svgFile);
    PsOut html;
    std::unique_ptr<PsOut> htmlOut;
    SvgWriter w(s, svg);
    auto openHtml = [&] {
      // Opened only when a view really needs the page. On failure ok turns false, page stays false
      // and w.html stays null, so the callers stop before using it.
      htmlFile = tk::CreateReplacement(htmlName, htmlScratch);
      if (htmlFile == nullptr) {
        ok = false;
        return;
      }
      htmlOut = std::make_unique<PsOut>(htmlFile);
      w.html = htmlOut.get();
      page = true;
      w.HtmlHead(s.net->vsebina);
    };
    auto htmlStart = [&] {
      openHtml();
      if (!ok) return;
      w.HtmlScript();
      w.HtmlEmbed(svgName);
      w.HtmlFormStart();
    };
    auto formEnd = [&] {
      if (w.html) w.HtmlFormEnd();
    };
    ComputeParallelLines(s);
    w.Head();
    switch (s.svg_kind) {
      case 1:
        w.PlainLines();
        w.PlainVertices();
        w.End();
        // This page has no checkboxes, so it can wait until the picture is done; the layered views
        // must open theirs first.
        openHtml();
        if (ok) w.HtmlEmbed(svgName);
        break;
      case 2:
        htmlStart();
        if (!ok) break;
        w.LabelArcEdgeLayers();
        w.VerticesAndLabelLayer();
        formEnd();
        w.End();
        break;
      case 3:
      case 4:
      case 5:
        htmlStart();
        if (!ok) break;
        w.PartitionLayers();
        formEnd();
        w.End();
        break;
      case 6:
      case 7:
        // Without class boundaries the picture stays empty (but a complete document) and has no page.
        lineValuesGiven = w.LineValueView(htmlStart, formEnd);
        if (ok) w.End();
        break;
      case 8:
        htmlStart();
        if (!ok) break;
        w.RelationLayers();
        w.PlainVertices();
        formEnd();
        w.End();
        break;
      default: break;
    }
    if (ok && page && lineValuesGiven) w.HtmlNavigationAndEnd(svgName);
    // Buffered output can fail as late as the flush, so the check for failure comes after it. The
    // block ends before the files are closed, so no PsOut outlives its file.
    svg.Flush();
    ok = ok && !svg.Failed();
    if (htmlOut) {
      htmlOut->Flush();
      ok = ok && !htmlOut->Failed();
    }
  }
  // fclose may still report a write error, so its result counts before anything is committed.
  if (svgFile != nullptr && std::fclose(svgFile) != 0) ok = false;
  if (htmlFile != nullptr && std::fclose(htmlFile) != 0) ok = false;
  // The old picture is replaced only if everything so far succeeded; otherwise the scratch file is
  // deleted and the old one stays. The page comes second and only follows a picture that was
  // committed.
  if (ok) ok = tk::CommitReplacement(svgScratch, svgName);
  else if (!svgScratch.empty()) std::remove(svgScratch.c_str());
  if (page) {
    if (ok) ok = tk::CommitReplacement(htmlScratch, htmlName);
    else if (!htmlScratch.empty()) std::remove(htmlScratch.c_str());
  }
  if (!ok) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + (svgFile == nullptr ? svgName : htmlName));
    return false;
  }
  return lineValuesGiven;
}

}  // namespace tulvo
