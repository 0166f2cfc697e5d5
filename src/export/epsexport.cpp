/*
 * Exports the network drawing as PostScript, or prepares the same data and hands it to the SVG
 * writer. The entry point checks the request, logs it and gathers all options in one ExportState,
 * which the writers both read and update. Lines are written before vertices so that the vertices
 * cover the line ends, and both go to a separate body file, because the bounding box in the header
 * is known only after every label has widened the extents. Header, prolog and body are then joined
 * in a scratch file that replaces the target once it is complete. A separate check tells whether
 * the selected objects have matching successors for another picture.
 */
#include "export/epsexport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "export/escape.h"
#include "export/lineattr.h"
#include "export/linegeom.h"
#include "export/psout.h"
#include "export/shapes.h"
#include "export/svgexport.h"
#include "model/clockdate.h"
#include "model/cluster.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {

constexpr double kPi = std::numbers::pi;

std::string I5(int v) { return IntToTextWidth(v, 5); }


// The working directory in which the logo is left out (the developers' own); none is fixed, so every
// file carries the logo.
constexpr std::string_view kDevelopmentDir = "";

bool WithLogo(const Program& p) {
  std::string dir = p.state.WorkingDir;
  for (char& c : dir)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return kDevelopmentDir.empty() || dir != kDevelopmentDir;
}

// WriteEpsVertexLabel prints the class number in white on these colours. The match is exact, so
// "blue" does not count as dark.
bool IsDarkClassColor(std::string_view name) {
  for (std::string_view d : {"Blue", "Purple", "CadetBlue", "Gray", "Black", "Maroon", "MidnightBlue", "Gray60",
                             "Gray75", "Gray85", "Gray65"})
    if (name == d) return true;
  return false;
}

// Splits a label at every backslash followed by n.
std::vector<std::string> LabelPieces(const std::string& text) {
  // The result has at least one piece: a text without the separator comes back whole, and a
  // separator at the very end adds an empty last piece.
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find("\\n", start);
    if (at == std::string::npos) break;
    pieces.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// Parentheses delimit strings in PostScript. The exchange is one for one, so the length of the
// text stays the same.
std::string Braces(std::string text) {
  for (char& c : text) {
    if (c == '(') c = '{';
    else if (c == ')') c = '}';
  }
  return text;
}

std::string Color(const ExportState& s, const std::string& word, std::string_view fallback) {
  return exportesc::PsColor(word, s.d.rgb, fallback);
}

// The room a label's text takes around its anchor (Helvetica is narrower than 0.9 of the font size a
// character): so that the clipped bounding box holds the texts as well as their anchors.
void WidenByText(ExportState& s, double x, double y, const std::string& text, double fontSize, bool centred,
                 double angle) {
  // Ten bytes at size 15 are taken as 0.9 * 15 * 10 = 135 points wide, which is 67.5 to either
  // side when centred.
  const double fos = std::fabs(fontSize);
  const double w = 0.9 * fos * double(text.size());
  // An infinite coordinate would widen the box beyond repair, since the extents never shrink
  // again.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w)) return;
  double x0, x1, y0, y1;
  if (std::fmod(std::fabs(angle), 360.0) < 1e-9) {
    x0 = centred ? x - w / 2 : x;
    x1 = centred ? x + w / 2 : x + w;
    y0 = y - (centred ? 0.4 * fos : 0) - 0.25 * fos;
    y1 = y - (centred ? 0.4 * fos : 0) + fos;
  } else {
    // For turned text a square around the circle of the text's diagonal is used. It covers every
    // angle, at the price of some empty room.
    const double r = std::sqrt(w * w + fos * fos);
    x0 = x - r, x1 = x + r, y0 = y - r, y1 = y + r;
  }
  s.xmin = std::min(s.xmin, x0);
  s.xmax = std::max(s.xmax, x1);
  s.ymin = std::min(s.ymin, y0);
  s.ymax = std::max(s.ymax, y1);
}

// ---------------------------------------------------------------- the body

void WriteEpsLineLabel(ExportState& s, PsOut& out) {
  LineExportAttributes& a = s.line;
  double x, y, direction;
  PlaceLabelOnLine(s, a.label_position, x, y, direction);
  // The offset is measured from the direction of the line, not from the page: for a line running
  // to the right, a label_phi of 90 moves the label straight up by label_radius.
  const double turn = direction + a.label_phi * kPi / 180;
  x += a.label_radius * std::cos(turn);
  y += a.label_radius * std::sin(turn);
  s.xmin = std::min(s.xmin, x);
  s.xmax = std::max(s.xmax, x);
  s.ymin = std::min(s.ymin, y);
  s.ymax = std::max(s.ymax, y);
  out.Line("% Label: ");
  // A label_angle below 360 is added to the line's direction; from 360 on it is absolute, so 360
  // means level text on any line and 405 means 45 degrees. The radian form need not subtract the
  // 360, as sine and cosine repeat after a full turn.
  const double theta = a.label_angle < 360 ? direction + a.label_angle * kPi / 180 : a.label_angle * kPi / 180;
  const double angle = a.label_angle < 360 ? direction * 180 / kPi + a.label_angle : a.label_angle - 360;
  const std::string colour = Color(s, a.label_color, s.d.llc);
  const std::vector<std::string> pieces = LabelPieces(Braces(a.label));
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k > 0) {
      // Moves one font size at right angles to the text, so that the pieces stack below one
      // another at any angle. At angle 0 only y changes.
      x += a.font_size * std::sin(theta);
      y -= a.font_size * std::cos(theta);
    }
    const std::string piece = s.ps_labels ? s.ps_labels->Encode(pieces[k]) : pieces[k];
    out.Put("(" + exportesc::PsString(piece) + ") " + colour + " ");
    out.Real(angle);
    out.Real(x);
    out.Real(y);
    out.Line("    cl");
    WidenByText(s, x, y, piece, 15, true, angle);
  }
}

