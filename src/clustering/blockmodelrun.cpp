/*
 * Searches for a grouping of a network's units into clusters whose blocks fit a blockmodel with
 * the least total error. A start function builds a runner, which validates the input, then for
 * each repetition loads a starting partition into the engine and improves it by single moves and
 * exchanges. The engine applies each trial to its state at once, so the caller must accept it with
 * Commit or reverse it with Undo before the next. Finished solutions go into a ranked list, from
 * which new partitions and the text report are made. Two further functions only score a given
 * partition.
 */
#include "clustering/blockmodelrun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "analysis/centrality.h"
#include "model/objfile.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/reportwindow.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Clusters number from 1, so slot 0 stays unused and the highest cluster number, kImageLimit, is
// still a valid index.
constexpr int K = kImageLimit + 1;  // cluster slots 0..20
// The order of these values matters. A skipped type (999999) can't beat the starting best of
// ChooseType (999998), and an empty solution slot (2e10) is worse than the 1e10 limit that Results
// applies.
constexpr double kSkipped = 999999.0, kNoType = 999998.0, kUnusedSlot = 2e10;

// x + 0.5 rounded to the nearest integer, an exact half to the even neighbour.
int64_t RoundUp(double x) { return int64_t(std::nearbyint(x + 0.5)); }

// The counts of one block.
struct BlockStats {
  // Sizes nr and nc, the number of cells, and the number of 1-cells st. nnr and nnc count the rows
  // and columns with at least one 1, mr and mc are the largest row and column sums, and sd is the
  // number of 1s on a 1-mode diagonal. Rows 110 and 000 give st 2, nnr 1, mr 2, nnc 2, mc 1. d1
  // and d0 count the 1s and 0s on the diagonal of a 2-mode block and stay 0 unless that diagonal
  // is ignored.
  int64_t nr = 0, nc = 0, cells = 0, st = 0, nnr = 0, mr = 0, nnc = 0, mc = 0, sd = 0, asym = 0, d1 = 0, d0 = 0;
  bool diag = false;  // a 1-mode diagonal block
};

// Both arrays are indexed by block type: e is the plain count of misfitting cells that the error
// matrix prints, w the weighted figure that the search compares and sums.
struct TypeErrors {
  std::array<int64_t, 13> e{};
  std::array<double, 13> w{};
};

// The integer and weighted errors of every type for one block (types the cell does not allow, or that
// fail the minimum size, get the weighted error 999999).
void ComputeTypeErrors(const Blockmodel& m, const BlockStats& s, BlockTypeSet allowed, int32_t penalty, double gamma,
                       bool ignoreDiagonal, TypeErrors& out) {
  // Every type starts as unusable, and put overwrites those that pass their test. A type left out
  // below is therefore never chosen.
  out.w.fill(kSkipped);
  out.e.fill(0);
  const int64_t mm = m.minDomFunRegSize;
  const double P = penalty;
  // With errorType 2 the error is taken relative to block size, and e + 1 makes even a perfect fit
  // cost something. For e = 3, weight 1, penalty 2 and 8 cells it is 4 * 1 * 2 / 8 = 1, where the
  // other rule gives 3 * 1 * 2 = 6. An empty block divides by 1 instead of 0.
  auto put = [&](int t, int64_t e) {
    out.e[size_t(t)] = e;
    const double w = m.weights[size_t(t)];
    if (t == DoNotCare) out.w[size_t(t)] = 0;
    else if (m.errorType == 2) out.w[size_t(t)] = double(e + 1) * w * P / double(s.cells > 0 ? s.cells : 1);
    else out.w[size_t(t)] = double(e) * w * P;
  };
  // The allowed types form a bit set, with bit t standing for type t. Types above lastType don't
  // take part even when their bit is set.
  auto on = [&](int t) { return t <= m.lastType && (allowed & (1u << t)) != 0; };
  // A diagonal may be uniformly 0 or uniformly 1 at no cost, so its error is the smaller of its
  // count of 1s and its count of 0s. With nr = 5 and sd = 3, 5 < 6 holds and fd is 2. The
  // off-diagonal cells are counted separately in the Null and Complete errors.
  const int64_t fd = s.diag ? (s.nr < 2 * s.sd ? s.nr - s.sd : s.sd) : 0;
  // Ignoring the diagonal concerns blocks that aren't 1-mode diagonal blocks. There the cells that
  // would count as errors, d1 for Null and d0 for Complete, are taken off.
  const bool id = ignoreDiagonal && !s.diag;
  if (on(Null)) put(Null, s.diag ? s.st - s.sd + fd : s.st - (id ? s.d1 : 0));
  if (on(Complete))
    put(Complete, s.diag ? s.cells - s.st - s.nr + s.sd + fd : s.cells - s.st - (id ? s.d0 : 0));
  // The fullest row decides: each of its missing cells costs a whole column of nr cells. An empty
  // 1-mode diagonal is forgiven one cell per row, so a block of 4 units with mr = 3 and sd = 0
  // costs (4 - 3) * 4 - 4 = 0.
  if (on(RowDominant) && s.nc >= mm) put(RowDominant, (s.nc - s.mr) * s.nr - (s.diag && s.sd == 0 ? s.nr : 0));
  if (on(ColDominant) && s.nr >= mm) put(ColDominant, (s.nr - s.mc) * s.nc - (s.diag && s.sd == 0 ? s.nc : 0));
  // Empty columns are charged in full, empty rows only across the columns that aren't empty, so no
  // cell is counted twice. A 3 by 4 block with one empty row and one empty column costs 1 * 3 + 1
  // * 3 = 6.
  if (on(Regular)) put(Regular, (s.nc - s.nnc) * s.nr + (s.nr - s.nnr) * s.nnc);
  if (on(RowRegular) && s.nr >= mm) put(RowRegular, (s.nr - s.nnr) * s.nc);
  if (on(ColRegular) && s.nc >= mm) put(ColRegular, (s.nc - s.nnc) * s.nr);
  // Two kinds of misfit add up: the 1s beyond the first in each row (st - nnr), and all cells of
  // the empty rows.
  if (on(RowFunction) && s.nr >= mm) put(RowFunction, s.st - s.nnr + (s.nr - s.nnr) * s.nc);
  if (on(ColFunction) && s.nc >= mm) put(ColFunction, s.st - s.nnc + (s.nc - s.nnc) * s.nr);
  // The error is the number of 1s missing from the required density. With gamma 0.3 and 12 cells,
  // 3.6 rounds to 4, so a block with a single 1 has error 3. A 1-mode diagonal without 1s is left
  // out of the cell count.
  if (on(Density)) {
    int64_t e;
    if (s.diag && s.sd < 1) e = RoundUp(gamma * double(s.cells - s.nr)) - s.st;
    else e = RoundUp(gamma * double(s.cells)) - s.st - (id ? s.d0 : 0);
    // A block denser than required would give a negative figure. Clamping to 0 keeps the surplus
    // from lowering the total error.
    put(Density, std::max<int64_t>(e, 0));
  }
  if (on(DoNotCare)) put(DoNotCare, 0);
  if (on(NonNull)) put(NonNull, s.st == 0 ? 1 : 0);
  if (on(Symmetric)) put(Symmetric, s.asym);
}

// The type that fits best in priority order (-1 when none); `best` its weighted error or 999998.
int ChooseType(const Blockmodel& m, const TypeErrors& te, double& best) {
  // Starting at 999998 rather than at the first type's error means that skipped types, and any
  // type with a weighted error that large, leave the result at -1.
  best = kNoType;
  int type = -1;
  // priorityOrder is used from index 1 and holds type numbers. Entries outside 0..lastType are
  // passed over.
  for (int idx = 1; idx <= m.lastType + 1; ++idx) {
    const int t = m.priorityOrder[size_t(idx)];
    if (t < 0 || t > m.lastType) continue;
    // The strict comparison lets the type that comes earlier in priority order win a tie. If two
    // types both have error 0, the first one stays.
    if (te.w[size_t(t)] < best) {
      best = te.w[size_t(t)];
      type = t;
    }
  }
  return type;
}

// A zero denominator gives 0, so empty blocks and a zero density produce a printable value.
double Ratio(double a, double b) { return b != 0 ? a / b : 0; }

