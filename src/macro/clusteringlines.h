// The macro lines of dissimilarities and hierarchical clustering: one routine per keyword for the rows of
// the N and H interpreters' tables. Each reads its operands, maps the object numbers and calls the
// routine that the menu command calls, which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// N lines.
bool MacroDissimilarityNetwork(MacroLine& m);     // DISS network; cluster; [measure direction 4 words p]
bool MacroDissimilarityLineValues(MacroLine& m);  // DISSIMLINE network; [measure direction 2 words p new]
bool MacroVectorDissimilarities(MacroLine& m);    // DISSVEC network; cluster; [measure,new]
// H lines.
bool MacroHierarchicalClustering(MacroLine& m);   // HIERCL network; method; [4 reals]; kind; file name
}  // namespace tulvo
