// Partitions (a class number per vertex) and permutations (the vertex standing at each position): one
// record type, two lists, and the integer-array primitives that the partition and permutation commands
// build on. Arrays are 1-based: entries 1..n, slot 0 unused.
#pragma once

#include <string>
#include <vector>

namespace tulvo {

class Core;

struct clu1 {
  std::vector<int> p;  // partition: p[v] is the class of vertex v; permutation: p[i] is the vertex at i
  int oznaka_tabele = 0;
  std::string vsebina;  // the title
  int dimen = 0;
  clu1* nasl = nullptr;  // next object of its list
};
using kazclu = clu1*;

// The two lists of a run with their current objects and number counters. The lists own their objects.
struct PartitionLists {
  kazclu PartitionList = nullptr, CurrentPartition = nullptr;
  kazclu PermutationList = nullptr, CurrentPermutation = nullptr;
  kazclu LastPartitionHint = nullptr, LastPermutationHint = nullptr;  // the last of each list (model/objlist.h)
  kazclu SecondPartition = nullptr, ThirdPartition = nullptr;
  int NextPartitionNumber = 1, NextPermutationNumber = 1;

  PartitionLists() = default;
  PartitionLists(const PartitionLists&) = delete;
  PartitionLists& operator=(const PartitionLists&) = delete;
  ~PartitionLists();
};

// A class of at least this value means that the vertex has no class.
inline constexpr int kMissingClass = 999999998;

// The kind texts of disposal: anything but "partition " is taken as a permutation.
inline const std::string kPartitionKind = "partition ";
inline const std::string kPermutationKind = "permutation ";

// Appends a new object of n entries (all 0) to the list; `object` then refers to it. Its number comes
// from the partition counter when `partition`, else from the permutation counter; title 12 blanks.
kazclu NewPartition(Core& p, kazclu& list, kazclu& object, int n, bool partition);
// Unlinks and frees `object`; it then refers to the head of the list. With log the line
// "C 3 DC  (10)" ("P 3 DP1  (10)" with count) is appended to the session log; with count the number is
// given back. Other references of the run to the object are moved off it (current ones to the head).
void DisposePartition(Core& p, kazclu& list, kazclu& object, const std::string& kind, bool log, bool count);
// "Dispose <kind><title> ?"; on Yes disposes with log and without count.
bool AskDisposePartition(Core& p, kazclu& list, kazclu& object, const std::string& kind);
kazclu FindPartitionByTitle(const Core& p, const std::string& title);
kazclu FindPermutationByTitle(const Core& p, const std::string& title);

// ---- Array primitives (the caller sizes the arrays: at least n + 1 entries) ----

void ClearIntArray(std::vector<int>& a, int n);
// Every entry 999999998, the value of an unreached distance.
void FillIntArrayWithInfinity(std::vector<int>& a, int n);
void CopyIntArray(const std::vector<int>& source, std::vector<int>& target, int n);
void CopyPartitionValues(const clu1& source, clu1& target, int n);
bool PartitionsDiffer(const std::vector<int>& a, const std::vector<int>& b, int n);

// Classes renumbered 1, 2, 3 ... in order of first appearance; missing and negative values are copied,
// 0 stays 0 unless zeroIsClass. Returns the number of classes plus 1. Source and target may be one array.
int CanonicalRenumber(const std::vector<int>& source, std::vector<int>& target, int n, bool zeroIsClass);
// As CanonicalRenumber with 0 kept apart; then every vertex of class 0 gets a class of its own.
void CanonicalRenumberZerosApart(const std::vector<int>& source, std::vector<int>& target, int n, int& total,
                                 int& without);
// target[v] := 1 when source[v] lies in the bracketed range list ("[1-3,6]"), else 0.
void BinarizeByRanges(const std::vector<int>& source, std::vector<int>& target, int n, const std::string& ranges);
// target[v] := cls when source[v] lies in the range list, else source[v].
void FuseClustersByRanges(const std::vector<int>& source, std::vector<int>& target, int n,
                          const std::string& ranges, int cls);

// Entries 1..n, then shuffled with the run's random generator.
void RandomPermutation(Core& p, std::vector<int>& a, int n);
void ShuffleIntArray(Core& p, std::vector<int>& a, int n);
// target[p[i]] := i; entries outside 1..n are skipped.
void InvertPermutation(const std::vector<int>& perm, std::vector<int>& target, int n);
// target[i] := source[n - i + 1].
void MirrorPermutation(const clu1& source, clu1& target, int n);
// Classes 1..k of sizes n div k (the first n mod k one larger) along the permutation. k >= 1.
void EqualSizePartition(const clu1& permutation, clu1& target, int n, int k);
// A random partition of n vertices into k classes of sizes that differ by at most one; reseeds the
// generator from the clock. q needs k + 1 entries. k >= 1.
void RandomPartition(Core& p, std::vector<int>& a, std::vector<int>& q, int n, int k);
// Rows 1..r into classes 1..a, columns (entries r+1..r+c) into classes a+1..a+b.
void RandomTwoModePartition(Core& p, int r, int c, int a, int b, clu1& target);
// Classes renumbered by decreasing size, the largest becoming 1; 0, negative and missing values copied.
void RenumberClustersBySize(const clu1& partition, std::vector<int>& target, int n);

}  // namespace tulvo
