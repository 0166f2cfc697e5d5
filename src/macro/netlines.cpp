// N lines: the commands whose result is a network, and those that read, write, name, dispose and
// check networks and project files.
#include <algorithm>
#include <cstdint>

#include "files/netread.h"
#include "files/netwrite.h"
#include "files/project.h"
#include "files/recognize.h"
#include "files/vertexlabels.h"
#include "macro/analysislines.h"
#include "macro/bridgelines.h"
#include "macro/clusteringlines.h"
#include "macro/corelines.h"
#include "macro/infolines.h"
#include "macro/interpreters.h"
#include "macro/netpartlines.h"
#include "macro/pathlines.h"
#include "macro/randomlines.h"
#include "macro/reductionlines.h"
#include "macro/relationlines.h"
#include "macro/shrinklines.h"
#include "macro/structurelines.h"
// Temporal networks.
#include "macro/timelines.h"
#include "macro/transformlines.h"
#include "macro/twomodelines.h"
#include "macro/twonetlines.h"
#include "macro/vectorlines.h"
#include "model/prompts.h"
#include "model/text.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {

// Dereferences the current-network pointer without a test, so a caller must first have had MapHead
// or MapNetworkOperand succeed on the same line.
Network& NetCurrent(MacroLine& m) { return *m.p.nets.CurrentNetwork; }

// Reads no operand number, as the line names a file and not an existing network. The result of
// whichever reader runs becomes the result of the line.
bool ReadNetwork(MacroLine& m) {
  std::string name = m.FileName();
  // A name that is exactly "?" hands the choice of file to the dialog, together with the line's
  // selectors for N, C and V.
  if (name == "?")
    return ReadNetworkWithDialog(m.p, m.Dialog(), m.Selector('N'), m.Selector('C'), m.Selector('V'));
  // The reader takes these two as arguments, but nothing in this function looks at them after the
  // call, so they can stay local.
  uint8_t format = 0;
  int rows = 0;
  return ReadNetworkFile(m.p, name, format, rows, true);
}

// Takes the same "?" convention as ReadNetwork, but gives the dialog the program's own selectors
// instead of three taken from the line.
bool ReadProject(MacroLine& m) {
  std::string name = m.FileName();
  if (name == "?") return ReadProjectWithDialog(m.p, m.Dialog(), m.p.Selectors());
  return ReadProjectFile(m.p, name);
}

// The calls that take pieces off the line run in the order in which the pieces are written:
// network, file name, then the integer code. Each one moves the scan on, so swapping two of them
// would read the wrong text.
bool WriteNetwork(MacroLine& m) {
  if (!m.MapHead('N', m.run.NetworkStart)) return false;
  std::string name = m.FileName();
  int code = m.Integer();
  return WriteNetworkFile(m.p, NetCurrent(m), name, code, true);
}

// As WN, with a cluster operand that stays current; the drawing window draws nothing meanwhile.
bool WriteNetworkWithCluster(MacroLine& m) {
  // The network has to be mapped before anything else, since NetCurrent is used further down
  // without a test.
  if (!m.MapHead('N', m.run.NetworkStart)) return false;
  std::string name = m.FileName();
  // The cluster number is read and mapped in one step. A failure leaves here, before the drawing
  // limit is touched, so nothing has to be put back.
  if (!m.Map('S', m.Integer(), m.run.ClusterStart)) return false;
  int code = m.Integer();
  // A reference, so the assignments below change the program's setting itself, while kept holds a
  // copy of the old value.
  int& limit = m.p.state.MaxVerticesToDraw;
  const int kept = limit;
  // The sign is turned for the length of the write: a limit of 500 becomes -500 here and is 500
  // again afterwards.
  limit = -kept;
  // The result is held in ok instead of being returned at once, so that the limit is put back
  // whether the write reports success or failure.
  const bool ok = WriteNetworkFile(m.p, NetCurrent(m), name, code, true);
  limit = kept;
  return ok;
}

