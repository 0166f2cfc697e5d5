// Networks in memory: the network record with its vertex records and its lines, the run's network list
// with its current network and number counter, the program-wide pool of line labels, and every
// operation on the line lists.
//
// Lines of a network live in one pool and are referred to by 32-bit indexes (LineRef, 0 = none). Each
// line stands in three circular lists at once: the list of its end i, the list of its end j and the
// network's list of all lines. A vertex's list is held by its tail vl[v] (the line added last there), the
// list of all lines by its tail l. Walks always follow these links, never the order of the pool, so the
// order of everything the program computes from lines is the order of these lists.
//
// Vertex records are reference counted: copies of a network may share them, and a record lives as long
// as one network refers to it. Vertex arrays are 1-based (slot 0 unused).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tulvo {

class Core;

// ---------------------------------------------------------------- shared records

// An intrusive counted reference to a record with a `refs` member. Eight bytes, like a plain pointer.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  explicit RefPtr(T* p) : p_(p) { if (p_) ++p_->refs; }
  RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) ++p_->refs; }
  RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~RefPtr() { Release(); }
  RefPtr& operator=(const RefPtr& o) {
    if (o.p_) ++o.p_->refs;
    Release();
    p_ = o.p_;
    return *this;
  }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) {
      Release();
      p_ = o.p_;
      o.p_ = nullptr;
    }
    return *this;
  }
  void reset() { Release(); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const RefPtr& o) const { return p_ == o.p_; }
  // Takes over a reference already counted in the record (bulk makers count many at once).
  static RefPtr Adopt(T* p) {
    RefPtr r;
    r.p_ = p;
    return r;
  }
  // How many references the record has (for tests and diagnostics).
  uint32_t use_count() const { return p_ ? p_->refs : 0; }

 private:
  void Release() {
    if (p_ && --p_->refs == 0) delete p_;
    p_ = nullptr;
  }
  T* p_ = nullptr;
};

// A vertex's description: the rest of its line in a network file (shape, colours, size, links). One cell
// may be shared by many vertices and by the same vertex in copies.
struct DescCell {
  std::string text;
  uint32_t refs = 0;
};
using DescRef = RefPtr<DescCell>;
DescRef NewDescCell(std::string text);

// A vertex record: label, coordinates (normally 0..1), description and further coordinate values.
struct Vertex {
  std::string id;
  double x = 0, y = 0, z = 0.5;
  DescRef opis;
  std::unique_ptr<std::vector<double>> koord;  // further values in order; none when null
  uint32_t refs = 0;

  // Records come from a slab, so that a network of millions of vertices costs no allocator overhead.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);
};
using datav = Vertex;
using VertexRef = RefPtr<Vertex>;
// A new record: label, x 0, y 0, z 0.5, the given description, no further values.
VertexRef NewVertexRecord(std::string id, DescRef opis);
// A record of its own with the same label, coordinates and description cell and a copy of the values.
VertexRef CopyVertexRecord(const Vertex& v);

// ---------------------------------------------------------------- line labels

// The program-wide list of line-label texts, newest first. Nodes are numbered from 1 in order of
// creation (0 = no label) and live for the whole run. Finding the newest node of a text costs O(1).
class LabelPool {
 public:
  LabelPool() = default;
  LabelPool(const LabelPool&) = delete;
  LabelPool& operator=(const LabelPool&) = delete;

  // The first node from the head (the newest) whose text equals `text`; 0 when none.
  uint32_t Find(std::string_view text) const;
  // A new node at the head holding the text.
  uint32_t Add(std::string text);
  // The text of a node; empty for 0.
  const std::string& Text(uint32_t node) const { return node ? texts_[node - 1] : empty_; }
  // The head of the list (the newest node) and a node's successor (the next older one); 0 at the end.
  uint32_t Head() const { return uint32_t(texts_.size()); }
  static uint32_t Next(uint32_t node) { return node ? node - 1 : 0; }
  size_t Size() const { return texts_.size(); }
  // Forgets every text; no line may refer to one any more.
  void Clear() {
    newest_.clear();
    texts_.clear();
  }

