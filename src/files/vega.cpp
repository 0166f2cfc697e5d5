#include "files/vega.h"

#include <cstdlib>
#include <string>

#include "files/netread.h"
#include "files/nettokens.h"
#include "files/netwrite.h"
#include "model/objfile.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

using namespace netfile;

namespace {

constexpr int kNumberWidth = 10;

// Every vertex read from a Vega file has the description " ", one cell for the whole network.
DescRef BlankDescription(NetworkReadState& st) {
  auto found = st.descriptionOwners.find(" ");
  if (found != st.descriptionOwners.end()) return found->second;
  DescRef cell = NewDescCell(" ");
  st.descriptionOwners.emplace(std::string_view(cell->text), cell);
  return cell;
}

void Fail(Program& p, NetworkReadState& st, const char* message) { FailAndCloseFile(p, message, st.ok); }

// The vertex lines of both formats; labelFirst: a vertex with a record begins with its label, else its number.
void WriteVertexLines(Program& p, const Network& net, NetworkWriteState& ws, bool labelFirst) {
  std::string out;
  for (int i = 1; i <= net.dimen; ++i) {
    SavingProgressCheck(p, ws);
    out.clear();
    const Vertex* v = net.HasVertexData() ? net.vd[size_t(i)].get() : nullptr;
    if (v != nullptr) {
      if (labelFirst) out += v->id;
      else AppendInt(out, i, kNumberWidth);
      AppendFixed(out, v->x, 10, 4);
      AppendFixed(out, v->y, 10, 4);
      AppendFixed(out, v->z, 10, 4);
      if (v->koord)
        for (double x : *v->koord) AppendFixed(out, x, 10, 4);
    } else {
      AppendInt(out, i, kNumberWidth);
      out += "    0.0 0.0   ";
    }
    // Neighbours from the oldest line at i to the newest: the heads of its arcs and the other ends of its
    // edges.
    if (LineRef tail = net.vl[size_t(i)]) {
      LineRef first = NextAt(net, tail, i), e = first;
      do {
        const Line& L = net.line(e);
        int from = 0, to = 0;
        GetArcEnds(L, from, to);
        if (L.edge) AppendInt(out, OtherLineEnd(L, i), kNumberWidth);
        else if (from == i) AppendInt(out, to, kNumberWidth);
        e = NextAt(net, e, i);
      } while (e != first);
    }
    WriteOutputLine(p, out);
  }
}

}  // namespace

void ReadVegaLine(Program& p, NetworkReadState& st) {
  Network& net = *st.net;
  const std::string& line = p.InputLine;  // not changed while the line is read
  const bool several = st.format == kVegaSeveral;
  const int n = st.n;
  size_t i = 0;
  std::string_view first = RangeToken(line, i);
  int32_t v = 0;
  if (several) {
    v = int32_t(st.vertexLinesRead + 1);
  } else {
    if (!ParseInt(first, v)) return Fail(p, st, "Error in vertex label!");
    if (v < 1 || v > n) return Fail(p, st, "Error: Dimension does not match!");
  }
  Vertex scratch;  // the fields, stored only when the whole line is good
  scratch.x = RealOrZero(QuotedToken(line, i, true));
  scratch.y = RealOrZero(QuotedToken(line, i, true));
  int pos = int(i) + 1;
  ReadVertexZAndExtraValues(line, pos, scratch);
  i = size_t(pos - 1);

  // The neighbours are checked before anything of the line is stored, then added in a second pass.
  const size_t neighboursFrom = i;
  for (;;) {
    std::string_view t = SpaceToken(line, i);
    if (t.empty()) break;
    bool negative = t[0] == '-';
    int32_t u = 0;
    if (!ParseInt(negative ? t.substr(1) : t, u)) return Fail(p, st, "Error in arcs/edges definition!");
    if (u > n && !(several && negative)) return Fail(p, st, "Error: Dimension does not match!");
  }

  if (net.HasVertexData() && net.vd[size_t(v)]) {
    Vertex& rec = *net.vd[size_t(v)];
    rec.id.assign(first.data(), first.size());
    rec.x = scratch.x;
    rec.y = scratch.y;
    rec.z = scratch.z;
    rec.koord = std::move(scratch.koord);
    rec.opis = BlankDescription(st);
  }
  for (i = neighboursFrom;;) {
    std::string_view t = SpaceToken(line, i);
    if (t.empty()) break;
    bool negative = t[0] == '-';
    int32_t u = 0;
    ParseInt(negative ? t.substr(1) : t, u);
    if (several ? (!negative && v < u) : (u != 0 && v < u)) AddLine(net, v, u, 1, 1, negative ? -1.0 : 1.0, true);
  }
}

void WriteVega(Program& p, const Network& net, NetworkWriteState& ws) { WriteVertexLines(p, net, ws, false); }

void WriteBallAndStick(Program& p, const Network& net, NetworkWriteState& ws) {
  const std::string& name = ws.fileName;
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos && slash > 0) WriteOutputLine(p, name.substr(slash + 1));
  WriteOutputLine(p, IntToText(net.dimen));
  WriteVertexLines(p, net, ws, true);
}

}  // namespace tulvo
