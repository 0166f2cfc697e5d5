#include "files/netread.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>

#include "files/nettokens.h"
#include "files/recognize.h"
#include "model/bulklines.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/reportwindow.h"
#include "model/text.h"
#include "run/program.h"
#include "run/sessionlog.h"
#include "toolkit/parallel.h"

namespace tulvo {

using namespace netfile;

// ---------------------------------------------------------------- shared steps

bool ReadNetworkLine(Program& p, NetworkReadState& st) {
  std::string_view line;
  if (!st.source.Next(line)) {
    p.InputLine.clear();
    return false;
  }
  p.InputLine.assign(line.data(), line.size());
  return true;
}

bool NetworkFileAtEnd(NetworkReadState& st) { return st.source.AtEnd(); }

void CountNetworkLine(Program& p, NetworkReadState& st) {
  if (++st.linesRead % 1000000 == 0) [[unlikely]]
    ReportLine(p, IntToTextWidth(st.linesRead, 15) + " lines read ...  Time spent: " +
                      FormatElapsed(p.clock.Now() - st.startTime));
}

bool NextNetworkLine(Program& p, NetworkReadState& st) {
  if (!ReadNetworkLine(p, st)) return false;
  CountNetworkLine(p, st);
  return true;
}

namespace {
NetReadTuning readTuning;
}

const NetReadTuning& ReadTuning() { return readTuning; }
ScopedReadTuning::ScopedReadTuning(NetReadTuning t) : saved_(readTuning) { readTuning = t; }
ScopedReadTuning::~ScopedReadTuning() { readTuning = saved_; }

namespace {

bool AllBlanks(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }
bool AllBlanksOrTabs(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

void ZAndExtraValues(std::string_view line, size_t& i, Vertex& v) {
  v.koord.reset();
  size_t save = i;
  std::string_view t = QuotedToken(line, i, true);
  if (t.find('.') == std::string_view::npos) {
    v.z = 0.5;
    i = save;
    return;
  }
  v.z = RealOrZero(t);
  for (;;) {
    save = i;
    t = QuotedToken(line, i, true);
    if (t.find('.') == std::string_view::npos) {
      i = save;
      return;
    }
    if (!v.koord) v.koord = std::make_unique<std::vector<double>>();
    v.koord->push_back(RealOrZero(t));
  }
}

// What a header line of the own format does to the section: a known section word gives the section and
// its relation (1, or the number after ":" when there is one); any other "*" line is passed over.
struct HeaderParse {
  bool known = false;
  NetSection section = NetSection::Vertices;
  int relation = 1;
};
HeaderParse ParseHeader(std::string_view line) {
  HeaderParse h;
  if (HasWordAt(line, 0, "*ARCSLIST")) h.section = NetSection::ArcsList;
  else if (HasWordAt(line, 0, "*EDGESLIST")) h.section = NetSection::EdgesList;
  else if (HasWordAt(line, 0, "*ARCS")) h.section = NetSection::Arcs;
  else if (HasWordAt(line, 0, "*EDGES")) h.section = NetSection::Edges;
  else if (HasWordAt(line, 0, "*MATRIX")) h.section = NetSection::Matrix;
  else return h;
  h.known = true;
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return h;
  size_t i = colon + 1;
  std::string_view number = QuotedToken(line, i, false);
  int32_t r = 0;
  if (!number.empty() && !ParseInt(number, r)) return h;
  h.relation = r;
  return h;
}

// A line of an "*Arcs" or "*Edges" section, split as the reader splits it.
struct PairParse {
  enum Kind : uint8_t { Line, Dropped, BadToken, BadDimension } kind = Line;
  int a = 0, b = 0, relation = 0;
  double value = 0;
  std::string_view label;  // the rest of the line when it is not all blanks and tabs (not unescaped)
};

// The two vertices of the most common line, "12 345 ...": two runs of digits within 1..n, each ended
// by a blank (the second also by the end). Any other line goes the general way, which splits it the
// same.
inline bool PlainPair(std::string_view line, int n, size_t& i, int& a, int& b) {
  const size_t len = line.size();
  size_t k = 0;
  int v[2];
  for (int which = 0; which < 2; ++which) {
    while (k < len && line[k] == ' ') ++k;
    size_t start = k;
    int x = 0;
    while (k < len && IsDigit(line[k]) && k - start < 9) x = x * 10 + (line[k++] - '0');
    if (k == start || x < 1 || x > n) return false;
    if (k < len && line[k] != ' ') return false;
    if (which == 0 && k == len) return false;
    v[which] = x;
  }
  a = v[0];
  b = v[1];
  i = k;
  return true;
}

// A vertex token of a line section.
inline PairParse::Kind LineVertexToken(std::string_view token, int n, int& v) {
  int32_t x = 0;
  if (!ParseInt(token, x)) return PairParse::BadToken;
  if (x < 1 || x > n) return PairParse::BadDimension;
  v = x;
  return PairParse::Line;
}

// The first token of a line section's line, with its relation prefix "2:".
inline std::string_view FirstLineToken(std::string_view line, size_t& i, int sectionRelation, int& relation) {
  relation = sectionRelation;
  std::string_view t = RangeToken(line, i);
  size_t colon = t.find(':');
  if (colon != std::string_view::npos) {
    int32_t r = 0;
    if (ParseInt(t.substr(0, colon), r)) relation = r;
    t = RangeToken(line, i);
  }
  return t;
}

PairParse ParsePair(std::string_view line, int n, int sectionRelation, double threshold) {
  PairParse r;
  size_t i = 0;
  r.relation = sectionRelation;
  if (!PlainPair(line, n, i, r.a, r.b)) {
    i = 0;
    std::string_view first = FirstLineToken(line, i, sectionRelation, r.relation);
    if ((r.kind = LineVertexToken(first, n, r.a)) != PairParse::Line) return r;
    if ((r.kind = LineVertexToken(RangeToken(line, i), n, r.b)) != PairParse::Line) return r;
  }
  std::string_view valueText = SpaceToken(line, i);
  r.value = valueText.empty() ? 1.0 : LeadingReal(valueText);
  if (!(std::fabs(r.value) > threshold)) {
    r.kind = PairParse::Dropped;
    return r;
  }
  std::string_view rest = i < line.size() ? line.substr(i) : std::string_view();
  if (!AllBlanksOrTabs(rest)) r.label = rest;
  return r;
}

// A vertex line split: its number (or why it has none) and the fields it gives the vertex record.
struct VertexParse {
  enum Kind : uint8_t { Ok, BadNumber, BadRange } kind = Ok;
  int v = 0;
  int64_t lead = 0;  // BadNumber: the leading digits of the token; BadRange: the number
  std::string_view number;
};
inline VertexParse ParseVertexNumber(std::string_view line, int n, size_t& i) {
  VertexParse r;
  i = 0;
  std::string_view number = RangeToken(line, i);
  r.number = number;
  int32_t v = 0;
  if (!ParseInt(number, v)) {
    r.kind = VertexParse::BadNumber;
    r.lead = LeadingDigits(number);
    return r;
  }
  if (v < 1 || v > n) {
    r.kind = VertexParse::BadRange;
    r.lead = v;
    return r;
  }
  r.v = v;
  return r;
}

// The fields of a vertex line after its number (i just after it) into the record; returns the raw
// description (empty when the line gives none of its own).
std::string_view ApplyVertexFields(std::string_view line, size_t i, std::string_view number, bool utf8, Vertex& rec) {
  std::string_view label = QuotedToken(line, i, false);
  if (label.empty()) {
    bool quotedEmpty = i >= 2 && i - 1 < line.size() && line[i - 1] == '"' && line[i - 2] == '"';
    if (!quotedEmpty) label = number;
  }
  if (utf8 || label.find('&') == std::string_view::npos) rec.id.assign(label.data(), label.size());
  else rec.id = UnescapeLabel(label);

  size_t k = std::min(i, line.size());
  while (k < line.size() && line[k] == ' ') ++k;
  if (k < line.size() && (line[k] == '-' || IsDigit(line[k]))) {
    rec.x = RealOrZero(QuotedToken(line, i, true));
    rec.y = RealOrZero(QuotedToken(line, i, true));
    ZAndExtraValues(line, i, rec);
  } else {
    rec.x = 0;
    rec.y = 0;
    rec.z = 0.5;
    rec.koord.reset();
    i = k - 1;  // just before that character (k >= 1: the number comes first)
  }
  std::string_view desc = i < line.size() ? line.substr(i) : std::string_view();
  if (desc.size() < 2 || AllBlanks(desc)) return {};
  return desc;
}

// Reads the body of one own-format network (and the line loop of Vega graphs) into st.net.
class BodyReader {
 public:
  BodyReader(Program& p, NetworkReadState& st)
      : p_(p),
        st_(st),
        net_(*st.net),
        n_(st.n),
        n1_(st.n1),
        utf8_(p.FileIsUtf8),
        saveLabels_(p.state.SaveVertexLabels),
        shareDescriptions_(p.Form9->EqualVertexLabelsCheck.Checked()),
        lineMark_(p.Form9->EqualLineLabelsCheck.Checked() ? 1 : -1),
        threshold_(p.state.ReadLineThreshold),
        capacity_(net_.LinePoolBytes() / sizeof(Line)) {}

  void MainLoop() {
    if (st_.format == kOwnFormat && st_.source.OwnFile() && net_.LineCount() == 0 && n_ > 0 &&
        st_.source.Size() >= st_.source.Consumed() &&
        st_.source.Size() - st_.source.Consumed() >= ReadTuning().minBytes) {
      ParallelLines();
      return;
    }
    Lines();
    Flush();
  }

  void Lines() {
    std::string_view line;
    while (st_.ok) {
      if (!st_.source.Next(line)) {
        p_.InputLine.clear();
        return;
      }
      CountNetworkLine(p_, st_);
      if (IsSectionEnd(line)) {
        p_.InputLine.assign(line.data(), line.size());  // the look-ahead line of a project file
        return;
      }
      if (line[0] == '*' || line[0] == '%') {
        st_.format = kOwnFormat;
        if (line[0] == '*') Header(line);
        continue;
      }
      if (st_.format == kOwnFormat) {
        DataLine(line);
      } else {
        Flush();
        p_.InputLine.assign(line.data(), line.size());
        p_.NetFormats.readers.vegaLine(p_, st_);
        ++st_.vertexLinesRead;
        if (st_.format == kVegaSeveral && st_.vertexLinesRead >= n_) return;
      }
    }
  }

  // A matrix that starts with the given line; false after its error.
  bool Matrix(std::string_view first, int relation, std::string_view label) {
    const bool twoMode = n1_ > 0;
    const int rows = twoMode ? n1_ : n_;
    const int cols = n_ - n1_;
    std::string_view line = first;
    size_t i = 0;
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= cols; ++c) {
        std::string_view t = SpaceToken(line, i);
        while (t.empty()) {
          if (!st_.source.Next(line)) {  // the file ends inside the matrix
            p_.InputLine.clear();
            FailAndCloseFile(p_, "Error in matrix definition!", st_.ok);
            return false;
          }
          CountNetworkLine(p_, st_);
          i = 0;
          t = SpaceToken(line, i);
        }
        double value = 0;
        if (!ParseReal(t, value)) {
          p_.InputLine.assign(line.data(), line.size());
          FailAndCloseFile(p_, "Error in matrix definition!", st_.ok);
          return false;
        }
        if (std::fabs(value) > threshold_) Queue(r, c + n1_, 1, relation, value, twoMode, label);
      }
      if (r < rows) {
        if (st_.source.Next(line)) CountNetworkLine(p_, st_);
        else line = {};
        i = 0;
      }
    }
    p_.InputLine.assign(line.data(), line.size());
    return true;
  }

