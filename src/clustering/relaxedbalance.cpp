/*
 * Searches for a partition of a signed network with a low total inconsistency, and stores the best
 * one found along with others that tie with it. The public Run functions fill a Settings record,
 * and Drive hands it to a fresh RelaxedBalance object. Its Run sizes the tables, builds the
 * adjacency and then, in each repetition, rebuilds the block sums, takes their total and lets
 * LocalSearch move vertices one at a time. part_, the block sums, the cluster sizes and current_
 * are shared state and must describe the same partition when LocalSearch starts. Total also leaves
 * marks in marks_, which ReportAnalysis reads to tell null blocks from signed ones.
 */
#include "clustering/relaxedbalance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "clustering/balance.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/readfor.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

// The order of these values matters, because Kind uses the value as an index into its table of
// titles.
enum class Variant { PosNegNull, Prespecified, TwoMode, TwoModePrespecified };

struct Settings {
  Variant variant = Variant::PosNegNull;
  int repetitions = 1;
  // alpha weights negative values and 1 - alpha positive ones. At 0.5 both count alike; at 0.8 a
  // negative value in a positive block costs four times as much as an equally large positive value
  // in a negative block.
  double alpha = 0.5, penalty = 0;
  // location limits where null blocks may lie in a 1-mode network: 0 anywhere, 1 on the diagonal,
  // 2 off the diagonal. Run ignores it for 2-mode networks, whose row and column clusters are
  // different sets and so have no diagonal.
  int nullCount = 0, minRow = 1, minCol = 1, location = 0;
  bool diagonalPositive = false;
};

// Hashes the class numbers of vertices 1 to n in order, so two partitions that differ only in
// numbering normally get different hashes. Equal hashes are no proof of equality: Run still
// compares the partitions themselves.
uint64_t RelaxedHashPartition(const std::vector<int>& a, int n) {
  uint64_t h = 1469598103934665603ULL;
  for (int v = 1; v <= n; ++v) {
    h ^= uint32_t(a[size_t(v)]);
    h *= 1099511628211ULL;
  }
  return h;
}

// The largest classes of the rows and of the columns (all vertices are rows of a 1-mode network, and of
// a 2-mode network balanced as a 1-mode one).
void ClusterCounts(const Network& net, const clu1& c, bool twoMode, int& kr, int& kc) {
  // With r at 0 the vertices form one set and kc is simply kr.
  const int n = net.dimen, r = twoMode ? net.dimen2 : 0;
  kr = 0;
  kc = 0;
  if (r == 0) {
    for (int v = 1; v <= n; ++v) kr = std::max(kr, c.p[size_t(v)]);
    kc = kr;
    return;
  }
  for (int v = 1; v <= r; ++v) kr = std::max(kr, c.p[size_t(v)]);
  for (int v = r + 1; v <= n; ++v) kc = std::max(kc, c.p[size_t(v)]);
  // Column classes are numbered on from the row classes, so the highest one less kr is the number
  // of column clusters: rows using 1..3 and columns using 4..5 give kr = 3 and kc = 2.
  kc -= kr;
}

// One object serves one run: BuildAdjacency and Run append to out_, in_ and candidates_ without
// clearing them first, so a second Run would count the lines twice.
class RelaxedBalance {
 public:
  // The current network must exist, since it is dereferenced here. rows_ stays 0 for the 1-mode
  // variants even if the network has two modes.
  RelaxedBalance(Program& p, const Settings& s)
      : p_(p), s_(s), net_(*p.nets.CurrentNetwork), n_(net_.dimen),
        twoMode_(s.variant == Variant::TwoMode || s.variant == Variant::TwoModePrespecified),
        prespecified_(s.variant == Variant::Prespecified || s.variant == Variant::TwoModePrespecified),
        canonical_(!prespecified_), rows_(twoMode_ ? net_.dimen2 : 0) {}
  void Run();

 private:
  struct Entry { int x; double val; };

  // Position of the 1-based block (i, j) in tables stored row by row: with kc_ = 3, block (2, 1)
  // is at index 3. Total inverts this formula, so the two must change together.
  size_t Block(int i, int j) const { return size_t(i - 1) * size_t(kc_) + size_t(j - 1); }
  int RowCluster(int v) const { return part_[size_t(v)]; }
  // Turns the stored class of a column vertex into a column cluster counted from 1: with kr_ = 3,
  // class 5 is column cluster 2.
  int ColCluster(int v) const { return twoMode_ ? part_[size_t(v)] - kr_ : part_[size_t(v)]; }
  int ColSize(int j) const { return twoMode_ ? csize_[size_t(j)] : rsize_[size_t(j)]; }

  void BuildAdjacency();
  void ComputeBlockSums(const std::vector<int>& c);
  double NullError(int i, int j) const;
  double FreeError(int i, int j) const;
  double SignedError(int i, int j) const;
  double PrespecifiedError(int i, int j) const;
  double Total();
  void ReportAnalysis(const std::string& title);
  void LocalSearch();
  void MoveOneMode(int v, int sign, int cls);
  void MoveTwoMode(int v, int sign, int cls);
  void RepetitionLine(int r) {
    ReportLine(p_, " Repetition: " + IntToTextWidth(r, 7) + ". Total inconsistency measure: " +
                       RealToText(current_, 0, 5));
  }
  void SetResult();
  void Canon(const std::vector<int>& source, std::vector<int>& target);
  void HeaderLines();
  std::string Kind() const;