// The single number shown for a block in the value matrix, computed from its 1-cells by a rule
// that depends on the chosen type. Type -1, meaning that nothing fitted, falls through to 0.
double BlockValue(int type, const BlockStats& s, double gamma) {
  const double S = double(s.st), cells = double(s.cells), nr = double(s.nr), nc = double(s.nc);
  switch (type) {
    case Null:
    case DoNotCare: return Ratio(S, cells);
    case Complete:
      // When the diagonal holds no 1s, its nr cells are left out of the average. A cluster of one
      // unit then has no cells left, which is why cells and nr are compared before dividing.
      if (s.diag && s.sd < 1) return s.cells > s.nr ? S / (cells - nr) : 0;
      return Ratio(S, cells);
    case RowDominant:
    case ColRegular:
    case ColFunction: return Ratio(S, nc);
    case ColDominant:
    case RowRegular:
    case RowFunction: return Ratio(S, nr);
    case Regular: return Ratio(S, std::max(nr, nc));
    case Density:
      if (s.diag && s.sd < 1) return s.cells == s.nr ? 0 : Ratio(Ratio(S, cells - nr), gamma);
      return Ratio(Ratio(S, cells), gamma);
    case NonNull: return S;
    case Symmetric: return Ratio(S, S);  // the cells holding a value above 0 are the 1-cells
    default: return 0;
  }
}

// The evaluation of partitions: the relation matrix, the partition with its member lists, the row and
// column sums of every unit towards every cluster, and the error of every block (1-mode: of every pair
// of blocks r <= c). A move or an exchange updates the sums and re-evaluates only the blocks of the two
// clusters that changed; the total is summed in the same fixed order as a full evaluation, so both give
// the same number to the last bit.
class BlockEngine {
 public:
  // Takes over the matrix, builds its transpose and sizes the sum tables, but loads no partition:
  // Load and FullTotal must follow before any trial. The engine keeps a reference to the model, so
  // the model must outlive it.
  BlockEngine(const Blockmodel& m, bool twoMode, int rows, int columns, std::vector<uint8_t> rel, bool ignoreDiagonal)
      : m_(m), two_(twoMode), R_(rows), C_(columns), rel_(std::move(rel)), ignoreDiag_(twoMode && ignoreDiagonal) {
    // The transpose puts each column in consecutive memory, which lets the move functions walk a
    // column as quickly as a row. It is filled through Rel because the argument rel has already
    // been moved from.
    relT_.assign(rel_.size(), 0);
    for (int a = 1; a <= R_; ++a)
      for (int b = 1; b <= C_; ++b) relT_[size_t(b - 1) * size_t(R_) + size_t(a - 1)] = uint8_t(Rel(a, b));
    rowPart_.assign(size_t(R_) + 1, 0);
    colPart_.assign(size_t(C_) + 1, 0);
    rowPos_.assign(size_t(R_) + 1, 0);
    colPos_.assign(size_t(C_) + 1, 0);
    rowOut_.assign(size_t(R_ + 1) * K, 0);
    colIn_.assign(size_t(C_ + 1) * K, 0);
    // Asymmetry compares (a, b) with (b, a), which needs the same units on both sides. In 2-mode
    // the table stays empty and must not be indexed.
    if (!two_) asym_.assign(size_t(R_ + 1) * K, 0);
  }

  // Units count from 1 on both sides, while the stored matrix starts at 0. There is no range
  // check.
  int Rel(int a, int b) const { return rel_[size_t(a - 1) * size_t(C_) + size_t(b - 1)]; }
  bool TwoMode() const { return two_; }
  int Rows() const { return R_; }
  int Columns() const { return C_; }
  int kr = 0, kc = 0;  // 1-mode: both k
  std::array<int, K> rowSizes{}, colSizes{};
  const std::vector<int>& RowPart() const { return rowPart_; }
  // In 1-mode the units have a single partition that serves rows and columns alike, so code
  // written against ColPart works in both modes.
  const std::vector<int>& ColPart() const { return two_ ? colPart_ : rowPart_; }

  // Starts from these classes (1-mode: rows only).
  void Load(const std::vector<int>& rows, const std::vector<int>& columns, int krIn, int kcIn) {
    // Rebuilds members, sizes and sums, but neither the block errors nor the undo logs. On an
    // engine already in use, Commit has to clear the logs and FullTotal has to refresh the errors
    // before the next trial. Classes are used directly as array indexes and must lie in
    // 1..kImageLimit; entry 0 of both vectors is ignored.
    kr = krIn;
    kc = two_ ? kcIn : krIn;
    for (auto& v : rowMem_) v.clear();
    for (auto& v : colMem_) v.clear();
    rowSizes.fill(0);
    colSizes.fill(0);
    for (int a = 1; a <= R_; ++a) {
      rowPart_[size_t(a)] = rows[size_t(a)];
      AddMember(rowMem_, rowPos_, rows[size_t(a)], a);
      ++rowSizes[size_t(rows[size_t(a)])];
    }
    if (two_) {
      for (int b = 1; b <= C_; ++b) {
        colPart_[size_t(b)] = columns[size_t(b)];
        AddMember(colMem_, colPos_, columns[size_t(b)], b);
        ++colSizes[size_t(columns[size_t(b)])];
      }
    } else {
      colSizes = rowSizes;
    }
    std::fill(rowOut_.begin(), rowOut_.end(), 0);
    std::fill(colIn_.begin(), colIn_.end(), 0);
    std::fill(asym_.begin(), asym_.end(), 0);
    const std::vector<int>& cp = ColPart();
    for (int a = 1; a <= R_; ++a)
      for (int b = 1; b <= C_; ++b) {
        const int x = Rel(a, b);
        // rowOut_ holds what unit a sends to each column cluster, colIn_ what unit b receives from
        // each row cluster. From these, Stats gets a block's figures without visiting its cells.
        rowOut_[RowIdx(a, cp[size_t(b)])] += x;
        colIn_[ColIdx(b, rowPart_[size_t(a)])] += x;
        // Each cell of a pair that isn't reciprocated adds 1 for unit a towards the cluster of b.
        // Pairs that are both 0 or both 1 add nothing.
        if (!two_) asym_[RowIdx(a, cp[size_t(b)])] += std::abs(x - Rel(b, a));
      }
  }

  // Every block from scratch; with `fill` the image and error matrices too, with `values` the values.
  double FullTotal(bool fill, bool values) {
    // The flags reach Block and Pair through the object and are cleared at the end, so trials
    // never write to image, errors or valueMatrix. Those matrices therefore describe the partition
    // of the last filling call, not the current one.
    fill_ = fill;
    values_ = values;
    if (two_) {
      for (int r = 1; r <= kr; ++r)
        for (int c = 1; c <= kc; ++c) err_[size_t(r)][size_t(c)] = Block(r, c);
    } else {
      // In 1-mode the entry at (r, c) with r < c covers both (r, c) and (c, r), so entries below
      // the diagonal are neither written nor read.
      for (int r = 1; r <= kr; ++r)
        for (int c = r; c <= kr; ++c) err_[size_t(r)][size_t(c)] = Pair(r, c);
    }
    fill_ = values_ = false;
    return Sum();
  }

  // Trials. Each returns the total error with the change made; Undo takes back every change since the
  // last Commit.
  double TryMove(int u, int to) {  // 1-mode
    // The old cluster has to be read before the move, which overwrites it. Refresh needs both the
    // cluster that lost the unit and the one that gained it.
    const int from = rowPart_[size_t(u)];
    MoveUnit(u, to);
    Refresh(from, to, 0);
    return Sum();
  }
  double TrySwap(int u, int v) {  // 1-mode
    // Both clusters are noted first, because the first move already changes the class of u. The
    // second move works on sums that include the first, which is sound since the updates are plain
    // additions and subtractions.
    const int cu = rowPart_[size_t(u)], cv = rowPart_[size_t(v)];
    MoveUnit(u, cv);
    MoveUnit(v, cu);
    Refresh(cu, cv, 0);
    return Sum();
  }
  double TryRowMove(int u, int to) {
    const int from = rowPart_[size_t(u)];
    MoveRow(u, to);
    Refresh(from, to, 1);
    return Sum();
  }
  double TryColMove(int u, int to) {
    const int from = colPart_[size_t(u)];
    MoveCol(u, to);
    Refresh(from, to, 2);
    return Sum();
  }
  double TryRowSwap(int u, int v) {
    const int cu = rowPart_[size_t(u)], cv = rowPart_[size_t(v)];
    MoveRow(u, cv);
    MoveRow(v, cu);
    Refresh(cu, cv, 1);
    return Sum();
  }
  double TryColSwap(int u, int v) {
    const int cu = colPart_[size_t(u)], cv = colPart_[size_t(v)];
    MoveCol(u, cv);
    MoveCol(v, cu);
    Refresh(cu, cv, 2);
    return Sum();
  }
  void Commit() {
    // Accepting a trial only means forgetting how to reverse it, as the state has been changed
    // already.
    moves_.clear();
    saved_.clear();
  }
  void Undo() {
    // Runs backwards so that, if a block was re-evaluated in several trials since the last Commit,
    // the oldest saved error is written last and stays.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) err_[size_t(it->r)][size_t(it->c)] = it->e;
    for (auto it = moves_.rbegin(); it != moves_.rend(); ++it) {
      // Passing false stops the reversal from being logged. Appending to moves_ here could
      // reallocate it and invalidate the iterator in use.
      if (it->mode == 0) MoveUnit(it->u, it->from, false);
      else if (it->mode == 1) MoveRow(it->u, it->from, false);
      else MoveCol(it->u, it->from, false);
    }
    Commit();
  }

