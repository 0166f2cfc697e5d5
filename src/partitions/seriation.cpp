#include "partitions/seriation.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/centrality.h"
#include "model/heapsort.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "partitions/results.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Seriation with no maximum of repetitions stops without a display after as many as the menu proposes
// (an attended run asks "Still want to continue?" instead).
constexpr int64_t kUnattendedRepetitions = 10000;

// The progress line of the orderings: at most once every 10 seconds, the percentage rounded to an
// integer and the time since the command started.
void OrderingProgress(Program& p, double percent, double start) {
  const double now = p.clock.Now();
  if (now - p.LastProgressTime <= 10.0 / 86400.0) return;
  ReportLine(p, IntToText(std::llround(percent)) + "% finished. Time spent: " + FormatElapsed(now - start));
  p.LastProgressTime = now;
}

// A line as the seriation walks read it: tail and head (for an edge its ends i and j), its value.
struct SeriationLine {
  int t, h;
  bool edge;
  double v;
};

std::vector<SeriationLine> CollectLines(const Network& net) {
  std::vector<SeriationLine> out;
  ForEachLine(net, [&](LineRef, const Line& L) {
    SeriationLine s{L.i, L.j, L.edge, L.val};
    if (!L.edge) GetArcEnds(L, s.t, s.h);
    out.push_back(s);
  });
  return out;
}

void Title(Program& p, clu1& q, const char* what, const char* keyword, int network, int start,
           const std::string& bracket) {
  const int n = q.dimen;
  q.vsebina = Num(q.oznaka_tabele) + ". " + what + " of N" + Num(network) + " starting with P" + Num(start) +
              SizeText(n);
  AppendToLog(p, "P " + Num(q.oznaka_tabele) + " " + keyword + " " + Num(network) + " " + Num(start) + bracket +
                     SizeText(n));
}

// ---------------------------------------------------------------- clumping similarities

// Per vertex y, the first line of each kind that a search from y's list finds towards every other end:
// the value of the first edge joining y and z, and of the first arc from y to z. The transposed lists
// give, per vertex f, the vertices x with such a line towards f and its value. With them the
// similarities of one vertex to all others come from one walk of its lines and their other ends, each
// sum taking its terms in the order of the vertex's lines.
struct FirstLines {
  struct Lists {
    std::vector<int64_t> start;  // 1..n+1
    std::vector<int> other;
    std::vector<double> value;
    template <class F>
    void ForEach(int y, F&& f) const {
      for (int64_t k = start[size_t(y)]; k < start[size_t(y) + 1]; ++k) f(other[size_t(k)], value[size_t(k)]);
    }
  };
  Lists edgeFromSelf, edgeFromOther, arcFromSelf, arcIntoOther;

  FirstLines(const Network& net, bool withArcs) {
    const int n = net.dimen;
    std::vector<int> edgeSeen(size_t(n) + 1, 0), arcSeen(size_t(n) + 1, 0);
    Lists* lists[2] = {&edgeFromSelf, &arcFromSelf};
    for (Lists* l : lists) l->start.assign(size_t(n) + 2, 0);
    for (int y = 1; y <= n; ++y) {
      edgeFromSelf.start[size_t(y)] = int64_t(edgeFromSelf.other.size());
      arcFromSelf.start[size_t(y)] = int64_t(arcFromSelf.other.size());
      const LineRef tail = net.vl[size_t(y)];
      for (LineRef e = FirstLineAt(net, tail, y, DirAll); e; e = NextLineAt(net, tail, e, y, DirAll)) {
        const Line& L = net.line(e);
        if (L.edge) {
          const int z = OtherLineEnd(L, y);
          if (edgeSeen[size_t(z)] == y) continue;
          edgeSeen[size_t(z)] = y;
          edgeFromSelf.other.push_back(z);
          edgeFromSelf.value.push_back(L.val);
        } else if (withArcs) {
          int t, h;
          GetArcEnds(L, t, h);
          if (t != y || arcSeen[size_t(h)] == y) continue;
          arcSeen[size_t(h)] = y;
          arcFromSelf.other.push_back(h);
          arcFromSelf.value.push_back(L.val);
        }
      }
    }
    for (Lists* l : lists) l->start[size_t(n) + 1] = int64_t(l->other.size());
    Transpose(edgeFromSelf, edgeFromOther, n);
    if (withArcs) Transpose(arcFromSelf, arcIntoOther, n);
  }

