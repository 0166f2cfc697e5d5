/*
 * Keeps one treap per vertex whose in-order sequence is the ring of its lines, with subtree sizes
 * serving as positions. Changes locate a line end, climb to its position, then split and merge the
 * tree there; queries turn a position back into a line. This works only while parent links and
 * sizes stay exact.
 */
#include "transform/linerings.h"

namespace tulvo {

// When both ends of a line lie in v's ring, the even one is found first.
uint32_t LineRings::NodeOf(LineRef e, int v) const {
  const uint32_t a = 2 * uint32_t(e);
  if (a < node_.size() && node_[a].vertex == v && node_[a].size) return a;
  if (a + 1 < node_.size() && node_[a + 1].vertex == v && node_[a + 1].size) return a + 1;
  return 0;
}

// A free end of line e for vertex v: the ends of a line that lies in no ring have size 0.
uint32_t LineRings::NewEnd(LineRef e, int v) {
  const uint32_t a = 2 * uint32_t(e);
  if (node_.size() < size_t(a) + 2) node_.resize(std::max<size_t>(size_t(a) + 2, node_.size() * 3 / 2));
  const uint32_t x = node_[a].size == 0 ? a : a + 1;
  node_[x] = Node{0, 0, 0, 1, v};
  return x;
}

// Derived from the id, so no priority is stored. Each step is invertible, so different ids never
// tie.
uint32_t LineRings::Priority(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

uint32_t LineRings::Position(uint32_t x) const {
  uint32_t pos = SizeOf(node_[x].left);
  // Climbing from a right child passes the parent and its left subtree: 2 nodes on the left, then
  // a parent with 3, gives 2 + 3 + 1 = 6.
  for (uint32_t c = x, up = node_[x].parent; up; c = up, up = node_[up].parent)
    if (node_[up].right == c) pos += SizeOf(node_[up].left) + 1;
  return pos;
}

uint32_t LineRings::At(uint32_t t, uint32_t pos) const {
  while (t) {
    const uint32_t ls = SizeOf(node_[t].left);
    if (pos < ls) {
      t = node_[t].left;
    } else if (pos == ls) {
      return t;
    } else {
      pos -= ls + 1;
      t = node_[t].right;
    }
  }
  return 0;
}

// The first k nodes go to a, the rest to b; both roots end with parent 0, where Position stops.
void LineRings::Split(uint32_t t, uint32_t k, uint32_t& a, uint32_t& b) {
  if (!t) {
    a = b = 0;
    return;
  }
  Node& x = node_[t];
  if (SizeOf(x.left) < k) {
    uint32_t ra = 0, rb = 0;
    Split(x.right, k - SizeOf(x.left) - 1, ra, rb);
    node_[t].right = ra;
    if (ra) node_[ra].parent = t;
    if (rb) node_[rb].parent = 0;
    node_[t].parent = 0;
    Pull(t);
    a = t;
    b = rb;
  } else {
    uint32_t la = 0, lb = 0;
    Split(x.left, k, la, lb);
    node_[t].left = lb;
    if (lb) node_[lb].parent = t;
    if (la) node_[la].parent = 0;
    node_[t].parent = 0;
    Pull(t);
    a = la;
    b = t;
  }
}

// Everything in a comes before b; the higher priority becomes the root.
uint32_t LineRings::Merge(uint32_t a, uint32_t b) {
  if (!a) return b;
  if (!b) return a;
  if (Priority(a) > Priority(b)) {
    const uint32_t r = Merge(node_[a].right, b);
    node_[a].right = r;
    node_[r].parent = a;
    node_[a].parent = 0;
    Pull(a);
    return a;
  }
  const uint32_t l = Merge(a, node_[b].left);
  node_[b].left = l;
  node_[l].parent = b;
  node_[b].parent = 0;
  Pull(b);
  return b;
}

void LineRings::Linked(LineRef e, int v, LineRef after) {
  uint32_t& root = root_[size_t(v)];
  const uint32_t x = NewEnd(e, v);
  const uint32_t at = after ? NodeOf(after, v) : 0;
  if (!at) {
    root = Merge(root, x);
    return;
  }
  uint32_t a = 0, b = 0;
  // In ring A B C, linking X after B splits at 2 and gives A B X C.
  Split(root, Position(at) + 1, a, b);
  root = Merge(Merge(a, x), b);
}

void LineRings::Unlinked(LineRef e, int v) {
  const uint32_t x = NodeOf(e, v);
  if (!x) return;
  uint32_t& root = root_[size_t(v)];
  uint32_t a = 0, b = 0, mid = 0, c = 0;
  Split(root, Position(x), a, b);
  Split(b, 1, mid, c);
  root = Merge(a, c);
  // Size 0 marks the end as free for NewEnd.
  node_[x] = Node{};
}

LineRef LineRings::Predecessor(LineRef e, int v) const {
  const uint32_t x = NodeOf(e, v);
  if (!x) return NoLine;
  const uint32_t root = root_[size_t(v)];
  const uint32_t pos = Position(x), n = SizeOf(root);
  return LineRef(At(root, pos == 0 ? n - 1 : pos - 1) / 2);
}

LineRef LineRings::FromStart(int v, LineRef start, int64_t k) const {
  const uint32_t root = root_[size_t(v)];
  const uint32_t x = start ? NodeOf(start, v) : 0;
  const int64_t n = SizeOf(root);
  if (!x || k < 1 || k > n) return NoLine;
  // The remainder closes the ring: with 5 lines, start at position 3 and k = 4, it gives position
  // 1.
  return LineRef(At(root, uint32_t((Position(x) + k - 1) % n)) / 2);
}

}  // namespace tulvo