  // Results of the last filling FullTotal, indexed by cluster from 1. An image entry of -1 means
  // that no type fitted the block.
  std::array<std::array<int, K>, K> image{};
  std::array<std::array<int64_t, K>, K> errors{};
  std::array<std::array<double, K>, K> valueMatrix{};

 private:
  // The sums are kept cluster by cluster, so that a move updates two runs of consecutive entries.
  size_t RowIdx(int unit, int cluster) const { return size_t(cluster) * size_t(R_ + 1) + size_t(unit); }
  // Each cluster owns a run of C_ + 1 entries with entry 0 unused. With C_ = 9, unit 4 of cluster
  // 2 sits at 2 * 10 + 4 = 24.
  size_t ColIdx(int unit, int cluster) const { return size_t(cluster) * size_t(C_ + 1) + size_t(unit); }
  // Row u of the relation (cells (u, x)) and column u (cells (x, u)), x from 1 at index 0.
  const uint8_t* RowOf(int u) const { return rel_.data() + size_t(u - 1) * size_t(C_); }
  // Read from the transpose, so index i stands for row unit i + 1.
  const uint8_t* ColumnOf(int u) const { return relT_.data() + size_t(u - 1) * size_t(R_); }

  // pos remembers where each unit sits in its cluster's list, so that RemoveMember can find it
  // without searching.
  static void AddMember(std::array<std::vector<int>, K>& mem, std::vector<int>& pos, int c, int u) {
    pos[size_t(u)] = int(mem[size_t(c)].size());
    mem[size_t(c)].push_back(u);
  }
  // The last member fills the gap, so removal takes constant time but changes the order: {4, 7, 9}
  // without 4 becomes {9, 7}. Undo may leave lists in another order than before, which is harmless
  // because Stats only sums, counts and takes maxima. The unit must be in cluster c.
  static void RemoveMember(std::array<std::vector<int>, K>& mem, std::vector<int>& pos, int c, int u) {
    std::vector<int>& list = mem[size_t(c)];
    const int i = pos[size_t(u)];
    const int last = list.back();
    list[size_t(i)] = last;
    pos[size_t(last)] = i;
    list.pop_back();
  }

  // What is needed to put a unit back: mode 0 is a 1-mode unit, 1 a row unit, 2 a column unit, and
  // from is the cluster it left.
  struct Move { int mode, u, from; };
  // The error of one block as it stood before a trial replaced it.
  struct Saved { int r, c; double e; };

  // A 1-mode unit is a row and a column at once, so its move changes three tables. The block
  // errors are left stale until Refresh runs; Undo instead restores the saved ones.
  void MoveUnit(int u, int to, bool log = true) {
    const int from = rowPart_[size_t(u)];
    if (log) moves_.push_back({0, u, from});
    RemoveMember(rowMem_, rowPos_, from, u);
    AddMember(rowMem_, rowPos_, to, u);
    rowPart_[size_t(u)] = to;
    --rowSizes[size_t(from)];
    ++rowSizes[size_t(to)];
    // Both size arrays describe the same clusters in 1-mode and have to stay equal, since Stats
    // multiplies one by the other.
    colSizes = rowSizes;
    const uint8_t *col = ColumnOf(u), *row = RowOf(u);
    int32_t *of = &rowOut_[RowIdx(1, from)], *ot = &rowOut_[RowIdx(1, to)];
    int32_t *inf = &colIn_[ColIdx(1, from)], *in = &colIn_[ColIdx(1, to)];
    int32_t *af = &asym_[RowIdx(1, from)], *at = &asym_[RowIdx(1, to)];
    for (int i = 0; i < R_; ++i) {
      // For each other unit, xu is its tie to u and ux the tie from u. The entries are 0 or 1, so
      // the exclusive or equals the absolute difference that Load adds up. One loop to R_ serves
      // all three tables because rows and columns are the same units here.
      const int32_t xu = col[i], ux = row[i], d = xu ^ ux;
      of[i] -= xu;
      ot[i] += xu;
      inf[i] -= ux;
      in[i] += ux;
      af[i] -= d;
      at[i] += d;
    }
  }
  // Moving a row changes only what columns receive from the two row clusters. What the row itself
  // sends is kept by column cluster and stays as it is.
  void MoveRow(int u, int to, bool log = true) {
    const int from = rowPart_[size_t(u)];
    if (log) moves_.push_back({1, u, from});
    RemoveMember(rowMem_, rowPos_, from, u);
    AddMember(rowMem_, rowPos_, to, u);
    rowPart_[size_t(u)] = to;
    --rowSizes[size_t(from)];
    ++rowSizes[size_t(to)];
    const uint8_t* row = RowOf(u);
    int32_t *f = &colIn_[ColIdx(1, from)], *t = &colIn_[ColIdx(1, to)];
    for (int i = 0; i < C_; ++i) {
      f[i] -= row[i];
      t[i] += row[i];
    }
  }
  // The mirror image of MoveRow: the row sums towards the two column clusters change, while
  // colIn_, kept by row cluster, is untouched.
  void MoveCol(int u, int to, bool log = true) {
    const int from = colPart_[size_t(u)];
    if (log) moves_.push_back({2, u, from});
    RemoveMember(colMem_, colPos_, from, u);
    AddMember(colMem_, colPos_, to, u);
    colPart_[size_t(u)] = to;
    --colSizes[size_t(from)];
    ++colSizes[size_t(to)];
    const uint8_t* col = ColumnOf(u);
    int32_t *f = &rowOut_[RowIdx(1, from)], *t = &rowOut_[RowIdx(1, to)];
    for (int i = 0; i < R_; ++i) {
      f[i] -= col[i];
      t[i] += col[i];
    }
  }

  // Re-evaluates the blocks that touch clusters a and b (mode 0: 1-mode pairs; 1: rows a, b; 2: columns).
  void Refresh(int a, int b, int mode) {
    auto redo = [&](int r, int c, bool pair) {
      // The old value has to be saved before it is overwritten, or Undo would restore the trial's
      // own error.
      saved_.push_back({r, c, err_[size_t(r)][size_t(c)]});
      err_[size_t(r)][size_t(c)] = pair ? Pair(r, c) : Block(r, c);
    };
    if (mode == 0) {
      // With 4 clusters and a move from 1 to 2, this redoes 7 of the 10 pairs; (3,3), (3,4) and
      // (4,4) touch neither cluster and keep their errors.
      for (int r = 1; r <= kr; ++r)
        for (int c = r; c <= kr; ++c)
          if (r == a || r == b || c == a || c == b) redo(r, c, true);
    } else if (mode == 1) {
      for (int c = 1; c <= kc; ++c) {
        redo(a, c, false);
        if (b != a) redo(b, c, false);
      }
    } else {
      for (int r = 1; r <= kr; ++r) {
        redo(r, a, false);
        if (b != a) redo(r, b, false);
      }
    }
  }

