#include "clustering/blockmodel.h"

#include <algorithm>

#include "model/core.h"
#include "model/objfile.h"
#include "model/partfile.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

const char* const kShortNames[13] = {" - ", "com", "rdo", "cdo", "reg", "rre", "cre",
                                     "rfn", "cfn", "den", "dnc", "one", "sym"};
const char* const kLongNames[13] = {"null",        "complete",    "row-dominant", "col-dominant", "regular",
                                    "row-regular", "col-regular", "row-function", "col-function", "density",
                                    "do not care", "non-null",    "symmetric"};

void InitCommon(Blockmodel& m, bool twoMode) {
  m = Blockmodel{};
  m.twoMode = twoMode;
  m.lastType = twoMode ? 11 : 12;
  for (int t = 0; t < 13; ++t) {
    m.shortNames[size_t(t)] = kShortNames[t];
    m.longNames[size_t(t)] = kLongNames[t];
    m.weights[size_t(t)] = 1;
  }
  m.errorType = 1;
  m.averagingRule = 0;
  m.priorityOrder.fill(-1);
  for (int t = 0; t <= m.lastType; ++t) {
    m.priorities[size_t(t)] = t + 1;
    m.priorityOrder[size_t(t + 1)] = t;
  }
}

void FillImage(Blockmodel& m, BlockTypeSet set) {
  for (int i = 1; i <= kImageLimit; ++i)
    for (int j = 1; j <= kImageLimit; ++j) {
      m.allowedTypes[size_t(i)][size_t(j)] = set;
      m.penalties[size_t(i)][size_t(j)] = 1;
    }
}

constexpr BlockTypeSet Bit(int t) { return BlockTypeSet(1u << t); }
constexpr BlockTypeSet kStructural = Bit(Null) | Bit(Complete);
constexpr BlockTypeSet kRegular = Bit(Null) | Bit(Complete) | Bit(Regular);

const std::string kConstraintRule(37, '-');

