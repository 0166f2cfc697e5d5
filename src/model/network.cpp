#include "model/network.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <cmath>
#include <functional>
#include <new>

#include <sys/mman.h>

#include "model/core.h"
#include "model/heapsort.h"
#include "model/logline.h"
#include "model/objlist.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "toolkit/parallel.h"

#if defined(__SANITIZE_ADDRESS__)
#define TULVO_PLAIN_VERTEX_ALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TULVO_PLAIN_VERTEX_ALLOC 1
#endif
#endif

namespace tulvo {

// ---------------------------------------------------------------- vertex records

namespace {

// Fixed-size slots for vertex records, handed out from large chunks and kept on a free list, and blocks
// of many slots at once for the records of a whole network (made by several threads), each given back to
// the system when its last record goes. The slab is never torn down: records may be released by objects
// that outlive any other static. Under the address sanitizer every record is a plain allocation so that
// misuse is still caught. Only the main thread allocates and releases.
class VertexSlab {
 public:
  static VertexSlab& Get() {
    static VertexSlab* slab = new VertexSlab;
    return *slab;
  }
  void* Allocate() {
    if (!free_) Grow();
    Slot* s = free_;
    free_ = s->next;
    return s;
  }
  void Release(void* p) {
    if (!blocks_.empty()) {
      auto it = std::upper_bound(blocks_.begin(), blocks_.end(), p,
                                 [](void* x, const Block& b) { return std::less<void*>()(x, b.begin); });
      if (it != blocks_.begin()) {
        --it;
        if (!std::less<void*>()(p, it->begin) && std::less<void*>()(p, it->end)) {
          if (--it->live == 0) {
            FreePoolBytes(it->begin, it->bytes);
            blocks_.erase(it);
          }
          return;
        }
      }
    }
    Slot* s = static_cast<Slot*>(p);
    s->next = free_;
    free_ = s;
  }
  // Room for count records, one after another (sizeof(Vertex) apart); each is released on its own.
  void* AllocateBlock(size_t count) {
    size_t bytes = count * sizeof(Slot);
    void* p = AllocatePoolBytes(bytes);
    Block b{p, static_cast<char*>(p) + bytes, bytes, count};
    auto it = std::upper_bound(blocks_.begin(), blocks_.end(), p,
                               [](void* x, const Block& c) { return std::less<void*>()(x, c.begin); });
    blocks_.insert(it, b);
    return p;
  }

