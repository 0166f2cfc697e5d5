#include "transform/shrink.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "analysis/walks.h"
#include "model/bulklines.h"
#include "model/hierarchy.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "toolkit/parallel.h"
#include "transform/blockimage.h"

namespace tulvo {

namespace {

// A merged line's mark counts the lines merged into it and stops here.
constexpr int kMergedMarkLimit = LineCountLimit - 1;
// Clusters of classes above this (the Cut nodes of a hierarchy) become empty, tiny vertices.
constexpr int kEmptyClusterClass = InfiniteInt / 10 - InfiniteInt / 20;
const std::string kEmptyDescription = " empty x_fact 0.01 y_fact 0.01";

// ---------------------------------------------------------------- merged lines

// Two ends and a relation, packed and mixed so that every bit of them moves every bit of the hash.
inline uint64_t MergeHash(int32_t a, int32_t b, uint64_t relation) {
  uint64_t h = (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
  h ^= relation * 0x9E3779B97F4A7C15ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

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
    return uint32_t(MergeHash(i, j, uint64_t(uint32_t(rel)) << 2 | uint64_t(dir)));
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

// The progress check of the merge, made at every 65536th line of the list of all lines: a progress line
// when more than 10 seconds have passed since the last one.
void ReportMergeProgress(Program& p, uint32_t ordinal, double total, double start) {
  if (p.clock.Now() - p.LastProgressTime > 10.0 / 86400.0) {
    ReportLine(p, LinesDoneText(p, ordinal / total * 100, start));
    p.LastProgressTime = p.clock.Now();
  }
}

// Type 0, one line after another: the lines with a shrunk end merged by their new ends, relation, kind
// and direction, the lines between two unshrunk vertices copied; then every line merged from fewer than
// `minimum` lines goes.
void MergeLinesOneByOne(Program& p, const Network& src, Network& dst, const ShrinkClasses& sc, int minimum,
                        double start) {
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
    if ((ordinal & 0xFFFF) == 0) ReportMergeProgress(p, ordinal, total, start);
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

// Networks of this many lines merge on several threads.
constexpr size_t kManyLinesMerge = kBulkLinesMin;
// About this many merged lines to a bucket at most: a bucket's table then stays in a core's own cache.
constexpr size_t kLinesPerMergeBucket = 4096;
constexpr int kMaxMergeBucketBits = 11;

// A line with a shrunk end as the buckets hold it: its key (new ends, kind and direction, relation), its
// place in the list of all lines and its value.
struct MergeRecord {
  int32_t a, b;  // an arc: its new tail and head; an edge: minus its smaller new end, and its larger one
  int32_t rel;
  uint32_t at;
  double val;
};

// The new ends of a line: tail and head of an arc, the ends of an edge as the line has them.
inline void ShrunkEnds(const Line& L, const std::vector<int>& newv, int& tail, int& head) {
  tail = newv[size_t(L.i)];
  head = newv[size_t(L.j)];
  if (!L.edge && !L.smer) std::swap(tail, head);
}

// The hash of a key: its high bits choose the bucket, its low bits the slot in the bucket's table.
inline uint64_t MergeKeyHash(int32_t a, int32_t b, int32_t rel) { return MergeHash(a, b, uint32_t(rel)); }

// What becomes of the line at each place of the list of all lines.
enum : uint8_t {
  kPlaceNothing = 0,   // merged into a line further up the list, gone for the minimum, or not copied
  kPlaceMerged = 1,    // the first line of a merged line that stays
  kPlaceCopied = 2,    // a line between unshrunk vertices that stays
  kPlaceToMerge = 3,   // while the lines are spread over the buckets: a line with a shrunk end
};

// Type 0 on several threads, with the result of MergeLinesOneByOne. Every line's new ends and key are
// made in ranges of the list of all lines; the lines with a shrunk end are spread over buckets by their
// key, so that all lines of a key are in one bucket, each bucket's lines in list order. Each bucket is
// merged on its own: a merged line stands at the place of its first line and sums the values in list
// order, so the sums are those of the one-by-one merge to the last digit. A line merged from fewer than
// `minimum` lines, or copied with a mark below it, is never made; every line made has mark 1, as the
// deletion of the marked lines leaves them. The lines are then written in list order, in ranges.
void MergeLinesInParallel(Program& p, const Network& src, Network& dst, const ShrinkClasses& sc, int minimum,
                          double start) {
  const size_t m = src.LineCount();
  const std::vector<LineRef> listed = LinesInListOrder(src);  // empty: the pool's order is the list's
  auto lineAt = [&](size_t q) -> const Line& {
    return src.line(listed.empty() ? LineRef(q + 1) : listed[q]);
  };
  const int threads = std::max(1, tk::ThreadCount());
  const int parts = threads * 8;
  auto range = [&](int part, size_t& lo, size_t& hi) {
    lo = tk::PartBegin(m, parts, part);
    hi = tk::PartBegin(m, parts, part + 1);
  };
  int bits = 0;
  while (bits < kMaxMergeBucketBits && (m >> bits) > kLinesPerMergeBucket) ++bits;
  const size_t buckets = size_t(1) << bits;
  auto bucketOf = [bits](uint64_t h) { return bits ? size_t(h >> (64 - bits)) : size_t(0); };
  const std::vector<int>& newv = sc.newv;
  const int k = sc.k;
  // The progress checks of the one-by-one merge at every 65536th line, with their percentages; they are
  // made on this thread between the steps, those of a step's share of the lines after it.
  size_t checked = 0;
  auto progressUpTo = [&](size_t upto) {
    for (; checked + 0x10000 <= upto; checked += 0x10000)
      ReportMergeProgress(p, uint32_t(checked + 0x10000), double(m), start);
  };

  BigArray<uint8_t> place;
  place.resize(m);
  // Lines of each range in each bucket, then where the range's next line of the bucket goes.
  std::vector<uint32_t> spread(size_t(parts) * buckets, 0);
  tk::RunTasksPulled(parts, threads, [&](int part) {
    size_t lo, hi;
    range(part, lo, hi);
    uint32_t* count = &spread[size_t(part) * buckets];
    for (size_t q = lo; q < hi; ++q) {
      const Line& L = lineAt(q);
      int tail, head;
      ShrunkEnds(L, newv, tail, head);
      // The unshrunk vertices are the new vertices after the clusters; their lines are copied.
      if (tail > k && head > k) {
        const bool border = sc.border && (*sc.border)[size_t(L.i)] == 1 && (*sc.border)[size_t(L.j)] == 1;
        // The mark as a copied line gets it (AppendUnlinkedLine), to be weighed against the minimum.
        const int16_t mark = int16_t(L.k < 0 ? -L.k : L.k);
        place[q] = !border && mark >= minimum ? kPlaceCopied : kPlaceNothing;
        continue;
      }
      place[q] = kPlaceToMerge;
      if (L.edge)
        ++count[bucketOf(MergeKeyHash(-std::min(tail, head), std::max(tail, head), L.nnum))];
      else
        ++count[bucketOf(MergeKeyHash(tail, head, L.nnum))];
    }
  });
  progressUpTo(m / 4);
  // The buckets one after another, and in each the ranges' lines in the order of the ranges: each
  // range's count becomes the place of its first line of the bucket.
  std::vector<size_t> bucketBegin(buckets + 1, 0);
  {
    for (int part = 0; part < parts; ++part)
      for (size_t b = 0; b < buckets; ++b) bucketBegin[b + 1] += spread[size_t(part) * buckets + b];
    for (size_t b = 0; b < buckets; ++b) bucketBegin[b + 1] += bucketBegin[b];
    std::vector<size_t> at(bucketBegin.begin(), bucketBegin.end() - 1);
    for (int part = 0; part < parts; ++part)
      for (size_t b = 0; b < buckets; ++b) {
        uint32_t& c = spread[size_t(part) * buckets + b];
        const uint32_t lines = c;
        c = uint32_t(at[b]);
        at[b] += lines;
      }
  }
  BigArray<MergeRecord> records;
  records.resize(bucketBegin[buckets]);
  tk::RunTasksPulled(parts, threads, [&](int part) {
    size_t lo, hi;
    range(part, lo, hi);
    uint32_t* fill = &spread[size_t(part) * buckets];
    for (size_t q = lo; q < hi; ++q) {
      if (place[q] != kPlaceToMerge) continue;
      place[q] = kPlaceNothing;
      const Line& L = lineAt(q);
      int tail, head;
      ShrunkEnds(L, newv, tail, head);
      MergeRecord r{tail, head, L.nnum, uint32_t(q), L.val};
      if (L.edge) {
        r.a = -std::min(tail, head);
        r.b = std::max(tail, head);
      }
      const size_t b = bucketOf(MergeKeyHash(r.a, r.b, r.rel));
      records[fill[b]++] = r;
    }
  });
  std::vector<uint32_t>().swap(spread);
  progressUpTo(m / 2);

  // Each bucket merged into a table of its own; the sums of the merged lines that stay go to the places
  // of their first lines.
  BigArray<double> sum;
  sum.resize(m);
  std::atomic<size_t> nextBucket{0};
  tk::RunTasks(threads, [&](int) {
    struct Merged {
      int32_t a, b, rel;
      uint32_t at;
      double sum;
      int count;
    };
    std::vector<Merged> merged;
    std::vector<uint32_t> slots;  // 1 + the index of a merged line, or 0
    size_t mask = 0;
    auto rehash = [&](size_t size) {
      slots.assign(size, 0);
      mask = size - 1;
      for (size_t x = 0; x < merged.size(); ++x) {
        size_t s = MergeKeyHash(merged[x].a, merged[x].b, merged[x].rel) & mask;
        while (slots[s]) s = (s + 1) & mask;
        slots[s] = uint32_t(x + 1);
      }
    };
    for (size_t b; (b = nextBucket.fetch_add(1, std::memory_order_relaxed)) < buckets;) {
      const size_t lo = bucketBegin[b], hi = bucketBegin[b + 1];
      if (lo == hi) continue;
      merged.clear();
      size_t size = 64;
      while (size < 2 * (hi - lo) && size < 4 * kLinesPerMergeBucket) size *= 2;
      rehash(size);
      for (size_t x = lo; x < hi; ++x) {
        const MergeRecord& r = records[x];
        for (size_t s = MergeKeyHash(r.a, r.b, r.rel) & mask;; s = (s + 1) & mask) {
          const uint32_t y = slots[s];
          if (!y) {
            merged.push_back({r.a, r.b, r.rel, r.at, r.val, 1});
            slots[s] = uint32_t(merged.size());
            if (merged.size() * 2 > slots.size()) rehash(slots.size() * 2);
            break;
          }
          Merged& e = merged[y - 1];
          if (e.a == r.a && e.b == r.b && e.rel == r.rel) {
            e.sum += r.val;
            if (e.count < kMergedMarkLimit) ++e.count;
            break;
          }
        }
      }
      for (const Merged& e : merged) {
        if (e.count < minimum) continue;
        sum[e.at] = e.sum;
        place[e.at] = kPlaceMerged;
      }
    }
  });
  BigArray<MergeRecord>().swap(records);

  progressUpTo(m / 4 * 3);

  // The lines that stay, written in list order: each range's lines after those of the ranges before it.
  std::vector<size_t> firstOut(size_t(parts) + 1, 0);
  tk::RunTasksPulled(parts, threads, [&](int part) {
    size_t lo, hi;
    range(part, lo, hi);
    size_t c = 0;
    for (size_t q = lo; q < hi; ++q) c += place[q] != kPlaceNothing;
    firstOut[size_t(part) + 1] = c;
  });
  for (int part = 0; part < parts; ++part) firstOut[size_t(part) + 1] += firstOut[size_t(part)];
  const size_t made = firstOut[size_t(parts)];
  if (made == 0) {
    progressUpTo(m);
    return;
  }
  // Some room beyond, as a bulk fill leaves it: a few lines added later do not move the pool.
  dst.ReserveLines(made + made / 32 + 64);
  const LineRef first = dst.AppendLineSlots(made);
  tk::RunTasksPulled(parts, threads, [&](int part) {
    size_t lo, hi;
    range(part, lo, hi);
    LineRef e = LineRef(first + firstOut[size_t(part)]);
    for (size_t q = lo; q < hi; ++q) {
      const uint8_t what = place[q];
      if (what == kPlaceNothing) continue;
      const Line& L = lineAt(q);
      int tail, head;
      ShrunkEnds(L, newv, tail, head);
      Line out;
      out.i = std::min(tail, head);
      out.j = std::max(tail, head);
      out.nextl = e + 1;
      out.opis = what == kPlaceCopied ? L.opis : 0;
      out.val = what == kPlaceCopied ? L.val : sum[q];
      out.nnum = L.nnum;
      out.k = 1;
      out.edge = L.edge;
      out.smer = L.edge || tail <= head;
      dst.line(e) = out;
      ++e;
    }
  });
  dst.line(LineRef(first + made - 1)).nextl = first;
  dst.l = LineRef(first + made - 1);
  LinkAppendedLines(dst);
  progressUpTo(m);
}

// Type 0: the lines with a shrunk end merged by their new ends, relation, kind and direction, the lines
// between two unshrunk vertices copied; then every line merged from fewer than `minimum` lines goes.
void MergeLines(Program& p, const Network& src, Network& dst, const ShrinkClasses& sc, int minimum, double start) {
  if (src.LineCount() >= kManyLinesMerge)
    MergeLinesInParallel(p, src, dst, sc, minimum, start);
  else if (src.l)
    MergeLinesOneByOne(p, src, dst, sc, minimum, start);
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
  // The sums of the members' coordinates for every new vertex that gets a record of its own, in member
  // order. The members' records are read at random, so many vertices are summed on several threads; the
  // records themselves are made on this thread only.
  struct CoordinateSums {
    double x, y, z;
  };
  BigArray<CoordinateSums> sums;
  if (records) {
    sums.resize(size_t(sc.N) + 1);
    const int threads = n >= (1 << 16) ? std::max(1, tk::ThreadCount()) : 1;
    const int parts = threads > 1 ? threads * 8 : 1;
    tk::RunTasksPulled(parts, threads, [&](int part) {
      const int lo = 1 + int(tk::PartBegin(size_t(sc.N), parts, part));
      const int hi = 1 + int(tk::PartBegin(size_t(sc.N), parts, part + 1));
      for (int w = lo; w < hi; ++w) {
        const int from = sc.start[size_t(w)], to = sc.start[size_t(w) + 1];
        const int v = sc.order[size_t(from)];
        if (sc.cls[size_t(v)] == 0 && !(sc.border && (*sc.border)[size_t(v)] == 1)) continue;
        CoordinateSums t{0, 0, 0};
        for (int q = from; q < to; ++q) {
          const Vertex* u = src.vd[size_t(sc.order[size_t(q)])].get();
          if (!u) continue;
          t.x += u->x;
          t.y += u->y;
          t.z += u->z;
        }
        sums[size_t(w)] = t;
      }
    });
  }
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
    // Further values when the first member has them: the other members' added as far as both reach.
    if (first && first->koord) {
      r->koord = std::make_unique<std::vector<double>>(*first->koord);
      for (int q = from + 1; q < to; ++q) {
        const Vertex* u = src.vd[size_t(sc.order[size_t(q)])].get();
        if (!u || !u->koord) continue;
        const size_t e = std::min(r->koord->size(), u->koord->size());
        for (size_t t = 0; t < e; ++t) (*r->koord)[t] += (*u->koord)[t];
      }
    }
    const CoordinateSums& total = sums[size_t(w)];
    r->x = total.x / m;
    r->y = total.y / m;
    r->z = total.z / m;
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