 private:
  std::deque<std::string> texts_;  // stable addresses: the map's keys view them
  std::unordered_map<std::string_view, uint32_t> newest_;
  std::string empty_;
};

// ---------------------------------------------------------------- lines

using LineRef = uint32_t;
using linesp = LineRef;
inline constexpr LineRef NoLine = 0;

// A line. i is the smaller end, j the larger (equal for a loop); smer is true for an edge and for an arc
// from i to j, false for an arc from j to i. k is the mark: 1 for a normal line, 0 to be deleted.
struct Line {
  int32_t i = 0, j = 0;
  LineRef nexti = 0, nextj = 0, nextl = 0;
  uint32_t opis = 0;  // label node in the line-label pool, 0 for none
  double val = 0;
  int32_t nnum = 1;   // relation number
  int16_t k = 1;
  bool smer = true;
  bool edge = false;
};
using lines = Line;
static_assert(sizeof(Line) == 40, "a line record must stay at 40 bytes");

// Marks that shrinking commands use as counts of merged lines stay below this.
inline constexpr int LineCountLimit = 32766;

// Directions of walks and counts.
inline constexpr int DirIn = 0, DirOut = 1, DirAll = 2;

// Memory for line pools. Large pools are mapped in huge pages where the system offers them, so that
// networks of millions of lines take few page faults; small ones come from the ordinary heap.
void* AllocatePoolBytes(std::size_t bytes);
void FreePoolBytes(void* p, std::size_t bytes);
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocatePoolBytes(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreePoolBytes(p, n * sizeof(T)); }
  bool operator==(const PoolAllocator&) const { return true; }
};

// The line records of a network: a growable array whose new slots may be left for the caller to write
// (a bulk reader writes every field itself, from several threads), in memory from AllocatePoolBytes.
class LineArray {
 public:
  LineArray() { emplace_back(); }  // slot 0, unused
  ~LineArray() { FreePoolBytes(data_, cap_ * sizeof(Line)); }
  LineArray(const LineArray&) = delete;
  LineArray& operator=(const LineArray&) = delete;
  size_t size() const { return size_; }
  size_t capacity() const { return cap_; }
  Line& operator[](size_t k) { return data_[k]; }
  const Line& operator[](size_t k) const { return data_[k]; }
  void reserve(size_t n);
  void emplace_back() {
    if (size_ == cap_) reserve(cap_ < 4 ? 4 : cap_ * 2);
    ::new (static_cast<void*>(data_ + size_)) Line;
    ++size_;
  }
  void ShrinkTo(size_t n) {
    if (n < size_) size_ = n;
  }
  // count more slots whose fields the caller writes.
  void GrowUninitialized(size_t count) {
    if (size_ + count > cap_) reserve(std::max(size_ + count, cap_ * 2));
    size_ += count;
  }

 private:
  Line* data_ = nullptr;
  size_t size_ = 0, cap_ = 0;
};

// ---------------------------------------------------------------- networks

struct Network {
  Network() = default;
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  std::vector<VertexRef> vd;  // 1..dimen; empty for a network made without vertex data
  std::vector<LineRef> vl;    // 1..dimen: the tail (newest line) of each vertex's list, or 0
  LineRef l = NoLine;         // the tail of the list of all lines; its successor is the first line
  int oznaka_tabele = 0;      // object number
  std::string vsebina;        // title
  int dimen = 0;              // number of vertices
  int dimen2 = 0;             // number of row vertices of a 2-mode network, 0 for 1-mode
  Network* nasl = nullptr;    // next network of the list
  std::string mulnet;         // relation labels: "*1* Son *2* Daughter"
  LabelPool* labels = nullptr;

