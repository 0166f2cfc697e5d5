/*
 * Each cut first works out a map from old to new vertex numbers, with 0 for a vertex that goes,
 * and leaves the result to Cut, which fills a new network or compacts the old one. The 2-mode and
 * reordering commands renumber line by line into a network of their own, and the arc command works
 * on a copy. Numbers, sizes and classes of the source are read before the result replaces it.
 * Titles and macro lines come last, since they carry the number and size of the result.
 */
#include "transform/extract.h"

#include "model/cluster.h"
#include "model/intlist.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

std::string Size(int n) { return " (" + IntToText(n) + ")"; }
const char* Flag(bool makeNew) { return makeNew ? "1" : "0"; }

// The new partition of the kept vertices' classes, in increasing old number.
kazclu KeptClasses(Program& p, const std::vector<int>& classes, const std::vector<int>& map, int n, int m) {
  PartitionLists& L = p.Partitions;
  kazclu made = NewPartition(p, L.PartitionList, L.CurrentPartition, m, true);
  // With classes 5, 7, 9 and the map 1, 0, 2 the new partition holds 5, 9. Vertices count from 1,
  // so entry 0 of both vectors is left alone.
  for (int v = 1; v <= n; ++v)
    if (map[size_t(v)]) made->p[size_t(map[size_t(v)])] = classes[size_t(v)];
  return made;
}

// The subnetwork of the mapped vertices: a new network (shared records) or the current one compacted.
void Cut(Program& p, Network*& slot, const std::vector<int>& map, int m, bool makeNew) {
  // This binds to the network itself and not to the slot, so it still means the source after the
  // slot has been pointed at the copy.
  const Network& src = *slot;
  const int rows = SubnetworkRows(src, map);
  if (makeNew) {
    Network* made = nullptr;
    CopyInducedSubnetwork(p.nets, src, made, m, rows, map, true);
    slot = made;
  } else {
    // The compacting call is handed no network, so the slot's network is made current around it
    // and the former current one put back. When the slot is the current-network variable itself,
    // the exchange is a no-op.
    Network* kept = p.nets.CurrentNetwork;
    p.nets.CurrentNetwork = slot;
    CompactNetworkByVertexMap(p.nets, map, m, rows);
    p.nets.CurrentNetwork = kept;
  }
}

}  // namespace

bool ExtractSubnetwork(Program& p, Network*& slot, kazclu& partition, const std::string& list, bool makeNew) {
  const Network& src = *slot;
  // Classes are looked up by vertex number, so the partition must have exactly one entry per
  // vertex. A null partition gets the same warning, before any report is begun.
  if (!partition || partition->dimen != src.dimen) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return false;
  }
  BeginReport(p, "Extracting Subnetwork according to Partition");
  const int n = src.dimen, m0 = src.oznaka_tabele, c = partition->oznaka_tabele;
  int m = 0;
  // With classes 2, 5, 3 and the list [2-3] the map is 1, 0, 2 and m becomes 2.
  const std::vector<int> map = MapVerticesByClassRange(partition->p, n, list, m);
  // A copy, because `partition` may be the very variable that NewPartition is handed in
  // KeptClasses; the old classes must still be readable then.
  const std::vector<int> classes = partition->p;
  Cut(p, slot, map, m, makeNew);
  // The slot is read again here, since with makeNew it now holds another network than `src`.
  Network& net = *slot;
  net.vsebina = IntToText(net.oznaka_tabele) + ". Extracting N" + IntToText(m0) + " according to C" + IntToText(c) +
                " " + list + Size(net.dimen);
  AppendToLog(p, "N " + IntToText(net.oznaka_tabele) + " EXT " + IntToText(m0) + " " + IntToText(c) + " " + list +
                     " " + Flag(makeNew) + Size(net.dimen));
  kazclu made = KeptClasses(p, classes, map, n, m);
  made->vsebina = IntToText(made->oznaka_tabele) + ". Extracting from C" + IntToText(c) +
                  " vertices determined by C" + IntToText(c) + " " + list + Size(m);
  // The parameter is a reference, so the caller goes on with the partition that matches the cut
  // network.
  partition = made;
  EndReport(p);
  return true;
}

