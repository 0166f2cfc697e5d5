/*
 * Carries out one macro command line: it splits the text into tokens, finds the table row for the
 * keyword and runs that row's routine. InterpretWithTable reads the first three tokens, and the
 * routine then goes on from the same pos, so operands must be read in the order they are written.
 * Map leaves the text for a failed operand in unmapped, where RunKeywordRow picks it up if the
 * routine returns false.
 */
#include "macro/interpreters.h"

#include <charconv>
#include <cstdint>

#include "macro/mapping.h"
#include "model/prompts.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a prefix that ends on a character boundary of UTF-8 text.
size_t Utf8Cut(const std::string& s, size_t limit) {
  if (s.size() <= limit) return s.size();
  // s[n] is the first byte to be dropped. If a two-byte character fills bytes 299 and 300 and the
  // limit is 300, n steps back to 299 and the whole character goes.
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

int MacroInteger(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // The cap is one above INT32_MAX so that "-2147483648" still converts exactly; without a minus
    // sign the clamp below takes the last unit off.
    if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;  // saturate, never wrap
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return int(value);
}

double MacroReal(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while "."
  // alone gives 0.
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent is taken only when a digit follows: "2e+" reads as 2.
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && IsDigit(text[e])) {
      i = e;
      while (i < text.size() && IsDigit(text[i])) ++i;
    }
  }
  // from_chars accepts no leading "+", so the sign is left out of its range and applied
  // afterwards.
  double value = 0;
  std::from_chars(text.data() + start, text.data() + i, value);
  return negative ? -value : value;
}

std::string MacroLine::Token() { return ScanRangeToken(line, pos); }
std::string MacroLine::FileName() { return ScanMacroToken(line, pos); }
std::string MacroLine::SignedToken() { return ScanQuotedSignedToken(line, pos); }

std::string MacroLine::RealToken() {
  const auto separator = [](char c) { return std::string_view(" (),-/[]|").find(c) != std::string_view::npos; };
  size_t i = pos > 0 ? size_t(pos - 1) : 0;
  while (i < line.size() && separator(line[i])) ++i;
  // In "[-2.5]" the scan stops at the "2"; the "-" before it follows "[", so start moves back and
  // the token is "-2.5".
  size_t start = i;
  // A "-" right before the number is its sign unless it follows a digit or a point ("2-5" is a range).
  if (start > 0 && line[start - 1] == '-' && (start == 1 || !(IsDigit(line[start - 2]) || line[start - 2] == '.')))
    --start;
  while (i < line.size() && !separator(line[i])) {
    ++i;
    // The sign of an exponent belongs to the number.
    if (i + 1 < line.size() && line[i] == '-' && (line[i - 1] == 'e' || line[i - 1] == 'E') && i >= 2 &&
        (IsDigit(line[i - 2]) || line[i - 2] == '.') && IsDigit(line[i + 1]))
      ++i;
  }
  // The position is that of the separator which ended the token; the next read skips it.
  pos = int(i) + 1;
  return line.substr(start, i - start);
}
int MacroLine::Integer() { return MacroInteger(Token()); }
double MacroLine::Real() { return MacroReal(RealToken()); }
int MacroLine::HeadNumber() const { return MacroInteger(head); }

tk::FileDialogSpec& MacroLine::Dialog() { return run.FileDialog ? *run.FileDialog : p.OpenDialog(); }

tk::ComboBox& MacroLine::Selector(char kind) {
  ObjectSelectors w = p.Selectors();
  switch (kind) {
    case 'C': return run.PartitionSelector ? *run.PartitionSelector : w.Clustering;
    case 'P': return run.PermutationSelector ? *run.PermutationSelector : w.Permutation;
    case 'S': return run.ClusterSelector ? *run.ClusterSelector : w.Cluster;
    case 'H': return run.HierarchySelector ? *run.HierarchySelector : w.Hierarchy;
    case 'V': return run.VectorSelector ? *run.VectorSelector : w.Vector;
    default: return run.NetworkSelector ? *run.NetworkSelector : w.Relations;
  }
}

int MacroLine::Map(char kind, int written, int start) {
  const int found = MapMacroObjectNumber(p, &Selector(kind), kind, written, start);
  // A parameter number whose question was cancelled has said why already.
  const std::optional<MacroKind> k = MacroKindOfLetter(kind);
  // Numbers up to the base are parameters. With base 3 and start 10, a written 5 maps to object
  // 12, and a failure is reported as the written 5.
  const bool parameter = k && written <= p.Macro.BaseNumbers[size_t(*k)];
  if (found == 0 && !parameter) {
    static const std::pair<char, const char*> names[] = {{'N', "Network"},   {'C', "Partition"}, {'P', "Permutation"},
                                                         {'S', "Cluster"},   {'H', "Hierarchy"}, {'V', "Vector"}};
    unmapped = "Object";
    for (const auto& [letter, name] : names)
      if (letter == kind) unmapped = name;
    unmapped += " " + std::to_string(written);
  } else {
    // A later mapping that succeeds clears the text, so a routine failing for another reason does
    // not blame an operand.
    unmapped.clear();
  }
  return found;
}

std::string MacroLine::RestAfterBlanks(size_t limit) const {
  // pos stays where it is, so this suits only the last operand of a line.
  size_t i = pos > 0 ? size_t(pos - 1) : 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i >= line.size()) return {};
  std::string rest = line.substr(i);
  rest.resize(Utf8Cut(rest, limit));
  return rest;
}

bool RunKeywordRow(const KeywordRow& row, MacroLine& m) {
  // A routine may return true although a mapping failed, as LAYERS does; then no warning appears.
  const bool done = row.run(m);
  if (!done && !m.unmapped.empty()) ShowWarning(m.p.dialogs, m.unmapped + " not found!");
  return done;
}

bool KeywordMatches(const KeywordRow& row, std::string_view keyword) {
  if (row.prefix <= 0) return keyword == row.word;
  // A row matches only if its word is exactly prefix characters long; a shorter keyword simply
  // compares unequal.
  return keyword.substr(0, size_t(row.prefix)) == row.word;
}

bool InterpretWithTable(Program& p, const std::string& line, const MacroRunState& run,
                        std::span<const KeywordRow> rows) {
  MacroLine m{p, run, line};
  m.Token();  // the kind letter, already tested by the runner
  m.head = m.Token();
  m.keyword = m.Token();
  // The first match decides even when its routine fails, so a longer or exact word must stand
  // before a prefix that covers it.
  for (const KeywordRow& row : rows)
    if (KeywordMatches(row, m.keyword)) return RunKeywordRow(row, m);
  p.dialogs.Information("Unknown command: " + line);
  return false;
}

}  // namespace tulvo
