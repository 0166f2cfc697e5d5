// Progress lines of the long searches: "  12.50% finished. Time spent: 0:00:10" into the open report
// block at most once every 10 seconds, and " 100.00% finished." after the last step of a network of more
// than 1,000,000 vertices.
#pragma once

#include <cstdint>

namespace tulvo {

class Program;

class ProgressTicker {
 public:
  // Times are counted from now. A disabled ticker writes nothing.
  ProgressTicker(Program& p, bool enabled);
  // Between two steps: `percent` done, `work` steps since the last call. Reading the clock costs more
  // than a step of a search, so it is read on the first call and then after every few thousand steps;
  // a line is therefore at most a few microseconds late.
  void Check(double percent, uint64_t work = 1) {
    if (!enabled_) return;
    pending_ += work;
    if (pending_ < kStride && started_) return;
    Due(percent);
  }
  // The closing line for a network of n vertices.
  void Finish(int n);

 private:
  static constexpr uint64_t kStride = 4096;
  void Due(double percent);
  Program& p_;
  bool enabled_;
  bool started_ = false;
  uint64_t pending_ = 0;
  double startTime_ = 0;
};

}  // namespace tulvo