bool ExtractSubnetworkByCluster(Program& p, Network*& slot, bool makeNew) {
  const skupina* cluster = p.Clusters.CurrentCluster;
  // Without a cluster this returns silently, and before BeginReport, so there is no block to
  // close.
  if (!cluster) return false;
  BeginReport(p, "Extracting Subnetwork according to Cluster");
  const Network& src = *slot;
  const int n = src.dimen, m0 = src.oznaka_tabele;
  const std::vector<int32_t> members = CircularMembers(cluster->k);
  // First used as marks and only later as numbers, so a member that occurs twice still counts
  // once.
  std::vector<int> map(size_t(n) + 1, 0);
  bool ok = true;
  for (int v : members) {
    if (v >= 1 && v <= n)
      map[size_t(v)] = 1;
    else
      ok = false;
  }
  // One member outside 1..n refuses the whole cluster. The network is untouched up to here, but
  // the report block is open and has to be closed.
  if (!ok) {
    EndReport(p);
    return false;
  }
  // Numbers are given in a second pass because members come in the cluster's order, while new
  // numbers must rise with the old ones: members 5, 2 give vertex 2 the number 1 and vertex 5 the
  // number 2.
  int m = 0;
  for (int v = 1; v <= n; ++v)
    if (map[size_t(v)]) map[size_t(v)] = ++m;
  Cut(p, slot, map, m, makeNew);
  Network& net = *slot;
  const std::string s = IntToText(cluster->oznaka_tabele);
  net.vsebina = IntToText(net.oznaka_tabele) + ". Extracting N" + IntToText(m0) + " according to Cluster" + s +
                Size(net.dimen);
  AppendToLog(p, "N " + IntToText(net.oznaka_tabele) + " EXTS " + IntToText(m0) + " " + s + " " + Flag(makeNew) +
                     Size(net.dimen));
  EndReport(p);
  return true;
}

void RemoveSelectedVertices(Program& p, const std::string& list, bool makeNew) {
  BeginReport(p, "Removing selected Vertices from Network");
  // A reference to the variable, so that Cut can put the new network there when makeNew is set.
  Network*& current = p.nets.CurrentNetwork;
  const int n = current->dimen, m0 = current->oznaka_tabele;
  PartitionLists& L = p.Partitions;
  // The partition does double duty: it is the vertex map during the cut and is reduced to 0 and 1
  // afterwards. It has n entries, as it describes the old numbering.
  kazclu made = NewPartition(p, L.PartitionList, L.CurrentPartition, n, true);
  RangeList ranges;
  ParseRangeList(list, ranges);
  int m = 0;
  // For n = 5 and the list [2,4] the entries become 1, 0, 2, 0, 3, and after the cut 1, 0, 1, 0,
  // 1.
  for (int v = 1; v <= n; ++v)
    if (!InRangeList(v, ranges)) made->p[size_t(v)] = ++m;
  Cut(p, current, made->p, m, makeNew);
  for (int v = 1; v <= n; ++v)
    if (made->p[size_t(v)] > 0) made->p[size_t(v)] = 1;
  Network& net = *current;
  const std::string text = "Removing vertices " + list + " from N" + IntToText(m0);
  net.vsebina = IntToText(net.oznaka_tabele) + ". " + text + Size(net.dimen);
  made->vsebina = IntToText(made->oznaka_tabele) + ". " + text + Size(n);
  AppendToLog(p, "N " + IntToText(net.oznaka_tabele) + " REMVERT " + IntToText(m0) + " " + list + " " +
                     Flag(makeNew) + Size(net.dimen));
  EndReport(p);
}