  // Adds up the penalties for broken constraints on vertices and cluster sizes. Vertex numbers
  // index the partition directly, so they must lie inside the network; the runner checks this in
  // Problem before it starts.
  double Constraints() const {
    int64_t sum = 0;
    const std::vector<int>& cp = ColPart();
    for (const BlockmodelConstraint& k : m_.constraints) {
      const int f = k.first, s = k.second;
      if (!two_) {
        // A cluster number outside the valid range counts as having size 0, so a minimum size set
        // on it is charged in full.
        auto size = [&](int c) { return c >= 1 && c <= kImageLimit ? rowSizes[size_t(c)] : 0; };
        switch (k.kind) {
          case VertexInCluster: if (rowPart_[size_t(f)] != s) sum += k.penalty; break;
          case VertexNotInCluster: if (rowPart_[size_t(f)] == s) sum += k.penalty; break;
          case SameCluster: if (rowPart_[size_t(f)] != rowPart_[size_t(s)]) sum += k.penalty; break;
          case DifferentClusters: if (rowPart_[size_t(f)] == rowPart_[size_t(s)]) sum += k.penalty; break;
          // For the size constraints, first holds the size limit and second the cluster. The
          // penalty applies per unit of violation: minimum 3, actual size 1 and penalty 10 add 20.
          case MinClusterSize: if (size(s) < f) sum += int64_t(f - size(s)) * k.penalty; break;
          case MaxClusterSize: if (size(s) > f) sum += int64_t(size(s) - f) * k.penalty; break;
          default: break;
        }
        continue;
      }
      auto cluster = [&](int v) { return v > R_ ? cp[size_t(v - R_)] : rowPart_[size_t(v)]; };
      auto size = [&](int c) {
        // In 2-mode size constraints, cluster numbers above kr mean column clusters. With kr = 3,
        // number 5 is column cluster 2.
        if (c > kr) return c - kr <= kImageLimit ? colSizes[size_t(c - kr)] : 0;
        return c >= 1 ? rowSizes[size_t(c)] : 0;
      };
      // Row and column classes both count from 1, so equal numbers across the modes mean nothing.
      // A pair made of a row vertex and a column vertex therefore adds no penalty.
      const bool sameMode = (f > R_) == (s > R_);
      switch (k.kind) {
        case VertexInCluster: if (cluster(f) != s) sum += k.penalty; break;
        case VertexNotInCluster: if (cluster(f) == s) sum += k.penalty; break;
        case SameCluster: if (sameMode && cluster(f) != cluster(s)) sum += k.penalty; break;
        case DifferentClusters: if (sameMode && cluster(f) == cluster(s)) sum += k.penalty; break;
        case MinClusterSize: if (size(s) < f) sum += int64_t(f - size(s)) * k.penalty; break;
        case MaxClusterSize: if (size(s) > f) sum += int64_t(size(s) - f) * k.penalty; break;
        default: break;
      }
    }
    return double(sum);
  }

  // Adds all stored block errors anew instead of correcting the previous total by differences,
  // which would let rounding errors build up over many trials. The constraints are also
  // recomputed, since a move changes sizes and memberships.
  double Sum() const {
    double total = 0;
    if (two_) {
      for (int r = 1; r <= kr; ++r)
        for (int c = 1; c <= kc; ++c) total += err_[size_t(r)][size_t(c)];
    } else {
      for (int r = 1; r <= kr; ++r)
        for (int c = r; c <= kr; ++c) total += err_[size_t(r)][size_t(c)];
    }
    return total + Constraints();
  }

  // Needs one table lookup per row and per column of the block rather than one per cell, which
  // keeps a trial cheap. The sums must be up to date, so moves come before Refresh.
  BlockStats Stats(int r, int c) const {
    BlockStats s;
    s.diag = !two_ && r == c;
    const auto& rows = rowMem_[size_t(r)];
    const auto& cols = two_ ? colMem_[size_t(c)] : rowMem_[size_t(c)];
    s.nr = int64_t(rows.size());
    s.nc = int64_t(cols.size());
    s.cells = int64_t(rowSizes[size_t(r)]) * int64_t(colSizes[size_t(c)]);
    for (int a : rows) {
      const int64_t rs = rowOut_[RowIdx(a, c)];
      s.st += rs;
      if (rs > 0) ++s.nnr;
      s.mr = std::max(s.mr, rs);
      if (!two_) {
        s.asym += asym_[RowIdx(a, c)];
        if (s.diag) s.sd += Rel(a, a);
      } else if (ignoreDiag_ && a <= C_ && colPart_[size_t(a)] == c) {
        // Reached when row a and column a both belong to this block, so that cell (a, a) lies in
        // it. The test a <= C_ covers networks with more rows than columns.
        if (Rel(a, a)) ++s.d1;
        else ++s.d0;
      }
    }
    for (int b : cols) {
      const int64_t cs = colIn_[ColIdx(b, r)];
      if (cs > 0) ++s.nnc;
      s.mc = std::max(s.mc, cs);
    }
    // Inside a diagonal block each unreciprocated pair is seen from both of its units. A single
    // arc from 1 to 2 gives 1 + 1, halved to 1. Off the diagonal each pair is met once.
    if (s.diag) s.asym /= 2;
    return s;
  }

  // 2-mode models have one density for all blocks, 1-mode models have separate ones on and off the
  // diagonal.
  double Gamma(int r, int c) const {
    if (two_) return m_.density;
    return r == c ? m_.diagonalDensity : m_.offDiagonalDensity;
  }

  // One block of its own (2-mode, or a 1-mode diagonal block).
  double Block(int r, int c) {
    // Gathers the counts, turns them into an error for each type and returns the lowest weighted
    // one, or 999998 if no type is usable.
    const BlockStats s = Stats(r, c);
    TypeErrors te;
    ComputeTypeErrors(m_, s, m_.allowedTypes[size_t(r)][size_t(c)], m_.penalties[size_t(r)][size_t(c)], Gamma(r, c),
                      ignoreDiag_, te);
    double best;
    const int t = ChooseType(m_, te, best);
    if (fill_) Record(r, c, t, te, s);
    return best;
  }

  // A 1-mode diagonal block, or the pair of blocks (r, c) and (c, r).
  double Pair(int r, int c) {
    // The two blocks of a pair are evaluated together because Symmetric describes both at once and
    // can't be judged from one side.
    if (r == c) return Block(r, c);
    const BlockStats s1 = Stats(r, c), s2 = Stats(c, r);
    TypeErrors t1, t2;
    ComputeTypeErrors(m_, s1, m_.allowedTypes[size_t(r)][size_t(c)], m_.penalties[size_t(r)][size_t(c)],
                      Gamma(r, c), false, t1);
    ComputeTypeErrors(m_, s2, m_.allowedTypes[size_t(c)][size_t(r)], m_.penalties[size_t(c)][size_t(r)],
                      Gamma(c, r), false, t2);
    double er, ec;
    int tr = ChooseType(m_, t1, er), tc = ChooseType(m_, t2, ec);
    const double ys = t1.w[Symmetric];
    // Symmetric replaces both choices only if using it twice is cheaper than the two separate best
    // types: with er = 3, ec = 4 and ys = 2, 4 < 7 and it wins. If it isn't allowed for (r, c), ys
    // is 999999, and 1999998 can't be below er + ec, which is at most 1999996.
    if (2 * ys < er + ec) {
      tr = tc = Symmetric;
      er = ys;
      ec = t2.w[Symmetric];
    }
    if (fill_) {
      Record(r, c, tr, t1, s1);
      Record(c, r, tc, t2, s2);
    }
    return er + ec;
  }

  // Stores the plain error count of the chosen type, not the weighted error used for the total. A
  // block without a usable type gets -1 in the image and 999998 as its error.
  void Record(int r, int c, int t, const TypeErrors& te, const BlockStats& s) {
    image[size_t(r)][size_t(c)] = t;
    errors[size_t(r)][size_t(c)] = t >= 0 ? te.e[size_t(t)] : int64_t(kNoType);
    if (values_) valueMatrix[size_t(r)][size_t(c)] = m_.averagingRule == 1 ? BlockValue(t, s, Gamma(r, c)) : 0;
  }

  const Blockmodel& m_;
  bool two_;
  int R_, C_;
  // The relation by rows and its transpose, both with one byte of 0 or 1 per cell. They don't
  // change after construction.
  std::vector<uint8_t> rel_, relT_;
  bool ignoreDiag_;
  // The class of each unit, and its position in the member list of that class. The two must change
  // together, as RemoveMember trusts the position.
  std::vector<int> rowPart_, colPart_, rowPos_, colPos_;
  std::array<std::vector<int>, K> rowMem_, colMem_;
  std::vector<int32_t> rowOut_, colIn_, asym_;
  // Weighted errors of the current partition, including a trial not yet committed. In 1-mode only
  // entries with r <= c are in use.
  std::array<std::array<double, K>, K> err_{};
  std::vector<Move> moves_;
  std::vector<Saved> saved_;
  bool fill_ = false, values_ = false;
};

// The relation matrix of the current network, 0/1 per cell: 1-mode n x n, 2-mode rows x columns.
std::vector<uint8_t> RelationMatrix(const Network& net, bool twoMode) {
  // Lines with value 0 count as absent, and parallel lines collapse into one 1-cell. Other line
  // values have no influence on the result.
  const int n = net.dimen, R = twoMode ? net.dimen2 : n, C = twoMode ? n - R : n;
  std::vector<uint8_t> rel(size_t(R) * size_t(C), 0);
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.val == 0) return;
    if (twoMode) {
      // In 2-mode the direction of a line is ignored: the smaller number must be a row vertex and
      // the larger a column vertex, and lines within one mode are dropped. With R = 3 and C = 4, a
      // line from 5 to 2 sets row 2, column 2, at index 1 * 4 + 1 = 5.
      const int i = std::min(L.i, L.j), j = std::max(L.i, L.j);
      if (i >= 1 && i <= R && j > R && j <= n) rel[size_t(i - 1) * size_t(C) + size_t(j - R - 1)] = 1;
      return;
    }
    int tail, head;
    GetArcEnds(L, tail, head);
    if (tail < 1 || head < 1 || tail > n || head > n) return;
    rel[size_t(tail - 1) * size_t(C) + size_t(head - 1)] = 1;
    // An undirected edge counts as a tie in both directions, so it adds no asymmetry.
    if (L.edge) rel[size_t(head - 1) * size_t(C) + size_t(tail - 1)] = 1;
  });
  return rel;
}

