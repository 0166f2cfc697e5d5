#include "files/ucinetdl.h"

#include <string>

#include "files/netread.h"
#include "files/nettokens.h"
#include "files/netwrite.h"
#include "model/objfile.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

using namespace netfile;

namespace {

// The number of matrices named on the dimension line: "NM=" (capitals only), or the third number of a
// "DIM" line; 1 when absent.
int MatrixCount(const std::string& line) {
  int m = 0;
  if (HasWordAt(line, 0, "DIM")) {
    size_t i = 3;
    RangeToken(line, i);
    RangeToken(line, i);
    m = TextToInt(RangeToken(line, i));
  } else {
    size_t at = line.find("NM=");
    if (at != std::string::npos) {
      size_t i = at + 3;
      m = TextToInt(RangeToken(line, i));
    }
  }
  return m > 0 ? m : 1;
}

// A label line: unescaped in plain files, without enclosing double quotes.
std::string VertexLabel(const Program& p, std::string_view line) {
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
  return InLabel(p, line);
}

void ReadVertexLabels(Program& p, NetworkReadState& st, int from, int to) {
  Network& net = *st.net;
  for (int v = from; v <= to; ++v) {
    if (!NextNetworkLine(p, st)) return;
    if (net.HasVertexData() && net.vd[size_t(v)]) net.vd[size_t(v)]->id = VertexLabel(p, p.InputLine);
  }
}

}  // namespace

std::string_view DlSizeText(std::string_view line) {
  if (!HasWordAt(line, 0, "DL")) return line;
  size_t i = 2;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string_view rest = line.substr(i);
  if (HasWordAt(rest, 0, "N=") || HasWordAt(rest, 0, "NR=") || HasWordAt(rest, 0, "DIM")) return rest;
  return {};
}

void ReadUcinetDl(Program& p, NetworkReadState& st) {
  Network& net = *st.net;
  const int n = st.n, r = st.n1;
  net.vsebina = IntToText(net.oznaka_tabele) + ". " + st.fileName + (r > 0 ? " [2-Mode]" : "") + " (" +
                IntToText(n) + ")";
  // The dimension line; a size on the "DL" line was counted with that line.
  if (!HasWordAt(p.InputLine, 0, "DL")) CountNetworkLine(p, st);
  const int m = MatrixCount(std::string(DlSizeText(p.InputLine)));
  // Rows of a 1-mode network are all its vertices, so its row labels name vertices 1..n.
  const int rowEnd = r > 0 ? r : n;
  const int columnStart = r > 0 ? r + 1 : 1;

  while (st.ok && NextNetworkLine(p, st)) {
    const std::string& line = p.InputLine;
    if (HasWordAt(line, 0, "LEVEL LABELS:") || HasWordAt(line, 0, "LABELS 3")) {
      for (int i = 1; i <= m; ++i) {
        if (!NextNetworkLine(p, st)) break;
        net.mulnet.insert(0, "*" + IntToText(i) + "* \"" + InLabel(p, p.InputLine) + "\" ");
      }
    } else if (HasWordAt(line, 0, "ROW LABELS:")) {
      ReadVertexLabels(p, st, 1, rowEnd);
    } else if (HasWordAt(line, 0, "COLUMN LABELS:") || HasWordAt(line, 0, "LABELS")) {
      ReadVertexLabels(p, st, columnStart, n);
    } else if (HasWordAt(line, 0, "DATA:")) {
      for (int i = 1; i <= m && st.ok; ++i) {
        NextNetworkLine(p, st);  // at the end of the file the matrix reports its error
        if (!ReadMatrixRows(p, st, i, {})) return;
      }
    }
  }
}

void WriteUcinetDlHeader(Program& p, const Network& net, NetworkWriteState& ws) {
  const int n = net.dimen, m = ws.rows;
  WriteOutputLine(p, "DL");
  if (m > 0) {
    // Several relations need their count, or a reader takes the first matrix alone.
    std::string line = "NR=" + IntToText(m) + " NC=" + IntToText(n - m);
    if (ws.hasLines && ws.relations.size() > 1) line += " NM=" + IntToText(int64_t(ws.relations.size()));
    WriteOutputLine(p, line);
  } else if (ws.hasLines) {
    WriteOutputLine(p, "N=" + IntToText(n) + " NM=" + IntToText(int64_t(ws.relations.size())));
  } else {
    WriteOutputLine(p, "N=" + IntToText(n));
  }
  WriteOutputLine(p, "FORMAT = FULLMATRIX DIAGONAL PRESENT");
  auto labels = [&](int from, int to) {
    for (int v = from; v <= to; ++v) {
      const Vertex* rec = net.HasVertexData() ? net.vd[size_t(v)].get() : nullptr;
      WriteOutputLine(p, rec ? "\"" + OutLabel(p, rec->id) + "\"" : IntToText(v));
    }
  };
  WriteOutputLine(p, "ROW LABELS:");
  labels(1, m > 0 ? m : n);
  WriteOutputLine(p, "COLUMN LABELS:");
  labels(m > 0 ? m + 1 : 1, n);
  if (!ws.hasLines) return;
  WriteOutputLine(p, "LEVEL LABELS:");
  for (int r : ws.relations) {
    std::string label = GetRelationLabel(r, net.mulnet);
    if (label.empty()) {
      WriteOutputLine(p, "Network");
      continue;
    }
    std::string text = OutLabel(p, std::string_view(label).substr(1, label.size() - 2));
    size_t i = 0;
    WriteOutputLine(p, RangeToken(text, i));
  }
  WriteOutputLine(p, "DATA:");
}

}  // namespace tulvo
