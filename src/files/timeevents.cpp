/*
 * Turns a text file of time events into a network and a network back into such a file. Reading
 * takes two passes: CheckEvents validates every number and counts vertices and lines, then
 * TimeEventsReader applies one line at a time against those results. Time records grow as text
 * such as "Ann [1-3,6" in side arrays, and Finish closes them and moves them into the network, so
 * it must run last. Writing goes the other way: the records become interval lists, the intervals
 * become begin and end events, and these are sorted by time and printed.
 */
#include "files/timeevents.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/linesource.h"
#include "files/timerecords.h"
#include "model/core.h"
#include "model/logline.h"
#include "model/objfile.h"
#include "model/partfile.h"
#include "model/report.h"
#include "model/text.h"

namespace tulvo {

namespace {

constexpr std::string_view kCodes[] = {"TI", "TE", "AV", "HV", "DV", "SV", "AE", "AA", "AP", "HE", "HA", "DE",
                                       "DA", "SE", "SA", "CE", "CA", "CT", "CD", "DP", "PE", "EP", "CV"};

bool IsHeader(std::string_view line) {
  if (line.size() < 9) return false;
  static constexpr char kHead[] = "*VERTICES";
  for (size_t k = 0; k < 9; ++k)
    if (std::toupper(static_cast<unsigned char>(line[k])) != kHead[k]) return false;
  return true;
}

// The event code of a line (its first two characters upper-cased), or an empty view for none of the 23.
std::string_view CodeOf(std::string_view line) {
  if (line.size() < 2) return {};
  const char c[2] = {char(std::toupper(static_cast<unsigned char>(line[0]))),
                     char(std::toupper(static_cast<unsigned char>(line[1])))};
  for (std::string_view k : kCodes)
    if (k[0] == c[0] && k[1] == c[1]) return k;
  return {};
}

// Elapsed time as minutes and seconds, "mm:ss".
std::string MinutesSeconds(double days) {
  // The small addend keeps a whole second that rounding left just below its value from being
  // floored away: 125 seconds give "02:05".
  int64_t s = int64_t(std::floor(days * 86400.0 + 1e-6));
  if (s < 0) s = 0;
  const int64_t m = (s / 60) % 60, sec = s % 60;
  std::string out;
  out += char('0' + m / 10);
  out += char('0' + m % 10);
  out += ':';
  out += char('0' + sec / 10);
  out += char('0' + sec % 10);
  return out;
}

// Open lines (label not closed by "]") by their ends, relation and kind, in the order they were added:
// what the walk around a vertex from its newest line meets after that newest line.
class OpenLineIndex {
 public:
  struct Key {
    int32_t a = 0, b = 0, r = 0;
    int32_t edge = -1;  // -1 for a free slot
    bool operator==(const Key& o) const { return a == o.a && b == o.b && r == o.r && edge == o.edge; }
  };
  // The ends of an edge are sorted, so 5-2 and 2-5 share one key; arcs keep their direction and
  // get two.
  static Key KeyOf(int v, int w, int r, bool edge) {
    if (edge && v > w) std::swap(v, w);
    return Key{v, w, r, edge ? 1 : 0};
  }
  // The table size must stay a power of two, because mask_ is size minus one and replaces a
  // division when a slot is chosen. Grow doubles the size and so keeps this.
  OpenLineIndex() { slots_.resize(1024); mask_ = 1023; }
  // At least two slots per key keep the load at half or less. next_ gets one place more because
  // line reference 0 means "none".
  void Reserve(size_t keys) {
    while (slots_.size() < keys * 2) Grow();
    next_.reserve(keys + 1);
  }

  // Chains e behind the newest line of its key through next_, so that the head stays the oldest. A
  // line is meant to be added once, under one key.
  void Add(const Key& k, LineRef e) {
    if (next_.size() <= e) next_.resize(size_t(e) * 2 + 16, 0);
    next_[e] = 0;
    // The reference holds until the next insertion, since Find may grow the table and move the
    // slots.
    Slot& s = Find(k, true);
    if (s.head == 0) {
      s.head = s.tail = e;
    } else {
      next_[s.tail] = e;
      s.tail = e;
    }
  }
  // The oldest line of the key for which `open` holds; closed lines are dropped from the front.
  template <class Open>
  LineRef Oldest(const Key& k, Open&& open) {
    Slot& s = Find(k, false);
    // A lookup without insertion ends on a free slot when the key is absent, and 0 then means no
    // line.
    if (s.key.edge < 0) return 0;
    while (s.head != 0 && !open(s.head)) s.head = next_[s.head];
    // An emptied key keeps its slot; freeing it would cut the probe runs of keys stored behind it.
    if (s.head == 0) s.tail = 0;
    return s.head;
  }

