// C lines: the commands whose result is a partition, and those that read, write and dispose partitions.
#include <string>

#include "macro/analysislines.h"
#include "macro/balancelines.h"
#include "macro/bridgelines.h"
#include "macro/centralitylines.h"
#include "macro/clusterpartlines.h"
#include "macro/constraintlines.h"
#include "macro/corelines.h"
#include "macro/infolines.h"
#include "macro/interpreters.h"
#include "macro/netpartlines.h"
#include "macro/partitionlines.h"
#include "macro/pathlines.h"
#include "macro/reductionlines.h"
#include "model/logline.h"
#include "macro/structurelines.h"
#include "macro/twonetlines.h"
#include "macro/vecpartlines.h"
#include "model/partfile.h"
#include "model/hierarchy.h"
#include "model/partition.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool ReadPartition(MacroLine& m) {
  std::string name = m.FileName();
  if (name == "?") return ReadPartitionWithDialog(m.p, m.Dialog(), m.Selector('C'));
  PartitionLists& l = m.p.Partitions;
  return ReadPartitionFile(m.p, l.PartitionList, name, l.CurrentPartition, true, true);
}

bool WritePartition(MacroLine& m) {
  if (!m.MapHead('C', m.run.PartitionStart)) return false;
  return WritePartitionFile(m.p, *m.p.Partitions.CurrentPartition, m.FileName(), true, true);
}

bool PartDispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('C', m.run.PartitionStart)) return false;
  PartitionLists& l = m.p.Partitions;
  DisposePartition(m.p, l.PartitionList, l.CurrentPartition, kPartitionKind, true, giveBack);
  return true;
}
bool PartDisposeKeep(MacroLine& m) { return PartDispose(m, false); }
bool PartDisposeGiveBack(MacroLine& m) { return PartDispose(m, true); }

// PUT: one vertex's class, as the partition editor and the class clicks of the drawing window set it;
// the line is logged again as it came. A vertex outside the partition fails the line.
bool PutClass(MacroLine& m) {
  if (!m.MapHead('C', m.run.PartitionStart)) return false;
  clu1& c = *m.p.Partitions.CurrentPartition;
  const int v = m.Integer();
  const int value = MacroInteger(m.SignedToken());
  if (v < 1 || v > c.dimen) {
    m.p.dialogs.Information("Vertex " + std::to_string(v) + " is not in the partition: " + m.line);
    return false;
  }
  c.p[size_t(v)] = value;
  AppendToLog(m.p, m.line);
  return true;
}

// CLUNAME: the title from the rest of the line, its references decoded; the line is logged as it came.
bool PartRename(MacroLine& m) {
  const int number = m.MapHead('C', m.run.PartitionStart);
  if (number == 0) return false;
  clu1& c = *m.p.Partitions.CurrentPartition;
  const std::string raw = m.RestAfterBlanks(300);
  c.vsebina = IntToText(number) + ". " + UnescapeLabel(raw) + " (" + IntToText(c.dimen) + ")";
  AppendToLog(m.p, "C " + IntToText(c.oznaka_tabele) + " CLUNAME " + raw);
  return true;
}

bool PartitionFromHierarchy(MacroLine& m) {
  if (m.Map('H', m.Integer(), m.run.HierarchyStart) == 0) return false;
  MakePartitionFromHierarchy(m.p);
  return true;
}

