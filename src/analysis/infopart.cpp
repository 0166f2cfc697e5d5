// The Info reports of partitions, hierarchies and vectors.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/info.h"
#include "model/heapsort.h"
#include "model/hierarchy.h"
#include "model/logline.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/utils.h"
#include "model/valueclasses.h"
#include "run/program.h"

namespace tulvo {

namespace {


// The label of vertex v of the current network when it has n vertices and v has a record; else empty
// (with `found` false).
bool CurrentLabel(Program& p, int n, int v, std::string& label) {
  // Null, another size, a network without vertex data, a position past the end and an empty record
  // all give false, and `label` then keeps what the caller had in it. The size test has to come
  // before the lookup, because v numbers a unit of a partition or vector and means a vertex here
  // only when both have n units.
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || net->dimen != n || !net->HasVertexData() || size_t(v) >= net->vd.size() ||
      !net->vd[size_t(v)])
    return false;
  label = net->vd[size_t(v)]->id;
  return true;
}

// True also guarantees that CurrentNetwork is not null, so the log lines below may read its number
// without testing again.
bool CurrentNetworkOfSize(Program& p, int n) {
  return p.nets.CurrentNetwork != nullptr && p.nets.CurrentNetwork->dimen == n;
}

// A value with the position of its vertex (or child).
struct Entry {
  uint32_t key;  // the value with its sign bit flipped, so that unsigned order is the order of values
  int32_t pos;
};

// Sorts by value keeping the order of positions among equal values: two stable counting passes over
// 16 bits each, linear in the number of entries.
void StableSortByValue(std::vector<Entry>& a) {
  std::vector<Entry> tmp(a.size());
  // One slot more than the 65536 possible halves: each half is counted one slot higher, so after
  // the running sums count[b] is the number of entries with a smaller half, which is the first
  // free place for b.
  std::vector<uint32_t> count(65537);
  // The low half has to go first. The pass over the high half then decides the order, and entries
  // with equal high halves stay in the low-half order only because each pass is stable.
  for (int shift : {0, 16}) {
    std::fill(count.begin(), count.end(), 0u);
    for (const Entry& e : a) ++count[((e.key >> shift) & 0xFFFF) + 1];
    for (size_t b = 1; b < count.size(); ++b) count[b] += count[b - 1];
    // Entries are placed in their present order and the slot moves up by one each time, which is
    // what keeps equal halves in order.
    for (const Entry& e : a) tmp[count[(e.key >> shift) & 0xFFFF]++] = e;
    // After each swap `a` holds the sorted entries and `tmp` is scratch space for the next pass.
    a.swap(tmp);
  }
}

int ValueOf(const Entry& e) { return int32_t(e.key ^ 0x80000000u); }

// Asks "Still want to continue?" after the 100th, 1000th and 10000th line of a long table; false ends it.
bool GoOnAfter(Program& p, int64_t lines) {
  // Only these three exact counts ask, so the caller has to pass a count that grows by one for
  // each printed line.
  if (lines != 100 && lines != 1000 && lines != 10000) return true;
  return AskYesNo(p.dialogs, "Still want to continue?");
}

}  // namespace

// ---------------------------------------------------------------------------------------- Partitions

