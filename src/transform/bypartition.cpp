/*
 * Removes lines of the current network by comparing the partition classes of their two ends, or
 * builds a new 2-mode network out of the partition itself. A command that removes lines first sets
 * mark 0 on those that must go and then deletes them in one pass, so no line disappears during the
 * walk that tests them. The title and macro line come last and refer back to the number of the
 * network the command started from. Classes are looked up by vertex number, so the partition has
 * to cover every vertex of the network.
 */
#include "transform/bypartition.h"

#include <algorithm>

#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/report.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"
#include "transform/frame.h"

namespace tulvo {

namespace {

// The frame of the line commands: the number passed, a copy for flag 1, the lines marked by `drop` taken
// out, then the title and the macro line.
template <class Drop>
void RemoveMarked(Program& p, int makeNew, const std::string& before, const std::string& after,
                  const std::string& keyword, const std::string& operands, Drop&& drop) {
  // A reference to the current-network pointer, not a copy of it, so the steps after
  // BeginTransform work on the new network when one is made.
  Network*& net = p.nets.CurrentNetwork;
  const int a = BeginTransform(p, net, makeNew == 1);
  const std::vector<int>& cls = p.Partitions.CurrentPartition->p;
  ForEachLine(*net, [&](LineRef, Line& L) {
    // The classes arrive in the stored order of the ends, i then j, which for an arc need not be
    // tail then head; a test that depends on direction must look at smer.
    if (drop(L, cls[size_t(L.i)], cls[size_t(L.j)])) L.k = 0;
  });
  DeleteMarkedLines(*net, 1);
  SetTransformTitle(*net, a, before, after);
  LogTransform(p, *net, keyword, a, operands);
}

std::string C(Program& p) { return IntToText(p.Partitions.CurrentPartition->oznaka_tabele); }

}  // namespace

void RemoveLinesInsideClusters(Program& p, const std::string& list, int makeNew) {
  RangeList ranges;
  ParseRangeList(list, ranges);
  const std::string c = C(p);
  // Both conditions must hold: a line between two different listed classes stays, and so does a
  // line inside a class that is not listed.
  RemoveMarked(p, makeNew, "Removing lines inside clusters of N", " according to C" + c + " " + list, "REMLINCLU",
               " " + c + " " + list + " " + IntToText(makeNew),
               [&](const Line&, int ci, int cj) { return ci == cj && InRangeList(ci, ranges); });
}

void RemoveLinesBetweenClusters(Program& p, int makeNew) {
  const std::string c = C(p);
  // Class 0 counts like any other here, so a line between classes 0 and 3 goes.
  RemoveMarked(p, makeNew, "Removing lines between clusters of N", " according to C" + c, "REMBETWCLU",
               " " + c + " " + IntToText(makeNew), [](const Line&, int ci, int cj) { return ci != cj; });
}

void RemoveLinesBetweenTwoClusters(Program& p, bool edges, int x, int y, int makeNew) {
  const std::string c = C(p), xs = IntToText(x), ys = IntToText(y);
  const std::string before = edges ? "Removing edges between clusters " + xs + " and " + ys + " of N"
                                   : "Removing arcs from cluster " + xs + " to cluster " + ys + " of N";
  RemoveMarked(p, makeNew, before, " according to C" + c + " [" + xs + "," + ys + "]",
               edges ? "REMBTW2CLUE" : "REMBTW2CLUA", " " + c + "  [" + xs + "," + ys + "," + IntToText(makeNew) + "]",
               [&](const Line& L, int ci, int cj) {
                 if (L.edge != edges) return false;
                 // An edge has no direction, so the two classes may stand in either order; with x
                 // equal to y this takes the edges inside that class.
                 if (edges) return (ci == x && cj == y) || (ci == y && cj == x);
                 const bool forward = L.smer;  // tail i when smer, else j
                 // An arc stored with i = 4, j = 9 and smer false runs from 9 to 4, so the class
                 // of 9 is compared with x and the class of 4 with y.
                 return forward ? (ci == x && cj == y) : (cj == x && ci == y);
               });
}

void DirectLinesByPartition(Program& p, bool increasing, bool deleteInside, int makeNew) {
  Network*& net = p.nets.CurrentNetwork;
  const int a = BeginTransform(p, net, makeNew == 1);
  // Splitting comes first so that an edge can survive in one direction: between classes 1 and 3,
  // the increasing form keeps the arc from 1 to 3 and drops the one back.
  SplitEdgesIntoArcs(*net, true);
  const std::vector<int>& cls = p.Partitions.CurrentPartition->p;
  ForEachLine(*net, [&](LineRef, Line& L) {
    int t, h;
    GetArcEnds(L, t, h);
    const int ct = cls[size_t(t)], ch = cls[size_t(h)];
    // Equal classes fail both strict comparisons, so arcs inside a class stay unless deleteInside
    // is set.
    if ((increasing && ct > ch) || (!increasing && ct < ch) || (deleteInside && ct == ch)) L.k = 0;
  });
  DeleteMarkedLines(*net, 1);
  const std::string c = C(p), del = deleteInside ? " DEL" : "";
  SetTransformTitle(*net, a, std::string("Directed Network [") + (increasing ? "INC" : "DEC") + del + "] of N",
                    " according to C" + c);
  LogTransform(p, *net, increasing ? "ETOAINC" : "ETOADEC", a, " " + c + " " + IntToText(makeNew) + del);
}

bool MakeTwoModeNetworkFromPartition(Program& p, bool existingOnly) {
  const clu1& part = *p.Partitions.CurrentPartition;
  const int np = part.dimen;
  // Cluster number of each class value: the values in increasing order (existing only), or value + 1.
  std::vector<int> values;
  int top = 0;
  for (int v = 1; v <= np; ++v) {
    const int c = part.p[size_t(v)];
    if (c < 0) {
      // Leaves before the report is opened or a network is made, so the current network is
      // untouched.
      ShowWarning(p.dialogs, "Negative cluster numbers in partition!");
      return false;
    }
    top = std::max(top, c);
  }
  // For classes 5, 2, 5, 0 the values become 0, 2, 5, giving 3 clusters with class 5 as the third;
  // the other form gives 6 clusters with class 5 as the sixth.
  if (existingOnly) {
    values.assign(part.p.begin() + 1, part.p.begin() + 1 + np);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
  } else if (top >= kMissingClass || !FitsInMemory(p, (uint64_t(top) + 1) * kBytesPerVertex)) {
    // Reached only when all class values get a vertex: there the size follows the largest value,
    // while the existing classes can never outnumber the vertices.
    ShowWarning(p.dialogs, "Cluster numbers in partition too large!");
    return false;
  }
  const int q = existingOnly ? int(values.size()) : top + 1;
  auto clusterOf = [&](int c) {
    return existingOnly ? int(std::lower_bound(values.begin(), values.end(), c) - values.begin()) + 1 : c + 1;
  };
  auto valueOf = [&](int m) { return existingOnly ? values[size_t(m) - 1] : m - 1; };
  BeginReport(p, "2-Mode Network: First set = Vertices, Second set = Clusters");
  // Must be saved before NewNetwork, which replaces the current pointer; the old vertex data and
  // number are still read below.
  Network* former = p.nets.CurrentNetwork;
  Network*& net = p.nets.CurrentNetwork;
  NewNetwork(p.nets, net, np + q, np);
  ClearNetworkVertexArrays(p.nets, *net);
  const int total = np + q;
  if (p.nets.StandardEdition && net->HasVertexData()) {
    // Old vertex records are matched by number alone, so they are taken over only when the former
    // network has exactly np vertices.
    const bool share = former && former->dimen == np && former->HasVertexData();
    auto fresh = [&](std::string id, int i, DescRef d) {
      VertexRef r = NewVertexRecord(std::move(id), std::move(d));
      r->x = CirclePositionX(i, total);
      r->y = CirclePositionY(i, total);
      r->z = 0.5;
      return r;
    };
    DescRef shared = NewDescCell(std::string());
    for (int i = 1; i <= np; ++i) {
      if (share && former->vd[size_t(i)])
        net->vd[size_t(i)] = former->vd[size_t(i)];
      else
        net->vd[size_t(i)] = fresh("v" + IntToText(i), i, shared);
    }
    if (np >= 1 && net->vd[1]) shared = net->vd[1]->opis;
    // The label carries the class value, not the cluster number: class 5 as third cluster is
    // labelled c5.
    for (int m = 1; m <= q; ++m) net->vd[size_t(np + m)] = fresh("c" + IntToText(valueOf(m)), np + m, shared);
  }
  // Each vertex gets exactly one arc, from its row to its cluster behind the rows; with np = 4,
  // cluster 3 is vertex 7.
  for (int i = 1; i <= np; ++i) AddLine(*net, i, np + clusterOf(part.p[size_t(i)]), 1, 1, 1.0, false);
  const std::string k = IntToText(net->oznaka_tabele), c = IntToText(part.oznaka_tabele),
                    n = " (" + IntToText(net->dimen) + ")";
  net->vsebina = k + ". 2-Mode network [" + (existingOnly ? "Existed Clusters only" : "All Clusters") +
                 "] obtained from C" + c + n;
  const std::string e = existingOnly ? "1" : "0";
  if (former && former->dimen == np)
    AppendToLog(p, "N " + k + " PART2MODENET " + c + " " + IntToText(former->oznaka_tabele) + " " + e + n);
  else
    AppendToLog(p, "N " + k + " PART2MODE " + c + " " + e + n);
  EndReport(p);
  return true;
}

}  // namespace tulvo
