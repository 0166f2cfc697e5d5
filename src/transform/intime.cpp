/*
 * Cuts a temporal network into ordinary ones and, separately, writes time records into a network
 * from two partitions. For cutting, the time lists of vertices and lines are built once; then for
 * a time point the present vertices are numbered first and the network is built from those
 * numbers, so marking has to precede building. When just the changes are wanted, a sorted list of
 * change points lets the walk jump over time points at which nothing can differ. The source,
 * partition and vector are held from the start, because each build makes its own results current.
 */
#include "transform/intime.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/timerecords.h"
#include "model/logline.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

// The first point is offered as the default for the last one. An interval has no step, so none is
// asked and 1 is passed on.
bool AskGenerateNetworksInTime(Program& p, bool withPartition, bool withVector, bool onlyDifferent, bool interval) {
  const std::string caption = interval ? "Generate network in interval" : "Generate networks in time points";
  int first = 1;
  if (!InputIntegerInRange(p.dialogs, caption, "Select first time point", first, 0, INT_MAX)) return false;
  int last = first;
  if (!InputIntegerInRange(p.dialogs, caption, "Select last time point", last, 0, INT_MAX)) return false;
  int step = 1;
  if (!interval && !InputIntegerInRange(p.dialogs, caption, "Select step (>0)", step, 1, 999999999)) return false;
  return GenerateNetworksInTime(p, withPartition, withVector, onlyDifferent, interval, first, last, interval ? 1 : step);
}

namespace {

bool PresentAt(int64_t t, const RangeList& list) {
  for (const RangeItem& r : list)
    if (r.low <= t && t <= r.high) return true;
  return false;
}

// Present at some point of first..last (nothing when last < first).
bool PresentIn(int64_t first, int64_t last, const RangeList& list) {
  // Two closed ranges overlap when each starts no later than the other ends: [2,4] meets 4..6,
  // [2,3] does not. A record with low above high is empty and never counts.
  for (const RangeItem& r : list)
    if (r.low <= r.high && r.low <= last && r.high >= first && first <= last) return true;
  return false;
}

// Holds the source, its time lists and the current numbering while networks are cut from it. The
// lists are read once, so the source must not change during the cutting.
struct TimeCutter {
  Program& p;
  Network& src;
  clu1* part;
  vec* vect;
  bool interval;
  int64_t first, last;
  TimeList vertices, lines;
  // lineRefs[k] and lines[k] must describe the same line, so both have to follow the same line
  // order.
  std::vector<LineRef> lineRefs;
  // The new number of each source vertex, or 0 when it is absent; index 0 is unused.
  std::vector<int> mark;
  // The network built last, which supplies the number and size in the log line.
  Network* made = nullptr;

  TimeCutter(Program& pr, Network& s, clu1* c, vec* v, bool in, int64_t f, int64_t l)
      : p(pr), src(s), part(c), vect(v), interval(in), first(f), last(l) {
    vertices = BuildVertexTimeLists(src);
    lines = BuildLineTimeLists(src);
    lineRefs.reserve(lines.size());
    ForEachLine(src, [&](LineRef e, const Line&) { lineRefs.push_back(e); });
    mark.assign(size_t(src.dimen) + 1, 0);
  }

  // In interval mode t is ignored and the whole first..last range is tested.
  bool Vertex(int64_t t, int v) const {
    return interval ? PresentIn(first, last, vertices[size_t(v)]) : PresentAt(t, vertices[size_t(v)]);
  }
  bool LineAt(int64_t t, size_t k) const {
    return interval ? PresentIn(first, last, lines[k]) : PresentAt(t, lines[k]);
  }
  bool BothMarked(size_t k) const {
    const Line& L = src.line(lineRefs[k]);
    return mark[size_t(L.i)] != 0 && mark[size_t(L.j)] != 0;
  }

  // Numbers the present vertices in source order without gaps: if just 2, 5 and 7 are present,
  // they get 1, 2 and 3 and the rest get 0.
  void Mark(int64_t t) {
    int count = 0;
    for (int v = 1; v <= src.dimen; ++v) mark[size_t(v)] = Vertex(t, v) ? ++count : 0;
  }

