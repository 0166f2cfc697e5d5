#include "export/kinemage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "export/epsexport.h"
#include "export/threedcommon.h"
#include "model/logline.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

using threed::Fix;
using threed::Fw;

std::string Lower(std::string_view s) {
  std::string o(s);
  for (char& c : o)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return o;
}

// Text inside the braces of a point id or a group name: labels escaped as in plain files, braces as
// character references, control characters as blanks.
std::string BraceText(std::string_view text) {
  const std::string escaped = EscapeLabel(threed::OneLine(text));
  std::string out;
  out.reserve(escaped.size());
  for (char c : escaped) {
    if (c == '{') out += "&#123;";
    else if (c == '}') out += "&#125;";
    else out += c;
  }
  return out;
}

// The kind of group the lists stand in: the complete group, an animation group of neighbour clusters,
// or a group of one relation.
enum class Group { Complete, Animation, Relation };

struct Writer {
  Program& p;
  const TForm8& f;
  PsOut& out;
  int list_kind;
  bool with_partition, with_vector;
  double s;
  int mark;
  std::string arrow_radius;  // " radius= " and the arrow size / 5
  bool arcs_shown, edges_shown;
  // Set, with its message, when a frame's animation groups would be too many to write.
  std::string refused;
  // The frame's objects.
  const Network* net = nullptr;
  const vec* vector = nullptr;
  const vec* second = nullptr;

  double Radius(int i) const { return with_vector ? std::sqrt(std::fabs(threed::ValueOf(vector, i))) : 0.2; }

  void ListHeader(int number, std::string_view colour, double radius) {
    std::string h = list_kind == 2 ? "@labellist " : list_kind == 3 ? "@balllist " : "@spherelist ";
    h += "{" + IntToText(number) + "} color=" + Lower(colour);
    if (list_kind != 2) h += " radius= " + Fix(radius, 2);
    out.Line(h);
  }

  void Point(int i) {
    const Vertex& v = *net->vd[size_t(i)];
    std::string text;
    if (f.VectorValues1.Checked() && vector != nullptr && vector->dimen == net->dimen) {
      text = "[" + RealToText(threed::ValueOf(vector, i), 0, f.DecimalPlaces);
      if (second != nullptr) text += "," + RealToText(threed::ValueOf(second, i), 0, f.DecimalPlaces);
      text += "] ";
    }
    const clu1* c = p.Partitions.CurrentPartition;
    if (f.PartitionClasses1.Checked() && c != nullptr && c->dimen == net->dimen)
      text = "(" + IntToText(threed::ClassOf(c, i)) + ") " + text;
    text += mark == 2 ? IntToText(i) : threed::LabelPart(v.id, f.LabelStart, f.LabelStop);
    out.Line("{" + BraceText(text) + "}" + Fw(s * v.x, 10, 4) + Fw(s * (1 - v.y), 10, 4) + Fw(s * v.z, 10, 4));
  }

  bool Empty(int i) const { return threed::Description(*net->vd[size_t(i)]).find("empty") != std::string_view::npos; }

  std::string IcWord(int i) const {
    return threed::SafeColorWord(GetTokenAfterKeyword(" ic ", threed::Description(*net->vd[size_t(i)]), "cyan"),
                                 "cyan");
  }

  // Vertices by colour class (the order given), a header before the first point of a class and before a
  // point whose radius differs from the point before it.
  void ClassLists(const std::vector<int>& vertices, const clu1* colour) {
    bool first = true;
    int lastClass = 0;
    double lastRadius = 0;
    for (int i : vertices) {
      const int c = threed::ClassOf(colour, i);
      const double r = Radius(i);
      if (first || c != lastClass || r != lastRadius)
        ListHeader(c, GetClassColor(c, f.Colors.PartitionColors).m, r);
      first = false;
      lastClass = c;
      lastRadius = r;
      Point(i);
    }
  }

  // Vertices in number order under headers numbered 0, a new one where the colour name or the radius
  // differs from the last header's.
  void NamedLists(const std::vector<int>& vertices, const clu1* partition) {
    bool first = true;
    std::string lastName;
    double lastRadius = 0;
    for (int i : vertices) {
      const std::string name =
          partition != nullptr ? std::string(GetClassColor(threed::ClassOf(partition, i), f.Colors.PartitionColors).m)
                               : IcWord(i);
      const double r = Radius(i);
      if (first || name != lastName || r != lastRadius) {
        ListHeader(0, name, r);
        lastName = name;
        lastRadius = r;
      }
      first = false;
      Point(i);
    }
  }