// The integers of a line's text, from a position: blanks and tabs separate them. Stops at the first
// token that is not an integer (false then) or at the end of the line (true).
class IntScanner {
 public:
  explicit IntScanner(std::string_view s) : s_(s) {}
  // The next integer; false at the end of the line or when the next token is not an integer.
  bool Next(int32_t& out) {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    if (pos_ >= s_.size()) return false;
    size_t end = pos_;
    while (end < s_.size() && s_[end] != ' ' && s_[end] != '\t') ++end;
    std::string_view token = s_.substr(pos_, end - pos_);
    pos_ = end;
    int32_t v = 0;
    if (!TryTextToInt(token, v)) return false;
    out = v;
    return true;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

void InitBlockmodel(Blockmodel& m) { InitCommon(m, false); }
void InitTwoModeBlockmodel(Blockmodel& m) { InitCommon(m, true); }

void ApplyStructuralEquivalence(Blockmodel& m) {
  FillImage(m, kStructural);
  m.constraints.clear();
  if (!m.twoMode) m.modelSize = 20;
}

void ApplyRegularEquivalence(Blockmodel& m) {
  FillImage(m, kRegular);
  m.constraints.clear();
  if (!m.twoMode) m.modelSize = 20;
}

bool ChangeBlockPriority(Blockmodel& m, int t, int p) {
  if (t < 0 || t > m.lastType || p < 1 || p > m.lastType + 1) return PrioritiesInOrder(m);
  const int q = m.priorities[size_t(t)];
  m.priorities[size_t(t)] = p;
  for (int i = 0; i <= m.lastType; ++i)
    if (i != t && m.priorities[size_t(i)] == p) m.priorities[size_t(i)] = q;
  for (int r = 0; r <= m.lastType + 1; ++r) m.priorityOrder[size_t(r)] = -1;
  bool inOrder = true;
  for (int i = 0; i <= m.lastType; ++i) {
    const int r = m.priorities[size_t(i)];
    if (r < 0 || r > m.lastType + 1) {
      inOrder = false;
      continue;
    }
    if (m.priorityOrder[size_t(r)] == -1) {
      m.priorityOrder[size_t(r)] = i;
    } else {
      m.priorityOrder[size_t(r)] = 99;
      inOrder = false;
    }
  }
  return inOrder;
}

bool PrioritiesInOrder(const Blockmodel& m) {
  for (int r = 1; r <= m.lastType + 1; ++r) {
    const int t = m.priorityOrder[size_t(r)];
    if (t < 0 || t > m.lastType) return false;
  }
  return true;
}

std::string BlockmodelConstraintText(const Blockmodel& m, int i) {
  if (i < 1 || i > m.constraintCount()) return {};
  const BlockmodelConstraint& c = m.constraints[size_t(i - 1)];
  const std::string pen = IntToTextWidth(c.penalty, 6);
  const std::string first = IntToText(c.first), second = IntToText(c.second);
  switch (c.kind) {
    case VertexInCluster: return pen + ": Vertex " + first + " belongs to Cluster " + second + ".";
    case VertexNotInCluster: return pen + ": Vertex " + first + " does not belong to Cluster " + second + ".";
    case SameCluster: return pen + ": Vertices " + first + " and " + second + " belong to the same cluster.";
    case DifferentClusters:
      return pen + ": Vertices " + first + " and " + second + " belong to different clusters.";
    case MinClusterSize: return pen + ": Cluster " + second + " contains at least " + first + " vertices";
    case MaxClusterSize: return pen + ": Cluster " + second + " contains at most " + first + " vertices.";
    default: return {};
  }
}

std::string TwoModeBlockmodelConstraintText(const Blockmodel& m, int i, int rowVertices) {
  if (i < 1 || i > m.constraintCount()) return {};
  const BlockmodelConstraint& c = m.constraints[size_t(i - 1)];
  const std::string pen = IntToTextWidth(c.penalty, 6);
  const std::string first = IntToText(c.first), second = IntToText(c.second);
  const int kr = m.rowClusters;
  const bool firstRow = c.first <= rowVertices, secondRow = c.second <= rowVertices;
  switch (c.kind) {
    case VertexInCluster:
    case VertexNotInCluster: {
      const std::string verb = c.kind == VertexInCluster ? " belongs to " : " does not belong to ";
      if (!firstRow)
        return pen + ": COL vertex " + first + verb + "COL Cluster " + second + " (Tulvo cluster " +
               IntToText(c.second + kr) + ").";
      return pen + ": ROW vertex " + first + verb + "ROW Cluster " + second + ".";
    }
    case SameCluster:
    case DifferentClusters: {
      const std::string M = firstRow && secondRow ? "ROW" : (!firstRow && !secondRow ? "COL" : "");
      return pen + ": " + M + " vertex " + first + " and " + M + " vertex " + second +
             (c.kind == SameCluster ? " belong to the same " + M + " cluster." : " belong to different " + M +
                                                                                    " clusters.");
    }
    case MinClusterSize:
    case MaxClusterSize: {
      const std::string tail = (c.kind == MinClusterSize ? ") contains at least " : ") contains at most ");
      if (c.second > kr)
        return pen + ": COL cluster " + IntToText(c.second - kr) + " (Tulvo cluster " + second + tail + first +
               " vertices.";
      return pen + ": ROW cluster " + second + (c.kind == MinClusterSize ? " contains at least " : " contains at most ") +
             first + " vertices.";
    }
    default: return {};
  }
}

void ReadModelText(Core& p, Blockmodel& m, std::string_view text, const ConstraintTextSink& onConstraint,
                   int rowVertices) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  m.constraints.clear();
  if (text.empty()) {
    if (m.twoMode) {
      m.randomRowClusters = m.rowClusters;
    } else {
      m.modelSize = 20;
      m.clusters = 20;
    }
    FillImage(m, kRegular);
    return;
  }
  const std::vector<std::string_view> lines = SplitLines(text);
  // The size line; a size that is missing or not a number counts as 0.
  int32_t k = 0, kc = 0;
  if (lines.size() > 1) {
    IntScanner size(lines[1]);
    if (!size.Next(k)) k = 0;
    else if (m.twoMode && !size.Next(kc)) kc = 0;
  }
  int rows, columns;
  if (m.twoMode) {
    m.rowClusters = (k >= 2 && k <= kImageLimit) ? k : 20;
    m.columnClusters = (kc >= 2 && kc <= kImageLimit) ? kc : 20;
    m.randomRowClusters = m.rowClusters;
    rows = m.rowLimit;
    columns = m.columnLimit;
  } else {
    m.modelSize = (k >= 2 && k <= kImageLimit) ? k : 20;
    m.clusters = std::max<int32_t>(k, 0);  // a negative count would leave the window's mode unclear
    rows = columns = m.modelSize;
  }
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      m.allowedTypes[size_t(i)][size_t(j)] = Bit(Null);
      m.penalties[size_t(i)][size_t(j)] = 1;
    }

