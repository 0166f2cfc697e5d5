// The lines around every vertex of a growing network in the order of the vertex's circular list, kept
// beside the network's own lists so that a rewiring finds the k-th line from a vertex's list pointer,
// and the predecessor of a line it moves away, in O(log d) instead of walking d lines.
// Each line end is a node of an implicit treap (a tree by position) per vertex.
#pragma once

#include <cstdint>
#include <vector>

#include "model/network.h"

namespace tulvo {

class LineRings {
 public:
  // Line references from this on have no node numbers.
  static constexpr LineRef kMaxLine = 0x7FFFFFFFu;
  explicit LineRings(int n) : root_(std::size_t(n) + 1, 0) {}

  // Line e was linked into v's list right after `after` (v's list pointer before; NoLine when v had no
  // line), as AddLine and a moved line end do.
  void Linked(LineRef e, int v, LineRef after);
  // Takes line e out of v's ring.
  void Unlinked(LineRef e, int v);
  // The line standing before e in v's ring (e itself when it is v's only line).
  LineRef Predecessor(LineRef e, int v) const;
  // The k-th line (k >= 1) going round v's ring from `start` (start itself for k = 1); NoLine when v
  // has fewer than k lines.
  LineRef FromStart(int v, LineRef start, int64_t k) const;
  // The number of lines at v.
  uint32_t Size(int v) const { return SizeOf(root_[std::size_t(v)]); }

 private:
  struct Node {
    uint32_t left = 0, right = 0, parent = 0, size = 0;
    int vertex = 0;
  };
  // Node ids 2e and 2e + 1 are the two ends of line e (id 0 is no node).
  uint32_t NodeOf(LineRef e, int v) const;
  uint32_t NewEnd(LineRef e, int v);
  uint32_t SizeOf(uint32_t x) const { return x ? node_[x].size : 0; }
  static uint32_t Priority(uint32_t x);
  void Pull(uint32_t x) { node_[x].size = SizeOf(node_[x].left) + SizeOf(node_[x].right) + 1; }
  uint32_t Position(uint32_t x) const;         // 0-based place in its ring
  uint32_t At(uint32_t t, uint32_t pos) const;  // 0-based
  void Split(uint32_t t, uint32_t k, uint32_t& a, uint32_t& b);
  uint32_t Merge(uint32_t a, uint32_t b);

  std::vector<Node> node_;
  std::vector<uint32_t> root_;
};

}  // namespace tulvo
