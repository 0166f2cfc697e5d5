#include "macro/clusteringlines.h"

#include <string>

#include "clustering/dissim.h"
#include "clustering/hiercluster.h"
#include "macro/interpreters.h"
#include "model/prompts.h"
#include "run/program.h"

namespace tulvo {

namespace {

int ClusteringLowByte(int v) { return v & 0xFF; }
bool ClusteringWord(MacroLine& m) { return m.Token() == "TRUE"; }
bool ClusteringMapCluster(MacroLine& m) { return m.Map('S', m.Integer(), m.run.ClusterStart) != 0; }

// The rest of the line up to the "(" of the size at its end, without the blanks around it: a file name that
// holds blanks, dashes or slashes replays whole.
std::string FileOperand(const MacroLine& m) {
  std::string rest = m.RestAfterBlanks(m.line.size());
  // The size in brackets ends the line; with an empty name it is all that is left.
  const size_t size = rest.rfind('(');
  if (size != std::string::npos && (size == 0 || rest[size - 1] == ' ')) rest.resize(size);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.pop_back();
  return rest;
}

}  // namespace

bool MacroDissimilarityNetwork(MacroLine& m) {
  if (!m.MapNetworkOperand() || !ClusteringMapCluster(m)) return false;
  const int measure = ClusteringLowByte(m.Integer());
  m.p.nets.DirectionMode = m.Integer();
  const bool undirected = ClusteringWord(m), includeVertex = ClusteringWord(m), reportMatrix = ClusteringWord(m),
             normalize = ClusteringWord(m);
  const int pp = m.Integer();
  // The row is true: a refusal (a direction beyond 0..2, a measure the routine does not know) shows its
  // reason and the run goes on.
  ComputeDissimilarityNetwork(m.p, measure, undirected, includeVertex, reportMatrix, normalize, pp);
  return true;
}

bool MacroDissimilarityLineValues(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const int measure = ClusteringLowByte(m.Integer());
  m.p.nets.DirectionMode = m.Integer();
  const bool includeVertex = ClusteringWord(m), normalize = ClusteringWord(m);
  const int pp = m.Integer();
  const int makeNew = m.Integer();
  // The row is true, as DISS's.
  ComputeDissimilarityLineValues(m.p, measure, includeVertex, normalize, pp, makeNew);
  return true;
}

bool MacroVectorDissimilarities(MacroLine& m) {
  if (!m.MapNetworkOperand() || !ClusteringMapCluster(m)) return false;
  const int measure = ClusteringLowByte(m.Integer());
  const int makeNew = ClusteringLowByte(m.Integer());
  // The row is true: a refusal (no cluster of vector numbers, a measure outside 7..10, vectors of
  // another size) shows its reason and the run goes on.
  ComputeVectorDissimilarities(m.p, measure, makeNew);
  return true;
}

bool MacroHierarchicalClustering(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const int method = m.Integer();
  double c[4] = {0, 0, 0, 0};
  if (method == kClusterGeneral) {
    for (double& x : c) x = m.Real();
    if (m.p.state.MacroPlaying) {
      static const char* const captions[4] = {"Coefficient alpha1", "Coefficient alpha2", "Coefficient beta",
                                              "Coefficient gamma"};
      for (int k = 0; k < 4; ++k)
        if (!InputRealInRange(m.p.dialogs, captions[k], 0, 1, c[k])) return false;
    }
  }
  const int kind = m.Integer();
  const std::string file = FileOperand(m);
  return RunHierarchicalClustering(m.p, method, file, kind, c[0], c[1], c[2], c[3]);
}

}  // namespace tulvo
