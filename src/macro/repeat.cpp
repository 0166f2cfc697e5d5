/*
 * Repeats one logged command with shifted operands and collects its numbers. The line is taken
 * from the session log once, its keyword selects a list of titles, and each pass sends the same
 * text through RunMacroFile with a run state whose start numbers grow with the pass. After a
 * successful pass the shared CommandResults are copied into columns, because the next pass may
 * overwrite them. The columns become vectors only when the loop has ended. Button4.Tag of the
 * Options window carries the choice of silent or full reports around the whole operation.
 */
#include "macro/repeat.h"

#include <array>
#include <cstdint>
#include <vector>

#include "macro/runner.h"
#include "model/guard.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/readfor.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

using Titles = std::span<const std::string_view>;

// The position of a title in its array decides which result it names: the first belongs to
// CommandResults[1], the second to CommandResults[2]. Reordering an array would mislabel the
// vectors, and its length decides how many are made.
constexpr std::string_view kDegree[] = {"Degree Centralizations"};
constexpr std::string_view kCloseness[] = {"Closeness Centralizations"};
constexpr std::string_view kEigenvector[] = {"Eigenvector Centralizations"};
constexpr std::string_view kBetweenness[] = {"Betweenness Centralizations"};
constexpr std::string_view kDiameters[] = {"Diameters"};
constexpr std::string_view kRelinking[] = {"Relinking Indices"};
constexpr std::string_view kPearson[] = {"Pearson Correlation Coefficients"};
constexpr std::string_view kFragments[] = {"Number of Fragments"};
constexpr std::string_view kMainCores[] = {"Main Cores"};
constexpr std::string_view kDepths[] = {"Depths"};
constexpr std::string_view kPeriodic[] = {"Number of Periodic Components"};
constexpr std::string_view kBiconnected[] = {"Number of Biconnected Components"};
constexpr std::string_view kCriticalPaths[] = {"Lengths of Critical Paths"};
constexpr std::string_view kFlows[] = {"Maximum Flows"};
constexpr std::string_view kDistances[] = {"Distances"};
constexpr std::string_view kLineIslands[] = {"Number of Islands [Line Weights]"};
constexpr std::string_view kVertexIslands[] = {"Number of Islands [Vertex Weights]"};
constexpr std::string_view kRelations[] = {"Number of Relations"};
constexpr std::string_view kSpearman[] = {"Spearman Rank Correlation Coefficients"};
constexpr std::string_view kCrosstab[] = {"Cramer's V Coefficients", "Rajski(C1 <-> C2)", "Rajski(C1 -> C2)",
                                          "Rajski(C1 <- C2)", "Adjusted Rand Index"};
// Shared by the partition and the hierarchy information rows below.
constexpr std::string_view kMinMax[] = {"Minimum", "Maximum"};
constexpr std::string_view kComponents[] = {"Number of components", "Size of the largest component (absolute)",
                                            "Size of the largest component (proportion)"};
constexpr std::string_view kPathLengths[] = {"Average path lengths", "Diameters"};
constexpr std::string_view kClustering[] = {"Watts-Strogatz Clustering Coefficients",
                                            "Network Clustering Coefficients (Transitivities)"};
constexpr std::string_view kVectorInfo[] = {"Minimum", "Maximum", "Arithmetic means", "Medians",
                                            "Standard deviations", "2.5% Quantiles", "5% Quantiles",
                                            "95% Quantiles", "97.5% Quantiles"};
constexpr std::string_view kNetworkInfo[] = {"Number of Vertices", "Number of Arcs", "Number of Edges",
                                             "Density1 [loops allowed]", "Density2 [no loops allowed]",
                                             "Average Degree"};
constexpr std::string_view kTriads[] = {
    "Triads 1 - 003",   "Triads 2 - 012",   "Triads 3 - 102",   "Triads 4 - 021D",  "Triads 5 - 021U",
    "Triads 6 - 021C",  "Triads 7 - 111D",  "Triads 8 - 111U",  "Triads 9 - 030T",  "Triads 10 - 030C",
    "Triads 11 - 201",  "Triads 12 - 120D", "Triads 13 - 120U", "Triads 14 - 120C", "Triads 15 - 210",
    "Triads 16 - 300"};

// Whole: the keyword as written; Prefix: its first letters; the two comparison rows also test the
// character after the prefix (the comparison mode).
enum class Match { Whole, Prefix, PrefixThenOne, PrefixThenOther };

// Titles is a span that does not own its strings, so it must point at arrays that live as long as
// the program, as the constants above do.
struct ResultRow {
  std::string_view word;
  Match match;
  Titles titles;
};