// In the order in which the keywords are tested.
const KeywordRow kPartitionRows[] = {
    {"RDC", 0, ReadPartition},
    {"WC", 0, WritePartition},
    {"WDEFL", 0, MacroWriteVerticesAsLabels},
    // The tab-delimited table of partitions and vectors (bridgelines.cpp).
    {"WTABCLUVEC", 0, MacroWriteTabPartitionsVectors},
    {"DC", 0, PartDisposeKeep},
    {"DC1", 0, PartDisposeGiveBack},
    {"DEGC", 0, MacroDegreePartition},
    {"INFLDOM", 0, MacroInfluenceDomains},
    {"DEGCOL", 0, MacroNeighbourColours},
    {"DEFAULTVERTPART", 0, MacroDefaultLabelsPartition},
    {"COMP", 0, MacroComponents},
    {"COMPPER", 0, MacroPeriodicComponents},
    {"CORE", 0, MacroCorePartition},
    {"VALCORET", 0, MacroValuedCoresByVector},
    {"VALCORES", 0, MacroValuedCoresByStep},
    {"CORE2M", 0, MacroTwoModeCores},
    {"CORE2MS", 0, MacroTwoModeValuedCores},
    {"DEP", 0, MacroDepthPartition},
    {"HUBSAUTH", 0, MacroHubsAuthorities},
    {"IMPVERT", 0, MacroImportantVertices},
    {"DIFFUS", 0, MacroDiffusionPartition},
    {"ISLANDSLW", 9, MacroLineIslands},
    {"ISLANDSVW", 9, MacroVertexIslands},
    {"NEIG", 0, MacroKNeighbours},
    {"NEIS", 0, MacroKNeighboursOfCluster},
    {"INFOCLU", 7, MacroPartitionInfo},
    // Commands on partitions and permutations.
    {"BIN", 0, MacroBinarize},
    {"FUSECL", 0, MacroFuseClusters},
    {"EXTP", 0, MacroExtractPartition},
    {"ADDP", 0, MacroAddPartitions},
    {"MINP", 0, MacroMinPartitions},
    {"MAXP", 0, MacroMaxPartitions},
    {"COVERWITHP", 0, MacroCoverPartition},
    {"MERGEP", 0, MacroMergePartitions},
    {"FUSEP", 0, MacroFusePartitions},
    {"INTERSECTP", 0, MacroIntersectPartitions},
    {"EXPPEXT", 0, MacroInsertPartition},
    {"EXPP", 0, MacroExpandPartition},
    {"NULLC", 0, MacroNullPartition},
    {"CONSTANTC", 0, MacroConstantPartition},
    {"RANDOMC2M", 0, MacroRandomTwoModePartition},
    {"RANDOMC", 0, MacroRandomPartition},
    {"PUT", 0, PutClass},
    {"CAN", 0, MacroCanonicalPartition},
    {"CANDECR", 0, MacroCanonicalByFrequencies},
    {"REORPART", 0, MacroReorderPartition},
    {"HIEPAR", 0, PartitionFromHierarchy},
    {"MAKEPERMPAR", 0, MacroPartitionFromPermutation},
    {"FUNCCOMPPARTPERM", 0, MacroComposePartitionPermutation},
    {"FUNCCOMPPERMPART", 0, MacroComposePermutationPartition},
    {"FUNCCOMPPARTPART", 0, MacroComposePartitionPartition},
    {"FUNCCOMPPERMPERM", 0, MacroComposePermutations},
    // Comparison of two partitions, partitions from vectors, counts by clusters (vecpartlines.cpp).
    {"INFO2CLU", 8, MacroComparePartitions},
    {"MAKEVECPAR", 0, MacroPartitionFromVector},
    {"MAKEVECPARSTEP", 0, MacroPartitionByStep},
    {"MAKETRUNCPAR", 0, MacroPartitionByTruncating},
    {"INFPARVEC", 0, MacroCountMinMaxVector},
    {"INFPAR", 0, MacroCountByClusters},
    {"CLUNAME", 0, PartRename},
    // Brokerage roles (structurelines.cpp).
    {"BROKERAGE", 0, MacroBrokerageRoles},
    // Partitions computed from a network (netpartlines.cpp).
    {"NAMEC", 0, MacroLabelsPartition},
    {"SHAPEC", 0, MacroShapesPartition},
    {"TWOMODEC", 0, MacroTwoModePartition},
    {"REFINE", 0, MacroRefinePartition},
    {"INFLUENCE", 0, MacroInfluencePartition},
    {"GREEDY", 0, MacroGreedyPartition},
    {"BOWTIE", 0, MacroBowTiePartition},
    {"REFLAY", 0, MacroRefineLayers},
    {"COLORN", 0, MacroColoring},
    {"COLORE", 0, MacroCompleteColoring},
    // Genealogical layers and p-cliques (netpartlines.cpp).
    {"GENLAYER", 0, MacroGenealogyLayers},
    {"GENERATION", 0, MacroGenerationalLayers},
    {"PCLIQUES", 0, MacroPCliques},
    // Fragment search (twonetlines.cpp).
    {"FRAGSL", 0, MacroFragmentsSubLabeled},
    {"FRAGSNL", 0, MacroFragmentsSub},
    {"FRAGNSL", 0, MacroFragmentsInducedLabeled},
    {"FRAGNSNL", 0, MacroFragmentsInduced},
    // Signed-graph balance (balancelines.cpp): every keyword that begins with BALANCE.
    {"BALANCE", 7, MacroBalance},
    // Partitions from clusters and the leader partition (clusterpartlines.cpp).
    {"MPAR", 0, MacroPartitionFromCluster},
    {"BINCLS", 0, MacroBinarizeByCluster},
    {"LEADERC", 0, MacroLeaderPartition},
    // Random Petri-net execution (reductionlines.cpp).
    {"PETRI", 0, MacroPetriRandom},
    // Clustering with a relational constraint and the cuts of its tree (constraintlines.cpp).
    {"RELCONSTRAINT", 0, MacroRelationalConstraint},
    {"CRCTHRES", 0, MacroCutTreeByThreshold},
    {"CRCNUM", 0, MacroCutTreeBySize},
};

}  // namespace

bool InterpretPartitionCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, kPartitionRows);
}

}  // namespace tulvo