  Program& p_;
  const Settings s_;
  const Network& net_;
  const int n_;
  // Fields are initialised in the order of declaration, and canonical_ reads prespecified_ while
  // rows_ reads twoMode_ and net_, so this order has to be kept.
  const bool twoMode_, prespecified_, canonical_;
  const int rows_;
  int kr_ = 0, kc_ = 0;
  BlockTypeGrid grid_;

  // The block model.
  std::vector<int> rsize_, csize_;
  // Indexed by Block. pos_ and neg_ hold sums of absolute values, so both are non-negative apart
  // from rounding; marks_ is below 0 where the last Total took a block as null.
  std::vector<double> pos_, neg_, marks_;
  std::vector<size_t> candidates_;
  // Candidate blocks as (null cost, block index), which compare by cost first and by index next.
  std::vector<std::pair<double, size_t>> free_;

  // Lines by vertex: 1-mode out- and in-lines and the loops' sums; 2-mode all lines between the modes.
  std::vector<int> outFirst_, inFirst_;
  std::vector<Entry> out_, in_;
  // Loops are kept apart from out_ and in_ because both of their ends move together: their value
  // goes to the diagonal block of whichever cluster the vertex is in.
  std::vector<double> loopPos_, loopNeg_;
  std::vector<double> sumOutPos_, sumOutNeg_, sumInPos_, sumInNeg_;

  std::vector<int> part_, scratch_, order_, rowOrder_, colOrder_, q_, resultCanon_;
  clu1* result_ = nullptr;
  // current_ belongs to part_ and best_ to result_; initial_ keeps the total of the starting
  // partition before a vertex is moved, for the closing proportional reduction of error.
  double current_ = 0, best_ = 0, initial_ = 0;
  // Repetitions that ended at best_. It goes back to 1 when a lower total is found, as that
  // repetition is the first to reach it.
  int timesFound_ = 1;

  // The extra best partitions; the head of the list is the back of the vector. The first extraCount_
  // nodes from the head are valid; their hashes index them.
  std::vector<std::unique_ptr<std::vector<int>>> nodes_;
  int extraCount_ = 0;
  // Holds raw pointers into nodes_, which stay valid while nodes_ grows because each partition has
  // its own allocation. It must be emptied when extraCount_ drops to 0, since the nodes are then
  // overwritten with other partitions.
  std::unordered_multimap<uint64_t, const std::vector<int>*> extraByHash_;
  bool truncated_ = false;
};

// Packs the lines of each vertex into one array, so that the entries of v run from outFirst_[v] up
// to, but not including, outFirst_[v + 1]. Both ends of a 2-mode line get an entry, which lets a
// row or a column vertex be moved with the same lookup.
void RelaxedBalance::BuildAdjacency() {
  outFirst_.assign(size_t(n_) + 2, 0);
  inFirst_.assign(size_t(n_) + 2, 0);
  loopPos_.assign(size_t(n_) + 1, 0);
  loopNeg_.assign(size_t(n_) + 1, 0);
  for (int v = 1; v <= n_; ++v) {
    const LineRef start = net_.vl[size_t(v)];
    outFirst_[size_t(v)] = int(out_.size());
    inFirst_[size_t(v)] = int(in_.size());
    if (twoMode_) {
      for (LineRef e = FirstLineAt(net_, start, v, DirAll); e; e = NextLineAt(net_, start, e, v, DirAll)) {
        const Line& L = net_.line(e);
        if (!(L.i <= rows_ && L.j > rows_)) continue;  // joins no row to a column
        out_.push_back({OtherLineEnd(L, v), L.val});
      }
      continue;
    }
    for (LineRef e = FirstLineAt(net_, start, v, DirOut); e; e = NextLineAt(net_, start, e, v, DirOut)) {
      const Line& L = net_.line(e);
      if (L.i == L.j) {
        // ComputeBlockSums adds an edge in both directions, so an edge loop reaches its diagonal
        // block twice. The same factor is needed here, or moving the vertex would leave part of
        // the loop behind in its old cluster.
        const double m = L.edge ? 2 : 1;
        if (L.val > 0) loopPos_[size_t(v)] += L.val * m;
        else loopNeg_[size_t(v)] += std::fabs(L.val) * m;
        continue;
      }
      out_.push_back({OtherLineEnd(L, v), L.val});
    }
    for (LineRef e = FirstLineAt(net_, start, v, DirIn); e; e = NextLineAt(net_, start, e, v, DirIn)) {
      const Line& L = net_.line(e);
      // Loops were already summed in the pass over the outgoing lines.
      if (L.i != L.j) in_.push_back({OtherLineEnd(L, v), L.val});
    }
  }
  // Slot n_ + 1 closes the range of the last vertex, so the loops over v need no special case.
  outFirst_[size_t(n_) + 1] = int(out_.size());
  inFirst_[size_t(n_) + 1] = int(in_.size());
}

// Rebuilds sizes and sums from the network for partition c, whose classes must fit the kr_ and kc_
// already set. LocalSearch only adjusts these tables step by step, so a fresh start from the lines
// also removes rounding left by earlier moves.
void RelaxedBalance::ComputeBlockSums(const std::vector<int>& c) {
  std::fill(rsize_.begin(), rsize_.end(), 0);
  std::fill(csize_.begin(), csize_.end(), 0);
  std::fill(pos_.begin(), pos_.end(), 0.0);
  std::fill(neg_.begin(), neg_.end(), 0.0);
  for (int v = 1; v <= n_; ++v) {
    if (!twoMode_ || v <= rows_) ++rsize_[size_t(c[size_t(v)])];
    else ++csize_[size_t(c[size_t(v)] - kr_)];
  }
  auto add = [&](size_t b, double val) {
    if (val > 0) pos_[b] += val;
    else if (val < 0) neg_[b] += std::fabs(val);
  };
  ForEachLine(net_, [&](LineRef, const Line& L) {
    if (twoMode_) {
      if (L.i <= rows_ && L.j > rows_) add(Block(c[size_t(L.i)], c[size_t(L.j)] - kr_), L.val);
      return;
    }
    if (L.edge) {
      // An edge counts in blocks (a, b) and (b, a), and twice in the diagonal block when both ends
      // share a cluster. An edge of value 3 inside cluster 1 adds 6 to block (1, 1).
      add(Block(c[size_t(L.i)], c[size_t(L.j)]), L.val);
      add(Block(c[size_t(L.j)], c[size_t(L.i)]), L.val);
    } else {
      int tail = 0, head = 0;
      GetArcEnds(L, tail, head);
      add(Block(c[size_t(tail)], c[size_t(head)]), L.val);
    }
  });
}