  static void Transpose(const Lists& from, Lists& to, int n) {
    to.start.assign(size_t(n) + 2, 0);
    for (int z : from.other) ++to.start[size_t(z) + 1];
    to.start[0] = 0;
    for (int f = 1; f <= n + 1; ++f) to.start[size_t(f)] += to.start[size_t(f) - 1];
    std::vector<int64_t> fill(to.start.begin(), to.start.end());
    to.other.resize(from.other.size());
    to.value.resize(from.other.size());
    for (int y = 1; y <= n; ++y)
      from.ForEach(y, [&](int z, double v) {
        const int64_t k = fill[size_t(z)]++;
        to.other[size_t(k)] = y;
        to.value[size_t(k)] = v;
      });
  }
};

// The growing clumping list and the similarities of the vertex being inserted.
class ClumpingList {
 public:
  ClumpingList(const Network& net, bool twoMode)
      : net_(net), twoMode_(twoMode), first_(net, !twoMode), sim_(size_t(net.dimen) + 1, 0.0),
        touched_(size_t(net.dimen) + 1, 0) {}

  void Start(const std::vector<int>& vertices) { list_ = vertices; }
  const std::vector<int>& Entries() const { return list_; }

  void Insert(int v) {
    Similarities(v);
    // The gaps in list order: before the first entry, between two, after the last. The first gap whose
    // score is larger than every earlier one wins.
    double best = -InfiniteReal, left = 0;
    size_t bestGap = 0;
    for (size_t g = 0; g <= list_.size(); ++g) {
      const double right = g < list_.size() ? Sim(list_[g]) : 0.0;
      const double score = left + right;
      if (score > best) {
        best = score;
        bestGap = g;
      }
      left = right;
    }
    list_.insert(list_.begin() + long(bestGap), v);
    for (int x : touchedList_) touched_[size_t(x)] = 0;
    touchedList_.clear();
  }

 private:
  double Sim(int x) const { return touched_[size_t(x)] ? sim_[size_t(x)] : 0.0; }
  void Add(int x, double term) {
    if (!touched_[size_t(x)]) {
      touched_[size_t(x)] = 1;
      touchedList_.push_back(x);
      sim_[size_t(x)] = 0;
    }
    sim_[size_t(x)] += term;
  }

  void Similarities(int v) {
    const LineRef tail = net_.vl[size_t(v)];
    if (twoMode_) {
      // Every line at v, each with the first edge from x to its other end.
      for (LineRef e = FirstLineAt(net_, tail, v, DirAll); e; e = NextLineAt(net_, tail, e, v, DirAll)) {
        const Line& L = net_.line(e);
        const double val = L.val;
        first_.edgeFromOther.ForEach(OtherLineEnd(L, v), [&](int x, double w) { Add(x, val * w); });
      }
      return;
    }
    // Lines out of v: the line of the same kind from x to the other end f; lines into v: the line of the
    // same kind from the other end h to x.
    for (LineRef e = FirstLineAt(net_, tail, v, DirOut); e; e = NextLineAt(net_, tail, e, v, DirOut)) {
      const Line& L = net_.line(e);
      const double val = L.val;
      const auto& lists = L.edge ? first_.edgeFromOther : first_.arcIntoOther;
      lists.ForEach(OtherLineEnd(L, v), [&](int x, double w) { Add(x, val * w); });
    }
    for (LineRef e = FirstLineAt(net_, tail, v, DirIn); e; e = NextLineAt(net_, tail, e, v, DirIn)) {
      const Line& L = net_.line(e);
      const double val = L.val;
      const auto& lists = L.edge ? first_.edgeFromSelf : first_.arcFromSelf;
      lists.ForEach(OtherLineEnd(L, v), [&](int x, double w) { Add(x, val * w); });
    }
  }

  const Network& net_;
  bool twoMode_;
  FirstLines first_;
  std::vector<double> sim_;
  std::vector<uint8_t> touched_;
  std::vector<int> touchedList_;
  std::vector<int> list_;
};