 private:
  union Slot {
    Slot* next;
    alignas(Vertex) unsigned char bytes[sizeof(Vertex)];
  };
  static_assert(sizeof(Slot) == sizeof(Vertex));
  struct Block {
    void* begin;
    void* end;
    size_t bytes, live;
  };
  static constexpr size_t kSlotsPerChunk = 4096;
  void Grow() {
    chunks_.push_back(std::make_unique<Slot[]>(kSlotsPerChunk));
    Slot* c = chunks_.back().get();
    for (size_t k = kSlotsPerChunk; k-- > 0;) {
      c[k].next = free_;
      free_ = &c[k];
    }
  }
  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::vector<Block> blocks_;  // by address
  Slot* free_ = nullptr;
};

}  // namespace

void* Vertex::operator new(std::size_t size) {
#ifdef TULVO_PLAIN_VERTEX_ALLOC
  return ::operator new(size);
#else
  if (size != sizeof(Vertex)) return ::operator new(size);
  return VertexSlab::Get().Allocate();
#endif
}

void Vertex::operator delete(void* p, std::size_t size) {
  if (!p) return;
#ifdef TULVO_PLAIN_VERTEX_ALLOC
  ::operator delete(p, size);
#else
  if (size != sizeof(Vertex)) {
    ::operator delete(p, size);
    return;
  }
  VertexSlab::Get().Release(p);
#endif
}

DescRef NewDescCell(std::string text) {
  DescCell* c = new DescCell;
  c->text = std::move(text);
  return DescRef(c);
}

VertexRef NewVertexRecord(std::string id, DescRef opis) {
  Vertex* v = new Vertex;
  v->id = std::move(id);
  v->opis = std::move(opis);
  return VertexRef(v);
}

VertexRef CopyVertexRecord(const Vertex& src) {
  Vertex* v = new Vertex;
  v->id = src.id;
  v->x = src.x;
  v->y = src.y;
  v->z = src.z;
  v->opis = src.opis;
  if (src.koord) v->koord = std::make_unique<std::vector<double>>(*src.koord);
  return VertexRef(v);
}

// ---------------------------------------------------------------- line pools

namespace {
[[maybe_unused]] constexpr std::size_t kMappedPoolBytes = std::size_t(1) << 21;
}

void* AllocatePoolBytes(std::size_t bytes) {
#ifndef TULVO_PLAIN_VERTEX_ALLOC
  if (bytes >= kMappedPoolBytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
  }
#endif
  return ::operator new(bytes);
}

void FreePoolBytes(void* p, std::size_t bytes) {
  if (!p) return;
#ifndef TULVO_PLAIN_VERTEX_ALLOC
  if (bytes >= kMappedPoolBytes) {
    munmap(p, bytes);
    return;
  }
#endif
  ::operator delete(p);
}

void LineArray::reserve(size_t n) {
  if (n <= cap_) return;
  Line* d = static_cast<Line*>(AllocatePoolBytes(n * sizeof(Line)));
  if (size_) std::memcpy(static_cast<void*>(d), data_, size_ * sizeof(Line));
  FreePoolBytes(data_, cap_ * sizeof(Line));
  data_ = d;
  cap_ = n;
}

// ---------------------------------------------------------------- line labels

uint32_t LabelPool::Find(std::string_view text) const {
  auto it = newest_.find(text);
  return it == newest_.end() ? 0 : it->second;
}

uint32_t LabelPool::Add(std::string text) {
  texts_.push_back(std::move(text));
  uint32_t node = uint32_t(texts_.size());
  newest_.insert_or_assign(std::string_view(texts_.back()), node);
  return node;
}

// ---------------------------------------------------------------- the line pool

const std::string& Network::LineLabel(LineRef e) const {
  static const std::string none;
  uint32_t node = pool_[e].opis;
  if (!node || !labels) return none;
  return labels->Text(node);
}

LineRef Network::AllocLineSlow() {
  LineRef e;
  if (free_) {
    e = free_;
    free_ = pool_[e].nextl;
    pool_[e] = Line{};
  } else {
    e = LineRef(pool_.size());
    pool_.emplace_back();
    if (prevValid_) prevl_.resize(pool_.size());
  }
  ++count_;
  return e;
}

LineRef Network::AppendLineSlots(size_t count) {
  assert(!free_);
  LineRef first = LineRef(pool_.size());
  pool_.GrowUninitialized(count);
  if (prevValid_) prevl_.resize(pool_.size());
  count_ += uint32_t(count);
  return first;
}

void Network::DropLastLineSlots(size_t count) {
  assert(count < pool_.size() && !free_);
  pool_.ShrinkTo(pool_.size() - count);
  if (prevValid_) prevl_.resize(pool_.size());
  count_ -= uint32_t(count);
}

void Network::FreeLine(LineRef e) {
  Line& L = pool_[e];
  L.i = L.j = 0;  // a free slot has no ends
  L.nextl = free_;
  free_ = e;
  --count_;
}

// ---------------------------------------------------------------- networks

Networks::~Networks() {
  while (NetworkList) {
    Network* n = NetworkList;
    NetworkList = n->nasl;
    delete n;
  }
  CurrentNetwork = nullptr;
}

void NewNetwork(Networks& nets, Network*& net, int n, int rows) {
  Network* x = new Network;
  x->labels = &nets.LineLabelPool;
  x->vl.assign(size_t(n) + 1, NoLine);
  if (nets.StandardEdition) x->vd.resize(size_t(n) + 1);
  x->oznaka_tabele = nets.NextNetworkNumber++;
  x->vsebina = std::string(12, ' ');
  x->dimen = n;
  x->dimen2 = rows;
  AppendToObjectList(nets.NetworkList, nets.LastNetworkHint, x);
  net = x;
}

void ClearNetworkVertexArrays(Networks& nets, Network& net) {
  std::fill(net.vl.begin(), net.vl.end(), NoLine);
  if (nets.StandardEdition)
    for (VertexRef& v : net.vd) v.reset();
}

void MakeDefaultVertices(Networks& nets, Network& net, const std::string& description) {
  if (!nets.StandardEdition || !net.HasVertexData()) return;
  DescRef cell = NewDescCell(description);
  const size_t n = size_t(std::max(net.dimen, 0));
  // Large networks: the records in one block, made and first touched by several threads (so that the
  // page faults are shared out too); each record and the description cell are counted once per owner.
  constexpr size_t kBulk = 65536;
  int threads = n >= kBulk ? tk::ThreadCount() : 1;
  if (threads > 1 || n >= kBulk) {
#ifdef TULVO_PLAIN_VERTEX_ALLOC
    std::vector<Vertex*> slots(n + 1);
    for (size_t v = 1; v <= n; ++v) slots[v] = static_cast<Vertex*>(::operator new(sizeof(Vertex)));
    auto slot = [&](size_t v) { return static_cast<void*>(slots[v]); };
#else
    char* block = static_cast<char*>(VertexSlab::Get().AllocateBlock(n));
    auto slot = [&](size_t v) { return static_cast<void*>(block + (v - 1) * sizeof(Vertex)); };
#endif
    DescCell* c = cell.get();
    tk::RunTasks(threads, [&](int t) {
      const size_t lo = 1 + tk::PartBegin(n, threads, t), hi = 1 + tk::PartBegin(n, threads, t + 1);
      char digits[16];
      for (size_t v = lo; v < hi; ++v) {
        Vertex* rec = ::new (slot(v)) Vertex;
        digits[0] = 'v';
        char* end = std::to_chars(digits + 1, digits + sizeof digits, v).ptr;
        rec->id.assign(digits, size_t(end - digits));
        rec->opis = DescRef::Adopt(c);
        rec->refs = 1;
        net.vd[v] = VertexRef::Adopt(rec);
      }
    });
    c->refs += uint32_t(n);
    return;
  }
  char digits[16] = {'v'};
  for (int v = 1; v <= net.dimen; ++v) {
    char* end = std::to_chars(digits + 1, digits + sizeof digits, v).ptr;
    net.vd[v] = NewVertexRecord(std::string(digits, size_t(end - digits)), cell);
  }
}

void NewCurrentNetwork(Networks& nets, int n, int rows) {
  NewNetwork(nets, nets.CurrentNetwork, n, rows);
  ClearNetworkVertexArrays(nets, *nets.CurrentNetwork);
  MakeDefaultVertices(nets, *nets.CurrentNetwork, "");
}

void FindNetworkByTitle(Networks& nets, Network*& net, const std::string& title) {
  net = nullptr;
  for (Network* x = nets.NetworkList; x; x = x->nasl)
    if (x->vsebina == title) {
      net = x;
      return;
    }
}

void DisposeNetwork(Networks& nets, Network*& net, bool count) {
  Network* x = net;
  Network* prev = nullptr;
  Network* t = nets.NetworkList;
  while (t && t != x) {
    prev = t;
    t = t->nasl;
  }
  if (!x || !t) {  // not in the list: nothing of it is ours to free
    net = nets.NetworkList;
    return;
  }
  if (prev)
    prev->nasl = x->nasl;
  else
    nets.NetworkList = x->nasl;
  ObjectLeftList(nets.LastNetworkHint, x, prev);
  if (count) --nets.NextNetworkNumber;
  // Lines, arrays and the references to vertex records go with the record; a vertex record itself is
  // freed when no other network refers to it any more. The current network does not stay on it.
  if (nets.CurrentNetwork == x) nets.CurrentNetwork = nets.NetworkList;
  delete x;
  net = nets.NetworkList;
}

void DisposeNetwork(Core& p, Network*& net, bool log, bool count) {
  if (!net) return;
  std::string line = std::string("N ") + std::to_string(net->oznaka_tabele) + " DN" + (count ? "1" : "") + " " + " (" +
                     std::to_string(net->dimen) + ")";
  DisposeNetwork(p.nets, net, count);
  if (log) AppendToLog(p, line);
}

bool AskDisposeNetwork(Core& p, Network*& net) {
  if (!net) return false;
  if (!p.dialogs.YesNo("Dispose network " + net->vsebina + " ?")) return false;
  BeginReport(p, "Disposing Network...");
  DisposeNetwork(p, net, true, false);
  EndReport(p);
  return true;
}

// ---------------------------------------------------------------- linking

namespace {

// Sets e's successor in v's list; a loop keeps both links equal. Written without branches: the line is
// often not in the cache yet, and a guessed branch on its ends would hold up the work that follows.
inline void SetLinkAt(Network& net, LineRef e, int v, LineRef to) {
  Line& L = net.line(e);
  LineRef* p = v == L.i ? &L.nexti : &L.nextj;
  LineRef* q = L.i == L.j ? &L.nextj : p;
  *p = to;
  *q = to;
}

// Links e after the tail of v's list; e becomes the tail.
inline void LinkAt(Network& net, LineRef e, int v) {
  LineRef t = net.vl[v];
  if (!t) {
    SetLinkAt(net, e, v, e);
  } else {
    SetLinkAt(net, e, v, NextAt(net, t, v));
    SetLinkAt(net, t, v, e);
  }
  net.vl[v] = e;
}

// Takes e out of v's list, pred being its predecessor there.
void UnlinkAt(Network& net, LineRef e, int v, LineRef pred) {
  if (pred == e) {
    net.vl[v] = NoLine;
    return;
  }
  SetLinkAt(net, pred, v, NextAt(net, e, v));
  if (net.vl[v] == e) net.vl[v] = pred;
}

LineRef PredecessorAt(const Network& net, LineRef e, int v) {
  LineRef p = e;
  for (;;) {
    LineRef n = NextAt(net, p, v);
    if (n == e) return p;
    p = n;
  }
}

void BuildPrevIndex(Network& net) {
  net.prevl_.assign(net.PoolSize(), NoLine);
  if (net.l) {
    LineRef e = net.l;
    do {
      LineRef n = net.line(e).nextl;
      net.prevl_[n] = e;
      e = n;
    } while (e != net.l);
  }
  net.prevValid_ = true;
}

inline bool JoinsOrGoes(const Line& L, int a, int b) {
  if (L.edge) return L.i == std::min(a, b) && L.j == std::max(a, b);
  int t, h;
  GetArcEnds(L, t, h);
  return t == a && h == b;
}

// The FindLine test: an edge joining v and w, or an arc from v to w (forward) or from w to v.
inline bool FindTest(const Line& L, int v, int w, bool forward, bool edge) {
  if (L.edge != edge) return false;
  if (edge) return L.i == std::min(v, w) && L.j == std::max(v, w);
  int t, h;
  GetArcEnds(L, t, h);
  return forward ? (t == v && h == w) : (t == w && h == v);
}

template <class Pred>
LineRef SearchFromTail(const Network& net, int v, Pred pred) {
  LineRef t = net.vl[v];
  for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll))
    if (pred(net.line(e))) return e;
  return NoLine;
}

}  // namespace