  void Coordinates(int v, bool first) {
    const Vertex& x = *net->vd[size_t(v)];
    out.Line(std::string(first ? "P " : "") + Fix(s * x.x, 4) + ", " + Fix(s * (1 - x.y), 4) + ", " + Fix(s * x.z, 4));
  }

  // One kind of lines of a group, in the order given.
  void LineList(const std::vector<LineRef>& lines, bool arcs, Group group) {
    std::string remembered = "xx";
    int count = 0;
    const std::string kind = arcs ? "@arrowlist " : "@vectorlist ";
    const std::string ending = arcs ? arrow_radius : "";
    for (LineRef e : lines) {
      const Line& L = net->line(e);
      const std::string& label = net->LineLabel(e);
      if ((L.edge && f.RelationNumber1.Checked()) || (!L.edge && f.RelationNumber2.Checked())) {
        const std::string name(GetClassColor(L.nnum, f.Colors.RelationColors).m);
        if (name != remembered) {
          out.Line(kind + "{" + name + (group == Group::Relation ? "} color= " : "}  color= ") + Lower(name) + ending);
          remembered = name;
        }
      } else if (!label.empty()) {
        const std::string fallback = arcs ? "yellow" : "blue";
        const std::string name = threed::SafeColorWord(GetTokenAfterKeyword(" c ", label, fallback), fallback);
        if (name != remembered) {
          out.Line(kind + "{" + name + "}  color= " + Lower(name) + ending);
          remembered = name;
        }
      } else if (count == 0) {
        if (!arcs)
          out.Line(group == Group::Relation ? "@vectorlist {} color=  blue" : "@vectorlist {}  color=  blue");
        else
          out.Line(std::string(group == Group::Animation ? "@arrowlist {}  color=  yellow" : "@arrowlist {} color=  yellow") +
                   ending);
      }
      ++count;
      const int tail = L.smer ? L.i : L.j, head = L.smer ? L.j : L.i;
      Coordinates(tail, true);
      Coordinates(head, false);
    }
  }

  void CaptionLines(int k) {
    out.Line("@kinemage " + IntToText(k));
    out.Line("@caption");
    out.Line("Current network: " + threed::OneLine(net->vsebina));
    out.Line("@whitebackground");
    out.Line("@fontsizeword 18");
    out.Line("@zoom 1.00");
    out.Line("@thinline");
    out.Line("@zclipoff");
  }

  // The lines of the frame that are shown and drawn, arcs first and edges second, each in list order.
  void ShownLines(std::vector<LineRef>& arcs, std::vector<LineRef>& edges) const {
    const RangeList& drawn = f.SelectedRelations;
    ForEachLine(*net, [&](LineRef e, const Line& L) {
      if (!(L.edge ? edges_shown : arcs_shown)) return;
      if (!drawn.empty() && !InRangeList(L.nnum, drawn)) return;
      (L.edge ? edges : arcs).push_back(e);
    });
  }

  void Frame(int k, const clu1* cluster, const clu1* colour, int neighbours) {
    CaptionLines(k);
    out.Line("@group {Complete} dominant animate movieview = 1");
    const int n = net->dimen;
    std::vector<int> present;
    present.reserve(size_t(n));
    for (int i = 1; i <= n; ++i)
      if (!Empty(i)) present.push_back(i);
    if (with_partition) {
      std::vector<int> byColour = present;
      std::stable_sort(byColour.begin(), byColour.end(),
                       [&](int a, int b) { return threed::ClassOf(colour, a) < threed::ClassOf(colour, b); });
      ClassLists(byColour, colour);
    } else {
      NamedLists(present, nullptr);
    }
    std::vector<LineRef> arcs, edges;
    if (net->l) {
      ShownLines(arcs, edges);
      LineList(arcs, true, Group::Complete);
      LineList(edges, false, Group::Complete);
    }
    if (with_partition) AnimationGroups(present, arcs, edges, cluster, colour, neighbours);
    out.Line("");
  }