 private:
  struct Slot {
    Key key;
    LineRef head = 0, tail = 0;
  };
  // Each field has its own multiplier, so the arcs 2 to 5 and 5 to 2 mix differently. The final
  // shift brings high bits down to where the mask picks them.
  static uint64_t Hash(const Key& k) {
    uint64_t h = uint64_t(uint32_t(k.a)) * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(uint32_t(k.b)) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= (uint64_t(uint32_t(k.r)) * 2 + uint64_t(k.edge)) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    return h;
  }
  // Linear probing: steps from the hashed slot to the key or to the first free slot. The search
  // ends because at least half of the slots stay free.
  Slot& Find(const Key& k, bool insert) {
    // Growing has to come before the probe, as it changes both the mask and the place of every
    // key.
    if (insert && (used_ + 1) * 2 > slots_.size()) Grow();
    size_t at = size_t(Hash(k)) & mask_;
    while (slots_[at].key.edge >= 0 && !(slots_[at].key == k)) at = (at + 1) & mask_;
    if (insert && slots_[at].key.edge < 0) {
      slots_[at].key = k;
      ++used_;
    }
    return slots_[at];
  }
  void Grow() {
    std::vector<Slot> old;
    // The swap leaves slots_ empty, so the resize below creates nothing but free slots; used_
    // stays as it is because the same keys return.
    old.swap(slots_);
    slots_.resize(old.size() * 2);
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.key.edge < 0) continue;
      size_t at = size_t(Hash(s.key)) & mask_;
      while (slots_[at].key.edge >= 0) at = (at + 1) & mask_;
      slots_[at] = s;
    }
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0, used_ = 0;
  std::vector<LineRef> next_;
};

// Bytes a line of the network read takes with its label text and index entries, for the memory check.
constexpr uint64_t kBytesPerReadLine = 40 + 32 + 8 + 24;

// Applies events in file order, with the current time, relation and scan position kept as members.
// Vertex numbers index the arrays unchecked, so the file must have passed CheckEvents with the
// same n and a network of N vertices.
class TimeEventsReader {
 public:
  TimeEventsReader(Core& p, Network& net, int n, bool utf8) : p_(p), net_(net), utf8_(utf8) {
    const size_t N = size_t(net.dimen);
    inst_.resize(size_t(n) + 1);
    // Each declared vertex starts as its own current instance; the numbers from n + 1 up are given
    // out by CV events.
    for (int k = 0; k <= n; ++k) inst_[size_t(k)] = k;
    desc_.resize(N + 1);
    hasRecord_.assign(N + 1, 0);
    // Place 0 is a filler, since line references start at 1.
    labels_.resize(1);
    closed_.resize(1, 0);
    nextInstance_ = n + 1;
  }

  // Room for the lines the add events of the file make (copies of CV come on top).
  void Expect(uint64_t lines) {
    // When the estimate does not fit, the arrays simply grow on demand, and NewLine repeats the
    // memory check as lines are added.
    if (!FitsInMemory(p_, lines * kBytesPerReadLine + uint64_t(net_.dimen) * kBytesPerVertex)) return;
    net_.ReserveLines(size_t(lines));
    labels_.reserve(size_t(lines) + 1);
    closed_.reserve(size_t(lines) + 1);
    index_.Reserve(size_t(lines));
  }