// ---------------------------------------------------------------- active lines

int CountActiveLinesAt(const Network& net, int v, int dir) {
  int c = 0;
  LineRef t = net.vl[v];
  for (LineRef e = FirstLineAt(net, t, v, dir); e; e = NextLineAt(net, t, e, v, dir))
    if (net.line(e).k > 0) ++c;
  return c;
}

LineRef FirstActiveLineAt(const Network& net, int v, int dir) {
  LineRef t = net.vl[v];
  for (LineRef e = FirstLineAt(net, t, v, dir); e; e = NextLineAt(net, t, e, v, dir))
    if (net.line(e).k > 0) return e;
  return NoLine;
}

LineRef NextActiveLineAt(const Network& net, LineRef start, LineRef cur, int v, int dir) {
  for (LineRef e = NextLineAt(net, start, cur, v, dir); e; e = NextLineAt(net, start, e, v, dir))
    if (net.line(e).k > 0) return e;
  return NoLine;
}

// ---------------------------------------------------------------- adding and deleting

LineRef AddLine(Network& net, int a, int b, int mark, int relation, double value, bool edge,
                std::string_view labelText, uint32_t labelNode) {
  LineRef e = net.AllocLine();
  {
    Line& L = net.line(e);
    L.i = std::min(a, b);
    L.j = std::max(a, b);
    L.k = int16_t(mark < 0 ? -mark : mark);
    L.nnum = relation;
    L.val = value;
    L.edge = edge;
    L.smer = edge || a <= b;
  }
  LinkAt(net, e, a);
  if (b != a) LinkAt(net, e, b);
  if (!net.l) {
    net.line(e).nextl = e;
    if (net.prevValid_) net.prevl_[e] = e;
  } else {
    LineRef first = net.line(net.l).nextl;
    net.line(e).nextl = first;
    net.line(net.l).nextl = e;
    if (net.prevValid_) {
      net.prevl_[e] = net.l;
      net.prevl_[first] = e;
    }
  }
  net.l = e;
  if (labelText.empty()) {
    net.line(e).opis = labelNode;
  } else if (net.labels) {
    uint32_t node = mark > 0 ? net.labels->Find(labelText) : 0;
    if (!node) node = net.labels->Add(std::string(labelText));
    net.line(e).opis = node;
  }
  return e;
}