  // The groups of neighbour clusters: group v holds the vertices whose cluster class c satisfies
  // c <= v < c + count, and the lines both of whose ends do. The vertices are bucketed by cluster class,
  // so every group reads only its own clusters.
  void AnimationGroups(const std::vector<int>& present, const std::vector<LineRef>& arcs,
                       const std::vector<LineRef>& edges, const clu1* cluster, const clu1* colour, int neighbours) {
    if (present.empty()) return;
    long long a2 = 999999999, b2 = 0;
    for (int i : present) {
      const long long c = threed::ClassOf(cluster, i);
      a2 = std::min(a2, c);
      b2 = std::max(b2, c);
    }
    if (a2 > b2) return;
    long long count = std::llabs((long long)neighbours);
    // A window wider than all the classes shows all of them: wider ones would only repeat that group.
    count = std::min(count, b2 - a2 + 1);
    // One group per class value of the range: classes far apart (1 and 999999999) would write a group
    // line for each of the billion values between them. Beyond ten per vertex, and a million, the file
    // is not written.
    const long long groups = b2 - a2 + count;
    if (groups > std::max<long long>(1000000, 10LL * (long long)present.size())) {
      refused = "Cluster classes from " + Int64ToText(a2) + " to " + Int64ToText(b2) +
                " make too many animation groups!";
      return;
    }
    // Vertices by cluster class, then number; lines by the larger cluster class of their ends.
    std::vector<int> byCluster = present;
    std::stable_sort(byCluster.begin(), byCluster.end(),
                     [&](int a, int b) { return threed::ClassOf(cluster, a) < threed::ClassOf(cluster, b); });
    struct Ends {
      long long lo, hi;
      size_t order;
      LineRef e;
    };
    auto ends = [&](const std::vector<LineRef>& lines) {
      std::vector<Ends> v;
      v.reserve(lines.size());
      for (size_t k = 0; k < lines.size(); ++k) {
        const Line& L = net->line(lines[k]);
        const long long ci = threed::ClassOf(cluster, L.i), cj = threed::ClassOf(cluster, L.j);
        v.push_back({std::min(ci, cj), std::max(ci, cj), k, lines[k]});
      }
      std::stable_sort(v.begin(), v.end(), [](const Ends& a, const Ends& b) { return a.hi < b.hi; });
      return v;
    };
    const std::vector<Ends> arcEnds = ends(arcs), edgeEnds = ends(edges);
    const long long last = b2 + count - 1;
    const bool up = neighbours > 0;
    std::vector<int> members;
    std::vector<LineRef> taken;
    auto lines = [&](const std::vector<Ends>& all, long long from, long long to, bool isArc) {
      std::vector<const Ends*> in;
      auto it = std::lower_bound(all.begin(), all.end(), from, [](const Ends& x, long long v) { return x.hi < v; });
      for (; it != all.end() && it->hi <= to; ++it)
        if (it->lo >= from) in.push_back(&*it);
      std::sort(in.begin(), in.end(), [](const Ends* a, const Ends* b) { return a->order < b->order; });
      taken.clear();
      for (const Ends* x : in) taken.push_back(x->e);
      LineList(taken, isArc, Group::Animation);
    };
    for (long long step = 0; step <= last - a2; ++step) {
      const long long v = up ? a2 + step : last - step;
      out.Line("@group {class=" + Int64ToText(v) + "} dominant animate movieview = 1");
      const long long from = v - count + 1, to = v;
      auto lo = std::lower_bound(byCluster.begin(), byCluster.end(), from,
                                 [&](int i, long long x) { return threed::ClassOf(cluster, i) < x; });
      auto hi = std::upper_bound(lo, byCluster.end(), to,
                                 [&](long long x, int i) { return x < threed::ClassOf(cluster, i); });
      members.assign(lo, hi);
      std::sort(members.begin(), members.end(), [&](int a, int b) {
        const int ca = threed::ClassOf(colour, a), cb = threed::ClassOf(colour, b);
        return ca != cb ? ca < cb : a < b;
      });
      ClassLists(members, colour);
      if (net->l) {
        lines(arcEnds, from, to, true);
        lines(edgeEnds, from, to, false);
      }
    }
  }

  // One kinemage whose animation groups are the relations: the first group holds every line, then one
  // group for every relation that has a shown line.
  void Relations() {
    CaptionLines(1);
    if (net->l) {
      std::vector<int> relations;
      ForEachLine(*net, [&](LineRef, const Line& L) { relations.push_back(L.nnum); });
      std::sort(relations.begin(), relations.end());
      relations.erase(std::unique(relations.begin(), relations.end()), relations.end());
      std::vector<int> present;
      for (int i = 1; i <= net->dimen; ++i)
        if (!Empty(i)) present.push_back(i);
      const clu1* partition = with_partition ? p.Partitions.CurrentPartition : nullptr;
      // Lines by relation, arcs and edges apart, in list order.
      std::vector<LineRef> allArcs, allEdges;
      ForEachLine(*net, [&](LineRef e, const Line& L) {
        if (L.edge ? edges_shown : arcs_shown) (L.edge ? allEdges : allArcs).push_back(e);
      });
      auto byRelation = [&](std::vector<LineRef> v) {
        std::stable_sort(v.begin(), v.end(), [&](LineRef a, LineRef b) { return net->line(a).nnum < net->line(b).nnum; });
        return v;
      };
      const std::vector<LineRef> arcsByRelation = byRelation(allArcs), edgesByRelation = byRelation(allEdges);
      auto slice = [&](const std::vector<LineRef>& v, int g) {
        auto lo = std::lower_bound(v.begin(), v.end(), g, [&](LineRef e, int x) { return net->line(e).nnum < x; });
        auto hi = std::upper_bound(lo, v.end(), g, [&](int x, LineRef e) { return x < net->line(e).nnum; });
        return std::vector<LineRef>(lo, hi);
      };
      auto pass = [&](const std::vector<LineRef>& arcs, const std::vector<LineRef>& edges, const std::string& head) {
        if (arcs.empty() && edges.empty()) return;
        out.Line(head);
        NamedLists(present, partition);
        LineList(arcs, true, Group::Relation);
        LineList(edges, false, Group::Relation);
      };
      pass(allArcs, allEdges, "@group {Complete} dominant animate movieview = 1");
      for (int g : relations) {
        std::string label = EscapeLabel(GetRelationLabel(g, net->mulnet));
        label = label.size() >= 2 ? label.substr(1, label.size() - 2) : std::string();
        pass(slice(arcsByRelation, g), slice(edgesByRelation, g),
             "@group {" + IntToText(g) + " " + BraceText(label) + "} dominant animate movieview = 1");
      }
    }
    out.Line("");
  }
};

}  // namespace