// Maps no operand: the project writer gets the program and the file name, and its result is the
// result of the line.
bool WriteProject(MacroLine& m) { return WriteProjectFile(m.p, m.FileName()); }

// Vertex labels from a network file, on the network or on a new copy; "?" asks for the file.
bool AddLabels(MacroLine& m) {
  // The network must be current before the label routine runs, because the routine is given the
  // program and not a network.
  if (!m.MapNetworkOperand()) return false;
  std::string name = m.FileName();
  // Read before the "?" test, so the number is taken off the line in the same place whether or not
  // a dialog follows.
  const int makeNew = m.Integer();
  if (name == "?") {
    // A dialog that reports false ends the line as failed, before any label is read.
    if (!OpenVertexLabelFileDialog(m.p, m.Dialog())) return false;
    // From here on the chosen file is treated just like a name written on the line.
    name = m.Dialog().fileName;
  }
  return AddVertexLabelsFromFile(m.p, name, makeNew);
}

// Shared body of DN and DN1, which differ in nothing but giveBack. The line fails without
// disposing of anything when the network number can't be mapped.
bool NetDispose(MacroLine& m, bool giveBack) {
  if (!m.MapHead('N', m.run.NetworkStart)) return false;
  DisposeNetwork(m.p, m.p.nets.CurrentNetwork, true, giveBack);
  return true;
}
// The keyword table holds plain functions that take a MacroLine alone, so each value of giveBack
// needs a small function of its own.
bool NetDisposeKeep(MacroLine& m) { return NetDispose(m, false); }
bool NetDisposeGiveBack(MacroLine& m) { return NetDispose(m, true); }

bool NetRename(MacroLine& m) {
  // The mapped number is kept, since it goes into both the new title and the log line. Zero means
  // that the network could not be mapped.
  const int number = m.MapHead('N', m.run.NetworkStart);
  if (!number) return false;
  // Takes the rest of the line instead of one token, so a name may contain blanks.
  std::string raw = m.RestAfterBlanks(300);
  Network& net = NetCurrent(m);
  // Rebuilds the whole title and not just the name: network 3 with 25 vertices and the text
  // Friends becomes "3. Friends (25)". Escapes are resolved for the title.
  net.vsebina = IntToText(number) + ". " + UnescapeLabel(raw) + " (" + IntToText(net.dimen) + ")";
  // The log gets the text as it was written, before unescaping, so that the logged line has the
  // same form as the one read here.
  AppendToLog(m.p, "N " + IntToText(number) + " NETNAME " + raw);
  return true;
}

// The row vertices are the vertices from vertex 1 on that have class 0, up to the first other class.
bool MarkTwoMode(MacroLine& m) {
  // Network first, partition second, as on the line. Both must be mapped before the two
  // dereferences below.
  if (!m.MapNetworkOperand()) return false;
  if (!m.MapPartitionOperand()) return false;
  Network& net = NetCurrent(m);
  const clu1& part = *m.p.Partitions.CurrentPartition;
  // The smaller size bounds the scan, so a partition shorter than the network is not read past its
  // end. With 10 vertices and 6 classes at most 6 are looked at.
  const int limit = std::min(net.dimen, part.dimen);
  // Counts the leading zeros; classes are stored from index 1, hence the + 1 in the loop. Classes
  // 0, 0, 0, 1, 0 give 3, as the later 0 comes after the stop.
  int rows = 0;
  while (rows < limit && part.p[size_t(rows) + 1] == 0) ++rows;
  // Changes the current network in place. If vertex 1 has a class other than 0 the count is 0, the
  // value that MacroTwoModePartition takes to mean a network that is not 2-mode.
  net.dimen2 = rows;
  return true;
}

