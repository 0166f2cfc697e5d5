/*
 * Lowers the balance error of a signed network's partition: alpha times the negative line values
 * inside clusters plus (1 - alpha) times the positive ones between them. Two checks return a
 * message, or an empty text when they object to nothing. The search starts from the current
 * partition, then from random ones. A scan writes a move or swap into the working array, prices it
 * from the changed vertices' lines alone, and stops at the first improvement, which Accept copies
 * into the accepted state, so both arrays agree whenever a scan starts. Other partitions met with
 * the best error are collected and reported beside the best.
 */
#include "clustering/balance.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/centrality.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

// Tests run in a fixed order and the first failure gives the message. The two limits on the number
// of clusters apply only to calls from a macro.
std::string BalancePartitionProblem(const Network* net, const clu1* partition, bool fromMacro) {
  if (net == nullptr || partition == nullptr || partition->dimen != net->dimen)
    return "Network and Partition of equal size needed!";
  const int n = net->dimen;
  int k = 0;
  for (int v = 1; v <= n; ++v) {
    const int c = partition->p[size_t(v)];
    if (c == 0) return "Value 0 in partition not allowed!";
    if (c < 0) return "Negative values in partition not allowed!";
    if (c >= kMissingClass) return "Missing values in partition not allowed!";
    k = std::max(k, c);
  }
  const int rows = net->dimen2;
  if (rows > 0) {
    // Rows and columns may not share a class, and every column class must lie above the largest
    // row class m. With row classes 1, 2, 2 a column in class 2 is refused and one in class 3
    // passes.
    int m = 0;
    for (int v = 1; v <= rows && v <= n; ++v) m = std::max(m, partition->p[size_t(v)]);
    for (int v = rows + 1; v <= n; ++v)
      if (partition->p[size_t(v)] <= m) return "Partition is not compatible with selected 2-mode network!";
    // With no columns the loop above has nothing to refuse, so this case needs its own test.
    if (rows >= n) return "The 2-mode network has no column vertices!";
    if (fromMacro && m > rows) return "More row clusters than row vertices!";
  } else if (fromMacro && k > n) {
    return "More clusters than vertices!";
  }
  return {};
}

// Without a network or partition this finds no problem; the message for that case comes from
// BalancePartitionProblem.
std::string ClassicBalanceProblem(const Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  const clu1* c = p.Partitions.CurrentPartition;
  if (net == nullptr || c == nullptr) return {};
  int k = 1;
  for (int v = 1; v <= net->dimen && v < int(c->p.size()); ++v) k = std::max(k, c->p[size_t(v)]);
  // Three arrays are indexed by class (classOrder_, q_, sizes_) and six by vertex (the result,
  // accepted_, best_, scratch_, order1_, order2_), each with an unused entry 0. The 64-bit casts
  // come first so that the products cannot overflow int.
  const uint64_t bytes = (uint64_t(k) + 1) * 3 * sizeof(int) + (uint64_t(net->dimen) + 1) * 6 * sizeof(int) +
                         uint64_t(net->LineCount()) * 2 * 16;
  if (!FitsInMemory(p, bytes)) return kNotEnoughMemory;
  return {};
}

namespace {

// A 64-bit hash of a partition's entries 1..n.
uint64_t HashPartition(const std::vector<int>& a, int n) {
  uint64_t h = 1469598103934665603ULL;
  for (int v = 1; v <= n; ++v) {
    // Different partitions may share a hash, so a match only names a candidate; KeepEqual still
    // compares the entries.
    h ^= uint32_t(a[size_t(v)]);
    h *= 1099511628211ULL;
  }
  return h;
}

// One object serves one run: Run fills the arrays, and the scans pass their outcome on through
// trialError_ and changed_. A trial counts as improving exactly while trialError_ <
// acceptedError_, which is also what ends the scan loops.
class ClassicBalance {
 public:
  ClassicBalance(Program& p, int repetitions, double alpha, int minSize)
      : p_(p), net_(*p.nets.CurrentNetwork), n_(net_.dimen), reps_(repetitions), alpha_(alpha), minSize_(minSize),
        ask_(p) {}
  void Run();

 private:
  struct Entry { int x; double w; };          // the other end and value times 2 for an edge (not 0)
  struct FlatLine { int a, b; double w; };    // a line of the network's list of all lines