void WriteEpsLines(ExportState& s, PsOut& out) {
  LoadLineDefaults(s);
  const Network& net = *s.net;
  if (!net.l) return;
  ComputeParallelLines(s);
  // An empty selection means that all relations are drawn.
  const RangeList& relations = s.program->Form8->SelectedRelations;
  std::string h1, h2;
  ForEachLine(net, [&](LineRef e, const Line& L) {
    if (!((L.edge && s.draw_edges) || (!L.edge && s.draw_arcs))) return;
    if (!relations.empty() && !InRangeList(L.nnum, relations)) return;
    int from, to;
    ParseLineDescription(s, e, from, to, h1, h2);
    // Must come before the label, which is positioned on the line as placed here. h1 and h2 carry
    // what ParseLineDescription found for this line.
    PlaceLineEnds(s, e, from, to, h1, h2);
    if (!s.line.label.empty()) WriteEpsLineLabel(s, out);
    WriteEpsLineByKind(s, out, L.edge, from, to);
  });
}

// Works on the position and label settings that PrepareVertexAttributes has just left in the state
// for vertex i, so the two calls belong together. Class 0 in the third partition suppresses
// everything here, the class number included.
void WriteEpsVertexLabel(ExportState& s, PsOut& out, int i) {
  const Program& p = *s.program;
  const Network& net = *s.net;
  const clu1* third = p.Partitions.ThirdPartition;
  if (s.third_partition_for_font_size && third != nullptr && third->dimen == net.dimen && third->p[size_t(i)] == 0)
    return;
  std::string text;
  const vec* v = p.Vectors.CurrentVector;
  if (s.vector_values_marked && v != nullptr && v->dimen == net.dimen) {
    // The values go in front of the label, as in "[2.50,1.00] " with two decimals.
    text = "[" + RealToText(v->p[size_t(i)], 0, s.decimal_places);
    const vec* w = p.Vectors.SecondVector;
    // The second vector may be shorter than the network; vertices beyond its end show one value.
    if (w != nullptr && i <= w->dimen) text += "," + RealToText(w->p[size_t(i)], 0, s.decimal_places);
    text += "] ";
  }
  if (s.mark_vertices == 1) {
    const std::string& id = net.vd[size_t(i)]->id;
    // label_start and label_stop count from 1 and include both ends: 2 to 4 of "Berlin" gives
    // "erl". A start beyond the end of the label adds nothing.
    const int from = std::max(s.label_start, 1);
    const int to = std::min<int64_t>(s.label_stop, int64_t(id.size()));
    if (from <= to) text += Braces(id.substr(size_t(from - 1), size_t(to - from + 1)));
  } else if (s.mark_vertices == 2) {
    text += IntToText(i);
  }
  const std::string colour = Color(s, s.label_color, s.d.lc);
  if (!text.empty()) {
    double ax = s.x + s.label_radius * std::cos(s.label_phi * kPi / 180);
    double ay = s.y + s.label_radius * std::sin(s.label_phi * kPi / 180);
    out.Line("% Label: " + I5(i));
    const std::vector<std::string> pieces = LabelPieces(text);
    const double turn = s.label_angle * kPi / 180;
    for (size_t k = 0; k < pieces.size(); ++k) {
      const std::string piece = s.ps_labels ? s.ps_labels->Encode(pieces[k]) : pieces[k];
      out.Put("(" + exportesc::PsString(piece) + ") " + colour + " ");
      out.Real(s.label_angle);
      out.Real(ax);
      out.Real(ay);
      // A label at radius 0 is centred on the vertex, one set off by a radius begins at its
      // anchor. WidenByText is told the same, so the two conditions must stay in step.
      out.Line(s.label_radius != 0 ? "     l" : "    cl");
      WidenByText(s, ax, ay, piece, s.line.font_size, s.label_radius == 0, s.label_angle);
      // No step after the last piece, so the anchor used for the extents below is that of text
      // really written.
      if (k + 1 < pieces.size()) {
        ax += s.line.font_size * std::sin(turn);
        ay -= s.line.font_size * std::cos(turn);
      }
    }
    if (s.label_radius != 0) {
      s.xmin = std::min(s.xmin, ax);
      s.xmax = std::max(s.xmax, ax);
      s.ymin = std::min(s.ymin, ay);
      s.ymax = std::max(s.ymax, ay);
    }
  }
  const clu1* c = s.cluster_partition;
  if (s.partition_classes_marked && c != nullptr && c->dimen == net.dimen) {
    const int k = c->p[size_t(i)];
    out.Line("% Label Partition Cluster: " + I5(i));
    // The number lies on the vertex itself, so its colour depends on the fill that the class
    // gives; on other colours it takes the label colour.
    const bool dark = IsDarkClassColor(GetClassColor(k, p.Form8->Colors.PartitionColors).s);
    out.Put("(" + IntToText(k) + ") " + (dark ? Color(s, "White", "White") : colour) + " 0.0");
    out.Real(s.x);
    out.Real(s.y);
    out.Line(" cl");
    WidenByText(s, s.x, s.y, IntToText(k), s.line.font_size, true, 0);
  }
}