// Cost of calling the block null: its positive and negative values both count, plus a penalty that
// shrinks as the block covers more of the matrix. With n = 10 and clusters of 4 and 5 vertices, 20
// of 100 cells lie inside, so 0.8 of the penalty is added.
double RelaxedBalance::NullError(int i, int j) const {
  const size_t b = Block(i, j);
  // The cell counts are 64-bit because the square of n_ can exceed the range of int.
  const int64_t all = twoMode_ ? int64_t(n_ - rows_) * rows_ : int64_t(n_) * n_;
  const int64_t inside = int64_t(rsize_[size_t(i)]) * ColSize(j);
  return (1 - s_.alpha) * pos_[b] + s_.alpha * neg_[b] + s_.penalty * double(all - inside) / double(all);
}

// Takes the cheaper sign. With alpha 0.5, a positive sum of 6 and a negative sum of 2, it costs 3
// as a negative block and 1 as a positive one, so the result is 1. An empty block costs 0.
double RelaxedBalance::FreeError(int i, int j) const {
  const size_t b = Block(i, j);
  return std::min((1 - s_.alpha) * pos_[b], s_.alpha * neg_[b]);
}

// With diagonalPositive a diagonal block has no choice of sign, so its negative values are charged
// even when they outweigh the positive ones.
double RelaxedBalance::SignedError(int i, int j) const {
  if (!twoMode_ && s_.diagonalPositive && i == j) return s_.alpha * neg_[Block(i, j)];
  return FreeError(i, j);
}

double RelaxedBalance::PrespecifiedError(int i, int j) const {
  const size_t b = Block(i, j);
  switch (grid_.At(i, j)) {
    case '0': return NullError(i, j);
    case 'P': return s_.alpha * neg_[b];
    case 'N': return (1 - s_.alpha) * pos_[b];
    default: return FreeError(i, j);
  }
}

// The null blocks are the requested number of candidates with the smallest null-block inconsistency
// (ties to the first row by row), chosen anew on every call; then the sum over all blocks.
double RelaxedBalance::Total() {
  // A single move can change which blocks are null, even ones the vertex has no lines to, so the
  // whole table is scored again instead of being adjusted.
  double total = 0;
  if (prespecified_) {
    for (int i = 1; i <= kr_; ++i)
      for (int j = 1; j <= kc_; ++j) total += PrespecifiedError(i, j);
    return total;
  }
  if (s_.nullCount > 0 && !candidates_.empty()) {
    free_.clear();
    for (size_t b : candidates_) {
      // Undoes Block: index 5 with kc_ = 3 gives row 2, column 3.
      const int i = int(b / size_t(kc_)) + 1, j = int(b % size_t(kc_)) + 1;
      // Blocks outside candidates_ keep the 0 that Run assigned, so the sum below scores them as
      // signed.
      marks_[b] = NullError(i, j);
      if (marks_[b] >= 0) free_.push_back({marks_[b], b});
    }
    const size_t m = std::min(size_t(s_.nullCount), std::min(candidates_.size(), free_.size()));
    if (m > 0) {
      if (m < free_.size()) std::nth_element(free_.begin(), free_.begin() + long(m - 1), free_.end());
      const auto limit = free_[m - 1];
      for (const auto& f : free_)
        if (f <= limit) marks_[f.second] = -1;
    }
  }
  for (int i = 1; i <= kr_; ++i)
    for (int j = 1; j <= kc_; ++j) total += marks_[Block(i, j)] < 0 ? NullError(i, j) : SignedError(i, j);
  return total;
}

namespace {
// Both forms are meant to fill ten columns: a value with a fraction gets three decimals, a whole
// one gets width 7 and three blanks, so 12.5 and 12 take equal room in the tables.
std::string SumCell(double x) {
  if (x - std::trunc(x) > 0.001) return RealToText(x, 10, 3);
  return RealToText(x, 7, 0) + "   ";
}
}  // namespace

