/*
 * Writes tab-separated text tables, either partitions and vectors side by side with one row for
 * each vertex, or a network as a dense matrix. Both writers choose their data, create the object
 * file with its report, write a head line and the rows, and finish through FinishTable. A log line
 * for replay follows only after the file was closed without error. TabCell and Quoted keep labels
 * and titles from breaking the columns.
 */
#include "files/tabexport.h"

#include <vector>

#include "files/statbridges.h"
#include "model/cluster.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/text.h"
#include "model/utils.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

// A selection of 0 takes the current object, a negative one all objects and a positive one those
// whose numbers are in the current cluster. Without a current cluster the last takes nothing.
bool Chosen(const Program& p, int selection, int number, bool current) {
  if (selection == 0) return current;
  if (selection < 0) return true;
  return p.Clusters.CurrentCluster != nullptr && IsInCurrentCluster(p, number);
}

// The object name of a column head: the title after its first blank, at most 100 characters.
std::string ObjectName(const Program& p, const std::string& title) {
  const size_t blank = title.find(' ');
  std::string t = blank == std::string::npos ? title : title.substr(blank + 1);
  if (t.size() > 100) t.resize(100);
  return OutLabel(p, t);
}

// Inner quotes are doubled, so a"b becomes "a""b".
std::string Quoted(const std::string& text) {
  std::string s = "\"";
  for (char c : text) s += c == '"' ? std::string("\"\"") : std::string(1, c);
  return s + '"';
}

// A vertex without its own data is shown by its number.
std::string VertexCell(const Program& p, const Network& net, int v) {
  const std::string label = net.HasVertexData() && net.vd[size_t(v)] ? net.vd[size_t(v)]->id : IntToText(v);
  return TabCell(OutLabel(p, label));
}

// Closes the table's file and ends its report; false, with the message, when writing it failed.
bool FinishTable(Program& p, const std::string& name) {
  if (!CloseObjectFile(p)) {
    bool ok = true;
    FailWithMessage(p, "It is not possible to write to file " + name, ok);
    return false;
  }
  EndReport(p);
  return true;
}

}  // namespace

std::string TabCell(const std::string& text) {
  std::string s = text;
  // Separators become blanks first, so a label that held a tab contains a blank afterwards and is
  // quoted: New, tab, York gives "New York". A text without blanks and quotes stays bare.
  for (char& c : s)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return s.find_first_of(" \"") == std::string::npos ? s : Quoted(s);
}