  // One line of the event pass; false when the network would outgrow the memory.
  bool Apply(std::string_view line) {
    // Repeated headers and lines without a known code are passed over and still count as success.
    if (IsHeader(line)) return true;
    const std::string_view code = CodeOf(line);
    if (code.empty()) return true;
    line_ = line;
    // Scan positions count from 1, so 4 is the character after the code and its separator: the "1"
    // in "AE 1 2" and the "3" in "AE:3 1 2".
    pos_ = 4;
    r_ = 1;
    if (line.size() >= 3 && line[2] == ':') r_ = TextToIntAlt(ScanRangeToken(line_, pos_));
    const char a = code[0], b = code[1];
    if (code == "TI" || code == "TE") {
      T_ = TextToIntAlt(ScanRangeToken(line_, pos_));
      // M_ moves the event to just after T_: what begins under TE 5 is present from 6, while under
      // TI 5 it is present from 5.
      M_ = code == "TE" ? 1 : 0;
      return true;
    }
    // AV and CV must be taken out here, before the test on the second letter below would catch
    // them.
    if (code == "AV") return AddVertex();
    if (code == "CV") return NewInstance();
    if (b == 'V') {  // HV, DV, SV
      const int v = Instance(ReadInt());
      if (!hasRecord_[size_t(v)]) return true;
      // Hiding ends an interval, deleting also closes the record, and showing starts the next
      // interval. "Ann [1" hidden at TI 4, shown at TI 6 and deleted at TI 9 becomes "Ann [1-3",
      // "Ann [1-3,6" and "Ann [1-3,6-8]".
      std::string& d = desc_[size_t(v)];
      if (a == 'H') d += "-" + End();
      else if (a == 'D') d += "-" + End() + "]";
      else d += "," + Start();
      return true;
    }
    // The two reads run from left to right, so i is the first number of the line and j the second.
    const int i = ReadInt(), j = ReadInt();
    const int v = Instance(i), w = Instance(j);
    if (code == "AE" || code == "AA" || code == "AP") {
      double value = 1;
      ReadValue(value);
      // Lines whose absolute value does not exceed the threshold are not made; written as a
      // negation, the test drops a NaN too.
      if (!(std::fabs(value) > p_.state.ReadLineThreshold)) return true;
      const std::string label = RestLabel() + " [" + Start();
      if (code == "AE") return NewLine(v, w, r_, value, true, label);
      if (!NewLine(v, w, r_, value, false, label)) return false;
      // AP adds a second arc in the opposite direction, with its own copy of the label and so its
      // own time record.
      return code == "AA" || NewLine(w, v, r_, value, false, label);
    }
    if (code == "HE" || code == "HA" || code == "DE" || code == "DA" || code == "SE" || code == "SA") {
      const LineRef e = FindOpen(v, w, r_, b == 'E');
      // An event for a line that is not open changes nothing.
      if (!e) return true;
      if (a == 'H') labels_[e] += "-" + End();
      else if (a == 'D') Close(e);
      else labels_[e] += "," + Start();
      return true;
    }
    // A changed value needs a new line, because a line holds one value for its whole record. The
    // old one ends at End() and its successor, between the same ends, begins at Start().
    if (code == "CE" || code == "CA") {
      const bool edge = b == 'E';
      const LineRef e = FindOpen(v, w, r_, edge);
      if (!e) return true;
      Close(e);
      double value = net_.line(e).val;
      // With nothing after the vertex numbers the value becomes 1. A word that is not a number
      // leaves the old value in force and becomes the label.
      if (!ReadValue(value) && nothingFollowed_) value = 1;
      if (!(std::fabs(value) > p_.state.ReadLineThreshold)) return true;
      return NewLine(v, w, r_, value, edge, RestLabel() + " [" + Start());
    }
    // Switches the kind of line: an open edge becomes an arc, or else an open arc becomes an edge.
    // The edge is looked for first.
    if (code == "CT") {
      bool edge = true;
      LineRef e = FindOpen(v, w, r_, true);
      if (!e) {
        edge = false;
        e = FindOpen(v, w, r_, false);
      }
      if (!e) return true;
      // OrdinaryText returns a view into the label, which Close is about to extend, so the text is
      // copied first.
      const std::string old(OrdinaryText(labels_[e]));
      const double value = net_.line(e).val;
      Close(e);
      // The order follows the numbers in the file, not the instances: if vertex 1 is now instance
      // 9, changing edge 1-2 gives the arc from 9 to 2.
      return NewLine(Instance(std::min(i, j)), Instance(std::max(i, j)), r_, value, !edge, old + " [" + Start());
    }
    if (code == "CD") {
      const LineRef e = FindOpen(v, w, r_, false);
      if (!e) return true;
      const std::string old(OrdinaryText(labels_[e]));
      const double value = net_.line(e).val;
      Close(e);
      // The successor arc runs from w to v, with the same value and label text.
      return NewLine(w, v, r_, value, false, old + " [" + Start());
    }
    if (code == "DP" || code == "PE") {
      const LineRef e = FindOpen(v, w, r_, false), f = FindOpen(w, v, r_, false);
      // Both arcs of the pair must be open, otherwise neither is touched.
      if (!e || !f) return true;
      Close(e);
      // For a loop both lookups find the same line, and closing it twice would append a second end
      // to its label.
      if (f != e) Close(f);
      if (code == "DP") return true;
      double value = net_.line(e).val;
      // The edge takes the value of the arc from v to w unless the line gives one. This read has
      // to precede ChangedLabel, which uses what is left of the line.
      ReadValue(value);
      if (!(std::fabs(value) > p_.state.ReadLineThreshold)) return true;
      return NewLine(v, w, r_, value, true, ChangedLabel(e) + " [" + Start());
    }
    if (code == "EP") {
      const LineRef e = FindOpen(v, w, r_, true);
      if (!e) return true;
      Close(e);
      double value = net_.line(e).val;
      ReadValue(value);
      if (!(std::fabs(value) > p_.state.ReadLineThreshold)) return true;
      const std::string label = ChangedLabel(e) + " [" + Start();
      // Both arcs get the same value and label; the second is not tried when the first does not
      // fit.
      return NewLine(v, w, r_, value, false, label) && NewLine(w, v, r_, value, false, label);
    }
    return true;
  }

