/*
 * Works out how each line and vertex looks in the export and leaves the result in the shared
 * ExportState. For a line, the defaults go into s.line first, the line's own description overrides
 * them, and the drawing window's options are applied on top before the ends move to their hook
 * points. ComputeParallelLines has to run before descriptions are read, because the bend of
 * parallel lines comes from its tables, and the vertex records must be filled by then because line
 * ends start from them. The vertex step also widens the drawn extents and restates EPS definitions
 * that changed.
 */
#include "export/lineattr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "export/escape.h"
#include "export/shapes.h"
#include "model/network.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"

namespace tulvo {

namespace {

constexpr double kAttrPi = std::numbers::pi;

std::string AttrUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

// The flag smer decides which of i and j the line leaves, so this function and the next must stay
// mirror images.
int AttrFromOf(const Line& L) { return L.smer ? L.i : L.j; }
int AttrToOf(const Line& L) { return L.smer ? L.j : L.i; }

}  // namespace

void ComputeParallelLines(ExportState& s) {
  const Network& net = *s.net;
  const size_t pool = net.PoolSize();
  s.parallel_count.assign(pool, 0);
  s.parallel_position.assign(pool, 0);
  if (net.vl.empty()) return;
  const int n = net.dimen;
  // stamp holds the last v that touched an entry, so count and same are reset just for the
  // neighbours met, not for all n vertices on each turn. Vertices start at 1, so 0 means
  // untouched.
  std::vector<int32_t> stamp(size_t(n) + 1, 0), count(size_t(n) + 1, 0), same(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    const LineRef t = net.vl[size_t(v)];
    if (!t) continue;
    // The walk of CountParallelLines, once for all lines that leave v: counts by the other end, and the
    // place of each line among those that go from v the same way.
    for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
      const Line& L = net.line(e);
      const int w = OtherLineEnd(L, v);
      if (w == v) continue;
      if (stamp[size_t(w)] != v) {
        stamp[size_t(w)] = v;
        count[size_t(w)] = same[size_t(w)] = 0;
      }
      ++count[size_t(w)];
      if (AttrFromOf(L) == v) s.parallel_position[e] = ++same[size_t(w)];
    }
    // A second walk is needed because the totals are known only after the first one. Each line
    // gets its values at its start vertex; loops are skipped and keep 0 in both tables.
    for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
      const Line& L = net.line(e);
      const int w = OtherLineEnd(L, v);
      if (w == v || AttrFromOf(L) != v) continue;
      const int c = count[size_t(w)], m = same[size_t(w)];
      s.parallel_count[e] = c;
      int& k = s.parallel_position[e];
      // When all lines go the same way, the later half gets negative places and so bends to the
      // other side: three lines get 1, -1, -2 and four get 1, 2, -1, -2. With lines in both
      // directions the places stay positive, since a bend is relative to the line's own direction
      // and opposite lines part by themselves.
      if (c == m && k > m / 2.0) k = m / 2 - k;
    }
  }
}

// ParseLineDescription does not reset these values, so a colour, width or arrow size taken from
// one line's description stays in s.line until this runs again.
void LoadLineDefaults(ExportState& s) {
  const ExportDefaults& d = s.d;
  LineExportAttributes& a = s.line;
  // SVG turns every colour word into numbers itself.
  const bool svg = s.svg_kind > 0;
  a.color = svg ? d.linc : exportesc::PsColor(d.linc, d.rgb, "Blue");
  a.arc_color = svg ? d.arcc : exportesc::PsColor(d.arcc, d.rgb, "Black");
  a.arrow = "A";
  a.label_angle = d.lla;
  a.label_color = svg ? d.llc : exportesc::PsColor(d.llc, d.rgb, "Black");
  a.label_radius = d.llr;
  a.arc_width = d.arcw;
  a.width = d.linw;
  a.arrow_size = d.ars;
  a.font_size = d.lfos;
}