// Tried in this order; the first row that matches decides. COMPPER stands before COMP, which is compared
// whole, so that no other keyword beginning with COMP gathers the components' results. A comparison in
// mode 1 is the crosstabulation with its five coefficients, any other mode the rank correlation.
constexpr ResultRow kResultRows[] = {
    {"DEGC", Match::Whole, kDegree},
    {"CLOSE", Match::Whole, kCloseness},
    {"HUBSAUTH", Match::Whole, kEigenvector},
    {"BETWEEN", Match::Whole, kBetweenness},
    {"DIAMETER", Match::Whole, kDiameters},
    {"NETINDICES", Match::Whole, kRelinking},
    {"INFO2VEC", Match::Whole, kPearson},
    {"FRAG", Match::Prefix, kFragments},
    {"CORE", Match::Whole, kMainCores},
    {"DEP", Match::Whole, kDepths},
    {"COMPPER", Match::Whole, kPeriodic},
    {"BIC", Match::Whole, kBiconnected},
    {"CPM", Match::Whole, kCriticalPaths},
    {"MAXF", Match::Prefix, kFlows},
    {"SHP", Match::Prefix, kDistances},
    {"ISLANDSLW", Match::Prefix, kLineIslands},
    {"ISLANDSVW", Match::Prefix, kVertexIslands},
    {"INFOMULNET", Match::Prefix, kRelations},
    {"INFO2CLU", Match::PrefixThenOne, kCrosstab},
    {"INFO2CLU", Match::PrefixThenOther, kSpearman},
    {"INFOCLU", Match::Prefix, kMinMax},
    {"INFOHIE", Match::Whole, kMinMax},
    {"COMP", Match::Whole, kComponents},
    {"DISTRDISTALL", Match::Whole, kPathLengths},
    {"CLUSTCOEFF", Match::Whole, kClustering},
    {"INFOVEC", Match::Prefix, kVectorInfo},
    {"INFONET", Match::Prefix, kNetworkInfo},
    {"TRIADS", Match::Whole, kTriads},
};

// The mode character is the one directly behind the prefix. "INFO2CLU1" gives one = true and takes
// the crosstabulation row; "INFO2CLU2" and a bare "INFO2CLU" give false and take the rank
// correlation row.
bool Matches(const ResultRow& row, std::string_view keyword) {
  if (row.match == Match::Whole) return keyword == row.word;
  if (!keyword.starts_with(row.word)) return false;
  // The size test comes first so that a keyword ending with the prefix is not indexed past its
  // end.
  const bool one = keyword.size() > row.word.size() && keyword[row.word.size()] == '1';
  switch (row.match) {
    case Match::PrefixThenOne: return one;
    case Match::PrefixThenOther: return !one;
    default: return true;
  }
}

// The roles of the fix items, in the order of the Options window's check list.
constexpr std::array<int MacroRunState::*, 10> kFixedRoles = {
    &MacroRunState::NetworkStart,        &MacroRunState::PartitionStart,       &MacroRunState::VectorStart,
    &MacroRunState::ClusterStart,        &MacroRunState::PermutationStart,     &MacroRunState::HierarchyStart,
    &MacroRunState::SecondNetworkStart,  &MacroRunState::SecondPartitionStart, &MacroRunState::SecondVectorStart,
    &MacroRunState::ThirdPartitionStart};

// The blank in second place separates commands from header words: "N 5 DEGC 3" passes, while
// "NETBEGIN 1" starts with N but has E next and is refused. Capital letters are required.
bool IsCommandLine(const std::string& line) {
  if (line.size() < 2 || line[1] != ' ') return false;
  const char k = line[0];
  return k == 'C' || k == 'E' || k == 'H' || k == 'N' || k == 'P' || k == 'S' || k == 'V';
}

// Takes 64 bits because the loop counter that is shown here is that wide.
void SetCaption(Program& p, int64_t repetition) { p.Form9->SetCaption("Repetition: " + IntToText(repetition)); }

}  // namespace

// The returned span refers to the constant arrays and stays valid; an empty one leads to no
// columns and no vectors.
Titles RepeatResultTitles(std::string_view keyword) {
  for (const ResultRow& row : kResultRows)
    if (Matches(row, keyword)) return row.titles;
  return {};
}

// Reads forward through the whole file and overwrites kept at each match, so the last match
// remains. A file that cannot be opened gives the empty string.
std::string LastCommandLine(Program& p, const std::string& fileName) {
  ObjectFile file;
  std::string kept, line;
  if (!file.OpenRead(fileName, false)) return kept;
  file.AcceptCarriageReturnLineEnds();
  file.LimitLineLengthToRoom([&p] { return MemoryRoom(p); });
  while (file.ReadLine(line))
    if (IsCommandLine(line)) kept = line;
  file.Close();
  return kept;
}