  // Closes whatever is still open and hands the texts to the network. "Ann [1" becomes "Ann
  // [1-*]", still present at the end, and "Ann [1-3", hidden last, becomes "Ann [1-3]".
  void Finish() {
    const int N = net_.dimen;
    for (int v = 1; v <= N; ++v) {
      // Vertices without an AV or CV event keep the description they already have.
      if (!hasRecord_[size_t(v)]) continue;
      std::string& d = desc_[size_t(v)];
      if (LastRecordMark(d, false) != '-') d += "-*";
      if (d.empty() || d.back() != ']') d += "]";
      net_.vd[size_t(v)]->opis = NewDescCell(std::move(d));
    }
    LabelPool& pool = p_.nets.LineLabelPool;
    for (LineRef e = 1; e < labels_.size(); ++e) {
      std::string& s = labels_[e];
      // Asking for "]" as well tells closed labels apart, and these are stored unchanged.
      const char mark = LastRecordMark(s, true);
      if (mark == ',' || mark == '[') s += "-*]";
      else if (mark == '-') s += "]";
      net_.line(e).opis = pool.Add(std::move(s));
    }
    // The labels have been moved out, so no event may be applied after this.
    labels_.clear();
  }

 private:
  int ReadInt() { return TextToIntAlt(ScanRangeToken(line_, pos_)); }
  int Instance(int k) const { return inst_[size_t(k)]; }
  // The sum is formed in 64 bits because T_ + M_ can pass the range of an int before the
  // conversion to text.
  std::string Start() const { return Int64ToText(int64_t(T_) + M_); }
  std::string End() const { return Int64ToText(int64_t(T_) + M_ - 1); }
  std::string Rest() const { return pos_ - 1 < int(line_.size()) ? std::string(line_.substr(size_t(pos_ - 1))) : ""; }
  std::string RestLabel() const { return utf8_ ? Rest() : UnescapeLabel(Rest()); }
  // The label of a line made by PE or EP: the rest of the line when it has 3 characters or more, else the
  // ordinary text of the line it replaces.
  std::string ChangedLabel(LineRef old) const {
    const std::string rest = Rest();
    if (rest.size() >= 3) return utf8_ ? rest : UnescapeLabel(rest);
    return std::string(OrdinaryText(labels_[old]));
  }
  // Ends the running interval and the record. The index is not told: Oldest drops the line once it
  // reaches the front of its chain.
  void Close(LineRef e) {
    labels_[e] += "-" + End() + "]";
    closed_[e] = 1;
  }
  bool IsOpen(LineRef e) const { return !closed_[e]; }

  // A value token: consumed when it is a real number; otherwise it stays for the label.
  bool ReadValue(double& value) {
    const int save = pos_;
    const std::string tok = ScanQuotedSignedToken(line_, pos_);
    // Lets the caller tell a missing value from a word that is not a number; both return false.
    nothingFollowed_ = tok.empty();
    double x = 0;
    if (!tok.empty() && TryTextToReal(tok, x)) {
      value = x;
      return true;
    }
    pos_ = save;
    return false;
  }

  // The line the walk around v from its newest line finds first: the newest line itself when it fits,
  // else the oldest open line of the key.
  LineRef FindOpen(int v, int w, int r, bool edge) {
    if (const LineRef newest = net_.vl[size_t(v)]) {
      const Line& L = net_.line(newest);
      if (L.nnum == r && L.edge == edge && IsOpen(newest)) {
        int t = L.i, h = L.j;
        if (!edge) GetArcEnds(L, t, h);
        // An edge matches in either order of v and w, which relies on the smaller end being stored
        // in L.i.
        const bool fits = edge ? (t == std::min(v, w) && h == std::max(v, w)) : (t == v && h == w);
        if (fits) return newest;
      }
    }
    return index_.Oldest(OpenLineIndex::KeyOf(v, w, r, edge), [this](LineRef e) { return IsOpen(e); });
  }