LineRef AppendUnlinkedLine(Network& net, int a, int b, int mark, int relation, double value, bool edge,
                           uint32_t labelNode) {
  LineRef e = net.AllocLine();
  Line& L = net.line(e);
  L.i = std::min(a, b);
  L.j = std::max(a, b);
  L.k = int16_t(mark < 0 ? -mark : mark);
  L.nnum = relation;
  L.val = value;
  L.edge = edge;
  L.smer = edge || a <= b;
  L.opis = labelNode;
  if (!net.l) {
    L.nextl = e;
    if (net.prevValid_) net.prevl_[e] = e;
  } else {
    LineRef first = net.line(net.l).nextl;
    L.nextl = first;
    net.line(net.l).nextl = e;
    if (net.prevValid_) {
      net.prevl_[e] = net.l;
      net.prevl_[first] = e;
    }
  }
  net.l = e;
  return e;
}

bool DeleteLine(Network& net, int a, int b, int relation, bool edge, double value) {
  LineRef t = net.vl[a];
  if (!t) return false;
  LineRef pred = t, e = NextAt(net, t, a), found = NoLine;
  for (;;) {
    const Line& L = net.line(e);
    if (L.edge == edge && L.nnum == relation && std::fabs(L.val - value) < 0.0001 && JoinsOrGoes(L, a, b)) {
      found = e;
      break;
    }
    if (e == t) break;
    pred = e;
    e = NextAt(net, e, a);
  }
  if (!found) return false;
  int other = OtherLineEnd(net.line(found), a);
  UnlinkAt(net, found, a, pred);
  if (other != a) UnlinkAt(net, found, other, PredecessorAt(net, found, other));
  if (!net.prevValid_) BuildPrevIndex(net);
  LineRef before = net.prevl_[found];
  if (before == found) {
    net.l = NoLine;
  } else {
    LineRef after = net.line(found).nextl;
    net.line(before).nextl = after;
    net.prevl_[after] = before;
    if (net.l == found) net.l = before;
  }
  net.FreeLine(found);
  return true;
}