// Draws every vertex; cluster_only limits the labels alone.
void WriteEpsVertices(ExportState& s, PsOut& out) {
  const Program& p = *s.program;
  const int n = s.net->dimen;
  // The members of the current cluster, found once.
  std::vector<char> member;
  if (s.cluster_only && p.Clusters.CurrentCluster != nullptr) {
    member.assign(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) member[size_t(i)] = 0;
    const skupina* cl = p.Clusters.CurrentCluster;
    if (cl->k != nullptr) {
      const stacktype* node = cl->k;
      // The list is circular and cl->k is its last node. Stepping first and testing afterwards
      // visits that node too, and a list of one node once. The range test ignores members that
      // this network does not have.
      do {
        node = node->nasl;
        if (node->id >= 1 && node->id <= n) member[size_t(node->id)] = 1;
      } while (node != cl->k);
    }
  }
  // mark_vertices of 0, 4 or another multiple of 4 asks for no name or number, yet marked classes
  // or vector values still need the label pass.
  const bool labels = s.mark_vertices % 4 != 0 || s.partition_classes_marked || s.vector_values_marked;
  for (int i = 1; i <= n; ++i) {
    // Loads the state with this vertex's size, position and angle, so it must run before the lines
    // below for vertices without a label as well.
    PrepareVertexAttributes(s, i, &out);
    const VertexExportRecord& r = s.vertices[size_t(i)];
    out.Line("% Vertex: " + I5(i));
    out.Put("/" + exportesc::PsShapeProcedure(s.shapes[size_t(r.shape)].procedure));
    out.Real(s.xsize);
    out.Real(s.ysize);
    out.Real(s.phi * 180 / kPi);
    out.Real(s.x);
    out.Real(s.y);
    out.Line(" fa");
    // An empty member list means that no cluster is current, and then all vertices are labelled. A
    // current cluster without members leaves flags of 0 and so no labels.
    if (labels && (!s.cluster_only || member.empty() || member[size_t(i)])) WriteEpsVertexLabel(s, out, i);
  }
}

// ---------------------------------------------------------------- header, legend, trailer