  bool NewLine(int from, int to, int r, double value, bool edge, std::string label) {
    // Memory is checked once per 65536 lines, just before the count reaches a multiple of that, to
    // keep the cost per line low.
    if ((net_.LineCount() & 0xFFFF) == 0xFFFF &&
        !FitsInMemory(p_, uint64_t(net_.LineCount() + 1) * kBytesPerReadLine +
                              uint64_t(net_.dimen) * kBytesPerVertex))
      return false;
    const LineRef e = AddLine(net_, from, to, 1, r, value, edge);
    if (labels_.size() <= e) {
      labels_.resize(size_t(e) + 1);
      closed_.resize(size_t(e) + 1, 0);
    }
    labels_[e] = std::move(label);
    // Without this entry a line could no longer be found once a newer one is attached to its
    // vertex.
    index_.Add(OpenLineIndex::KeyOf(from, to, r, edge), e);
    return true;
  }

  // The optional coordinates and the description of an AV or CV line, from the scan position.
  void SetVertexFromEventLine(int v, double defaultZ) {
    Vertex& rec = *net_.vd[size_t(v)];
    // k looks past the blanks without moving pos_. Unless a digit comes first, no coordinates are
    // read and the whole rest becomes the description.
    int k = pos_;
    while (k <= int(line_.size()) && line_[size_t(k - 1)] == ' ') ++k;
    if (k <= int(line_.size()) && line_[size_t(k - 1)] >= '0' && line_[size_t(k - 1)] <= '9') {
      double x = 0, y = 0, z = defaultZ;
      TryTextToReal(ScanQuotedSignedToken(line_, pos_), x);
      TryTextToReal(ScanQuotedSignedToken(line_, pos_), y);
      const int save = pos_;
      if (!TryTextToReal(ScanQuotedSignedToken(line_, pos_), z)) {
        z = defaultZ;
        // A third word that is not a number already belongs to the description, so the scan goes
        // back to it.
        pos_ = save;
      }
      rec.x = x;
      rec.y = y;
      rec.z = z;
      rec.koord.reset();
    }
    // Assigned rather than appended, so another AV of the same vertex starts its record afresh.
    desc_[size_t(v)] = Rest() + " [" + Start();
    hasRecord_[size_t(v)] = 1;
  }

  bool AddVertex() {
    // The number is used directly and not through Instance, since AV may name a vertex that CV
    // creates.
    const int i = ReadInt();
    std::string label = ScanQuotedToken(line_, pos_);
    net_.vd[size_t(i)]->id = utf8_ ? std::move(label) : UnescapeLabel(label);
    SetVertexFromEventLine(i, 0.5);
    return true;
  }

  // Replaces the current instance u of vertex k by a new vertex m. The record of u ends, its
  // visible lines are closed and continued at m by copies, and its hidden lines are closed without
  // one.
  bool NewInstance() {
    const int k = ReadInt();
    // nextInstance_ stays within the network because CheckEvents counted every CV line into N.
    const int u = Instance(k), m = nextInstance_++;
    Vertex& rec = *net_.vd[size_t(m)];
    const Vertex& at = *net_.vd[size_t(u)];
    rec.id = net_.vd[size_t(k)]->id;
    rec.x = at.x;
    rec.y = at.y;
    rec.z = at.z;
    rec.koord.reset();
    SetVertexFromEventLine(m, at.z);
    // A vertex that is hidden already has its end written and must not get a second.
    if (hasRecord_[size_t(u)] && LastRecordMark(desc_[size_t(u)], false) != '-') desc_[size_t(u)] += "-" + End();
    const LineRef start = net_.vl[size_t(u)];
    for (LineRef e = FirstLineAt(net_, start, u, DirAll); e; e = NextLineAt(net_, start, e, u, DirAll)) {
      const char mark = LastRecordMark(labels_[e], true);
      if (mark == '-') {
        labels_[e] += "]";
        closed_[e] = 1;
      } else if (mark != ']') {
        const std::string label = std::string(OrdinaryText(labels_[e])) + " [" + Start();
        Close(e);
        // L is a copy because its fields are still needed after NewLine has added to the network.
        const Line L = net_.line(e);
        int t = 0, h = 0;
        GetArcEnds(L, t, h);
        // Both ends are tested separately, so a loop at u becomes a loop at m.
        if (t == u) t = m;
        if (h == u) h = m;
        if (!NewLine(t, h, L.nnum, L.val, L.edge, label)) return false;
        net_.line(net_.l).k = L.k;
      }
    }
    // From here on events naming k reach m. With five declared vertices the first "CV 2" sends
    // vertex 2 to 6.
    inst_[size_t(k)] = m;
    return true;
  }

