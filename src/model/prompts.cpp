/*
 * Asks the user for numbers, ranges, lists and names through the toolkit's input box. Most
 * questions run through one loop that shows the box again until a check accepts the text or the
 * user cancels; the check also stores the parsed value. The functions return false on a cancel,
 * except the name question, which then returns the proposed name. Some adjust their results after
 * a cancel too, so callers should go by the return value.
 */
#include "model/prompts.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "model/text.h"

namespace tulvo {

namespace {

// Shows the box until `accept` takes the edited text or the user cancels; a rejected text is proposed
// again as the user left it.
template <class Accept>
bool AskUntil(tk::Dialogs& d, const std::string& caption, const std::string& prompt, std::string text,
              Accept accept) {
  // No message explains a rejection; the box just reappears. The accept function should store its
  // result only when it returns true, so that a cancel after a rejected text leaves the caller's
  // value alone.
  for (;;) {
    std::optional<std::string> answer = d.InputBox(caption, prompt, text);
    if (!answer) return false;
    if (accept(*answer)) return true;
    text = std::move(*answer);
  }
}

bool AskInteger(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& value, int min,
                int max) {
  return AskUntil(d, caption, prompt, IntToText(value), [&](const std::string& t) {
    int32_t v;
    // The limits are inclusive and are tested after a successful parse, since v has no value
    // before that.
    if (!TryTextToInt(t, v) || v < min || v > max) return false;
    value = v;
    return true;
  });
}

bool AskReal(tk::Dialogs& d, const std::string& caption, const std::string& prompt, double& value, int decimals,
             double min, double max) {
  // The value is proposed with the given number of decimals, so confirming the text unchanged
  // stores the rounded value.
  return AskUntil(d, caption, prompt, RealToText(value, 0, decimals), [&](const std::string& t) {
    double v;
    // Written as a negated range test so that NaN, for which every comparison is false, is
    // rejected too.
    if (!TryTextToReal(t, v) || !(v >= min && v <= max)) return false;
    value = v;
    return true;
  });
}

// The value of the leading decimal digits of a token that is not an integer, an optional sign skipped
// (0 when there are none).
int LeadingDigits(const std::string& token) {
  // Examples: "12abc" gives 12, "-7x" gives 7, "abc" gives 0. Checking the limit after each digit
  // keeps the 64-bit sum from overflowing on long tokens.
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  int64_t v = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    v = v * 10 + (token[i] - '0');
    if (v > INT32_MAX) return INT32_MAX;
  }
  return int(v);
}

int64_t Magnitude(int v) { return v < 0 ? -int64_t(v) : int64_t(v); }

}  // namespace

void ShowWarning(tk::Dialogs& d, const std::string& message) { d.Warning(message); }

bool AskYesNo(tk::Dialogs& d, const std::string& message) { return d.YesNo(message); }

bool InputInteger(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& value) {
  return AskInteger(d, caption, prompt, value, INT32_MIN, INT32_MAX);
}
bool InputInteger2(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& value) {
  return InputInteger(d, caption, prompt, value);
}
bool InputInteger3(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& value) {
  return InputInteger(d, caption, prompt, value);
}

