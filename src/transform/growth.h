// The extended growth model: a directed random network grown from m0 isolated vertices to n vertices,
// where each time step adds m arcs from an existing vertex (probability p), rewires m arcs (probability
// q) or adds a vertex with m arcs; heads and new ends are drawn preferentially through a degree order.
// The whole development is written as the time-events file "random.tim" in the network folder.
#pragma once

#include <cstdint>

namespace tulvo {

class Program;

// The prompts of Net > Random Network > Extended Model, then the generator. False on Cancel.
bool AskExtendedRandomNetwork(Program& p);
// False (with a message, nothing made) for parameters outside 1 <= m0 <= n, 1 <= m <= m0, p >= 0,
// q >= 0, p + q <= 1, or when the time-events file cannot be created.
bool GenerateExtendedRandomNetwork(Program& p, int n, int m0, int m, double prob, double q, bool simple);

// The generators' bounds on work that adds nothing: the draws one step may make before it gives up, and
// the steps without a new vertex after which a run that can no longer end asks whether to go on; and the
// draws of the scale-free generator for a second end of a line unlike its first before it gives the
// attempt up.
struct GrowthLimits {
  int64_t stepDraws = 1000000;
  int64_t endlessSteps = 1000000;
  int64_t secondEndDraws = 1000000;
};
const GrowthLimits& CurrentGrowthLimits();
// While it lives, the generator uses the given bounds (tests and fuzzing: small ones).
class ScopedGrowthLimits {
 public:
  explicit ScopedGrowthLimits(GrowthLimits limits);
  ~ScopedGrowthLimits();
  ScopedGrowthLimits(const ScopedGrowthLimits&) = delete;
  ScopedGrowthLimits& operator=(const ScopedGrowthLimits&) = delete;

 private:
  GrowthLimits saved_;
};

}  // namespace tulvo