// Prints sizes, block sums, fitted types and inconsistencies for the partition last given to
// ComputeBlockSums. It also sets current_, from which Run takes the total of the initial
// partition.
void RelaxedBalance::ReportAnalysis(const std::string& title) {
  auto line = [&](const std::string& s) { ReportLine(p_, s); };
  // Column clusters are labelled with their class numbers, which follow those of the rows.
  const int off = twoMode_ ? kr_ : 0;
  line(kReportRule);
  line(title);
  line("");
  if (twoMode_) {
    line(" Number of vertices in Row clusters:");
    for (int i = 1; i <= kr_; ++i) line(IntToTextWidth(i, 3) + " " + IntToTextWidth(rsize_[size_t(i)], 4));
    line("");
    line(" Number of vertices in Col clusters:");
    for (int j = 1; j <= kc_; ++j) line(IntToTextWidth(kr_ + j, 3) + " " + IntToTextWidth(csize_[size_t(j)], 4));
    line("");
  } else {
    line(" Number of vertices in Clusters:");
    for (int i = 1; i <= kr_; ++i) line(IntToTextWidth(i, 3) + " " + IntToTextWidth(rsize_[size_t(i)], 4));
    line("");
  }
  std::string header = "   ";
  for (int j = 1; j <= kc_; ++j) header += IntToTextWidth(off + j, 8) + "  ";
  for (int pass = 0; pass < 2; ++pass) {
    line(pass == 0 ? " Sum of positive values inside blocks - Pos(i,j):"
                   : " Sum of negative values inside blocks - Neg(i,j):");
    line(header);
    const std::vector<double>& m = pass == 0 ? pos_ : neg_;
    for (int i = 1; i <= kr_; ++i) {
      std::string row = IntToTextWidth(i, 4);
      for (int j = 1; j <= kc_; ++j) row += SumCell(m[Block(i, j)]);
      line(row);
    }
    line("");
  }
  // Has to precede the tables below: it refreshes marks_, which otherwise would still reflect the
  // last trial move of the search.
  current_ = Total();
  line("");
  line(" Best fitting blocks:");
  std::string fit = "    ";
  for (int j = 1; j <= kc_; ++j) fit += IntToTextWidth(off + j, prespecified_ ? 4 : 3);
  line(fit);
  for (int i = 1; i <= kr_; ++i) {
    std::string row = IntToTextWidth(i, 4);
    if (prespecified_) row += " ";
    for (int j = 1; j <= kc_; ++j) {
      const size_t b = Block(i, j);
      // The comparison is strict, so a block with equal costs, including an empty one, is shown as
      // P.
      const bool negative = s_.alpha * neg_[b] > (1 - s_.alpha) * pos_[b];
      if (prespecified_) {
        const char t = grid_.At(i, j);
        // Brackets set off a type fixed by the grid from one chosen by fit; both forms are four
        // characters wide to match the header.
        if (t == '0' || t == 'P' || t == 'N') row += std::string(" [") + t + "]";
        else row += negative ? "  N " : "  P ";
      } else if (marks_[b] < 0) {
        row += "  0";
      } else if (!twoMode_ && s_.diagonalPositive && i == j) {
        // Shown as P whatever its sums are, in line with SignedError.
        row += "  P";
      } else {
        row += negative ? "  N" : "  P";
      }
    }
    line(row);
  }
  line("");
  const std::string freeLine =
      " Block inconsistencies for Pos/Neg blocks - E(i,j) = min [ (1-alpha)*Pos(i,j), alpha*Neg(i,j) ]";
  if (!twoMode_ && !prespecified_ && s_.diagonalPositive) {
    line(" Block inconsistencies for Pos/Neg off diagonal blocks - E(i,j) = min [ (1-alpha)*Pos(i,j), alpha*Neg(i,j) ]");
    line(" Block inconsistencies for diagonal blocks - E(i,j) = alpha*Neg(i,j)");
  } else {
    line(freeLine);
  }
  if (prespecified_ || s_.nullCount > 0) {
    if (twoMode_) {
      line(" Block inconsistencies for Null blocks    - E(i,j) = (1-alpha)*Pos(i,j) + alpha*Neg(i,j) + "
           "penalty*(1-r(i)c(j)/(RC))");
      line("   R - number of Rows, C - Number of Cols");
      line("   r(i) - number of vertices in i-th Row cluster, c(j) - number of vertices in j-th Col cluster");
    } else {
      line(" Block inconsistencies for Null blocks    - E(i,j) = (1-alpha)*Pos(i,j) + alpha*Neg(i,j) + "
           "penalty*(1-c(i)c(j)/(n*n))");
      line("   n - number of vertices in network");
      line("   c(i) - number of vertices in i-th cluster");
    }
    line("");
  }
  std::string eh = "  ";
  for (int j = 1; j <= kc_; ++j) eh += IntToTextWidth(off + j, 8) + "  ";
  line(eh);
  for (int i = 1; i <= kr_; ++i) {
    std::string row = IntToTextWidth(i, 4);
    for (int j = 1; j <= kc_; ++j) {
      const double e = prespecified_ ? PrespecifiedError(i, j)
                                     : marks_[Block(i, j)] < 0 ? NullError(i, j) : SignedError(i, j);
      row += RealToText(e, 10, 4);
    }
    line(row);
  }
  line("");
  line(" Total inconsistency measure: " + RealToText(current_, 0, 5));
  line(kReportRule);
  line("");
}

// v leaves (sign -1) or joins (sign +1) cluster cls with the line sums gathered for it.
void RelaxedBalance::MoveOneMode(int v, int sign, int cls) {
  // Sizes have to move along with the sums, because the penalty in NullError depends on them.
  rsize_[size_t(cls)] += sign;
  for (int t = 1; t <= kr_; ++t) {
    // When t equals cls the two indexes coincide, and that diagonal block correctly receives both
    // the outgoing and the incoming sums.
    const size_t out = Block(cls, t), in = Block(t, cls);
    pos_[out] += sign * sumOutPos_[size_t(t)];
    neg_[out] += sign * sumOutNeg_[size_t(t)];
    pos_[in] += sign * sumInPos_[size_t(t)];
    neg_[in] += sign * sumInNeg_[size_t(t)];
  }
  const size_t d = Block(cls, cls);
  pos_[d] += sign * loopPos_[size_t(v)];
  neg_[d] += sign * loopNeg_[size_t(v)];
}