  bool HasVertexData() const { return !vd.empty(); }
  Line& line(LineRef e) {
    assert(e > 0 && e < pool_.size());
    return pool_[e];
  }
  const Line& line(LineRef e) const {
    assert(e > 0 && e < pool_.size());
    return pool_[e];
  }
  uint32_t LineCount() const { return count_; }
  // The text of a line's label (empty without one).
  const std::string& LineLabel(LineRef e) const;
  // Room for this many lines in all, so that a reader that knows the count allocates once.
  void ReserveLines(size_t count) { pool_.reserve(count + 1); }
  // Bytes held by the line pool (for measurements).
  size_t LinePoolBytes() const { return pool_.capacity() * sizeof(Line); }
  size_t PoolSize() const { return pool_.size(); }

  // Pool management, for the line-list routines.
  LineRef AllocLine() {
    if (free_ || prevValid_ || pool_.size() == pool_.capacity()) return AllocLineSlow();
    pool_.emplace_back();
    ++count_;
    return LineRef(pool_.size() - 1);
  }
  void FreeLine(LineRef e);
  // For bulk readers of a network whose pool has no free slot: count new line slots at the end of the
  // pool, counted as lines, their fields not written. Returns the first; the caller writes every field of
  // every slot and links every list before the network is used.
  LineRef AppendLineSlots(size_t count);
  // Gives back the last count slots of the pool (slots that AppendLineSlots made and that stayed unused).
  void DropLastLineSlots(size_t count);
  // Predecessors in the list of all lines, kept only once a single line was deleted.
  std::vector<LineRef> prevl_;
  bool prevValid_ = false;

 private:
  LineRef AllocLineSlow();
  LineArray pool_;  // slot 0 unused
  LineRef free_ = NoLine;
  uint32_t count_ = 0;
};
using net1 = Network;

// The run's networks and the switches that go with them.
struct Networks {
  Networks() = default;
  ~Networks();
  Networks(const Networks&) = delete;
  Networks& operator=(const Networks&) = delete;

  Network* NetworkList = nullptr;     // head; networks in order of creation
  Network* CurrentNetwork = nullptr;  // the network every network command works on
  Network* LastNetworkHint = nullptr;  // the last network of the list (model/objlist.h)
  int NextNetworkNumber = 1;
  LabelPool LineLabelPool;
  // While false, new networks carry no vertex records (one clustering command turns it off briefly).
  bool StandardEdition = true;
  // Set by a caller just before a routine that counts by direction: 0 in, 1 out, 2 all.
  int DirectionMode = 0;
};

// Appends an empty network of n vertices and `rows` row vertices (0 for 1-mode) at the end of the list;
// net then refers to it. Number from NextNetworkNumber, title of 12 blanks, no lines.
void NewNetwork(Networks& nets, Network*& net, int n, int rows);
// Clears every list pointer and, with vertex data, every vertex record reference.
void ClearNetworkVertexArrays(Networks& nets, Network& net);
// Default vertices "v1" .. "vn" at (0, 0, 0.5), all sharing one new description cell with the text.
void MakeDefaultVertices(Networks& nets, Network& net, const std::string& description);
// A new network with default vertices as the current network.
void NewCurrentNetwork(Networks& nets, int n, int rows);
// net := the first network whose title equals the text exactly, or none.
void FindNetworkByTitle(Networks& nets, Network*& net, const std::string& title);
// Unlinks and frees the network; net then refers to the head of the list. With count the number is
// given back. A network that is not in the list is left alone.
void DisposeNetwork(Networks& nets, Network*& net, bool count);
// The same, and with log the disposal line "N <number> DN  (<n>)" ("DN1" with count) goes to the log.
void DisposeNetwork(Core& p, Network*& net, bool log, bool count);
// File > Network > Dispose: asks "Dispose network <title> ?"; true when the network was disposed.
bool AskDisposeNetwork(Core& p, Network*& net);
// The network list holds this network alone.
inline bool IsOnlyNetwork(const Networks& nets, const Network& net) {
  return nets.NetworkList == &net && net.nasl == nullptr;
}

// ---------------------------------------------------------------- walks around a vertex

