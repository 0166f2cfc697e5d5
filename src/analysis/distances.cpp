/*
 * Measures distances by breadth-first search, each line counting as one step, and turns them into
 * partitions, vectors, a diameter, a distribution of distances, or matrices of path lengths and
 * path counts. The first three commands share Breadth, which expects a distance array without
 * reached vertices and leaves those it reached in a queue; Reset uses that queue to make the array
 * ready for the next start vertex. ComputeGeodesicsMatrices has a search of its own, because it
 * also counts the shortest paths and treats the diagonal separately. FillLineValueMatrix stands
 * apart and only sums line values into a dense matrix.
 */
#include "analysis/distances.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/walks.h"
#include "model/cluster.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "model/utils.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {


// Marks a vertex without a distance. The length matrix writes InfiniteInt itself for such a pair,
// not this marker.
constexpr int kUnreached = InfiniteInt - 1;

// Vertex 0 is allowed and gives an empty label; the reports pass it while no pair has been found.
std::string Label(const Network& net, int v) {
  if (v >= 1 && v <= net.dimen && net.HasVertexData() && net.vd[size_t(v)]) return net.vd[size_t(v)]->id;
  return "";
}

std::string Elapsed(Program& p, double start) { return FormatElapsed(p.clock.Now() - start).substr(0, 50); }

// A percentage as an integer, halves to the even neighbour.
std::string RoundedPercent(double done, double total) {
  // With done 1 of 8 the 12.5 becomes 12, with 3 of 8 the 37.5 becomes 38; a total of 0 gives 0
  // and no division.
  return IntToText(int64_t(std::nearbyint(total > 0 ? done / total * 100.0 : 0.0)));
}

// "37% finished. Time spent: 0:00:10" when more than 10 seconds passed since the last progress line.
void TimedProgress(Program& p, double done, double total, double start) {
  const double now = p.clock.Now();
  // The clock counts in days, so ten seconds are 10 / 86400. Callers set LastProgressTime to their
  // start first, or the pause would be measured from an earlier command.
  if (now - p.LastProgressTime <= 10.0 / 86400.0) return;
  ReportLine(p, RoundedPercent(done, total) + "% finished. Time spent: " + FormatElapsed(now - start).substr(0, 50));
  p.LastProgressTime = now;
}

// Breadth-first search from s over the walks. dist holds kUnreached for every vertex not yet reached;
// the reached vertices are left in queue in the order they were taken (s first), so that the caller
// can reset just them. With limit > 0 a vertex at distance limit or more is not expanded. reach(d) is
// called for every vertex reached at distance d. Returns the last vertex taken from the queue.
template <class F>
int Breadth(const LineWalks& w, int s, int limit, std::vector<int>& dist, std::vector<int>& queue, F&& reach) {
  queue.assign(1, s);
  dist[size_t(s)] = 0;
  int last = s;
  for (size_t head = 0; head < queue.size(); ++head) {
    const int v = queue[head];
    last = v;
    // Distances in the queue never fall, so all vertices behind v are at least as far and the
    // search can stop here. They stay in the queue with their distances, so Reset still clears
    // them.
    if (limit > 0 && dist[size_t(v)] >= limit) break;
    const int d = dist[size_t(v)] + 1;
    for (uint64_t e = w.Begin(v); e < w.End(v); ++e) {
      const int x = w.other[e];
      // The first visit gives the shortest distance, so later ones are dropped; a loop at s is
      // dropped too, as s already has 0.
      if (dist[size_t(x)] != kUnreached) continue;
      dist[size_t(x)] = d;
      queue.push_back(x);
      reach(d);
    }
  }
  // Without a limit this is a vertex at the greatest distance from s, or s itself when nothing
  // else is reached.
  return last;
}

// Needs the queue of the search that filled dist. The work grows with the vertices reached and not
// with n, which counts when many searches reach little.
void Reset(std::vector<int>& dist, const std::vector<int>& queue) {
  for (int v : queue) dist[size_t(v)] = kUnreached;
}

}  // namespace

