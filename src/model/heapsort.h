// The one heap sort with which values are ranked throughout the program. It sorts an array in place and
// carries a companion array with it. Its order of equal values is the one this exact procedure leaves
// (ties prefer the right child and stop the sift); several results (which of two equal classes gets the
// lower number, which of two equal values is listed first) depend on it, so it must not be replaced by
// another sort. Arrays are 1-based: entries 1..n, slot 0 unused.
#pragma once

#include <cstdint>
#include <vector>

namespace tulvo {

template <class K, class V>
void HeapSortCarried(K* a, V* b, int n, bool descending) {
  if (n < 2) return;
  int l = n / 2 + 1;
  while (n > 1) {
    K x;
    V y;
    if (l > 1) {
      --l;
      x = a[l];
      y = b[l];
    } else {
      x = a[n];
      y = b[n];
      a[n] = a[1];
      b[n] = b[1];
      --n;
    }
    int i = l;
    int j = 2 * l;
    if (!descending) {
      while (j <= n) {
        if (j < n && a[j + 1] >= a[j]) ++j;
        if (x >= a[j]) break;
        a[i] = a[j];
        b[i] = b[j];
        i = j;
        j = 2 * j;
      }
    } else {
      while (j <= n) {
        if (j < n && a[j] >= a[j + 1]) ++j;
        if (x <= a[j]) break;
        a[i] = a[j];
        b[i] = b[j];
        i = j;
        j = 2 * j;
      }
    }
    a[i] = x;
    b[i] = y;
  }
}

// index[i] := i for i = 1..n, then the values 1..n are sorted in place with their indexes carried along:
// afterwards index[r] is the former position of the value at rank r. index grows to n+1 entries when it is
// smaller; n is limited to the entries that values holds.
// O(n log n) time in the worst case; equal values take about 3n extra words (4-byte) and the cores the
// process may use.
void SortRealsAscending(std::vector<double>& values, std::vector<int>& index, int n);
void SortRealsDescending(std::vector<double>& values, std::vector<int>& index, int n);
// index[1..n] := the index that SortRealsAscending leaves, with the values left as they are. O(n log n)
// in the worst case (equal values), with the extra words of SortRealsAscending; values that are all
// different take a few linear passes.
void OrderRealsAscending(const std::vector<double>& values, std::vector<int>& index, int n);

// The heap sort that large arrays with equal values take, on words: a[1..n] is sorted ascending by the
// bits from `shift` up (the key), the low bits carried along, leaving the same words in the same places
// as HeapSortCarried on the keys with the low bits as the companion. Sifts run alone above level
// ringDepth of the heap and overlap below it (only the speed depends on it). O(n log n).
void HeapSortKeyWords(uint32_t* a, int n, int shift, int ringDepth);

// index[1..n] := the positions 1..n in ascending order of values[1..n], equal values in order of
// position (the order of the keys value[i] + i / (n + 1)). The values are not changed. O(n log n).
void SortIntegersStable(const std::vector<int>& values, std::vector<int>& index, int n);

}  // namespace tulvo
