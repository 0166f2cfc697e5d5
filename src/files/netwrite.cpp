#include "files/netwrite.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "files/nettokens.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/netformats.h"
#include "run/program.h"
#include "run/sessionlog.h"
#include "toolkit/parallel.h"

namespace tulvo {

using namespace netfile;

namespace {
NetWriteTuning writeTuning;
}

const NetWriteTuning& WriteTuning() { return writeTuning; }
ScopedWriteTuning::ScopedWriteTuning(NetWriteTuning t) : saved_(writeTuning) { writeTuning = t; }
ScopedWriteTuning::~ScopedWriteTuning() { writeTuning = saved_; }

namespace {

const char* CodeExtension(int code) {
  switch (code) {
    case 0: case 1: case 3: return ".net";
    case 2: return ".vgr";
    case 4: case 5: return ".mat";
    case 6: return ".bs";
    case 7: return ".dat";
    case 8: case 9: return ".xml";
    case 10: return ".ged";
    default: return "";
  }
}

const NetworkBodyWriter* ForeignWriter(const Program& p, int code) {
  const NetworkFormatWriters& w = p.NetFormats.writers;
  switch (code) {
    case 2: return &w.vega;
    case 6: return &w.ballAndStick;
    case 7: return &w.ucinetDlHeader;
    case 8: return &w.graphmlMinimal;
    case 9: return &w.graphmlComplete;
    case 10: return &w.oreGedcom;
    default: return nullptr;
  }
}

int DecimalDigits(int n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

// A line value: in integer form when its fraction is below 1e-7, else with 7 decimals.
void AppendLineValue(std::string& out, double v) {
  double a = std::fabs(v);
  double whole = std::trunc(a);
  if (a - whole < 1e-7 && a < 1e15) {  // the integer form: the fraction rounds away
    int64_t k = int64_t(whole);
    AppendInt(out, v < 0 && k != 0 ? -k : k, 0);
    return;
  }
  AppendFixed(out, v, 0, a - whole < 1e-7 ? 0 : 7);
}

class Writer {
 public:
  Writer(Program& p, const Network& net, NetworkWriteState& ws) : p_(p), net_(net), ws_(ws) {}

  void VertexSection() {
    const int n = net_.dimen;
    const int W = ws_.width;
    out_ = "*Vertices ";
    AppendInt(out_, n, W - 1);
    if (ws_.rows > 0) {
      out_ += ' ';
      AppendInt(out_, ws_.rows, W - 1);
    }
    Line();
    if (!p_.nets.StandardEdition || !p_.state.SaveVertexLabels) return;
    const bool minimal = ws_.code == 3;
    const bool coordinates = !minimal && p_.Form9->CheckBox12.Checked();
    const bool complete = p_.Form9->CheckBox17.Checked();
    Formatted(size_t(n), std::max<size_t>(1, WriteTuning().chunk / 4), [&](size_t k, std::string& out) {
      const int i = int(k) + 1;
      const Vertex* v = net_.HasVertexData() ? net_.vd[size_t(i)].get() : nullptr;
      const Vertex* previous = i > 1 && net_.HasVertexData() ? net_.vd[size_t(i) - 1].get() : nullptr;
      VertexLine(out, i, v, previous, minimal, coordinates, complete);
    });
  }

  // One vertex line, ended.
  void VertexLine(std::string& out, int i, const Vertex* v, const Vertex* previous, bool minimal, bool coordinates,
                  bool complete) const {
    const int W = ws_.width;
    if (v == nullptr) {
      if (minimal) {
        AppendInt(out, i, W);
        out += ' ';
        AppendInt(out, i, W);
      } else {
        AppendInt(out, i, 7);
        AppendInt(out, i, 7);
        out += " 0.0 0.0 ";
      }
      out += "\r\n";
      return;
    }
    if (W <= 24 && v->id.size() <= 64 && PlainLabel(v->id)) {
      // The common line put together first: the number, the label as it is between double quotes, and
      // the coordinates that are written exactly.
      char buf[256];
      char* p = PutInt(buf, i, W);
      *p++ = ' ';
      *p++ = '"';
      std::memcpy(p, v->id.data(), v->id.size());
      p += v->id.size();
      *p++ = '"';
      if (coordinates) {
        for (size_t len = v->id.size(); len < 35; ++len) *p++ = ' ';
        for (double x : {v->x, v->y, v->z})
          if (!PutExactFixed(p, x, 10, 4)) {
            out.append(buf, size_t(p - buf));
            p = buf;
            AppendFixed(out, x, 10, 4);
          }
        out.append(buf, size_t(p - buf));
        if (v->koord)
          for (double x : *v->koord) AppendFixed(out, x, 10, 4);
        if (v->opis && (i == 1 || complete || DescriptionDiffers(*v, previous))) out += v->opis->text;
        out += "\r\n";
        return;
      }
      *p++ = '\r';
      *p++ = '\n';
      out.append(buf, size_t(p - buf));
      return;
    }
    AppendInt(out, i, W);
    out += ' ';
    size_t len;
    if (PlainLabel(v->id)) {  // written as it is, between double quotes
      out += '"';
      out += v->id;
      out += '"';
      len = v->id.size();
    } else {
      std::string label = OutLabel(p_, v->id);
      out += QuoteLabel(label);
      len = coordinates ? Utf16Length(label) : 0;
    }
    if (coordinates) {
      if (len < 35) out.append(35 - len, ' ');
      AppendFixed(out, v->x, 10, 4);
      AppendFixed(out, v->y, 10, 4);
      AppendFixed(out, v->z, 10, 4);
      if (v->koord)
        for (double x : *v->koord) AppendFixed(out, x, 10, 4);
      if (v->opis && (i == 1 || complete || DescriptionDiffers(*v, previous))) out += v->opis->text;
    }
    out += "\r\n";
  }

  // count lines formatted by format(k, out) for k = 0 .. count - 1, in that order, with the saving
  // progress line as they go. Many lines are formatted in chunks of `chunk` lines on several threads,
  // which take the next chunk as they come free, while this thread writes the chunks in order; a chunk's
  // buffer is used again for the chunk some places further on once it was written.
  template <class F>
  void Formatted(size_t count, size_t chunk, F&& format) {
    const NetWriteTuning& tuning = WriteTuning();
    const int threads = count >= tuning.minItems ? tk::ThreadCount() : 1;
    if (threads <= 1) {
      for (size_t k = 0; k < count; ++k) {
        Tick();
        format(k, block_);
        if (block_.size() >= kBlock) FlushBlock();
      }
      return;
    }
    FlushBlock();
    chunk = std::max<size_t>(chunk, 1);
    const size_t chunks = (count + chunk - 1) / chunk;
    const size_t slots = std::min(chunks, size_t(2) * size_t(threads));
    if (buffers_.size() < slots) buffers_.resize(slots);
    std::mutex m;
    std::condition_variable cv;
    size_t written = 0;  // chunks written so far
    bool stop = false;   // a thread failed: the others end
    std::atomic<size_t> next{0}, largest{0};
    for (size_t s = 0; s < slots; ++s) buffers_[s].ready = 0;
    auto fail = [&] {
      {
        std::lock_guard<std::mutex> lock(m);
        stop = true;
      }
      cv.notify_all();
    };
    tk::RunTasks(threads + 1, [&](int t) {
      try {
        if (t == 0) {
          for (size_t k = 0; k < chunks; ++k) {
            Slot& slot = buffers_[k % slots];
            {
              std::unique_lock<std::mutex> lock(m);
              cv.wait(lock, [&] { return stop || slot.ready == k + 1; });
              if (stop) return;
            }
            WriteOutputText(p_, slot.text);
            ticks_ += uint32_t(std::min(chunk, count - k * chunk));
            SavingProgressCheck(p_, ws_);
            {
              std::lock_guard<std::mutex> lock(m);
              written = k + 1;
            }
            cv.notify_all();
          }
          return;
        }
        for (;;) {
          const size_t k = next.fetch_add(1, std::memory_order_relaxed);
          if (k >= chunks) return;
          Slot& slot = buffers_[k % slots];
          {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return stop || written + slots > k; });
            if (stop) return;
          }
          std::string& out = slot.text;
          out.clear();
          // Room for the largest chunk so far and some more, so that the text is not moved as it grows.
          const size_t want = std::max(largest.load(std::memory_order_relaxed), chunk * 24);
          if (out.capacity() < want) out.reserve(want + want / 4);
          const size_t hi = std::min(count, (k + 1) * chunk);
          for (size_t x = k * chunk; x < hi; ++x) format(x, out);
          for (size_t seen = largest.load(std::memory_order_relaxed);
               out.size() > seen && !largest.compare_exchange_weak(seen, out.size(), std::memory_order_relaxed);) {
          }
          {
            std::lock_guard<std::mutex> lock(m);
            slot.ready = k + 1;
          }
          cv.notify_all();
        }
      } catch (...) {
        fail();
        throw;
      }
    });
  }