namespace {

// Keeps in the lists of the vertices lo..hi-1 the lines whose mark is at or above the bound, in their
// order. The lists of different vertices touch different links, so several are walked side by side:
// their memory accesses then overlap instead of waiting for each other.
void KeepMarkedInVertexLists(Network& net, int bound, int lo, int hi) {
  struct Walk {
    int v;
    LineRef t, p, firstKept, lastKept;
  };
  constexpr int kSideBySide = 16;
  Walk w[kSideBySide];
  int active = 0, nextV = lo;
  auto begin = [&](Walk& s) {
    while (nextV < hi && !net.vl[size_t(nextV)]) ++nextV;
    if (nextV >= hi) return false;
    s.v = nextV++;
    s.t = net.vl[size_t(s.v)];
    s.p = NextAt(net, s.t, s.v);
    s.firstKept = s.lastKept = NoLine;
    return true;
  };
  while (active < kSideBySide && begin(w[active])) ++active;
  while (active > 0) {
    for (int a = 0; a < active;) {
      Walk& s = w[a];
      LineRef p = s.p;
      LineRef n = NextAt(net, p, s.v);
      if (net.line(p).k >= bound) {
        if (s.lastKept)
          SetLinkAt(net, s.lastKept, s.v, p);
        else
          s.firstKept = p;
        s.lastKept = p;
      }
      if (p != s.t) {
        s.p = n;
        ++a;
        continue;
      }
      if (!s.lastKept) {
        net.vl[size_t(s.v)] = NoLine;
      } else {
        SetLinkAt(net, s.lastKept, s.v, s.firstKept);
        net.vl[size_t(s.v)] = s.lastKept;
      }
      if (!begin(s)) {
        w[a] = w[--active];
      } else {
        ++a;
      }
    }
  }
}

}  // namespace