void WriteEpsHeader(ExportState& s, PsOut& out) {
  // Adds the margins to the extents in the state itself, so it may run only once per document. The
  // page box and the logo are placed later from the widened values. The lower left corner is held
  // at 0 or above.
  s.xmin = std::max(0.0, s.xmin - s.margin_left);
  s.ymin = std::max(0.0, s.ymin - s.margin_bottom);
  s.xmax = s.xmax + s.margin_right;
  s.ymax = s.ymax + s.margin_top;
  out.Line("%!PS-Adobe-3.0 EPSF-3.0");
  out.Line("%%Title: " + exportesc::DscText(s.net->vsebina));
  out.Line("%%Creator: Tulvo: https://tulvo.example.org");
  out.Line("%%CreationDate: " + ClockDateText(s.program->clock.Now(), true));
  if (s.full_page) {
    out.Line("%%BoundingBox: 0 0 " + IntToText(s.page_width) + " " + IntToText(s.page_height));
  } else {
    auto box = [](double v) {
      // The conversion to an integer is undefined for NaN and for huge values, so both are dealt
      // with first.
      if (!std::isfinite(v)) v = 0;
      v = std::clamp(v, -1e9, 1e9);
      return IntToTextWidth((long long)std::nearbyint(v), 5);
    };
    out.Line("%%BoundingBox: " + box(s.xmin) + box(s.ymin) + box(s.xmax) + box(s.ymax));
  }
  out.Line("%");
}

// Rounds first and then halves in integers: 301 gives 150, and 2.6 becomes 3 and then 1. The clamp
// keeps the conversion within int.
int Half(double v) {
  if (!std::isfinite(v)) return 0;
  return int(std::clamp(std::nearbyint(v), -2e9, 2e9)) / 2;
}

// Writes all that follows the prolog, in the order a PostScript interpreter needs it.
// WriteEpsHeader must have run, since the extents are used with their margins, and body must be
// open for reading as well as writing. Returns false when the body cannot be read back or the
// output failed.
bool FinishEpsDocument(ExportState& s, PsOut& out, std::FILE* body, const std::string& reencoding) {
  for (const char* l : {"% Straight Arc: type size angle width color pattern x2 y2 x1 y1 sa",
                        "% Bezier Arc: type size angle width color pattern u1 v1 u2 v2 x2 y2 x1 y1 a",
                        "% Straight Edge: width color pattern x2 y2 x1 y1 se",
                        "% Bezier Edge: width color pattern u1 v1 u2 v2 x2 y2 x1 y1 e",
                        "% Vertex: colorbnd widthbnd colorinside x y r v", "% Label: (label) color angle x y cl", "%",
                        "ColorDict begin GraphPic begin", "%"})
    out.Line(l);
  auto isNo = [](const std::string& c) {
    std::string u = c;
    for (char& ch : u)
      if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    return u == "NO";
  };
  // "No" in any letter case switches a colour off. If just one of the two is off, the box is still
  // drawn, with white in its place.
  if (!isNo(s.background_color) || !isNo(s.page_border_color)) {
    const std::string bg = isNo(s.background_color) ? "White" : s.background_color;
    const std::string border = isNo(s.page_border_color) ? "White" : s.page_border_color;
    out.Line("Solid setdash");
    out.Line("/ic { " + Color(s, bg, "White") + " } def ");
    out.Line("/bc { " + Color(s, border, "White") + " } def ");
    out.Line("/bw { " + IntToText(s.page_border_width) + " } def ");
    out.Line("/r { " + IntToText(s.page_border_radius) + " } def ");
    // Half width, half height, angle and centre, the order in which vertices are written too. A
    // full page of 500 by 500 gives 250 250 0 250 250.
    int v[5];
    if (s.full_page) {
      v[0] = s.page_width / 2, v[1] = s.page_height / 2, v[2] = 0, v[3] = s.page_width / 2, v[4] = s.page_height / 2;
    } else {
      v[0] = Half(s.xmax - s.xmin), v[1] = Half(s.ymax - s.ymin), v[2] = 0, v[3] = Half(s.xmax + s.xmin),
      v[4] = Half(s.ymax + s.ymin);
    }
    std::string boxLine = "/box";
    for (int k : v) boxLine += IntToTextWidth(k, 8);
    out.Line(boxLine + " fa");
    // The page box has redefined these names, so they are set again from s.gs; otherwise the
    // page's colours and border would carry over into the body.
    out.Line("/ic { " + Color(s, s.gs.fill_color, s.d.ic) + " } def ");
    out.Line("/bc { " + Color(s, s.gs.border_color, s.d.bc) + " } def ");
    out.Line("/bw { " + PsReal(s.gs.border_width) + " } def ");
    out.Line("/r { " + PsReal(s.gs.corner_radius) + " } def ");
  }
  // Has to precede the body, whose labels are already written in the new encoding.
  out.Put(reencoding);
  // The body, as it stands in its file.
  out.Flush();
  // C requires a flush or a repositioning between writing and reading the same stream, and the
  // copy must start at the first byte.
  if (std::fflush(body) != 0 || std::fseek(body, 0, SEEK_SET) != 0) return false;
  char buf[1 << 16];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, body)) > 0) out.Put(std::string_view(buf, got));
  // fread returns 0 at the end of the file and on an error alike; this tells them apart.
  if (std::ferror(body)) return false;
  if (WithLogo(*s.program)) {
    if (s.full_page)
      out.Line("/tulvek 0.18 0.18 0 " + IntToText(s.page_width - 30) + " 12 fa");
    else
      // Cut down in x and raised in y to the form's precision, so that the logo stays inside the box.
      out.Line("/tulvek 0.18 0.18 0 " + PsExponent(s.xmax - 30, -1) + PsExponent(s.ymin + 11, 1) + " fa");
  }
  // The two ends close ColorDict and GraphPic, opened by the begin line above.
  out.Line("showpage end end");
  out.Flush();
  return !out.Failed();
}

}  // namespace