void RelaxedBalance::MoveTwoMode(int v, int sign, int cls) {
  // A row vertex changes one row of the table, with its sums held by column cluster; a column
  // vertex changes one column, with its sums held by row cluster.
  if (v <= rows_) {
    rsize_[size_t(cls)] += sign;
    for (int t = 1; t <= kc_; ++t) {
      pos_[Block(cls, t)] += sign * sumOutPos_[size_t(t)];
      neg_[Block(cls, t)] += sign * sumOutNeg_[size_t(t)];
    }
  } else {
    csize_[size_t(cls)] += sign;
    for (int t = 1; t <= kr_; ++t) {
      pos_[Block(t, cls)] += sign * sumOutPos_[size_t(t)];
      neg_[Block(t, cls)] += sign * sumOutNeg_[size_t(t)];
    }
  }
}

// Passes over the vertices in random order until a full pass moves none. A move needs a strictly
// lower total, so a tie cannot send a vertex back and forth between clusters.
void RelaxedBalance::LocalSearch() {
  bool moved = true;
  while (moved) {
    moved = false;
    p_.random.Randomize(p_.clock);
    RandomPermutation(p_, order_, n_);
    RandomPermutation(p_, rowOrder_, kr_);
    if (twoMode_) RandomPermutation(p_, colOrder_, kc_);
    for (int idx = 1; idx <= n_; ++idx) {
      const int v = order_[size_t(idx)];
      const bool column = twoMode_ && v > rows_;
      const int a = column ? ColCluster(v) : RowCluster(v);
      const int size = column ? csize_[size_t(a)] : rsize_[size_t(a)];
      // A cluster at or below its minimum gives up no vertex, so moves do not shrink a cluster
      // below that size. One that starts smaller can still grow.
      if (size <= (column ? s_.minCol : s_.minRow)) continue;
      // The lines of v summed by the cluster of the other end.
      const int other = twoMode_ ? (column ? kr_ : kc_) : kr_;
      // Slot 0 is unused, hence the extra element; clearing just the slots in use keeps the cost
      // per vertex down.
      std::fill_n(sumOutPos_.begin(), size_t(other) + 1, 0.0);
      std::fill_n(sumOutNeg_.begin(), size_t(other) + 1, 0.0);
      if (!twoMode_) {
        std::fill_n(sumInPos_.begin(), size_t(other) + 1, 0.0);
        std::fill_n(sumInNeg_.begin(), size_t(other) + 1, 0.0);
      }
      for (int e = outFirst_[size_t(v)]; e < outFirst_[size_t(v) + 1]; ++e) {
        const Entry& x = out_[size_t(e)];
        const int t = twoMode_ ? (column ? RowCluster(x.x) : ColCluster(x.x)) : RowCluster(x.x);
        if (x.val > 0) sumOutPos_[size_t(t)] += x.val;
        else sumOutNeg_[size_t(t)] += std::fabs(x.val);
      }
      if (!twoMode_) {
        for (int e = inFirst_[size_t(v)]; e < inFirst_[size_t(v) + 1]; ++e) {
          const Entry& x = in_[size_t(e)];
          const int t = RowCluster(x.x);
          if (x.val > 0) sumInPos_[size_t(t)] += x.val;
          else sumInNeg_[size_t(t)] += std::fabs(x.val);
        }
      }
      auto move = [&](int sign, int cls) {
        if (twoMode_) MoveTwoMode(v, sign, cls);
        else MoveOneMode(v, sign, cls);
      };
      // v is taken out of its cluster first, so that each trial below is one join and one undo.
      // part_[v] still names the old cluster meanwhile, which does no harm: the sums are already
      // gathered, and Total reads no vertex classes.
      move(-1, a);
      int chosen = 0;
      const std::vector<int>& order = column ? colOrder_ : rowOrder_;
      const int count = column ? kc_ : kr_;
      for (int j = 1; j <= count; ++j) {
        const int b = order[size_t(j)];
        if (b == a) continue;
        move(+1, b);
        const double t = Total();
        // Lowering current_ at once makes later clusters beat the best trial so far, not just the
        // starting total. From 10, trials of 8, 9 and 7 choose the third; equal totals keep the
        // earlier one in the random order.
        if (t < current_) {
          current_ = t;
          chosen = b;
        }
        move(-1, b);
      }
      if (chosen != 0) {
        move(+1, chosen);
        part_[size_t(v)] = column ? kr_ + chosen : chosen;
        moved = true;
      } else {
        // No cluster was better, so v returns to its own, and the sums match part_ again.
        move(+1, a);
      }
    }
  }
}

// Canonical numbering: classes 1, 2, ... in order of first appearance. On a 2-mode network the rows and
// the columns are numbered apart (rows 1 .. kR, columns from kR + 1), which is the numbering over all
// vertices whenever every row cluster has a vertex, and keeps the columns apart from the rows otherwise.
void RelaxedBalance::Canon(const std::vector<int>& source, std::vector<int>& target) {
  if (!twoMode_) {
    CanonicalRenumber(source, target, n_, false);
    return;
  }
  // Borrows q_, which Run sizes for the larger of kr_ and kc_ plus the unused slot 0.
  std::vector<int>& seen = q_;
  auto number = [&](int from, int to, int base, int count) {
    std::fill_n(seen.begin(), size_t(count) + 1, 0);
    int next = 0;
    for (int v = from; v <= to; ++v) {
      int& slot = seen[size_t(source[size_t(v)] - base)];
      if (slot == 0) slot = ++next;
      target[size_t(v)] = base + slot;
    }
  };
  // With kr_ = 2, row classes 2, 1, 2 become 1, 2, 1 and column classes 4, 3 become 3, 4.
  number(1, rows_, 0, kr_);
  number(rows_ + 1, n_, kr_, kc_);
}