  Core& p_;
  Network& net_;
  bool utf8_;
  // Events before the first TI or TE line count as happening at time 1.
  int T_ = 1, M_ = 0, r_ = 1, nextInstance_ = 0;
  // A view of the caller's line, valid while Apply runs.
  std::string_view line_;
  int pos_ = 1;
  bool nothingFollowed_ = false;
  // By declared vertex number: the vertex that now stands for it.
  std::vector<int> inst_;
  std::vector<std::string> desc_;
  std::vector<uint8_t> hasRecord_;
  std::vector<std::string> labels_;  // by line reference, while the file is read
  std::vector<uint8_t> closed_;      // the label ends with "]"
  OpenLineIndex index_;
};

// The check pass over the whole file: the header, the number of instances and every vertex number in
// range. Empty on success, else the message to show.
std::string CheckEvents(netfile::LineSource& src, int& n, int& N, uint64_t& adds) {
  bool header = false;
  int64_t instances = 0;
  int maxAdded = 0;  // the largest vertex an AV line names beyond the declared ones
  int64_t T = 1, M = 0;  // the current time and mode, as the event pass keeps them
  std::string maxAddedLine;
  std::string_view line;
  while (src.Next(line)) {
    if (IsHeader(line)) {
      int pos = 10;
      const int value = TextToIntAlt(ScanRangeToken(line, pos));
      // The events are read against one number of vertices: a later *Vertices line must repeat it.
      if (value < 0 || (header && value != n)) return "Error in line: " + std::string(line);
      n = value;
      header = true;
      continue;
    }
    const std::string_view code = CodeOf(line);
    if (code.empty()) continue;
    if (!header) return "Time events before the *Vertices line: " + std::string(line);
    if (code == "TI" || code == "TE") {
      int at = 4;
      if (line.size() >= 3 && line[2] == ':') ScanRangeToken(line, at);
      T = TextToIntAlt(ScanRangeToken(line, at));
      M = code == "TE" ? 1 : 0;
      continue;
    }
    // What an event begins is present from T + M, what it ends last at T + M - 1: both must be times.
    const bool onlyEnds = code[0] == 'H' || code == "DV" || code == "DE" || code == "DA" || code == "DP";
    const bool onlyBegins = code[0] == 'A' || code[0] == 'S';
    // Computed in 64 bits, so a TE at the largest int is recognised as out of range instead of
    // overflowing.
    if ((!onlyEnds && T + M > INT_MAX) || (!onlyBegins && T + M - 1 < INT_MIN))
      return "Time out of range in line: " + std::string(line);
    // AV and CV add no line here; the lines that CV copies depend on the state of the network and
    // are not counted.
    if (code == "AP" || code == "EP") adds += 2;
    else if (code[0] == 'A' || code[0] == 'C' || code == "PE") adds += code[1] != 'V';
    int pos = 4;
    if (line.size() >= 3 && line[2] == ':') ScanRangeToken(line, pos);
    const int first = TextToIntAlt(ScanRangeToken(line, pos));
    const bool vertexOnly = code[1] == 'V';
    const int second = vertexOnly ? 1 : TextToIntAlt(ScanRangeToken(line, pos));
    if (code == "CV" && ++instances > int64_t(INT_MAX) - n) return "Too many vertices in line: " + std::string(line);
    // AV names the vertex itself, which may be an instance made by CV; every other event a declared one.
    if (code == "AV") {
      if (first < 1) return "Vertex number out of range in line: " + std::string(line);
      // Whether this vertex exists is known only after all CV lines are counted, so the largest
      // number is kept with its line. With n = 5, "AV 7" needs at least two CV lines anywhere in
      // the file.
      if (first > n && first > maxAdded) {
        maxAdded = first;
        maxAddedLine = line;
      }
    } else if (first < 1 || first > n || second < 1 || second > n) {
      return "Vertex number out of range in line: " + std::string(line);
    }
  }
  if (!header) return "Time events file without *Vertices line!";
  N = int(n + instances);
  if (maxAdded > N) return "Vertex number out of range in line: " + maxAddedLine;
  return {};
}

}  // namespace

