// The macro lines of the centralities and vertex indices: betweenness, closeness, influence domains,
// structural holes, hubs and authorities, important vertices, harmonic function, centers, diffusion and
// clustering coefficients. Each reads its operands, maps the object numbers and calls the routine the
// menu command calls, which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// V lines.
bool MacroBetweenness(MacroLine& m);             // BETWEEN    network
bool MacroCloseness(MacroLine& m);               // CLOSE      network; direction
bool MacroCenters(MacroLine& m);                 // CENTERS    network; start mode; passing mode ("w" weighted)
bool MacroHarmonicFunction(MacroLine& m);        // HARMFUNC   network; vector; permutation; partition; direction;
                                                 //            once (TRUE or other); old values (TRUE or other)
bool MacroStructuralHoles(MacroLine& m);         // STRHOLES   network
bool MacroClusteringCoefficients(MacroLine& m);  // CLUSTCOEFF network
bool MacroClusteringCoefficients2(MacroLine& m); // CLUSTC2    network
// C lines.
bool MacroInfluenceDomains(MacroLine& m);        // INFLDOM    network; maximal distance; direction
bool MacroHubsAuthorities(MacroLine& m);         // HUBSAUTH   network; hubs; authorities
bool MacroImportantVertices(MacroLine& m);       // IMPVERT    network; first mode; second mode
bool MacroDiffusionPartition(MacroLine& m);      // DIFFUS     network; vector (thresholds); cluster (seed)

}  // namespace tulvo