  // Codes 0: *Arcs and *Edges; 1 and 3: *Arcslist and *Edgeslist.
  void LineSections(bool lists) {
    bool oneKindInPoolOrder = false;
    CollectRelations(lists ? nullptr : &oneKindInPoolOrder);
    if (lists) {
      Buckets(true);
      for (int kind = 0; kind < 2; ++kind)
        for (size_t r = 0; r < relations_.size(); ++r) EmitList(buckets_[2 * r + kind], kind == 1, relations_[r]);
      return;
    }
    if (relations_.size() == 1) {
      // One relation: the lines in the order of the list of all lines, the arcs and then the edges.
      if (oneKindInPoolOrder) {
        // The list of all lines is the pool in order (as a read leaves it) and holds one kind.
        const bool edges = net_.line(1).edge;
        Keyword(edges ? "*Edges" : "*Arcs", relations_[0]);
        Formatted(net_.LineCount(), WriteTuning().chunk, [&](size_t at, std::string& out) { PairLine(out, LineRef(at + 1)); });
        return;
      }
      std::vector<LineRef> kinds[2];
      LineRef first = net_.line(net_.l).nextl;
      LineRef e = first;
      do {
        const tulvo::Line& L = net_.line(e);
        kinds[L.edge ? 1 : 0].push_back(e);
        e = L.nextl;
      } while (e != first);
      for (int k = 0; k < 2; ++k) {
        const std::vector<LineRef>& kind = kinds[k];
        if (kind.empty()) continue;
        Keyword(k == 1 ? "*Edges" : "*Arcs", relations_[0]);
        Formatted(kind.size(), WriteTuning().chunk, [&](size_t at, std::string& out) { PairLine(out, kind[at]); });
      }
      return;
    }
    Buckets(false);
    for (int kind = 0; kind < 2; ++kind)
      for (size_t r = 0; r < relations_.size(); ++r) {
        const std::vector<LineRef>& b = buckets_[2 * r + kind];
        if (b.empty()) continue;
        Keyword(kind == 1 ? "*Edges" : "*Arcs", relations_[r]);
        Formatted(b.size(), WriteTuning().chunk, [&](size_t at, std::string& out) { PairLine(out, b[at]); });
      }
  }

