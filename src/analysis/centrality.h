// Centralities from breadth-first searches (every line counts 1, whatever its value): betweenness,
// closeness and influence domains; and the helpers that the other vertex indices share (line values in
// walk order, the interrupt question of long iterations, direction names).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/walks.h"

namespace tulvo {

class Program;
struct Network;

// "Input", "Output", "All" for the directions 0, 1, 2; empty for any other.
std::string DirectionName(int direction);

// The walks of every vertex in the direction and the order of FirstLineAt / NextLineAt, with the value
// of each entry's line beside it (values[k] belongs to walks.other[k]).
struct ValuedWalks {
  LineWalks walks;
  BigArray<double> values;
};
void CollectValuedWalks(const Network& net, int dir, ValuedWalks& w);

// "Still want to continue?" once more than the interrupt period has passed since the last question (or
// since the start); false when the answer was No. It reads the clock at every call: callers call it
// once per iteration or per vertex. In a run without a display no one answers and the clock does not
// count: the computation goes on to its own end, so that a batch result is the same on any machine.
class InterruptQuestion {
 public:
  explicit InterruptQuestion(Program& p);
  bool Continue();
  // For an iteration without an end of its own: the question as above, and without a display false
  // once `done` steps reach `bound`.
  bool ContinueUpTo(int64_t done, int64_t bound);

 private:
  Program& p_;
  double last_;
};

// A breadth-first search from one source that leaves its arrays as it found them: only the vertices
// it reached are reset afterwards.
struct BreadthFirstSearch {
  BigArray<int32_t> dist;   // -1: not reached
  BigArray<int32_t> order;  // the vertices in the order they were reached (the queue)
  int32_t reached = 0;

  explicit BreadthFirstSearch(int n) : dist(size_t(n) + 1, -1), order(size_t(n) + 1) {}

  // Expands vertices while limit is 0 or their distance is below it (a negative limit expands none);
  // the rest of the queue stays unexpanded (its vertices keep their distances).
  void Run(const LineWalks& w, int s, int limit) {
    reached = 0;
    dist[size_t(s)] = 0;
    order[size_t(reached++)] = s;
    const int32_t* other = w.other.data();
    for (int32_t head = 0; head < reached; ++head) {
      const int v = order[size_t(head)];
      const int32_t dv = dist[size_t(v)];
      if (limit != 0 && dv >= limit) break;
      const uint64_t end = w.End(v);
      for (uint64_t e = w.Begin(v); e < end; ++e) {
        const int x = other[e];
        if (dist[size_t(x)] < 0) {
          dist[size_t(x)] = dv + 1;
          order[size_t(reached++)] = x;
        }
      }
    }
  }
  void Reset() {
    for (int32_t k = 0; k < reached; ++k) dist[size_t(order[size_t(k)])] = -1;
    reached = 0;
  }
};

// Brandes' accumulation along the walks of the output lines: AddSource adds to bc[1..n] the dependencies
// of the vertices on the shortest paths from s (parallel lines count as separate paths). Each source
// touches only what it reaches; the predecessors live in one buffer sized by the lines, and everything
// a search keeps of a vertex stands in one record (one cache miss where separate arrays take four).
// One source costs O(m) time.
class BetweennessSweep {
 public:
  BetweennessSweep(const LineWalks& w, int n);
  void AddSource(int s, double* bc);
  void AddSource(int s, std::vector<double>& bc) { AddSource(s, bc.data()); }
  // The same dependencies written over row[1..n], 0 for s and the vertices s does not reach.
  void WriteSource(int s, double* row);

 private:
  struct alignas(32) State {
    int32_t dist;        // -1: not reached
    uint32_t predCount;  // predecessors found so far
    double sigma;        // shortest paths from the source
    double delta;        // dependency
    uint64_t predStart;  // where the vertex's predecessors begin in the buffer
  };
  void Sweep(int s, double* bc, bool wholeRow);
  // The same source with path counts in a wider type, after the doubles overflowed.
  void AddSourceWide(int s, int32_t reached, double* bc);
  const LineWalks& w_;
  BigArray<State> state_;
  std::vector<long double> wideSigma_, wideDelta_;
  BigArray<int32_t> pred_;
  BigArray<int32_t> order_;
};

// bc[1..n] += the dependencies of every source 1..n along the walks of the output lines, the sources
// searched in parallel and each vertex's sum taken over the sources in increasing order, so that the
// sums are those of one thread to the last digit. progress(s) is called on the calling thread for every
// multiple s of `every` once the sources 1..s are summed. O(n m) time, O(n + m) space per thread.
void AddBetweennessOfAllSources(const LineWalks& w, int n, std::vector<double>& bc, int every,
                                const std::function<void(int)>& progress);

// For every source s = 1..n along the walks: reached[s] := the number of other vertices that s reaches
// within `limit` steps (0: no limit; negative: none), distanceSum[s] := the sum of their distances (both
// resized to n + 1). Many sources are searched at once, and groups of them in parallel; the results do
// not depend on the number of threads. progress(s) is called on the calling thread for every multiple s
// of `every` once the sources 1..s are done. O(n m) time, O(n + m) space per thread.
void SumDistancesFromAllSources(const LineWalks& w, int n, int limit, std::vector<int32_t>& reached,
                                std::vector<int64_t>& distanceSum, int every,
                                const std::function<void(int)>& progress);

// BETWEEN: a new current vector of the normalised betweenness centralities of the current network
// (shortest paths along output lines; parallel lines count as separate paths) and the network
// betweenness centralization in CommandResults 1 (-999999999 when n is at most 2). O(n m) time.
void ComputeBetweenness(Program& p);

// CLOSE: a new current vector of the closeness centralities in the direction (0 input, 1 output, 2 all)
// and the closeness centralization in CommandResults 1 when the network is connected in that direction
// (else -999999999 and a message in the report). O(n m) time.
void ComputeCloseness(Program& p, int direction);

// INFLDOM: for every vertex the size of its influence domain in the direction within the maximal
// distance (0: no limit): a new partition of the sizes, a vector of the sizes divided by n - 1 and a
// vector of the average distances (current). O(n m) time.
void ComputeInfluenceDomains(Program& p, int direction, int maxDistance);

}  // namespace tulvo