void ReportPartitionInfo(Program& p, const std::vector<int>* values, int count, int first, int minFrequency) {
  // Set before the first return, so a report that is not made or is cancelled leaves -InfiniteInt
  // rather than the results of an earlier command.
  p.CommandResults[1] = p.CommandResults[2] = -InfiniteInt;
  // A null `values` selects the hierarchy report; otherwise the classes passed in are examined,
  // and the current partition supplies the title, number and dimension.
  const bool partitionMode = values != nullptr;
  if (partitionMode && p.Partitions.CurrentPartition == nullptr) return;
  if (!partitionMode && p.Hierarchies.CurrentHierarchy == nullptr) return;
  // A negative minimum frequency means that the user is asked. The ranking question applies to
  // partitions only, so a hierarchy gets count 0 and no ranking table. Cancelling either question
  // ends the command before anything is logged or reported.
  if (minFrequency < 0) {
    count = 0;
    if (partitionMode && !InputTwoIntegers(p.dialogs, "Highest/lowest or interval of values",
                                           "Input 1 or 2 numbers: +/highest, -/lowest", count, first))
      return;
    minFrequency = 1;
    if (!InputInteger(p.dialogs, "Minimum frequency to show", "Select minimum frequency", minFrequency)) return;
  }

  // The values examined: the classes, or the member counts of the root's children in their order.
  std::vector<int> own;
  const std::vector<int>* a = values;
  int n = 0;
  std::string title;
  if (partitionMode) {
    const clu1& part = *p.Partitions.CurrentPartition;
    // Values are stored from index 1, so a vector of size s holds s - 1 of them; the smaller of
    // the two lengths keeps every read below in range.
    n = std::min<int>(part.dimen, int(values->size()) - 1);
    title = part.vsebina;
    const std::string num = IntToText(part.oznaka_tabele);
    const std::string tail = " " + IntToText(count) + " " + IntToText(first) + " " + IntToText(minFrequency) + " (" +
                             IntToText(part.dimen) + ")";
    if (CurrentNetworkOfSize(p, part.dimen))
      AppendToLog(p, "C " + num + " INFOCLU1 " + num + " " + IntToText(p.nets.CurrentNetwork->oznaka_tabele) + tail);
    else
      AppendToLog(p, "C " + num + " INFOCLU2 " + num + tail);
  } else {
    const hier& h = *p.Hierarchies.CurrentHierarchy;
    title = h.vsebina;
    // A filler for index 0, so that the children are numbered from 1 just as vertices are and one
    // set of loops serves both modes.
    own.push_back(0);
    bool integerNames = true;
    for (kaza c = h.k ? h.k->naprej : nullptr; c != nullptr; c = c->desno) {
      own.push_back(c->num);
      // One child whose label TextToInt turns into 0 is enough to stop the report. The labels are
      // only tested: the values examined are the children's `num` fields.
      if (TextToInt(c->ime) == 0) integerNames = false;
    }
    a = &own;
    n = int(own.size()) - 1;
    const std::string num = IntToText(h.oznaka_tabele);
    AppendToLog(p, "H " + num + " INFOHIE " + num + " " + IntToText(minFrequency) + " (" + IntToText(h.dimen) + ")");
    if (!integerNames) {
      ShowWarning(p.dialogs, "Node labels in hierarchy must be integer1 numbers to get Info!");
      return;
    }
  }
  const std::vector<int>& val = *a;

  BeginInfoReport(p, title);
  int lowest = InfiniteInt, highest = 0;
  int64_t missing = 0;
  std::vector<Entry> entries;
  entries.reserve(size_t(n));
  for (int v = 1; v <= n; ++v) {
    const int x = val[size_t(v)];
    if (x >= kMissingClass) {
      ++missing;
      continue;
    }
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    // Flipping the sign bit turns -1 into 0x7FFFFFFF and 0 into 0x80000000, so negative values
    // sort first. Entries are added by rising position, which the stable sort needs to keep the
    // first vertex of each value in front.
    entries.push_back({uint32_t(x) ^ 0x80000000u, v});
  }
  p.CommandResults[1] = lowest;
  p.CommandResults[2] = highest;
  ReportLine(p, "Dimension: " + IntToText(n));
  ReportLine(p, "The lowest value:  " + IntToText(lowest));
  ReportLine(p, "The highest value: " + IntToText(highest));
  if (missing > 0)
    ReportLine(p, "Number of values larger than " + IntToText(InfiniteInt - 2) + " (missing values): " +
                      Int64ToText(missing));

  const int w = NumberWidth;
  // The sign of count picks the end and its size the last rank: 20 with first 11 lists ranks 11 to
  // 20 from the highest, -5 with first 0 lists the five lowest, and 0 leaves the table out.
  if (count != 0) {
    std::vector<double> copy(size_t(n) + 1, 0.0);
    std::vector<int> index;
    for (int v = 1; v <= n; ++v) {
      const double x = val[size_t(v)];
      // Missing values are the largest and would head a list of the highest. Negated, they sort to
      // the bottom and, after the reversal, come last; in an ascending list they are last already.
      copy[size_t(v)] = count > 0 && x >= kMissingClass ? -x : x;
    }
    SortRealsAscending(copy, index, n);
    if (count > 0) {
      // Values and indexes are reversed together, so that index[r] still names the vertex of
      // copy[r]. Slot 0 is not part of the data and stays in place.
      std::reverse(copy.begin() + 1, copy.begin() + 1 + n);
      std::reverse(index.begin() + 1, index.begin() + 1 + n);
    }
    ReportLine(p, "");
    ReportLine(p, count > 0 ? "The highest clusters values: " : "The lowest clusters values: ");
    ReportLine(p, "");
    ReportLine(p, "   " + MakeBlanks(w - 7) + "Rank " + MakeBlanks(w - 7) + "Vertex  " + " Cluster     Id");
    ReportLine(p, MakeDashes(2 * (w - 7) + 33));
    // Widened before taking the absolute value, because the most negative int has no positive
    // counterpart in an int.
    const int64_t last = std::min<int64_t>(std::abs(int64_t(count)), n);
    for (int64_t r = std::max(first, 1); r <= last; ++r) {
      const double x = copy[size_t(r)];
      // Missing values stand at the end in both directions, so the first one ends the list. The
      // absolute value catches the negated ones too.
      if (std::fabs(x) >= kMissingClass) break;
      const int vertex = index[size_t(r)];
      std::string row = IntToTextWidth(r, w) + IntToTextWidth(vertex, w) + RealToText(x, 10, 0);
      std::string label;
      // In a hierarchy the position is that of a child, not of a vertex, so no network label is
      // looked up for it.
      if (partitionMode && CurrentLabel(p, n, vertex, label)) row += MakeBlanks(5) + label;
      ReportLine(p, row);
    }
  }

  // Also true when n is 0. Past this point both n and n - missing are above zero, so the
  // percentages can divide by them.
  if (missing == n) {
    ReportLine(p, "Only missing values!");
    EndInfoReport(p);
    return;
  }

  // The distinct values in ascending order, each with its first vertex; the values between them that no
  // vertex has are produced on the way when the minimum frequency lists them.
  StableSortByValue(entries);
  const bool withMissing = missing > 0;
  const double all = n, valid = double(n - missing);
  ReportLine(p, "");
  ReportLine(p, "Frequency distribution of cluster values:");
  ReportLine(p, "");
  const std::string rule = " " + MakeDashes(w - 8) + MakeDashes(withMissing ? 82 : 62);
  ReportLine(p, MakeBlanks(w - 8) + " Cluster" +
                    (withMissing ? "      Freq     Freq%    Valid%   CumFreq  CumFreq% CumValid% Representative"
                                 : "      Freq     Freq%   CumFreq  CumFreq% Representative"));
  ReportLine(p, rule);
  int64_t cum = 0, printed = 0;
  size_t g = 0;  // the next group of equal values in entries
  // Starting at 0 or below lets a minimum frequency of 0 list the empty values from 0 up. With
  // lowest 5 and minimum 1, the first round finds nothing at 0, prints no row and jumps to 5.
  int64_t value = std::min(lowest, 0);
  while (value <= highest) {
    int64_t f = 0;
    int rep = 0;
    if (g < entries.size() && ValueOf(entries[g]) == value) {
      // The first entry of the group has the lowest position, so the representative is the first
      // vertex with this value.
      rep = entries[g].pos;
      size_t end = g;
      while (end < entries.size() && entries[end].key == entries[g].key) ++end;
      f = int64_t(end - g);
      g = end;
    }
    // Added before the frequency test, so the cumulative columns include values too rare to get a
    // row of their own.
    cum += f;
    if (f >= minFrequency) {
      std::string row = IntToTextWidth(value, w) + " " + IntToTextWidth(f, 9) + " " + RealToText(100.0 * f / all, 9, 4);
      if (withMissing) row += " " + RealToText(100.0 * f / valid, 9, 4);
      row += " " + IntToTextWidth(cum, 9) + " " + RealToText(100.0 * cum / all, 9, 4);
      if (withMissing) row += RealToText(100.0 * cum / valid, 10, 4);
      row += " ";
      std::string label;
      if (rep == 0)
        ;  // a value no vertex has: no representative
      else if (partitionMode && CurrentLabel(p, n, rep, label))
        row += label;
      else
        row += IntToTextWidth(rep, 9);
      ReportLine(p, row);
      if (!GoOnAfter(p, ++printed)) break;
    }
    // Values that no vertex has add nothing: unless they are listed, go straight to the next one present.
    if (minFrequency > 0) {
      // `g` already points past the group just counted, so its value is larger than the present
      // one and the loop always moves on.
      if (g >= entries.size()) break;
      value = ValueOf(entries[g]);
    } else {
      ++value;
    }
  }
  const double cumAll = 100.0 * cum / all, cumValid = 100.0 * cum / valid;
  ReportLine(p, rule);
  std::string sum = MakeBlanks(w - 8) + "     Sum" + IntToTextWidth(n - missing, 10) + " " + RealToText(cumAll, 9, 4);
  if (withMissing) sum += " " + RealToText(cumValid, 9, 4);
  ReportLine(p, sum);
  if (withMissing) {
    ReportLine(p, MakeBlanks(w - 8) + " Unknown" + IntToTextWidth(missing, 10) + RealToText(100.0 - cumAll, 10, 4));
    ReportLine(p, " " + MakeDashes(w - 8) + MakeDashes(27));
    ReportLine(p, MakeBlanks(w - 8) + "   Total" + IntToTextWidth(n, 10) + " " + RealToText(cumValid, 9, 4));
  }
  ReportLine(p, "");
  EndInfoReport(p);
}