  // Codes 4, 5 and the matrices of 7: one matrix per relation of the whole range.
  void Matrices(bool binary, bool keywords) {
    const int m = ws_.rows, n = net_.dimen;
    const int rows = m > 0 ? m : n;
    std::vector<double> entry(size_t(n - m) + 1);
    for (int r : ws_.relations) {
      if (keywords) Keyword("*Matrix", r);
      for (int i = 1; i <= rows; ++i) {
        std::fill(entry.begin(), entry.end(), 0.0);
        LineRef tail = net_.vl[size_t(i)];
        if (tail) {
          LineRef first = NextAt(net_, tail, i);
          LineRef e = first;
          do {
            const tulvo::Line& L = net_.line(e);
            if (L.nnum == r && (L.edge || (L.i == i ? L.smer : !L.smer) || L.i == L.j))
              entry[size_t(OtherLineEnd(L, i) - m)] = L.val;
            e = NextAt(net_, e, i);
          } while (e != first);
        }
        for (int c = 1; c <= n - m; ++c) {
          if (binary) out_ += entry[size_t(c)] == 0 ? "0 " : "1 ";
          else AppendFixed(out_, entry[size_t(c)], 15, 3);
        }
        Line();
      }
    }
  }

 private:
  // Ends the line being built; finished lines are handed to the output in blocks.
  void Line() {
    block_ += out_;
    block_ += "\r\n";
    out_.clear();
    if (block_.size() >= kBlock) FlushBlock();
  }

 public:
  void FlushBlock() {
    if (block_.empty()) return;
    WriteOutputText(p_, block_);
    block_.clear();
  }

 private:

  void Tick() {
    if ((++ticks_ & 1023) == 0) SavingProgressCheck(p_, ws_);
  }

  void Keyword(const char* word, int r) {
    FlushBlock();
    WriteOutputText(p_, word);
    WriteRelationSuffix(p_, net_, r);
  }

