// The extended growth model: a directed random network grown from m0 isolated vertices to n vertices,
// where each time step adds m arcs from an existing vertex (probability p), rewires m arcs (probability
// q) or adds a vertex with m arcs; heads and new ends are drawn preferentially through a degree order.
// The whole development is written as the time-events file "random.tim" in the network folder.
#pragma once

namespace tulvo {

class Program;

// The prompts of Net > Random Network > Extended Model, then the generator. False on Cancel.
bool AskExtendedRandomNetwork(Program& p);
// False (with a message, nothing made) for parameters outside 1 <= m0 <= n, 1 <= m <= m0, p >= 0,
// q >= 0, p + q <= 1, or when the time-events file cannot be created.
bool GenerateExtendedRandomNetwork(Program& p, int n, int m0, int m, double prob, double q, bool simple);

}  // namespace tulvo