// ---------------------------------------------------------------- the entry

bool ExportWithSignature(const Program& p) { return WithLogo(p); }

// Looks for a dot among the last four characters, the very last one excepted, so "net.eps" and
// "a.ps" stay as they are while "v1.2015" becomes "v1.2015.eps". In names shorter than four
// characters a dot anywhere counts. Variants 4 to 6, the ones written without the prolog, get
// ".ps".
std::string EpsFileName(const std::string& name, int variant) {
  const size_t len = name.size();
  bool dot = false;
  if (len < 4) {
    dot = name.find('.') != std::string::npos;
  } else {
    for (size_t i = len - 4; i < len - 1; ++i) dot = dot || name[i] == '.';
  }
  if (dot) return name;
  return name + (variant >= 4 && variant <= 6 ? ".ps" : ".eps");
}

// Copies the window's fields once, so that the writers work on a fixed set of values. Without a
// window the initial values of the structure stand.
ExportDefaults ExportDefaults::From(const TForm10* w) {
  ExportDefaults d;
  if (w == nullptr) return d;
  auto num = [](const tk::Edit& e) { return double(TextToSingle(e.Text())); };
  d.shapes_file = w->Edit1.Text();
  d.ic = w->ic.Text();
  d.bc = w->bc.Text();
  d.lc = w->lc.Text();
  d.la = num(w->la);
  d.lr = num(w->lr);
  d.lphi = num(w->lphi);
  d.fos = num(w->fos);
  d.bw = num(w->bw);
  d.xy = num(w->xy);
  d.edit11 = num(w->Edit11);
  d.shape_kind = w->Shape.ItemIndex();
  d.overwrite_shapes = w->OverwriteShapes.Checked();
  d.linc = w->linc.Text();
  d.arcc = w->arcc.Text();
  d.llc = w->llc.Text();
  d.linw = num(w->linw);
  d.arcw = num(w->arcw);
  d.ars = num(w->ars);
  d.ap = num(w->ap);
  d.lp = num(w->lp);
  d.llr = num(w->llr);
  d.llphi = num(w->llphi);
  d.lla = num(w->lla);
  d.lfos = num(w->lfos);
  d.pattern = w->Pattern.ItemIndex();
  d.straight_only = w->StraightLinesOnly1.Checked();
  d.rgb = w->RGBColors.Checked();
  return d;
}

// Turns the vertex coordinates, fractions of the page, into points. It needs the final page size
// and the loaded shapes, so both must be settled before the call.
void PlaceExportVertices(ExportState& s) {
  const Network& net = *s.net;
  const int n = net.dimen;
  s.vertices.assign(size_t(n) + 1, VertexExportRecord{});
  for (int i = 1; i <= n; ++i) {
    const Vertex& v = *net.vd[size_t(i)];
    VertexExportRecord& r = s.vertices[size_t(i)];
    r.x = s.page_width * v.x;
    // PostScript counts y upwards and SVG downwards. On a page 500 high a y of 0.25 gives 125 for
    // EPS and 375 for SVG, a quarter of the page above the bottom in both.
    r.y = s.svg_kind == 0 ? s.page_height * v.y : s.page_height * (1 - v.y);
    ResolveVertexShape(s, i, v.opis ? std::string_view(v.opis->text) : std::string_view());
  }
}