  static bool DescriptionDiffers(const Vertex& v, const Vertex* previous) {
    if (previous == nullptr || !previous->opis) return true;
    return previous->opis.get() != v.opis.get() && previous->opis->text != v.opis->text;
  }

  // A label that the file takes as it is: ASCII without a quote, an ampersand or a line break.
  static bool PlainLabel(const std::string& s) {
    for (char ch : s) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c >= 0x80 || c == '"' || c == '\'' || c == '&' || c == '\n' || c == '\r') return false;
    }
    return true;
  }

  // A number at p, right-aligned in `width` columns (at most 24); returns the end.
  static char* PutInt(char* p, int64_t value, int width) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const int len = int(end - digits);
    for (int k = len; k < width; ++k) *p++ = ' ';
    std::memcpy(p, digits, size_t(len));
    return p + len;
  }

  // One line of a line section, ended.
  void PairLine(std::string& out, LineRef e) const {
    const tulvo::Line& L = net_.line(e);
    int a = L.i, b = L.j;
    if (!L.edge && !L.smer) std::swap(a, b);  // an arc tail first
    const int N = net_.dimen <= 10000 ? std::min(ws_.width, 24) : 0;
    const bool labelled = L.opis && p_.nets.StandardEdition;
    // The two ends and a value in integer form are put together first and appended at once.
    char buf[96];
    char* p = PutInt(buf, a, N);
    *p++ = ' ';
    p = PutInt(p, b, N);
    *p++ = ' ';
    const double v = L.val, abs = std::fabs(v), whole = std::trunc(abs);
    if (abs - whole < 1e-7 && abs < 1e15) {  // as AppendLineValue writes it
      const int64_t k = int64_t(whole);
      p = PutInt(p, v < 0 && k != 0 ? -k : k, 0);
      if (!labelled) {
        *p++ = ' ';
        *p++ = '\r';
        *p++ = '\n';
        out.append(buf, size_t(p - buf));
        return;
      }
      out.append(buf, size_t(p - buf));
    } else {
      out.append(buf, size_t(p - buf));
      AppendLineValue(out, v);
    }
    if (labelled) {
      // The label as the reader stored it: the rest of the line after the value, which begins with the
      // blank or tab that ended the value; a label that does not begin so is written whole after a blank.
      const std::string& label = net_.LineLabel(e);
      if (!label.empty() && (label[0] == ' ' || label[0] == '\t')) out += OutLabel(p_, label);
      else out += ' ' + OutLabel(p_, label);
    } else {
      out += ' ';
    }
    out += "\r\n";
  }

  // The relations of the lines, ascending. With oneKind: whether the list of all lines is the pool in
  // order, without free slots, and all lines are arcs or all are edges; found in the same pass over the
  // pool (by several threads when there are) for a large network (a small one takes the general way and
  // says no).
  void CollectRelations(bool* oneKind) {
    relations_.clear();
    if (oneKind) *oneKind = false;
    const size_t slots = net_.PoolSize();
    if (slots >= WriteTuning().minItems) {
      // The relations are a set: the line records in any order give it, a free slot (no ends) none.
      const int threads = std::max(1, tk::ThreadCount());
      const bool inOrder = oneKind && net_.LineCount() + 1 == slots && net_.l == slots - 1 &&
                           net_.line(net_.l).nextl == 1;
      const bool edges = net_.line(1).edge;
      std::vector<std::vector<int>> seen(static_cast<size_t>(threads));
      std::vector<uint8_t> ok(static_cast<size_t>(threads), inOrder ? 1 : 0);
      tk::RunTasks(threads, [&](int t) {
        std::vector<int> mine;
        bool same = inOrder;
        const size_t lo = 1 + tk::PartBegin(slots - 1, threads, t), hi = 1 + tk::PartBegin(slots - 1, threads, t + 1);
        for (size_t e = lo; e < hi; ++e) {
          const tulvo::Line& L = net_.line(LineRef(e));
          if (L.i != 0 && (mine.empty() || mine.back() != L.nnum)) mine.push_back(L.nnum);
          if (same && (L.edge != edges || (e + 1 < slots && L.nextl != e + 1))) same = false;
        }
        std::sort(mine.begin(), mine.end());
        mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
        seen[size_t(t)] = std::move(mine);
        ok[size_t(t)] = same ? 1 : 0;
      });
      for (const std::vector<int>& m : seen) relations_.insert(relations_.end(), m.begin(), m.end());
      std::sort(relations_.begin(), relations_.end());
      relations_.erase(std::unique(relations_.begin(), relations_.end()), relations_.end());
      if (oneKind) *oneKind = inOrder && std::all_of(ok.begin(), ok.end(), [](uint8_t x) { return x != 0; });
      return;
    }
    std::vector<int> all;
    LineRef first = net_.line(net_.l).nextl;
    LineRef e = first;
    int last = 0;
    bool any = false;
    do {
      const tulvo::Line& L = net_.line(e);
      if (!any || L.nnum != last) {
        all.push_back(L.nnum);
        last = L.nnum;
        any = true;
      }
      e = L.nextl;
    } while (e != first);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    relations_ = std::move(all);
  }

  // The lines of every relation and kind (arcs 2r, edges 2r+1) in the order they are written: for
  // lists vertex by vertex, each vertex's lines from the oldest; else in the order of the list of all
  // lines.
  void Buckets(bool lists) {
    std::unordered_map<int, size_t> index;
    for (size_t r = 0; r < relations_.size(); ++r) index[relations_[r]] = r;
    buckets_.assign(2 * relations_.size(), {});
    size_t lastIndex = 0;
    int lastRelation = relations_.front();
    auto slot = [&](int relation) {
      if (relation != lastRelation) {
        lastRelation = relation;
        lastIndex = index[relation];
      }
      return lastIndex;
    };
    if (!lists) {
      LineRef first = net_.line(net_.l).nextl;
      LineRef e = first;
      do {
        const tulvo::Line& L = net_.line(e);
        buckets_[2 * slot(L.nnum) + (L.edge ? 1 : 0)].push_back(e);
        e = L.nextl;
      } while (e != first);
      return;
    }
    for (int i = 1; i <= net_.dimen; ++i) {
      Tick();
      LineRef tail = net_.vl[size_t(i)];
      if (!tail) continue;
      LineRef first = NextAt(net_, tail, i);
      LineRef e = first;
      do {
        const tulvo::Line& L = net_.line(e);
        bool match = L.edge ? OtherLineEnd(L, i) >= i : (L.i == i ? L.smer : !L.smer) || L.i == L.j;
        if (match) buckets_[2 * slot(L.nnum) + (L.edge ? 1 : 0)].push_back(e);
        e = NextAt(net_, e, i);
      } while (e != first);
    }
  }

  // One *Arcslist or *Edgeslist section from its bucket: the lines of one vertex stand together.
  void EmitList(const std::vector<LineRef>& bucket, bool edges, int relation) {
    if (bucket.empty()) return;
    Keyword(edges ? "*Edgeslist" : "*Arcslist", relation);
    const int w = ws_.width - 1;
    int current = 0;
    bool started = false;
    for (LineRef e : bucket) {
      Tick();
      const tulvo::Line& L = net_.line(e);
      int from, to;
      if (edges) {
        from = L.i;
        to = L.j;
      } else {
        GetArcEnds(L, from, to);
      }
      if (from != current) {
        if (started) Line();
        started = false;
        current = from;
      }
      if (!started) {
        AppendInt(out_, from, w);
        started = true;
      }
      out_ += ' ';
      AppendInt(out_, to, w);
      if (out_.size() > 240) {
        Line();
        started = false;
      }
    }
    if (started) Line();
  }

  Program& p_;
  const Network& net_;
  NetworkWriteState& ws_;
  static constexpr size_t kBlock = size_t(1) << 16;
  std::string out_, block_;
  uint32_t ticks_ = 0;
  std::vector<int> relations_;
  std::vector<std::vector<LineRef>> buckets_;
  // The buffers of the chunks formatted on several threads, each on cache lines of its own.
  struct alignas(128) Slot {
    std::string text;
    size_t ready = 0;  // 1 + the chunk the text holds, 0 while it holds none
  };
  std::vector<Slot> buffers_;
};

}  // namespace