  // Requires the marks to describe time t already; they give both the size and the new vertex
  // numbers.
  void Build(int64_t t) {
    int count = 0, rows = 0;
    for (int v = 1; v <= src.dimen; ++v)
      if (mark[size_t(v)]) {
        ++count;
        // Numbering keeps the source order, so the vertices kept from the first dimen2 still come
        // first and their count is the new row size.
        if (v <= src.dimen2) ++rows;
      }
    Network* net = nullptr;
    NewNetwork(p.nets, net, count, rows);
    p.nets.CurrentNetwork = net;
    if (net->HasVertexData() && src.HasVertexData())
      for (int v = 1; v <= src.dimen; ++v)
        if (mark[size_t(v)]) net->vd[size_t(mark[size_t(v)])] = src.vd[size_t(v)];
    net->mulnet = src.mulnet;
    for (size_t k = 0; k < lineRefs.size(); ++k) {
      // A line needs both ends as well as its own presence; without the marks test an absent end
      // would give vertex number 0.
      if (!BothMarked(k) || !LineAt(t, k)) continue;
      const Line& L = src.line(lineRefs[k]);
      int a = 0, b = 0;
      GetArcEnds(L, a, b);
      AppendUnlinkedLine(*net, mark[size_t(a)], mark[size_t(b)], L.k, L.nnum, L.val, L.edge, L.opis);
    }
    // The lines were appended without being entered in the vertex lists, so those lists are linked
    // here in one pass.
    LinkVertexListsInListOrder(*net);
    const std::string size = " (" + IntToText(count) + ")";
    const std::string when =
        interval ? "interval [" + Int64ToText(first) + "-" + Int64ToText(last) + "]" : Int64ToText(t);
    net->vsebina = IntToText(net->oznaka_tabele) + ". Network N" + IntToText(src.oznaka_tabele) + " in time " + when + size;
    made = net;
    // In interval mode the partition and vector titles carry just the first point, while the
    // network title shows both.
    const std::string at = Int64ToText(interval ? first : t);
    if (part) {
      // This changes the current partition, so the values below are read from part, which still
      // points to the source partition.
      kazclu c = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, count, true);
      for (int v = 1; v <= src.dimen; ++v)
        if (mark[size_t(v)]) c->p[size_t(mark[size_t(v)])] = part->p[size_t(v)];
      c->vsebina = IntToText(c->oznaka_tabele) + ". Partition C" + IntToText(part->oznaka_tabele) + " in time " + at + size;
    }
    if (vect) {
      kazvec x = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, count);
      for (int v = 1; v <= src.dimen; ++v)
        if (mark[size_t(v)]) x->p[size_t(mark[size_t(v)])] = vect->p[size_t(v)];
      x->vsebina = IntToText(x->oznaka_tabele) + ". Vector V" + IntToText(vect->oznaka_tabele) + " in time " + at + size;
    }
  }
};

