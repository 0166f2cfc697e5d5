#include "model/heapsort.h"

#include <algorithm>
#include <cstddef>

namespace tulvo {

namespace {

int Prepare(std::vector<double>& values, std::vector<int>& index, int n) {
  if (n < 0) n = 0;
  if (values.empty()) n = 0;
  else n = std::min<std::size_t>(std::size_t(n), values.size() - 1);
  if (index.size() < std::size_t(n) + 1) index.resize(std::size_t(n) + 1);
  for (int i = 1; i <= n; ++i) index[i] = i;
  return n;
}

}  // namespace

void SortRealsAscending(std::vector<double>& values, std::vector<int>& index, int n) {
  n = Prepare(values, index, n);
  HeapSortCarried(values.data(), index.data(), n, false);
}

void SortRealsDescending(std::vector<double>& values, std::vector<int>& index, int n) {
  n = Prepare(values, index, n);
  HeapSortCarried(values.data(), index.data(), n, true);
}

void SortIntegersStable(const std::vector<int>& values, std::vector<int>& index, int n) {
  if (n < 0) n = 0;
  if (values.empty()) n = 0;
  else n = std::min<std::size_t>(std::size_t(n), values.size() - 1);
  if (index.size() < std::size_t(n) + 1) index.resize(std::size_t(n) + 1);
  for (int i = 1; i <= n; ++i) index[i] = i;
  // The keys value[i] + i / (n + 1) are all distinct, so any correct sort gives the same order; comparing
  // (value, position) exactly keeps that order also where the real keys would round together.
  std::sort(index.begin() + 1, index.begin() + 1 + n,
            [&values](int p, int q) { return values[p] != values[q] ? values[p] < values[q] : p < q; });
}

}  // namespace tulvo
