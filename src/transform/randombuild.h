// What the random generators share: the start of a new generated network, the size check before it,
// the bulk adding of its lines, and a compact hash table of vertex pairs for the duplicate tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/network.h"

namespace tulvo {

class Program;

namespace randomnet {

// Bytes a generated network takes per vertex and per line, for the memory check.
inline constexpr uint64_t kVertexBytes = 160;
inline constexpr uint64_t kLineBytes = 56;
// The most lines a network can hold (line references are 32-bit, 0 meaning none).
inline constexpr uint64_t kMaxLines = 0xFFFFFFF0u;

// True when a network of this many vertices and lines (plus extra bytes of scratch) can be made; else the
// plain message "Not enough memory!" is shown.
bool RoomFor(Program& p, uint64_t vertices, uint64_t lines, uint64_t extraBytes = 0);

// A new network of n vertices (rows row vertices) at the end of the list, made current, with the
// generated vertex set (on the circle, or at the origin).
Network& StartNetwork(Program& p, int n, int rows, bool onCircle);

// Lines of a new network are appended to its list of all lines only, then every vertex's list is linked
// at once: the same lists as adding each line with AddLine, in a fraction of the time.
inline void AppendLine(Network& net, int a, int b, bool edge) {
  AppendUnlinkedLine(net, a, b, 1, 1, 1.0, edge, 0);
}
inline void FinishLines(Network& net) { LinkVertexListsInListOrder(net); }

// Appends k random arcs from vertex i of the n vertices, never a loop; simple: never the same arc twice
// (stamp, of n + 1 entries, is set to i for every head i reaches; all arcs from i are made in one call).
// Reports every 500,000th vertex of a simple network.
void AppendRandomArcsFrom(Program& p, Network& net, int i, int k, bool simple, std::vector<int>& stamp);

// The key of an ordered pair of vertex numbers; never 0 for vertices from 1 on.
inline uint64_t PairKey(int64_t a, int64_t b) { return (uint64_t(a) << 32) | uint64_t(b); }

// Open addressing over 64-bit keys (0 is no key) with a 64-bit value per key. Grows when half full.
class PairTable {
 public:
  explicit PairTable(uint64_t expected = 16);
  // The value of the key, or null when it is absent. The pointer lives until the next Insert.
  int64_t* Find(uint64_t key);
  // Inserts the key with the value, or sets the value of a present key.
  void Insert(uint64_t key, int64_t value);
  // Inserts the key; false when it was present already.
  bool Add(uint64_t key) {
    if (Find(key)) return false;
    Insert(key, 0);
    return true;
  }
  uint64_t Size() const { return size_; }

 private:
  static uint64_t Hash(uint64_t key) {
    key ^= key >> 31;
    key *= 0x9E3779B97F4A7C15ull;
    key ^= key >> 29;
    return key;
  }
  void Grow();
  // Key and value side by side: one probe touches one cache line.
  struct Entry {
    uint64_t key = 0;
    int64_t value = 0;
  };
  std::vector<Entry> entries_;
  uint64_t mask_ = 0, size_ = 0;
};

}  // namespace randomnet
}  // namespace tulvo