// Text that already fills the width comes back uncut, so a long name widens its line instead of
// losing characters.
std::string PadLeft(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// One finished repetition. In 1-mode, columns is merely a copy of rows.
struct Solution {
  int repetition = 0;
  double error = kUnusedSlot;
  bool used = false;
  std::vector<int> rows, columns;  // classes of the units of each mode
};

// One run: the model's description, the repetitions and the results, written into the lines of x.tmp.
class BlockmodelRunner {
 public:
  // The engine is built last and uses net_, R_ and C_, so the order in which the members are
  // declared matters. CurrentNetwork is dereferenced here and must not be null. A positive cluster
  // number in the model selects random starts; otherwise the current partition is the start.
  BlockmodelRunner(Program& p, const Blockmodel& m, const BlockmodelRunOptions& o, bool twoMode)
      : p_(p), m_(m), o_(o), two_(twoMode), net_(*p.nets.CurrentNetwork), n_(net_.dimen),
        R_(twoMode ? net_.dimen2 : n_), C_(twoMode ? n_ - net_.dimen2 : n_),
        random_(twoMode ? m.randomRowClusters > 0 : m.clusters > 0),
        engine_(m, twoMode, R_, C_, RelationMatrix(net_, twoMode), o.ignoreDiagonal) {}

  // Empty when the run can start, else the message.
  std::string Problem() const;
  void Run();

 private:
  // Report lines are collected in memory and written to disk in one go at the end of Run.
  void Out(const std::string& s) { out_.push_back(s); }
  void Description();
  void StartingPartition(int repetition);
  void Optimize(int repetition);
  bool MovePhase(int mode);  // 0: 1-mode units, 1: rows, 2: columns
  bool ExchangeScan(int mode);
  void Keep(int repetition, double error);
  void Results();

  void PrintOrderedMatrix(const std::vector<int>& rowOrder, const std::vector<int>& colOrder, const std::string& title);
  void PrintImageMatrix(const std::string& title);
  void PrintErrorMatrix(const std::string& title);
  void PrintValueMatrix();
  std::string ClusterSets(const std::vector<int>& part, int units, int k) const;
  std::string SolutionSets(const Solution& s) const;
  std::vector<int> PartitionVector(const Solution& s) const;
  std::string ConstraintText(int i) const {
    return two_ ? TwoModeBlockmodelConstraintText(m_, i, R_) : BlockmodelConstraintText(m_, i);
  }

  Program& p_;
  const Blockmodel& m_;
  const BlockmodelRunOptions& o_;
  bool two_;
  const Network& net_;
  int n_, R_, C_;
  bool random_;
  BlockEngine engine_;
  int kr_ = 0, kc_ = 0;
  std::vector<int> startRows_, startCols_;
  std::vector<std::string> out_;
  // Slots 1 to 10 hold the best solutions in ascending order of error, with slot 1 the best. Slot
  // 0 is unused.
  std::array<Solution, 11> slots_{};
  bool equivalencesShown_ = false;
  // The total error of the last accepted partition, against which each trial is measured.
  double bestError_ = 0;
};

// Must run before Run, which uses cluster numbers, constraints and the current partition as
// indexes or pointers without further checks.
std::string BlockmodelRunner::Problem() const {
  if (two_ && (R_ < 1 || C_ < 1)) return "2-mode network needed!";
  if (n_ >= 256) return "Number of vertices must be lower that 256!";
  if (!PrioritiesInOrder(m_)) return "Priorities are not OK!";
  for (int i = 1; i <= m_.constraintCount(); ++i) {
    const BlockmodelConstraint& k = m_.constraints[size_t(i - 1)];
    // Relies on the vertex constraint kinds being consecutive in their enumeration, from
    // VertexInCluster to DifferentClusters. Only the two kinds that name a pair of vertices have
    // their second number checked as a vertex.
    const bool vertices = k.kind >= VertexInCluster && k.kind <= DifferentClusters;
    const bool two = k.kind == SameCluster || k.kind == DifferentClusters;
    if (vertices && (k.first < 1 || k.first > n_ || (two && (k.second < 1 || k.second > n_))))
      return "Constraint " + IntToText(i) + " names a vertex outside the network!";
  }
  if (random_) {
    if (!two_) {
      // There can't be more clusters than units, because each cluster has to receive at least one
      // unit at the start.
      const int top = std::min(kImageLimit, n_);
      if (m_.clusters < 2 || m_.clusters > top)
        return "Number of clusters must lie between 2 and " + IntToText(top) + "!";
    } else {
      const int topR = std::min(kImageLimit, R_), topC = std::min(kImageLimit, C_);
      if (m_.randomRowClusters < 2 || m_.randomRowClusters > topR)
        return "Number of ROW clusters must lie between 2 and " + IntToText(topR) + "!";
      if (m_.columnClusters < 2 || m_.columnClusters > topC)
        return "Number of COL clusters must lie between 2 and " + IntToText(topC) + "!";
    }
    // A random start needs no partition, so the checks below are skipped.
    return {};
  }
  const clu1* part = p_.Partitions.CurrentPartition;
  if (part == nullptr || part->dimen != n_) return "Network and Partition of equal size needed!";
  int kr = 0;
  for (int v = 1; v <= R_; ++v) {
    const int c = part->p[size_t(v)];
    if (c < 1 || c > kImageLimit) return "Partition classes must lie between 1 and 20!";
    kr = std::max(kr, c);
  }
  if (two_)
    for (int v = R_ + 1; v <= n_; ++v) {
      // Column classes continue after the largest row class. If the rows use classes up to 3, the
      // columns must use 4 to 23, which become 1 to 20 here.
      const int c = part->p[size_t(v)] - kr;
      if (c < 1 || c > kImageLimit)
        return "The classes of the column vertices must lie above those of the row vertices, at most 20 of them!";
    }
  return {};
}

// Both orders start at index 1, with a dummy entry at 0. They change only the sequence of
// printing; the engine's matrix stays as it is.
void BlockmodelRunner::PrintOrderedMatrix(const std::vector<int>& rowOrder, const std::vector<int>& colOrder,
                                          const std::string& title) {
  Out("");
  Out(title);
  Out("");
  std::string head = "    ";
  for (int b = 1; b <= C_; ++b) head += IntToTextWidth(colOrder[size_t(b)], 3);
  Out(head);
  for (int a = 1; a <= R_; ++a) {
    const int u = rowOrder[size_t(a)];
    std::string line = IntToTextWidth(u, 3) + " ";
    for (int b = 1; b <= C_; ++b) line += IntToTextWidth(engine_.Rel(u, colOrder[size_t(b)]), 3);
    Out(line);
  }
  Out("");
}

// Prints the short name of the type chosen for each block and leaves a gap where none fitted. A
// filling FullTotal must have come before.
void BlockmodelRunner::PrintImageMatrix(const std::string& title) {
  Out("");
  Out(title);
  Out("");
  std::string head(6, ' ');
  for (int c = 1; c <= kc_; ++c) head += IntToTextWidth(c, 4);
  Out(head);
  for (int r = 1; r <= kr_; ++r) {
    std::string line = IntToTextWidth(r, 6) + " ";
    for (int c = 1; c <= kc_; ++c) {
      const int t = engine_.image[size_t(r)][size_t(c)];
      line += t >= 0 ? PadLeft(m_.shortNames[size_t(t)], 4) : std::string(4, ' ');
    }
    Out(line);
  }
  Out("");
}

// These are the unweighted counts, so they need not add up to the reported total, which includes
// weights, penalties and constraints.
void BlockmodelRunner::PrintErrorMatrix(const std::string& title) {
  Out("");
  Out(title);
  Out("");
  std::string head(7, ' ');
  for (int c = 1; c <= kc_; ++c) head += IntToTextWidth(c, 5);
  Out(head);
  for (int r = 1; r <= kr_; ++r) {
    std::string line = IntToTextWidth(r, 6) + " ";
    for (int c = 1; c <= kc_; ++c) line += IntToTextWidth(engine_.errors[size_t(r)][size_t(c)], 5);
    Out(line);
  }
  Out("");
}

void BlockmodelRunner::PrintValueMatrix() {
  Out("");
  Out("Value Matrix: ");
  Out("");
  std::string head(7, ' ');
  for (int c = 1; c <= kc_; ++c) head += IntToTextWidth(c, 9);
  Out(head);
  for (int r = 1; r <= kr_; ++r) {
    std::string line = IntToTextWidth(r, 6) + " ";
    for (int c = 1; c <= kc_; ++c) line += " " + RealToText(engine_.valueMatrix[size_t(r)][size_t(c)], 8, 3);
    Out(line);
  }
  Out("");
}

void BlockmodelRunner::Description() {
  Out("Model2 description: " + m_.name);
  Out(std::string(78, '-'));
  // Identity orders, so that the matrix prints with the units in their original sequence.
  std::vector<int> rows(size_t(R_) + 1), cols(size_t(C_) + 1);
  for (int a = 1; a <= R_; ++a) rows[size_t(a)] = a;
  for (int b = 1; b <= C_; ++b) cols[size_t(b)] = b;
  if (!o_.shortReport) PrintOrderedMatrix(rows, cols, "Matrix:");
  if (!o_.restrictedOptions) {
    Out(m_.errorType == 2 ? "Error type: size" : "Error type: constant");
    Out((two_ ? "Min. dom/fun/par size: " : "Minimal dom/fun/par size: ") + IntToText(m_.minDomFunRegSize));
    Out("Averaging rule: 0-No, 1-Ave: " + IntToText(m_.averagingRule));
    Out("");
    Out("       Weights, Priorities, Sequence");
    Out("");
    // priorityOrder is printed at t + 1 because it counts from 1, while weights and priorities are
    // indexed by type from 0.
    for (int t = 0; t <= m_.lastType; ++t)
      Out(IntToTextWidth(t, 5) + " : " + RealToText(m_.weights[size_t(t)], 9, 3) +
          IntToTextWidth(m_.priorities[size_t(t)], 5) + IntToTextWidth(m_.priorityOrder[size_t(t + 1)], 5));
    if (two_) Out("Density: " + RealToText(m_.density, 8, 5));
    else Out("Density: " + RealToText(m_.diagonalDensity, 8, 5) + RealToText(m_.offDiagonalDensity, 9, 5));
    Out("");
  }
  std::string head = "   ", rule = "---";
  for (int c = 1; c <= kc_; ++c) {
    head += IntToTextWidth(c, 17);
    rule += std::string(17, '-');
  }
  Out("");
  Out("Image matrix definition:");
  Out("");
  Out(head);
  Out(rule);
  for (int r = 1; r <= kr_; ++r) {
    std::string line = IntToTextWidth(r, 2) + ":";
    for (int c = 1; c <= kc_; ++c) {
      std::string names;
      for (int t = 0; t <= m_.lastType; ++t)
        if (m_.allowedTypes[size_t(r)][size_t(c)] & (1u << t)) names += " " + m_.shortNames[size_t(t)];
      // The names are gathered with a leading space, which substr drops. The cut to 15 characters
      // leaves room for the brackets within a column of 17; a block that allows no type shows as
      // [].
      line += PadLeft("[" + (names.size() > 1 ? names.substr(1, 15) : std::string()) + "]", 17);
    }
    Out(line);
  }
  Out("");
  Out("Image matrix penalties:");
  Out("");
  Out(head);
  Out(rule);
  for (int r = 1; r <= kr_; ++r) {
    std::string line = IntToTextWidth(r, 2) + ":";
    for (int c = 1; c <= kc_; ++c) line += IntToTextWidth(m_.penalties[size_t(r)][size_t(c)], 17);
    Out(line);
  }
  Out("");
  if (m_.constraintCount() > 0) {
    Out("Image matrix constraints:");
    for (int i = 1; i <= m_.constraintCount(); ++i) Out(ConstraintText(i));
  }
}

void BlockmodelRunner::StartingPartition(int repetition) {
  // Needs kr_, and in 2-mode kc_, to be set already, since the random schemes fill that many
  // clusters and given column classes are reduced by kr_.
  startRows_.assign(size_t(R_) + 1, 0);
  startCols_.assign(size_t(C_) + 1, 0);
  if (random_) {
    if (!two_) {
      // The scheme cycles with the repetition: 1, 2, 0, 1 and so on, so evenly filled and very
      // uneven starts alternate.
      MakeRandomStartingPartition(p_, startRows_, R_, kr_, repetition % 3);
    } else {
      // Rows and columns draw their schemes independently. The order of these two calls determines
      // which random numbers each one gets.
      MakeRandomStartingPartition(p_, startRows_, R_, kr_, int(p_.random.NextReal() * 3));
      MakeRandomStartingPartition(p_, startCols_, C_, kc_, int(p_.random.NextReal() * 3));
    }
    return;
  }
  const clu1& part = *p_.Partitions.CurrentPartition;
  for (int a = 1; a <= R_; ++a) startRows_[size_t(a)] = part.p[size_t(a)];
  if (two_)
    for (int b = 1; b <= C_; ++b) startCols_[size_t(b)] = part.p[size_t(R_ + b)] - kr_;
}

bool BlockmodelRunner::MovePhase(int mode) {
  const int units = mode == 2 ? C_ : R_;
  const int k = mode == 2 ? kc_ : kr_;
  // References to the engine's live data, so they show a move as soon as it has been tried and the
  // old state again after Undo.
  const std::vector<int>& part = mode == 2 ? engine_.ColPart() : engine_.RowPart();
  const std::array<int, K>& sizes = mode == 2 ? engine_.colSizes : engine_.rowSizes;
  const char* what = mode == 0 ? " Move unit " : (mode == 1 ? " Move row unit " : " Move col unit ");
  bool moved = false;
  int64_t c = 0;
  int u = 0;
  for (;;) {
    u = (u % units) + 1;
    for (int j = 1; j <= k; ++j) {
      // Read anew for each target, because an accepted move has changed the cluster of u while the
      // inner loop goes on.
      const int old = part[size_t(u)];
      // The last unit of a cluster isn't moved away, so the search can't empty a cluster and the
      // number of clusters holds.
      if (j == old || sizes[size_t(old)] <= 1) continue;
      const double e = mode == 0 ? engine_.TryMove(u, j) : (mode == 1 ? engine_.TryRowMove(u, j) : engine_.TryColMove(u, j));
      // Only a strict improvement is accepted. Equal moves would let the search wander between
      // ties without end.
      if (e < bestError_) {
        engine_.Commit();
        bestError_ = e;
        // c counts the targets tried since the last improvement, and the phase ends at units * k.
        // With 5 units and k = 3, a move to cluster 2 sets c to -2, then 1 after this unit. Five
        // more units bring it to 16, so all the others and this one are tried again.
        c = -j;
        moved = true;
        if (o_.trace)
          ReportLine(p_, what + IntToText(u) + " from " + IntToText(old) + " to " + IntToText(j) + "      error =" +
                             RealToText(bestError_, 9, 3));
      } else {
        engine_.Undo();
      }
    }
    c += k;
    if (c >= int64_t(units) * k) break;
  }
  return moved;
}

// Tries to exchange two units of different clusters, which leaves all cluster sizes unchanged and
// so reaches partitions that single moves may only reach through a worse one.
bool BlockmodelRunner::ExchangeScan(int mode) {
  const int units = mode == 2 ? C_ : R_;
  const std::vector<int>& part = mode == 2 ? engine_.ColPart() : engine_.RowPart();
  const char* what = mode == 0 ? " Transpose units " : (mode == 1 ? " Transpose rows " : " Transpose cols ");
  for (int u = 1; u < units; ++u)
    for (int v = u + 1; v <= units; ++v) {
      // Noted before the trial, since part already shows the exchanged classes when the report
      // line is written.
      const int cu = part[size_t(u)], cv = part[size_t(v)];
      if (cu == cv) continue;
      const double e = mode == 0 ? engine_.TrySwap(u, v) : (mode == 1 ? engine_.TryRowSwap(u, v) : engine_.TryColSwap(u, v));
      if (e < bestError_) {
        engine_.Commit();
        bestError_ = e;
        if (o_.trace)
          ReportLine(p_, what + IntToText(u) + "/" + IntToText(cu) + " and " + IntToText(v) + "/" + IntToText(cv) +
                             "      error =" + RealToText(bestError_, 9, 3));
        // Stops at the first improvement rather than finishing the scan, so that the caller can go
        // back to the cheaper moves.
        return true;
      }
      engine_.Undo();
    }
  return false;
}

std::string BlockmodelRunner::ClusterSets(const std::vector<int>& part, int units, int k) const {
  std::string s;
  for (int c = 1; c <= k; ++c) {
    s += " { ";
    for (int u = 1; u <= units && u <= 255; ++u)
      if (part[size_t(u)] == c) s += IntToText(u) + " ";
    s += "}";
  }
  return s + "  ";
}

std::string BlockmodelRunner::SolutionSets(const Solution& s) const {
  if (!two_) return ClusterSets(s.rows, R_, kr_);
  return ClusterSets(s.rows, R_, kr_) + ClusterSets(s.columns, C_, kc_);
}

std::vector<int> BlockmodelRunner::PartitionVector(const Solution& s) const {
  // Joins both modes into one vector, with column classes raised by kr_. This reverses the
  // subtraction in StartingPartition.
  std::vector<int> v(size_t(n_) + 1, 0);
  for (int a = 1; a <= R_; ++a) v[size_t(a)] = s.rows[size_t(a)];
  if (two_)
    for (int b = 1; b <= C_; ++b) v[size_t(R_ + b)] = kr_ + s.columns[size_t(b)];
  return v;
}

void BlockmodelRunner::Optimize(int repetition) {
  // The order is fixed: Load sets up the sums, Commit clears old undo entries, and FullTotal fills
  // the errors on which the trials build.
  engine_.Load(startRows_, startCols_, kr_, kc_);
  engine_.Commit();
  bestError_ = engine_.FullTotal(true, true);
  if (!random_) {
    PrintImageMatrix("Initial Image Matrix: ");
    PrintErrorMatrix("Initial Error Matrix: ");
    Out("Initial error = " + RealToText(bestError_, 0, 3));
    Out("");
  }
  if (!two_) {
    // Alternates between moves and exchanges until a scan finds no better exchange. At that point
    // no single allowed move and no exchange lowers the error, though a better partition may exist
    // further away.
    do MovePhase(0);
    while (ExchangeScan(0));
  } else {
    for (;;) {
      MovePhase(1);
      MovePhase(2);
      // Any successful exchange restarts with the moves, so column exchanges are tried only when
      // no row exchange helps.
      if (ExchangeScan(1)) continue;
      if (ExchangeScan(2)) continue;
      break;
    }
  }
  // Trials don't record block types, so a full pass brings the image, errors and values in line
  // with the final partition.
  bestError_ = engine_.FullTotal(true, true);
  Keep(repetition, bestError_);
}

void BlockmodelRunner::Keep(int repetition, double error) {
  Solution s;
  s.repetition = repetition;
  s.error = error;
  s.used = true;
  s.rows = engine_.RowPart();
  s.columns = engine_.ColPart();
  // Reports repetitions that equal or beat the best so far. An empty first slot holds 2e10, so the
  // first result is normally reported as well.
  if (error <= slots_[1].error)
    ReportLine(p_, "   Repetition: " + IntToTextWidth(repetition, 5) + ",        Error=" + RealToText(error, 10, 3));
  if (error < slots_[10].error) {
    // Inserts from the bottom, shifting worse solutions down and dropping the old tenth. With
    // errors 3, 5, 8 and a new 5, the 8 moves to slot 4 and the new one takes slot 3, behind its
    // equal. Once ten are stored, one that only equals the tenth is dropped.
    int i = 10;
    while (i >= 1 && slots_[size_t(i)].error > error) {
      if (i < 10) slots_[size_t(i + 1)] = slots_[size_t(i)];
      --i;
    }
    slots_[size_t(i + 1)] = s;
  }
  // Errors below this threshold are treated as an exact fit. Such solutions are listed as they
  // occur, even if they don't enter the top ten, and the heading is written once.
  if (error < 1e-6) {
    if (!equivalencesShown_) {
      Out("");
      Out(" Equivalences");
      Out("");
      equivalencesShown_ = true;
    }
    Out(IntToTextWidth(repetition, 6) + ":" + SolutionSets(s));
  }
}

void BlockmodelRunner::Results() {
  PartitionLists& L = p_.Partitions;
  tk::ComboBox& selector = p_.Selectors().Clustering;
  if (!o_.shortReport) {
    Out("");
    Out(" Top Ten");
    Out("");
  }
  // The titles name the partition that the run started from, so its number is taken before
  // L.CurrentPartition is handed to NewPartition and reassigned at the end.
  const int startNumber = L.CurrentPartition != nullptr ? L.CurrentPartition->oznaka_tabele : 0;
  std::vector<clu1*> created;
  std::vector<int> a(size_t(n_) + 1), b(size_t(n_) + 1);
  for (int j = 1; j <= 10; ++j) {
    const Solution& s = slots_[size_t(j)];
    if (!s.used || !(s.error < 1e10)) continue;
    if (!o_.shortReport)
      Out(IntToTextWidth(s.repetition, 6) + ":" + SolutionSets(s) + "Error = " + RealToText(s.error, 10, 3));
    // All ten are listed, but only solutions that tie exactly with the best go on to become
    // partitions.
    if (s.error != slots_[1].error) continue;
    const std::vector<int> v = PartitionVector(s);
    CanonicalRenumber(v, a, n_, false);
    // Solutions are compared in renumbered form rather than by their raw class numbers, and one
    // that doesn't differ from a partition already created is skipped.
    bool seen = false;
    for (const clu1* c : created) {
      CanonicalRenumber(c->p, b, n_, false);
      if (!PartitionsDiffer(a, b, n_)) seen = true;
    }
    if (seen) continue;
    clu1* c = NewPartition(p_, L.PartitionList, L.CurrentPartition, n_, true);
    created.push_back(c);
    CopyIntArray(v, c->p, n_);
    const std::string kind = two_ ? "2-Mode BlockModel [" : "BlockModel [";
    std::string title = IntToText(c->oznaka_tabele) + (random_ ? ". " : ". Optimized ") + kind + m_.name + "] of N" +
                        IntToText(net_.oznaka_tabele);
    if (!random_) title += " using C" + IntToText(startNumber);
    title += " [" + IntToText(int64_t(created.size())) + "] (" + IntToText(n_) + ")";
    c->vsebina = title;
    AddTitleToSelector(selector, title);
  }
  if (!o_.shortReport) Out("");
  const Solution& best = slots_[1];
  if (best.used) {
    // The clusters of the best solution, and the units ordered by them.
    std::vector<int> rowOrder(1, 0), colOrder(1, 0);
    // Lists each cluster and, at the same time, appends its units to order. The order is built in
    // the short report too, where only the printing is left out.
    auto listing = [&](const std::vector<int>& part, int units, int k, const std::string& heading,
                       std::vector<int>& order) {
      for (int i = 1; i <= k; ++i) {
        if (!o_.shortReport) Out(heading + IntToText(i));
        int count = 0;
        std::string line;
        for (int u = 1; u <= units; ++u) {
          if (part[size_t(u)] != i) continue;
          order.push_back(u);
          ++count;
          line += IntToTextWidth(u, 4);
          if (count % 20 == 0) {
            if (!o_.shortReport) Out(line);
            line.clear();
          }
        }
        // Prints the rest of an unfinished line. After an exact multiple of 20 the line has been
        // written already and is empty.
        if (count % 20 != 0 && !o_.shortReport) Out(line);
      }
    };
    listing(best.rows, R_, kr_, two_ ? "ROW-Cluster " : "Cluster ", rowOrder);
    if (two_) listing(best.columns, C_, kc_, "COL-Cluster ", colOrder);
    else colOrder = rowOrder;
    if (!o_.shortReport) PrintOrderedMatrix(rowOrder, colOrder, "Reordered Matrix:");
    // The engine still holds the outcome of the last repetition, so the best solution is loaded
    // again before its matrices are printed.
    engine_.Load(best.rows, best.columns, kr_, kc_);
    engine_.Commit();
    const double finalError = engine_.FullTotal(true, true);
    const bool several = created.size() >= 2;
    PrintImageMatrix(several ? "Final Image Matrix (for the first obtained solution): " : "Final Image Matrix: ");
    PrintErrorMatrix(several ? "Final Error Matrix (for the first obtained solution): " : "Final Error Matrix: ");
    if (m_.averagingRule == 1) PrintValueMatrix();
    std::string last = "Final error = " + RealToText(finalError, 0, 3);
    if (several) last += " (" + IntToText(int64_t(created.size())) + " solutions)";
    Out(last);
    if (two_ && o_.ignoreDiagonal) Out("Diagonal ignored.");
  }
  if (!created.empty()) {
    // The first partition created comes from the best slot and becomes the current one.
    L.CurrentPartition = created.front();
    selector.SetText(created.front()->vsebina);
  }
}

void BlockmodelRunner::Run() {
  if (random_) {
    kr_ = two_ ? m_.randomRowClusters : m_.clusters;
    kc_ = two_ ? m_.columnClusters : kr_;
  } else {
    const clu1& part = *p_.Partitions.CurrentPartition;
    kr_ = kc_ = 0;
    // kr_ must be final before the column loop, which subtracts it from every column class.
    for (int a = 1; a <= R_; ++a) kr_ = std::max(kr_, part.p[size_t(a)]);
    if (two_)
      for (int b = R_ + 1; b <= n_; ++b) kc_ = std::max(kc_, part.p[size_t(b)] - kr_);
    else kc_ = kr_;
  }
  p_.random.Randomize(p_.clock);
  Description();
  BeginReport(p_, two_ ? "2-Mode Blockmodeling" : "Blockmodeling");
  // With a given partition the search has no random element, so one repetition is enough. A zero
  // or negative number from the caption is raised to 1.
  const int repetitions = random_ ? std::max(1, RepetitionsFromCaption(o_.repetitionsCaption, m_.repetitions)) : 1;
  const double start = p_.clock.Now();
  InterruptQuestion ask(p_);
  for (int rep = 1; rep <= repetitions; ++rep) {
    if (random_) {
      const double now = p_.clock.Now();
      // Progress appears only when enough clock time has passed since the last progress line, so
      // fast repetitions don't flood the report.
      if (now - p_.LastProgressTime > 0.00011574074074074075) {
        // Counts finished repetitions: at the start of number 26 of 100 it shows 25%.
        const double pct = std::nearbyint(double(rep - 1) / double(repetitions) * 100);
        ReportLine(p_, " " + IntToText(int64_t(pct)) + "% finished. Time spent: " +
                           FormatElapsed(now - start).substr(0, 50));
        p_.LastProgressTime = now;
      }
    }
    // The first repetition runs without asking, so there is a solution to show even when the user
    // stops at once. Stopping keeps the solutions found so far.
    if (rep > 1 && !ask.Continue()) break;
    StartingPartition(rep);
    if (!random_ && !o_.shortReport && !two_) {
      Out("Initial Partition:");
      Out("");
      for (int j = 1; j <= kr_; ++j) {
        int size = 0;
        for (int u = 1; u <= R_; ++u) size += startRows_[size_t(u)] == j;
        Out("Cluster " + IntToText(j) + " / " + IntToText(size));
        std::string line;
        int count = 0;
        for (int u = 1; u <= R_; ++u) {
          if (startRows_[size_t(u)] != j) continue;
          line += IntToTextWidth(u, 5) + " " + VertexLabel10(net_, u);
          if (++count % 5 == 0) {
            Out(line);
            line.clear();
          }
        }
        if (count % 5 != 0) Out(line);
      }
    }
    std::vector<int> rowOrder(1, 0), colOrder(1, 0);
    // Appends the units cluster by cluster to order, and prints them only if a mode name is given
    // and the report isn't short. 1-mode passes nullptr because its initial clusters are printed
    // above, with labels.
    auto group = [&](const std::vector<int>& part, int units, int k, std::vector<int>& order, const char* mode) {
      for (int j = 1; j <= k; ++j) {
        std::vector<int> members;
        for (int u = 1; u <= units; ++u)
          if (part[size_t(u)] == j) members.push_back(u);
        order.insert(order.end(), members.begin(), members.end());
        if (mode == nullptr || o_.shortReport) continue;
        Out(std::string(mode) + "-Cluster " + IntToText(j) + " / " + IntToText(int64_t(members.size())));
        std::string line;
        for (size_t i = 0; i < members.size(); ++i) {
          line += IntToTextWidth(members[i], 4);
          if ((i + 1) % 20 == 0) {
            Out(line);
            line.clear();
          }
        }
        if (members.size() % 20 != 0) Out(line);
      }
    };
    if (two_) {
      if (!o_.shortReport) Out("Initial partition: " + IntToText(rep));
      group(startRows_, R_, kr_, rowOrder, "ROW");
      group(startCols_, C_, kc_, colOrder, "COL");
    } else {
      group(startRows_, R_, kr_, rowOrder, nullptr);
      colOrder = rowOrder;
    }
    if (!random_ && !o_.shortReport) {
      if (two_) PrintOrderedMatrix(rowOrder, colOrder, "Matrix reordered according to initial partition:");
      else PrintOrderedMatrix(rowOrder, colOrder, "Matrix reordered according to initial partition:");
    }
    Optimize(rep);
  }
  EndReport(p_);
  Results();
  const std::string tmp = p_.InWorkingDir("x.tmp");
  // The text counts as written only if creating and closing the file both succeed. On failure the
  // user is warned and nothing is appended, but the partitions made by Results remain.
  ObjectFile f;
  bool written = f.Create(tmp, false);
  if (written) {
    for (const std::string& line : out_) f.WriteLine(line);
    written = f.Close();
  }
  if (!written) p_.dialogs.Warning("It is not possible to write to file " + tmp);
  p_.Form4->Show();
  if (written) {
    AppendTmpFileToReport(p_, (two_ ? "2-mode Blockmodeling using network: " : "Blockmodeling using network: ") +
                                  net_.vsebina);
  }
}

// The network is tested before the runner is built, because its constructor dereferences it. The
// result is false if the run couldn't start, and true once it has run, even if the report file
// couldn't be written.
bool Start(Program& p, const Blockmodel& model, const BlockmodelRunOptions& options, bool twoMode) {
  if (p.nets.CurrentNetwork == nullptr) {
    p.dialogs.Warning("Network needed!");
    return false;
  }
  BlockmodelRunner run(p, model, options, twoMode);
  if (std::string problem = run.Problem(); !problem.empty()) {
    p.dialogs.Warning(problem);
    return false;
  }
  run.Run();
  return true;
}

}  // namespace

