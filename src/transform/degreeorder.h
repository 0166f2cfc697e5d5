// The degree order of the extended growth model: the vertices 1..n in a sequence of positions, moved by
// runs of adjacent exchanges (an entry passes every neighbour of strictly smaller, or larger, degree).
// Each run, each degree change and each search costs O(log n): the sequence is a tree of positions
// (a treap by position) whose nodes carry the smallest, largest and summed degree below them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tulvo {

class DegreeOrder {
 public:
  // Positions 1..n hold vertices 1..n, every degree 0.
  explicit DegreeOrder(int n, uint64_t seed = 0x2545F4914F6CDD1Dull);

  int At(int pos) const;  // the vertex at a position
  int Degree(int v) const { return deg_[std::size_t(v)]; }
  // Changes the degree of a vertex (its position stays).
  void Add(int v, int by);

  // While pos > 1 and the entry at pos has a larger degree than the one before, exchange them; the same
  // with limit and the entry after, smaller degree, for MoveDown. Return the entry's final position.
  int MoveUp(int pos);
  int MoveDown(int pos, int limit);
  // The number of leading positions (at most L) whose degree is at least d.
  int LeadingAtLeast(int d, int L) const;
  // The first position whose degree makes the sum of the degrees from position 1 reach f (0 when the
  // sum never does), and that sum up to the position before.
  int PositionOfSum(int64_t f, int64_t& before) const;

 private:
  struct Node {
    int left = 0, right = 0, parent = 0;
    uint32_t prio = 0;
    int size = 1;
    int minDeg = 0, maxDeg = 0;
    int64_t sum = 0;
  };
  void Pull(int x);
  void PullUp(int x);
  void Split(int t, int k, int& a, int& b);  // a: the first k positions
  int Merge(int a, int b);
  // The last position (1-based) of the tree t whose degree is at least d; 0 when none.
  int LastAtLeast(int t, int d) const;
  // The first position of the tree t whose degree is at most d; 0 when none.
  int FirstAtMost(int t, int d) const;

  std::vector<Node> node_;
  std::vector<int> deg_;
  int root_ = 0;
};

}  // namespace tulvo
