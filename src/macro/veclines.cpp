// V lines: the commands whose result is a vector, and those that read, write and dispose vectors.
#include "macro/bridgelines.h"
#include "macro/centralitylines.h"
#include "macro/corelines.h"
#include "macro/infolines.h"
#include "macro/interpreters.h"
#include "macro/pathlines.h"
#include "macro/vectorlines.h"
#include "macro/structurelines.h"
#include "macro/vecpartlines.h"
#include "model/logline.h"
#include "model/text.h"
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
  // Rows of the vectors of a cluster: the cluster the line names before the size in parentheses (lines
  // without it take the current cluster).
  size_t at = size_t(m.pos > 0 ? m.pos - 1 : 0);
  while (at < m.line.size() && m.line[at] == ' ') ++at;
  if (rows > 0 && at < m.line.size() && m.line[at] >= '0' && m.line[at] <= '9' && !m.Map('S', m.Integer(), m.run.ClusterStart))
    return false;
  return WriteVectorFile(m.p, *m.p.Vectors.CurrentVector, name, rows, true);
}

bool VecDispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('V', m.run.VectorStart)) return false;
  VectorLists& l = m.p.Vectors;
  DisposeVector(m.p, l.VectorList, l.CurrentVector, true, giveBack);
  return true;
}
bool VecDisposeKeep(MacroLine& m) { return VecDispose(m, false); }
bool VecDisposeGiveBack(MacroLine& m) { return VecDispose(m, true); }

// PUT: one element, as the vector editor sets it; logged again as it came. An index outside the vector
// is refused.
bool PutValue(MacroLine& m) {
  if (!m.MapHead('V', m.run.VectorStart)) return false;
  vec& v = *m.p.Vectors.CurrentVector;
  const int i = m.Integer();
  const double x = MacroReal(m.SignedToken());
  if (i < 1 || i > v.dimen) {
    m.p.dialogs.Information("Vertex " + IntToText(i) + " is not in the vector: " + m.line);
    return false;
  }
  v.p[size_t(i)] = x;
  AppendToLog(m.p, m.line);
  return true;
}

bool VecRename(MacroLine& m) {
  const int number = m.MapHead('V', m.run.VectorStart);
  if (number == 0) return false;
  vec& v = *m.p.Vectors.CurrentVector;
  const std::string raw = m.RestAfterBlanks(300);
  v.vsebina = IntToText(number) + ". " + UnescapeLabel(raw) + " (" + IntToText(v.dimen) + ")";
  AppendToLog(m.p, "V " + IntToText(v.oznaka_tabele) + " VECNAME " + raw);
  return true;
}

// In the order in which the keywords are tested.
const KeywordRow kVectorRows[] = {
    {"RDV", 0, ReadVector},
    {"WV", 0, WriteVector},
    {"DV", 0, VecDisposeKeep},
    {"DV1", 0, VecDisposeGiveBack},
    {"PUT", 0, PutValue},
    {"VECNAME", 0, VecRename},
    // The tab-delimited table and the SPSS bridge (bridgelines.cpp).
    {"WTABCLUVEC", 0, MacroWriteTabPartitionsVectors},
    {"WRITESPSSVECPAR", 0, MacroWriteSpssVecPar},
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
    {"PCORE", 0, MacroPCores},
    {"CORE2MBORDER", 0, MacroTwoModeCoreBorder},
    {"INFOVEC", 7, MacroVectorInfo},
    // Vector transforms, two-vector operations, constants, statistics, conversions and vertex values
    // from networks (vectorlines.cpp).
    {"VECSUM", 0, MacroSumNeighbours},
    {"VECMIN", 0, MacroMinNeighbours},
    {"VECMAX", 0, MacroMaxNeighbours},
    {"LINESUM", 0, MacroSumLineValues},
    {"LINEMIN", 0, MacroMinLineValues},
    {"LINEMAX", 0, MacroMaxLineValues},
    {"GETLOOPS", 0, MacroGetLoops},
    {"GETCOORD", 0, MacroGetCoordinate},
    {"GETALLCOORD", 0, MacroGetAllCoordinates},
    {"NETVEC", 0, MacroNetworkTimesVector},
    {"INFO2VEC", 0, MacroCorrelation},
    {"MUL1VEC", 0, MacroMultiplyVector},
    {"ADDCONSTVEC", 0, MacroAddConstantVector},
    {"POWER1VEC", 0, MacroPowerVector},
    {"ABS1VEC", 0, MacroAbsoluteVector},
    {"INV1VEC", 0, MacroInverseVector},
    {"EXP1VEC", 0, MacroExpVector},
    {"LN1VEC", 0, MacroLnVector},
    {"SQRT1VEC", 0, MacroSqrtVector},
    {"TRUNC1VEC", 0, MacroTruncateVector},
    {"NORSUM1VEC", 0, MacroNormalizeSumVector},
    {"NORMAX1VEC", 0, MacroNormalizeMaxVector},
    {"STAND1VEC", 0, MacroStandardizeVector},
    {"REORVECT", 0, MacroReorderVector},
    {"ADDV", 0, MacroAddVectors},
    {"SUBV", 0, MacroSubtractVectors},
    {"MULV", 0, MacroMultiplyVectors},
    {"DIVV", 0, MacroDivideVectors},
    {"MINV", 0, MacroMinVectors},
    {"MAXV", 0, MacroMaxVectors},
    {"FUSEV", 0, MacroFuseVectors},
    {"LINREG", 0, MacroRegression},
    {"CARTPOL", 7, MacroCartesianToPolar},
    {"POLCART", 7, MacroPolarToCartesian},
    {"IDVEC", 0, MacroIdentityVector},
    {"CONSTANTVEC", 0, MacroConstantVector},
    // Vectors with partitions and permutations (vecpartlines.cpp).
    {"SHRV", 0, MacroShrinkVector},
    {"EXTV", 0, MacroExtractSubvector},
    {"MVEC", 0, MacroVectorFromPartition},
    {"MAKEPERMVEC", 0, MacroVectorFromPermutation},
    {"FUNCCOMPPARTVECT", 0, MacroComposePartitionVector},
    {"FUNCCOMPPERMVECT", 0, MacroComposePermutationVector},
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