// Afterwards first has the larger magnitude and carries the sign, and second is at least 1: "3 10"
// gives 10 and 3, "8 -3" gives -8 and 3. The box proposes first alone, so confirming it unchanged
// discards an earlier second.
bool InputTwoIntegers(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& first,
                      int& second) {
  bool ok = AskUntil(d, caption, prompt, IntToText(first), [&](const std::string& t) {
    int pos = 1;
    std::string a = ScanSpaceToken(t, pos);
    std::string b = ScanSpaceToken(t, pos);
    int32_t v1, v2 = 0;
    if (!TryTextToInt(a, v1)) return false;
    // Only the first token must be an integer. A missing second one counts as 0, which ends as 1
    // below; an unreadable one is cut to its leading digits.
    if (!b.empty() && !TryTextToInt(b, v2)) v2 = LeadingDigits(b);
    first = v1;
    second = v2;
    return true;
  });
  // Normalise, also after a cancel. Magnitudes are held in 64 bits so that the lowest integer does not
  // overflow; a magnitude that does not fit is limited to the largest integer.
  int64_t f = first, s = second;
  if (Magnitude(first) < Magnitude(second)) std::swap(f, s);
  bool negative = f < 0 || s < 0;
  int64_t fm = f < 0 ? -f : f, sm = s < 0 ? -s : s;
  f = negative ? -fm : fm;
  if (sm > INT32_MAX) sm = INT32_MAX;
  if (f > INT32_MAX) f = INT32_MAX;
  if (sm == 0) sm = 1;
  first = int(f);
  second = int(sm);
  return ok;
}

bool InputSingle(tk::Dialogs& d, const std::string& caption, const std::string& prompt, float& value) {
  return AskUntil(d, caption, prompt, RealToText(value, 0, 4), [&](const std::string& t) {
    float v;
    if (!TryTextToSingle(t, v)) return false;
    value = v;
    return true;
  });
}

bool InputReal(tk::Dialogs& d, const std::string& caption, const std::string& prompt, double& value) {
  return AskUntil(d, caption, prompt, RealToText(value, 0, 6), [&](const std::string& t) {
    return TryTextToReal(t, value);
  });
}

bool InputIntegerInRange(tk::Dialogs& d, const std::string& caption, const std::string& prompt, int& value,
                         int min, int max) {
  return AskInteger(d, caption, prompt, value, min, max);
}

bool InputRealInRange(tk::Dialogs& d, const std::string& caption, double min, double max, double& value) {
  std::string prompt = "Number between " + RealToText(min, 0, 5) + " and " + RealToText(max, 0, 5);
  return AskReal(d, caption, prompt, value, 5, min, max);
}

bool InputThresholds(tk::Dialogs& d, double& first, double& step) {
  // Both values are reset before the first question, so whatever the caller passed in is not
  // proposed.
  first = 0;
  step = 1;
  if (!InputReal(d, "Thresholds", "First threshold", first)) return false;
  bool ok;
  do {
    // InputReal has already stored a step of 0 or less, so the repeated box proposes that number
    // again.
    ok = InputReal(d, "Thresholds", "Step (>0)", step);
  } while (ok && !(step > 0));
  return ok;
}

bool InputClusterRange(tk::Dialogs& d, const std::string& caption, int& first, int& last, int min, int max) {
  bool ok;
  do {
    ok = InputInteger(d, caption, "", first);
  } while (ok && first < min);
  if (!ok) return false;
  do {
    // The second question needs the accepted first number for its caption and as its lower limit:
    // with first 3 and max 8, last must lie in 3..8.
    ok = InputInteger(d, "Select clusters from " + IntToText(first) + " to", "", last);
  } while (ok && !(first <= last && last <= max));
  return ok;
}

bool InputCommaList(tk::Dialogs& d, const std::string& caption, const std::string& prompt, std::string& text) {
  std::optional<std::string> answer = d.InputBox(caption, prompt, text);
  if (answer) text = std::move(*answer);
  // Runs after a cancel as well. Each blank becomes its own comma: "1 3" turns into "1,3", but two
  // blanks in a row give two commas.
  for (char& c : text)
    if (c == ' ') c = ',';
  return answer.has_value();
}

std::string InputObjectName(tk::Dialogs& d, const std::string& title) {
  std::string name = TitleNamePart(title);
  std::string result = name;
  // The name goes into macro lines between double quotes, so it may not hold a quote or a line break.
  bool ok = AskUntil(d, "Change name", "Enter new name", name, [&](const std::string& t) {
    if (t.find_first_of("\"\r\n") != std::string::npos) return false;
    result = t;
    return true;
  });
  return ok ? result : name;
}

}  // namespace tulvo

