/*
 * Builds new networks out of existing ones, shrinks a network in place, and merges, removes or
 * sorts lines. A choice of vertices becomes a map from old to new numbers, which either fills a
 * new network or renumbers the current one. A network that starts without lines gets them in the
 * list of all lines first, and its vertex lists are linked afterwards. Removal takes two steps:
 * unwanted lines get mark 0, then DeleteMarkedLines with bound 1 drops them and sets the marks of
 * the remaining lines to 1, so earlier marks do not survive it.
 */
#include "model/netcopy.h"

#include <algorithm>
#include <string>

#include "model/bulklines.h"
#include "model/core.h"
#include "model/logline.h"
#include "model/rangelist.h"
#include "model/report.h"
#include "model/text.h"

namespace tulvo {

namespace {

// Adds a copy of line L to the target with its ends renumbered, keeping its direction; unlinked adds it
// to the list of all lines only (the vertex lists are linked afterwards in one pass).
inline void AddRenumbered(Network& target, const Line& L, int newI, int newJ, bool unlinked = false) {
  int a = newI, b = newJ;
  // The adding functions take an arc as tail, then head, and work out smer from the order of the
  // numbers. An arc 5 -> 2 is stored as i=2, j=5, smer=false; the swap passes (5, 2), which gives
  // smer=false again. Without it the arc would turn round.
  if (!L.edge && !L.smer) std::swap(a, b);
  if (unlinked)
    AppendUnlinkedLine(target, a, b, L.k, L.nnum, L.val, L.edge, L.opis);
  else
    AddLine(target, a, b, L.k, L.nnum, L.val, L.edge, {}, L.opis);
}

// Counts the lines whose two ends the map keeps, so that the target allocates its pool once.
size_t CountKeptLines(const Network& source, const std::vector<int>& map) {
  size_t c = 0;
  ForEachLine(source, [&](LineRef, const Line& L) {
    if (map[size_t(L.i)] && map[size_t(L.j)]) ++c;
  });
  return c;
}

// The induced subnetwork of the kept vertices: lines (when asked) and vertex records, shared or own.
void BuildInduced(Networks& nets, const Network& source, Network*& target, int m, int rows,
                  const std::vector<int>& map, bool share, bool copyLines) {
  NewNetwork(nets, target, m, rows);
  Network& t = *target;
  ClearNetworkVertexArrays(nets, t);
  t.mulnet = source.mulnet;
  if (copyLines) {
    t.ReserveLines(CountKeptLines(source, map));
    ForEachLine(source, [&](LineRef, const Line& L) {
      int a = map[size_t(L.i)], b = map[size_t(L.j)];
      if (a && b) AddRenumbered(t, L, a, b, true);
    });
    // The lines appended above are in no vertex list yet; until this pass the vl entries are still
    // NoLine and walking a vertex's lines would find none.
    LinkVertexListsInListOrder(t);
  }
  if (!nets.StandardEdition || !t.HasVertexData() || !source.HasVertexData()) return;
  for (int v = 1; v <= source.dimen; ++v) {
    int nv = map[size_t(v)];
    if (!nv || !source.vd[size_t(v)]) continue;
    // Sharing adds a reference to the same record, so a later change to that record shows in both
    // networks.
    if (share) {
      t.vd[size_t(nv)] = source.vd[size_t(v)];
    } else {
      VertexRef r = CopyVertexRecord(*source.vd[size_t(v)]);
      // CopyVertexRecord still refers to the source's description cell, so the copy gets a new
      // cell here. Old vertex 7 is described as "  7", which keeps its origin visible after
      // renumbering.
      r->opis = NewDescCell(std::string("  ") + std::to_string(v));
      t.vd[size_t(nv)] = std::move(r);
    }
  }
}

// CopyLinesShifted into a new network, filled on several threads: the same lines in the same lists.
void CopyLinesInBulk(const Network& source, Network& target, int offset) {
  const std::vector<LineRef> order = LinesInListOrder(source);
  // Each k writes only its own target slot k + 1 and the source is only read, so the threads'
  // ranges do not meet.
  FillLinesInBulk(target, source.LineCount(), [&](size_t lo, size_t hi) {
    for (size_t k = lo; k < hi; ++k) {
      const Line& L = source.line(order.empty() ? LineRef(k + 1) : order[k]);
      Line& T = target.line(LineRef(k + 1));
      T.i = L.i + offset;
      T.j = L.j + offset;
      T.k = int16_t(L.k < 0 ? -L.k : L.k);
      T.nnum = L.nnum;
      T.val = L.val;
      T.edge = L.edge;
      // As adding the arc from its tail to its head: a loop arc runs from i to j.
      T.smer = L.edge || L.smer || L.i == L.j;
      // A label node can be copied as a bare number because NewNetwork gives its networks the same
      // label pool.
      T.opis = L.opis;
    }
  });
}

}  // namespace

int SubnetworkRows(const Network& source, const std::vector<int>& map) {
  int kept = 0, keptRows = 0;
  for (int v = 1; v <= source.dimen; ++v) {
    if (!map[size_t(v)]) continue;
    ++kept;
    if (v <= source.dimen2) ++keptRows;
  }
  // With 3 rows among 5 vertices, keeping 2, 3 and 5 gives kept=3 and keptRows=2, so 2 rows;
  // keeping only 1 and 2, or only 4 and 5, gives 0. The kept rows stay in front because the map
  // preserves the order of the numbers.
  return keptRows == 0 || keptRows == kept ? 0 : keptRows;
}

void CopyLinesShifted(Networks& nets, const Network& source, Network& target, int offset, bool copyLines) {
  if (copyLines) {
    // Into a network without lines the lines go in bulk: the same lists as adding them one by one.
    const bool bulk = !target.l;
    if (bulk && CanFillLinesInBulk(target, source.LineCount())) {
      CopyLinesInBulk(source, target, offset);
      // The lines are in place now; clearing the flag keeps the one-by-one path below from adding
      // them a second time.
      copyLines = false;
    }
  }
  if (copyLines) {
    // Linking later is only possible for a target without lines: the linking pass rebuilds the
    // vertex lists from the list of all lines and would lose a different order that existing lines
    // had there.
    const bool bulk = !target.l;
    target.ReserveLines(size_t(target.LineCount()) + source.LineCount());
    ForEachLine(source,
                [&](LineRef, const Line& L) { AddRenumbered(target, L, L.i + offset, L.j + offset, bulk); });
    if (bulk) LinkVertexListsInListOrder(target);
  }
  if (!nets.StandardEdition) return;
  target.mulnet = source.mulnet;
  if (!target.HasVertexData() || !source.HasVertexData()) return;
  // The target must have at least offset + source.dimen vertices. Its records in these slots are
  // replaced by shared ones.
  for (int v = 1; v <= source.dimen; ++v) target.vd[size_t(offset + v)] = source.vd[size_t(v)];
}

void CopyNetwork(Networks& nets, Network*& net, int k, bool copyLines) {
  // The source stays in the list of networks; only the caller's pointer moves to the copy at the
  // end. Whoever still needs the source must keep a pointer to it, as CopyNetworkWithVertexData
  // does.
  Network* source = net;
  const int n = source->dimen;
  Network* copy = nullptr;
  NewNetwork(nets, copy, n + k, source->dimen2);
  CopyLinesShifted(nets, *source, *copy, 0, copyLines);
  if (nets.StandardEdition && copy->HasVertexData()) {
    size_t extra = 0;
    // The first vertex stands for the whole source here: its number of further values decides how
    // many zeros the added vertices get.
    if (n > 0 && source->HasVertexData() && source->vd[1] && source->vd[1]->koord)
      extra = source->vd[1]->koord->size();
    for (int v = n + 1; v <= n + k; ++v) {
      std::string id = "v";
      id += std::to_string(v);
      VertexRef r = NewVertexRecord(std::move(id), NewDescCell(" "));
      if (extra) r->koord = std::make_unique<std::vector<double>>(extra, 0.0);
      copy->vd[size_t(v)] = std::move(r);
    }
  }
  net = copy;
}

void CopyNetworkWithVertexData(Networks& nets, Network*& net, int k) {
  Network* source = net;
  CopyNetwork(nets, net, k, true);
  if (!nets.StandardEdition || !net->HasVertexData() || !source->HasVertexData()) return;
  for (int v = 1; v <= source->dimen; ++v)
    if (source->vd[size_t(v)]) net->vd[size_t(v)] = CopyVertexRecord(*source->vd[size_t(v)]);
}

void CopyInducedSubnetwork(Networks& nets, const Network& source, Network*& target, int m, int rows,
                           const std::vector<int>& map, bool share) {
  BuildInduced(nets, source, target, m, rows, map, share, true);
}

std::vector<int> MapVerticesByClassRange(const std::vector<int>& classes, int n, const std::string& ranges,
                                         int& m) {
  RangeList list;
  ParseRangeList(ranges, list);
  std::vector<int> map(size_t(n) + 1, 0);
  m = 0;
  // Classes 2, 1, 2 with the range "[2]" give the map 1, 0, 2 and m=2. A vertex beyond the end of
  // the classes is dropped.
  for (int v = 1; v <= n; ++v)
    if (size_t(v) < classes.size() && InRangeList(classes[size_t(v)], list)) map[size_t(v)] = ++m;
  return map;
}

void ExtractClustersToNetwork(Networks& nets, const Network& source, Network*& target,
                              const std::vector<int>& classes, const std::string& ranges, bool share) {
  int m = 0;
  std::vector<int> map = MapVerticesByClassRange(classes, source.dimen, ranges, m);
  CopyInducedSubnetwork(nets, source, target, m, SubnetworkRows(source, map), map, share);
}

void ExtractClustersInPlace(Networks& nets, const std::vector<int>& classes, const std::string& ranges) {
  Network& net = *nets.CurrentNetwork;
  int m = 0;
  std::vector<int> map = MapVerticesByClassRange(classes, net.dimen, ranges, m);
  CompactNetworkByVertexMap(nets, map, m, SubnetworkRows(net, map));
}

void CompactNetworkByVertexMap(Networks& nets, const std::vector<int>& map, int m, int rows) {
  Network& net = *nets.CurrentNetwork;
  const int n = net.dimen;
  if (net.l) {
    LineRef e = net.l;
    do {
      // net.l is the tail of a ring, so stepping before the work starts at the first line and ends
      // after the tail.
      e = net.line(e).nextl;
      Line& L = net.line(e);
      if (!map[size_t(L.i)] || !map[size_t(L.j)]) L.k = 0;
    } while (e != net.l);
    // This must come before the renumbering: it walks the vertex lists by old number up to the old
    // dimen. Lines that already had a mark below 1 go as well.
    DeleteMarkedLines(net, 1);
    if (net.l) {
      e = net.l;
      do {
        e = net.line(e).nextl;
        Line& L = net.line(e);
        // Since the map is increasing, i stays the smaller end. Direction flags and the
        // nexti/nextj links therefore remain valid without relinking; a map that changed the order
        // would break both.
        L.i = map[size_t(L.i)];
        L.j = map[size_t(L.j)];
      } while (e != net.l);
    }
  }
  if (nets.StandardEdition && net.HasVertexData()) {
    // Records of dropped vertices go when no other network refers to them.
    std::vector<VertexRef> vd(size_t(m) + 1);
    for (int v = 1; v <= n; ++v)
      if (map[size_t(v)]) vd[size_t(map[size_t(v)])] = std::move(net.vd[size_t(v)]);
    net.vd = std::move(vd);
  }
  // Line slots do not move, so each kept vertex only takes its tail reference along to its new
  // number.
  std::vector<LineRef> vl(size_t(m) + 1, NoLine);
  for (int v = 1; v <= n; ++v)
    if (map[size_t(v)]) vl[size_t(map[size_t(v)])] = net.vl[size_t(v)];
  net.vl = std::move(vl);
  net.dimen = m;
  net.dimen2 = rows;
}

bool BuildClusterSubnetwork(Networks& nets, Network*& target, const std::vector<int>& members, bool copyLines) {
  const Network& source = *nets.CurrentNetwork;
  const int n = source.dimen;
  std::vector<int> map(size_t(n) + 1, 0);
  bool ok = true;
  // Members are only ticked here and numbered below by increasing vertex number, so their order
  // and repeats do not matter: 5, 2, 5 maps 2 to 1 and 5 to 2.
  for (int v : members) {
    if (v >= 1 && v <= n)
      map[size_t(v)] = 1;
    else
      ok = false;
  }
  if (!ok) return false;
  int m = 0;
  for (int v = 1; v <= n; ++v)
    if (map[size_t(v)]) map[size_t(v)] = ++m;
  BuildInduced(nets, source, target, m, SubnetworkRows(source, map), map, true, copyLines);
  return true;
}

bool PurgeLoopsOrMultipleLines(Core& p, Network*& netVar, bool loops, int mode) {
  BeginReport(p, loops ? "Removing loops" : "Removing multiple lines");
  const double start = p.clock.Now();
  Network& net = *netVar;
  bool marked = false;
  if (loops) {
    ForEachLine(net, [&](LineRef, Line& L) {
      if (L.i == L.j) {
        L.k = 0;
        marked = true;
      }
    });
  } else {
    // With values set to 1, counting becomes summing. Three parallel lines of values 5, 2 and 4
    // end as 3 for NumberOfLines and as 1 for SingleLine; lines without a parallel get the value 1
    // too.
    if (mode == NumberOfLines || mode == SingleLine) ForEachLine(net, [](LineRef, Line& L) { L.val = 1; });
    // Only lines with the same two ends and relation are ever compared, so each vertex's lines whose
    // smaller end it is are grouped by (other end, relation) and compared within their group, in list
    // order. The outcome is that of comparing every line with every later line of the vertex.
    std::vector<ParallelLine> buf;
    const int n = net.dimen;
    for (int v = 1; v <= n; ++v) {
      LineRef t = net.vl[size_t(v)];
      if (!t) continue;
      ReportProgress(p, double(v) / double(n) * 100.0, start);
      buf.clear();
      uint32_t pos = 0;
      LineRef e = NextAt(net, t, v);
      for (;;) {
        const Line& L = net.line(e);
        // Lines store their smaller end in i, so each pair of ends is handled at one vertex only.
        // pos records the list order, which the sort by other end would otherwise lose.
        if (L.i == v) buf.push_back({L.j, L.nnum, pos++, e});
        if (e == t) break;
        e = NextAt(net, e, v);
      }
      if (buf.size() < 2) continue;
      if (MergeParallelLines(net, buf, mode)) marked = true;
    }
  }
  ReportLine(p, RealToText(100, 7, 2) + "% finished.");
  // Deleting waits until the walk is over, so the vertex lists stay intact while they are read.
  // With nothing marked, the existing marks are left alone.
  if (marked) DeleteMarkedLines(net, 1);
  EndReport(p);
  return marked;
}

bool MergeParallelLines(Network& net, std::vector<ParallelLine>& buf, int mode) {
  bool marked = false;
  std::sort(buf.begin(), buf.end(), [](const ParallelLine& a, const ParallelLine& b) {
    if (a.j != b.j) return a.j < b.j;
    if (a.rel != b.rel) return a.rel < b.rel;
    // Position breaks ties, so the first line in list order is the one that survives and collects
    // the values.
    return a.pos < b.pos;
  });
  for (size_t g = 0; g < buf.size();) {
    size_t h = g + 1;
    while (h < buf.size() && buf[h].j == buf[g].j && buf[h].rel == buf[g].rel) ++h;
    for (size_t a = g; a + 1 < h; ++a) {
      Line& P = net.line(buf[a].e);
      if (P.k == 0) continue;
      // The inner loop also stops when P itself gets mark 0, which happens when a later edge
      // displaces an arc. Whatever P had collected goes with it; the edge keeps its own value.
      for (size_t b = a + 1; b < h && P.k > 0; ++b) {
        Line& Q = net.line(buf[b].e);
        // Two arcs in opposite directions match neither this test nor the one for an edge beside
        // an arc, so both stay.
        if (Q.smer == P.smer && Q.edge == P.edge) {
          Q.k = 0;
          marked = true;
          switch (mode) {
            case SumValues:
            case NumberOfLines: P.val += Q.val; break;
            case MinValue: P.val = std::min(P.val, Q.val); break;
            case MaxValue: P.val = std::max(P.val, Q.val); break;
            default: break;
          }
        } else if (Q.edge != P.edge) {
          (Q.edge ? P : Q).k = 0;
          marked = true;
        }
      }
    }
    g = h;
  }
  return marked;
}

void SortLinesAroundVertices(Core& p, bool copyFlag, bool logFlag, bool titleFlag) {
  const double start = p.clock.Now();
  // The number is read before a copy becomes the current network, so that title and log name the
  // network the lines came from.
  const int c = p.nets.CurrentNetwork->oznaka_tabele;
  if (copyFlag) CopyNetwork(p.nets, p.nets.CurrentNetwork, 0, true);
  Network& net = *p.nets.CurrentNetwork;
  const double total = double(net.LineCount());
  auto line = [&](double share) {
    ReportLine(p, " Sorting lines........" + RealToText(share, 7, 2) + "% finished. Time spent: " +
                      FormatElapsed(p.clock.Now() - start));
  };
  // Only the vertex lists are reordered; the list of all lines keeps its order. The callback first
  // runs with done=1, so a network without lines never reaches the division by total.
  SortVertexListsByNeighbour(net, [&](uint32_t done) {
    if (done % 2000000 == 0) line(double(done) / total * 100.0);
  });
  line(100);
  const std::string num = std::to_string(net.oznaka_tabele), size = std::to_string(net.dimen);
  if (titleFlag) net.vsebina = num + ". Sorted lines in N" + std::to_string(c) + " (" + size + ")";
  if (logFlag) AppendToLog(p, "N " + num + " SORTLINE " + std::to_string(c) + " (" + size + ")");
}

}  // namespace tulvo