  void BuildAdjacency();
  double BalanceError(const std::vector<int>& c) const;
  double MoveChange(int v, int from, int to) const;
  double SwapChange(int u, int w, int cu, int cw) const;
  void Evaluate(double change);
  bool TryMoves();
  bool TrySwaps();
  void KeepEqual();
  void Accept();
  void ReportErrors(const std::string& title, double error, const std::vector<int>& c);

  Program& p_;
  const Network& net_;
  const int n_;
  const int reps_;
  const double alpha_;
  const int minSize_;
  // The largest class number of the starting partition, not the number of classes in use: with
  // classes 1 and 4 it is 4, and moves may put vertices into the empty classes.
  int k_ = 1;
  InterruptQuestion ask_;
  bool stopped_ = false;
  double percent_ = 0, startTime_ = 0;

  std::vector<int> first_;     // first_[v] .. first_[v + 1] - 1: v's entries in adj_
  std::vector<Entry> adj_;
  std::vector<FlatLine> all_;

  // accepted_ is the state that trials are priced against, while best_ stays in canonical
  // numbering so that KeepEqual can compare it with a renumbered trial.
  std::vector<int>* work_ = nullptr;  // the result partition's array: the partition being tried
  std::vector<int> accepted_, best_, scratch_, order1_, order2_, classOrder_, q_, sizes_;
  double acceptedError_ = 0, trialError_ = 0, bestError_ = 0;

  std::vector<clu1*> kept_;  // the kept objects in list order; the first valid_ of them are valid
  size_t valid_ = 0;
  std::unordered_multimap<uint64_t, size_t> keptByHash_;
  bool truncated_ = false;
  std::pair<int, int> changed_{0, 0};  // the one or two vertices the improving trial changed
};

// Both arrays are only appended to, so this may run once per object. An edge counts as two arcs,
// hence the doubled value, in adj_ and all_ alike; otherwise the changes would not match the full
// error.
void ClassicBalance::BuildAdjacency() {
  first_.assign(size_t(n_) + 2, 0);
  for (int v = 1; v <= n_; ++v) {
    first_[size_t(v)] = int(adj_.size());
    const LineRef start = net_.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net_, start, v, DirAll); e != NoLine; e = NextLineAt(net_, start, e, v, DirAll)) {
      const Line& L = net_.line(e);
      // A loop stays inside its vertex's cluster whatever the class, so no move or swap changes
      // its share. It is left out here but kept in all_, where a negative loop adds to the total.
      if (L.i == L.j || L.val == 0) continue;
      adj_.push_back({OtherLineEnd(L, v), L.edge ? 2 * L.val : L.val});
    }
  }
  first_[size_t(n_) + 1] = int(adj_.size());
  ForEachLine(net_, [&](LineRef, const Line& L) {
    if (L.val != 0) all_.push_back({L.i, L.j, L.edge ? 2 * L.val : L.val});
  });
}

// The full sum over the lines, needed once per repetition; from there on the error is carried
// forward by adding changes. With alpha 0.5, a negative edge of -1 inside a cluster and a positive
// arc of 3 between clusters give 0.5 * 2 + 0.5 * 3 = 2.5.
double ClassicBalance::BalanceError(const std::vector<int>& c) const {
  double inside = 0, between = 0;
  for (const FlatLine& l : all_) {
    if (c[size_t(l.a)] == c[size_t(l.b)]) {
      if (l.w < 0) inside += -l.w;
    } else if (l.w > 0) {
      between += l.w;
    }
  }
  return alpha_ * inside + (1 - alpha_) * between;
}

// The change of the error when v goes from class `from` to class `to`, every other vertex staying.
double ClassicBalance::MoveChange(int v, int from, int to) const {
  // Only neighbours in the two classes matter. Leaving `from` turns its positive lines into errors
  // and clears its negative ones; joining `to` does the reverse. With alpha 0.5, a line of 1 into
  // `from` and one of 3 into `to` give between = 1 - 3 = -2, a change of -1.
  double inside = 0, between = 0;
  const std::vector<int>& c = accepted_;
  for (int k = first_[size_t(v)]; k < first_[size_t(v) + 1]; ++k) {
    const Entry& e = adj_[size_t(k)];
    const int cx = c[size_t(e.x)];
    if (cx == from) {
      if (e.w > 0) between += e.w;
      else inside -= -e.w;
    }
    if (cx == to) {
      if (e.w < 0) inside += -e.w;
      else between -= e.w;
    }
  }
  return alpha_ * inside + (1 - alpha_) * between;
}