void ParseLineDescription(ExportState& s, uint32_t e, int& from, int& to, std::string& h1, std::string& h2) {
  const Network& net = *s.net;
  const Line& L = net.line(e);
  const ExportDefaults& d = s.d;
  LineExportAttributes& a = s.line;
  from = AttrFromOf(L);
  to = AttrToOf(L);
  const std::string& desc = net.LineLabel(e);
  const std::string basePattern = d.pattern == 1 ? "Dots" : "Solid";
  a.pattern = L.val < 0 ? "Dots" : basePattern;
  // The per-line defaults and the curvature.
  a.arrow_position = d.ap;
  a.label_position = d.lp;
  a.a1 = a.a2 = 0;
  a.k1 = a.k2 = 1;
  a.label_phi = d.llphi;
  a.start_x = s.vertices[size_t(from)].x;
  a.start_y = s.page_height - s.vertices[size_t(from)].y;
  a.end_x = s.vertices[size_t(to)].x;
  a.end_y = s.page_height - s.vertices[size_t(to)].y;
  a.target_border = s.vertices[size_t(to)].bw;
  a.label.clear();
  if (from == to) {
    // A loop has no length of its own, so CurrentLineLengthAngle supplies 500 at angle 0 while the
    // ends coincide. The control points then lie 0.3 * 500 / 2 = 75 units away, at 70 and 110
    // degrees.
    a.a1 = a.a2 = -70;
    a.k1 = a.k2 = 0.3;
  } else if (e < s.parallel_count.size() && s.parallel_count[e] > 1 && !d.straight_only) {
    const int k = s.parallel_position[e];
    // The place sets both angle and reach: place 2 gives 30 degrees and factor 0.5, place -1 gives
    // -15 degrees and 0.25.
    a.a1 = a.a2 = 15.0 * k;
    a.k1 = a.k2 = 0.25 * std::abs(k);
  }
  h1 = "0";
  h2.clear();
  // The words: positional when the first is a number, else keyword and value pairs.
  static constexpr const char* kOrder[20] = {"H1", "H2", "W",  "C",  "P",    "A",  "S",  "A1",  "K1",  "A2",
                                             "K2", "AP", "L",  "LP", "LR",   "LPHI", "LC", "LA", "FOS", "FONT"};
  int pos = 1;
  std::string word = ScanSpaceToken(desc, pos);
  const bool positional = IsWholeNumber(word);
  int place = 0;
  const bool edge = L.edge;
  while (!word.empty()) {
    std::string key, value;
    if (positional) {
      value = word;
      ++place;
      // Edges have no arrow, so their values skip A and S here and AP below: the sixth value of an
      // edge is A1, the eleventh word after that numbering is L. Values past the twentieth place
      // get no key and are ignored.
      if (edge && place == 6) place = 8;
      if (edge && place == 12) place = 13;
      if (place <= 20) key = kOrder[place - 1];
    } else {
      key = AttrUpper(word);
      value = ScanQuotedSignedToken(desc, pos);
    }
    const double v = LeadingNumber(value);
    if (key == "H1") h1 = value;
    else if (key == "H2") h2 = value;
    else if (key == "W") {
      a.arc_width = d.arcw * v;
      a.width = d.linw * v;
    } else if (key == "C") {
      // A whole number in the colour place leaves the default colours as they are.
      if (!IsWholeNumber(value)) {
        a.color = s.svg_kind == 0 ? exportesc::PsColor(value, d.rgb, d.linc, "Blue") : value;
        a.arc_color = a.color;
      }
    } else if (key == "P") a.pattern = exportesc::PsPattern(value, basePattern);
    else if (key == "A") a.arrow = exportesc::PsArrowKind(value);
    else if (key == "S") a.arrow_size = d.ars * v;
    else if (key == "A1") a.a1 = v;
    else if (key == "K1") a.k1 = v;
    else if (key == "A2") a.a2 = v;
    else if (key == "K2") a.k2 = v;
    else if (key == "AP") a.arrow_position = v;
    else if (key == "L") {
      if (s.mark_lines == 1) a.label = value;
    } else if (key == "LP") a.label_position = v;
    else if (key == "LR") a.label_radius = v;
    else if (key == "LPHI") a.label_phi = v;
    else if (key == "LC") a.label_color = s.svg_kind == 0 ? exportesc::PsColor(value, d.rgb, d.llc, "Black") : value;
    else if (key == "LA") a.label_angle = v;
    else if (key == "FOS") a.font_size = v;
    else if (key == "FONT") a.font = value.substr(0, 30);
    word = ScanQuotedSignedToken(desc, pos);
  }
  if (s.svg_kind > 0) {
    // SVG's y axis runs downwards, so the angles change sign to keep the bend on the same side of
    // the page.
    a.a1 = -a.a1;
    a.a2 = -a.a2;
  }
  const Program& p = *s.program;
  // The line value replaces the factors W and S from the description rather than multiplying them.
  if (s.different_widths) {
    a.arc_width = d.arcw * std::fabs(L.val);
    a.width = d.linw * std::fabs(L.val);
    a.arrow_size = d.ars * std::fabs(L.val);
  }
  if (s.relation_colors_edges) a.color = std::string(GetClassColor(L.nnum, p.Form8->Colors.RelationColors).s);
  if (s.relation_colors_arcs) a.arc_color = std::string(GetClassColor(L.nnum, p.Form8->Colors.RelationColors).s);
  // Tested last, so grey wins over both the description and the relation colours.
  if (s.greyscale) {
    a.color = LineValueToGrayName(L.val, s.max_abs_line_value);
    a.arc_color = a.color;
  }
}