bool ExtractTwoModeNetwork(Program& p, const std::string& rows, const std::string& cols) {
  const Network& src = *p.nets.CurrentNetwork;
  const clu1* part = p.Partitions.CurrentPartition;
  if (!part || part->dimen != src.dimen) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return false;
  }
  BeginReport(p, "Extracting 2-Mode Network according to Partition");
  const int n = src.dimen, m0 = src.oznaka_tabele, c = part->oznaka_tabele;
  int r1 = 0, c1 = 0;
  // Rows and columns are numbered independently, so a vertex whose class is in both lists gets a
  // number in each map and appears twice in the result.
  const std::vector<int> rowOf = MapVerticesByClassRange(part->p, n, rows, r1);
  const std::vector<int> colOf = MapVerticesByClassRange(part->p, n, cols, c1);
  const std::vector<int> classes = part->p;
  PartitionLists& PL = p.Partitions;
  // Columns follow the rows: with r1 = 3, column 2 is vertex 5, here and in the network.
  kazclu made = NewPartition(p, PL.PartitionList, PL.CurrentPartition, r1 + c1, true);
  for (int v = 1; v <= n; ++v) {
    if (rowOf[size_t(v)]) made->p[size_t(rowOf[size_t(v)])] = classes[size_t(v)];
    if (colOf[size_t(v)]) made->p[size_t(r1 + colOf[size_t(v)])] = classes[size_t(v)];
  }
  Network* net = nullptr;
  NewNetwork(p.nets, net, r1 + c1, r1);
  ClearNetworkVertexArrays(p.nets, *net);
  net->mulnet = src.mulnet;
  ForEachLine(src, [&](LineRef, const Line& L) {
    int t, h;
    GetArcEnds(L, t, h);
    int a = 0, b = 0;
    // The row-to-column reading is tried first, and the else keeps a line that fits both readings
    // from being taken twice.
    if (rowOf[size_t(t)] && colOf[size_t(h)]) {
      a = rowOf[size_t(t)];
      b = r1 + colOf[size_t(h)];
    } else if (rowOf[size_t(h)] && colOf[size_t(t)]) {
      // A line from a column to a row keeps its direction, so its tail is the column's number.
      a = r1 + colOf[size_t(t)];
      b = rowOf[size_t(h)];
    } else {
      return;
    }
    AppendUnlinkedLine(*net, a, b, L.k, L.nnum, L.val, L.edge, L.opis);
  });
  // The lines were appended without being tied into the lists of their vertices; this one pass
  // does it for all of them and must come after the last append.
  LinkVertexListsInListOrder(*net);
  if (p.nets.StandardEdition && net->HasVertexData() && src.HasVertexData()) {
    for (int v = 1; v <= n; ++v) {
      if (!src.vd[size_t(v)]) continue;
      if (rowOf[size_t(v)]) net->vd[size_t(rowOf[size_t(v)])] = src.vd[size_t(v)];
      // A vertex that is both row and column gives its record to the row and a copy to the column,
      // so the two new vertices do not share one.
      if (colOf[size_t(v)])
        net->vd[size_t(r1 + colOf[size_t(v)])] =
            rowOf[size_t(v)] ? CopyVertexRecord(*src.vd[size_t(v)]) : src.vd[size_t(v)];
    }
  }
  const std::string k = IntToText(net->oznaka_tabele);
  AppendToLog(p, "N " + k + " EXT2M " + IntToText(m0) + " " + IntToText(c) + " " + rows + " " + cols +
                     Size(net->dimen));
  net->vsebina = k + ". 2-Mode Network obtained from N" + IntToText(m0) + " according to C" + IntToText(c) + " " +
                 rows + " " + cols + Size(net->dimen);
  made->vsebina = IntToText(made->oznaka_tabele) + ". Extracting from C" + IntToText(c) +
                  " vertices determined by C" + IntToText(c) + " " + rows + " " + cols + Size(made->dimen);
  p.nets.CurrentNetwork = net;
  EndReport(p);
  return true;
}