 private:
  void Header(std::string_view line) {
    HeaderParse h = ParseHeader(line);
    if (!h.known) return;  // any other "*" line is passed over
    const NetSection s = h.section;
    st_.section = s;
    st_.relation = 1;
    if (!st_.sectionsStarted) {
      st_.sectionsStarted = true;
      st_.sectionStartBytes = st_.source.Consumed();
      linesAtSectionStart_ = net_.LineCount();
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    size_t i = colon + 1;
    std::string_view number = QuotedToken(line, i, false);
    int32_t r = 0;
    if (!number.empty() && !ParseInt(number, r)) return;  // not a number: relation 1, no label
    st_.relation = r;
    std::string label = Label(QuotedToken(line, i, false));
    std::string entry = "*";
    entry += IntToText(r);
    entry += "* ";
    entry += QuoteLabel(label);
    entry += ' ';
    net_.mulnet.insert(0, entry);
    if (s == NetSection::ArcsList || s == NetSection::EdgesList || s == NetSection::Matrix)
      st_.matrixLabelToken = std::string(SpaceToken(line, i));
  }

  void DataLine(std::string_view line) {
    switch (st_.section) {
      case NetSection::Vertices:
        if (saveLabels_) VertexLine(line);
        break;
      case NetSection::Arcs:
        PairLine(line, false);
        break;
      case NetSection::Edges:
        PairLine(line, true);
        break;
      case NetSection::ArcsList:
        ListLine(line, false);
        break;
      case NetSection::EdgesList:
        ListLine(line, true);
        break;
      case NetSection::Matrix: {
        std::string label = " " + st_.matrixLabelToken;
        Matrix(line, st_.relation, label);
        Flush();  // the queued lines view the label
        break;
      }
    }
  }

  std::string Label(std::string_view s) const {
    if (utf8_ || s.find('&') == std::string_view::npos) return std::string(s);
    return UnescapeLabel(s);
  }

  // The messages of a line that ends the read: the message, then the line.
  void FailLine(const std::string& message, std::string_view line) {
    std::string text(line);
    p_.InputLine = text;
    FailAndCloseFile(p_, message, st_.ok);
    p_.dialogs.Information("Error in line: " + text);
  }

  // The messages of a vertex line whose number is not one of a vertex.
  void VertexLineError(const VertexParse& r, std::string_view line) {
    if (r.kind == VertexParse::BadNumber) {
      std::string text(line);
      p_.InputLine = text;
      FailAndCloseFile(p_, "Error in vertices definition!", st_.ok);
      if (r.lead < 1 || r.lead > n_) FailLine("Vertex number too large or too small (" + IntToText(r.lead) + ")!", text);
      return;
    }
    FailLine("Vertex number too large or too small (" + IntToText(r.lead) + ")!", line);
  }

  void VertexLine(std::string_view line) {
    size_t i = 0;
    VertexParse r = ParseVertexNumber(line, n_, i);
    if (r.kind != VertexParse::Ok) {
      VertexLineError(r, line);
      return;
    }
    if (!net_.HasVertexData() || !net_.vd[size_t(r.v)]) return;
    std::string_view desc = ApplyVertexFields(line, i, r.number, utf8_, *net_.vd[size_t(r.v)]);
    AssignDescription(*net_.vd[size_t(r.v)], desc);
  }

  // The description of a vertex line (empty: the line has none, the previous line's one is taken).
  void AssignDescription(Vertex& rec, std::string_view desc) {
    if (!desc.empty()) st_.lastDescription.assign(desc.data(), desc.size());
    rec.opis = DescriptionCell();
  }
  DescRef DescriptionCell() {
    const std::string& text = st_.lastDescription;
    if (!shareDescriptions_) return NewDescCell(text);
    if (lastCell_ && lastCell_->text == text) return lastCell_;
    auto found = st_.descriptionOwners.find(text);
    if (found != st_.descriptionOwners.end()) {
      lastCell_ = found->second;
    } else {
      lastCell_ = NewDescCell(text);
      st_.descriptionOwners.emplace(std::string_view(lastCell_->text), lastCell_);
    }
    return lastCell_;
  }

  // A vertex token of a line section: false after the messages.
  bool LineVertex(std::string_view token, int& v, std::string_view line) {
    PairParse::Kind k = LineVertexToken(token, n_, v);
    if (k == PairParse::Line) return true;
    PairError(k, line);
    return false;
  }
  void PairError(PairParse::Kind k, std::string_view line) {
    FailLine(k == PairParse::BadToken ? "Error in arcs/edges definition!" : "Error: Dimension does not match!", line);
  }

  // The first token of a line section's line, with its relation prefix "2:".
  std::string_view FirstToken(std::string_view line, size_t& i, int& relation) {
    return FirstLineToken(line, i, st_.relation, relation);
  }

  void PairLine(std::string_view line, bool edge) {
    PairParse r = ParsePair(line, n_, st_.relation, threshold_);
    if (r.kind == PairParse::Dropped) return;
    if (r.kind != PairParse::Line) {
      PairError(r.kind, line);
      return;
    }
    if (r.label.empty()) {
      Queue(r.a, r.b, 1, r.relation, r.value, edge, {});
    } else if (utf8_ || r.label.find('&') == std::string_view::npos) {
      Flush();  // the label is a view of the line being read
      Add(r.a, r.b, lineMark_, r.relation, r.value, edge, r.label);
    } else {
      std::string label = UnescapeLabel(r.label);
      Flush();
      Add(r.a, r.b, lineMark_, r.relation, r.value, edge, label);
    }
  }

  void ListLine(std::string_view line, bool edge) {
    size_t i = 0;
    int relation = 1, v = 0;
    std::string_view first = FirstToken(line, i, relation);
    if (!LineVertex(first, v, line)) return;
    for (;;) {
      std::string_view t = RangeToken(line, i);
      if (t.empty()) return;
      int u = 0;
      if (!LineVertex(t, u, line)) return;
      Queue(v, u, 1, relation, 1.0, edge, {});
    }
  }


  // ---------------------------------------------------------------- the parallel way
  //
  // The rest of the file is taken in windows. Each window is split at line ends into chunks (four per
  // thread), and each chunk is split into lines on a thread of its own: its line records go straight into
  // the pool (a slot per line of the chunk), its vertex lines and the few lines that need the run in file
  // order (headers, labels, errors, the end of the network) into lists of the chunk. A chunk starts in
  // the section in force at the window's start; a chunk after one with a header is split again from the
  // right section. Then, in file order, the lines that need the run are handled as the line-by-line way
  // handles them (the first bad line shows the same messages and ends the read), the records close up in
  // file order and the unused slots go back, so that every line has the slot that adding the lines one
  // by one gives it. At the end the vertex lists are linked (LinkAllLists) as adding the lines in file
  // order links them. Lists and matrices go on the line-by-line way from their header on.

  struct ChunkState {
    NetSection section;
    int relation;
    bool operator==(const ChunkState&) const = default;
  };
  enum class SpecialKind : uint8_t { Header, Label, PairError, VertexError, End, Other };
  struct Special {
    SpecialKind kind;
    uint8_t error;         // PairParse::Kind or VertexParse::Kind
    uint32_t textLine;     // the line's index in the chunk
    uint32_t lines;        // line records of the chunk before it
    uint32_t vertexLines;  // vertex lines of the chunk before it
    int64_t lead;
    size_t offset;         // of the line in the chunk
    std::string_view text; // the line (a label: its text)
  };
  struct VertexItem {
    int v;
    bool parsed;           // its fields went into the record on the chunk's thread
    std::string_view line;
    std::string_view desc; // when parsed
  };
  // Chunks are written by their threads line after line: each on cache lines of its own.
  struct alignas(128) Chunk {
    std::string_view bytes;
    ChunkState start{}, end{};
    bool changes = false, stops = false, oneMode = false;
    uint32_t textLines = 0;
    uint64_t lineBytes = 0;  // of the lines that gave line records
    // The chunk's line records go straight into the pool, from slot `first` on (room for one per line of
    // the chunk); `count` of them are written.
    LineRef first = NoLine;
    uint32_t room = 0, count = 0;
    uint32_t firstOneMode = UINT32_MAX;  // the first record joining two vertices of one mode
    std::vector<Special> specials;
    std::vector<VertexItem> vertices;
    std::deque<std::string> texts;  // converted lines and unescaped labels
    void Trim() {
      if (vertices.capacity() > 2 * vertices.size() + 256) std::vector<VertexItem>().swap(vertices);
      if (specials.capacity() > 2 * specials.size() + 256) std::vector<Special>().swap(specials);
    }
    void Clear() {
      changes = stops = oneMode = false;
      textLines = 0;
      lineBytes = 0;
      count = 0;
      firstOneMode = UINT32_MAX;
      specials.clear();
      vertices.clear();
      texts.clear();
    }
  };

  // The section each chunk of the window starts in, from the lines that begin with "*" (few), found by
  // the threads and followed here in file order, so that a chunk is seldom split in the wrong section
  // first (which costs a second split and, in the vertex section, room for all its lines). The splitting
  // checks every start against the chunk before and splits again where one is wrong.
  void GuessChunkStarts(std::vector<Chunk>& chunks, int threads, ChunkState atStart) {
    const int parts = int(chunks.size());
    std::vector<std::vector<std::string_view>> stars(static_cast<size_t>(parts));
    tk::RunTasksPulled(parts, threads, [&](int t) {
      const std::string_view bytes = chunks[size_t(t)].bytes;
      const char* const b = bytes.data();
      const char* const e = b + bytes.size();
      for (const char* p = b; p < e;) {
        p = static_cast<const char*>(std::memchr(p, '*', size_t(e - p)));
        if (p == nullptr) break;
        if (p == b || p[-1] == '\n') {
          const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(e - p)));
          std::string_view line(p, size_t((nl ? nl : e) - p));
          if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
          stars[size_t(t)].push_back(line);
        }
        ++p;
      }
    });
    ChunkState s = atStart;
    bool known = true;  // past a section end, a list or a matrix the chunks are not split at all
    for (int t = 0; t < parts; ++t) {
      chunks[size_t(t)].start = s;
      for (std::string_view line : stars[size_t(t)]) {
        if (!known) break;
        if (IsSectionEnd(line)) {
          known = false;
          break;
        }
        HeaderParse h = ParseHeader(line);
        if (!h.known) continue;
        if (h.section != NetSection::Vertices && h.section != NetSection::Arcs && h.section != NetSection::Edges) {
          known = false;
          break;
        }
        s = {h.section, h.relation};
      }
    }
  }