// ---------------------------------------------------------------------------------------- Vectors

void ReportVectorInfo(Program& p, const std::vector<double>& values, int count, int first) {
  const bool ignore = p.Form9->IgnoreMissing.Checked();
  // With missing values ignored, M lies near the top of the double range and isMissing is false
  // for everything, so large values enter the statistics as ordinary numbers.
  const double M = ignore ? 1.79769313486231e308 : double(InfiniteInt);
  // Slots 1 and 2 receive the lowest and highest value, 3 the mean, 4 the median, 5 the standard
  // deviation and 6 to 9 the quantiles. Those not computed keep -InfiniteInt.
  for (int e = 1; e <= 9; ++e) p.CommandResults[e] = -InfiniteInt;
  if (p.Vectors.CurrentVector == nullptr) return;
  if (first == kAskRanking) {
    first = 0;
    if (!InputTwoIntegers(p.dialogs, "Highest/lowest or interval of values", "Input 1 or 2 numbers: +/highest, -/lowest",
                          count, first))
      return;
  }
  const vec& vector = *p.Vectors.CurrentVector;
  const int n = std::min<int>(vector.dimen, int(values.size()) - 1);
  auto isMissing = [&](double x) { return !ignore && x >= M - 1; };
  const int W = 2 * NumberWidth - 16;
  const std::string gap = MakeBlanks(W);
  BeginInfoReport(p, vector.vsebina);

  std::vector<double> copy;
  std::vector<int> index;
  if (count != 0) {
    copy.assign(values.begin(), values.begin() + 1 + n);
    if (count > 0)
      for (int v = 1; v <= n; ++v)
        if (isMissing(copy[size_t(v)])) copy[size_t(v)] = -copy[size_t(v)];
    SortRealsAscending(copy, index, n);
    if (count > 0) {
      std::reverse(copy.begin() + 1, copy.begin() + 1 + n);
      std::reverse(index.begin() + 1, index.begin() + 1 + n);
    }
  }

  double lowest = 0, highest = 0, total = 0;
  // Until a valid value is met the zeros in lowest and highest mean nothing; the flag makes the
  // first one replace both, so all-negative data does not report 0 as its highest.
  bool any = false;
  int64_t c = 0;
  for (int v = 1; v <= n; ++v) {
    const double x = values[size_t(v)];
    if (isMissing(x)) {
      ++c;
      continue;
    }
    if (!any || x < lowest) lowest = x;
    if (!any || x > highest) highest = x;
    any = true;
    total += x;
  }
  // This also covers n = 0, and it keeps N, and later T, from being zero when they divide.
  if (c == n) {
    ReportLine(p, "Only missing values!");
    EndInfoReport(p);
    return;
  }
  const double N = double(n - c);
  const double mean = total / N;
  // The deviations need the finished mean, hence a second pass over the same non-missing values.
  double S = 0;
  for (int v = 1; v <= n; ++v) {
    const double x = values[size_t(v)];
    if (!isMissing(x)) S += (x - mean) * (x - mean);
  }

  ReportLine(p, "Dimension: " + IntToText(n));
  ReportLine(p, "The lowest value:  " + gap + RealToText(lowest, 24, 4));
  ReportLine(p, "The highest value: " + gap + RealToText(highest, 24, 4));
  p.CommandResults[1] = lowest;
  p.CommandResults[2] = highest;
  if (c > 0)
    ReportLine(p, "Missing values:           " + gap + IntToTextWidth(c, 12) + " (values larger than " +
                      RealToText(M - 2, 0, 0) + ")");
  const int nw = NumberWidth;
  if (count != 0) {
    ReportLine(p, "");
    ReportLine(p, count > 0 ? "Highest values: " : "Lowest values: ");
    ReportLine(p, "");
    ReportLine(p, MakeBlanks(nw - 7) + "   Rank " + MakeBlanks(nw - 7) + "Vertex                      Value   Id");
    ReportLine(p, MakeDashes(2 * (nw - 7) + 49));
    const int64_t last = std::min<int64_t>(std::abs(int64_t(count)), n);
    for (int64_t r = std::max(first, 1); r <= last; ++r) {
      const double x = copy[size_t(r)];
      if (!ignore && std::fabs(x) >= kMissingClass) break;
      const int vertex = index[size_t(r)];
      std::string row = IntToTextWidth(r, nw) + IntToTextWidth(vertex, nw) + RealToText(x, 27, 4);
      std::string label;
      if (CurrentLabel(p, n, vertex, label)) row += "   " + label;
      ReportLine(p, row);
    }
  }
  ReportLine(p, MakeDashes(2 * (nw - 7) + 49));
  ReportLine(p, "Sum (all values):" + gap + RealToText(total, 26, 4));
  ReportLine(p, "");
  if (c > 0) {
    ReportLine(p, "The following statistics computed only for non-missing values:");
    ReportLine(p, "values smaller than " + RealToText(M - 1, 0, 0) + " (" + Int64ToText(n - c) + " values).");
    ReportLine(p, "");
  }
  ReportLine(p, "Arithmetic mean:   " + gap + RealToText(mean, 24, 4));
  p.CommandResults[3] = mean;
  const bool small = n < p.state.LargeNetworkLimit;
  const int valid = int(n - c);
  // Ranks count from 1 over the non-missing values, so callers must keep k between 1 and `valid`.
  auto kth = [&](int k) { return KthSmallest(values, k, n, M); };
  if (small) {
    // With 5 valid values this is the 3rd smallest; with 6 it is the average of the 3rd and 4th.
    const double median = valid % 2 == 1 ? kth(valid / 2 + 1) : (kth(valid / 2) + kth(valid / 2 + 1)) / 2;
    p.CommandResults[4] = median;
    ReportLine(p, "Median:            " + gap + RealToText(median, 24, 4));
  }
  // Divides by the number of values, not by one less: 2, 4 and 6 have mean 4 and S = 8, giving the
  // root of 8/3, about 1.633.
  const double sd = std::sqrt(S / N);
  p.CommandResults[5] = sd;
  ReportLine(p, "Standard deviation:" + gap + RealToText(sd, 24, 4));
  if (small) {
    const double probabilities[4] = {0.025, 0.05, 0.95, 0.975};
    const char* labels[4] = {" 2.5% Quantile:    ", " 5.0% Quantile:    ", "95.0% Quantile:    ", "97.5% Quantile:    "};
    for (int q = 0; q < 4; ++q) {
      // A fractional rank between 1 and `valid`. For 101 values and 0.025 it is 3.5, so the
      // quantile lies halfway between the 3rd and the 4th smallest value.
      const double h = (valid - 1) * probabilities[q] + 1;
      const int a = int(h);
      const double xa = kth(a);
      // A rank that is whole, up to rounding, takes the value itself. This also keeps a single
      // valid value from asking for a second one that does not exist.
      const double quantile = h - a < 0.000001 ? xa : xa + (h - a) * (kth(a + 1) - xa);
      p.CommandResults[6 + q] = quantile;
      ReportLine(p, labels[q] + gap + RealToText(quantile, 24, 4));
    }
  }

  // The frequency table over the classes answered.
  int k = 0;
  double max = 0, min = 0;
  std::vector<double> bounds;
  // When no boundaries are obtained only the frequency table is left out; the log entry and the
  // end of the report still follow.
  if (GetClassBoundaries(p, k, max, min, bounds, true)) {
    const bool ascending = std::is_sorted(bounds.begin() + 1, bounds.begin() + 1 + k);
    // k boundaries make k + 1 classes, numbered from 0. With boundaries 10 and 20 the rows read up
    // to 10, over 10 to 20, and over 20 to max.
    std::vector<int64_t> f(size_t(k) + 1, 0);
    int64_t T = 0;
    for (int v = 1; v <= n; ++v) {
      const double x = values[size_t(v)];
      if (isMissing(x)) continue;
      ++f[size_t(ValueClassOf(x, bounds, k, ascending))];
      ++T;
    }
    ReportLine(p, "");
    ReportLine(p, "       Vector Values                                     Frequency       Freq%     CumFreq  CumFreq%");
    ReportLine(p, MakeDashes(100));
    int64_t cum = 0;
    for (int j = 0; j <= k; ++j) {
      std::string text;
      if (j == 0)
        text = " (" + MakeBlanks(25) + "..." + RealToText(bounds[1], 24, 3) + "]";
      else if (j == k)
        text = " (" + RealToText(bounds[size_t(k)], 24, 3) + " ..." + RealToText(max, 24, 3) + "]";
      else
        text = " (" + RealToText(bounds[size_t(j)], 24, 3) + " ..." + RealToText(bounds[size_t(j) + 1], 24, 3) + "]";
      cum += f[size_t(j)];
      ReportLine(p, text + " " + IntToTextWidth(f[size_t(j)], 10) + "   " +
                        RealToText(100.0 * double(f[size_t(j)]) / double(T), 9, 4) + IntToTextWidth(cum, 12) +
                        RealToText(100.0 * double(cum) / double(T), 10, 4));
    }
    ReportLine(p, MakeDashes(100));
    ReportLine(p, "  Total" + MakeBlanks(49) + IntToTextWidth(T, 10) + "   " + RealToText(100, 9, 4));
  }

  const std::string num = IntToText(vector.oznaka_tabele);
  // Built after the questions, so it records the count and first that were answered, not those
  // passed in.
  const std::string tail = IntToText(count) + " " + IntToText(first) + " " + p.InputLine;
  // The first form also names the current network, under the same size condition that let
  // CurrentLabel add labels to the ranking.
  if (CurrentNetworkOfSize(p, n))
    AppendToLog(p, "V " + num + " INFOVEC1 " + num + " " + IntToText(p.nets.CurrentNetwork->oznaka_tabele) + "  " + tail);
  else
    AppendToLog(p, "V " + num + " INFOVEC2 " + num + " " + tail);
  EndInfoReport(p);
}

}  // namespace tulvo