// u (class cu) and w (class cw) exchange their classes; the lines between them stay between clusters.
double ClassicBalance::SwapChange(int u, int w, int cu, int cw) const {
  // Each vertex is priced as a move against the old classes, which is right for all lines but
  // those joining u and w. Those are skipped, since their ends are in different classes before and
  // after. The classes cu and cw must differ.
  double inside = 0, between = 0;
  const std::vector<int>& c = accepted_;
  auto walk = [&](int v, int other, int from, int to) {
    for (int k = first_[size_t(v)]; k < first_[size_t(v) + 1]; ++k) {
      const Entry& e = adj_[size_t(k)];
      if (e.x == other) continue;
      const int cx = c[size_t(e.x)];
      if (cx == from) {
        if (e.w > 0) between += e.w;
        else inside -= -e.w;
      }
      if (cx == to) {
        if (e.w < 0) inside += -e.w;
        else between -= e.w;
      }
    }
  };
  walk(u, w, cu, cw);
  walk(w, u, cw, cu);
  return alpha_ * inside + (1 - alpha_) * between;
}

// The working array must already hold the trial, because KeepEqual reads it from there. The
// comparison with the best error is exact, so sums that differ by rounding do not count as equal.
void ClassicBalance::Evaluate(double change) {
  trialError_ = acceptedError_ + change;
  if (trialError_ == bestError_) KeepEqual();
}

// One scan of the moves; true when it stopped at an improving trial (left in the working array).
bool ClassicBalance::TryMoves() {
  std::vector<int>& work = *work_;
  RandomPermutation(p_, order1_, n_);
  for (int i = 1; i <= n_ && !(trialError_ < acceptedError_); ++i) {
    if (k_ > n_ && !ask_.Continue()) {  // a scan of n * k trials with many classes
      stopped_ = true;
      break;
    }
    const int v = order1_[size_t(i)];
    RandomPermutation(p_, classOrder_, k_);
    const int from = accepted_[size_t(v)];
    for (int j = 1; j <= k_ && !(trialError_ < acceptedError_); ++j) {
      const int c = classOrder_[size_t(j)];
      // A class at the minimum size gives up no vertex. With a minimum of 0 or less, a move may
      // empty a class.
      if (c == from || sizes_[size_t(from)] <= minSize_) continue;
      work[size_t(v)] = c;
      Evaluate(MoveChange(v, from, c));
      // A rejected trial is undone at once; an improving one stays in place for Accept. The 0 in
      // changed_ means that no second vertex changed.
      if (!(trialError_ < acceptedError_)) work[size_t(v)] = from;
      else changed_ = {v, 0};
    }
  }
  return trialError_ < acceptedError_;
}

// One scan of the swaps; a scan of n * n trials writes its progress and may be interrupted.
bool ClassicBalance::TrySwaps() {
  std::vector<int>& work = *work_;
  RandomPermutation(p_, order1_, n_);
  for (int i = 1; i <= n_ && !(trialError_ < acceptedError_); ++i) {
    if (!ask_.Continue()) {
      stopped_ = true;
      break;
    }
    ReportProgress(p_, percent_, startTime_);
    const int u = order1_[size_t(i)];
    RandomPermutation(p_, order2_, n_);
    for (int j = 1; j <= n_ && !(trialError_ < acceptedError_); ++j) {
      const int w = order2_[size_t(j)];
      const int cu = accepted_[size_t(u)], cw = accepted_[size_t(w)];
      // Exchanging equal classes changes nothing. A swap leaves all class sizes as they were, so
      // the minimum size needs no test here.
      if (cu == cw) continue;
      work[size_t(u)] = cw;
      work[size_t(w)] = cu;
      Evaluate(SwapChange(u, w, cu, cw));
      if (!(trialError_ < acceptedError_)) {
        work[size_t(u)] = cu;
        work[size_t(w)] = cw;
      } else {
        changed_ = {u, w};
      }
    }
  }
  return trialError_ < acceptedError_;
}