  void ScanChunk(Chunk& c, ChunkState s) {
    c.Clear();
    c.start = s;
    const char* const begin = c.bytes.data();
    const char* p = begin;
    const char* const end = begin + c.bytes.size();
    std::string scratch;
    uint32_t textLines = 0;
    uint64_t lineBytes = 0;
    auto special = [&](SpecialKind kind, size_t offset, std::string_view text) -> Special& {
      c.specials.push_back(Special{kind, 0, textLines - 1, c.count, uint32_t(c.vertices.size()), 0,
                                   offset, text});
      return c.specials.back();
    };
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      const char* stop = nl ? nl : end;
      std::string_view line(p, size_t(stop - p));
      const size_t offset = size_t(p - begin);
      p = nl ? nl + 1 : end;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::string_view text = netfile::LineSource::AsText(line, utf8_, scratch);
      if (text.data() == scratch.data()) {
        c.texts.push_back(std::move(scratch));
        scratch.clear();
        text = c.texts.back();
      }
      line = text;
      ++textLines;
      if (IsSectionEnd(line)) {
        special(SpecialKind::End, offset, line);
        c.stops = true;
        break;
      }
      if (line[0] == '*') {
        HeaderParse h = ParseHeader(line);
        if (!h.known) continue;
        if (h.section != NetSection::Vertices && h.section != NetSection::Arcs && h.section != NetSection::Edges) {
          special(SpecialKind::Other, offset, line);  // lists and matrices go the line-by-line way
          c.stops = true;
          break;
        }
        s = {h.section, h.relation};
        c.changes = true;
        special(SpecialKind::Header, offset, line);
        continue;
      }
      if (line[0] == '%') continue;
      if (s.section == NetSection::Vertices) {
        if (!saveLabels_) continue;
        size_t i = 0;
        VertexParse r = ParseVertexNumber(line, n_, i);
        if (r.kind != VertexParse::Ok) {
          Special& sp = special(SpecialKind::VertexError, offset, line);
          sp.error = r.kind;
          sp.lead = r.lead;
          continue;
        }
        c.vertices.push_back(VertexItem{r.v, false, line, {}});
        continue;
      }
      const bool edge = s.section == NetSection::Edges;
      PairParse r = ParsePair(line, n_, s.relation, threshold_);
      if (r.kind == PairParse::Dropped) continue;
      if (r.kind != PairParse::Line) {
        special(SpecialKind::PairError, offset, line).error = r.kind;
        continue;
      }
      if (!r.label.empty()) {
        std::string_view label = r.label;
        if (!utf8_ && label.find('&') != std::string_view::npos) {
          c.texts.push_back(UnescapeLabel(label));
          label = c.texts.back();
        }
        special(SpecialKind::Label, offset, label);
      }
      lineBytes += line.size() + 1;
      const LineRef e = LineRef(c.first + c.count);
      assert(c.count < c.room);
      Line& L = *::new (static_cast<void*>(&net_.line(e))) Line;
      if (n1_ > 0 && ((r.a <= n1_) == (r.b <= n1_)) && c.firstOneMode == UINT32_MAX) c.firstOneMode = c.count;
      ++c.count;
      L.nextl = e + 1;
      L.i = std::min(r.a, r.b);
      L.j = std::max(r.a, r.b);
      L.k = 1;
      L.nnum = r.relation;
      L.val = r.value;
      L.edge = edge;
      L.smer = edge || r.a <= r.b;
    }
    c.textLines = textLines;
    c.lineBytes = lineBytes;
    c.end = s;
  }

  void AdvanceLines(int64_t to) {
    while (st_.linesRead < to) {
      int64_t next = (st_.linesRead / 1000000 + 1) * 1000000;
      if (next > to) {
        st_.linesRead = to;
        break;
      }
      st_.linesRead = next - 1;
      CountNetworkLine(p_, st_);
    }
  }

  void ParallelLines() {
    const int threads = std::max(1, tk::ThreadCount());
    const size_t n = size_t(n_);
    const bool vertexRecords = saveLabels_ && net_.HasVertexData();
    if (vertexRecords) seen_.assign(n + 1, 0);
    // More chunks than threads: a thread held up by other programs then holds up little.
    const int parts = threads > 1 ? 4 * threads : 1;
    std::vector<Chunk> chunks(static_cast<size_t>(parts));
    std::vector<int> redo;
    for (;;) {
      std::string_view window;
      bool last = false;
      if (!st_.source.Window(ReadTuning().window, window, last)) {
        p_.InputLine.clear();
        chunks = {};
        st_.source.ReleaseAtEnd();
        FinishLists();
        return;
      }
      // Chunks end just after a line end (the last one at the window's end).
      size_t from = 0;
      for (int t = 0; t < parts; ++t) {
        size_t to = window.size();
        if (t + 1 < parts) {
          to = std::max(from, tk::PartBegin(window.size(), parts, t + 1));
          const void* nl = to < window.size() ? std::memchr(window.data() + to, '\n', window.size() - to) : nullptr;
          to = nl ? size_t(static_cast<const char*>(nl) - window.data()) + 1 : window.size();
        }
        chunks[size_t(t)].bytes = window.substr(from, to - from);
        from = to;
      }
      // Room in the pool for a record per line of the window; each chunk writes its own slots.
      tk::RunTasksPulled(parts, threads, [&](int t) {
        Chunk& c = chunks[size_t(t)];
        const char* b = c.bytes.data();
        const char* const e = b + c.bytes.size();
        uint32_t lines = 0;
        while (b < e) {
          const void* nl = std::memchr(b, '\n', size_t(e - b));
          ++lines;
          b = nl ? static_cast<const char*>(nl) + 1 : e;
        }
        c.room = lines;
      });
      size_t room = 0;
      for (const Chunk& c : chunks) room += c.room;
      const LineRef firstNew = ReserveSlots(room, window.size());
      for (size_t t = 0, at = 0; t < chunks.size(); ++t) {
        chunks[t].first = LineRef(firstNew + at);
        at += chunks[t].room;
      }
      const ChunkState atStart{st_.section, st_.relation};
      GuessChunkStarts(chunks, threads, atStart);
      tk::RunTasksPulled(parts, threads, [&](int t) { ScanChunk(chunks[size_t(t)], chunks[size_t(t)].start); });
      redo.clear();
      ChunkState s = atStart;
      for (int t = 0; t < parts; ++t) {
        Chunk& c = chunks[size_t(t)];
        if (!(c.start == s)) {
          redo.push_back(t);
          c.start = s;
        }
        if (c.changes) s = c.end;
        if (c.stops) break;
      }
      tk::RunTasksPulled(int(redo.size()), threads, [&](int k) {
        Chunk& c = chunks[size_t(redo[size_t(k)])];
        ScanChunk(c, c.start);
      });

      // In file order: the lines that need the run, up to the end of the network or a bad line.
      const int64_t base = st_.linesRead;
      int64_t before = 0;  // lines of the window in the chunks before
      int stopChunk = parts;
      const Special* stopAt = nullptr;
      for (int t = 0; t < parts && !stopAt; ++t) {
        Chunk& c = chunks[size_t(t)];
        for (const Special& sp : c.specials) {
          const int64_t at = base + before + sp.textLine + 1;
          switch (sp.kind) {
            case SpecialKind::Header:
              AdvanceLines(at);
              Header(sp.text);
              break;
            case SpecialKind::Label: {
              uint32_t node = 0;
              if (!sp.text.empty() && net_.labels) {
                node = lineMark_ > 0 ? net_.labels->Find(sp.text) : 0;
                if (!node) node = net_.labels->Add(std::string(sp.text));
              }
              net_.line(LineRef(c.first + sp.lines)).opis = node;
              break;
            }
            case SpecialKind::PairError:
              AdvanceLines(at);
              PairError(PairParse::Kind(sp.error), sp.text);
              return;
            case SpecialKind::VertexError: {
              AdvanceLines(at);
              VertexParse r;
              r.kind = VertexParse::Kind(sp.error);
              r.lead = sp.lead;
              VertexLineError(r, sp.text);
              return;
            }
            case SpecialKind::End:
            case SpecialKind::Other:
              stopChunk = t;
              stopAt = &sp;
              break;
          }
          if (stopAt) break;
        }
        if (!stopAt) before += c.textLines;
      }
      for (int t = 0; t < parts; ++t) {
        Chunk& c = chunks[size_t(t)];
        if (t > stopChunk) {
          c.count = 0;
          c.vertices.clear();
        } else if (t == stopChunk) {
          c.count = stopAt->lines;
          c.vertices.resize(stopAt->vertexLines);
        }
      }
      if (vertexRecords) CommitVertices(chunks, threads);
      CommitLines(chunks, threads, firstNew, room);
      if (stopAt) {
        const Chunk& c = chunks[size_t(stopChunk)];
        if (stopAt->kind == SpecialKind::End) {
          AdvanceLines(base + before + stopAt->textLine + 1);
          p_.InputLine.assign(stopAt->text.data(), stopAt->text.size());
          chunks = {};
          FinishLists();
          return;
        }
        // A list or a matrix: the line-by-line way goes on from its header.
        AdvanceLines(base + before + stopAt->textLine);
        st_.source.Skip(size_t(c.bytes.data() - window.data()) + stopAt->offset);
        chunks = {};
        FinishLists();
        ReleaseParallelState();
        // The pool's growth from here on is estimated from the lines added line by line.
        capacity_ = net_.LinePoolBytes() / sizeof(Line);
        st_.sectionsStarted = true;
        st_.sectionStartBytes = st_.source.Consumed();
        linesAtSectionStart_ = net_.LineCount();
        Lines();
        Flush();
        return;
      }
      AdvanceLines(base + before);
      st_.source.Skip(window.size());
      // A chunk split again from the right section first took its lines for another section's (the
      // lines of a whole chunk as vertex lines, say): what its lists hold beyond this window's needs goes back.
      for (Chunk& c : chunks) c.Trim();
    }
  }

  // The fields of the window's vertex lines into their records: a vertex that stands on one line of the
  // window on that line's thread, the others here in file order; then the descriptions in file order.
  void CommitVertices(std::vector<Chunk>& chunks, int threads) {
    const int parts = int(chunks.size());
    tk::RunTasksPulled(parts, threads, [&](int t) {
      for (const VertexItem& x : chunks[size_t(t)].vertices) {
        std::atomic_ref<uint8_t> seen(seen_[size_t(x.v)]);
        if (seen.load(std::memory_order_relaxed) < 2) seen.fetch_add(1, std::memory_order_relaxed);
      }
    });
    tk::RunTasksPulled(parts, threads, [&](int t) {
      for (VertexItem& x : chunks[size_t(t)].vertices) {
        if (seen_[size_t(x.v)] != 1) continue;
        size_t i = 0;
        VertexParse r = ParseVertexNumber(x.line, n_, i);
        x.desc = ApplyVertexFields(x.line, i, r.number, utf8_, *net_.vd[size_t(x.v)]);
        x.parsed = true;
      }
    });
    for (Chunk& c : chunks)
      for (VertexItem& x : c.vertices) {
        Vertex& rec = *net_.vd[size_t(x.v)];
        if (!x.parsed) {
          size_t i = 0;
          VertexParse r = ParseVertexNumber(x.line, n_, i);
          x.desc = ApplyVertexFields(x.line, i, r.number, utf8_, rec);
        }
        AssignDescription(rec, x.desc);
        seen_[size_t(x.v)] = 0;
      }
  }

  // Room for `room` more line records at the end of the pool; returns the first new slot. The pool is
  // sized for the rest of the file from the bytes per line of the lines so far, so that it is not copied
  // again (a copy would hold the old and the new pool at once).
  LineRef ReserveSlots(size_t room, size_t windowBytes) {
    const size_t have = net_.PoolSize();
    if (have + room > net_.LinePoolBytes() / sizeof(Line)) {
      size_t want = std::max(have + room + 4096, (have + room) * 2);
      uint64_t total = st_.source.Size(), used = st_.source.Consumed();
      if (total > used + windowBytes && sampleBytes_ > 0) {
        double perByte = double(sampleLines_) / double(sampleBytes_);
        want = have + room + size_t(double(total - used - windowBytes) * perByte * 1.02) + 4096;
      } else if (total > 0 && total <= used + windowBytes) {
        want = have + room;
      }
      net_.ReserveLines(want);
    }
    return net_.AppendLineSlots(room);
  }

  // The window's line records stand in their chunks' slots; those after a chunk with fewer records than
  // lines move down, so that the records stand one after another in file order, and the slots not used
  // are given back.
  void CommitLines(std::vector<Chunk>& chunks, int threads, LineRef firstNew, size_t room) {
    std::vector<size_t> offset(chunks.size() + 1, 0);
    for (size_t t = 0; t < chunks.size(); ++t) {
      const Chunk& c = chunks[t];
      offset[t + 1] = offset[t] + c.count;
      sampleBytes_ += c.lineBytes;
      sampleLines_ += c.count;
      if (c.firstOneMode < c.count) st_.withinOneMode = true;
    }
    const size_t count = offset.back();
    // A chunk's records move down over slots of the chunks before it, so one chunk after another (a
    // window of line sections alone moves nothing); then their successors in the list of all lines.
    bool moved = false;
    for (size_t t = 0; t < chunks.size(); ++t) {
      const Chunk& c = chunks[t];
      const LineRef to = LineRef(firstNew + offset[t]);
      if (c.count == 0 || to == c.first) continue;
      std::memmove(static_cast<void*>(&net_.line(to)), &net_.line(c.first), size_t(c.count) * sizeof(Line));
      moved = true;
    }
    if (moved)
      tk::RunTasksPulled(int(chunks.size()), threads, [&](int t) {
        const LineRef to = LineRef(firstNew + offset[size_t(t)]);
        for (uint32_t k = 0; k < chunks[size_t(t)].count; ++k) net_.line(LineRef(to + k)).nextl = to + k + 1;
      });
    net_.DropLastLineSlots(room - count);
    if (count) lastLine_ = LineRef(firstNew + count - 1);
  }

  // Links every vertex's list of the lines 1 .. lastLine_ (all lines, in file order) as adding them one by
  // one does.
  void LinkAllLists() { LinkPoolInOrder(net_, lastLine_, std::max(1, tk::ThreadCount())); }

  void FinishLists() {
    if (lastLine_) {
      LinkAllLists();
      net_.line(lastLine_).nextl = 1;
      net_.l = lastLine_;
    }
    ReleaseParallelState();
  }
  void ReleaseParallelState() {
    lastLine_ = NoLine;
    seen_ = {};
  }

  std::vector<uint8_t> seen_;
  LineRef lastLine_ = NoLine;
  uint64_t sampleBytes_ = 0, sampleLines_ = 0;

  // Lines are added in batches: the tails of both ends' lists, scattered over the whole line pool, are
  // fetched for the whole batch before it is added, instead of one cache miss after another (the list
  // pointers already when a line is queued). The order of adding does not change. The labels of queued
  // lines must outlive the batch.
  void Queue(int a, int b, int mark, int relation, double value, bool edge, std::string_view label) {
    __builtin_prefetch(&net_.vl[size_t(a)]);
    __builtin_prefetch(&net_.vl[size_t(b)]);
    pending_[queued_++] = {a, b, mark, relation, value, edge, label};
    if (queued_ == kBatch) Flush();
  }

 public:
  void Flush() {
    const size_t count = queued_;
    queued_ = 0;
    for (size_t k = 0; k < count; ++k) {
      if (LineRef t = net_.vl[size_t(pending_[k].a)]) __builtin_prefetch(&net_.line(t), 1);
      if (LineRef t = net_.vl[size_t(pending_[k].b)]) __builtin_prefetch(&net_.line(t), 1);
    }
    for (size_t k = 0; k < count; ++k) {
      const PendingLine& q = pending_[k];
      Add(q.a, q.b, q.mark, q.relation, q.value, q.edge, q.label);
    }
  }

 private:
  void Add(int a, int b, int mark, int relation, double value, bool edge, std::string_view label) {
    if (net_.PoolSize() >= capacity_) GrowPool();
    AddLine(net_, a, b, mark, relation, value, edge, label);
    if (n1_ > 0 && ((a <= n1_) == (b <= n1_))) st_.withinOneMode = true;
  }

  // Room for the lines still to come. The pool doubles while little of the file has been read; once the
  // lines read cover a sixty-fourth of the rest, the rest is estimated from their bytes per line, so that
  // the pool is allocated about once more and not up to twice as large as it needs to be.
  void GrowPool() {
    size_t size = net_.PoolSize();
    size_t want = std::max<size_t>(4096, size * 2);
    // A file holds no more lines than half its bytes and one (a line's last number takes a byte, and
    // the blank or line end after it one more, but at the file's very end): a small file's room is no
    // larger. Beyond that (a file that grew while read) the room doubles as ever.
    if (const uint64_t most = st_.source.Size() / 2 + 2; st_.source.Size() > 0 && size < most)
      want = std::min<uint64_t>(want, most);
    size_t added = net_.LineCount() - linesAtSectionStart_;
    uint64_t total = st_.source.Size(), used = st_.source.Consumed();
    if (st_.sectionsStarted && added >= 4096 && total > used && used > st_.sectionStartBytes) {
      uint64_t sample = used - st_.sectionStartBytes, rest = total - used;
      double perLine = double(sample) / double(added);
      size_t estimate = size + size_t(double(rest) / perLine * 1.03) + 4096;
      if (sample * 64 >= rest || estimate <= want) want = std::max(estimate, size + size / 16 + 4096);
    }
    net_.ReserveLines(want);
    capacity_ = net_.LinePoolBytes() / sizeof(Line);
  }

  Program& p_;
  NetworkReadState& st_;
  Network& net_;
  const int n_, n1_;
  const bool utf8_, saveLabels_, shareDescriptions_;
  const int lineMark_;
  const double threshold_;
  size_t capacity_;
  uint32_t linesAtSectionStart_ = 0;
  struct PendingLine {
    int a, b, mark, relation;
    double value;
    bool edge;
    std::string_view label;
  };
  static constexpr size_t kBatch = 64;
  PendingLine pending_[kBatch];
  size_t queued_ = 0;
  DescRef lastCell_;
};

