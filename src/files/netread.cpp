#include "files/netread.h"

#include <algorithm>
#include <cmath>

#include "files/nettokens.h"
#include "files/recognize.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/reportwindow.h"
#include "model/text.h"
#include "run/program.h"
#include "run/sessionlog.h"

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
    NetSection s;
    if (HasWordAt(line, 0, "*ARCSLIST")) s = NetSection::ArcsList;
    else if (HasWordAt(line, 0, "*EDGESLIST")) s = NetSection::EdgesList;
    else if (HasWordAt(line, 0, "*ARCS")) s = NetSection::Arcs;
    else if (HasWordAt(line, 0, "*EDGES")) s = NetSection::Edges;
    else if (HasWordAt(line, 0, "*MATRIX")) s = NetSection::Matrix;
    else return;  // any other "*" line is passed over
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

  void VertexLine(std::string_view line) {
    size_t i = 0;
    std::string_view number = RangeToken(line, i);
    int32_t v = 0;
    if (!ParseInt(number, v)) {
      std::string text(line);
      p_.InputLine = text;
      FailAndCloseFile(p_, "Error in vertices definition!", st_.ok);
      int64_t lead = LeadingDigits(number);
      if (lead < 1 || lead > n_) FailLine("Vertex number too large or too small (" + IntToText(lead) + ")!", text);
      return;
    }
    if (v < 1 || v > n_) {
      FailLine("Vertex number too large or too small (" + IntToText(v) + ")!", line);
      return;
    }
    if (!net_.HasVertexData() || !net_.vd[size_t(v)]) return;
    Vertex& rec = *net_.vd[size_t(v)];

    std::string_view label = QuotedToken(line, i, false);
    if (label.empty()) {
      bool quotedEmpty = i >= 2 && i - 1 < line.size() && line[i - 1] == '"' && line[i - 2] == '"';
      if (!quotedEmpty) label = number;
    }
    if (utf8_ || label.find('&') == std::string_view::npos) rec.id.assign(label.data(), label.size());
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
    if (desc.size() < 2 || AllBlanks(desc)) desc = st_.lastDescription;
    else st_.lastDescription.assign(desc.data(), desc.size());
    const std::string& text = st_.lastDescription;

    if (!shareDescriptions_) {
      rec.opis = NewDescCell(text);
      return;
    }
    if (lastCell_ && lastCell_->text == text) {
      rec.opis = lastCell_;
      return;
    }
    auto found = st_.descriptionOwners.find(text);
    if (found != st_.descriptionOwners.end()) {
      lastCell_ = found->second;
    } else {
      lastCell_ = NewDescCell(text);
      st_.descriptionOwners.emplace(std::string_view(lastCell_->text), lastCell_);
    }
    rec.opis = lastCell_;
  }

  // A vertex token of a line section: false after the messages.
  bool LineVertex(std::string_view token, int& v, std::string_view line) {
    int32_t x = 0;
    if (!ParseInt(token, x)) {
      FailLine("Error in arcs/edges definition!", line);
      return false;
    }
    if (x < 1 || x > n_) {
      FailLine("Error: Dimension does not match!", line);
      return false;
    }
    v = x;
    return true;
  }

  // The first token of a line section's line, with its relation prefix "2:".
  std::string_view FirstToken(std::string_view line, size_t& i, int& relation) {
    relation = st_.relation;
    std::string_view t = RangeToken(line, i);
    size_t colon = t.find(':');
    if (colon != std::string_view::npos) {
      int32_t r = 0;
      if (ParseInt(t.substr(0, colon), r)) relation = r;
      t = RangeToken(line, i);
    }
    return t;
  }

  // The two vertices of the most common line, "12 345 ...": two runs of digits within 1..n, each ended
  // by a blank (the second also by the end). Any other line goes the general way, which splits it the
  // same.
  bool PlainPair(std::string_view line, size_t& i, int& a, int& b) const {
    const size_t len = line.size();
    size_t k = 0;
    int v[2];
    for (int which = 0; which < 2; ++which) {
      while (k < len && line[k] == ' ') ++k;
      size_t start = k;
      int x = 0;
      while (k < len && IsDigit(line[k]) && k - start < 9) x = x * 10 + (line[k++] - '0');
      if (k == start || x < 1 || x > n_) return false;
      if (k < len && line[k] != ' ') return false;
      if (which == 0 && k == len) return false;
      v[which] = x;
    }
    a = v[0];
    b = v[1];
    i = k;
    return true;
  }

  void PairLine(std::string_view line, bool edge) {
    size_t i = 0;
    int relation = st_.relation, a = 0, b = 0;
    if (!PlainPair(line, i, a, b)) {
      i = 0;
      std::string_view first = FirstToken(line, i, relation);
      if (!LineVertex(first, a, line)) return;
      if (!LineVertex(RangeToken(line, i), b, line)) return;
    }
    std::string_view valueText = SpaceToken(line, i);
    double value = valueText.empty() ? 1.0 : LeadingReal(valueText);
    if (!(std::fabs(value) > threshold_)) return;
    std::string_view rest = i < line.size() ? line.substr(i) : std::string_view();
    if (AllBlanksOrTabs(rest)) {
      Queue(a, b, 1, relation, value, edge, {});
    } else if (utf8_ || rest.find('&') == std::string_view::npos) {
      Flush();  // the label is a view of the line being read
      Add(a, b, lineMark_, relation, value, edge, rest);
    } else {
      std::string label = UnescapeLabel(rest);
      Flush();
      Add(a, b, lineMark_, relation, value, edge, label);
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
    if (st.openAndLog && (st.format == kVega || st.format == kMolecule || st.format == kGedcom)) {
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
      EndReport(p);
      return false;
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