// Clumps the entries from..to (1-based) of the starting order: the first two start the list, the others
// are inserted in turn. False when the run was stopped.
bool Clump(Program& p, ClumpingList& list, const std::vector<int>& start, int from, int to, int n, double t0,
           InterruptQuestion& ask) {
  std::vector<int> first;
  for (int k = from; k <= to && k <= from + 1; ++k) first.push_back(start[size_t(k)]);
  list.Start(first);
  for (int k = from + 2; k <= to; ++k) {
    OrderingProgress(p, 100.0 * k / n, t0);
    if (!ask.Continue()) return false;
    list.Insert(start[size_t(k)]);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- seriation

void SeriateOneModeNetwork(Program& p, int maxRepetitions) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& start = *p.Partitions.CurrentPermutation;
  const int n = net.dimen, startNumber = start.oznaka_tabele;
  const double t0 = p.clock.Now();
  clu1& q = NewResultPermutation(p, n);
  for (int i = 1; i <= n; ++i) q.p[size_t(i)] = start.p[size_t(i)];
  const std::vector<SeriationLine> lines = CollectLines(net);
  // The weights do not depend on the order: summed once, as every repetition would sum them.
  std::vector<double> outWeight(size_t(n) + 1, 0.0), inWeight(size_t(n) + 1, 0.0);
  for (const SeriationLine& l : lines) {
    outWeight[size_t(l.t)] += l.v;
    inWeight[size_t(l.h)] += l.v;
    if (l.edge) {
      outWeight[size_t(l.h)] += l.v;
      inWeight[size_t(l.t)] += l.v;
    }
  }
  std::vector<double> outScore(size_t(n) + 1), inScore(size_t(n) + 1), score(size_t(n) + 1);
  std::vector<int> previous(size_t(n) + 1, 0);
  std::vector<int>& order = q.p;
  InterruptQuestion ask(p);
  int rep = 0;
  for (;;) {
    OrderingProgress(p, maxRepetitions > 0 ? 100.0 * rep / maxRepetitions : 0.0, t0);
    std::fill(outScore.begin(), outScore.end(), 0.0);
    std::fill(inScore.begin(), inScore.end(), 0.0);
    ++rep;
    for (const SeriationLine& l : lines) {
      const double qt = order[size_t(l.t)], qh = order[size_t(l.h)];
      outScore[size_t(l.t)] += qh * l.v;
      inScore[size_t(l.h)] += qt * l.v;
      if (l.edge) {
        outScore[size_t(l.h)] += qt * l.v;
        inScore[size_t(l.t)] += qh * l.v;
      }
    }
    for (int v = 1; v <= n; ++v) {
      const double o = outWeight[size_t(v)] != 0 ? outScore[size_t(v)] / outWeight[size_t(v)] : 0.0;
      const double i = inWeight[size_t(v)] != 0 ? inScore[size_t(v)] / inWeight[size_t(v)] : 0.0;
      score[size_t(v)] = o + i;
      previous[size_t(v)] = order[size_t(v)];
    }
    SortRealsDescending(score, order, n);
    if (!PartitionsDiffer(order, previous, n) || rep == maxRepetitions) break;
    if (maxRepetitions <= 0 && !ask.ContinueUpTo(rep, kUnattendedRepetitions)) break;
  }
  ReportLine(p, "Number of repetitions: " + IntToText(rep));
  Title(p, q, "1-Mode Seriation", "SERIAT1M", net.oznaka_tabele, startNumber, " [" + Num(maxRepetitions) + "]");
}

bool SeriateTwoModeNetwork(Program& p, int maxRepetitions) {
  const Network& net = *p.nets.CurrentNetwork;
  if (!LinesJoinTwoModes(net)) return false;
  const clu1& start = *p.Partitions.CurrentPermutation;
  const int n = net.dimen, rows = net.dimen2, cols = n - rows, startNumber = start.oznaka_tabele;
  const double t0 = p.clock.Now();
  // Every line joins the row i with the column j (i < j).
  struct Cell {
    int r, k;
    double v;
  };
  std::vector<Cell> lines;
  ForEachLine(net, [&](LineRef, const Line& L) { lines.push_back({L.i, L.j - rows, L.val}); });
  std::vector<int> colOrder(size_t(cols) + 1, 0), rowOrder(size_t(rows) + 1, 0);
  for (int k = 1; k <= cols; ++k) colOrder[size_t(k)] = start.p[size_t(rows + k)] - rows;
  std::vector<double> rowWeight(size_t(rows) + 1, 0.0), colWeight(size_t(cols) + 1, 0.0);
  for (const Cell& c : lines) {
    rowWeight[size_t(c.r)] += c.v;
    colWeight[size_t(c.k)] += c.v;
  }
  std::vector<double> rowScore(size_t(rows) + 1), colScore(size_t(cols) + 1);
  std::vector<int> previousRow(size_t(rows) + 1, 0), previousCol(size_t(cols) + 1, 0);
  InterruptQuestion ask(p);
  int rep = 0;
  for (;;) {
    OrderingProgress(p, maxRepetitions > 0 ? 100.0 * rep / maxRepetitions : 0.0, t0);
    std::fill(rowScore.begin(), rowScore.end(), 0.0);
    ++rep;
    for (const Cell& c : lines) rowScore[size_t(c.r)] += colOrder[size_t(c.k)] * c.v;
    for (int r = 1; r <= rows; ++r) {
      rowScore[size_t(r)] = rowWeight[size_t(r)] != 0 ? rowScore[size_t(r)] / rowWeight[size_t(r)] : 0.0;
      previousRow[size_t(r)] = rowOrder[size_t(r)];
    }
    SortRealsDescending(rowScore, rowOrder, rows);
    std::fill(colScore.begin(), colScore.end(), 0.0);
    for (const Cell& c : lines) colScore[size_t(c.k)] += rowOrder[size_t(c.r)] * c.v;
    for (int k = 1; k <= cols; ++k) {
      colScore[size_t(k)] = colWeight[size_t(k)] != 0 ? colScore[size_t(k)] / colWeight[size_t(k)] : 0.0;
      previousCol[size_t(k)] = colOrder[size_t(k)];
    }
    SortRealsDescending(colScore, colOrder, cols);
    // In the first repetition there is no earlier row order: it counts as changed.
    const bool rowChanged = rep == 1 || PartitionsDiffer(rowOrder, previousRow, rows);
    if (PartitionsDiffer(colOrder, previousCol, cols)) {
      if (rep == maxRepetitions) break;
    } else if (!rowChanged || rep == maxRepetitions) {
      break;
    }
    if (maxRepetitions <= 0 && !ask.ContinueUpTo(rep, kUnattendedRepetitions)) break;
  }
  ReportLine(p, "Number of repetitions: " + IntToText(rep));
  clu1& q = NewResultPermutation(p, n);
  for (int r = 1; r <= rows; ++r) q.p[size_t(r)] = rowOrder[size_t(r)];
  for (int k = 1; k <= cols; ++k) q.p[size_t(rows + k)] = colOrder[size_t(k)] + rows;
  Title(p, q, "2-Mode Seriation", "SERIAT2M", net.oznaka_tabele, startNumber, " [" + Num(maxRepetitions) + "]");
  return true;
}

// ---------------------------------------------------------------- clumping

OrderingOutcome ClumpOneModeNetwork(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& start = *p.Partitions.CurrentPermutation;
  if (!CheckPermutation(p, start)) return OrderingOutcome::Refused;
  const int n = net.dimen;
  const double t0 = p.clock.Now();
  ClumpingList list(net, false);
  InterruptQuestion ask(p);
  if (!Clump(p, list, start.p, 1, n, n, t0, ask)) return OrderingOutcome::Refused;
  const int startNumber = start.oznaka_tabele;
  clu1& q = NewResultPermutation(p, n);
  for (int i = 1; i <= n; ++i) q.p[size_t(i)] = list.Entries()[size_t(i) - 1];
  Title(p, q, "1-Mode Clumping", "CLUMPING1M", net.oznaka_tabele, startNumber, "");
  return OrderingOutcome::Made;
}

OrderingOutcome ClumpTwoModeNetwork(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  if (!LinesJoinTwoModes(net)) return OrderingOutcome::NotTwoMode;
  const clu1& start = *p.Partitions.CurrentPermutation;
  if (!CheckPermutation(p, start)) return OrderingOutcome::Refused;
  const int n = net.dimen, rows = net.dimen2;
  const double t0 = p.clock.Now();
  ClumpingList list(net, true);
  InterruptQuestion ask(p);
  std::vector<int> result(size_t(n) + 1, 0);
  if (!Clump(p, list, start.p, 1, rows, n, t0, ask)) return OrderingOutcome::Refused;
  for (int i = 1; i <= rows; ++i) result[size_t(i)] = list.Entries()[size_t(i) - 1];
  if (!Clump(p, list, start.p, rows + 1, n, n, t0, ask)) return OrderingOutcome::Refused;
  for (int i = rows + 1; i <= n; ++i) result[size_t(i)] = list.Entries()[size_t(i - rows) - 1];
  const int startNumber = start.oznaka_tabele;
  clu1& q = NewResultPermutation(p, n);
  q.p = result;
  Title(p, q, "2-Mode Clumping", "CLUMPING2M", net.oznaka_tabele, startNumber, "");
  return OrderingOutcome::Made;
}

}  // namespace tulvo