// The points where some record's presence may change: each interval's start and the point after its end,
// with the entity (vertices 1..n, lines n + 1 + k), sorted by point.
std::vector<std::pair<int64_t, uint32_t>> ChangePoints(const TimeCutter& c) {
  std::vector<std::pair<int64_t, uint32_t>> out;
  auto add = [&](const RangeList& list, uint32_t who) {
    for (const RangeItem& r : list) {
      // An empty record never makes anything present, so it yields no change points.
      if (r.low > r.high) continue;
      out.push_back({r.low, who});
      // A record [3,5] gives the points 3 and 6. An open end gives no second point, and the end is
      // widened to 64 bits before 1 is added.
      if (r.high != kOpenRangeEnd) out.push_back({int64_t(r.high) + 1, who});
    }
  };
  for (int v = 1; v <= c.src.dimen; ++v) add(c.vertices[size_t(v)], uint32_t(v));
  // With 10 vertices the first line has entity 11; subtracting n + 1 gives back its index.
  for (size_t k = 0; k < c.lines.size(); ++k) add(c.lines[k], uint32_t(size_t(c.src.dimen) + 1 + k));
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool GenerateNetworksInTime(Program& p, bool withPartition, bool withVector, bool onlyDifferent, bool interval,
                            int first, int last, int step) {
  Network* srcp = p.nets.CurrentNetwork;
  if (srcp == nullptr) return false;
  if (interval) step = 1;
  if (step < 1) {
    p.dialogs.Information("Step must be at least 1!");
    return false;
  }
  Network& src = *srcp;
  clu1* part = withPartition ? p.Partitions.CurrentPartition : nullptr;
  vec* vect = withVector ? p.Vectors.CurrentVector : nullptr;
  // A partition or vector of another size is dropped silently, and the log line then shows XXX in
  // its place.
  if (part && part->dimen != src.dimen) part = nullptr;
  if (vect && vect->dimen != src.dimen) vect = nullptr;
  BeginReport(p, interval ? "Generating networks in time interval" : "Generating networks in time points");
  TimeCutter cut(p, src, part, vect, interval, first, last);
  const int64_t lo = std::min(first, last), hi = std::max(first, last);
  const bool up = last > first;
  // Walking is in 64 bits, so a step past the int range cannot overflow. When first equals last,
  // the direction is down, but that one point is still visited.
  const int64_t dir = up ? step : -int64_t(step);

  if (!onlyDifferent || interval) {
    for (int64_t t = first; t >= lo && t <= hi; t += dir) {
      cut.Mark(t);
      cut.Build(t);
      if (interval) break;
    }
  } else {
    // Only the visited points after a change point can differ from the point visited before them; the
    // points between are skipped, and at each candidate only the records that change there are compared.
    const auto points = ChangePoints(cut);
    int64_t prev = first;
    // The first point is built unconditionally, so there is a network to compare with and cut.made
    // is set.
    cut.Mark(first);
    cut.Build(first);
    while (true) {
      int64_t t = 0;
      size_t from = 0, to = 0;  // the change points in (prev, t] or (t, prev]
      if (up) {
        // Paired with the largest entity number, the key sorts after the points at prev itself, so
        // the result is the first change strictly later than prev.
        const auto it = std::upper_bound(points.begin(), points.end(), std::make_pair(prev, UINT32_MAX));
        if (it == points.end()) break;
        const int64_t c = it->first;
        // Rounds the change up to the next visited point: with first 1, step 4 and a change at 6,
        // (5 + 3) / 4 * 4 = 8 gives t = 9.
        t = first + (c - first + step - 1) / step * step;
        if (t > hi) break;
        from = size_t(it - points.begin());
        to = size_t(std::upper_bound(points.begin(), points.end(), std::make_pair(t, UINT32_MAX)) - points.begin());
      } else {
        const auto it = std::upper_bound(points.begin(), points.end(), std::make_pair(prev, UINT32_MAX));
        if (it == points.begin()) break;
        const int64_t c = std::prev(it)->first;
        // Going down, a change at c first shows at c - 1, which is rounded down to a visited
        // point: with first 20, step 5 and c = 12, (9 + 4) / 5 * 5 = 10 gives t = 10.
        t = first - (first - (c - 1) + step - 1) / step * step;
        if (t < lo) break;
        from = size_t(std::upper_bound(points.begin(), points.end(), std::make_pair(t, UINT32_MAX)) - points.begin());
        to = size_t(it - points.begin());
      }
      bool vertexChanged = false, lineChanged = false;
      const uint32_t n = uint32_t(src.dimen);
      for (size_t q = from; q < to && !vertexChanged; ++q) {
        const uint32_t who = points[q].second;
        // The marks still describe prev, so this compares the two visited points; a vertex that
        // left and came back between them counts as unchanged.
        if (who <= n) vertexChanged = cut.Vertex(t, int(who)) != (cut.mark[who] != 0);
      }
      if (!vertexChanged)
        for (size_t q = from; q < to && !lineChanged; ++q) {
          const uint32_t who = points[q].second;
          if (who <= n) continue;
          const size_t k = who - n - 1;
          // Reached just when no vertex changed, so the marks hold for both points. A line with an
          // absent end is in neither network and its change is ignored.
          lineChanged = cut.BothMarked(k) && cut.LineAt(t, k) != cut.LineAt(prev, k);
        }
      // A change of lines alone keeps the vertex numbering, so the old marks are used again.
      if (vertexChanged) cut.Mark(t);
      if (vertexChanged || lineChanged) cut.Build(t);
      // Advances even when nothing was built: the network at t then equals the one at the old
      // prev, so the marks stay valid.
      prev = t;
    }
  }
  // One log line covers the whole run, with the number and size of the last network. Network 7 of
  // 25 vertices, cut from network 3 with partition 2 for points 1 to 10 in changes mode, gives "N
  // 7 TIMEDIFPARXXX 3 2 [1,10,1] (25)".
  Network& made = *cut.made;
  std::string line = "N ";
  line += IntToText(made.oznaka_tabele);
  line += interval ? " TIMEINT" : onlyDifferent ? " TIMEDIF" : " TIMEALL";
  line += part ? "PAR" : "XXX";
  line += vect ? "VEC " : "XXX ";
  line += IntToText(src.oznaka_tabele);
  if (part) {
    line += ' ';
    line += IntToText(part->oznaka_tabele);
  }
  if (vect) {
    line += ' ';
    line += IntToText(vect->oznaka_tabele);
  }
  line += " [" + IntToText(first) + "," + IntToText(last) + "," + IntToText(step) + "] (" + IntToText(made.dimen) + ")";
  AppendToLog(p, line);
  EndReport(p);
  return true;
}

// Changes the current network in place. Vertices fill the first half of the progress percentage
// and lines the second.
bool AddTimeIntervalsByPartitions(Program& p, clu1& second) {
  Network* netp = p.nets.CurrentNetwork;
  clu1* c1 = p.Partitions.CurrentPartition;
  if (netp == nullptr || c1 == nullptr || c1->dimen != netp->dimen || second.dimen != netp->dimen) {
    ShowWarning(p.dialogs, "Select Network and two Partitions of same dimensions first!");
    return false;
  }
  Network& net = *netp;
  BeginReport(p, "Adding time intervals determined by the two Partitions");
  const double start = p.clock.Now();
  const int n = net.dimen;
  auto progress = [&](double percent) {
    ReportLine(p, RealToText(percent, 6, 2) + "% finished. Time spent: " + FormatElapsed(p.clock.Now() - start));
  };
  if (net.HasVertexData()) {
    const bool share = p.Form9->EqualVertexLabelsCheck.Checked();
    std::unordered_map<std::string, DescRef> firstCell;
    for (int i = 1; i <= n; ++i) {
      if (i % 10000 == 0) progress(double(i) / (2.0 * n) * 100);
      VertexRef& rec = net.vd[size_t(i)];
      if (!rec) continue;
      // The old description is kept in front: "x" with classes 2 and 9 becomes "x [2-9]".
      std::string text = (rec->opis ? rec->opis->text : std::string()) + " [" + IntToText(c1->p[size_t(i)]) + "-" +
                         IntToText(second.p[size_t(i)]) + "]";
      if (share) {
        // With sharing on, vertices whose complete text is equal point to one cell, the one made
        // for the first of them.
        auto found = firstCell.find(text);
        if (found != firstCell.end()) {
          rec->opis = found->second;
          continue;
        }
        // The cell is made before the text is moved into the map as the key.
        DescRef cell = NewDescCell(text);
        firstCell.emplace(std::move(text), cell);
        rec->opis = cell;
      } else {
        rec->opis = NewDescCell(std::move(text));
      }
    }
  }
  if (net.l) {
    const uint32_t c = net.LineCount();
    const bool share = p.Form9->EqualLineLabelsCheck.Checked();
    LabelPool& pool = p.nets.LineLabelPool;
    uint32_t i = 0;
    ForEachLine(net, [&](LineRef e, Line& L) {
      ++i;
      if (i % 10000 == 0) progress(double(i) / (2.0 * c) * 100 + 50);
      std::string text = net.LineLabel(e) + " [1-*]";
      // Node 0 means that no equal text was found or that sharing is off; either way the text is
      // added as a new label.
      uint32_t node = share ? pool.Find(text) : 0;
      if (!node) node = pool.Add(std::move(text));
      L.opis = node;
    });
  }
  const std::string k = IntToText(net.oznaka_tabele);
  const std::string c1n = IntToText(c1->oznaka_tabele), c2n = IntToText(second.oznaka_tabele);
  net.vsebina = k + ". Time intervals determined by C" + c1n + " and C" + c2n + " added to N" + k + " (" +
                IntToText(n) + ")";
  // The number of the network stands twice because source and result are the same network.
  AppendToLog(p, "N " + k + " ADDTIMEINT " + k + " " + c1n + " " + c2n + " (" + IntToText(n) + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