// The partition being tried has the best error: kept when it is neither the best partition nor a valid
// kept one. Candidates are found by the hash of their canonical form, then compared entry by entry.
void ClassicBalance::KeepEqual() {
  // Renumbering makes partitions that differ only in their class numbers compare as equal.
  CanonicalRenumber(*work_, scratch_, n_, false);
  if (!PartitionsDiffer(scratch_, best_, n_)) return;
  const uint64_t h = HashPartition(scratch_, n_);
  auto range = keptByHash_.equal_range(h);
  for (auto it = range.first; it != range.second; ++it)
    if (!PartitionsDiffer(scratch_, kept_[it->second]->p, n_)) return;
  // Objects beyond valid_ are left over from a worse best error and are reused first; a new one is
  // made only when none is left. The 1 added to the size counts the result partition against the
  // limit.
  if (valid_ == kept_.size()) {
    if (int(kept_.size()) + 1 >= kMaxKeptBalanceSolutions ||
        !FitsInMemory(p_, (uint64_t(n_) + 1) * sizeof(int) + sizeof(clu1))) {
      truncated_ = true;
      return;
    }
    PartitionLists& l = p_.Partitions;
    kept_.push_back(NewPartition(p_, l.PartitionList, l.CurrentPartition, n_, true));
  }
  CopyIntArray(scratch_, kept_[valid_]->p, n_);
  keptByHash_.emplace(h, valid_);
  ++valid_;
}

void ClassicBalance::ReportErrors(const std::string& title, double error, const std::vector<int>& c) {
  ReportLine(p_, "-------" + title + "-------");
  ReportLine(p_, "Errors: " + RealToText(error, 10, 2) + "       Lines");
  const std::string rule(35, '-');
  ReportLine(p_, rule);
  // The first pass lists negative lines inside clusters, the second positive lines between them.
  for (int pass = 0; pass < 2; ++pass) {
    for (int v = 1; v <= n_; ++v) {
      const LineRef start = net_.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net_, start, v, DirOut); e != NoLine; e = NextLineAt(net_, start, e, v, DirOut)) {
        const Line& L = net_.line(e);
        const int w = OtherLineEnd(L, v);
        const bool same = c[size_t(v)] == c[size_t(w)];
        if (pass == 0 ? !(same && L.val < 0) : !(!same && L.val > 0)) continue;
        // An edge is met from both of its ends and printed only from the smaller one.
        if (L.edge && !(v < w)) continue;
        ReportLine(p_, RealToText(L.val, 18, 2) + " :" + IntToTextWidth(v, NumberWidth) + (L.edge ? "-" : ".") +
                           IntToText(w));
      }
    }
  }
  ReportLine(p_, rule);
}