void DeleteMarkedLines(Network& net, int bound) {
  // Each vertex's list: keep the lines at or above the bound, in their order. A thread takes a range of
  // vertices: it reads and writes only the links of its own vertices' side of each line (a loop has
  // both ends at its one vertex) and reads marks that nobody writes here, so the ranges are independent.
  {
    const int n = net.dimen;
    int threads = net.LineCount() >= (1u << 16) ? std::min(tk::ThreadCount(), 16) : 1;
    if (threads < 1) threads = 1;
    // More ranges than threads, taken in turn, so that a thread held up by the machine holds up little.
    const int parts = threads > 1 ? threads * 8 : 1;
    auto range = [&](int t) {
      const int lo = 1 + int(tk::PartBegin(size_t(n), parts, t)), hi = 1 + int(tk::PartBegin(size_t(n), parts, t + 1));
      KeepMarkedInVertexLists(net, bound, lo, hi);
    };
    if (parts == 1)
      range(0);
    else
      tk::RunTasksPulled(parts, threads, range);
  }
  // The list of all lines: free the removed lines, reset the marks of the kept ones.
  if (net.l) {
    LineRef t = net.l;
    LineRef p = net.line(t).nextl, firstKept = NoLine, lastKept = NoLine;
    for (;;) {
      LineRef n = net.line(p).nextl;
      bool last = p == t;
      if (net.line(p).k >= bound) {
        net.line(p).k = 1;
        if (lastKept)
          net.line(lastKept).nextl = p;
        else
          firstKept = p;
        lastKept = p;
      } else {
        net.FreeLine(p);
      }
      if (last) break;
      p = n;
    }
    if (lastKept) net.line(lastKept).nextl = firstKept;
    net.l = lastKept;
  }
  net.prevValid_ = false;
  net.prevl_.clear();
  net.prevl_.shrink_to_fit();
}

// ---------------------------------------------------------------- searches

LineRef FindLine(const Network& net, int v, int w, bool forward, bool edge) {
  return SearchFromTail(net, v, [&](const Line& L) { return FindTest(L, v, w, forward, edge); });
}

LineRef FindLineWithMark(const Network& net, int v, int w, int mark, bool forward, bool edge) {
  return SearchFromTail(net, v, [&](const Line& L) { return L.k == mark && FindTest(L, v, w, forward, edge); });
}

LineRef FindLineOfRelation(const Network& net, int v, int w, int relation, bool forward, bool edge) {
  return SearchFromTail(net, v,
                        [&](const Line& L) { return L.nnum == relation && FindTest(L, v, w, forward, edge); });
}

LineRef FindLineOfRelationNoInterval(const Network& net, int v, int w, int relation, bool forward, bool edge) {
  return SearchFromTail(net, v, [&](const Line& L) {
    if (L.nnum != relation || !FindTest(L, v, w, forward, edge)) return false;
    if (!L.opis || !net.labels) return true;
    const std::string& s = net.labels->Text(L.opis);
    return s.empty() || s.back() != ']';
  });
}

int FindVertexByLabel(const Network& net, std::string_view label) {
  if (!net.HasVertexData()) return 0;
  for (int v = 1; v <= net.dimen; ++v)
    if (net.vd[v] && net.vd[v]->id == label) return v;
  return 0;
}

int VertexOfLabelOrLast(const Network& net, std::string_view label) {
  int v = FindVertexByLabel(net, label);
  return v ? v : net.dimen;
}

VertexLabelIndex::VertexLabelIndex(const Network& net) {
  if (!net.HasVertexData()) return;
  first_.reserve(size_t(net.dimen));
  for (int v = 1; v <= net.dimen; ++v)
    if (net.vd[v]) first_.try_emplace(std::string_view(net.vd[v]->id), v);
}

int VertexLabelIndex::Find(std::string_view label) const {
  auto it = first_.find(label);
  return it == first_.end() ? 0 : it->second;
}

bool ChangeLineValue(Network& net, int v, int w, bool edge, int relation, double oldValue, double newValue) {
  LineRef e = SearchFromTail(net, v, [&](const Line& L) {
    return L.edge == edge && L.nnum == relation && std::fabs(L.val - oldValue) < 0.0001 && JoinsOrGoes(L, v, w);
  });
  if (!e) return false;
  net.line(e).val = newValue;
  return true;
}

bool ChangeLineRelation(Network& net, int v, int w, bool edge, int relation, int newRelation, double value) {
  LineRef e = SearchFromTail(net, v, [&](const Line& L) {
    return L.edge == edge && L.nnum == relation && std::fabs(L.val - value) < 0.0001 && JoinsOrGoes(L, v, w);
  });
  if (!e) return false;
  net.line(e).nnum = newRelation;
  return true;
}

