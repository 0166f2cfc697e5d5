// Structural holes: how much the contacts of every vertex are tied to one another, from the line values
// as tie strengths (proportional strengths, dyadic constraints and aggregate constraints).
#pragma once

namespace tulvo {

class Program;

// STRHOLES on the current network, which stays as it was: a network of proportional strengths, a
// network of dyadic constraints (the current network at the end) and a new current vector of aggregate
// constraints. A vertex without lines gets constraint 1; a vertex whose tie strengths sum to 0 has no
// proportional strengths (999999998 on its arcs and as its constraint).
void ComputeStructuralHoles(Program& p);

}  // namespace tulvo