  // Cell lines begin with a blank; the first line that does not ends them.
  size_t idx = 2;
  for (; idx < lines.size(); ++idx) {
    std::string_view line = lines[idx];
    if (line.empty() || line[0] != ' ') break;
    IntScanner scan(line.substr(1));
    int32_t row = 0, col = 0, pen = 0;
    if (!scan.Next(row) || !scan.Next(col) || !scan.Next(pen)) break;  // text where a number belongs
    BlockTypeSet set = 0;
    for (int32_t t = 0; scan.Next(t);)
      if (t >= 0 && t <= 15) set |= Bit(t);
    auto put = [&](int i, int j) {
      m.allowedTypes[size_t(i)][size_t(j)] = set;
      m.penalties[size_t(i)][size_t(j)] = pen;
    };
    if (row >= 1) {
      if (row <= kImageLimit && col >= 1 && col <= kImageLimit) put(row, col);
    } else if (row == 0) {
      for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j) {
          const bool take = (col == 0 && i == j) || (col == 1 && i < j) || (col == 2 && j < i) || col == 3;
          if (take) put(i, j);
        }
    }
  }

  // The constraint header must be the line right after the cells, its second character "C" or "c".
  if (idx >= lines.size()) return;
  std::string_view head = lines[idx];
  if (head.size() < 2 || (head[1] != 'C' && head[1] != 'c')) return;
  ReportLine(p, "");
  ReportLine(p, "Constraints found in Model file:");
  ReportLine(p, kConstraintRule);
  for (++idx; idx < lines.size(); ++idx) {
    std::string_view line = lines[idx];
    if (line.empty() || line[0] != ' ') break;
    if (m.constraintCount() >= m.maxConstraints()) break;
    IntScanner scan(line.substr(1));
    int32_t kind = 0, pen = 0, first = 0, second = 0;
    if (!scan.Next(kind) || !scan.Next(pen) || !scan.Next(first) || !scan.Next(second)) break;
    m.constraints.push_back({uint8_t(kind & 0xFF), pen, uint8_t(first & 0xFF), uint8_t(second & 0xFF)});
    const std::string t = m.twoMode ? TwoModeBlockmodelConstraintText(m, m.constraintCount(), rowVertices)
                                    : BlockmodelConstraintText(m, m.constraintCount());
    if (onConstraint) onConstraint(t);
    ReportLine(p, t);
  }
  ReportLine(p, kConstraintRule);
}

namespace {

bool ReadModel(Core& p, Blockmodel& m, const std::string& fileName, const ConstraintTextSink& onConstraint) {
  ObjectFile f;
  if (!f.OpenRead(fileName, false)) return false;
  // The lines joined again: a file of one empty line is not an empty file.
  std::string text, line;
  while (f.ReadLine(line)) {
    text += line;
    text += '\n';
    if (f.LineTooLong()) break;
  }
  f.Close();
  const Network* net = p.nets.CurrentNetwork;
  const int rowVertices = net != nullptr ? net->dimen2 : 0;
  ReadModelText(p, m, text, onConstraint, rowVertices);
  m.name = fileName;
  return true;
}

}  // namespace