// The prespecified variants keep their cluster numbers, because the types in the grid belong to
// block positions and renumbering would pair them with other clusters. resultCanon_ must follow
// each change of result_, as later ties are compared with it.
void RelaxedBalance::SetResult() {
  if (canonical_) Canon(part_, result_->p);
  else CopyIntArray(part_, result_->p, n_);
  Canon(result_->p, resultCanon_);
}

void RelaxedBalance::HeaderLines() {
  auto line = [&](const std::string& s) { ReportLine(p_, s); };
  const std::string alpha = RealToText(s_.alpha, 0, 3), penalty = RealToText(s_.penalty, 0, 3);
  if (twoMode_) {
    line(" Number of ROW clusters: " + IntToText(kr_));
    line(" Number of COL clusters: " + IntToText(kc_));
    line(" Alpha: " + alpha);
    line(" Min size of ROW clusters: " + IntToText(s_.minRow));
    line(" Min size of COL clusters: " + IntToText(s_.minCol));
    if (!prespecified_) line(" Number of Null blocks: " + IntToText(s_.nullCount));
    line(" Penalty for small Null blocks: " + penalty);
    return;
  }
  line(" Number of clusters: " + IntToText(kr_));
  line(" Alpha: " + alpha);
  line(" Min size of clusters: " + IntToText(s_.minRow));
  if (prespecified_) {
    line(" Penalty for small Null blocks: " + penalty);
    return;
  }
  line(" Number of Null blocks: " + IntToText(s_.nullCount));
  if (s_.nullCount > 0) {
    line(" Penalty for small Null blocks: " + penalty);
    if (s_.location == 0) line(" Null blocks located anywhere.");
    else if (s_.location == 1) line(" Null blocks located only on the diagonal.");
    else if (s_.location == 2) line(" Null blocks located only off the diagonal.");
  }
}

std::string RelaxedBalance::Kind() const {
  static const char* const kinds[] = {". Balancing (Pos/Neg/Null) N", ". Balancing (prespecified) N",
                                      ". 2-Mode Balancing N", ". 2-Mode Prespecified Balancing N"};
  return kinds[int(s_.variant)];
}