// A kind of 1 leaves out vectors and 2 leaves out partitions; other values take both. With headers
// equal to 1 the columns are called C or V and the object number, otherwise they carry the quoted
// title.
bool WriteTabPartitionsVectors(Program& p, const std::string& fileName, int selection, int kind, int headers) {
  const std::string name = WithExtension(fileName, ".txt");
  std::vector<const clu1*> parts;
  std::vector<const vec*> vecs;
  if (kind != 2)
    for (const clu1* c = p.Partitions.PartitionList; c != nullptr; c = c->nasl)
      if (Chosen(p, selection, c->oznaka_tabele, c == p.Partitions.CurrentPartition)) parts.push_back(c);
  if (kind != 1)
    for (const vec* v = p.Vectors.VectorList; v != nullptr; v = v->nasl)
      if (Chosen(p, selection, v->oznaka_tabele, v == p.Vectors.CurrentVector)) vecs.push_back(v);
  if (!CreateObjectFileForWriting(p, name, "Saving Partition(s)/Vector(s) to tab delimited file   ---    " + name))
    return false;
  const Network* net = p.nets.CurrentNetwork;
  std::string line = "Number";
  if (net != nullptr) line += "\tLabel";
  // The table is as long as its longest object. Shorter columns, and labels beyond the network's
  // size, give empty cells whose tab is still written, so later columns stay in place.
  int rows = 0;
  for (const clu1* c : parts) {
    line += '\t' + (headers == 1 ? "C" + IntToText(c->oznaka_tabele) : Quoted(ObjectName(p, c->vsebina)));
    rows = std::max(rows, c->dimen);
  }
  for (const vec* v : vecs) {
    line += '\t' + (headers == 1 ? "V" + IntToText(v->oznaka_tabele) : Quoted(ObjectName(p, v->vsebina)));
    rows = std::max(rows, v->dimen);
  }
  WriteOutputLine(p, line);
  for (int j = 1; j <= rows; ++j) {
    line = IntToText(j);
    if (net != nullptr) line += '\t' + (j <= net->dimen ? VertexCell(p, *net, j) : std::string());
    for (const clu1* c : parts) line += '\t' + (j <= c->dimen ? IntToText(c->p[size_t(j)]) : std::string());
    for (const vec* v : vecs) line += '\t' + (j <= v->dimen ? RealToLocaleText(v->p[size_t(j)]) : std::string());
    WriteOutputLine(p, line);
  }
  if (!FinishTable(p, name)) return false;
  // A choice by the current cluster is not logged.
  if (selection <= 0) {
    const clu1* c = p.Partitions.CurrentPartition;
    const vec* v = p.Vectors.CurrentVector;
    const std::string head = c != nullptr ? "C " + IntToText(c->oznaka_tabele)
                             : v != nullptr ? "V " + IntToText(v->oznaka_tabele)
                                            : std::string();
    // A partition line that also wrote the current vector (or only it) names it, and a table with labels
    // names their network after it (the vector written 0 when none is named), so that the replay takes
    // the same.
    std::string named = selection == 0 && c != nullptr && v != nullptr && kind != 1
                            ? " " + IntToText(v->oznaka_tabele)
                            : std::string();
    // With vector 3 and network 1 this gives " 3 1"; with no vector named it gives " 0 1", so that
    // the network keeps its position.
    if (net != nullptr) named = (named.empty() ? " 0 " : named + " ") + IntToText(net->oznaka_tabele);
    if (!head.empty())
      AppendToLog(p, head + " WTABCLUVEC \"" + name + "\" " + IntToText(selection) + " " + IntToText(kind) + " " +
                         IntToText(headers) + named);
  }
  return true;
}

bool WriteTabNetwork(Program& p, const Network& net, const std::string& fileName) {
  const std::string name = WithExtension(fileName, ".txt");
  const int n = net.dimen;
  const int m = net.dimen2 > 0 && LinesJoinTwoModes(net) ? net.dimen2 : 0;
  // In a 2-mode network the rows are vertices 1..m and the columns m+1..n: n = 5 and m = 2 give 2
  // rows and 3 columns, with first = 3.
  const int rows = m > 0 ? m : n, first = m > 0 ? m + 1 : 1;
  if (!DenseMatrixFits(p, rows, n - first + 1)) return false;
  if (!CreateObjectFileForWriting(p, name, "Saving Network to tab delimited file   ---    " + name)) return false;
  std::string line;
  // Each label is preceded by a tab, so the corner cell above the row labels is empty.
  for (int c = first; c <= n; ++c) line += '\t' + VertexCell(p, net, c);
  WriteOutputLine(p, line);
  // Indexed by vertex number, not by column, which is why the output loop starts at first.
  // Clearing it for each row keeps values of the previous vertex out.
  std::vector<double> sums(size_t(n) + 1, 0.0);
  for (int r = 1; r <= rows; ++r) {
    std::fill(sums.begin(), sums.end(), 0.0);
    const LineRef start = size_t(r) < net.vl.size() ? net.vl[size_t(r)] : NoLine;
    for (LineRef e = FirstLineAt(net, start, r, DirOut); e != NoLine; e = NextLineAt(net, start, e, r, DirOut)) {
      const Line& L = net.line(e);
      // Parallel lines are added up: two lines from 1 to 2 with values 2 and 3 give 5 in that
      // cell.
      sums[size_t(OtherLineEnd(L, r))] += L.val;
    }
    line = VertexCell(p, net, r);
    for (int c = first; c <= n; ++c) {
      line += '\t';
      line += RealToLocaleText(sums[size_t(c)]);
    }
    WriteOutputLine(p, line);
  }
  if (!FinishTable(p, name)) return false;
  AppendToLog(p, "N " + IntToText(net.oznaka_tabele) + " WTABNET \"" + name + "\" (" + IntToText(n) + ")");
  return true;
}

}  // namespace tulvo