bool ReadModelFile(Core& p, Blockmodel& m, const std::string& fileName, const ConstraintTextSink& onConstraint) {
  return ReadModel(p, m, fileName, onConstraint);
}

bool ReadTwoModeModelFile(Core& p, Blockmodel& m, const std::string& fileName,
                          const ConstraintTextSink& onConstraint) {
  return ReadModel(p, m, fileName, onConstraint);
}

namespace {

std::vector<std::string> ModelFileLines(const Blockmodel& m, int rows, int columns) {
  rows = std::clamp(rows, 0, kImageLimit);
  columns = std::clamp(columns, 0, kImageLimit);
  std::vector<std::string> out;
  out.push_back("*MODEL UserDefined");
  out.push_back(m.twoMode ? " " + IntToText(rows) + " " + IntToText(columns) : " " + IntToText(rows));
  // Each cell's line is put together in place: a model has up to 400 of them, and a line of pieces made
  // one by one took a dozen strings.
  auto put = [](std::string& line, int64_t v, int width) {
    char buf[24];
    line.append(buf, PutIntWidth(buf, v, width));
  };
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      std::string& line = out.emplace_back();
      line.reserve(64);
      put(line, i, 3);
      put(line, j, 3);
      // A penalty too long for its field keeps a blank before it, so that it reads back apart from the column.
      const int32_t pen = m.penalties[size_t(i)][size_t(j)];
      if (pen <= -100000000 || pen >= 1000000000) line += ' ';
      put(line, pen, 10);
      const BlockTypeSet set = m.allowedTypes[size_t(i)][size_t(j)];
      for (int t = 0; t <= m.lastType; ++t)
        if (set & Bit(t)) {
          line += ' ';
          put(line, t, 0);
        }
    }
  if (!m.constraints.empty()) {
    out.push_back("*CONSTRAINTS");
    for (const BlockmodelConstraint& c : m.constraints)
      out.push_back(" " + IntToText(c.kind) + " " + IntToText(c.penalty) + " " + IntToText(c.first) + " " +
                    IntToText(c.second) + " ");
  }
  out.push_back("*EOM");
  return out;
}

bool SaveModel(Program& p, const Blockmodel& m, int rows, int columns) {
  tk::FileDialogSpec& dialog = p.SaveDialog();
  dialog.fileName.clear();
  dialog.filter = "Model data files (*.mdl)|*.mdl";
  dialog.initialDir = p.state.ModelDir;
  if (!p.dialogs.SaveFile(dialog)) return false;
  const std::string name = WithExtension(dialog.fileName, ".mdl");
  const bool ok = WriteModelFileAs(m, name, rows, columns);
  if (!ok) p.dialogs.Warning("File not written!");
  p.state.ModelDir = DirectoryOfFile(name);
  return ok;
}

}  // namespace

std::string ModelFileText(const Blockmodel& m, int rows, int columns) {
  std::string text;
  for (const std::string& line : ModelFileLines(m, rows, columns)) text += line + "\r\n";
  return text;
}

bool WriteModelFileAs(const Blockmodel& m, const std::string& fileName, int rows, int columns) {
  ObjectFile f;
  if (!f.Create(fileName, false)) return false;
  for (const std::string& line : ModelFileLines(m, rows, columns)) f.WriteLine(line);
  return f.Close();
}

bool WriteModelFile(Program& p, const Blockmodel& m, int k) { return SaveModel(p, m, k, k); }

bool WriteTwoModeModelFile(Program& p, const Blockmodel& m, int rows, int columns) {
  return SaveModel(p, m, rows, columns);
}

}  // namespace tulvo