void RelaxedBalance::Run() {
  if (s_.repetitions < 1) return;  // the callers refuse it: no repetition would make no result
  const clu1& start = *p_.Partitions.CurrentPartition;
  // The number is kept for the titles and the log line, which are written after new partitions
  // have been added.
  const int startNumber = start.oznaka_tabele;
  ClusterCounts(net_, start, twoMode_, kr_, kc_);
  if (!twoMode_) kc_ = kr_;
  if (prespecified_) grid_ = ReadPrespecificationGrid(p_);
  rsize_.assign(size_t(kr_) + 1, 0);
  // In a 1-mode run columns are the same clusters as rows and ColSize reads rsize_, so a single
  // unused slot is enough.
  csize_.assign(size_t(twoMode_ ? kc_ : 0) + 1, 0);
  const size_t blocks = size_t(kr_) * size_t(kc_);
  pos_.assign(blocks, 0);
  neg_.assign(blocks, 0);
  marks_.assign(blocks, 0);
  for (int i = 1; i <= kr_; ++i)
    for (int j = 1; j <= kc_; ++j) {
      // With three clusters, location 1 leaves blocks (1,1), (2,2) and (3,3) as candidates, and
      // location 2 the other six.
      const bool take = twoMode_ || s_.location == 0 || (s_.location == 1 && i == j) || (s_.location == 2 && i != j);
      if (take) candidates_.push_back(Block(i, j));
    }
  const size_t sums = size_t(std::max(kr_, kc_)) + 1;
  for (std::vector<double>* a : {&sumOutPos_, &sumOutNeg_, &sumInPos_, &sumInNeg_}) a->assign(sums, 0);
  for (std::vector<int>* a : {&part_, &scratch_, &order_, &resultCanon_}) a->assign(size_t(n_) + 1, 0);
  rowOrder_.assign(size_t(kr_) + 1, 0);
  colOrder_.assign(size_t(kc_) + 1, 0);
  q_.assign(sums, 0);
  BuildAdjacency();
  HeaderLines();

  const double startTime = p_.clock.Now();
  PartitionLists& l = p_.Partitions;
  clu1 twoModeStart;
  if (twoMode_) twoModeStart.p.assign(size_t(n_) + 1, 0);
  for (int r = 1; r <= s_.repetitions; ++r) {
    const double now = p_.clock.Now();
    // The interval is 10 seconds as a fraction of a day, so the clock is taken to count in days.
    if (now - p_.LastProgressTime > 10.0 / 86400.0) {
      ReportLine(p_, " " + IntToText(int64_t(std::nearbyint(double(r) / s_.repetitions * 100))) + "% finished. " +
                         "Time spent: " + FormatElapsed(now - startTime));
      p_.LastProgressTime = now;
    }
    bool setNow = false;
    if (r == 1) {
      // The first repetition starts from the user's partition, copied into part_ so that the
      // search does not change the original.
      CopyIntArray(start.p, part_, n_);
      result_ = NewPartition(p_, l.PartitionList, l.CurrentPartition, n_, true);
      CopyIntArray(part_, result_->p, n_);
      Canon(result_->p, resultCanon_);
    } else {
      if (twoMode_) {
        RandomTwoModePartition(p_, rows_, n_ - rows_, kr_, kc_, twoModeStart);
        CopyIntArray(twoModeStart.p, scratch_, n_);
      } else {
        RandomPartition(p_, scratch_, q_, n_, kr_);
      }
      // Renumbering is harmless when types are chosen by fit, but with a grid the random class
      // numbers have to stay as drawn.
      if (canonical_) Canon(scratch_, part_);
      else CopyIntArray(scratch_, part_, n_);
    }
    ComputeBlockSums(part_);
    if (r == 1) {
      ReportAnalysis(" Analysis of the initial partition:");
      best_ = current_;
      extraCount_ = 0;
      ReportLine(p_, " Optimization...");
      initial_ = best_;
    } else {
      current_ = Total();
      if (current_ < best_) {
        SetResult();
        best_ = current_;
        extraCount_ = 0;
        extraByHash_.clear();
        timesFound_ = 1;
        RepetitionLine(r);
        // The random start alone already beat the best total and was counted as found, so setNow
        // stops the tie branch from counting the same repetition twice.
        setNow = true;
      }
    }
    LocalSearch();
    if (best_ > current_) {
      best_ = current_;
      extraCount_ = 0;
      extraByHash_.clear();
      timesFound_ = 1;
      SetResult();
      RepetitionLine(r);
    } else if (current_ == best_) {
      // The first repetition is left out because timesFound_ already starts at 1.
      if (r > 1 && !setNow) ++timesFound_;
      if (canonical_) Canon(part_, scratch_);
      else CopyIntArray(part_, scratch_, n_);
      // Both sides of the comparison need the same form. When numbering carries no meaning,
      // classes 1, 1, 2 and 2, 2, 1 are the same solution, so the canonical copies are compared;
      // otherwise the raw ones.
      const std::vector<int>& mine = canonical_ ? resultCanon_ : result_->p;
      bool isNew = PartitionsDiffer(scratch_, mine, n_);
      const uint64_t h = RelaxedHashPartition(scratch_, n_);
      if (isNew) {
        auto range = extraByHash_.equal_range(h);
        // Partitions with the same hash are compared in full, so a collision cannot hide a new
        // solution.
        for (auto it = range.first; it != range.second && isNew; ++it)
          if (!PartitionsDiffer(scratch_, *it->second, n_)) isNew = false;
      }
      if (isNew) {
        // The extra one is result_, which also counts towards the limit.
        if (extraCount_ + 1 >= kMaxKeptBalanceSolutions) {
          truncated_ = true;
        } else {
          ++extraCount_;
          std::vector<int>* node = nullptr;
          // Nodes left from an earlier, worse total are reused from the back: with three nodes,
          // extras 1 and 2 go to indexes 2 and 1. A fourth is pushed at the back, and by then all
          // the nodes are in use.
          if (int(nodes_.size()) >= extraCount_) {
            node = nodes_[nodes_.size() - size_t(extraCount_)].get();
          } else {
            nodes_.push_back(std::make_unique<std::vector<int>>());
            node = nodes_.back().get();
          }
          *node = scratch_;
          extraByHash_.emplace(h, node);
          RepetitionLine(r);
        }
      }
    }
  }

  ReportLine(p_, " ");
  const std::string bestText = RealToText(best_, 0, 5);
  const std::string count = " " + IntToText(extraCount_ + 1) + " partition" + (extraCount_ > 0 ? "s" : "");
  if (s_.variant == Variant::TwoMode) ReportLine(p_, count + " with " + bestText + " inconsistencies found.");
  else ReportLine(p_, count + " with total inconsistency measure " + bestText + " found.");
  if (truncated_)
    ReportLine(p_, " More partitions with the same total were met; only " + IntToText(kMaxKeptBalanceSolutions) +
                       " are kept.");
  // The tables still describe the last repetition, so they are rebuilt for the stored result
  // before it is reported.
  ComputeBlockSums(result_->p);
  ReportAnalysis(" Analysis of the first obtained best partition:");
  // Share of repetitions that reached the best total: 3 out of 20 gives 15.
  ReportLine(p_, " Partitions with total inconsistency measure " + bestText + " found " + IntToText(timesFound_) +
                     " times. Attraction rate = " + RealToText(timesFound_ * 100.0 / s_.repetitions, 0, 5) + ".");
  // An initial total of 8 brought down to 6 gives 0.25. The test avoids dividing by zero when the
  // starting partition had no inconsistency.
  if (initial_ > 0)
    ReportLine(p_, " Proportional reduction of error = " + RealToText((initial_ - best_) / initial_, 0, 5) + ".");
  ReportLine(p_, " ");

  const bool withNull = s_.variant == Variant::PosNegNull || s_.variant == Variant::TwoMode;
  auto title = [&](const clu1& c, const std::string& mark) {
    return IntToText(c.oznaka_tabele) + Kind() + IntToText(net_.oznaka_tabele) + " starting with C" +
           IntToText(startNumber) + " [alpha=" + RealToText(s_.alpha, 0, 2) + ", err=" + RealToText(best_, 0, 2) +
           (withNull ? ", null=" + IntToText(s_.nullCount) : std::string()) + mark + "] (" + IntToText(n_) + ")";
  };
  // The stored result is marked /1 just when there are ties; these continue with /2.
  result_->vsebina = title(*result_, extraCount_ > 0 ? " /1" : "");
  l.CurrentPartition = result_;
  for (int i = 1; i <= extraCount_; ++i) {
    clu1* c = NewPartition(p_, l.PartitionList, l.CurrentPartition, n_, true);
    // Reads from the back of nodes_, where the valid extras lie; older unused nodes may remain at
    // the front.
    CopyIntArray(*nodes_[nodes_.size() - size_t(i)], c->p, n_);
    c->vsebina = title(*c, " /" + IntToText(i + 1));
  }
  nodes_.clear();
  p_.CommandResults[1] = best_;
  p_.CommandResults[2] = extraCount_ + 1;

  const std::string params = " " + IntToText(net_.oznaka_tabele) + " " + IntToText(startNumber) + " [" +
                             IntToText(s_.repetitions) + " " + LogSingle(float(s_.alpha), 0, 3) + " " +
                             IntToText(s_.nullCount) + " ";
  const std::string head = "C " + IntToText(l.CurrentPartition->oznaka_tabele);
  // The two prespecified variants append no log line.
  if (s_.variant == Variant::PosNegNull)
    AppendToLog(p_, head + " BALANCE1" + (s_.diagonalPositive ? "P" : "M") + params + IntToText(s_.minRow) + " " +
                        IntToText(s_.location) + " " + LogSingle(float(s_.penalty), 0, 5) + "] (" + IntToText(n_) + ")");
  else if (s_.variant == Variant::TwoMode)
    AppendToLog(p_, head + " BALANCE2M" + params + IntToText(s_.minRow) + " " + IntToText(s_.minCol) + " " +
                        LogSingle(float(s_.penalty), 0, 5) + "] (" + IntToText(n_) + ")");
}