void ClassicBalance::Run() {
  const clu1& start = *p_.Partitions.CurrentPartition;
  for (int v = 1; v <= n_; ++v) k_ = std::max(k_, start.p[size_t(v)]);
  ReportLine(p_, "Number of clusters: " + IntToText(k_) + ", alpha: " + RealToText(alpha_, 0, 3) +
                     ", min size of clusters: " + IntToText(minSize_));
  // Taken now for the names and the log line, because the current partition is a different one by
  // then.
  const int startNumber = start.oznaka_tabele;
  PartitionLists& l = p_.Partitions;
  clu1* result = NewPartition(p_, l.PartitionList, l.CurrentPartition, n_, true);
  CanonicalRenumber(start.p, result->p, n_, false);
  work_ = &result->p;
  for (std::vector<int>* a : {&accepted_, &best_, &scratch_, &order1_, &order2_}) a->assign(size_t(n_) + 1, 0);
  classOrder_.assign(size_t(k_) + 1, 0);
  q_.assign(size_t(k_) + 1, 0);
  sizes_.assign(size_t(k_) + 1, 0);
  BuildAdjacency();
  p_.random.Randomize(p_.clock);
  startTime_ = p_.clock.Now();

  for (int i = 1;; ++i) {
    percent_ = reps_ > 0 ? 100.0 * (i - 1) / reps_ : 0;
    if (i > 1) RandomPartition(p_, *work_, q_, n_, k_);
    const double e = BalanceError(*work_);
    acceptedError_ = trialError_ = e;
    if (i == 1) {
      ReportErrors("  Starting partition ", e, *work_);
      bestError_ = e;
      CopyIntArray(*work_, best_, n_);
      if (e > 0) ReportLine(p_, "-------     Improvements    -------");
    }
    CopyIntArray(*work_, accepted_, n_);
    std::fill(sizes_.begin(), sizes_.end(), 0);
    for (int v = 1; v <= n_; ++v) ++sizes_[size_t(accepted_[size_t(v)])];
    // Descends until neither kind of scan improves. A coin toss picks which kind goes first, and
    // the other is tried only when the first finds nothing. An interrupted scan leaves the trial
    // error no lower than the accepted one, so the loop ends without accepting anything.
    while (!stopped_) {
      if (p_.random.NextReal() > 0.5) {
        if (!TryMoves() && !stopped_) TrySwaps();
      } else {
        if (!TrySwaps() && !stopped_) TryMoves();
      }
      if (!(acceptedError_ > trialError_)) break;
      Accept();
    }
    if (bestError_ > acceptedError_) {
      bestError_ = acceptedError_;
      CanonicalRenumber(accepted_, best_, n_, false);
      ReportLine(p_, IntToTextWidth(i, 6) + ": " + RealToText(acceptedError_, 10, 2));
      // The hash entries hold positions in kept_, so they must go together with valid_; otherwise
      // a lookup could compare with an object that is stale or overwritten.
      valid_ = 0;  // every kept object is stale now
      keptByHash_.clear();
    }
    // Tested at the end, so the starting partition is searched even when the number of repetitions
    // is 0.
    if (i >= reps_ || stopped_) break;
  }

  // The stale objects at the end of the list go, and give their numbers back.
  while (kept_.size() > valid_) {
    kazclu gone = kept_.back();
    kept_.pop_back();
    DisposePartition(p_, l.PartitionList, gone, kPartitionKind, false, true);
  }
  // The result's array served as the working array and holds the last repetition's state, not
  // necessarily the best one.
  CopyIntArray(best_, result->p, n_);

  std::vector<clu1*> solutions{result};
  solutions.insert(solutions.end(), kept_.begin(), kept_.end());
  const Network& net = net_;
  for (size_t g = 0; g < solutions.size(); ++g) {
    clu1& s = *solutions[g];
    // The last solution stays current after the loop, and its number is the one written to the
    // log.
    l.CurrentPartition = &s;
    const std::string G = IntToText(int64_t(g) + 1);
    if (bestError_ > 0) ReportErrors("   Final partition  " + G, bestError_, s.p);
    s.vsebina = IntToText(s.oznaka_tabele) + ". Balancing (diagonal/off-diagonal blocks) N" +
                IntToText(net.oznaka_tabele) + " starting with C" + IntToText(startNumber) +
                " [alpha=" + RealToText(alpha_, 0, 2) + ", err=" + RealToText(bestError_, 0, 2) + " /" + G + "] (" +
                IntToText(n_) + ")";
  }
  ReportLine(p_, " " + IntToText(int64_t(solutions.size())) + " solutions with " + RealToText(bestError_, 0, 2) +
                     " inconsistencies found.");
  if (truncated_)
    ReportLine(p_, " More partitions with the same error were met; only " + IntToText(kMaxKeptBalanceSolutions) +
                       " are kept.");
  if (stopped_) ReportLine(p_, " Stopped by the user.");
  p_.CommandResults[1] = bestError_;
  p_.CommandResults[2] = double(solutions.size());
  AppendToLog(p_, "C " + IntToText(l.CurrentPartition->oznaka_tabele) + " BALANCE " + IntToText(net.oznaka_tabele) +
                      " " + IntToText(startNumber) + " [" + IntToText(reps_) + " " + LogSingle(float(alpha_), 0, 3) +
                      " 0 " + IntToText(minSize_) + " 0 0] (" + IntToText(n_) + ")");
}

// An improving trial becomes the accepted partition.
void ClassicBalance::Accept() {
  // The working array differs from accepted_ at these vertices only, so copying them suffices. The
  // old class must be read from accepted_ before it is overwritten, or the sizes would go wrong.
  for (int v : {changed_.first, changed_.second}) {
    if (v == 0) continue;
    const int c = (*work_)[size_t(v)];
    --sizes_[size_t(accepted_[size_t(v)])];
    ++sizes_[size_t(c)];
    accepted_[size_t(v)] = c;
  }
  changed_ = {0, 0};
  acceptedError_ = trialError_;
}

}  // namespace

void RunClassicBalance(Program& p, int repetitions, double alpha, int minSize) {
  ClassicBalance(p, repetitions, alpha, minSize).Run();
}

}  // namespace tulvo
