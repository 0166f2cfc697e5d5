/*
 * Keeps the partition and permutation objects of a run in two singly linked lists and supplies the
 * integer-array operations that fill them. Creation and disposal go through the same list code.
 * They keep the last-object hints, the number counters and the current, second and third
 * references in step with the links. The array functions work on entries 1..n of arrays that
 * already have n + 1 slots, and they build on each other: the shuffle feeds the random partitions,
 * and inverting a sort order gives the ranks for renumbering by size.
 */
#include "model/partition.h"

#include <algorithm>
#include <unordered_map>

#include "model/core.h"
#include "model/heapsort.h"
#include "model/logline.h"
#include "model/objlist.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/text.h"

namespace tulvo {

namespace {

// The successor is read before the delete, because the link lives in the object being freed.
void FreeList(kazclu head) {
  while (head != nullptr) {
    kazclu next = head->nasl;
    delete head;
    head = next;
  }
}

// The hint of the run's list whose head this is; for any other list `none` (no hint).
kazclu& LastPartitionHintOf(Core& p, kazclu& list, kazclu& none) {
  // Lists are told apart by the address of the head variable, so callers must pass the member of
  // PartitionLists itself. A copy of the head pointer would get no hint.
  if (&list == &p.Partitions.PartitionList) return p.Partitions.LastPartitionHint;
  if (&list == &p.Partitions.PermutationList) return p.Partitions.LastPermutationHint;
  none = nullptr;
  return none;
}

bool IsPartitionKind(const std::string& kind) { return kind == kPartitionKind; }

// A class table covers 1..m; beyond this many entries per vertex a map takes its place, so that one
// huge class number does not cost gigabytes.
bool TableFits(long long m, int n) { return m <= 4LL * n + 1024; }

}  // namespace

// The lists own their objects, so the current, second and third references are simply dropped
// here. Deleting through them as well would free an object twice.
PartitionLists::~PartitionLists() {
  FreeList(PartitionList);
  FreeList(PermutationList);
}

// The hint follows from which list is passed, the counter from the partition flag. A partition
// kept in some other list therefore still draws its number from the partition counter.
kazclu NewPartition(Core& p, kazclu& list, kazclu& object, int n, bool partition) {
  kazclu c = new clu1;
  c->p.assign(size_t(std::max(n, 0)) + 1, 0);
  c->dimen = n;
  c->vsebina = std::string(12, ' ');
  int& counter = partition ? p.Partitions.NextPartitionNumber : p.Partitions.NextPermutationNumber;
  c->oznaka_tabele = counter++;
  kazclu none = nullptr;
  AppendToObjectList(list, LastPartitionHintOf(p, list, none), c);
  object = c;
  return c;
}

void DisposePartition(Core& p, kazclu& list, kazclu& object, const std::string& kind, bool log, bool count) {
  // The pointer is copied first because object may itself be the list head or one of the
  // references that are changed further down.
  kazclu gone = object;
  if (gone == nullptr) return;
  bool partition = IsPartitionKind(kind);
  kazclu none = nullptr;
  kazclu& hint = LastPartitionHintOf(p, list, none);
  if (list == gone) {
    list = gone->nasl;
    ObjectLeftList(hint, gone, kazclu(nullptr));
  } else {
    kazclu prev = list;
    while (prev != nullptr && prev->nasl != gone) prev = prev->nasl;
    if (prev == nullptr) return;  // not in this list: leave it alone
    prev->nasl = gone->nasl;
    ObjectLeftList(hint, gone, prev);
  }
  if (log) {
    AppendToLog(p, std::string(partition ? "C " : "P ") + IntToText(gone->oznaka_tabele) +
                       (partition ? " DC" : " DP") + (count ? "1" : "") + " " + " (" + IntToText(gone->dimen) + ")");
  }
  if (count) {
    // The counter just steps back by one, so the number given back is that of the freed object
    // only when this was the newest one.
    if (partition) --p.Partitions.NextPartitionNumber;
    else --p.Partitions.NextPermutationNumber;
  }
  // No reference of the run may keep pointing at the freed object.
  PartitionLists& L = p.Partitions;
  // By now the list no longer holds the object, so its head is a valid replacement, or null when
  // the list has become empty. The second and third references have no such substitute and are
  // cleared.
  if (L.CurrentPartition == gone) L.CurrentPartition = L.PartitionList;
  if (L.CurrentPermutation == gone) L.CurrentPermutation = L.PermutationList;
  if (L.SecondPartition == gone) L.SecondPartition = nullptr;
  if (L.ThirdPartition == gone) L.ThirdPartition = nullptr;
  delete gone;
  object = list;
}

bool AskDisposePartition(Core& p, kazclu& list, kazclu& object, const std::string& kind) {
  if (object == nullptr) return false;
  if (!AskYesNo(p.dialogs, "Dispose " + kind + object->vsebina + " ?")) return false;
  // Disposal without count leaves the counter alone, so the number of the freed object is not
  // handed out again.
  DisposePartition(p, list, object, kind, true, false);
  return true;
}

namespace {
// Titles are compared exactly, blanks included, and with duplicates the object nearest the head
// wins. Null when no title matches.
kazclu FindByTitle(kazclu head, const std::string& title) {
  for (kazclu c = head; c != nullptr; c = c->nasl)
    if (c->vsebina == title) return c;
  return nullptr;
}
}  // namespace

kazclu FindPartitionByTitle(const Core& p, const std::string& title) {
  return FindByTitle(p.Partitions.PartitionList, title);
}
kazclu FindPermutationByTitle(const Core& p, const std::string& title) {
  return FindByTitle(p.Partitions.PermutationList, title);
}

// ---- Array primitives ----

void ClearIntArray(std::vector<int>& a, int n) { std::fill(a.begin() + 1, a.begin() + 1 + n, 0); }

void FillIntArrayWithInfinity(std::vector<int>& a, int n) {
  std::fill(a.begin() + 1, a.begin() + 1 + n, kMissingClass);
}

// The target is not resized: both arrays need n + 1 entries beforehand, and slot 0 keeps its
// value.
void CopyIntArray(const std::vector<int>& source, std::vector<int>& target, int n) {
  std::copy(source.begin() + 1, source.begin() + 1 + n, target.begin() + 1);
}

void CopyPartitionValues(const clu1& source, clu1& target, int n) { CopyIntArray(source.p, target.p, n); }

bool PartitionsDiffer(const std::vector<int>& a, const std::vector<int>& b, int n) {
  for (int v = 1; v <= n; ++v)
    if (a[size_t(v)] != b[size_t(v)]) return true;
  return false;
}

// With zeroIsClass false, 7 0 3 7 becomes 1 0 2 1 and the result is 3; with it true, 1 2 3 1 and
// 4. Working in place is possible because the largest class is found before anything is written,
// and each entry is read before it is overwritten.
int CanonicalRenumber(const std::vector<int>& source, std::vector<int>& target, int n, bool zeroIsClass) {
  int m = 0;
  for (int v = 1; v <= n; ++v) {
    int c = source[size_t(v)];
    if (c < kMissingClass && c > m) m = c;
  }
  int next = 1;
  auto isOutside = [](int c) { return c >= kMissingClass || c < 0; };
  if (TableFits(m, n)) {
    // Entry 0 stands for class 0 when 0 is a class.
    std::vector<int> table(size_t(m) + 1, 0);
    for (int v = 1; v <= n; ++v) {
      int c = source[size_t(v)];
      if (isOutside(c) || (c == 0 && !zeroIsClass)) {
        target[size_t(v)] = c;
        continue;
      }
      int& t = table[size_t(c)];
      // Numbers start at 1, so 0 in the table can mean that the class has not been met yet.
      if (t == 0) t = next++;
      target[size_t(v)] = t;
    }
  } else {
    std::unordered_map<int, int> table;
    for (int v = 1; v <= n; ++v) {
      int c = source[size_t(v)];
      if (isOutside(c) || (c == 0 && !zeroIsClass)) {
        target[size_t(v)] = c;
        continue;
      }
      // try_emplace keeps the number of a class already met, and next advances just for a new one,
      // which leaves no gaps.
      auto [it, fresh] = table.try_emplace(c, next);
      if (fresh) ++next;
      target[size_t(v)] = it->second;
    }
  }
  return next;
}

void CanonicalRenumberZerosApart(const std::vector<int>& source, std::vector<int>& target, int n, int& total,
                                 int& without) {
  // Example: 7 0 3 0 first becomes 1 0 2 0, so without is 2. The zeros then take 3 and 4, giving 1
  // 3 2 4 and a total of 4.
  int next = CanonicalRenumber(source, target, n, false);
  without = next - 1;
  for (int v = 1; v <= n; ++v)
    if (target[size_t(v)] == 0) target[size_t(v)] = next++;
  total = next - 1;
}

// The range text is parsed once, before the loop. With "[1-3,6]" the classes 2 5 6 give 1 0 1.
void BinarizeByRanges(const std::vector<int>& source, std::vector<int>& target, int n, const std::string& ranges) {
  RangeList list;
  ParseRangeList(ranges, list);
  for (int v = 1; v <= n; ++v) target[size_t(v)] = InRangeList(source[size_t(v)], list) ? 1 : 0;
}

void FuseClustersByRanges(const std::vector<int>& source, std::vector<int>& target, int n,
                          const std::string& ranges, int cls) {
  RangeList list;
  ParseRangeList(ranges, list);
  // With "[1-3,6]" and cls 9 the classes 2 5 6 become 9 5 9. If cls is already in use outside the
  // ranges, the fused vertices join that class.
  for (int v = 1; v <= n; ++v) {
    int c = source[size_t(v)];
    target[size_t(v)] = InRangeList(c, list) ? cls : c;
  }
}

void ShuffleIntArray(Core& p, std::vector<int>& a, int n) {
  // Works down from the end: entry k is swapped with one of the entries 1..k, itself included, and
  // is then final. This needs NextReal to stay at or above 0 and below 1, so that r + 1 lies in
  // 1..k.
  for (int k = n; k >= 2; --k) {
    int r = int(double(k) * p.random.NextReal());
    std::swap(a[size_t(k)], a[size_t(r) + 1]);
  }
}

void RandomPermutation(Core& p, std::vector<int>& a, int n) {
  for (int i = 1; i <= n; ++i) a[size_t(i)] = i;
  ShuffleIntArray(p, a, n);
}

// Example: 3 1 2 gives 2 3 1. The two arrays must be different, since writing in place would
// destroy entries not yet read. A vertex that occurs twice keeps its later position, and one that
// does not occur leaves its target entry as it was.
void InvertPermutation(const std::vector<int>& perm, std::vector<int>& target, int n) {
  for (int i = 1; i <= n; ++i) {
    int v = perm[size_t(i)];
    if (v >= 1 && v <= n) target[size_t(v)] = i;
  }
}

// Source and target must be different objects; in place, the second half would read entries
// already replaced.
void MirrorPermutation(const clu1& source, clu1& target, int n) {
  for (int i = 1; i <= n; ++i) target.p[size_t(i)] = source.p[size_t(n - i + 1)];
}

void EqualSizePartition(const clu1& permutation, clu1& target, int n, int k) {
  if (k < 1) return;
  // For n = 10 and k = 3 size is 3 and larger is 1, so the classes get 4, 3 and 3 positions.
  int size = n / k, larger = n % k;
  int pos = 1;
  // The classes after the n-th are empty: a k far above n costs nothing.
  for (int c = 1; c <= k && pos <= n; ++c) {
    int count = size + (c <= larger ? 1 : 0);
    for (int j = 0; j < count; ++j, ++pos) {
      int v = permutation.p[size_t(pos)];
      if (v >= 1 && v <= n) target.p[size_t(v)] = c;
    }
  }
}

void RandomPartition(Core& p, std::vector<int>& a, std::vector<int>& q, int n, int k) {
  if (k < 1) return;
  p.random.Randomize(p.clock);
  RandomPermutation(p, a, n);
  RandomPermutation(p, q, k);
  // The shuffled values 1..n are dealt out modulo k, which makes the sizes even: with n = 10 and k
  // = 3 the values 1, 4, 7 and 10 fall together. The second permutation q decides which class
  // number each group gets, so the larger groups are not tied to the low numbers.
  for (int i = 1; i <= n; ++i) a[size_t(i)] = q[size_t((a[size_t(i)] - 1) % k + 1)];
}

void RandomTwoModePartition(Core& p, int r, int c, int a, int b, clu1& target) {
  std::vector<int> rows(size_t(r) + 1), cols(size_t(c) + 1), q(size_t(std::max(a, b)) + 1);
  RandomPartition(p, rows, q, r, a);
  RandomPartition(p, cols, q, c, b);
  for (int i = 1; i <= r; ++i) target.p[size_t(i)] = rows[size_t(i)];
  // Adding a keeps the column classes apart from the row classes: with a = 2 and b = 3 the columns
  // get 3..5.
  for (int i = 1; i <= c; ++i) target.p[size_t(r + i)] = a + cols[size_t(i)];
}

void RenumberClustersBySize(const clu1& partition, std::vector<int>& target, int n) {
  const std::vector<int>& src = partition.p;
  int m = 0;
  for (int v = 1; v <= n; ++v) {
    int c = src[size_t(v)];
    if (c < kMissingClass && c > m) m = c;
  }
  // Dense case: every class number 1..m takes part in the sort, empty ones with size 0. When the class
  // numbers are far sparser than the vertices, only the classes that occur are ranked (ascending class
  // number before the sort), which keeps the memory to the size of the partition.
  std::vector<int> classOf;  // sort position -> class
  std::unordered_map<int, int> slotOf;
  bool dense = TableFits(m, n);
  int slots = m;
  if (!dense) {
    for (int v = 1; v <= n; ++v) {
      int c = src[size_t(v)];
      if (c >= 1 && c < kMissingClass) classOf.push_back(c);
    }
    std::sort(classOf.begin(), classOf.end());
    classOf.erase(std::unique(classOf.begin(), classOf.end()), classOf.end());
    // The dummy at the front makes the slots start at 1, as the sort and the inversion expect.
    classOf.insert(classOf.begin(), 0);
    slots = int(classOf.size()) - 1;
    for (int s = 1; s <= slots; ++s) slotOf[classOf[size_t(s)]] = s;
  }
  auto slot = [&](int c) { return dense ? c : slotOf[c]; };
  std::vector<double> size(size_t(slots) + 1, 0.0);
  for (int v = 1; v <= n; ++v) {
    int c = src[size_t(v)];
    if (c >= 1 && c < kMissingClass) size[size_t(slot(c))] += 1;
  }
  std::vector<int> order;
  SortRealsDescending(size, order, slots);
  std::vector<int> rank(size_t(slots) + 1, 0);
  // order gives the class slot at each rank; its inverse gives the rank of each slot. For classes
  // 2 2 5 5 5 1 the sizes rank 5, 2, 1, so the result is 2 2 1 1 1 3. Empty classes have size 0
  // and rank behind the occupied ones, leaving no gaps among the numbers used.
  InvertPermutation(order, rank, slots);
  for (int v = 1; v <= n; ++v) {
    int c = src[size_t(v)];
    target[size_t(v)] = (c >= 1 && c < kMissingClass) ? rank[size_t(slot(c))] : c;
  }
}

}  // namespace tulvo
