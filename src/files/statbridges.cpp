/*
 * Turns networks, vectors and partitions into R source text or SPSS syntax with inline data, then
 * starts the statistics program on the result. SendObjectsToR and SendObjectsToSpss control the
 * order: check that dense matrices fit, create the file, let the writers add their parts, close
 * it, and start the tool only after a good close. The writers send their lines through Out to the
 * one shared p.DataFile, so one script has to be closed before the next is created. Where a mode
 * applies, a writer takes either the given object or walks the whole list with Selected as the
 * filter.
 */
#include "files/statbridges.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/cluster.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/partition.h"
#include "model/readfor.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/utils.h"
#include "model/vector.h"
#include "run/program.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {

std::string InDir(const std::string& dir, const std::string& name) {
  return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The title from the character after its first blank (the whole title without one).
std::string TitleText(const std::string& title, size_t limit) {
  // Without a blank the whole title is kept. The limit counts bytes and is applied after the
  // leading word is dropped.
  const size_t blank = title.find(' ');
  std::string t = blank == std::string::npos ? title : title.substr(blank + 1);
  if (t.size() > limit) t.resize(limit);
  return ReplaceChar(t, '\\', '/');
}

std::string BridgesFixed(double x, int decimals) {
  // The largest double has 309 digits before the point, so 512 bytes also hold the sign, the point
  // and the 8 decimals asked for here.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
  return buf;
}

std::string Whole(double x) {
  const double t = std::trunc(x);
  // Below 1e15 the cast to int64_t is exact and loses the sign of zero: -0.3 truncates to -0.0 and
  // gives "0".
  if (std::fabs(t) < 1e15) return IntToText(int64_t(t));  // the digits "%.0f" prints, without a "-0"
  std::string s = BridgesFixed(t, 0);
  return s == "-0" ? "0" : s;
}

// A line value in R: whole within a millionth of its integer part, else 8 decimals.
std::string RValue(double x) {
  if (std::isnan(x)) return "NA";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  // The comparison is with the truncated value, not the nearest whole number: 2.0000004 becomes
  // "2", but 1.9999996 differs from 1 by almost one and is written "1.99999960".
  return std::fabs(x - std::trunc(x)) <= 1e-6 ? Whole(x) : BridgesFixed(x, 8);
}

// A vector value in R: NA for a missing value unless missing values are ignored; whole when closer than
// a millionth to its integer part, else 7 decimals.
std::string RVectorValue(const Program& p, double x) {
  // A missing value is stored as a number of at least InfiniteInt - 1. The test comes before the
  // one for infinity, so positive infinity is written "Inf" only when missing values are ignored
  // and "NA" otherwise, while negative infinity is "-Inf" in both cases.
  const bool ignore = p.Form9 != nullptr && p.Form9->IgnoreMissing.Checked();
  if (std::isnan(x) || (!ignore && x >= InfiniteInt - 1)) return "NA";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  return std::fabs(x - std::trunc(x)) < 1e-6 ? Whole(x) : BridgesFixed(x, 7);
}

// Serves modes 1 and 2; callers handle mode 0 themselves before asking. In mode 1 without a
// current cluster nothing is selected.
bool Selected(const Program& p, int mode, int number) {
  if (mode == 2) return true;
  return p.Clusters.CurrentCluster != nullptr && IsInCurrentCluster(p, number);
}

// Row count of a network handed on as a 2-mode matrix, else 0.
int TwoModeRows(const Network& net) { return net.dimen2 > 0 && LinesJoinTwoModes(net) ? net.dimen2 : 0; }

// Falls back to the vertex number when the network has no vertex data, when the array is too short
// for v or when the entry is null, so callers can ask for each vertex from 1 to dimen.
std::string VertexLabelOrNumber(const Network& net, int v) {
  if (!net.HasVertexData() || size_t(v) >= net.vd.size() || !net.vd[size_t(v)]) return IntToText(v);
  return net.vd[size_t(v)]->id;
}

std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// Creates the file through the shared object file; false when it cannot be made.
bool CreateScript(Program& p, const std::string& path) {
  // The object file is shared by the whole program, so whatever it still had open is closed before
  // the new file takes its place.
  p.DataFile.Close();
  p.FileIsUtf8 = false;
  return p.DataFile.Create(path, false);
}

void Out(Program& p, const std::string& line) { p.DataFile.WriteLine(line); }
// The text becomes an R string inside a cat call, so it appears on the R console when the script
// runs. Escaping is done here; callers pass plain text.
void Cat(Program& p, const std::string& text) { Out(p, "cat(\"" + RStringLiteral(text) + "\",sep=\"\\n\")"); }

// ---------------------------------------------------------------- R

void WriteRBanner(Program& p) {
  Cat(p, std::string(40, '#'));
  Cat(p, " R called from Tulvo                    ");
  Cat(p, " Tulvo: analysis of large networks      ");
  Cat(p, " by the Tulvo developers                ");
  Cat(p, " free software for network analysis     ");
  Cat(p, std::string(71, '-'));
}

// Labels from..to as the inside of an R c(...) call; an empty range gives an empty string.
// RStringLiteral comes last so that R, on parsing the literal, gets back the backslashes and
// quotes that EscapeLabel returned.
std::string RLabelList(const Network& net, int from, int to) {
  std::string s;
  for (int v = from; v <= to; ++v) {
    if (v > from) s += ',';
    s += '"' + RStringLiteral(EscapeLabel(VertexLabelOrNumber(net, v))) + '"';
  }
  return s;
}

// In mode 0 the loop runs once, for the given network; otherwise it walks the list and the given
// one is not looked at. NetworksFit makes the same walk beforehand, so a change in the choice of
// networks belongs in both.
bool WriteNetworksAsRMatrices(Program& p, const Network* given, int mode) {
  Cat(p, " The following networks/matrices read:");
  for (const Network* net = mode == 0 ? given : p.nets.NetworkList; net != nullptr; net = mode == 0 ? nullptr : net->nasl) {
    if (mode != 0 && !Selected(p, mode, net->oznaka_tabele)) continue;
    // Row vertices are 1..m and column vertices m+1..n. With n = 5 and m = 2 the matrix is 2 x 3,
    // and a line between 1 and 4 lands in cell [1,2]. In a 1-mode network m is 0, so rows and
    // columns are both n.
    const int n = net->dimen, m = TwoModeRows(*net);
    const int rows = m > 0 ? m : n, cols = n - m;
    const std::string name = "n" + IntToText(net->oznaka_tabele);
    // The matrix starts as zeros, so only cells with a line need an assignment. The length is
    // multiplied in 64 bits because two int factors could overflow.
    Out(p, name + "<-matrix(nrow=" + IntToText(rows) + ",ncol=" + IntToText(cols) + ",seq(0,0,length=" +
               Int64ToText(int64_t(rows) * cols) + "))");
    ForEachLine(*net, [&](LineRef, const Line& L) {
      int tail = L.i, head = L.j;
      if (!L.edge && m == 0) GetArcEnds(L, tail, head);
      // A 2-mode matrix has its row vertex first whatever the direction of the line.
      const std::string value = RValue(L.val);
      // This is an assignment and not a sum: of several lines between the same vertices, the last
      // one visited stays in the cell.
      Out(p, name + "[" + IntToText(tail) + "," + IntToText(head - m) + "]<-" + value);
      // An edge has no direction, so a square matrix gets it in both triangles. In a 2-mode matrix
      // the mirrored cell would lie outside the columns or belong to another pair.
      if (L.edge && m == 0) Out(p, name + "[" + IntToText(head) + "," + IntToText(tail) + "]<-" + value);
    });
    const std::string columns = RLabelList(*net, m + 1, n);
    Out(p, "colnames(" + name + ")<-c(" + columns + ")");
    Out(p, "rownames(" + name + ")<-c(" + (m > 0 ? RLabelList(*net, 1, m) : columns) + ")");
    const std::string title = TitleText(net->vsebina, std::string::npos);
    Out(p, "comment(" + name + ")<-\"" + RStringLiteral(title) + "\"");
    Cat(p, " " + name + "  :  " + title);
    // Stops the walk once the file is no longer open. The caller learns of a write failure from
    // closing the file.
    if (!p.DataFile.IsOpen()) return false;
  }
  Cat(p, "");
  return true;
}

// Each chosen vector becomes one assignment such as v3<-c(1,0.5000000,NA), with the object's
// number in the name. Elements are stored from index 1.
void WriteVectorsAsRScript(Program& p, const vec* given, int mode) {
  Cat(p, " The following vectors read:");
  for (const vec* v = mode == 0 ? given : p.Vectors.VectorList; v != nullptr; v = mode == 0 ? nullptr : v->nasl) {
    if (mode != 0 && !Selected(p, mode, v->oznaka_tabele)) continue;
    const std::string name = "v" + IntToText(v->oznaka_tabele);
    std::string line = name + "<-c(";
    for (int i = 1; i <= v->dimen; ++i) {
      if (i > 1) line += ',';
      line += RVectorValue(p, v->p[size_t(i)]);
    }
    Out(p, line + ")");
    const std::string title = TitleText(v->vsebina, 200);
    Out(p, "comment(" + name + ")<-\"" + RStringLiteral(title) + "\"");
    Cat(p, " " + name + "  :  " + title);
  }
  Cat(p, "");
}

// The functions go out through Out as R code, and the usage hints through Cat, which escapes them
// once more. The file layout they write and read has a *Vertices line, one line for each vertex,
// then the matrix or the lines, so the savers and loaders have to change together.
void WriteRHelperFunctions(Program& p) {
  Cat(p, " Use objects() to get list of available objects           ");
  Cat(p, " Use comment(?) to get information about selected object  ");
  Out(p, "savevector<-function(v,direct){write(c(paste(\"*Vertices\",length(v)), v), file = direct, ncolumns=1)}");
  Cat(p, " Use savevector(v?,'???.vec') to save vector to Tulvo input file  ");
  Out(p, "comment(savevector)<-\"Save vector to file that can be read by Tulvo\"");
  // The vertex part that savematrix and savenetwork share: row lines, and for a 2-mode matrix the
  // column lines numbered on after the rows.
  const char* vertices[] = {
      "  nr <- dim(n)[1]; nc <- dim(n)[2]",
      "  rl <- rownames(n); if (is.null(rl)) rl <- seq_len(nr)",
      "  cl <- colnames(n); if (is.null(cl)) cl <- seq_len(nc)",
      "  square <- (nr == nc) && (twomode != 2)",
      "  if (square) {",
      "    write(paste(\"*Vertices\", nr), file = direct)",
      "    write(paste(seq_len(nr), \" \\\"\", rl, \"\\\"\", sep = \"\"), file = direct, append = TRUE)",
      "  } else {",
      "    write(paste(\"*Vertices\", nr + nc, nr), file = direct)",
      "    write(paste(seq_len(nr), \" \\\"\", rl, \"\\\"\", sep = \"\"), file = direct, append = TRUE)",
      "    write(paste(nr + seq_len(nc), \" \\\"\", cl, \"\\\"\", sep = \"\"), file = direct, append = TRUE)",
      "  }",
  };
  // The transposed matrix is written because R stores and writes by columns; ncolumns = nc then
  // puts one original row on each line. With twomode = 2 even a 3 x 3 matrix is saved as 2-mode,
  // with the head "*Vertices 6 3".
  Out(p, "savematrix <- function(n,direct,twomode=1){");
  for (const char* l : vertices) Out(p, l);
  Out(p, "  write(\"*Matrix\", file = direct, append = TRUE)");
  Out(p, "  write(t(n), file = direct, ncolumns = nc, append = TRUE)");
  Out(p, "}");
  Cat(p, " Use savematrix(n?,'???.net') to save matrix to Tulvo input file (.MAT) ");
  Cat(p, "     savematrix(n?,'???.net',2) to request a 2-mode matrix (.MAT) ");
  Out(p, "comment(savematrix)<-\"Save matrix to file that can be read by Tulvo (as *Matrix)\"");
  Out(p, "savenetwork <- function(n,direct,twomode=1){");
  for (const char* l : vertices) Out(p, l);
  Out(p, "  write(if (square) \"*Arcs\" else \"*Edges\", file = direct, append = TRUE)");
  // Searching the transposed matrix lists the cells row by row but swaps the indices: nz[, 1] is
  // the column and nz[, 2] the row. For a 2 x 3 matrix a value in [1,2] gives j = 2 + 2 = 4 and
  // the line "1 4 value".
  Out(p, "  nz <- which(t(n) != 0, arr.ind = TRUE)");
  // Without this test an empty result would still write a line to the file.
  Out(p, "  if (nrow(nz) > 0) {");
  Out(p, "    j <- nz[, 1]; if (!square) j <- j + nr");
  Out(p, "    write(paste(nz[, 2], j, t(n)[nz]), file = direct, append = TRUE)");
  Out(p, "  }");
  Out(p, "}");
  Cat(p, " Use savenetwork(n?,'???.net') to save matrix to Tulvo input file (.NET) ");
  Cat(p, "     savenetwork(n?,'???.net',2) to request a 2-mode network (.NET) ");
  Out(p, "comment(savenetwork)<-\"Save matrix to file that can be read by Tulvo (as *Arcs)\"");
  Out(p, "loadvector <- function(direct){");
  // The first line is the *Vertices line. An empty comment.char keeps read.table from cutting a
  // line at "#".
  Out(p, "  vv <- read.table(file = direct, skip = 1, comment.char = \"\")");
  Out(p, "  if (dim(vv)[2] == 1) vv[, 1] else vv");
  Out(p, "}");
  Cat(p, " Use v?<-loadvector('???.vec') to load vector(s) from Tulvo input file  ");
  Out(p, "comment(loadvector)<-\"Load vector(s) from file that was produced by Tulvo\"");
  Out(p, "loadmatrix <- function(direct){");
  Out(p, "  first <- scan(file = direct, what = \"\", nlines = 1, quiet = TRUE)");
  Out(p, "  nv <- as.numeric(first[2])");
  // A label is what stands between the first and the last double quote of its line, taken as it is
  // (quotes and backslashes inside it included); without quotes, the rest after the vertex number.
  Out(p, "  labels <- function(skip, count) {");
  Out(p, "    l <- readLines(direct, n = skip + count)[skip + seq_len(count)]");
  Out(p, "    a <- regexpr(\"\\\"\", l, fixed = TRUE); z <- regexpr(\"\\\"[^\\\"]*$\", l)");
  Out(p, "    ifelse(a > 0 & z > a, substr(l, a + 1, z - 1), sub(\"^\\\\s*\\\\S+\\\\s*\", \"\", l))");
  Out(p, "  }");
  // Skips the *Vertices line, the nv vertex lines and the *Matrix line, hence nv + 2.
  Out(p, "  mat <- as.matrix(read.table(file = direct, skip = nv + 2, comment.char = \"\"))");
  // Two words on the first line mean a 1-mode matrix, whose labels serve rows and columns. A third
  // word is the number of rows; the column labels then follow the nr row labels.
  Out(p, "  if (length(first) == 2) {");
  Out(p, "    l <- labels(1, nv); rn <- l; cn <- l");
  Out(p, "  } else {");
  Out(p, "    nr <- as.numeric(first[3])");
  Out(p, "    rn <- labels(1, nr); cn <- labels(1 + nr, nv - nr)");
  Out(p, "  }");
  Out(p, "  dimnames(mat) <- list(rn, cn)");
  Out(p, "  mat");
  Out(p, "}");
  Cat(p, " Use n?<-loadmatrix('???.mat') to load matrix from Tulvo input file  ");
  Out(p, "comment(loadmatrix)<-\"Load matrix from file that was produced by Tulvo\"");
  Cat(p, std::string(71, '-'));
  Cat(p, "");
}

// Runs before a file is created, so a network that is too large leaves the earlier scripts as they
// were. The first one that does not fit ends the check, and DenseMatrixFits has then shown the
// message.
bool NetworksFit(Program& p, const Network* given, int mode) {
  for (const Network* net = mode == 0 ? given : p.nets.NetworkList; net != nullptr; net = mode == 0 ? nullptr : net->nasl) {
    if (mode != 0 && !Selected(p, mode, net->oznaka_tabele)) continue;
    const int m = TwoModeRows(*net);
    if (!DenseMatrixFits(p, m > 0 ? m : net->dimen, net->dimen - m)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- SPSS

void WriteSpssBanner(Program& p) {
  const std::string frame = "COMMENT   ########################################";
  Out(p, frame);
  Out(p, "COMMENT   #   SPSS called from Tulvo             #");
  Out(p, "COMMENT   #   Tulvo: analysis of large networks  #");
  Out(p, "COMMENT   #   by the Tulvo developers            #");
  Out(p, "COMMENT   #   free software for network analysis #");
  Out(p, frame);
  Out(p, "");
}

// A line of inline data is never read as the END DATA command: such a text is moved off column 1.
std::string SpssDataText(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  // Control characters become blanks so that a label with a line break still takes one record; an
  // extra line would shift the data after it.
  for (char c : text) s += (unsigned char)c < 32 || c == 127 ? ' ' : c;
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  // Three letters are enough to decide, so "End of road" and also "Endre" get a blank in front.
  // Leading blanks are passed over in the test but kept in the text.
  std::string head = s.substr(i, 3);
  for (char& c : head) c = char(std::toupper((unsigned char)c));
  if (head == "END") s = " " + s;
  return s;
}

std::string SpssLabel(const Network& net, int v) { return Cut(EscapeLabel(VertexLabelOrNumber(net, v)), 120); }

void WriteNetworkAsSpssData(Program& p, const Network& net) {
  const int n = net.dimen, m = TwoModeRows(net);
  // One value that is not whole gives the whole network two decimals; otherwise the format has
  // none and the values are written by Whole.
  int d = 0;
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (std::fabs(L.val - std::trunc(L.val)) > 1e-6) d = 2;
  });
  const std::string ds = IntToText(d);
  const int rows = m > 0 ? m : n;
  if (m > 0) {
    // Each case takes one record for the label, one for the number and one for each column. With n
    // = 5 and m = 2 that is 3 + 2 = 5 records, matching the order in which the data loop writes
    // them.
    Out(p, "DATA LIST RECORDS=" + IntToText(n - m + 2) + " / caselab (A25) / caseID (F8.0)");
    for (int c = 1; c <= n - m; ++c) Out(p, " /col" + IntToText(c) + " (F30." + ds + ")");
    Out(p, ".");
    Out(p, "VARIABLE LABELS");
    Out(p, " caselab \"Vertex label\"");
    Out(p, " caseID \"Vertex number\"");
    for (int c = 1; c <= n - m; ++c) Out(p, " col" + IntToText(c) + " \"" + SpssLiteral(SpssLabel(net, m + c)) + "\"");
    Out(p, ".");
  } else {
    // MATRIX DATA takes only names and a layout here, without label or number records, so the
    // formats and labels of a 1-mode network follow after END DATA.
    Out(p, "MATRIX DATA VARIABLES=");
    for (int k = 1; k <= n; ++k) Out(p, " v" + IntToText(k));
    Out(p, " /FORMAT=FULL /CONTENTS=MAT.");
  }
  Out(p, "BEGIN DATA");
  // Indexed by column number from 1; element 0 is unused. The buffer is cleared for each row so
  // that values of the previous vertex do not stay.
  std::vector<double> row(size_t(n - m) + 1, 0.0);
  for (int i = 1; i <= rows; ++i) {
    std::fill(row.begin(), row.end(), 0.0);
    const LineRef start = size_t(i) < net.vl.size() ? net.vl[size_t(i)] : NoLine;
    for (LineRef e = FirstLineAt(net, start, i, DirAll); e != NoLine; e = NextLineAt(net, start, e, i, DirAll)) {
      const Line& L = net.line(e);
      if (!LineGoesOut(L, i)) continue;
      // Subtracting m turns the vertex number into a column number. The range test keeps an end
      // outside the column vertices from indexing beyond the buffer. As in the R matrices, the
      // last of several parallel lines stays.
      const int other = OtherLineEnd(L, i) - m;
      if (other >= 1 && other <= n - m) row[size_t(other)] = L.val;
    }
    if (m > 0) {
      Out(p, SpssDataText(SpssLabel(net, i)));
      Out(p, IntToText(i));
    }
    for (int c = 1; c <= n - m; ++c) Out(p, d == 2 ? RealToLocaleText(row[size_t(c)]) : Whole(row[size_t(c)]));
  }
  Out(p, "END DATA.");
  if (m == 0) {
    Out(p, "FORMATS");
    for (int k = 1; k <= n; ++k) Out(p, " v" + IntToText(k));
    Out(p, " (F20." + ds + ").");
    Out(p, "VARIABLE LABELS");
    for (int k = 1; k <= n; ++k) Out(p, " v" + IntToText(k) + " \"" + SpssLiteral(SpssLabel(net, k)) + "\"");
    Out(p, ".");
  }
}

// The given object has two roles: in mode 0 it is the result, while in modes 1 and 2 it only tells
// that this kind is wanted and the list supplies the objects. A null one therefore collects
// nothing, whatever the list holds.
template <class T>
void CollectSelected(const Program& p, T* given, T* list, int mode, std::vector<T*>& out) {
  if (given == nullptr) return;
  if (mode == 0) {
    out.push_back(given);
    return;
  }
  for (T* o = list; o != nullptr; o = o->nasl)
    if (Selected(p, mode, o->oznaka_tabele)) out.push_back(o);
}

// False means that sizes differ and nothing of the data list was written; the file stays open and
// the caller must abandon it. In mode 0 a partition takes precedence, and a vector given with it
// is not written.
bool WriteSpssDataList(Program& p, const clu1* partition, const vec* vector, int mode) {
  std::vector<const clu1*> parts;
  std::vector<const vec*> vecs;
  if (mode == 0) {
    if (partition != nullptr) parts.push_back(partition);
    else if (vector != nullptr) vecs.push_back(vector);
  } else {
    CollectSelected<const clu1>(p, partition, p.Partitions.PartitionList, mode, parts);
    CollectSelected<const vec>(p, vector, p.Vectors.VectorList, mode, vecs);
  }
  // Every selected object must have the size of the first.
  int size = -1;
  // A size of -1 means no object was seen yet. Vectors are compared with the first partition when
  // there is one, since each row holds one value of every object.
  bool same = true;
  for (const clu1* c : parts) {
    if (size < 0) size = c->dimen;
    same = same && c->dimen == size;
  }
  for (const vec* v : vecs) {
    if (size < 0) size = v->dimen;
    same = same && v->dimen == size;
  }
  if (!same) {
    ShowWarning(p.dialogs, partition != nullptr && vector != nullptr
                               ? "All exported partitions and vectors must be of the same dimension!"
                           : partition != nullptr ? "All exported partitions must be of the same dimension!"
                                                  : "All exported vectors must be of the same dimension!");
    return false;
  }
  // When the selection is empty the size is still -1; it becomes 0 and the data part has no cases.
  size = std::max(size, 0);
  // The count has to match the records written for a vertex below: label, number, then one for
  // each partition and vector in this same order.
  Out(p, "DATA LIST RECORDS=" + IntToText(int64_t(parts.size() + vecs.size()) + 2) +
             " / vertxlab (A25) / vertexID (F8.0)");
  for (const clu1* c : parts) Out(p, " /C" + IntToText(c->oznaka_tabele) + " (F8.0)");
  for (const vec* v : vecs) Out(p, " /V" + IntToText(v->oznaka_tabele) + " (F30.4)");
  Out(p, ".");
  Out(p, "VARIABLE LABELS");
  Out(p, " vertxlab \"Vertex label\"");
  Out(p, " vertexID \"Vertex number\"");
  for (const clu1* c : parts)
    Out(p, " C" + IntToText(c->oznaka_tabele) + " \"" + SpssLiteral(Cut(c->vsebina, 120)) + "\"");
  for (const vec* v : vecs)
    Out(p, " V" + IntToText(v->oznaka_tabele) + " \"" + SpssLiteral(Cut(v->vsebina, 120)) + "\"");
  Out(p, ".");
  Out(p, "BEGIN DATA");
  const Network* net = p.nets.CurrentNetwork;
  // Labels are taken from the current network only when its size equals that of the objects;
  // otherwise the cases are named Vertex1, Vertex2 and so on.
  const bool labels = net != nullptr && net->HasVertexData() && net->dimen == size;
  const char sep = tk::LocaleSeparators().decimal;
  for (int i = 1; i <= size; ++i) {
    Out(p, SpssDataText(labels ? Cut(VertexLabelOrNumber(*net, i), 120) : "Vertex" + IntToText(i)));
    Out(p, IntToText(i));
    for (const clu1* c : parts) Out(p, IntToText(c->p[size_t(i)]));
    for (const vec* v : vecs) {
      const double x = v->p[size_t(i)];
      // The decimal sign is added even to whole values because the F30.4 format reads digits
      // without one as having four implied decimals: "3" would be read as 0.0003.
      Out(p, std::fabs(x - std::trunc(x)) < 1e-6 ? Whole(x) + sep : RealToLocaleText(x, sep));
    }
  }
  Out(p, "END DATA.");
  return true;
}

// An empty path gets the caller's message about locating the program, another path the general
// one. Both are followed by how to run the written file by hand.
void StartFailed(Program& p, const std::string& path, const std::string& emptyMessage, const std::string& manual) {
  ShowWarning(p.dialogs, (path.empty() ? emptyMessage : std::string("Cannot run the program!")) + "\n" + manual);
}

}  // namespace

// The fallback directory is not tested here; if it cannot be written either, creating the script
// fails and the caller reports it.
std::string BridgeOutputDirectory(Program& p) {
  return IsWriteProtected(p.state.NetDir) ? p.state.WorkingDir : p.state.NetDir;
}

std::string RStringLiteral(const std::string& text) {
  std::string s;
  s.reserve(text.size() + 8);
  // Works byte by byte. The unsigned cast lets bytes above 127, as in UTF-8 text, pass unchanged.
  // C:\a becomes C:\\a, and a line break becomes a blank so that the literal stays on one line.
  for (char c : text) {
    if (c == '\\' || c == '"') s += '\\';
    s += (unsigned char)c < 32 || c == 127 ? ' ' : c;
  }
  return s;
}

std::string SpssLiteral(const std::string& text) {
  std::string s;
  s.reserve(text.size() + 8);
  // Backslashes stay as they are, since here only the quote is doubled: 5" pipe becomes 5"" pipe.
  for (char c : text) {
    if (c == '"') s += '"';
    s += (unsigned char)c < 32 || c == 127 ? ' ' : c;
  }
  return s;
}

bool DenseMatrixFits(Program& p, int64_t rows, int64_t cols) {
  // Negative sizes count as 0. A matrix of 50000 x 50000 has 2.5e9 cells, more than INT32_MAX, and
  // is refused before memory is considered; a smaller one must also fit at 8 bytes a value.
  const int64_t cells = std::max<int64_t>(rows, 0) * std::max<int64_t>(cols, 0);
  if (cells <= INT32_MAX && FitsInMemory(p, uint64_t(cells) * 8)) return true;
  ShowWarning(p.dialogs, "A matrix of " + Int64ToText(rows) + " x " + Int64ToText(cols) +
                             " values is too large to be exported!");
  return false;
}

bool SendObjectsToR(Program& p, const Network* net, const vec* vector, int mode, const std::string& rPath,
                    bool* written) {
  // Set first so that each early return leaves it false. It turns true once the script is closed,
  // even if R is not started afterwards.
  if (written != nullptr) *written = false;
  if (net != nullptr && !NetworksFit(p, net, mode)) return false;
  const std::string dir = BridgeOutputDirectory(p);
  const std::string source = InDir(dir, "TulvoSource.r"), script = InDir(dir, "TulvoR.r");
  bool ok = true;
  if (!CreateScript(p, source)) {
    FailWithMessage(p, "Cannot write to file " + source, ok);
    return false;
  }
  // This short file only sources the real script. Forward slashes are used because they need no
  // escaping in an R string.
  Out(p, "source(\"" + RStringLiteral(InDir(ReplaceChar(dir, '\\', '/'), "TulvoR.r")) + "\")");
  if (!p.DataFile.Close()) {
    FailWithMessage(p, "Cannot write to file " + source, ok);
    return false;
  }
  if (!CreateScript(p, script)) {
    FailWithMessage(p, "Cannot write to file " + script, ok);
    return false;
  }
  // The report begins only when both files could be created, so the returns above need no
  // EndReport, while each return from here on does.
  BeginReport(p, "Program R called with Tulvo objects");
  ReportLine(p, " Source R code file " + script + " generated.");
  WriteRBanner(p);
  if (net != nullptr) WriteNetworksAsRMatrices(p, net, mode);
  if (vector != nullptr) WriteVectorsAsRScript(p, vector, mode);
  WriteRHelperFunctions(p);
  // Decides whether the script was written; the results of the writers above are not looked at.
  if (!p.DataFile.Close()) {
    ShowWarning(p.dialogs, "Cannot write to file " + script);
    EndReport(p);
    return false;
  }
  if (written != nullptr) *written = true;
  bool started = false;
  if (!rPath.empty() && p.StartTool) {
    // R reads its profile from the variable; the profile sources the script.
    std::string profile = InDir(dir, "TulvoSource.r");
    // A relative path is completed with the current directory, so that it does not depend on the
    // directory R starts in.
    if (profile.front() != '/') profile = InDir(tk::CurrentDirectory(), profile);
    started = p.StartTool(tk::ProgramLaunch{rPath, {"-q", "--no-restore"}, {}, {"R_PROFILE=" + profile}});
  }
  if (started)
    AppendToLog(p, "N 1 WRITER " + rPath);
  else
    StartFailed(p, rPath, "Cannot run program Rgui/R. Locate the program first.",
                "Or, you can run " + script + " in R manually.");
  EndReport(p);
  return started;
}

bool SendObjectsToSpss(Program& p, const Network* net, const clu1* partition, const vec* vector, int mode,
                       const std::string& spssPath, bool* written) {
  if (written != nullptr) *written = false;
  if (net != nullptr) {
    // The mode does not apply to networks here: only the given one is written, so only that one is
    // checked.
    const int m = TwoModeRows(*net);
    if (!DenseMatrixFits(p, m > 0 ? m : net->dimen, net->dimen - m)) return false;
  }
  const std::string dir = BridgeOutputDirectory(p);
  const std::string file = InDir(dir, "TulvoSPSS.sps");
  bool ok = true;
  if (!CreateScript(p, file)) {
    FailWithMessage(p, "Cannot write to file " + file, ok);
    return false;
  }
  BeginReport(p, "SPSS called with Tulvo objects");
  ReportLine(p, " SPSS syntax file " + file + " generated.");
  WriteSpssBanner(p);
  if (net != nullptr) WriteNetworkAsSpssData(p, *net);
  bool data = true;
  if (partition != nullptr || vector != nullptr) data = WriteSpssDataList(p, partition, vector, mode);
  // A file whose data list was refused is not left as if it were complete.
  if (!data) p.DataFile.Abandon();
  // An abandoned file is not closed again. After a failed close data is false, so SPSS is not
  // started and the hint to run the file by hand is left out.
  if (data && !p.DataFile.Close()) {
    ShowWarning(p.dialogs, "Cannot write to file " + file);
    data = false;
  }
  bool started = false;
  if (data) {
    if (written != nullptr) *written = true;
    if (!spssPath.empty() && p.StartTool) {
      std::string full = file.front() == '/' ? file : InDir(tk::CurrentDirectory(), file);
      started = p.StartTool(tk::ProgramLaunch{spssPath, {full}, {}, {}});
    }
    if (started)
      AppendToLog(p, net != nullptr ? "N 1 WRITESPSSNET " + IntToText(net->oznaka_tabele) + " " + spssPath
                                    : "V 1 WRITESPSSVECPAR " + spssPath);
    else
      StartFailed(p, spssPath, "Cannot run program RUNSYNTX/SPSS. Locate the program first.",
                  "Or, you can run " + file + " in SPSS manually.");
  }
  EndReport(p);
  return started;
}

}  // namespace tulvo
