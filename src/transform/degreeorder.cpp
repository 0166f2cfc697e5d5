/*
 * Holds the vertices in a sequence that can be cut, rejoined and searched by degree without
 * shifting entries. A node's index is its vertex, while its position is stored nowhere and follows
 * from the sizes of the subtrees to its left. Searches go down from the root, choosing a side by
 * the size, smallest, largest or summed degree kept in each node. Moves cut the tree with Split
 * and rejoin the pieces with Merge, and both refresh these values on the way back up. Node 0
 * stands for the empty tree.
 */
#include "transform/degreeorder.h"

#include <algorithm>

namespace tulvo {

DegreeOrder::DegreeOrder(int n, uint64_t seed) : node_(size_t(n) + 1), deg_(size_t(n) + 1, 0) {
  // Neutral values for a missing child: they change no size, minimum, maximum or sum, so Pull
  // needs no test for 0.
  node_[0].size = 0;
  node_[0].minDeg = INT32_MAX;
  node_[0].maxDeg = INT32_MIN;
  // Priorities from a fixed xorshift sequence; the tree of vertices 1..n in order is built in linear
  // time with a stack (the right spine of the tree so far).
  std::vector<int> spine;
  for (int v = 1; v <= n; ++v) {
    // The seed must not be 0: these steps would keep it 0, all priorities would be equal and the
    // tree would become one long chain.
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    node_[size_t(v)].prio = uint32_t(seed >> 32);
    int last = 0;
    // With priorities 5, 9, 3, vertex 2 pops vertex 1 and takes it as left child, then vertex 3
    // becomes the right child of 2.
    while (!spine.empty() && node_[size_t(spine.back())].prio < node_[size_t(v)].prio) {
      last = spine.back();
      spine.pop_back();
    }
    node_[size_t(v)].left = last;
    if (last) node_[size_t(last)].parent = v;
    if (!spine.empty()) {
      node_[size_t(spine.back())].right = v;
      node_[size_t(v)].parent = spine.back();
    }
    spine.push_back(v);
  }
  root_ = spine.empty() ? 0 : spine.front();
  // Sizes and aggregates bottom up: children before parents in a post-order walk.
  std::vector<int> stack, post;
  if (root_) stack.push_back(root_);
  while (!stack.empty()) {
    const int x = stack.back();
    stack.pop_back();
    post.push_back(x);
    if (node_[size_t(x)].left) stack.push_back(node_[size_t(x)].left);
    if (node_[size_t(x)].right) stack.push_back(node_[size_t(x)].right);
  }
  // The list has each parent before its children, so it is read backwards.
  for (size_t k = post.size(); k-- > 0;) Pull(post[k]);
}

// Both children must already be up to date, since only their stored values are read.
void DegreeOrder::Pull(int x) {
  Node& a = node_[size_t(x)];
  const Node& l = node_[size_t(a.left)];
  const Node& r = node_[size_t(a.right)];
  const int d = deg_[size_t(x)];
  a.size = l.size + r.size + 1;
  a.minDeg = std::min({l.minDeg, r.minDeg, d});
  a.maxDeg = std::max({l.maxDeg, r.maxDeg, d});
  a.sum = l.sum + r.sum + d;
}

// Stops at parent 0, which is why Split and Merge clear the parent of every root they hand back.
void DegreeOrder::PullUp(int x) {
  for (; x; x = node_[size_t(x)].parent) Pull(x);
}

// A k of 0 or less puts everything in b, and a k beyond the size puts everything in a.
void DegreeOrder::Split(int t, int k, int& a, int& b) {
  if (!t) {
    a = b = 0;
    return;
  }
  Node& x = node_[size_t(t)];
  if (node_[size_t(x.left)].size < k) {
    int ra = 0, rb = 0;
    // The node and its left subtree count towards k: with k = 4 and 2 nodes on the left, 1 more is
    // taken from the right.
    Split(x.right, k - node_[size_t(x.left)].size - 1, ra, rb);
    x.right = ra;
    if (ra) node_[size_t(ra)].parent = t;
    if (rb) node_[size_t(rb)].parent = 0;
    x.parent = 0;
    Pull(t);
    a = t;
    b = rb;
  } else {
    int la = 0, lb = 0;
    Split(x.left, k, la, lb);
    x.left = lb;
    if (lb) node_[size_t(lb)].parent = t;
    if (la) node_[size_t(la)].parent = 0;
    x.parent = 0;
    Pull(t);
    a = la;
    b = t;
  }
}

// All of a comes before all of b in the result; the root with the larger priority stays on top,
// which keeps the heap order.
int DegreeOrder::Merge(int a, int b) {
  if (!a) return b;
  if (!b) return a;
  if (node_[size_t(a)].prio > node_[size_t(b)].prio) {
    const int r = Merge(node_[size_t(a)].right, b);
    node_[size_t(a)].right = r;
    node_[size_t(r)].parent = a;
    node_[size_t(a)].parent = 0;
    Pull(a);
    return a;
  }
  const int l = Merge(a, node_[size_t(b)].left);
  node_[size_t(b)].left = l;
  node_[size_t(l)].parent = b;
  node_[size_t(b)].parent = 0;
  Pull(b);
  return b;
}

int DegreeOrder::At(int pos) const {
  int t = root_;
  while (t) {
    const int ls = node_[size_t(node_[size_t(t)].left)].size;
    if (pos <= ls) {
      t = node_[size_t(t)].left;
    } else if (pos == ls + 1) {
      return t;
    } else {
      // With 3 nodes on the left, position 6 becomes position 2 of the right subtree.
      pos -= ls + 1;
      t = node_[size_t(t)].right;
    }
  }
  return 0;
}

void DegreeOrder::Add(int v, int by) {
  deg_[size_t(v)] += by;
  PullUp(v);
}

// The right side is tried first because the last match is wanted; base counts the positions
// already passed. The degrees need not be sorted.
int DegreeOrder::LastAtLeast(int t, int d) const {
  int base = 0;
  while (t && node_[size_t(t)].maxDeg >= d) {
    const Node& x = node_[size_t(t)];
    if (node_[size_t(x.right)].maxDeg >= d) {
      base += node_[size_t(x.left)].size + 1;
      t = x.right;
    } else if (deg_[size_t(t)] >= d) {
      return base + node_[size_t(x.left)].size + 1;
    } else {
      t = x.left;
    }
  }
  return 0;
}

int DegreeOrder::FirstAtMost(int t, int d) const {
  int base = 0;
  while (t && node_[size_t(t)].minDeg <= d) {
    const Node& x = node_[size_t(t)];
    if (node_[size_t(x.left)].minDeg <= d) {
      t = x.left;
    } else if (deg_[size_t(t)] <= d) {
      return base + node_[size_t(x.left)].size + 1;
    } else {
      base += node_[size_t(x.left)].size + 1;
      t = x.right;
    }
  }
  return 0;
}

// For degrees 5, 3, 3, 4 and pos 4, q is 1 and the entry lands at position 2, giving 5, 4, 3, 3.
int DegreeOrder::MoveUp(int pos) {
  if (pos <= 1) return pos;
  const int v = At(pos);
  const int d = deg_[size_t(v)];
  // The entry passes every one before it back to the last whose degree is at least its own.
  int a = 0, b = 0, mid = 0, c = 0;
  Split(root_, pos - 1, a, b);
  const int q = LastAtLeast(a, d);
  if (q + 1 == pos) {
    root_ = Merge(a, b);
    return pos;
  }
  Split(b, 1, mid, c);
  int a1 = 0, a2 = 0;
  Split(a, q, a1, a2);
  root_ = Merge(Merge(a1, mid), Merge(a2, c));
  return q + 1;
}

// For degrees 2, 5, 4, 2, 1 with pos 1 and limit 5, q is 3 and the entry lands at position 3,
// before its equal.
int DegreeOrder::MoveDown(int pos, int limit) {
  if (pos >= limit) return pos;
  const int v = At(pos);
  const int d = deg_[size_t(v)];
  int a = 0, b = 0, mid = 0, c = 0, c1 = 0, c2 = 0;
  Split(root_, pos - 1, a, b);
  Split(b, 1, mid, c);
  // Among positions pos + 1 .. limit: the first whose degree is at most the entry's stops it.
  Split(c, limit - pos, c1, c2);
  int q = FirstAtMost(c1, d);  // 1-based within c1
  // Nothing stops the entry, so the cut falls after all of c1 and the entry ends at limit.
  if (q == 0) q = limit - pos + 1;
  int x1 = 0, x2 = 0;
  Split(c1, q - 1, x1, x2);
  root_ = Merge(Merge(a, x1), Merge(mid, Merge(x2, c2)));
  return pos + q - 1;
}

int DegreeOrder::LeadingAtLeast(int d, int L) const {
  // The first position whose degree is below d.
  int t = root_, base = 0, first = 0;
  while (t) {
    const Node& x = node_[size_t(t)];
    if (node_[size_t(x.left)].minDeg < d) {
      t = x.left;
    } else if (deg_[size_t(t)] < d) {
      first = base + node_[size_t(x.left)].size + 1;
      break;
    } else {
      base += node_[size_t(x.left)].size + 1;
      t = x.right;
    }
  }
  // Counting ends at the first smaller degree: 6, 4, 1, 5 with d = 4 gives 2, although a 5
  // follows.
  const int k = first == 0 ? node_[size_t(root_)].size : first - 1;
  return std::min(k, L);
}

// Expects f of at least 1 and no negative degrees, so that the running sum never falls. For
// degrees 3, 0, 2 and f = 4 it returns position 3 with before = 3; a vertex of degree 0 is never
// chosen.
int DegreeOrder::PositionOfSum(int64_t f, int64_t& before) const {
  before = 0;
  if (!root_ || node_[size_t(root_)].sum < f) return 0;
  int t = root_, base = 0;
  while (t) {
    const Node& x = node_[size_t(t)];
    const int64_t left = node_[size_t(x.left)].sum;
    if (before + left >= f) {
      t = x.left;
    } else if (before + left + deg_[size_t(t)] >= f) {
      before += left;
      return base + node_[size_t(x.left)].size + 1;
    } else {
      before += left + deg_[size_t(t)];
      base += node_[size_t(x.left)].size + 1;
      t = x.right;
    }
  }
  return 0;
}

}  // namespace tulvo