// Scheme 0: unit i in (i mod k) + 1; 1: units 1..k-1 alone, the rest in k; 2: units 1..k alone, the rest
// at random. Then the vector is shuffled.
void MakeRandomStartingPartition(Core& p, std::vector<int>& part, int units, int k, int scheme) {
  for (int i = 1; i <= units; ++i) {
    int c;
    // With 7 units and k = 3, scheme 0 gives 2 3 1 2 3 1 2 and scheme 1 gives 1 2 3 3 3 3 3. If
    // units is at least k, each scheme puts a unit in every cluster, which matters because the
    // search never fills a shortage by design.
    if (scheme == 0) c = (i % k) + 1;
    else if (scheme == 1) c = i < k ? i : k;
    else c = i <= k ? i : int(double(k) * p.random.NextReal()) + 1;
    part[size_t(i)] = c;
  }
  // Exchanges each position with a random one at or below it, working downwards. This changes
  // which units share a cluster but not the cluster sizes; entry 0 isn't touched.
  for (int i = units; i >= 2; --i) {
    const int j = int(double(i) * p.random.NextReal()) + 1;
    std::swap(part[size_t(i)], part[size_t(j)]);
  }
}

int RepetitionsFromCaption(const std::string& caption, int fallback) {
  // Uses the text before the first space, or the whole caption if there is none: "250 times" gives
  // 250. If that part isn't a number, the fallback is returned.
  size_t end = caption.find(' ');
  std::string head = caption.substr(0, end == std::string::npos ? caption.size() : end);
  int32_t v = 0;
  return TryTextToInt(head, v) ? v : fallback;
}