std::string KinemageFileName(const std::string& name) { return threed::DotInLastFour(name) ? name : name + ".kin"; }

bool ExportKinemage(Program& p, const std::string& file_name, int list_kind, bool with_partition, bool with_vector,
                    float resize, int mark_vertices, int neighbours, const clu1* cluster_partition,
                    const clu1* colour_partition, bool arcs_shown, bool edges_shown, int form) {
  const Network* first = p.nets.CurrentNetwork;
  if (first == nullptr || !first->HasVertexData() || p.Form8 == nullptr) return false;
  TForm8& f = *p.Form8;
  const std::string name = KinemageFileName(file_name);
  // The objects of the first frame, for the macro line: replayed, it writes the same file again.
  const clu1* partition = p.Partitions.CurrentPartition;
  std::string line = "E " + IntToText(first->oznaka_tabele) + " MAGE ";
  line += with_partition && partition != nullptr ? IntToText(partition->oznaka_tabele) : "0";
  line += " " + (with_vector && p.Vectors.CurrentVector ? IntToText(p.Vectors.CurrentVector->oznaka_tabele)
                                                        : std::string("0"));
  line += " " + (with_vector && p.Vectors.SecondVector ? IntToText(p.Vectors.SecondVector->oznaka_tabele)
                                                       : std::string("0"));
  line += " \"" + file_name + "\" " + IntToText(list_kind) + " " + LogSingle(resize, 0, 3) + " " +
          IntToText(neighbours) + " " + IntToText(form);

  threed::Target target;
  if (!target.Open(p, name)) return false;
  PsOut& out = target.out();
  const double ars = p.ExportDefaults != nullptr ? double(TextToSingle(p.ExportDefaults->ars.Text())) : 1.0;
  Writer w{p, f, out, list_kind, with_partition, with_vector, double(resize) * 10, mark_vertices,
           " radius= " + Fix(ars / 5, 3), arcs_shown, edges_shown};
  out.Line("@text");
  out.Line(threed::OneLine(name));
  out.Line("First network: " + threed::OneLine(first->vsebina));
  out.Line("Scene obtained using Tulvo");
  out.Line(std::string(threed::kProductAddress));
  out.Line("Tulvo: network analysis and drawing");
  out.Line("Written by the Tulvo developers");
  auto frameObjects = [&] {
    w.net = p.nets.CurrentNetwork;
    w.vector = p.Vectors.CurrentVector;
    w.second = p.Vectors.SecondVector;
  };
  frameObjects();
  if (form == 1) {
    for (int k = 1; k <= 998; ++k) {
      w.Frame(k, cluster_partition, colour_partition, neighbours);
      if (!w.refused.empty() || !HasNextExportFrame(p, cluster_partition)) break;
      f.DrawNextObject();
      if (cluster_partition == colour_partition) cluster_partition = colour_partition = p.Partitions.CurrentPartition;
      frameObjects();
      if (w.net == nullptr || !w.net->HasVertexData()) break;
    }
  } else if (form == 2) {
    w.Relations();
  } else {
    w.Frame(1, cluster_partition, colour_partition, neighbours);
  }
  if (!w.refused.empty()) {
    // Nothing is written: the scratch file goes with the target, an old file stays.
    ShowWarning(p.dialogs, w.refused);
    return false;
  }
  if (!target.Commit(p)) return false;
  AppendToLog(p, line);
  return true;
}

}  // namespace tulvo
