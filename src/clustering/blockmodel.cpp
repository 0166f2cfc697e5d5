#include "clustering/blockmodel.h"

#include <algorithm>
#include <array>
#include <bit>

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
  explicit IntScanner(std::string_view s) : p_(s.data()), end_(s.data() + s.size()) {}
  // The next integer; false at the end of the line or when the next token is not an integer.
  bool Next(int32_t& out) {
    const char* p = p_;
    const char* const end = end_;
    while (p != end && IsSeparator(*p)) ++p;
    if (p == end) {
      p_ = p;
      return false;
    }
    // A token of one to nine digits is read as it is scanned; any other goes to TryTextToInt.
    const char* const start = p;
    const char* const digitsEnd = end - p > 9 ? p + 9 : end;
    int32_t v = 0;
    for (unsigned d; p != digitsEnd && (d = unsigned(uint8_t(*p)) - unsigned('0')) < 10; ++p) v = v * 10 + int32_t(d);
    if (p != start && (p == end || IsSeparator(*p))) {
      p_ = p;
      out = v;
      return true;
    }
    while (p != end && !IsSeparator(*p)) ++p;
    p_ = p;
    return TryTextToInt(std::string_view(start, size_t(p - start)), out);
  }

 private:
  static bool IsSeparator(char c) { return c == ' ' || c == '\t'; }
  const char* p_;
  const char* end_;
};

// The lines of a text one after the other: LF ends a line, and a CR before it is dropped; a text that
// ends with a line end has no empty line after it.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    if (start_ >= text_.size()) return false;
    size_t end = text_.find('\n', start_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(start_, end - start_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  size_t start_ = 0;
};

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
  LineCursor lines(text);
  std::string_view line;
  lines.Next(line);  // the model's name
  // The size line; a size that is missing or not a number counts as 0.
  int32_t k = 0, kc = 0;
  if (lines.Next(line)) {
    IntScanner size(line);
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
  bool more = lines.Next(line);
  for (; more; more = lines.Next(line)) {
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
  if (!more) return;
  if (line.size() < 2 || (line[1] != 'C' && line[1] != 'c')) return;
  ReportLine(p, "");
  ReportLine(p, "Constraints found in Model file:");
  ReportLine(p, kConstraintRule);
  while (lines.Next(line)) {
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

// The model file's text, each line ended by CR LF, put together in one string: a model has up to 400
// cell lines, and a string per line (or per piece of one) cost more than writing them.
std::string ModelFileTextOf(const Blockmodel& m, int rows, int columns) {
  rows = std::clamp(rows, 0, kImageLimit);
  columns = std::clamp(columns, 0, kImageLimit);
  std::string out;
  out.reserve(64 + size_t(rows) * size_t(columns) * 48 + m.constraints.size() * 40);
  auto put = [&out](int64_t v, int width) {
    char buf[24];
    out.append(buf, size_t(PutIntWidth(buf, v, width) - buf));
  };
  out += "*MODEL UserDefined\r\n ";
  put(rows, 0);
  if (m.twoMode) {
    out += ' ';
    put(columns, 0);
  }
  out += "\r\n";
  const unsigned written = m.lastType < 0 ? 0u : m.lastType >= 15 ? 0xFFFFu : (2u << m.lastType) - 1;
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      // A cell's line takes at most 3 + 3 + 1 + 11 + 16 * 3 + 2 = 68 bytes.
      // The row and the column (at most 20) in fields of three.
      char line[80] = {' ', char(i >= 10 ? '0' + i / 10 : ' '), char('0' + i % 10),
                       ' ', char(j >= 10 ? '0' + j / 10 : ' '), char('0' + j % 10)};
      char* end = line + 6;
      // A penalty too long for its field keeps a blank before it, so that it reads back apart from the column.
      const int32_t pen = m.penalties[size_t(i)][size_t(j)];
      if (pen <= -100000000 || pen >= 1000000000) *end++ = ' ';
      end = PutIntWidth(end, pen, 10);
      // The cell's types up to the last type of the model's kind, from the lowest: one or two digits.
      for (unsigned types = m.allowedTypes[size_t(i)][size_t(j)] & written; types != 0; types &= types - 1) {
        const int t = std::countr_zero(types);
        *end++ = ' ';
        if (t >= 10) *end++ = '1';
        *end++ = char('0' + t % 10);
      }
      *end++ = '\r';
      *end++ = '\n';
      out.append(line, size_t(end - line));
    }
  if (!m.constraints.empty()) {
    out += "*CONSTRAINTS\r\n";
    for (const BlockmodelConstraint& c : m.constraints) {
      for (int64_t v : {int64_t(c.kind), int64_t(c.penalty), int64_t(c.first), int64_t(c.second)}) {
        out += ' ';
        put(v, 0);
      }
      out += " \r\n";
    }
  }
  out += "*EOM\r\n";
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

std::string ModelFileText(const Blockmodel& m, int rows, int columns) { return ModelFileTextOf(m, rows, columns); }

bool WriteModelFileAs(const Blockmodel& m, const std::string& fileName, int rows, int columns) {
  ObjectFile f;
  if (!f.Create(fileName, false)) return false;
  f.Write(ModelFileTextOf(m, rows, columns));
  return f.Close();
}

bool WriteModelFile(Program& p, const Blockmodel& m, int k) { return SaveModel(p, m, k, k); }

bool WriteTwoModeModelFile(Program& p, const Blockmodel& m, int rows, int columns) {
  return SaveModel(p, m, rows, columns);
}

}  // namespace tulvo