bool RunBlockmodeling(Program& p, const Blockmodel& model, const BlockmodelRunOptions& options) {
  return Start(p, model, options, false);
}

bool RunTwoModeBlockmodeling(Program& p, const Blockmodel& model, const BlockmodelRunOptions& options) {
  return Start(p, model, options, true);
}

// Scores the partition as it is, without searching, constraint penalties included. It needs a
// current network, a vector indexed from 1 with an entry for each vertex, and classes in 1..k;
// nothing is checked here.
double BlockmodelErrorOf(const Program& p, const Blockmodel& model, const std::vector<int>& partition, int k) {
  const Network& net = *p.nets.CurrentNetwork;
  BlockEngine e(model, false, net.dimen, net.dimen, RelationMatrix(net, false), false);
  e.Load(partition, partition, k, k);
  return e.FullTotal(false, false);
}

double TwoModeBlockmodelErrorOf(const Program& p, const Blockmodel& model, const std::vector<int>& partition,
                                int kr, int kc, bool ignoreDiagonal) {
  const Network& net = *p.nets.CurrentNetwork;
  const int R = net.dimen2, C = net.dimen - R;
  std::vector<int> rows(size_t(R) + 1), cols(size_t(C) + 1);
  for (int a = 1; a <= R; ++a) rows[size_t(a)] = partition[size_t(a)];
  // Expects one vector for both modes, with column classes counted on from kr. With kr = 3, class
  // 5 of a column vertex becomes column cluster 2.
  for (int b = 1; b <= C; ++b) cols[size_t(b)] = partition[size_t(R + b)] - kr;
  BlockEngine e(model, true, R, C, RelationMatrix(net, true), ignoreDiagonal);
  e.Load(rows, cols, kr, kc);
  return e.FullTotal(false, false);
}

}  // namespace tulvo