const NetworkBodyReader* ForeignReader(const Program& p, const NetworkReadState& st) {
  const NetworkFormatReaders& r = p.NetFormats.readers;
  const NetworkBodyReader* h = nullptr;
  switch (st.format) {
    case kVega:
    case kVegaSeveral: h = &r.vegaLine; break;
    case kMolecule: h = &r.molecule; break;
    case kGedcom:
      h = !p.state.GedcomAsPgraph ? &r.gedcomOre
          : p.state.GedcomBipartitePgraph ? &r.gedcomBipartite
                                          : &r.gedcomPgraph;
      break;
    case kUcinetDl: h = &r.ucinetDl; break;
    case kMdlMol: h = &r.mdlMol; break;
    default: return nullptr;
  }
  return *h ? h : nullptr;
}

// The partitions of a GEDCOM file read as an Ore graph: the title of the brothers/sisters partition that
// its reader made, and the gender partition (class 2 for a vertex drawn as an ellipse, 1 for the others).
void AddOrePartitions(Program& p, Network& net) {
  PartitionLists& L = p.Partitions;
  const std::string ofNet = IntToText(net.oznaka_tabele);
  if (L.CurrentPartition)
    L.CurrentPartition->vsebina = IntToText(L.CurrentPartition->oznaka_tabele) + ". Brothers/sisters partition of N" +
                                  ofNet + " (" + IntToText(L.CurrentPartition->dimen) + ")";
  kazclu g = NewPartition(p, L.PartitionList, L.CurrentPartition, net.dimen, true);
  for (int v = 1; v <= net.dimen; ++v) {
    const Vertex* rec = net.HasVertexData() ? net.vd[size_t(v)].get() : nullptr;
    bool ellipse = rec && rec->opis && rec->opis->text.find("ellipse") != std::string::npos;
    g->p[size_t(v)] = ellipse ? 2 : 1;
  }
  g->vsebina = IntToText(g->oznaka_tabele) + ". Gender partition of N" + ofNet + " (" + IntToText(net.dimen) + ")";
}

}  // namespace

