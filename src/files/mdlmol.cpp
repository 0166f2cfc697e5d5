/*
 * Walks the file once, with NextNetworkLine leaving the current line in p.InputLine: st.n atom
 * lines fill the vertex records in order, then the lines are tried as bonds up to "M  END" or the
 * end of the file. The network, its records and st.n must be set before.
 */
#include "files/mdlmol.h"

#include <string>

#include "files/netread.h"
#include "files/nettokens.h"
#include "model/network.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

using namespace netfile;

namespace {

// An atom number in a fixed field of three characters; 0 when it is none.
int AtomField(std::string_view line, size_t from) {
  if (line.size() <= from) return 0;
  // The fields are cut by column because full ones touch: "100101" gives 100 at 0 and 101 at 3.
  std::string_view f = line.substr(from, 3);
  size_t b = f.find_first_not_of(' ');
  if (b == std::string_view::npos) return 0;
  f = f.substr(b);
  while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
  int32_t v = 0;
  return ParseInt(f, v) ? v : 0;
}

}  // namespace

void ReadMdlMol(Program& p, NetworkReadState& st) {
  Network& net = *st.net;
  const int n = st.n;
  st.linesRead = 4;  // the header and the counts line
  const DescRef empty = NewDescCell("");
  for (int v = 1; v <= n; ++v) {
    if (!NextNetworkLine(p, st)) return;
    if (!net.HasVertexData() || !net.vd[size_t(v)]) continue;
    const std::string& line = p.InputLine;
    Vertex& rec = *net.vd[size_t(v)];
    size_t i = 0;
    rec.x = RealOrZero(QuotedToken(line, i, true));
    rec.y = RealOrZero(QuotedToken(line, i, true));
    // pos counts from 1, i from 0. The element symbol has no '.', so the extra values stop before
    // it and it is left for the label.
    int pos = int(i) + 1;
    ReadVertexZAndExtraValues(line, pos, rec);
    i = size_t(pos - 1);
    rec.id = std::string(QuotedToken(line, i, false));
    rec.opis = empty;
  }
  while (NextNetworkLine(p, st) && p.InputLine != "M  END") {
    const std::string& line = p.InputLine;
    int a = AtomField(line, 0), b = AtomField(line, 3);
    if (a >= 1 && a <= n && b >= 1 && b <= n) AddLine(net, a, b, 1, 1, 1.0, true);
  }
}

}  // namespace tulvo