// A vertex of 1 or more gives one partition for that vertex, and asVectors is then ignored; 0 or
// less takes the members of the current cluster, each with its own partition or vector. False
// means that nothing was made.
bool ComputeKNeighbours(Program& p, int vertex, int maxDistance, bool asVectors) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  const int dir = p.nets.DirectionMode;
  if (vertex > n) return false;
  if (vertex <= 0 && p.Clusters.CurrentCluster == nullptr) return false;
  // A maxDistance of 2 with the output direction gives "2-Output "; 0 or less gives "Complete",
  // matching Breadth, where such a limit means no limit.
  const std::string K = (maxDistance > 0 ? IntToText(maxDistance) : std::string("Complete")) +
                        (dir == DirIn ? "-Input " : dir == DirOut ? "-Output " : "-All ");
  LineWalks w;
  CollectNeighbours(net, dir, w);
  std::vector<int> queue;
  auto title = [&](int number, int s) {
    return IntToText(number) + ". " + K + "neighbours of vertex " + IntToText(s) + " in N" +
           IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  };
  if (vertex >= 1) {
    kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
    FillIntArrayWithInfinity(part->p, n);
    // The search works directly in the partition, so vertices it does not reach keep the fill
    // value.
    Breadth(w, vertex, maxDistance, part->p, queue, [](int) {});
    part->vsebina = title(part->oznaka_tabele, vertex);
    AppendToLog(p, "C " + IntToText(part->oznaka_tabele) + " NEIG " + IntToText(net.oznaka_tabele) + " [" +
                       IntToText(vertex) + "," + IntToText(maxDistance) + "," + IntToText(dir) + "]" + " (" +
                       IntToText(n) + ")");
    return true;
  }
  const skupina& cluster = *p.Clusters.CurrentCluster;
  const std::vector<int32_t> members = CircularMembers(cluster.k);
  const double start = p.clock.Now();
  p.LastProgressTime = start;
  // A vector holds doubles, so the search needs an int array beside it, reused for all members;
  // partitions are searched in place.
  std::vector<int> dist;
  if (asVectors) dist.assign(size_t(n) + 1, kUnreached);
  int last = 0;
  for (size_t k = 0; k < members.size(); ++k) {
    const int s = members[k];
    // Members outside 1..n are skipped but still count towards the progress percentage.
    if (s >= 1 && s <= n) {
      if (asVectors) {
        kazvec v = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
        FillVectorWithMissing(*v, n);
        Breadth(w, s, maxDistance, dist, queue, [](int) {});
        // Only reached vertices are copied, so the others stay missing and do not turn into a
        // large number.
        for (int x : queue) v->p[size_t(x)] = dist[size_t(x)];
        Reset(dist, queue);
        v->vsebina = title(v->oznaka_tabele, s);
        last = v->oznaka_tabele;
      } else {
        kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
        FillIntArrayWithInfinity(part->p, n);
        Breadth(w, s, maxDistance, part->p, queue, [](int) {});
        part->vsebina = title(part->oznaka_tabele, s);
        last = part->oznaka_tabele;
      }
    }
    TimedProgress(p, double(k + 1), double(members.size()), start);
  }
  // One log line covers the whole run and carries the number of the last object made. When no
  // member was a vertex there is no log line, yet the result is still true.
  if (last)
    AppendToLog(p, std::string(asVectors ? "V " : "C ") + IntToText(last) + " NEIS " + IntToText(net.oznaka_tabele) +
                       " " + IntToText(cluster.oznaka_tabele) + " [" + IntToText(maxDistance) + "," + IntToText(dir) +
                       "]" + " (" + IntToText(n) + ")");
  return true;
}

