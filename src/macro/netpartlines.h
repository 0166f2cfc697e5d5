// The macro lines of the partitions and permutations computed from a network: refinement, influence,
// bow-tie, layers refinement, colourings and the core + degree numbering.
#pragma once

namespace tulvo {

struct MacroLine;

// C lines.
bool MacroLabelsPartition(MacroLine& m);    // NAMEC     network
bool MacroShapesPartition(MacroLine& m);    // SHAPEC    network
bool MacroTwoModePartition(MacroLine& m);   // TWOMODEC  network
bool MacroRefinePartition(MacroLine& m);    // REFINE    partition; network; [direction]
bool MacroInfluencePartition(MacroLine& m); // INFLUENCE network; partition; [direction]
bool MacroGreedyPartition(MacroLine& m);    // GREEDY    network; partition; [direction, depth]
bool MacroBowTiePartition(MacroLine& m);    // BOWTIE    network
bool MacroRefineLayers(MacroLine& m);       // REFLAY    partition; network
bool MacroColoring(MacroLine& m);           // COLORN    network; permutation
bool MacroCompleteColoring(MacroLine& m);   // COLORE    network; permutation; partition
// P lines.
bool MacroCoreDegreeNumbering(MacroLine& m);  // NUMBCD network
bool MacroREnumeration(MacroLine& m);          // RENUM   network; permutation; [steps]
bool MacroREnumerationWeighted(MacroLine& m);  // RENUMW  network; permutation; [steps]
// N lines.
bool MacroIdentify(MacroLine& m);              // IDENT   network; partition
// C lines: genealogical layers and p-cliques.
bool MacroGenealogyLayers(MacroLine& m);     // GENLAYER   network
bool MacroGenerationalLayers(MacroLine& m);  // GENERATION network
bool MacroPCliques(MacroLine& m);            // PCLIQUES   network; strong/weak; proportion

}  // namespace tulvo