// ---------------------------------------------------------------- operations on all lines

void ReverseAllArcs(Network& net) {
  ForEachLine(net, [](LineRef, Line& L) {
    if (!L.edge) L.smer = !L.smer;
  });
}

void SplitEdgesIntoArcs(Network& net, bool loops) {
  if (!net.l) return;
  LineRef last = net.l;
  LineRef e = net.line(last).nextl;
  for (;;) {
    LineRef next = net.line(e).nextl;
    bool atEnd = e == last;
    Line& L = net.line(e);
    if (L.edge) {
      L.edge = false;
      if (L.i != L.j || loops) {
        Line c = L;  // AddLine may move the pool
        AddLine(net, c.j, c.i, c.k, c.nnum, c.val, false, {}, c.opis);
      }
    }
    if (atEnd) break;
    e = next;
  }
}

void ResetLineMarks(Network& net) {
  ForEachLine(net, [](LineRef, Line& L) { L.k = 1; });
}

bool LinesJoinTwoModes(const Network& net) {
  bool ok = true;
  const int r = net.dimen2;
  ForEachLine(net, [&](LineRef, const Line& L) {
    if ((L.i <= r && L.j <= r) || (L.i > r && L.j > r)) ok = false;
  });
  return ok;
}

int CheckUndirectedOrDirected(Core& p) {
  const Network* net = p.nets.CurrentNetwork;
  if (!net || !net->l) return 0;
  bool loops = false, edges = false, arcs = false;
  ForEachLine(*net, [&](LineRef, const Line& L) {
    if (L.i == L.j) loops = true;
    (L.edge ? edges : arcs) = true;
  });
  if (loops) {
    ShowWarning(p.dialogs, "There are loops in the network. Remove them first.");
    return 0;
  }
  if (edges && arcs) {
    ShowWarning(p.dialogs, "Network must be undirected or directed, not mixed.");
    return 0;
  }
  return edges ? 1 : 2;
}

void CollectLinesByValue(const Network& net, int mode, int& count, std::vector<LineRef>& arr) {
  count = int(net.LineCount());
  arr.assign(size_t(count) + 1, NoLine);
  int c = 0;
  ForEachLine(net, [&](LineRef e, const Line&) { arr[size_t(++c)] = e; });
  if (mode == 0) return;
  SortLinesByValueDesc(net, arr, count);
  if (mode == 1) std::reverse(arr.begin() + 1, arr.end());
}

void SortLinesByValueDesc(const Network& net, std::vector<LineRef>& arr, int n) {
  if (n < 2) return;
  std::vector<double> vals(size_t(n) + 1);
  for (int r = 1; r <= n; ++r) vals[size_t(r)] = net.line(arr[size_t(r)]).val;
  HeapSortCarried(vals.data(), arr.data(), n, true);
}

// Rebuilds every vertex's list of the network from the list of all lines: each vertex's lines (taken in
// the order of the list of all lines, a loop once) are put in reverse and stably sorted by `before`; the
// last becomes the tail. This is what inserting each line before the first line that `before` lets it
// pass gives, in n log n. `progress` is called with the number of lines distributed so far.
template <class Before, class Progress>
void RebuildVertexLists(Network& net, bool reverse, Before before, Progress progress) {
  const size_t n = size_t(net.dimen);
  std::fill(net.vl.begin(), net.vl.end(), NoLine);
  if (!net.l) return;
  // The list of all lines once into an array; the passes below then read it in order.
  std::vector<LineRef> order;
  order.reserve(net.LineCount());
  {
    LineRef e = net.l;
    do {
      e = net.line(e).nextl;
      order.push_back(e);
    } while (e != net.l);
  }
  std::vector<uint32_t> start(n + 2, 0);
  for (LineRef e : order) {
    const Line& L = net.line(e);
    ++start[size_t(L.i) + 1];
    if (L.j != L.i) ++start[size_t(L.j) + 1];
  }
  for (size_t v = 1; v <= n + 1; ++v) start[v] += start[v - 1];
  std::vector<LineRef> slots(start[n + 1]);
  {
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    uint32_t done = 0;
    for (LineRef e : order) {
      const Line& L = net.line(e);
      slots[fill[size_t(L.i)]++] = e;
      if (L.j != L.i) slots[fill[size_t(L.j)]++] = e;
      progress(++done);
    }
  }
  order.clear();
  order.shrink_to_fit();
  for (size_t v = 1; v <= n; ++v) {
    auto b = slots.begin() + start[v], en = slots.begin() + start[v + 1];
    if (b == en) continue;
    if (reverse && en - b > 1) {
      std::reverse(b, en);
      const int vv = int(v);
      std::stable_sort(b, en, [&](LineRef x, LineRef y) { return before(vv, net.line(x), net.line(y)); });
    }
    for (auto it = b; it + 1 != en; ++it) SetLinkAt(net, *it, int(v), *(it + 1));
    SetLinkAt(net, *(en - 1), int(v), *b);
    net.vl[v] = *(en - 1);
  }
}