// The successor of line e in the list of vertex v (for a loop nexti).
inline LineRef NextAt(const Network& net, LineRef e, int v) {
  const Line& L = net.line(e);
  return v == L.i ? L.nexti : L.nextj;
}
// Does the line go out of v (dir 1), come into v (dir 0), or either (any other dir)? Edges and loops
// count both ways.
inline bool LineGoesOut(const Line& L, int v) { return L.edge || L.i == L.j || (v == L.i) == L.smer; }
inline bool LineComesIn(const Line& L, int v) { return L.edge || L.i == L.j || (v == L.i) != L.smer; }
inline bool LineInDirection(const Line& L, int v, int dir) {
  return dir == DirIn ? LineComesIn(L, v) : dir == DirOut ? LineGoesOut(L, v) : true;
}

// From a start line of v's list: the start line itself when it matches, then on around the circle.
// Started at vl[v] the lines come newest first, then from the oldest on.
inline LineRef FirstLineAt(const Network& net, LineRef start, int v, int dir) {
  if (!start) return NoLine;
  LineRef p = start;
  do {
    if (LineInDirection(net.line(p), v, dir)) return p;
    p = NextAt(net, p, v);
  } while (p != start);
  return NoLine;
}
inline LineRef NextLineAt(const Network& net, LineRef start, LineRef cur, int v, int dir) {
  for (LineRef p = NextAt(net, cur, v); p != start; p = NextAt(net, p, v))
    if (LineInDirection(net.line(p), v, dir)) return p;
  return NoLine;
}
// Calls f(line ref, line) for every line of the list of all lines, from its first line. f may change a
// line's fields (through a non-const network) but not the lists.
template <class N, class F>
  requires std::is_same_v<std::remove_const_t<N>, Network>
void ForEachLine(N& net, F&& f) {
  if (!net.l) return;
  LineRef e = net.l;
  do {
    e = net.line(e).nextl;
    f(e, net.line(e));
  } while (e != net.l);
}

// From the successor of the start line round to the start line itself: started at vl[v], the lines in
// the order they were added.
inline LineRef FirstLineInOrder(const Network& net, LineRef start, int v, int dir) {
  if (!start) return NoLine;
  LineRef s = NextAt(net, start, v);
  LineRef p = s;
  do {
    if (LineInDirection(net.line(p), v, dir)) return p;
    p = NextAt(net, p, v);
  } while (p != s);
  return NoLine;
}
inline LineRef NextLineInOrder(const Network& net, LineRef start, LineRef cur, int v, int dir) {
  LineRef s = NextAt(net, start, v);
  for (LineRef p = NextAt(net, cur, v); p != s; p = NextAt(net, p, v))
    if (LineInDirection(net.line(p), v, dir)) return p;
  return NoLine;
}

// Lines at v in the direction with a mark above 0, in the FirstLineAt order from vl[v].
int CountActiveLinesAt(const Network& net, int v, int dir);
LineRef FirstActiveLineAt(const Network& net, int v, int dir);
LineRef NextActiveLineAt(const Network& net, LineRef start, LineRef cur, int v, int dir);

// ---------------------------------------------------------------- adding and deleting lines

// Adds an arc from a to b (or an edge between them) as the newest line of a, of b and of the network.
// The mark is stored as its absolute value. Label: with an empty text the given node is used (0 for
// none); otherwise, with a mark above 0, the newest node holding the text is shared, and a new node is
// made when there is none or the mark is 0 or below.
LineRef AddLine(Network& net, int a, int b, int mark, int relation, double value, bool edge,
                std::string_view labelText = {}, uint32_t labelNode = 0);
// For building a new network's lines in bulk: appends a line (as AddLine with a label node) to the list
// of all lines only. LinkVertexListsInListOrder then links every vertex's list in the order of the list
// of all lines, which is what adding the same lines with AddLine to a network without lines gives.
LineRef AppendUnlinkedLine(Network& net, int a, int b, int mark, int relation, double value, bool edge,
                           uint32_t labelNode);