void ReadVertexZAndExtraValues(std::string_view line, int& pos, Vertex& v) {
  size_t i = pos > 1 ? size_t(pos - 1) : 0;
  ZAndExtraValues(line, i, v);
  pos = int(i + 1);
}

bool ReadMatrixRows(Program& p, NetworkReadState& st, int relation, std::string_view label) {
  std::string first = p.InputLine;
  BodyReader reader(p, st);
  bool ok = reader.Matrix(first, relation, label);
  reader.Flush();
  return ok;
}

bool ReadNetworkFile(Program& p, const std::string& fileName, uint8_t& format, int& rows, bool openAndLog) {
  NetworkReadState st;
  st.fileName = fileName;
  st.openAndLog = openAndLog;
  rows = 0;
  const bool playing = p.state.MacroPlaying;
  const std::string title = "Reading Network   ---    " + fileName;
  if (!ReportsSilenced(p)) p.Form4->Show();
  if (playing) ReportLine(p, title);
  else BeginReport(p, title);
  st.format = kVega;
  st.startTime = p.clock.Now();
  st.linesRead = 1;
  st.networkIndex = 1;

  Network* before = p.nets.CurrentNetwork;
  Network* last = nullptr;  // the last network read completely
  for (;;) {
    st.ok = true;
    st.vertexLinesRead = 0;
    DetectNetworkFormat(p, st);
    format = st.format;
    if (!st.ok) {
      // A file that opened but whose format gives no vertex count.
      if (st.source.IsOpen() && !st.continuation) {
        bool ignored = true;
        FailWithMessage(p, "I do not understand that format!", ignored);
      }
      if (st.source.OwnFile()) st.source.Close();
      if (last == nullptr) {
        if (!playing) EndReport(p);
        return false;
      }
      st.ok = true;  // trailing lines after several Vega graphs: the graphs read stay
      break;
    }
    rows = st.n1;
    if (st.openAndLog && (st.format == kVega || st.format == kMolecule || st.format == kGedcom) &&
        !st.source.Rewind()) {
      st.source.Close();
      st.source.Open(st.openedName, p.FileIsUtf8);
    }
    if (st.format != kUcinetDl) p.InputLine.clear();

    const NetworkBodyReader* foreign = ForeignReader(p, st);
    if (st.format != kOwnFormat && foreign == nullptr) {
      FailAndCloseFile(p, "I do not understand that format!", st.ok);
      st.source.Close();
      if (last == nullptr) {
        EndReport(p);
        return false;
      }
      break;
    }
    if (st.format == kOwnFormat && (st.n1 < 0 || st.n1 > st.n)) {
      FailAndCloseFile(p, "Error in vertices definition!", st.ok);
      st.source.Close();
      // After Vega graphs the graphs read stay, as after any other section that cannot be read.
      if (last == nullptr) {
        EndReport(p);
        return false;
      }
      break;
    }

    const bool gedcom = st.format == kGedcom;
    const bool pgraph = gedcom && p.state.GedcomAsPgraph && !p.state.GedcomBipartitePgraph;
    const bool bipartite = gedcom && p.state.GedcomAsPgraph && p.state.GedcomBipartitePgraph;
    // GEDCOM readers also keep tables by the largest individual number.
    const uint64_t vertices = uint64_t(std::max(st.n, 0)) + (bipartite ? uint64_t(std::max(st.gedcomFamilies, 0)) : 0);
    const uint64_t tables = gedcom ? (uint64_t(std::max(st.gedcomLargestIndividual, 0)) + 1) * 2 * sizeof(int) : 0;
    if (!FitsInMemory(p, vertices * kBytesPerVertex + tables)) {
      FailAndCloseFile(p, kNotEnoughMemory, st.ok);
      st.source.Close();
      if (last == nullptr) {
        EndReport(p);
        return false;
      }
      break;
    }
    if (pgraph) {
      st.net = nullptr;
    } else {
      NewCurrentNetwork(p.nets, bipartite ? st.n + st.gedcomFamilies : st.n, bipartite ? 0 : st.n1);
      st.net = p.nets.CurrentNetwork;
    }
    st.lastDescription.clear();

    if (st.format == kOwnFormat || st.format == kVega || st.format == kVegaSeveral) {
      BodyReader reader(p, st);
      reader.MainLoop();
    } else {
      (*foreign)(p, st);  // the P-graph reader makes its network itself and sets st.net
      if (bipartite && st.ok && st.net) st.net->mulnet = "*1* Son *2* Daughter";
    }
    st.descriptionOwners.clear();

    if (!st.ok || st.net == nullptr) {
      // Nothing half-read stays: the network goes, with its number.
      if (st.net != nullptr)
        DisposeNetwork(p.nets, st.net, st.net->oznaka_tabele == p.nets.NextNetworkNumber - 1);
      p.nets.CurrentNetwork = last != nullptr ? last : before;
      st.source.Close();
      if (last == nullptr) {
        EndReport(p);
        return false;
      }
      st.ok = true;
      break;
    }

    Network& net = *st.net;
    p.nets.CurrentNetwork = &net;
    if (st.format != kUcinetDl) {
      bool twoModeName = net.dimen2 >= 1 && fileName.find("[2-Mode]") == std::string::npos;
      net.vsebina = IntToText(net.oznaka_tabele) + ". " + fileName + (twoModeName ? " [2-Mode] (" : " (") +
                    IntToText(net.dimen) + ")";
      if (st.format == kVegaSeveral) net.vsebina += " [" + IntToText(st.networkIndex) + "]";
    }
    if (gedcom && !p.state.GedcomAsPgraph) AddOrePartitions(p, net);
    last = &net;

    if (st.format == kVegaSeveral) {
      st.linesRead += 2;
      if (!NetworkFileAtEnd(st)) {
        ++st.networkIndex;
        st.continuation = true;
        continue;
      }
    }
    break;
  }

  if (st.openAndLog) {
    st.source.Close();
    AppendToLog(p, "N " + IntToText(last->oznaka_tabele) + " RDN \"" +
                       (p.state.MacroRecording ? std::string("?") : fileName) + "\" (" + IntToText(last->dimen) + ")");
  }
  ReportLine(p, IntToTextWidth(st.linesRead, 15) + " lines read.");
  EndReport(p);
  if (st.withinOneMode) ShowWarning(p.dialogs, "There are lines within a mode of 2-mode network.");
  return true;
}

}  // namespace tulvo