void RepeatLastCommand(Program& p, int& count) {
  // Read before the first pass, since repeated commands can append their own lines to the log and
  // a later reading could find one of those instead.
  const std::string line = LastCommandLine(p, p.state.LogFile);
  // A negative number leaves no room for the results of the runs: the question is asked again.
  int n = count;
  // The answer goes into the copy n, so a cancelled question leaves count unchanged.
  if (!InputIntegerInRange(p.dialogs, line, "Input number of repetitions", n, 0, INT32_MAX)) return;
  // The button routine sets the tag to 1 beforehand; a Yes clears it and lets the reports through.
  if (AskYesNo(p.dialogs, "Write all intermediate reports to Report Window?")) p.Form9->Button4.Tag = 0;
  count = n;

  // The first two tokens, the kind letter and the number after it, are skipped to reach the
  // keyword: in "N 12 DEGC 3" the third scan yields DEGC.
  int pos = 1;
  ScanRangeToken(line, pos);
  ScanRangeToken(line, pos);
  const Titles titles = RepeatResultTitles(ScanRangeToken(line, pos));
  // Column j: the value before the repetitions, then one per repetition done. The columns grow with the
  // repetitions that ran, so a large count that stops early costs nothing.
  std::vector<std::vector<double>> columns(titles.size());
  // Columns count from 0 and CommandResults is used from 1, hence j + 1. This first entry is
  // whatever the results hold before any repetition.
  for (size_t j = 0; j < columns.size(); ++j) columns[j].push_back(p.CommandResults[j + 1]);

  SetCaption(p, 1);
  int done = 0;
  const OptionsWindow& options = *p.Form9;
  // The counter is wider than n because n may be INT32_MAX, and a 32-bit counter would overflow on
  // the step that ends the loop.
  for (int64_t i = 1; i <= n; ++i) {
    // Below 10 repetitions the caption changes on each pass, otherwise on every tenth: with n = 25
    // it shows 10 and 20.
    if (n < 10 || i % 10 == 0) SetCaption(p, i);
    // Macro lines that would ask for their numbers while a macro is played take them from the line
    // instead.
    p.state.MacroPlaying = false;
    // Supplies the dialog and the selectors; its ten start numbers suit a macro file and are all
    // replaced by the next loop.
    MacroRunState run = FileRunState(p);
    // A checked role gets start 0 and keeps its operand. An unchecked one moves with the pass:
    // operand 4 means object 5 in the first pass and 6 in the second.
    for (size_t k = 0; k < kFixedRoles.size(); ++k)
      run.*kFixedRoles[k] = options.CheckListBox1.ItemChecked(int(k)) ? 0 : int(i);
    // The empty file name makes RunMacroFile carry out the given line once. A failed pass leaves
    // before done and the columns grow, so the two stay in step.
    if (!RunMacroFile(p, "", run, line)) break;
    ++done;
    for (size_t j = 0; j < columns.size(); ++j) columns[j].push_back(p.CommandResults[j + 1]);
  }
  SetCaption(p, done);

  // With 3 passes done each vector has 4 elements; if the first pass fails it still has 1, the
  // value from before.
  for (size_t j = 0; j < columns.size(); ++j) {
    const int size = done + 1;
    kazvec v = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, size);
    // Vector elements count from 1 and the column from 0, so element 1 is the value before the
    // repetitions.
    for (int k = 1; k <= size; ++k) v->p[size_t(k)] = columns[j][size_t(k - 1)];
    // The label joins number, title and size, for example "7. Diameters (4)".
    v->vsebina = IntToText(v->oznaka_tabele) + ". " + std::string(titles[j]) + " (" + IntToText(size) + ")";
  }
  RefreshObjectCombos(p, p.Selectors());
  // Stopping early hands the number of completed passes back through count in place of the number
  // asked for.
  if (done < n) {
    ShowWarning(p.dialogs, "Command executed only " + IntToText(done) + " times!");
    count = done;
  }
}

void RepeatLastCommandButton(Program& p, int& count) {
  OptionsWindow& options = *p.Form9;
  // Must precede the call, because RepeatLastCommand only ever clears the tag and relies on
  // finding it set.
  options.Button4.Tag = 1;
  RunGuarded(p, [&] {
    RepeatLastCommand(p, count);
    return true;
  });
  // Reached also when the question was cancelled, so the tag does not stay at 1 and silence later
  // reports.
  options.Button4.Tag = 0;
  options.SetCaption("Options");
}

}  // namespace tulvo