void LinkVertexListsInListOrder(Network& net);
// Deletes the first line, searched at a from its first line to its tail, with the edge flag, the
// relation, a value within 0.0001 and the ends (an edge joining a and b, an arc from a to b). True when
// one was deleted.
bool DeleteLine(Network& net, int a, int b, int relation, bool edge, double value);
// Deletes every line whose mark is below the bound; every kept line's mark becomes 1.
void DeleteMarkedLines(Network& net, int bound);

// ---------------------------------------------------------------- searches

// Searches start at the tail of v's list and go on in the FirstLineAt order; the first match wins.
// An edge joining v and w, or an arc from v to w (forward) or from w to v, with the edge flag.
LineRef FindLine(const Network& net, int v, int w, bool forward, bool edge);
LineRef FindLineWithMark(const Network& net, int v, int w, int mark, bool forward, bool edge);
LineRef FindLineOfRelation(const Network& net, int v, int w, int relation, bool forward, bool edge);
// As FindLineOfRelation, and the label does not end with "]" (no time interval).
LineRef FindLineOfRelationNoInterval(const Network& net, int v, int w, int relation, bool forward, bool edge);
// The first vertex whose label equals the text; 0 when none (or without vertex data).
int FindVertexByLabel(const Network& net, std::string_view label);
// The same, but the last vertex n when none matches.
int VertexOfLabelOrLast(const Network& net, std::string_view label);

// For readers that look up many labels: the first vertex of each label, built once.
class VertexLabelIndex {
 public:
  explicit VertexLabelIndex(const Network& net);
  int Find(std::string_view label) const;  // 0 when none
 private:
  std::unordered_map<std::string_view, int> first_;
};

// Changes of one line found as DeleteLine finds it, but searched from the tail of v's list.
bool ChangeLineValue(Network& net, int v, int w, bool edge, int relation, double oldValue, double newValue);
bool ChangeLineRelation(Network& net, int v, int w, bool edge, int relation, int newRelation, double value);

// ---------------------------------------------------------------- operations on all lines

void ReverseAllArcs(Network& net);
// Every edge becomes the arc from i to j and gets the opposite arc added (a loop edge only with loops).
void SplitEdgesIntoArcs(Network& net, bool loops);
void ResetLineMarks(Network& net);
inline void GetArcEnds(const Line& L, int& tail, int& head) {
  if (L.smer) { tail = L.i; head = L.j; } else { tail = L.j; head = L.i; }
}
inline int OtherLineEnd(const Line& L, int v) { return v == L.i ? L.j : L.i; }
// No line has both ends among the rows or both among the columns.
bool LinesJoinTwoModes(const Network& net);
// On the current network: 0 (with a warning for loops or a mix of edges and arcs, silently for no
// network or no lines), 1 when all lines are edges, 2 when all are arcs.
int CheckUndirectedOrDirected(Core& p);
// count := number of lines; arr[1..count] := the lines in the order of the list of all lines, sorted by
// value ascending (mode 1) or descending (any mode but 0 and 1) with the program's heap sort.
void CollectLinesByValue(const Network& net, int mode, int& count, std::vector<LineRef>& arr);
// Sorts arr[1..n] by line value, largest first, with the program's heap sort.
void SortLinesByValueDesc(const Network& net, std::vector<LineRef>& arr, int n);
// Reorders every vertex's list of the current network by line value, ascending (order 1) or descending
// (order 2); equal values stand in reverse order of the list of all lines. Reports progress.
void SortVertexLinesByValue(Core& p, int total, int order);
// Reorders every vertex's list by the other end, then by relation number; fully equal lines stand in
// reverse order of the list of all lines. `progress` is told how many lines were placed so far.
void SortVertexListsByNeighbour(Network& net, const std::function<void(uint32_t)>& progress);

// ---------------------------------------------------------------- counts

// Lines at v from v to w: (i = v, j = w, smer) or (i = w, j = v, not smer).
int CountArcsFromTo(const Network& net, int v, int w);
// The number of lines at v joining v and w; position (when the line is met) the count of lines from v
// to w up to it, turned into (n div 2) - position above n / 2 when all go from v to w.
int CountParallelLines(const Network& net, int v, int w, LineRef line, int& position);

}  // namespace tulvo
