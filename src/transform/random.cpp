// The generated vertex set, the helpers every generator shares, and the two simple generators: by
// out-degree range and by number of arcs.
#include "transform/random.h"

#include <algorithm>

#include "model/logline.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"
#include "transform/randombuild.h"

namespace tulvo {

namespace randomnet {

// Both count limits are tested before the memory estimate, which && skips when either fails. The
// message is given here, so a caller only has to return false, and it must ask before
// StartNetwork, while nothing has been made.
bool RoomFor(Program& p, uint64_t vertices, uint64_t lines, uint64_t extraBytes) {
  if (lines <= kMaxLines && vertices < uint64_t(InfiniteInt) &&
      FitsInMemory(p, vertices * kVertexBytes + lines * kLineBytes + extraBytes))
    return true;
  p.dialogs.Information(kNotEnoughMemory);
  return false;
}

// The reference returned is to the program's current network. Callers append their lines to it and
// then call FinishLines once.
Network& StartNetwork(Program& p, int n, int rows, bool onCircle) {
  NewNetwork(p.nets, p.nets.CurrentNetwork, n, rows);
  Network& net = *p.nets.CurrentNetwork;
  ClearNetworkVertexArrays(p.nets, net);
  if (onCircle)
    MakeGeneratedVertices(net, n);
  else
    MakeGeneratedVerticesAtOrigin(net, n);
  return net;
}

// Heads are drawn until k of them are accepted. That ends only if another vertex exists and, for
// simple, if k <= n - 1. A simple call also needs n + 1 entries in stamp, none equal to i yet.
void AppendRandomArcsFrom(Program& p, Network& net, int i, int k, bool simple, std::vector<int>& stamp) {
  const int n = net.dimen;
  if (simple) {
    for (int added = 0; added < k;) {
      const int t = int(p.random.Next(uint32_t(n))) + 1;
      // Stamps need no clearing between vertices. After arc 2 -> 4, stamp[4] is 2, so a second 4
      // is refused during the turn of 2; in the turn of 3 the old 2 no longer matches and 4 is
      // free again.
      if (t == i || stamp[size_t(t)] == i) continue;
      stamp[size_t(t)] = i;
      AppendLine(net, i, t, false);
      ++added;
    }
    if (i % 500000 == 0) ReportLine(p, RealToText(100.0 * i / n, 10, 2) + "% vertices finished.");
  } else {
    // Only loops are redrawn here, so repeated arcs stay. stamp is not touched and may be empty.
    for (int s = 0; s < k; ++s) {
      int t;
      do t = int(p.random.Next(uint32_t(n))) + 1;
      while (t == i);
      AppendLine(net, i, t, false);
    }
  }
}

// The capacity is a power of two, so that & mask_ can stand for the modulo, and at least twice the
// expected keys, so that Insert need not grow on the way. For 100 keys it doubles from 16 to 256,
// as 128 is still below 200.
PairTable::PairTable(uint64_t expected) {
  uint64_t cap = 16;
  while (cap < 2 * expected) cap *= 2;
  entries_.assign(cap, Entry{});
  mask_ = cap - 1;
}

// Linear probing: the search ends at the key or at the first free slot. Key 0 marks a free slot
// and so cannot be stored. The pointer leads into entries_ and is lost when the table grows.
int64_t* PairTable::Find(uint64_t key) {
  for (uint64_t h = Hash(key) & mask_;; h = (h + 1) & mask_) {
    Entry& e = entries_[h];
    if (e.key == key) return &e.value;
    if (e.key == 0) return nullptr;
  }
}

void PairTable::Insert(uint64_t key, int64_t value) {
  // Growing comes before probing because the slot depends on mask_. At least half the slots stay
  // free, which ends each probe: with 16 slots the ninth key gives 18 > 16 and doubles the table.
  if (2 * (size_ + 1) > entries_.size()) Grow();
  for (uint64_t h = Hash(key) & mask_;; h = (h + 1) & mask_) {
    Entry& e = entries_[h];
    if (e.key == key) {
      e.value = value;
      return;
    }
    if (e.key == 0) {
      e = {key, value};
      ++size_;
      return;
    }
  }
}

// Each key is placed afresh, since the larger mask changes its slot. The keys are distinct
// already, so only a free slot is looked for, and size_ stays as it was.
void PairTable::Grow() {
  std::vector<Entry> entries(entries_.size() * 2);
  const uint64_t mask = entries.size() - 1;
  for (const Entry& e : entries_) {
    if (!e.key) continue;
    uint64_t h = Hash(e.key) & mask;
    while (entries[h].key) h = (h + 1) & mask;
    entries[h] = e;
  }
  entries_.swap(entries);
  mask_ = mask;
}

}  // namespace randomnet

using namespace randomnet;

namespace {

void MakeVertexSet(Network& net, int n, bool onCircle) {
  if (!net.HasVertexData()) return;
  DescRef cell = NewDescCell("");
  for (int i = 1; i <= n; ++i) {
    std::string id = "v";
    id += std::to_string(i);
    VertexRef v = NewVertexRecord(std::move(id), cell);
    // Without the circle, x and y keep what NewVertexRecord gave them.
    if (onCircle) {
      v->x = CirclePositionX(i, n);
      v->y = CirclePositionY(i, n);
    }
    v->z = 0.5;
    net.vd[size_t(i)] = std::move(v);
  }
}

std::string Bracketed(int a, int b) {
  std::string s = "[";
  s += IntToText(a);
  s += ",";
  s += IntToText(b);
  s += "]";
  return s;
}

}  // namespace

void MakeGeneratedVertices(Network& net, int n) { MakeVertexSet(net, n, true); }
void MakeGeneratedVerticesAtOrigin(Network& net, int n) { MakeVertexSet(net, n, false); }

int DefaultVertexCount(Program& p, int n) {
  if (p.nets.CurrentNetwork) return p.nets.CurrentNetwork->dimen;
  if (p.Partitions.CurrentPartition) return p.Partitions.CurrentPartition->dimen;
  if (p.Partitions.CurrentPermutation) return p.Partitions.CurrentPermutation->dimen;
  if (p.Vectors.CurrentVector) return p.Vectors.CurrentVector->dimen;
  return n;
}

// ---------------------------------------------------------------- by out-degree range

bool AskRandomByOutDegree(Program& p, int n, int min, int max) {
  // The caller's n is offered only when no network, partition, permutation or vector is current.
  n = DefaultVertexCount(p, n);
  if (!InputInteger(p.dialogs, "How many vertices", "", n)) return false;
  if (!InputInteger(p.dialogs, "Min number of arcs from vertex ", "", min)) return false;
  // Only the maximum is asked again; the minimum stands, and a negative one is refused by the
  // generator.
  do {
    if (!InputInteger(p.dialogs, "Max number of arcs from vertex ", "", max)) return false;
  } while (max < min);
  bool simple = false;
  if (min > 0 || max > 0) simple = AskYesNo(p.dialogs, "Network without multiple lines?");
  return GenerateRandomByOutDegree(p, n, min, max, simple);
}

bool GenerateRandomByOutDegree(Program& p, int n, int min, int max, bool simple) {
  // With more than n - 1 arcs from a vertex, the search for an unused head would never end.
  if (simple && (min > n - 1 || max > n - 1)) {
    p.dialogs.Information("Each vertex in a simple network can have at most " + IntToText(int64_t(n) - 1) + " arcs!");
    return false;
  }
  // A macro line can hold what the prompts never give.
  if (n < 0) {
    p.dialogs.Information("Number of vertices cannot be negative!");
    return false;
  }
  if (min < 0 || max < min) {
    p.dialogs.Information("Numbers of arcs from a vertex must satisfy 0 <= min <= max!");
    return false;
  }
  // An upper bound, with max arcs from each vertex. The checks above have ruled out negative
  // values, which would become huge when cast to unsigned.
  const uint64_t expected = n > 1 ? uint64_t(n) * uint64_t(max) : 0;
  if (!RoomFor(p, uint64_t(n), expected, uint64_t(n) * sizeof(int))) return false;

  BeginReport(p, "Generating random network...");
  p.random.Randomize(p.clock);
  Network& net = StartNetwork(p, n, 0, true);
  // A single vertex has no other to point to, and drawing a head for it would loop for ever.
  if (n > 1) {
    // This reserves for the average, not the bound: 1000 vertices with 2 to 5 arcs reserve 3500
    // lines, while RoomFor was asked about 5000.
    net.ReserveLines(size_t(uint64_t(n) * (uint64_t(min) + uint64_t(max)) / 2));
    // stamp[t] == i: the arc i -> t is there (all arcs from i are made during i's turn).
    std::vector<int> stamp(simple ? size_t(n) + 1 : 0, 0);
    // Taken in 64 bits because min 0 with the largest int as max would overflow an int. For 2 to 5
    // the span is 4, and a draw of 0..3 gives 2..5 arcs.
    const uint32_t span = uint32_t(int64_t(max) - min + 1);
    for (int i = 1; i <= n; ++i) {
      AppendRandomArcsFrom(p, net, i, min + int(p.random.Next(span)), simple, stamp);
    }
    FinishLines(net);
  }
  EndReport(p);
  const std::string number = IntToText(net.oznaka_tabele);
  net.vsebina = number + ". " + (simple ? "Simple " : "") + "Random network  " + Bracketed(min, max) + " (" +
                IntToText(n) + ")";
  AppendToLog(p, "N " + number + (simple ? " RNDNS  " : " RNDNF ") + Bracketed(min, max) + " (" + IntToText(n) +
                     ")");
  return true;
}

// ---------------------------------------------------------------- by number of arcs

bool AskRandomByArcCount(Program& p, int n, int m) {
  n = DefaultVertexCount(p, n);
  if (!InputInteger(p.dialogs, "How many vertices", "", n)) return false;
  if (!InputInteger(p.dialogs, "How many arcs ", "", m)) return false;
  bool simple = false;
  if (m > 0) simple = AskYesNo(p.dialogs, "Network without multiple lines?");
  return GenerateRandomByArcCount(p, n, m, simple);
}

bool GenerateRandomByArcCount(Program& p, int n, int m, bool simple) {
  // The number of ordered pairs of distinct vertices, 12 for n = 4. It is a double because 100000
  // vertices already give 9999900000, too much for an int.
  const double most = double(n) * (double(n) - 1);
  if (simple && double(m) > most) {
    p.dialogs.Information("Simple network on " + IntToText(n) + " vertices can have at most " +
                          RealToText(most, 0, 0) + " arcs!");
    return false;
  }
  if (n < 0) {
    p.dialogs.Information("Number of vertices cannot be negative!");
    return false;
  }
  if (m < 0) {
    p.dialogs.Information("Number of arcs cannot be negative!");
    return false;
  }
  // Without two distinct vertices no arc can be drawn: the draws would never end.
  if (m > 0 && n < 2) {
    p.dialogs.Information("Network on " + IntToText(n) + " vertices can have no arcs between distinct vertices!");
    return false;
  }
  // The pair table takes fewer than four slots per arc once past its minimum size, so 64 bytes an
  // arc allow 16 for each slot.
  if (!RoomFor(p, uint64_t(n), uint64_t(m), simple ? uint64_t(m) * 64 : 0)) return false;

  BeginReport(p, "Erdos-Renyi random network generator  ");
  p.random.Randomize(p.clock);
  Network& net = StartNetwork(p, n, 0, true);
  net.ReserveLines(size_t(m));
  PairTable present(simple ? uint64_t(m) : 0);
  for (int s = 1; s <= m; ++s) {
    int a, b;
    // A refused pair is dropped whole and both ends are drawn again, which keeps the accepted
    // pairs uniform. Close to the limit this gets slow: for n = 4 and m = 12 the last free pair
    // comes up once in 16 draws on average.
    for (;;) {
      a = int(p.random.Next(uint32_t(n))) + 1;
      b = int(p.random.Next(uint32_t(n))) + 1;
      if (a == b) continue;
      // Add tests and records the pair in one step, so it must come after the loop test. The limit
      // above counts a, b and b, a as two pairs, so PairKey has to keep them apart.
      if (simple && !present.Add(PairKey(a, b))) continue;
      break;
    }
    AppendLine(net, a, b, false);
    if (s % 500000 == 0) ReportLine(p, IntToTextWidth(s, 10) + " lines generated.");
  }
  FinishLines(net);
  EndReport(p);
  const std::string number = IntToText(net.oznaka_tabele);
  net.vsebina = number + ". " + (simple ? "Simple " : "") + "Erdos-Renyi random network [" + IntToText(m) + "] (" +
                IntToText(n) + ")";
  AppendToLog(p, "N " + number + (simple ? " RNDNFS [" : " RNDNFF [") + IntToText(m) + "] (" + IntToText(n) + ")");
  return true;
}

}  // namespace tulvo