bool ReorderNetwork(Program& p, Network*& slot) {
  const Network& src = *slot;
  const clu1* perm = p.Partitions.CurrentPermutation;
  const int n = src.dimen;
  // The permutation leads from new to old numbers, but lines hold old ones, so the inverse is
  // needed. P = 3, 1, 2 gives inverse[3] = 1, inverse[1] = 2, inverse[2] = 3, and the arc 3 to 1
  // becomes 1 to 2.
  std::vector<int> inverse(size_t(n) + 1, 0);
  bool ok = perm && perm->dimen == n;
  for (int i = 1; ok && i <= n; ++i) {
    const int v = perm->p[size_t(i)];
    // A nonzero entry means the value was seen before. With n values in range and no repeat, each
    // of 1..n occurs once.
    if (v < 1 || v > n || inverse[size_t(v)]) ok = false;
    else inverse[size_t(v)] = i;
  }
  if (!ok) {
    ShowWarning(p.dialogs, "Cannot Reorder!");
    return false;
  }
  Network* net = nullptr;
  NewNetwork(p.nets, net, n, src.dimen2);
  ClearNetworkVertexArrays(p.nets, *net);
  net->mulnet = src.mulnet;
  // This loop runs over new numbers and so uses the permutation itself, not the inverse.
  if (p.nets.StandardEdition && net->HasVertexData() && src.HasVertexData())
    for (int i = 1; i <= n; ++i) net->vd[size_t(i)] = src.vd[size_t(perm->p[size_t(i)])];
  net->ReserveLines(src.LineCount());
  ForEachLine(src, [&](LineRef, const Line& L) {
    int t, h;
    GetArcEnds(L, t, h);
    AppendUnlinkedLine(*net, inverse[size_t(t)], inverse[size_t(h)], L.k, L.nnum, L.val, L.edge, L.opis);
  });
  LinkVertexListsInListOrder(*net);
  const std::string k = IntToText(net->oznaka_tabele), m = IntToText(src.oznaka_tabele),
                    q = IntToText(perm->oznaka_tabele);
  net->vsebina = k + ". Reordering of N" + m + " according to P" + q + Size(n);
  AppendToLog(p, "N " + k + " REOR " + m + " " + q + Size(n));
  slot = net;
  return true;
}

bool AddArcsVertexCluster(Program& p, int v, bool toCluster) {
  Network*& current = p.nets.CurrentNetwork;
  const skupina* cluster = p.Clusters.CurrentCluster;
  if (!current || !cluster) {
    ShowWarning(p.dialogs, "Network and Cluster needed!");
    return false;
  }
  const int n = current->dimen;
  if (v < 1 || v > n) {
    ShowWarning(p.dialogs, "Vertex " + IntToText(v) + " is not in the network (1.." + IntToText(n) + ")!");
    return false;
  }
  BeginReport(p, toCluster ? "Adding Arcs from Vertex to Cluster" : "Adding Arcs from Cluster to Vertex");
  const int m = current->oznaka_tabele;
  // The copy takes the place of the current network through the reference, so the old number had
  // to be read above.
  CopyNetwork(p.nets, current, 0, true);
  Network& net = *current;
  for (int w : CircularMembers(cluster->k)) {
    // Members outside the network are skipped here, whereas ExtractSubnetworkByCluster refuses the
    // whole cluster.
    if (w < 1 || w > n) continue;
    if (toCluster)
      AddLine(net, v, w, 1, 1, 1.0, false);
    else
      AddLine(net, w, v, 1, 1, 1.0, false);
  }
  const std::string s = IntToText(cluster->oznaka_tabele), vt = IntToText(v), k = IntToText(net.oznaka_tabele);
  const std::string what = toCluster ? "Arcs from Vertex " + vt + " to Cluster S" + s + " added"
                                     : "Arcs from Cluster S" + s + " to Vertex " + vt + " added";
  net.vsebina = k + ". " + what + " in N" + IntToText(m) + Size(n);
  AppendToLog(p, "N " + k + (toCluster ? " VERTCLUST " : " CLUSTVERT ") + IntToText(m) + " " + s + " [" + vt + "]" +
                     Size(n));
  EndReport(p);
  return true;
}

}  // namespace tulvo