bool WriteEpsDocument(ExportState& s) {
  Program& p = *s.program;
  s.gs = EpsGraphicsState{};
  s.line.font_size = s.d.lfos;
  s.line.font = "Helvetica";
  // SVG leaves here, before any of the EPS scratch files is created.
  if (s.svg_kind > 0) {
    s.line.font = p.state.FontName.substr(0, 30);
    return WriteSvgDocument(s);
  }
  // The body first, into "tmpeps.tmp" (replaced whole), then the target around it.
  const std::string bodyName = InWorkingDir(p, "tmpeps.tmp");
  std::string bodyScratch, targetScratch;
  std::FILE* body = tk::CreateReplacement(bodyName, bodyScratch);
  std::FILE* target = tk::CreateReplacement(s.file_name, targetScratch);
  // Undoes whatever exists at the time of the call: it closes the streams that are not null and
  // deletes the scratch files whose names are not empty. The code below must therefore null a
  // stream once it has closed it.
  auto fail = [&] {
    if (body) std::fclose(body);
    if (target) std::fclose(target);
    if (!bodyScratch.empty()) std::remove(bodyScratch.c_str());
    if (!targetScratch.empty()) std::remove(targetScratch.c_str());
    ShowWarning(p.dialogs, "It is not possible to write to file " + s.file_name);
    return false;
  };
  if (body == nullptr || target == nullptr) return fail();
  // Labels with letters beyond ASCII: the fonts they are shown in get an encoding that holds them.
  PsLabelEncoding labels;
  // Points to a local object, so it has to be reset before the function returns; there is no
  // return between here and the reset.
  s.ps_labels = &labels;
  std::vector<std::string> fonts = {"Helvetica"};
  bool ok;
  {
    PsOut b(body);
    b.Line("/fos  " + PsReal(s.d.lfos) + "  def ");
    b.Line("/Helvetica fos  selectfont");
    WriteEpsLines(s, b);
    b.Line("% Change to Solid line");
    b.Line("Solid setdash");
    // The fonts that the vertex pass may select: the one the line pass left and those of the vertices.
    fonts.push_back(exportesc::PsFontName(s.line.font));
    for (size_t i = 1; i < s.vertices.size(); ++i) fonts.push_back(exportesc::PsFontName(s.vertices[i].font));
    WriteEpsVertices(s, b);
    // The text must reach the stream before the second writer reads it back, and the failure test
    // must come after the flush.
    b.Flush();
    ok = !b.Failed();
  }
  if (ok) {
    PsOut t(target);
    WriteEpsHeader(s, t);
    // Variants 4 to 6 leave the prolog out.
    if (s.with_prolog) t.Put(EpsPrologText(s.d.rgb, WithLogo(p)));
    // Many vertices share a font; each name is kept once, in order of first use, with Helvetica in
    // front.
    std::vector<std::string> distinct;
    for (const std::string& f : fonts)
      if (std::find(distinct.begin(), distinct.end(), f) == distinct.end()) distinct.push_back(f);
    // The definitions are requested after both passes, when every label has been through Encode.
    ok = FinishEpsDocument(s, t, body, labels.Definitions(distinct));
  }
  s.ps_labels = nullptr;
  // Buffered data may be written as late as fclose, so its result counts as part of the writing.
  const bool closedBody = std::fclose(body) == 0;
  body = nullptr;
  const bool closedTarget = std::fclose(target) == 0;
  target = nullptr;
  // The conditions are tested from left to right, so the old target is replaced only when the
  // writing and both closes have succeeded.
  if (!ok || !closedBody || !closedTarget || !tk::CommitReplacement(targetScratch, s.file_name)) {
    targetScratch.clear();  // removed by the failed commit, or removed here
    return fail();
  }
  // The result is not tested: the target already holds a copy of the body, so the picture is
  // complete either way.
  tk::CommitReplacement(bodyScratch, bodyName);
  return true;
}