// False is how this line stops the macro, so a yes to the question gives false, and a no lets the
// run go on.
bool SizeCheck(MacroLine& m) {
  if (!m.MapHead('N', m.run.NetworkStart)) return false;
  const int limit = m.Integer();
  const int n = NetCurrent(m).dimen;
  // The question is put only above the limit: with a limit of 1000, a network of 1000 vertices
  // passes silently and one of 1001 asks.
  if (n > limit && AskYesNo(m.p.dialogs, "Network has " + IntToText(n) + " vertices. Stop macro execution?"))
    return false;
  return true;
}

// In the order in which the keywords are tested.
const KeywordRow kNetworkRows[] = {
    {"RDN", 0, ReadNetwork},
    {"RDTUV", 0, ReadProject},
    {"WN", 0, WriteNetwork},
    {"WNC", 0, WriteNetworkWithCluster},
    {"WRTUV", 0, WriteProject},
    {"ADDLABNET", 0, AddLabels},
    {"DN", 0, NetDisposeKeep},
    {"DN1", 0, NetDisposeGiveBack},
    {"NETNAME", 0, NetRename},
    {"2MODE", 0, MarkTwoMode},
    {"WARN", 0, SizeCheck},
    // The statistics bridges and the tab-delimited matrix (bridgelines.cpp).
    {"WTABNET", 0, MacroWriteTabNetwork},
    {"WRITER", 0, MacroWriteR},
    {"WRITESPSSNET", 0, MacroWriteSpssNetwork},
    // Random network generators.
    {"RNDNS", 0, MacroRandomSimpleByOutDegree},
    {"RNDNF", 0, MacroRandomByOutDegree},
    {"RNDNFS", 0, MacroRandomSimpleByArcCount},
    {"RNDNFF", 0, MacroRandomByArcCount},
    {"ERDREN", 0, MacroBernoulliNetwork},
    {"SMALLWORLD", 0, MacroSmallWorldNetwork},
    {"SCALEF", 0, MacroScaleFreeNetwork},
    {"RNDNP", 0, MacroRandomByPartition},
    {"RNDNPUN", 0, MacroRandomUndirectedByPartition},
    {"RNDNPINOUT", 0, MacroRandomDirectedByPartitions},
    {"BIC", 0, MacroBiComponents},
    {"CORE2MOVER", 0, MacroTwoModeCoreReview},
    // Transforms of one network (transformlines.cpp).
    {"TRAN", 0, MacroTranspose},
    {"DEFAULTLAB", 0, MacroDefaultLabels},
    {"ETOA", 0, MacroEdgesToArcs},
    {"ATOE", 0, MacroArcsToEdges},
    {"SIMPLS", 0, MacroSimplifySum},
    {"SIMPLD", 0, MacroSimplifyNumber},
    {"SIMPLMIN", 0, MacroSimplifyMin},
    {"SIMPLMAX", 0, MacroSimplifyMax},
    {"SIMPLSINGLE", 0, MacroSimplifySingle},
    {"DLOOPS", 0, MacroDeleteLoops},
    {"BATOE", 5, MacroBidirectedToEdges},
    {"BATOA", 5, MacroBidirectedToOneArc},
    {"REMEDG", 0, MacroRemoveEdges},
    {"REMARC", 0, MacroRemoveArcs},
    {"REMUPPER", 0, MacroRemoveUpper},
    {"REMLOWER", 0, MacroRemoveLower},
    {"SORTLINE", 0, MacroSortAroundVertices},
    {"SORTLINEASC", 0, MacroSortAscending},
    {"SORTLINEDESC", 0, MacroSortDescending},
    {"TRAN2M", 0, MacroTransposeTwoMode},
    {"VALTOLAB", 0, MacroValuesToLabels},
    {"ADDSIBL", 7, MacroSiblingEdges},
    {"ADDSS", 0, MacroSourceAndSink},
    {"NCOPY", 0, MacroAddVertices},
    {"MULLINVAL", 0, MacroMultiplyValues},
    {"ADDLINVAL", 0, MacroAddToValues},
    {"MINCONSTLINVAL", 0, MacroMinConstant},
    {"MAXCONSTLINVAL", 0, MacroMaxConstant},
    {"POWERLINVAL", 0, MacroPowerValues},
    {"ABSLINVAL", 0, MacroAbsValues},
    {"ABSSQRTLINVAL", 0, MacroSqrtAbsValues},
    {"TRUNCLINVAL", 0, MacroTruncateValues},
    {"EXPLINVAL", 0, MacroExpValues},
    {"LNLINVAL", 0, MacroLnValues},
    {"NORSUMLINVAL", 0, MacroNormalizeSum},
    {"NORMAXLINVAL", 0, MacroNormalizeMax},
    {"REMLINL", 0, MacroRemoveBelow},
    {"REMLINH", 0, MacroRemoveAbove},
    {"REMLININT", 0, MacroRemoveWithin},
    {"REMLINVALVERT", 0, MacroKeepExtremeLines},
    // Paths, flows, the critical path, geodesics and the diameter.
    {"SHP1N", 0, MacroShortestPath1N},
    {"SHP1C", 0, MacroShortestPath1C},
    {"SHPLN", 0, MacroShortestPathLN},
    {"SHPLC", 0, MacroShortestPathLC},
    {"SHPA1N", 0, MacroAllShortestPaths1N},
    {"SHPA1C", 0, MacroAllShortestPaths1C},
    {"SHPALN", 0, MacroAllShortestPathsLN},
    {"SHPALC", 0, MacroAllShortestPathsLC},
    {"MAXF1N", 0, MacroMaximumFlow1N},
    {"MAXF1C", 0, MacroMaximumFlow1C},
    {"MAXFLN", 0, MacroMaximumFlowLN},
    {"MAXFLC", 0, MacroMaximumFlowLC},
    {"MAFL", 4, MacroFlowsInCluster},
    {"CPM", 0, MacroCriticalPath},
    {"GEODES", 0, MacroGeodesics},
    {"DIAMETER", 0, MacroDiameter},
    {"INFONET", 7, MacroNetworkInfo},
    {"INFOMULNET", 10, MacroMultipleRelations},
    {"NETINDICES", 0, MacroNetworkIndices},
    {"INFOLINES", 0, MacroLineValuesInfo},
    {"RECODEN", 0, MacroRecodeLineValues},
    // Networks changed or made from vectors (vectorlines.cpp).
    {"PUTCOORD", 0, MacroPutCoordinate},
    {"PUTLOOPS", 8, MacroPutLoops},
    {"VECNET", 6, MacroVectorTimesNetwork},
    {"VEC2MNET", 8, MacroVectorTimesTwoMode},
    {"NETVECT", 0, MacroLineValuesFromVectors},
    {"REMLINCLUV", 10, MacroRemoveInsideByVector},
    {"VEC2MROW", 0, MacroTwoModeRow},
    {"VEC2MCOL", 0, MacroTwoModeCol},
    // Networks by partitions, clusters, hierarchies and permutations (shrinklines.cpp).
    {"SHR", 0, MacroShrinkByPartition},
    {"SHRH", 0, MacroShrinkByHierarchy},
    {"EXT", 0, MacroExtractByPartition},
    {"EXT2M", 0, MacroExtractTwoMode},
    {"REMVERT", 0, MacroRemoveVertices},
    {"EXTS", 0, MacroExtractByCluster},
    {"IDENT", 0, MacroIdentify},
    {"REMLINCLU", 0, MacroRemoveInsideClusters},
    {"REMBETWCLU", 0, MacroRemoveBetweenClusters},
    {"REMBTW2CLUE", 0, MacroRemoveEdgesBetweenTwo},
    {"REMBTW2CLUA", 0, MacroRemoveArcsBetweenTwo},
    {"ETOAINC", 0, MacroDirectIncreasing},
    {"ETOADEC", 0, MacroDirectDecreasing},
    {"REOR", 0, MacroReorderNetwork},
    {"VERTCLUST", 0, MacroArcsVertexToCluster},
    {"CLUSTVERT", 0, MacroArcsClusterToVertex},
    {"PART2MODE", 0, MacroTwoModeFromPartition},
    {"PART2MODENET", 0, MacroTwoModeFromPartitionNet},
    // The triadic census and the ring counts (structurelines.cpp).
    {"TRIADS", 0, MacroTriadicCensus},
    {"RINGS3", 0, MacroThreeRings},
    {"RINGS4", 0, MacroFourRings},
    // Affiliation networks, normalisation and multiplication (twomodelines.cpp).
    {"AFFILMRN", 0, MacroAffiliationRelations},
    {"AFFILMULT", 0, MacroAffiliationProduct},
    {"AFFIL", 0, MacroAffiliation},
    {"1MODE2MODE", 0, MacroOneModeToTwoMode},
    {"2MODE1MODESIMPLE", 0, MacroTwoModeColsZero},
    {"2MODE1MODE", 0, MacroTwoModeToOneMode},
    {"NORM12", 0, MacroNormalizeOneMode},
    {"MULTIPLYNET", 0, MacroMultiplyNetworks},
    // Multiple-relation networks (relationlines.cpp).
    {"MULTEXTR", 0, MacroExtractRelations},
    {"CANONREL", 0, MacroCanonicalRelations},
    {"LINVALTORELNUM", 0, MacroValuesToRelations},
    {"RELNUMTOLINVAL", 0, MacroRelationsToValues},
    {"CHRELNUMLAB", 0, MacroChangeRelations},
    {"PARTTOMRN", 0, MacroPartitionToRelations},
    {"MRNTO3MODE", 0, MacroRelationsToThreeMode},
    // Dissimilarities (clusteringlines.cpp).
    {"DISS", 0, MacroDissimilarityNetwork},
    {"DISSIMLINE", 0, MacroDissimilarityLineValues},
    {"DISSVEC", 0, MacroVectorDissimilarities},
    // Temporal networks: time-events files, networks in time, time intervals, extended model (timelines.cpp).
    {"RDTIM", 0, MacroReadTimeEvents},
    {"WTIM", 0, MacroWriteTimeEvents},
    {"ADDTIMEINT", 0, MacroTimeIntervals},
    {"EXTRND", 0, MacroExtendedRandom},
    {"EXTRNDS", 0, MacroExtendedRandomSimple},
    {"TIME", 4, MacroNetworksInTime},
    // Operations on two networks and coordinates from a shrunk network (twonetlines.cpp).
    {"FUSE", 0, MacroUniteLines},
    {"ADDNET", 0, MacroUniteVertices},
    {"INTERSECT", 0, MacroIntersect},
    {"DIFFERENCE", 0, MacroDifference},
    {"CROSSINTERSECT", 0, MacroCrossIntersect},
    {"CROSSDIFFERENCE", 0, MacroCrossDifference},
    {"ADDEXP", 0, MacroExtendedNetwork},
    {"SHRCOORC", 0, MacroShrinkCoordinatesC},
    {"SHRCOORH", 0, MacroShrinkCoordinatesH},
    // Reductions, their expansion and networks from hierarchies (reductionlines.cpp).
    {"RED", 0, MacroReduceToHierarchy},
    {"REDB", 0, MacroReduceSubdivisions},
    {"FLOWRED", 0, MacroReduceFlowGraph},
    {"INVRED", 0, MacroExpandReduction},
    {"MCCABE", 0, MacroReduceMcCabe},
    {"DEGRED", 0, MacroReduceByDegree},
    {"DEGREDCLS", 0, MacroReduceByDegreeInCluster},
    {"HIERNET", 0, MacroHierarchyNetwork},
    {"HIERNETUL", 0, MacroHierarchyNetworkLabels},
};

}  // namespace

// Entry point for the N lines. It adds nothing but the table: the shared interpreter matches the
// line against the rows and calls the function of the row found. A new command therefore needs a
// row there and a function that takes a MacroLine and returns bool.
bool InterpretNetworkCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, kNetworkRows);
}

}  // namespace tulvo
