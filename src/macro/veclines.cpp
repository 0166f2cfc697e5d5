// V lines: the commands whose result is a vector, and those that read, write and dispose vectors.
#include "macro/centralitylines.h"
#include "macro/infolines.h"
#include "macro/interpreters.h"
#include "macro/pathlines.h"
#include "macro/structurelines.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool ReadVector(MacroLine& m) {
  std::string name = m.FileName();
  if (name == "?") return ReadVectorWithDialog(m.p, m.Dialog(), m.Selector('V'));
  VectorLists& l = m.p.Vectors;
  return ReadVectorFile(m.p, l.VectorList, name, l.CurrentVector, true);
}

// The mode is the number of rows: 0 one vector, more the vectors that the current cluster selects.
bool WriteVector(MacroLine& m) {
  if (!m.MapHead('V', m.run.VectorStart)) return false;
  std::string name = m.FileName();
  int rows = m.Integer();
  return WriteVectorFile(m.p, *m.p.Vectors.CurrentVector, name, rows, true);
}

bool Dispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('V', m.run.VectorStart)) return false;
  VectorLists& l = m.p.Vectors;
  DisposeVector(m.p, l.VectorList, l.CurrentVector, true, giveBack);
  return true;
}
bool DisposeKeep(MacroLine& m) { return Dispose(m, false); }
bool DisposeGiveBack(MacroLine& m) { return Dispose(m, true); }

// In the order in which the keywords are tested.
const KeywordRow kVectorRows[] = {
    {"RDV", 0, ReadVector},
    {"WV", 0, WriteVector},
    {"DV", 0, DisposeKeep},
    {"DV1", 0, DisposeGiveBack},
    {"BETWEEN", 0, MacroBetweenness},
    {"CLOSE", 0, MacroCloseness},
    {"CENTERS", 0, MacroCenters},
    {"HARMFUNC", 0, MacroHarmonicFunction},
    {"STRHOLES", 0, MacroStructuralHoles},
    {"CLUSTCOEFF", 0, MacroClusteringCoefficients},
    {"CLUSTC2", 0, MacroClusteringCoefficients2},
    {"NEIS", 0, MacroKNeighbourVectorsOfCluster},
    {"DISTRDISTCLS", 0, MacroDistancesFromCluster},
    {"DISTRDISTALL", 0, MacroDistancesFromAll},
    {"INFOVEC", 7, MacroVectorInfo},
    // Genetic structure and citation weights (structurelines.cpp).
    {"GENETIC", 0, MacroGeneticStructure},
    {"CITSPC", 0, MacroCitationSPC},
    {"CITSPLC", 0, MacroCitationSPLC},
    {"CITSPNP", 0, MacroCitationSPNP},
};

}  // namespace

bool InterpretVectorCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, kVectorRows);
}

}  // namespace tulvo