bool ReadTimeEventsFile(Core& p, const std::string& name) {
  BeginReport(p, "Reading time events network");
  std::string file = name;
  const size_t len = file.size();
  bool dotted = false;
  for (size_t back = 2; back <= 4; ++back)
    if (len >= back && file[len - back] == '.') dotted = true;
  if (!dotted) file += ".tim";
  bool ok = true;
  netfile::LineSource src;
  if (!src.OpenMarked(file)) {
    FailWithMessage(p, "Cannot open file " + file, ok);
    return false;
  }
  const bool utf8 = src.Utf8();
  const double start = p.clock.Now();
  int n = 0, N = 0;
  uint64_t adds = 0;
  {
    std::string message = CheckEvents(src, n, N, adds);
    // Checked before the network is created, so a failure up to here leaves the lists of the
    // program untouched.
    if (message.empty() && !FitsInMemory(p, uint64_t(N) * (kBytesPerVertex + 48))) message = kNotEnoughMemory;
    if (!message.empty()) {
      FailWithMessage(p, message, ok);
      return false;
    }
  }
  // The second pass needs the file from its start; where rewinding fails it is opened again with
  // the encoding already found.
  if (!src.Rewind()) {
    src.Close();
    if (!src.Open(file, utf8)) {
      FailWithMessage(p, "Cannot open file " + file, ok);
      return false;
    }
  }
  // Remembered so that it can become current again if the new network has to be given up.
  Network* const previous = p.nets.CurrentNetwork;
  NewCurrentNetwork(p.nets, N, 0);
  Network* net = p.nets.CurrentNetwork;
  bool fits = true;
  uint64_t count = 0;
  {
    TimeEventsReader reader(p, *net, n, utf8);
    reader.Expect(adds);
    std::string_view line;
    while (src.Next(line)) {
      ++count;
      if (count % 3000 == 0)
        ReportLine(p, "    " + IntToTextWidth(int64_t(count), 10) + " lines read ...  Time spent:  " +
                          MinutesSeconds(p.clock.Now() - start));
      if (!reader.Apply(line)) {
        fits = false;
        break;
      }
    }
    if (fits) reader.Finish();
  }
  src.Close();
  if (!fits) {
    DisposeNetwork(p.nets, net, true);
    p.nets.CurrentNetwork = previous;
    FailWithMessage(p, kNotEnoughMemory, ok);
    return false;
  }
  const std::string number = IntToText(net->oznaka_tabele);
  net->vsebina = number + ". " + name + " (" + IntToText(N) + ")";
  AppendToLog(p, "N " + number + " RDTIM \"" + (p.state.MacroRecording ? std::string("?") : name) + "\" (" +
                     IntToText(N) + ")");
  ReportLine(p, "Finished reading input file.  Time spent:  " + MinutesSeconds(p.clock.Now() - start));
  ReportLine(p, IntToText(int64_t(count)) + " lines read.");
  EndReport(p);
  return true;
}

bool AskReadTimeEventsFile(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector) {
  dialog.fileName.clear();
  dialog.filter = "Tulvo time events (*.tim)|*.tim";
  dialog.initialDir = p.state.NetDir;
  if (!p.dialogs.OpenFile(dialog)) return false;
  const bool ok = ReadTimeEventsFile(p, dialog.fileName);
  if (ok) AddTitleToSelector(selector, p.nets.CurrentNetwork->vsebina);
  // The directory is kept even when reading failed, but not when the dialog was cancelled.
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
  return ok;
}

// ---------------------------------------------------------------- writer

