#include "model/bulklines.h"

#include <algorithm>

#include "toolkit/parallel.h"

namespace tulvo {

namespace {

bool PoolIsListOrder(const Network& net) {
  const size_t slots = net.PoolSize();
  if (!net.l || net.LineCount() + 1 != slots || net.l != slots - 1 || net.line(net.l).nextl != 1) return false;
  const int threads = std::max(1, std::min(tk::ThreadCount(), 16));
  std::vector<uint8_t> ok(static_cast<size_t>(threads), 1);
  tk::RunTasks(threads, [&](int t) {
    const size_t lo = 1 + tk::PartBegin(slots - 2, threads, t), hi = 1 + tk::PartBegin(slots - 2, threads, t + 1);
    for (size_t e = lo; e < hi; ++e)
      if (net.line(LineRef(e)).nextl != e + 1) {
        ok[size_t(t)] = 0;
        return;
      }
  });
  return std::all_of(ok.begin(), ok.end(), [](uint8_t x) { return x != 0; });
}

}  // namespace

// Links every vertex's list of the lines 1..m (the list of all lines, in pool order). The lines are split
// into ranges, one per thread. Each range is walked backwards, so that each line's successor at its ends
// is the first line of that end met so far, kept per vertex in the range's own array (the first range's
// is the array of the vertex tails, which is written last anyway): the line records are written one after
// another and only the per-vertex arrays are read at random. The last line of a vertex in a range is left
// without a successor (0); the arrays are then turned, vertex by vertex, into the first line of the
// vertex in the ranges further on (its first line of all after its last range), and a second walk over
// each range gives the lines without a successor theirs. The line whose successor is the vertex's first
// line of all is its tail: its range notes it in its own entry, which no line reads again, and the one
// entry of a vertex that holds a line of its own range is the tail at the end.
void LinkPoolInOrder(Network& net, size_t m, int threads) {
  if (m == 0) return;
  const size_t n = size_t(net.dimen);
  // The ranges' arrays are read at random: together they should stay in the processor's cache.
  threads = std::min<int>(threads, int(std::max<size_t>(1, (size_t(16) << 20) / (sizeof(LineRef) * (n + 1)))));
  if (size_t(threads) > m) threads = int(m);
  std::vector<std::vector<LineRef>> own(static_cast<size_t>(threads));
  std::vector<LineRef*> heads(static_cast<size_t>(threads));
  auto range = [&](int t, size_t& lo, size_t& hi) {
    lo = 1 + tk::PartBegin(m, threads, t);
    hi = 1 + tk::PartBegin(m, threads, t + 1);
  };
  tk::RunTasks(threads, [&](int t) {
    LineRef* head;
    if (t == 0) {
      head = net.vl.data();
      std::fill(net.vl.begin(), net.vl.end(), NoLine);
    } else {
      own[size_t(t)].assign(n + 1, NoLine);
      head = own[size_t(t)].data();
    }
    heads[size_t(t)] = head;
    size_t lo, hi;
    range(t, lo, hi);
    for (size_t e = hi; e-- > lo;) {
      Line& L = net.line(LineRef(e));
      const size_t i = size_t(L.i), j = size_t(L.j);
      L.nexti = head[i];
      head[i] = LineRef(e);
      if (j != i) {
        L.nextj = head[j];
        head[j] = LineRef(e);
      } else {
        L.nextj = L.nexti;
      }
    }
  });
  tk::RunTasks(threads, [&](int t) {
    const size_t lo = 1 + tk::PartBegin(n, threads, t), hi = 1 + tk::PartBegin(n, threads, t + 1);
    for (size_t v = lo; v < hi; ++v) {
      LineRef first = NoLine;
      for (int r = 0; r < threads && !first; ++r) first = heads[size_t(r)][v];
      LineRef carry = first;
      for (int r = threads; r-- > 0;) {
        LineRef h = heads[size_t(r)][v];
        heads[size_t(r)][v] = carry;
        if (h) carry = h;
      }
    }
  });
  tk::RunTasks(threads, [&](int t) {
    LineRef* next = heads[size_t(t)];
    size_t lo, hi;
    range(t, lo, hi);
    for (size_t e = lo; e < hi; ++e) {
      Line& L = net.line(LineRef(e));
      const size_t i = size_t(L.i), j = size_t(L.j);
      if (!L.nexti) {
        L.nexti = next[i];
        if (j == i) L.nextj = L.nexti;
        if (L.nexti <= e) next[i] = LineRef(e);  // round to the first line of all: the tail
      }
      if (j != i && !L.nextj) {
        L.nextj = next[j];
        if (L.nextj <= e) next[j] = LineRef(e);
      }
    }
  });
  // An entry of range r holds a line of range r only where it was the vertex's tail; the others hold a
  // line of a later range, or of an earlier one (the first line of all), or 0 for a vertex without lines.
  std::vector<size_t> bounds(static_cast<size_t>(threads) + 1);
  for (int r = 0; r <= threads; ++r) bounds[size_t(r)] = 1 + tk::PartBegin(m, threads, r);
  tk::RunTasks(threads, [&](int t) {
    const size_t lo = 1 + tk::PartBegin(n, threads, t), hi = 1 + tk::PartBegin(n, threads, t + 1);
    for (size_t v = lo; v < hi; ++v) {
      LineRef tail = NoLine;
      for (int r = threads; r-- > 0;) {
        const LineRef x = heads[size_t(r)][v];
        if (x >= bounds[size_t(r)] && x < bounds[size_t(r) + 1]) {
          tail = x;
          break;
        }
      }
      net.vl[v] = tail;
    }
  });
}

namespace {

// The list of all lines cut into pieces at some of its lines (the starts), so that the pieces can be
// followed at the same time: each thread follows several pieces side by side, one step each in turn,
// and their waits for memory overlap. A piece runs from its start up to the line before the next start.
struct ListPieces {
  std::vector<LineRef> start;    // the start of each piece; piece 0 begins at the first line
  std::vector<uint32_t> pieceAt;  // per pool slot: 1 + the piece that starts there, or 0
  std::vector<uint32_t> length, next;  // lines of each piece, the piece that follows it
};

// Follows the pieces lo..hi-1 side by side; step(piece, k, line) is called for the k-th line of each.
template <class Step, class End>
void FollowPieces(const Network& net, const ListPieces& pc, size_t lo, size_t hi, Step&& step, End&& end) {
  struct Lane {
    size_t piece;
    LineRef cur;
    uint32_t k;
  };
  constexpr int kLanes = 16;
  Lane lanes[kLanes];
  int active = 0;
  size_t nextPiece = lo;
  auto begin = [&](Lane& lane) {
    if (nextPiece >= hi) return false;
    lane = {nextPiece, pc.start[nextPiece], 0};
    ++nextPiece;
    __builtin_prefetch(&net.line(lane.cur));
    return true;
  };
  while (active < kLanes && begin(lanes[active])) ++active;
  while (active > 0) {
    for (int a = 0; a < active;) {
      Lane& lane = lanes[a];
      step(lane.piece, lane.k, lane.cur);
      ++lane.k;
      const LineRef nx = net.line(lane.cur).nextl;
      if (pc.pieceAt[nx]) {
        end(lane.piece, lane.k, pc.pieceAt[nx] - 1);
        if (!begin(lane)) {
          lanes[a] = lanes[--active];
          continue;
        }
      } else {
        lane.cur = nx;
        __builtin_prefetch(&net.line(nx));
      }
      ++a;
    }
  }
}

std::vector<LineRef> SerialOrder(const Network& net) {
  std::vector<LineRef> out;
  out.reserve(net.LineCount());
  LineRef e = net.l;
  do {
    e = net.line(e).nextl;
    out.push_back(e);
  } while (e != net.l);
  return out;
}

}  // namespace

std::vector<LineRef> LinesInListOrder(const Network& net) {
  std::vector<LineRef> out;
  if (!net.l || PoolIsListOrder(net)) return out;
  const size_t count = net.LineCount(), slots = net.PoolSize();
  const int threads = std::max(1, std::min(tk::ThreadCount(), 16));
  if (count < kBulkLinesMin || threads < 2) return SerialOrder(net);
  // Starts: the first line, and the lines in every 512th slot of the pool (free slots have no ends).
  ListPieces pc;
  pc.pieceAt.assign(slots, 0);
  const LineRef first = net.line(net.l).nextl;
  pc.start.push_back(first);
  pc.pieceAt[first] = 1;
  for (size_t e = 1; e < slots; e += 512) {
    if (pc.pieceAt[e] || net.line(LineRef(e)).i == 0) continue;
    pc.start.push_back(LineRef(e));
    pc.pieceAt[e] = uint32_t(pc.start.size());
  }
  const size_t pieces = pc.start.size();
  pc.length.assign(pieces, 0);
  pc.next.assign(pieces, 0);
  // Each piece's lines are kept as they are met, so that the list is followed once.
  std::vector<std::vector<LineRef>> met(pieces);
  const int parts = threads * 8;
  auto inParts = [&](auto&& f) {
    tk::RunTasksPulled(parts, threads, [&](int t) {
      f(tk::PartBegin(pieces, parts, t), tk::PartBegin(pieces, parts, t + 1));
    });
  };
  inParts([&](size_t lo, size_t hi) {
    for (size_t piece = lo; piece < hi; ++piece) met[piece].reserve(1024);
    FollowPieces(net, pc, lo, hi, [&](size_t piece, uint32_t, LineRef e) { met[piece].push_back(e); },
                 [&](size_t piece, uint32_t len, uint32_t nextPiece) {
                   pc.length[piece] = len;
                   pc.next[piece] = nextPiece;
                 });
  });
  // Where each piece's lines go: the pieces in list order from piece 0 (the list is one circle).
  std::vector<size_t> offset(pieces, 0);
  {
    size_t at = 0, piece = 0, steps = 0;
    do {
      offset[piece] = at;
      at += pc.length[piece];
      piece = pc.next[piece];
    } while (piece != 0 && ++steps < pieces);
    if (piece != 0 || steps + 1 != pieces || at != count) return SerialOrder(net);
  }
  out.resize(count);
  inParts([&](size_t lo, size_t hi) {
    for (size_t piece = lo; piece < hi; ++piece) {
      std::copy(met[piece].begin(), met[piece].end(), out.begin() + std::ptrdiff_t(offset[piece]));
      std::vector<LineRef>().swap(met[piece]);
    }
  });
  return out;
}

bool CanFillLinesInBulk(const Network& net, size_t count) {
  return !net.l && net.PoolSize() == 1 && count >= kBulkLinesMin && count < size_t(UINT32_MAX) &&
         tk::ThreadCount() >= 2;
}

void FillLinesInBulk(Network& net, size_t count, const std::function<void(size_t lo, size_t hi)>& fill) {
  if (count == 0) return;
  const int threads = std::max(1, std::min(tk::ThreadCount(), 16));
  // Some room beyond: a command that adds a few lines to the new network (a source and a sink, say)
  // then does not have the whole pool moved.
  net.ReserveLines(count + count / 32 + 64);
  const LineRef first = net.AppendLineSlots(count);  // 1: the pool had no line
  // More ranges than threads, so that a thread held up by the machine holds up little; the pages of the
  // new pool are first touched here, on all threads.
  const int parts = threads * 8;
  tk::RunTasksPulled(parts, threads, [&](int t) {
    const size_t lo = tk::PartBegin(count, parts, t), hi = tk::PartBegin(count, parts, t + 1);
    fill(lo, hi);
    for (size_t k = lo; k < hi; ++k) net.line(LineRef(first + k)).nextl = LineRef(first + k + 1);
  });
  net.line(LineRef(first + count - 1)).nextl = first;
  net.l = LineRef(first + count - 1);
  LinkPoolInOrder(net, count, threads);
}

}  // namespace tulvo