void PlaceLineEnds(ExportState& s, uint32_t e, int from, int to, std::string h1, std::string h2) {
  const Network& net = *s.net;
  const Line& L = net.line(e);
  LineExportAttributes& a = s.line;
  const double sign = s.svg_kind > 0 ? -1 : 1;
  // Both directions are taken before either end moves; otherwise the second hook would be placed
  // from an end already shifted by the first.
  const double forward = PolarAngle(sign * (a.end_y - a.start_y), a.end_x - a.start_x);
  const double back = PolarAngle(sign * (a.start_y - a.end_y), a.start_x - a.end_x);
  MoveLineEndToHook(s, h1, from, a.start_x, a.start_y, forward);
  // Without an H2 word, the target hook is "-1" just for arcs between two vertices whose arrow
  // position is not positive.
  if (h2.empty()) h2 = a.arrow_position > 0 || L.edge || from == to ? "0" : "-1";
  MoveLineEndToHook(s, h2, to, a.end_x, a.end_y, back);
  if (s.mark_lines == 2) {
    const double v = L.val;
    // Values up to 0.00001 above a whole number are written without decimals, such as 3.000004.
    // This label replaces one given by L.
    const bool whole = std::fabs(v) - std::trunc(std::fabs(v)) < 1e-5;
    a.label = RealToText(v, 0, whole ? 0 : s.decimal_places);
  }
}

// The record in s.gs is compared with each vertex, so vertices have to pass in writing order for
// it to match the EPS stream. Vertex 1 forces most definitions out whatever the record holds;
// without out the record is updated all the same.
void PrepareVertexAttributes(ExportState& s, int i, PsOut* out) {
  const VertexExportRecord& r = s.vertices[size_t(i)];
  EpsGraphicsState& g = s.gs;
  const ExportDefaults& d = s.d;
  const Program& p = *s.program;
  if (r.ic != g.fill_color || i == 1) {
    g.fill_color = r.ic;
    if (out) out->Line("/ic { " + exportesc::PsColor(r.ic, d.rgb, d.ic, "White") + " } def ");
  }
  if (r.bc != g.border_color || i == 1) {
    g.border_color = r.bc;
    if (out) out->Line("/bc { " + exportesc::PsColor(r.bc, d.rgb, d.bc, "Black") + " } def ");
  }
  if (r.bw != g.border_width || i == 1) {
    g.border_width = r.bw;
    if (out) out->Line("/bw { " + PsReal(r.bw) + " } def ");
  }
  s.label_color = r.lc;
  const clu1* second = p.Partitions.SecondPartition;
  if (s.second_partition_for_font && second != nullptr && second->dimen == s.net->dimen)
    s.label_color = std::string(GetClassColor(second->p[size_t(i)], p.Form8->Colors.PartitionColors2).s);
  s.label_angle = r.la;
  s.label_phi = r.lphi;
  s.label_radius = r.lr;
  s.x = r.x;
  s.y = s.page_height - r.y;
  // From 360 upwards the angle counts from the ray that runs from the centre (0.5, 0.5) through
  // the vertex: 360 points straight outwards, 450 a quarter turn further.
  if (s.label_angle >= 360) {
    const Vertex& vx = *s.net->vd[size_t(i)];
    s.label_angle = PolarAngle(0.5 - vx.y, vx.x - 0.5) * 180 / kAttrPi + s.label_angle - 360;
    s.label_phi = s.label_angle;
  }
  s.xsize = r.xsize;
  s.ysize = r.ysize;
  if (r.r != g.corner_radius || i == 1) {
    g.corner_radius = r.r;
    if (out) out->Line("/r { " + PsReal(r.r) + " } def ");
  }
  if (r.q != g.diamond_q) {
    g.diamond_q = r.q;
    if (out) out->Line(r.q > 0 ? "/q { " + PsReal(r.q, 8, 3) + " } def " : std::string("/q { 0.001 } def "));
  }
  double size = r.fos;
  const clu1* third = p.Partitions.ThirdPartition;
  if (s.third_partition_for_font_size && third != nullptr && third->dimen == s.net->dimen)
    size = d.fos + third->p[size_t(i)];
  // With the third partition the class is added to the default size, so 8 and class 3 give 11. The
  // size is defined before the font is selected, because selectfont reads fos.
  if (size != s.line.font_size) {
    s.line.font_size = size;
    if (out) {
      out->Line("/fos  " + PsReal(size) + "  def ");
      out->Line("/" + exportesc::PsFontName(s.line.font) + " fos  selectfont");
    }
  }
  if (r.font != s.line.font) {
    s.line.font = r.font;
    if (out) out->Line("/" + exportesc::PsFontName(s.line.font) + " fos  selectfont");
  }
  s.phi = r.phi;
  const double m = std::max(s.xsize, s.ysize), w = g.border_width;
  // The larger half size counts in both directions: sizes 4 and 6 with a border of 1 reach 6.5
  // units from the centre.
  s.xmin = std::min(s.xmin, s.x - m - w / 2);
  s.ymin = std::min(s.ymin, s.y - m - w / 2);
  s.xmax = std::max(s.xmax, s.x + m + w / 2);
  s.ymax = std::max(s.ymax, s.y + m + w / 2);
}

}  // namespace tulvo
