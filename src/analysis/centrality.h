// Centralities from breadth-first searches (every line counts 1, whatever its value): betweenness,
// closeness and influence domains; and the helpers that the other vertex indices share (line values in
// walk order, the interrupt question of long iterations, direction names).
#pragma once

#include <cstdint>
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
// since the start); false when the answer was No.
class InterruptQuestion {
 public:
  explicit InterruptQuestion(Program& p);
  bool Continue();

 private:
  Program& p_;
  double last_;
  uint32_t calls_ = 0;
};
inline constexpr int kInterruptPeriodSeconds = 30;

// BETWEEN: a new current vector of the normalised betweenness centralities of the current network
// (shortest paths along output lines; parallel lines count as separate paths) and the network
// betweenness centralization in CommandResults 1 (-999999999 when n is at most 2).
void ComputeBetweenness(Program& p);

// CLOSE: a new current vector of the closeness centralities in the direction (0 input, 1 output, 2 all)
// and the closeness centralization in CommandResults 1 when the network is connected in that direction
// (else -999999999 and a message in the report).
void ComputeCloseness(Program& p, int direction);

// INFLDOM: for every vertex the size of its influence domain in the direction within the maximal
// distance (0: no limit): a new partition of the sizes, a vector of the sizes divided by n - 1 and a
// vector of the average distances (current).
void ComputeInfluenceDomains(Program& p, int direction, int maxDistance);

}  // namespace tulvo
