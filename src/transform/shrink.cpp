#include "transform/shrink.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "model/hierarchy.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/blockimage.h"

namespace tulvo {

namespace {

// A merged line's mark counts the lines merged into it and stops here.
constexpr int kMergedMarkLimit = LineCountLimit - 1;
// Clusters of classes above this (the Cut nodes of a hierarchy) become empty, tiny vertices.
constexpr int kEmptyClusterClass = InfiniteInt / 10 - InfiniteInt / 20;
const std::string kEmptyDescription = " empty x_fact 0.01 y_fact 0.01";

// ---------------------------------------------------------------- merged lines

// The lines of the new network that merged lines went into, found by their ends, kind, direction and
// relation. Open addressing on 64-bit slots: the high half a 32-bit fingerprint of the key, which also
// gives the slot where the search starts, the low half the line. The key itself is read back from the
// line only when the fingerprints agree, and the table grows without reading any line.
class MergeTable {
 public:
  // Room for `count` keys without growing.
  MergeTable(const Network& net, size_t count) : net_(net) {
    size_t size = 1024;
    while (size * 3 < count * 4) size *= 2;
    slots_.assign(size, 0);
    mask_ = size - 1;
  }

  // dir: 2 an edge, 1 an arc from i to j (or a loop arc), 0 an arc from j to i.
  static uint32_t Fingerprint(int i, int j, int rel, int dir) {
    uint64_t h = (uint64_t(uint32_t(i)) << 32) | uint32_t(j);
    h ^= (uint64_t(uint32_t(rel)) << 2 | uint64_t(dir)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return uint32_t(h);
  }
  static int DirOf(const Line& L) { return L.edge ? 2 : (L.i == L.j || L.smer) ? 1 : 0; }

  // The line of the key, or 0; `slot` is where it would go.
  LineRef Find(uint32_t fp, int i, int j, int rel, int dir, size_t& slot) const {
    for (size_t s = fp & mask_;; s = (s + 1) & mask_) {
      const uint64_t x = slots_[s];
      if (x == 0) {
        slot = s;
        return NoLine;
      }
      if (uint32_t(x >> 32) == fp) {
        const LineRef e = LineRef(x);
        const Line& L = net_.line(e);
        if (L.i == i && L.j == j && L.nnum == rel && DirOf(L) == dir) return e;
      }
    }
  }
  void Insert(uint32_t fp, size_t slot, LineRef e) {
    slots_[slot] = uint64_t(fp) << 32 | e;
    if (++size_ * 4 > slots_.size() * 3) Grow();
  }
  void Prefetch(uint32_t fp) const { __builtin_prefetch(&slots_[fp & mask_]); }

 private:
  void Grow() {
    Slots old(slots_.size() * 2, 0);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (uint64_t x : old) {
      if (x == 0) continue;
      size_t s = (x >> 32) & mask_;
      while (slots_[s] != 0) s = (s + 1) & mask_;
      slots_[s] = x;
    }
  }
  // Mapped in huge pages when large: every search is a random access into the table.
  using Slots = std::vector<uint64_t, PoolAllocator<uint64_t>>;
  const Network& net_;
  Slots slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

std::string LinesDoneText(Program& p, double percent, double start) {
  return RealToText(percent, 7, 2) + "% shrinking lines finished.    Time spent: " + FormatElapsed(p.clock.Now() - start);
}

// Type 0: the lines with a shrunk end merged by their new ends, relation, kind and direction, the lines
// between two unshrunk vertices copied; then every line merged from fewer than `minimum` lines goes.
void MergeLines(Program& p, const Network& src, Network& dst, const ShrinkClasses& sc, int minimum, double start) {
  if (src.l) {
    // Room for a merged line per line, so that neither the table nor the pool grows (a large pool is
    // mapped memory, which takes room only where lines are written).
    MergeTable table(dst, src.LineCount());
    dst.ReserveLines(src.LineCount());
    const double total = double(src.LineCount());
    uint32_t ordinal = 0;
    // The lines go in batches, in three steps: the batch's lines are collected with their new ends asked
    // for, then their keys are made and their slots of the table asked for, then they are merged in order.
    // So the random accesses of a whole batch are on their way to the cache together.
    struct Key {
      const Line* L;
      int tail, head, dir;
      uint32_t fp;
    };
    // Lines whose mark is not 1, and whether some line has fewer merged lines than the minimum.
    std::vector<LineRef> raised;
    bool below = minimum > 1;
    constexpr size_t kBatch = 64;
    Key batch[kBatch];
    size_t filled = 0;
    auto run = [&] {
      for (size_t q = 0; q < filled; ++q) {
        Key& k = batch[q];
        const Line& L = *k.L;
        k.tail = sc.newv[size_t(L.i)];
        k.head = sc.newv[size_t(L.j)];
        if (!L.edge && !L.smer) std::swap(k.tail, k.head);
        k.dir = L.edge ? 2 : k.tail <= k.head ? 1 : 0;
        k.fp = MergeTable::Fingerprint(std::min(k.tail, k.head), std::max(k.tail, k.head), L.nnum, k.dir);
        // The unshrunk vertices are the new vertices after the clusters; their lines are copied.
        if (k.tail <= sc.k || k.head <= sc.k) table.Prefetch(k.fp);
      }
      for (size_t q = 0; q < filled; ++q) {
        const Key& k = batch[q];
        const Line& L = *k.L;
        if (k.tail > sc.k && k.head > sc.k) {
          if (sc.border && (*sc.border)[size_t(L.i)] == 1 && (*sc.border)[size_t(L.j)] == 1) continue;
          const LineRef e = AppendUnlinkedLine(dst, k.tail, k.head, L.k, L.nnum, L.val, L.edge, L.opis);
          if (L.k < minimum) below = true;
          if (dst.line(e).k != 1) raised.push_back(e);
          continue;
        }
        const int i = std::min(k.tail, k.head), j = std::max(k.tail, k.head);
        size_t slot = 0;
        const LineRef e = table.Find(k.fp, i, j, L.nnum, k.dir, slot);
        if (e) {
          Line& M = dst.line(e);
          if (M.k == 1) raised.push_back(e);
          if (M.k < kMergedMarkLimit) ++M.k;
          M.val += L.val;
        } else {
          table.Insert(k.fp, slot, AppendUnlinkedLine(dst, k.tail, k.head, 1, L.nnum, L.val, L.edge, 0));
        }
      }
      filled = 0;
    };
    ForEachLine(src, [&](LineRef, const Line& L) {
      ++ordinal;
      if ((ordinal & 0xFFFF) == 0 && p.clock.Now() - p.LastProgressTime > 10.0 / 86400.0) {
        ReportLine(p, LinesDoneText(p, ordinal / total * 100, start));
        p.LastProgressTime = p.clock.Now();
      }
      __builtin_prefetch(&sc.newv[size_t(L.i)]);
      __builtin_prefetch(&sc.newv[size_t(L.j)]);
      batch[filled++].L = &L;
      if (filled == kBatch) run();
    });
    run();
    LinkAppendedLines(dst);
    // Merged lines count in their marks; a minimum of 0 or 1 keeps every line, which only needs the
    // marks set back to 1.
    if (below)
      DeleteMarkedLines(dst, minimum);
    else
      for (LineRef e : raised) dst.line(e).k = 1;
  }
  ReportLine(p, LinesDoneText(p, 100, start));
}

// ---------------------------------------------------------------- vertex records

// The nodes of a hierarchy by id, as FindNodeById finds them from the root's first child.
class NodesById {
 public:
  explicit NodesById(const hier& h) : start_(h.k ? h.k->naprej : nullptr) {
    std::vector<kaza> stack;
    if (start_) stack.push_back(start_);
    while (!stack.empty()) {
      kaza x = stack.back();
      stack.pop_back();
      auto [it, fresh] = nodes_.emplace(x->id, x);
      if (!fresh) it->second = nullptr;  // an id held twice: searched as the lookup searches
      if (x->naprej) stack.push_back(x->naprej);
      if (x->desno) stack.push_back(x->desno);
    }
  }
  kaza Find(int id) {
    auto it = nodes_.find(id);
    if (it == nodes_.end()) return nullptr;
    if (!it->second) {
      kaza found = nullptr;
      FindNodeById(start_, found, id);
      it->second = found;
    }
    return it->second;
  }

 private:
  kaza start_;
  std::unordered_map<int, kaza> nodes_;
};

// Records of the new vertices and the new network's number of rows.
void MakeVertexRecords(Program& p, const Network& src, Network& dst, const ShrinkClasses& sc, const hier* h,
                       double start) {
  const int n = src.dimen;
  const bool records = p.nets.StandardEdition && dst.HasVertexData() && src.HasVertexData();
  std::unique_ptr<NodesById> nodes;
  int rows = 0;
  for (int w = 1; w <= sc.N; ++w) {
    const int from = sc.start[size_t(w)], to = sc.start[size_t(w) + 1];
    const int g = from + 1;  // position of the first member in the member order
    if ((g & 0xFFFF) == 0 && p.clock.Now() - p.LastProgressTime > 10.0 / 86400.0) {
      ReportLine(p, RealToText(double(g) / n * 100, 7, 2) + "% shrinking vertices finished. Time spent: " +
                        FormatElapsed(p.clock.Now() - start));
      p.LastProgressTime = p.clock.Now();
    }
    if (src.dimen2 > 0 && g <= src.dimen2) ++rows;
    if (!records) continue;
    const int v = sc.order[size_t(from)];
    const int c = sc.cls[size_t(v)];
    const bool border = sc.border && c == 0 && (*sc.border)[size_t(v)] == 1;
    const Vertex* first = src.vd[size_t(v)].get();
    if (c == 0 && !border) {
      dst.vd[size_t(w)] = src.vd[size_t(v)];
      continue;
    }
    const int m = to - from;
    VertexRef r = NewVertexRecord(std::string(), NewDescCell(std::string()));
    double x = 0, y = 0, z = 0;
    for (int q = from; q < to; ++q) {
      const Vertex* u = src.vd[size_t(sc.order[size_t(q)])].get();
      if (!u) continue;
      x += u->x;
      y += u->y;
      z += u->z;
      if (q == from) {
        if (u->koord) r->koord = std::make_unique<std::vector<double>>(*u->koord);
      } else if (r->koord && u->koord) {
        const size_t e = std::min(r->koord->size(), u->koord->size());
        for (size_t t = 0; t < e; ++t) (*r->koord)[t] += (*u->koord)[t];
      }
    }
    r->x = x / m;
    r->y = y / m;
    r->z = z / m;
    if (r->koord)
      for (double& t : *r->koord) t /= m;
    if (border) {
      r->opis = NewDescCell(kEmptyDescription);
    } else if (m >= 2) {
      if (c > kEmptyClusterClass) {
        r->opis = NewDescCell(kEmptyDescription);
      } else {
        r->id = "#" + (first ? first->id : std::string());
        if (h) {
          if (!nodes) nodes = std::make_unique<NodesById>(*h);
          for (kaza node = nodes->Find(c); node; node = node->nazaj)
            if (node->tip == kNodeClose) r->id = node->ime;
        }
      }
    } else if (first) {
      r->id = first->id;
      r->opis = first->opis;
    }
    dst.vd[size_t(w)] = std::move(r);
  }
  dst.dimen2 = rows;
  ReportLine(p, RealToText(100, 7, 2) + "% shrinking vertices finished. Time spent: " +
                    FormatElapsed(p.clock.Now() - start));
}

// ---------------------------------------------------------------- the shared core

// The classes with 0 and the unshrunk class exchanged; false when a class to shrink is negative or
// missing (it would get no new vertex).
bool ExchangedClasses(const std::vector<int>& classes, int n, int unshrunk, std::vector<int>& out) {
  out.assign(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    int c = classes[size_t(v)];
    if (unshrunk != 0) {
      if (c == unshrunk)
        c = 0;
      else if (c == 0)
        c = unshrunk;
    }
    if (c < 0 || c >= kMissingClass) return false;
    out[size_t(v)] = c;
  }
  return true;
}

bool ModeFits(Program& p, int mode) {
  if (mode >= -10) return true;
  ShowWarning(p.dialogs, "Cannot Shrink!");
  return false;
}

// Makes the new network in `result` (appended to the list, not made current) from the source and the
// exchanged classes; with makePartition also the new partition (current), whose entries take the source
// classes `original`. False, with nothing made, when the block image cannot be held.
bool BuildShrunkNetwork(Program& p, const Network& src, Network*& result, const std::vector<int>& cls,
                        const std::vector<int>* border, const hier* h, const std::vector<int>* original,
                        int mode, double density) {
  BeginReport(p, "Shrinking");
  const double start = p.clock.Now();
  const int n = src.dimen;
  std::vector<int> newv(size_t(n) + 1, 0);
  int N = 0, k = 0;
  CanonicalRenumberZerosApart(cls, newv, n, N, k);
  // Member order: by new vertex, then by vertex number.
  std::vector<int> startAt(size_t(N) + 2, 0);
  for (int v = 1; v <= n; ++v) ++startAt[size_t(newv[size_t(v)]) + 1];
  for (int w = 1; w <= N + 1; ++w) startAt[size_t(w)] += startAt[size_t(w) - 1];
  std::vector<int> order(static_cast<size_t>(n));
  {
    std::vector<int> fill(startAt.begin(), startAt.end() - 1);
    for (int v = 1; v <= n; ++v) order[size_t(fill[size_t(newv[size_t(v)])]++)] = v;
  }
  // startAt[w]: the 0-based position of new vertex w's first member (startAt[N + 1] = n).
  ShrinkClasses sc{cls, newv, border, order, startAt, k, N};

  Network* made = nullptr;
  NewNetwork(p.nets, made, N, 0);
  ClearNetworkVertexArrays(p.nets, *made);
  made->mulnet = src.mulnet;
  if (mode >= 0) {
    MergeLines(p, src, *made, sc, mode, start);
  } else {
    if (!BuildBlockImage(p, src, *made, sc, -mode, density)) {
      DisposeNetwork(p.nets, made, true);
      EndReport(p);
      return false;
    }
    ReportLine(p, LinesDoneText(p, 100, start));
  }
  MakeVertexRecords(p, src, *made, sc, h, start);
  if (original) {
    PartitionLists& L = p.Partitions;
    kazclu part = NewPartition(p, L.PartitionList, L.CurrentPartition, N, true);
    for (int v = 1; v <= n; ++v) part->p[size_t(newv[size_t(v)])] = (*original)[size_t(v)];
  }
  result = made;
  EndReport(p);
  return true;
}

}  // namespace

std::string ShrinkDensityText(int mode, double density) {
  return mode == -10 ? RealToText(density, 6, 3) : std::string();
}

bool ShrinkNetworkByPartition(Program& p, Network*& slot, int mode, double density, int unshrunk,
                              bool makePartition, bool writeMacro) {
  const Network& src = *slot;
  clu1* part = p.Partitions.CurrentPartition;
  if (!part || part->dimen != src.dimen) {
    ShowWarning(p.dialogs, "Cannot Shrink!");
    return false;
  }
  if (!ModeFits(p, mode)) return false;
  std::vector<int> cls;
  if (!ExchangedClasses(part->p, src.dimen, unshrunk, cls)) {
    ShowWarning(p.dialogs, "Cannot shrink: negative or missing cluster numbers in partition!");
    return false;
  }
  const int m = src.oznaka_tabele, c = part->oznaka_tabele;
  Network* result = nullptr;
  if (!BuildShrunkNetwork(p, src, result, cls, nullptr, nullptr, makePartition ? &part->p : nullptr, mode,
                          density))
    return false;
  const std::string n = " (" + IntToText(result->dimen) + ")";
  const std::string dens = ShrinkDensityText(mode, density);
  result->vsebina = IntToText(result->oznaka_tabele) + ". Shrinking N" + IntToText(m) + " according to C" +
                    IntToText(c) + " [" + IntToText(mode) + dens + "," + IntToText(unshrunk) + "]" + n;
  if (makePartition) {
    clu1* made = p.Partitions.CurrentPartition;
    made->vsebina = IntToText(made->oznaka_tabele) + ". Shrinking C" + IntToText(c) + " [" + IntToText(unshrunk) +
                    "] (" + IntToText(made->dimen) + ")";
  }
  if (writeMacro)
    AppendToLog(p, "N " + IntToText(result->oznaka_tabele) + " SHR " + IntToText(m) + " " + IntToText(c) + " [" +
                       IntToText(mode) + " " + (mode == -10 ? LogReal(density, 6, 3) : std::string()) + "," + IntToText(unshrunk) + "," + (makePartition ? "1" : "2") +
                       "]" + n);
  slot = result;
  return true;
}

bool ShrinkNetworkByHierarchy(Program& p, Network*& slot, int mode, double density) {
  const Network& src = *slot;
  const hier* h = p.Hierarchies.CurrentHierarchy;
  if (!h) return false;
  if (!ModeFits(p, mode)) return false;
  const int n = src.dimen;
  std::vector<int> classes(size_t(n) + 1, 0), marks(size_t(n) + 1, 0);
  if (!FillClassesFromHierarchy(*h, classes, marks, n)) {
    ShowWarning(p.dialogs, "Number in hierarchy to big!");
    return false;
  }
  std::vector<int> cls;
  if (!ExchangedClasses(classes, n, 0, cls)) {
    ShowWarning(p.dialogs, "Cannot shrink: negative or missing cluster numbers in hierarchy!");
    return false;
  }
  const int m = src.oznaka_tabele;
  Network* result = nullptr;
  if (!BuildShrunkNetwork(p, src, result, cls, &marks, h, nullptr, mode, density)) return false;
  const std::string tail = IntToText(h->oznaka_tabele);
  const std::string bracket = "[" + IntToText(mode) + ShrinkDensityText(mode, density) + "] (" +
                              IntToText(result->dimen) + ")";
  result->vsebina = IntToText(result->oznaka_tabele) + ". Shrinking N" + IntToText(m) + " according to H" + tail +
                    " " + bracket;
  AppendToLog(p, "N " + IntToText(result->oznaka_tabele) + " SHRH " + IntToText(m) + " " + tail + "  " + bracket);
  slot = result;
  return true;
}

}  // namespace tulvo