void ComputeDiameter(Program& p) {
  // Set before the question, so a cancelled run leaves -InfiniteInt and not the result of an
  // earlier command.
  p.CommandResults[1] = -InfiniteInt;
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  const int limit = p.state.LargeNetworkLimit;
  // Answering yes cancels. The question comes before BeginReport, so a cancelled run opens no
  // report block.
  if (n > limit && AskYesNo(p.dialogs, "Network has more than " + IntToText(limit) +
                                           " vertices - Operation may take some time. Cancel operation?"))
    return;
  BeginReport(p, "Searching the longest shortest path in " + net.vsebina);
  const double start = p.clock.Now();
  LineWalks w;
  // The search follows output walks whatever DirectionMode says.
  CollectLineWalks(net, DirOut, WalkOrder::AtPointer, false, w);
  std::vector<int> dist(size_t(n) + 1, kUnreached), queue;
  int best = -InfiniteInt, from = 0, to = 0;
  for (int i = 1; i <= n; ++i) {
    // Written before the search from i, so the pair shown is the best of the first i - 1 start
    // vertices.
    if (i % 1000 == 0) {
      ReportLine(p, RoundedPercent(i, n) + "% finished. From " + Label(net, from) + "(" + IntToText(from) + ") to " +
                        Label(net, to) + "(" + IntToText(to) + ") is distance " + IntToText(best) + ".");
      ReportLine(p, " Time spent:  " + Elapsed(p, start));
    }
    const int a = Breadth(w, i, 0, dist, queue, [](int) {});
    // The comparison is strict, so the first of several equally distant pairs is kept. Only
    // reached vertices compete, so unreachable pairs do not make the diameter infinite; a network
    // without lines gives 0, from vertex 1 to itself.
    if (dist[size_t(a)] > best) {
      best = dist[size_t(a)];
      from = i;
      to = a;
    }
    Reset(dist, queue);
  }
  p.CommandResults[1] = best;
  ReportLine(p, " ");
  ReportLine(p, "           Result:   ");
  ReportLine(p, " The longest shortest path from " + Label(net, from) + " (" + IntToText(from) + ") to " +
                    Label(net, to) + " (" + IntToText(to) + "). Diameter is " + IntToText(best) + ".");
  ReportLine(p, " Time spent:  " + Elapsed(p, start));
  AppendToLog(
      p, "N " + IntToText(net.oznaka_tabele) + " DIAMETER " + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")");
  EndReport(p);
}