// Runs one export from checks to file. Nothing is logged until the arguments have passed and the
// target has proved writable. The order after that matters as well: the state is filled from the
// windows, the page size is fixed, and only then are shapes and vertices placed and the document
// written.
bool ExportEpsSvgDrawing(Program& p, int svg_kind, int svg_option, bool with_partition, bool with_vector,
                         bool cluster_only, int mark_vertices, const std::string& file_name, int variant,
                         int page_width, int page_height, bool draw_arcs, bool draw_edges, int mark_lines,
                         double size_scale, const clu1* cluster_partition, const clu1* color_partition) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData() || p.Form8 == nullptr) return false;
  const TForm8& f = *p.Form8;
  const bool svg = svg_kind != 0;
  if (svg_kind < 0 || svg_kind > 8) {
    ShowWarning(p.dialogs, "SVG kind must be 1 to 8!");
    return false;
  }
  // The partition views need the partition whose classes make the layers.
  if (svg_kind >= 3 && svg_kind <= 5) {
    if (cluster_partition == nullptr) {
      ShowWarning(p.dialogs, "Partition needed!");
      return false;
    }
    if (cluster_partition->dimen != net->dimen) {
      ShowWarning(p.dialogs, "Network and Partition must be of equal size!");
      return false;
    }
  }
  // An unknown EPS variant falls back to 1; for SVG the value is left as it came.
  if (!svg && (variant < 1 || variant > 6)) variant = 1;
  ExportState s;
  s.program = &p;
  s.net = net;
  s.svg_kind = svg_kind;
  s.svg_option = svg_option;
  s.with_partition = with_partition;
  s.with_vector = with_vector;
  s.cluster_only = cluster_only;
  s.mark_vertices = mark_vertices;
  s.file_name = svg ? file_name : EpsFileName(file_name, variant);
  s.variant = variant;
  s.page_width = page_width;
  s.page_height = page_height;
  s.draw_arcs = draw_arcs;
  s.draw_edges = draw_edges;
  s.mark_lines = mark_lines;
  s.size_scale = size_scale;
  s.cluster_partition = cluster_partition;
  s.color_partition = color_partition;

  // The target must be writable: a scratch file beside it stands for the open test, and the old file
  // stays as it is until the new one is complete. A name that would break the macro line is refused.
  const std::string target = InWorkingDir(p, s.file_name);
  bool writable = false;
  if (WritableFileName(s.file_name)) {
    // The probe is closed and deleted at once; the scratch file that receives the picture is
    // created later by the writer.
    for (int attempt = 0; attempt < 1000 && !writable; ++attempt) {
      std::string scratch;
      if (std::FILE* probe = tk::CreateReplacement(target, scratch)) {
        std::fclose(probe);
        std::remove(scratch.c_str());
        writable = true;
      }
    }
  }
  if (!writable) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + s.file_name);
    return false;
  }

  // The macro line.
  const clu1* second = p.Partitions.SecondPartition;
  const clu1* third = p.Partitions.ThirdPartition;
  // Objects not in use are logged as 0, so the fields keep their places: E 3 EPS 2 0 0 0 0
  // "net.eps" is network 3 with partition 2, without vectors and without partitions for font or
  // font size. SVG adds its kind and option at the end.
  std::string line = "E " + IntToText(net->oznaka_tabele) + (svg ? " SVG " : " EPS ");
  line += with_partition && p.Partitions.CurrentPartition ? IntToText(p.Partitions.CurrentPartition->oznaka_tabele) : "0";
  line += " " + (with_vector && p.Vectors.CurrentVector ? IntToText(p.Vectors.CurrentVector->oznaka_tabele) : "0");
  line += " " + (with_vector && p.Vectors.SecondVector ? IntToText(p.Vectors.SecondVector->oznaka_tabele) : "0");
  // The second and third partitions count only if their option is ticked and their size fits the
  // network.
  line += " " + (f.SecondPartitionforFont1.Checked() && second && second->dimen == net->dimen
                     ? IntToText(second->oznaka_tabele) : "0");
  line += " " + (f.UseThirdPartitionforFontSize1.Checked() && third && third->dimen == net->dimen
                     ? IntToText(third->oznaka_tabele) : "0");
  line += " \"" + s.file_name + "\"";
  if (svg) line += " " + IntToText(svg_kind) + " " + IntToText(svg_option);
  AppendToLog(p, line);

  // The export defaults.
  const TForm10* w = p.ExportDefaults;
  s.d = ExportDefaults::From(w);
  if (w != nullptr) {
    s.margin_right = TextToInt(w->Edit2.Text());
    s.margin_left = TextToInt(w->Edit3.Text());
    s.margin_top = TextToInt(w->Edit4.Text());
    s.margin_bottom = TextToInt(w->Edit5.Text());
    s.background_color = w->Edit6.Text();
    s.page_border_color = w->Edit7.Text();
    s.page_border_radius = TextToInt(w->Edit8.Text());
    s.page_border_width = TextToInt(w->Edit9.Text());
    s.shapes_file_name = w->Edit1.Text();
  }
  s.vertex_size = s.d.edit11 * size_scale;

  // The variant.
  const bool fixedPage = variant == 2 || variant == 3 || variant == 5 || variant == 6;
  if (fixedPage && !svg) s.page_width = s.page_height = 500;
  s.full_page = svg || (variant != 2 && variant != 5);
  s.with_prolog = svg || variant <= 3;
  // From here on the full path; the macro line above needed the name without the directory.
  s.file_name = target;

  // The drawing window's options that the writers read.
  s.second_partition_for_font = f.SecondPartitionforFont1.Checked();
  s.third_partition_for_font_size = f.UseThirdPartitionforFontSize1.Checked();
  s.partition_classes_marked = f.PartitionClasses1.Checked();
  s.vector_values_marked = f.VectorValues1.Checked();
  s.different_widths = f.DifferentWidths2.Checked();
  s.relation_colors_edges = f.RelationNumber1.Checked();
  s.relation_colors_arcs = f.RelationNumber2.Checked();
  s.greyscale = f.Greyscale1.Checked();
  s.decimal_places = f.DecimalPlaces;
  s.label_start = f.LabelStart;
  s.label_stop = f.LabelStop;
  // The small start value keeps the maximum above zero for a network without lines or with zero
  // values only. Infinite and NaN values are passed over so that they cannot become the maximum.
  s.max_abs_line_value = 1e-7;
  ForEachLine(*net, [&s](LineRef, const Line& L) {
    if (std::isfinite(L.val)) s.max_abs_line_value = std::max(s.max_abs_line_value, std::fabs(L.val));
  });

  // The order is needed: PlaceExportVertices resolves the shape of each vertex and so relies on
  // the shapes prepared by these two calls.
  PrepareShapesFile(s);
  MakeDefaultShape(s);
  PlaceExportVertices(s);
  return WriteEpsDocument(s);
}