std::string NetworkFileNameForCode(const std::string& name, int code) {
  if (HasShortExtension(name)) return name;
  return name + CodeExtension(code);
}

void WriteRelationSuffix(Program& p, const Network& net, int r) {
  std::string label = GetRelationLabel(r, net.mulnet);
  if (!label.empty()) {
    std::string raw = label.substr(1, label.size() - 2);
    label = QuoteLabel(OutLabel(p, raw));
  }
  if (r != 1 || !label.empty()) WriteOutputLine(p, " :" + IntToText(r) + " " + label);
  else WriteOutputLine(p, "");
}

void WriteExtraVertexValues(Program& p, const Vertex& v) {
  if (!v.koord) return;
  std::string out;
  for (double x : *v.koord) AppendFixed(out, x, 10, 4);
  WriteOutputText(p, out);
}

void SavingProgressCheck(Program& p, const NetworkWriteState& ws) {
  double now = p.clock.Now();
  if (now - p.LastProgressTime <= 0.00011574074074074075) return;
  ReportLine(p, " Saving... Time spent: " + FormatElapsed(now - ws.startTime));
  p.LastProgressTime = now;
}

bool WriteNetworkFile(Program& p, const Network& net, const std::string& fileName, int code, bool standalone) {
  NetworkWriteState ws;
  ws.code = code;
  ws.standalone = standalone;
  ws.fileName = standalone ? NetworkFileNameForCode(fileName, code) : fileName;

  // Codes 0 to 10 and 255 are formats; any other code (a macro line can carry one) writes nothing.
  const NetworkBodyWriter* foreign = ForeignWriter(p, code);
  if ((foreign != nullptr && !*foreign) || code < 0 || (code > 10 && code != 255)) {
    ShowWarning(p.dialogs, "I do not understand that format!");
    return false;
  }

  if (standalone) {
    p.FileIsUtf8 = p.Form9->SaveUnicode.Checked();
    if (code == 2 || code == 6 || code == 8 || code == 9 || code == 10 || code == 255) p.FileIsUtf8 = false;
    bool created = false;
    for (int attempt = 0; attempt < 1000 && !created; ++attempt) created = p.DataFile.Create(ws.fileName, p.FileIsUtf8);
    if (!created) {
      bool ok = true;
      FailWithMessage(p, "It is not possible to write to file " + ws.fileName, ok);
      return false;
    }
  } else {
    WriteOutputLine(p, "*Network " + ProjectHeadName(p, net.vsebina));
  }
  BeginReport(p, "Saving network to file   ---    " + ws.fileName);
  ws.startTime = p.clock.Now();

  ws.hasLines = net.l != NoLine;
  if (ws.hasLines && (code == 4 || code == 5 || code == 7)) {
    // One matrix per relation from the smallest to the largest there is, gaps included. Relation
    // numbers are data: a range more than 16 times wider than the relations present is mostly gaps (1
    // and 2147483647 would make two billion matrices), and then only the relations lines carry get one.
    std::vector<int>& rel = ws.relations;
    LineRef first = net.line(net.l).nextl;
    LineRef e = first;
    do {
      const Line& L = net.line(e);
      if (rel.empty() || rel.back() != L.nnum) rel.push_back(L.nnum);
      e = L.nextl;
    } while (e != first);
    std::sort(rel.begin(), rel.end());
    rel.erase(std::unique(rel.begin(), rel.end()), rel.end());
    const int64_t lo = rel.front(), hi = rel.back();
    if (hi - lo + 1 <= 16 * int64_t(rel.size())) {
      rel.clear();
      for (int64_t r = lo; r <= hi; ++r) rel.push_back(int(r));
    }
  }
  ws.rows = net.dimen2 > 0 && LinesJoinTwoModes(net) ? net.dimen2 : 0;
  ws.width = code == 3 ? 1 : p.Form9->CheckBox12.Checked() ? DecimalDigits(std::max(net.dimen, 1)) + 1 : 1;

  Writer w(p, net, ws);
  if (foreign != nullptr) {
    (*foreign)(p, net, ws);
    if (code == 7 && ws.hasLines) w.Matrices(false, false);
  } else {
    w.VertexSection();
    if (ws.hasLines) {
      if (code == 0) w.LineSections(false);
      else if (code == 1 || code == 3) w.LineSections(true);
      else if (code == 4 || code == 5) w.Matrices(code == 5, true);
    }
  }
  w.FlushBlock();

  if (standalone) {
    if (!CloseObjectFile(p)) {
      bool ok = true;
      FailWithMessage(p, "It is not possible to write to file " + ws.fileName, ok);
      return false;
    }
    AppendToLog(p, "N " + IntToText(net.oznaka_tabele) + " WN \"" + ws.fileName + "\" " + IntToText(code) + " (" +
                       IntToText(net.dimen) + ")");
  }
  EndReport(p);
  return true;
}

}  // namespace tulvo