void ComputeDistanceDistribution(Program& p, bool fromCluster) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  // A distance is at most n - 1, so each one fits as an index. The counts need 64 bits: 100000
  // vertices can have almost 10^10 reachable pairs.
  std::vector<int64_t> freq(size_t(n) + 1, 0);
  const double start = p.clock.Now();
  p.LastProgressTime = start;
  int best = -InfiniteInt, from = 0, to = 0;
  std::vector<int> sources;
  // With fromCluster but no current cluster the sources stay empty; the run goes on and makes a
  // vector of dimension 0.
  if (fromCluster && p.Clusters.CurrentCluster) {
    for (int s : CircularMembers(p.Clusters.CurrentCluster->k)) sources.push_back(s);
  } else if (!fromCluster) {
    sources.resize(size_t(n));
    for (int v = 1; v <= n; ++v) sources[size_t(v) - 1] = v;
  }
  LineWalks w;
  CollectLineWalks(net, DirOut, WalkOrder::AtPointer, false, w);
  std::vector<int> dist(size_t(n) + 1, kUnreached), queue;
  for (size_t k = 0; k < sources.size(); ++k) {
    const int s = sources[k];
    if (s >= 1 && s <= n) {
      // Breadth does not report the start vertex, so freq[0] stays 0 and a vertex is no pair with
      // itself.
      const int a = Breadth(w, s, 0, dist, queue, [&](int d) { ++freq[size_t(d)]; });
      if (dist[size_t(a)] > best) {
        best = dist[size_t(a)];
        from = s;
        to = a;
      }
      Reset(dist, queue);
    }
    TimedProgress(p, double(k + 1), double(sources.size()), start);
  }
  // D is the largest distance that occurs and becomes the dimension of the vector; it stays 0 when
  // no source reaches another vertex.
  int D = 0;
  for (int d = n; d >= 1; --d)
    if (freq[size_t(d)] != 0) {
      D = d;
      break;
    }
  kazvec v = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, D);
  // For the arcs 1-2 and 2-3 with all vertices as sources, distance 1 occurs twice and distance 2
  // once: sum = 4, total = 3, average 1.33333.
  int64_t sum = 0, total = 0;
  for (int d = 1; d <= D; ++d) {
    v->p[size_t(d)] = double(freq[size_t(d)]);
    sum += int64_t(d) * freq[size_t(d)];
    total += freq[size_t(d)];
  }
  ReportLine(p, " Number of unreachable pairs: " + Int64ToText(int64_t(n) * (n - 1) - total));
  // No reachable pair: the average 0 / 0 is the missing value.
  const double average = total > 0 ? double(sum) / double(total) : kMissingValue;
  ReportLine(p, " Average distance among reachable pairs: " +
                    (total > 0 ? RealToText(average, 0, 5) : IntToText(int64_t(kMissingValue))));
  p.CommandResults[1] = average;
  p.CommandResults[2] = D;
  if (net.HasVertexData())
    ReportLine(p, " The most distant vertices: " + Label(net, from) + " (" + IntToText(from) + ") and " +
                      Label(net, to) + " (" + IntToText(to) + "). Distance is " + IntToText(D) + ".");
  else
    ReportLine(p, " The most distant vertices: " + IntToText(from) + " and " + IntToText(to) + ". Distance is " +
                      IntToText(D) + ".");
  const std::string number = IntToText(v->oznaka_tabele), network = IntToText(net.oznaka_tabele);
  if (fromCluster) {
    const std::string cluster = IntToText(p.Clusters.CurrentCluster ? p.Clusters.CurrentCluster->oznaka_tabele : 0);
    v->vsebina = number + ". Distribution of Distances in N" + network + " for vertices in S" + cluster + " (" +
                 IntToText(D) + ")";
    AppendToLog(p, "V " + number + " DISTRDISTCLS " + network + " " + cluster + " (" + IntToText(n) + ")");
  } else {
    v->vsebina = number + ". Distribution of Distances in N" + network + " (" + IntToText(D) + ")";
    AppendToLog(p, "V " + number + " DISTRDISTALL " + network + " (" + IntToText(n) + ")");
  }
}

// Parallel lines add up in one cell. An arc 1-2 of value 2 and an edge 1-2 of value 3 give 5 in
// row 1, column 2 and 3 in row 2, column 1; an edge loop adds its value twice to its diagonal
// cell.
void FillLineValueMatrix(const Network& net, std::vector<double>& matrix, int n) {
  matrix.assign(size_t(n) * size_t(n) + 1, 0.0);
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.edge) {
      matrix[size_t(MatrixIndex(L.i, L.j, n))] += L.val;
      matrix[size_t(MatrixIndex(L.j, L.i, n))] += L.val;
    } else {
      int t, h;
      GetArcEnds(L, t, h);
      matrix[size_t(MatrixIndex(t, h, n))] += L.val;
    }
  });
}