// The three ticked options say which lists move to their next element; the others stay where they
// are. Each list that moves needs a successor, and the sizes of the objects drawn together must
// agree after the move. If just the network moves, a partition of 50 vertices requires a next
// network of 50. Nothing is advanced here, so the caller may ask freely.
bool HasNextExportFrame(const Program& p, const clu1* P) {
  const TForm8* f = p.Form8;
  if (f == nullptr) return false;
  const bool network = f->Network1.Checked(), partition = f->Partition1.Checked(), vector = f->Both1.Checked();
  const Network* N = p.nets.CurrentNetwork;
  const vec* V = p.Vectors.CurrentVector;
  if (network && N == nullptr) return false;
  if (partition && p.Partitions.CurrentPartition == nullptr) return false;
  if (vector && V == nullptr) return false;
  if (network && N->nasl == nullptr) return false;
  const Network* N2 = N != nullptr ? N->nasl : nullptr;
  const vec* V2 = V != nullptr ? V->nasl : nullptr;
  // A missing object gets size -1, which matches no real object.
  auto size = [](const auto* o) { return o != nullptr ? o->dimen : -1; };
  if (f->DrawWithVector) {
    if (vector) {
      if (V2 == nullptr) return false;
      if (V2->dimen != (network ? size(N2) : size(N))) return false;
      // Compares with the partition that stays. If the partition moves as well, the block below
      // compares the two successors instead.
      if (f->DrawWithPartition && !partition && V2->dimen != size(P)) return false;
    } else if (network) {
      if (size(V) != size(N2)) return false;
    }
  }
  if (f->DrawWithPartition) {
    if (partition) {
      const clu1* P2 = P != nullptr ? P->nasl : nullptr;
      if (P2 == nullptr) return false;
      if (P2->dimen != (network ? size(N2) : size(N))) return false;
      if (f->DrawWithVector && P2->dimen != (vector ? size(V2) : size(V))) return false;
    } else if (network) {
      if (size(P) != size(N2)) return false;
    }
  }
  return true;
}

}  // namespace tulvo
