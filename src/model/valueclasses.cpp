/*
 * Turns a range of values and a typed or preset answer into class boundaries, and finds the class
 * of a value among them. GetClassBoundaries gets range and answer from AskDividingValues, then
 * rewrites a "#k" answer as a list of numbers so that both forms are read by the same loop. The
 * answer travels in Core's InputLine: text already there is used without asking.
 */
#include "model/valueclasses.h"

#include <cmath>

#include "model/core.h"
#include "model/report.h"
#include "model/text.h"

namespace tulvo {

namespace {

bool NearWhole(double x) { return std::fabs(x - std::round(x)) < Epsilon; }

}  // namespace

bool AskDividingValues(Core& p, double& max, double& min, bool fromVector, std::string& answer) {
  answer = "#4";
  max = -InfiniteReal;
  min = InfiniteReal;
  if (fromVector) {
    const vec* v = p.Vectors.CurrentVector;
    if (v == nullptr) return false;
    const bool everyValue = p.Form9->IgnoreMissing.Checked();
    for (int i = 1; i <= v->dimen; ++i) {
      double x = v->p[size_t(i)];
      if ((x < kMissingValue || everyValue) && x > max) max = x;
      if (x < min) min = x;
    }
  } else {
    const Network* net = p.nets.CurrentNetwork;
    if (net != nullptr && net->l != NoLine) {
      // The lines form a ring, so the walk starts after net->l and ends on returning there; the
      // do-while also handles a ring of one.
      LineRef first = net->line(net->l).nextl;
      LineRef e = first;
      do {
        double x = net->line(e).val;
        if (x > max) max = x;
        if (x < min) min = x;
        e = net->line(e).nextl;
      } while (e != first);
    }
    if (min == InfiniteReal) {
      p.dialogs.Information("There are no lines in network!");
      return false;
    }
  }
  if (std::fabs(max - min) < Epsilon) {
    ReportLine(p, "");
    ReportLine(p, "All values are equal!");
    ReportLine(p, "");
    return false;
  }
  // For whole limits the proposal is one class per integer: 1 to 5 proposes "#5".
  if (NearWhole(max) && NearWhole(min) && max - min < 100) answer = "#" + IntToText(std::llround(max - min + 1));
  if (!p.InputLine.empty()) {
    answer = p.InputLine;
  } else {
    auto typed = p.dialogs.InputBox("Dividing values or #Clusters",
                                    RealToText(min, 0, 5) + " <= x1 <= x2 <= ... <= xn <= " + RealToText(max, 0, 5),
                                    answer);
    if (!typed) return false;
    answer = *typed;
    p.InputLine = answer;
  }
  return !answer.empty();
}

bool GetClassBoundaries(Core& p, int& count, double& max, double& min, std::vector<double>& bounds,
                        bool fromVector) {
  std::string answer;
  if (!AskDividingValues(p, max, min, fromVector, answer)) return false;
  if (answer[0] == '#') {
    int pos = 2;
    int k = TextToInt(ScanQuotedSignedToken(answer, pos));
    count = k - 1;
    if (count <= 0) return false;
    answer.clear();
    // With 0 to 10 and "#5" the boundaries are 0, 2.5, 5 and 7.5; the first equals min.
    for (int i = 0; i <= k - 2; ++i) answer += RealToText(min + i * (max - min) / (k - 1), 0, 5) + " ";
  } else {
    count = 0;
    // This pass only counts, to size the array, and stops at the first token that is no real: "1 2
    // x 3" gives 2.
    int pos = 1;
    for (;;) {
      std::string token = ScanQuotedSignedToken(answer, pos);
      double x = 0;
      if (token.empty() || !TryTextToReal(token, x)) break;
      ++count;
    }
    if (count <= 0) return false;
  }
  bounds.assign(size_t(count) + 1, 0.0);
  int pos = 1;
  for (int i = 1; i <= count; ++i) bounds[size_t(i)] = TextToReal(ScanQuotedSignedToken(answer, pos));
  return true;
}

int FindValueClass(double x, const std::vector<double>& bounds, int count) {
  // The first boundary not below x decides, so bounds must ascend.
  for (int i = 1; i <= count; ++i)
    if (bounds[size_t(i)] >= x) return i - 1;
  return count;
}

double MeanOfIntegers(const std::vector<int>& a, int n) {
  long long sum = 0;
  for (int i = 1; i <= n; ++i) sum += a[size_t(i)];
  return double(sum) / double(n);
}

}  // namespace tulvo