void SortVertexLinesByValue(Core& p, int total, int order) {
  Network* net = p.nets.CurrentNetwork;
  if (!net) return;
  double startTime = p.clock.Now();
  auto progress = [&](uint32_t done) {
    if (done % 30000 != 0) return;
    double share = total > 0 ? double(done) / double(total) * 100.0 : 100.0;
    ReportLine(p, RealToText(share, 6, 2) + "% lines sorted. Time spent: " +
                      FormatElapsed(p.clock.Now() - startTime));
  };
  bool sorted = order == 1 || order == 2;
  RebuildVertexLists(
      *net, sorted,
      [order](int, const Line& a, const Line& b) { return order == 1 ? a.val < b.val : a.val > b.val; },
      progress);
}

void LinkVertexListsInListOrder(Network& net) {
  // As AddLine links, but with each vertex's first line and the side of its tail kept in arrays, so that
  // linking needs no reading of earlier lines: every access to them is a store, and stores overlap.
  const size_t n = size_t(net.dimen);
  std::fill(net.vl.begin(), net.vl.end(), NoLine);
  if (!net.l) return;
  std::vector<LineRef> first(n + 1, NoLine);
  std::vector<uint8_t> side(n + 1, 0);  // 0: the tail's nexti, 1: its nextj, 2: a loop (both)
  auto linkAfterTail = [&](size_t v, LineRef e) {
    LineRef t = net.vl[v];
    if (!t) {
      first[v] = e;
      return;
    }
    Line& T = net.line(t);
    if (side[v] != 1) T.nexti = e;
    if (side[v] != 0) T.nextj = e;
  };
  LineRef e = net.l;
  do {
    e = net.line(e).nextl;
    const Line& L = net.line(e);
    const size_t i = size_t(L.i), j = size_t(L.j);
    linkAfterTail(i, e);
    net.vl[i] = e;
    side[i] = i == j ? 2 : 0;
    if (j != i) {
      linkAfterTail(j, e);
      net.vl[j] = e;
      side[j] = 1;
    }
  } while (e != net.l);
  for (size_t v = 1; v <= n; ++v) {
    LineRef t = net.vl[v];
    if (!t) continue;
    Line& T = net.line(t);
    if (side[v] != 1) T.nexti = first[v];
    if (side[v] != 0) T.nextj = first[v];
  }
}

void SortVertexListsByNeighbour(Network& net, const std::function<void(uint32_t)>& progress) {
  RebuildVertexLists(
      net, true,
      [](int v, const Line& a, const Line& b) {
        int oa = OtherLineEnd(a, v), ob = OtherLineEnd(b, v);
        return oa != ob ? oa < ob : a.nnum < b.nnum;
      },
      progress);
}

// ---------------------------------------------------------------- counts

namespace {
inline bool GoesFromTo(const Line& L, int v, int w) {
  return (L.i == v && L.j == w && L.smer) || (L.i == w && L.j == v && !L.smer);
}
}  // namespace

int CountArcsFromTo(const Network& net, int v, int w) {
  int c = 0;
  LineRef t = net.vl[v];
  for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll))
    if (GoesFromTo(net.line(e), v, w)) ++c;
  return c;
}

int CountParallelLines(const Network& net, int v, int w, LineRef line, int& position) {
  LineRef t = net.vl[v];
  if (!t) return 0;
  int count = 0, n = 0;
  bool met = false;
  for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
    const Line& L = net.line(e);
    if (OtherLineEnd(L, v) != w) continue;
    ++count;
    if (GoesFromTo(L, v, w)) ++n;
    if (e == line) {
      position = n;
      met = true;
    }
  }
  if (met && count == n && position > n / 2.0) position = n / 2 - position;
  return count;
}

}  // namespace tulvo