namespace {

// One event to write: at time point t, in phase 0 (begin, under TI) or 1 (end, under TE), of entity
// `what` (vertices 0..n-1, then the lines in list order), `first` when it is the record's first interval.
struct TimeEvent {
  // Begin events get even numbers and end events odd ones, so at time 4 the begin (8) sorts before
  // the end (9) and an interval 4-4 comes out in the right order.
  uint64_t when;  // t * 2 + phase, t >= 1
  uint32_t what;
  uint32_t first;
};

// Gives one event per distinct start and one per distinct end, however often a list repeats them.
// Points below 1 and open ends produce none.
void CollectEvents(const RangeList& list, uint32_t what, std::vector<TimeEvent>& out) {
  if (list.empty()) return;
  // The first listed interval adds the entity; later ones with another start show it again.
  const int firstLow = list[0].low;
  auto begin = [&](int low) {
    if (low >= 1) out.push_back({uint64_t(low) * 2, what, uint32_t(low == firstLow)});
  };
  auto end = [&](int high) {
    if (high != kOpenRangeEnd && high >= 1) out.push_back({uint64_t(high) * 2 + 1, what, 0});
  };
  // Short lists are compared pair by pair, which avoids allocating; longer ones are sorted and
  // stripped of duplicates below.
  if (list.size() <= 16) {
    for (size_t k = 0; k < list.size(); ++k) {
      bool seenLow = false, seenHigh = false;
      for (size_t q = 0; q < k; ++q) {
        seenLow = seenLow || list[q].low == list[k].low;
        seenHigh = seenHigh || list[q].high == list[k].high;
      }
      if (!seenLow) begin(list[k].low);
      if (!seenHigh) end(list[k].high);
    }
    return;
  }
  std::vector<int> lows, highs;
  for (const RangeItem& r : list) {
    lows.push_back(r.low);
    highs.push_back(r.high);
  }
  for (std::vector<int>* v : {&lows, &highs}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  for (int low : lows) begin(low);
  for (int high : highs) end(high);
}

void AppendFixed4(std::string& out, double x, int width) { out += RealToText(x, width, 4); }

}  // namespace

bool WriteTimeEventsFile(Core& p, const std::string& name) {
  std::string file = name;
  if (file.size() < 4 || file[file.size() - 4] != '.') file += ".tim";
  Network* netp = p.nets.CurrentNetwork;
  if (netp == nullptr) return false;
  const Network& net = *netp;
  if (!CreateObjectFileForWriting(p, file, "Saving time network ---    " + file)) return false;
  const int n = net.dimen;
  WriteOutputLine(p, "*Vertices " + IntToText(n));
  WriteOutputLine(p, "*Events");

  std::vector<TimeEvent> events;
  std::vector<LineRef> lineRefs;
  {
    const TimeList vertices = BuildVertexTimeLists(net);
    for (int v = 1; v <= n; ++v) CollectEvents(vertices[size_t(v)], uint32_t(v - 1), events);
  }
  {
    const TimeList lines = BuildLineTimeLists(net);
    lineRefs.reserve(lines.size());
    // Visits the lines in the order BuildLineTimeLists used, so lines[k] belongs to lineRefs[k]
    // and to entity n + k.
    ForEachLine(net, [&](LineRef e, const Line&) { lineRefs.push_back(e); });
    for (size_t k = 0; k < lines.size(); ++k) CollectEvents(lines[k], uint32_t(size_t(n) + k), events);
  }
  // At the same moment vertices precede lines, so a vertex is added before the lines that need it.
  // An entity has at most one event per moment and phase, so there are no ties.
  std::sort(events.begin(), events.end(), [](const TimeEvent& a, const TimeEvent& b) {
    return a.when != b.when ? a.when < b.when : a.what < b.what;
  });

  const bool utf8 = p.FileIsUtf8;
  std::string out;
  // No event has moment 0, so the first one is sure to write its TI or TE line.
  uint64_t header = 0;
  for (const TimeEvent& ev : events) {
    const int64_t t = int64_t(ev.when / 2);
    const bool begin = ev.when % 2 == 0;
    if (ev.when != header) {
      header = ev.when;
      WriteOutputLine(p, (begin ? "TI " : "TE ") + Int64ToText(t));
    }
    out.clear();
    if (ev.what < uint32_t(n)) {
      const int v = int(ev.what) + 1;
      if (!begin) {
        // Ends are written as hiding, not deleting, so that a later interval can show the vertex
        // again; on reading, Finish closes the record.
        out = "HV " + IntToText(v);
      } else if (ev.first) {
        const Vertex& rec = *net.vd[size_t(v)];
        out = "AV " + IntToText(v) + " \"" + (utf8 ? rec.id : EscapeLabel(rec.id)) + "\" ";
        AppendFixed4(out, rec.x, 10);
        AppendFixed4(out, rec.y, 10);
        AppendFixed4(out, rec.z, 10);
        if (rec.opis) out += OrdinaryText(rec.opis->text);
      } else {
        out = "SV " + IntToText(v);
      }
    } else {
      const LineRef e = lineRefs[ev.what - uint32_t(n)];
      const Line& L = net.line(e);
      int a = L.i, b = L.j;
      if (!L.edge) GetArcEnds(L, a, b);
      // Relation 1 is left out because the reader assumes it when no ":" follows the code.
      const std::string rel = L.nnum == 1 ? " " : ":" + IntToText(L.nnum) + " ";
      const char kind = L.edge ? 'E' : 'A';
      const std::string ends = IntToText(a) + " " + IntToText(b);
      if (!begin) {
        out = std::string("H") + kind + rel + ends;
      } else if (ev.first) {
        out = std::string("A") + kind + rel + ends + " " + RealToText(L.val, 0, 4);
        const std::string_view text = OrdinaryText(net.LineLabel(e));
        out += utf8 ? std::string(text) : EscapeLabel(text);
      } else {
        out = std::string("S") + kind + rel + ends;
      }
    }
    WriteOutputLine(p, out);
  }
  if (!CloseObjectFile(p)) {
    bool ok = true;
    FailWithMessage(p, "It is not possible to write to file " + file, ok);
    return false;
  }
  AppendToLog(p, "N " + IntToText(net.oznaka_tabele) + " WTIM \"" + file + "\" (" + IntToText(n) + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