bool ComputeGeodesicsMatrices(Program& p) {
  Network* input = p.nets.CurrentNetwork;
  const Network& net = *input;
  const int n = net.dimen;
  if (n > 5000) {
    ShowWarning(p.dialogs, "Option can be used for networks with less than 5000 vertices only!");
    return false;
  }
  // The result holds n * n lines, the count network at most as many.
  if (!FitsInMemory(p, uint64_t(n) * uint64_t(n) * 2 * (sizeof(Line) + 8))) {
    ShowWarning(p.dialogs, kNotEnoughMemory);
    return false;
  }
  BeginReport(p, "Computing geodesics");
  const double start = p.clock.Now();

  // The cells of the line-value matrix that hold a nonzero sum are the lines of length 1; the values of
  // a cell are summed in the order of the lines, as the matrix sums them.
  struct Cell {
    int t, h;
    double v;
  };
  std::vector<Cell> cells;
  // An edge fills two cells, hence twice the line count.
  cells.reserve(size_t(net.LineCount()) * 2);
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.edge) {
      cells.push_back({L.i, L.j, L.val});
      cells.push_back({L.j, L.i, L.val});
    } else {
      int t, h;
      GetArcEnds(L, t, h);
      cells.push_back({t, h, L.val});
    }
  });
  // The sort has to be stable to keep the line order within a cell, as the order can decide
  // whether a sum is zero: 1e16, 1, -1e16 adds up to 0 in doubles, but 1e16, -1e16, 1 to 1.
  std::stable_sort(cells.begin(), cells.end(),
                   [](const Cell& x, const Cell& y) { return x.t != y.t ? x.t < y.t : x.h < y.h; });
  std::vector<uint32_t> outFirst(size_t(n) + 2, 0), inFirst(size_t(n) + 2, 0);
  std::vector<int> outTo, inFrom;
  std::vector<uint8_t> loop(size_t(n) + 1, 0);
  std::vector<std::pair<int, int>> arcs;
  for (size_t k = 0; k < cells.size();) {
    size_t e = k;
    double sum = 0;
    for (; e < cells.size() && cells[e].t == cells[k].t && cells[e].h == cells[k].h; ++e) sum += cells[e].v;
    // Parallel lines become a single arc, so they do not multiply the path counts, and values 2
    // and -2 cancel to no arc at all.
    if (sum != 0) arcs.push_back({cells[k].t, cells[k].h});
    k = e;
  }
  cells = {};
  for (auto [t, h] : arcs) {
    // A loop lies on no shortest path between two different vertices, so it is only noted for the
    // diagonal.
    if (t == h) {
      loop[size_t(t)] = 1;
      continue;
    }
    // Counts go one place up, so that the running sum makes outFirst[v] the start and outFirst[v +
    // 1] the end of the successors of v: out-degrees 2, 0, 1 give 0, 2, 2, 3 for entries 1 to 4.
    ++outFirst[size_t(t) + 1];
    ++inFirst[size_t(h) + 1];
  }
  for (int v = 1; v <= n + 1; ++v) {
    outFirst[size_t(v)] += outFirst[size_t(v) - 1];
    inFirst[size_t(v)] += inFirst[size_t(v) - 1];
  }
  outTo.resize(outFirst[size_t(n) + 1]);
  inFrom.resize(inFirst[size_t(n) + 1]);
  {
    // The copies move forward as write positions, while outFirst and inFirst must keep the starts
    // for the searches.
    std::vector<uint32_t> o(outFirst), in(inFirst);
    for (auto [t, h] : arcs) {
      if (t == h) continue;
      outTo[o[size_t(t)]++] = h;
      inFrom[in[size_t(h)]++] = t;
    }
  }
  arcs = {};

  Network* lengths = input;
  CopyNetwork(p.nets, lengths, 0, false);
  Network* counts = input;
  CopyNetwork(p.nets, counts, 0, false);
  // Every ordered pair, the diagonal included, gets a line in lengths, so n * n is the exact
  // number.
  lengths->ReserveLines(size_t(n) * size_t(n));

  // Counts are held exactly up to 2^53, the largest integer below which every integer is a line value.
  constexpr uint64_t kExactLimit = uint64_t(1) << 53;
  bool tooMany = false;
  std::vector<int> dist(size_t(n) + 1, kUnreached), queue;
  std::vector<uint64_t> paths(size_t(n) + 1, 0);
  for (int i = 1; i <= n && !tooMany; ++i) {
    queue.assign(1, i);
    dist[size_t(i)] = 0;
    paths[size_t(i)] = 1;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int v = queue[head];
      const int d = dist[size_t(v)] + 1;
      for (uint32_t e = outFirst[size_t(v)]; e < outFirst[size_t(v) + 1]; ++e) {
        const int x = outTo[e];
        if (dist[size_t(x)] == kUnreached) {
          dist[size_t(x)] = d;
          // Clears what an earlier start vertex left, which is why only dist is reset at the end
          // of a round.
          paths[size_t(x)] = 0;
          queue.push_back(x);
        }
        // Every arc from the level before adds the paths of its tail, whose count is final by
        // then. With arcs 1-2, 1-3, 2-4 and 3-4, vertex 4 is met from 2 with one path and gets a
        // second from 3.
        if (dist[size_t(x)] == d) {
          paths[size_t(x)] += paths[size_t(v)];
          if (paths[size_t(x)] > kExactLimit) tooMany = true;
        }
      }
    }
    // The diagonal: the shortest closed walks through i, a loop or a shortest path back to i.
    int64_t closed = InfiniteInt;
    uint64_t closedCount = 0;
    // No closed walk is shorter than a loop, so the predecessors need no look.
    if (loop[size_t(i)]) {
      closed = 1;
      closedCount = 1;
    } else {
      for (uint32_t e = inFirst[size_t(i)]; e < inFirst[size_t(i) + 1]; ++e) {
        const int u = inFrom[e];
        if (dist[size_t(u)] == kUnreached) continue;
        // A shortest path to a predecessor u plus the arc back to i closes the walk: arcs 1-2 and
        // 2-1 give vertex 1 length 2, count 1. A vertex on no cycle keeps InfiniteInt and 0.
        const int64_t len = int64_t(dist[size_t(u)]) + 1;
        if (len < closed) {
          closed = len;
          closedCount = paths[size_t(u)];
        } else if (len == closed) {
          closedCount += paths[size_t(u)];
        }
      }
      if (closedCount > kExactLimit) tooMany = true;
    }
    for (int k = 1; k <= n; ++k) {
      int64_t len;
      uint64_t count;
      // The diagonal needs its own case, since dist holds 0 for the start vertex.
      if (k == i) {
        len = closed;
        count = closedCount;
      } else if (dist[size_t(k)] == kUnreached) {
        len = InfiniteInt;
        count = 0;
      } else {
        len = dist[size_t(k)];
        count = paths[size_t(k)];
      }
      AppendUnlinkedLine(*lengths, i, k, 1, 1, double(len), false, 0);
      // Pairs without a path get no line here, while lengths holds them with InfiniteInt.
      if (count > 0) AppendUnlinkedLine(*counts, i, k, 1, 1, double(count), false, 0);
    }
    for (int v : queue) dist[size_t(v)] = kUnreached;
    if (i % 10 == 0)
      ReportLine(p, RealToText(double(i) / double(n) * 100.0, 5, 2) + "% finished. Time spent: " + Elapsed(p, start));
  }
  // Both partial networks are dropped and the input is made current again, so a failed run leaves
  // neither matrix behind.
  if (tooMany) {
    DisposeNetwork(p.nets, counts, true);
    DisposeNetwork(p.nets, lengths, true);
    p.nets.CurrentNetwork = input;
    EndReport(p);
    ShowWarning(p.dialogs, "Numbers of shortest paths are too large to be held exactly!");
    return false;
  }
  // The lines were appended without entering the vertex lists, so these must be linked before the
  // networks are used.
  LinkVertexListsInListOrder(*lengths);
  LinkVertexListsInListOrder(*counts);
  lengths->vsebina = IntToText(lengths->oznaka_tabele) + ". Shortest Path Length Matrix of N" +
                     IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  counts->vsebina = IntToText(counts->oznaka_tabele) + ". Geodesics Count Matrix of N" + IntToText(net.oznaka_tabele) +
                    " (" + IntToText(n) + ")";
  // Both matrices are kept, and the counts become the current network.
  p.nets.CurrentNetwork = counts;
  AppendToLog(p, "N " + IntToText(counts->oznaka_tabele) + " GEODES " + IntToText(net.oznaka_tabele) + " (" +
                     IntToText(n) + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
