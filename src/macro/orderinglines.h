// The macro lines of the orderings of a network's vertices: seriation, clumping and the
// travelling-salesman order (P lines).
#pragma once

namespace tulvo {

struct MacroLine;

bool MacroSeriationOneMode(MacroLine& m);  // SERIAT1M   network; permutation; [maximum repetitions]
bool MacroSeriationTwoMode(MacroLine& m);  // SERIAT2M   network; permutation; [maximum repetitions]
bool MacroClumpingOneMode(MacroLine& m);   // CLUMPING1M network; permutation
bool MacroClumpingTwoMode(MacroLine& m);   // CLUMPING2M network; permutation
bool MacroTravellingSalesman(MacroLine& m);  // TSP network; permutation; [repetitions, diagonal, additional
                                             // vertices, additional line value, replacement of 0]

}  // namespace tulvo