// A new object per run starts with empty tables, as Run requires.
void Drive(Program& p, const Settings& s) { RelaxedBalance(p, s).Run(); }

}  // namespace

// Without the window the grid stays empty, and At then reports each block as free.
BlockTypeGrid ReadPrespecificationGrid(const Program& p) {
  BlockTypeGrid g;
  if (!p.Form9) return g;
  const tk::StringGrid& grid = p.Form9->StringGrid1;
  g.rows = grid.RowCount();
  g.cols = grid.ColCount();
  g.cells.assign(size_t(g.rows) * size_t(g.cols), ' ');
  for (int i = 0; i < g.rows; ++i)
    for (int j = 0; j < g.cols; ++j) {
      // Cell takes the column first. Just the first character counts, and case matters: a
      // lower-case p leaves the block free.
      const std::string& t = grid.Cell(j, i);
      g.cells[size_t(i) * size_t(g.cols) + size_t(j)] = t.empty() ? ' ' : t[0];
    }
  return g;
}

std::string RelaxedBalanceProblem(const Program& p, int repetitions) {
  if (repetitions < 1) return "Number of repetitions must be at least 1!";
  const Network* net = p.nets.CurrentNetwork;
  const clu1* c = p.Partitions.CurrentPartition;
  // An absent network or partition yields no message, so an empty answer does not prove that both
  // exist; Run dereferences them without a check.
  if (net == nullptr || c == nullptr) return {};
  // The blocks of the larger of the two readings: as a 2-mode network, and as a 1-mode one.
  int kr = 0, kc = 0, k1 = 0, unused = 0;
  ClusterCounts(*net, *c, true, kr, kc);
  if (net->dimen2 == 0) kc = kr;
  ClusterCounts(*net, *c, false, k1, unused);
  // Computed in double because the product of two cluster counts can overflow int. A negative
  // count, possible when column classes do not exceed the row classes, is treated as 0.
  const double blocks = std::max(double(std::max(kr, 0)) * double(std::max(kc, 0)), double(k1) * double(k1));
  // Three tables of doubles, pos_, neg_ and marks_: 1000 by 1000 blocks take 24 million bytes.
  const double bytes = blocks * 3 * sizeof(double);
  // The size limit is tested first, so that the conversion to a 64-bit integer stays within range.
  if (bytes > 4e18 || !FitsInMemory(p, uint64_t(bytes) + uint64_t(net->dimen) * 6 * sizeof(int)))
    return kNotEnoughMemory;
  return {};
}

void RunPosNegNullBalance(Program& p, int repetitions, double alpha, double penalty, int nullCount, int minSize,
                          int location, bool diagonalPositive) {
  Settings s;
  s.variant = Variant::PosNegNull;
  s.repetitions = repetitions;
  s.alpha = alpha;
  s.penalty = penalty;
  s.nullCount = nullCount;
  // LocalSearch tests minRow in a 1-mode network; minCol is set just to agree.
  s.minRow = s.minCol = minSize;
  s.location = location;
  s.diagonalPositive = diagonalPositive;
  Drive(p, s);
}

// nullCount stays 0, since the grid decides which blocks are null; the penalty still applies to
// those.
void RunPrespecifiedBalance(Program& p, int repetitions, double alpha, double penalty, int minSize) {
  Settings s;
  s.variant = Variant::Prespecified;
  s.repetitions = repetitions;
  s.alpha = alpha;
  s.penalty = penalty;
  s.minRow = s.minCol = minSize;
  Drive(p, s);
}

// location and diagonalPositive keep their defaults, as they have no meaning without a diagonal.
void RunTwoModeBalance(Program& p, int repetitions, double alpha, double penalty, int nullCount, int minRowSize,
                       int minColSize) {
  Settings s;
  s.variant = Variant::TwoMode;
  s.repetitions = repetitions;
  s.alpha = alpha;
  s.penalty = penalty;
  s.nullCount = nullCount;
  s.minRow = minRowSize;
  s.minCol = minColSize;
  Drive(p, s);
}

// Row and column clusters get separate minimum sizes, and the block types come from the grid that
// Run reads.
void RunTwoModePrespecifiedBalance(Program& p, int repetitions, double alpha, double penalty, int minRowSize,
                                   int minColSize) {
  Settings s;
  s.variant = Variant::TwoModePrespecified;
  s.repetitions = repetitions;
  s.alpha = alpha;
  s.penalty = penalty;
  s.minRow = minRowSize;
  s.minCol = minColSize;
  Drive(p, s);
}

}  // namespace tulvo
