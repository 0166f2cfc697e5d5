/*
 * Builds new partitions from the partition handed in or the current one, from given sizes and
 * counts, or from the vertex labels of the current network, and writes the vertices of chosen
 * classes to a network file as labels. The Ask functions only collect the parameters and pass them
 * on. The functions that make a partition do their checks before they allocate the result, fill
 * its classes, then give it a title and append a macro line that carries the same parameters.
 * Source and result are separate objects, and the source is only read.
 */
#include "partitions/partcommands.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/logline.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/report.h"
#include "model/text.h"
#include "partitions/results.h"
#include "run/program.h"

namespace tulvo {

namespace {

const char kSelectClusters[] = "Select clusters";
const char kRangeExample[] = "Example: 1-3,6,10-15";

}  // namespace

// The list starts out as 1-*. A false return means no partition was made and c still points to the
// source.
bool AskBinarizePartition(Program& p, kazclu& c) {
  if (c == nullptr) return false;
  std::string answer = "1-*";
  if (!InputCommaList(p.dialogs, kSelectClusters, kRangeExample, answer)) return false;
  BinarizePartition(p, c, "[" + answer + "]");
  return true;
}

void BinarizePartition(Program& p, kazclu& c, const std::string& list) {
  if (c == nullptr) return;
  // Binds the source object rather than the pointer, so src keeps naming the old partition while
  // the result is made and until c is redirected to it at the end.
  const clu1& src = *c;
  const int n = src.dimen;
  clu1& w = NewResultPartition(p, n);
  BinarizeByRanges(src.p, w.p, n, list);
  w.vsebina = Num(w.oznaka_tabele) + ". Binarized C" + Num(src.oznaka_tabele) + " " + list + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " BIN " + Num(src.oznaka_tabele) + " " + list + SizeText(n));
  c = &w;
}

bool AskFuseClusters(Program& p, kazclu& c) {
  if (c == nullptr) return false;
  std::string answer;
  if (!InputCommaList(p.dialogs, kSelectClusters, kRangeExample, answer)) return false;
  int k = 0;
  if (!InputInteger(p.dialogs, "New cluster number", "Select new cluster number", k)) return false;
  FuseClusters(p, c, "[" + answer + "]", k);
  return true;
}

void FuseClusters(Program& p, kazclu& c, const std::string& list, int k) {
  if (c == nullptr) return;
  const clu1& src = *c;
  const int n = src.dimen;
  clu1& w = NewResultPartition(p, n);
  FuseClustersByRanges(src.p, w.p, n, list, k);
  w.vsebina = Num(w.oznaka_tabele) + ". Fused clusters of C" + Num(src.oznaka_tabele) + " " + list + " [" + Num(k) +
              "]" + SizeText(n);
  // The macro line puts the new cluster number before the list, while the title shows it after the
  // list.
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " FUSECL " + Num(src.oznaka_tabele) + " " + Num(k) + " " + list +
                     SizeText(n));
  c = &w;
}

void CanonizePartition(Program& p, bool zeroIsCluster) {
  const clu1* src = p.Partitions.CurrentPartition;
  if (src == nullptr) return;
  BeginReport(p, "Canonical Partition");
  const int n = src->dimen;
  kazclu made = nullptr;
  NewPartition(p, p.Partitions.PartitionList, made, n, true);
  clu1& w = *made;
  // CanonicalRenumber gives a value one above the count reported here, hence the subtraction.
  const int k = CanonicalRenumber(src->p, w.p, n, zeroIsCluster) - 1;
  ReportLine(p, "Number of valid clusters: " + Num(k));
  const std::string f = zeroIsCluster ? "0" : "1";
  w.vsebina = Num(w.oznaka_tabele) + ". Canonized C" + Num(src->oznaka_tabele) + " [" + f + "]" + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " CAN " + Num(src->oznaka_tabele) + " [" + f + "]" + SizeText(n));
  p.Partitions.CurrentPartition = &w;
  EndReport(p);
}

void CanonizeByFrequencies(Program& p) {
  const clu1* src = p.Partitions.CurrentPartition;
  if (src == nullptr) return;
  const int n = src->dimen;
  clu1& w = NewResultPartition(p, n);
  RenumberClustersBySize(*src, w.p, n);
  w.vsebina = Num(w.oznaka_tabele) + ". Canonized [Decreasing frequencies] C" + Num(src->oznaka_tabele) + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " CANDECR " + Num(src->oznaka_tabele) + SizeText(n));
}

bool MakeConstantPartition(Program& p, int n, int v) {
  if (!CheckResultDimension(p, n)) return false;
  clu1& w = NewResultPartition(p, n);
  // Vertices are numbered from 1, so the fill starts past element 0, which belongs to no vertex.
  std::fill(w.p.begin() + 1, w.p.end(), v);
  w.vsebina = Num(w.oznaka_tabele) + ". Constant [" + Num(v) + "] partition" + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " CONSTANTC " + Num(v) + SizeText(n));
  return true;
}

bool MakeRandomPartition(Program& p, int n, int k) {
  if (!CheckResultDimension(p, n) || !CheckClusterCount(p, k)) return false;
  clu1& w = NewResultPartition(p, n);
  // One element more than k, so that index k itself is valid.
  std::vector<int> work(size_t(k) + 1, 0);
  RandomPartition(p, w.p, work, n, k);
  w.vsebina = Num(w.oznaka_tabele) + ". Random partition into " + Num(k) + " clusters" + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " RANDOMC " + Num(k) + SizeText(n));
  return true;
}

bool MakeRandomTwoModePartition(Program& p, int n1, int n2, int k1, int k2) {
  // A negative mode size must reach the check by itself: with sizes -3 and 10 the sum 7 would hide
  // it, so -3 is passed instead. The sum is formed in 64 bits because two large int sizes could
  // overflow.
  const int64_t low = std::min(n1, n2);
  if (!CheckResultDimension(p, low < 0 ? low : int64_t(n1) + n2)) return false;
  if (!CheckClusterCount(p, k1) || !CheckClusterCount(p, k2)) return false;
  // Each count has been checked singly, but their sum must also stay below the value that marks a
  // missing class. It too is added in 64 bits.
  if (int64_t(k1) + k2 >= kMissingClass) {
    ShowWarning(p.dialogs, "Too many clusters!");
    return false;
  }
  const int n = n1 + n2;
  clu1& w = NewResultPartition(p, n);
  RandomTwoModePartition(p, n1, n2, k1, k2, w);
  w.vsebina = Num(w.oznaka_tabele) + ". Random 2-Mode partition [" + Num(n1) + "-" + Num(k1) + "," + Num(n2) + "-" +
              Num(k2) + "]" + SizeText(n);
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " RANDOMC2M " + Num(n1) + " " + Num(n2) + " " + Num(k1) + " " + Num(k2) +
                     SizeText(n));
  return true;
}

// Reads the vertex numbers out of labels such as v3 and sets those vertices to class 1 in a new
// partition of d vertices. With labels v3 and v5 and d = 6, elements 3 and 5 become 1 and the
// others keep the value they were created with. It takes labels of the form
// WriteClusterVerticesAsLabels writes.
bool MakeDefaultLabelsPartition(Program& p, int d) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  if (!CheckResultDimension(p, d)) return false;
  // Every label is checked before anything is made: only the first offending vertex is reported.
  std::vector<int> marked;
  marked.reserve(size_t(net->dimen));
  for (int i = 1; i <= net->dimen; ++i) {
    const std::string& s = net->vd[size_t(i)]->id;
    const int m = (!s.empty() && s[0] == 'v') ? TextToInt(std::string_view(s).substr(1)) : 0;
    // A number below 1 (v0, v-5, a label that is not a number) names no vertex.
    if (m < 1) {
      ShowWarning(p.dialogs, "Label of vertex " + Num(i) + " (" + s + ") is not of the form v?");
      return false;
    }
    if (m > d) {
      ShowWarning(p.dialogs, "Label of vertex " + Num(i) + " (" + s + ") contains vertex number larger than " + Num(d) +
                                 ".");
      return false;
    }
    marked.push_back(m);
  }
  clu1& w = NewResultPartition(p, d);
  // Each number was found to lie in 1..d above, so the index is in range. A label that occurs
  // twice just sets the same element again.
  for (int m : marked) w.p[size_t(m)] = 1;
  AppendToLog(p, "C " + Num(w.oznaka_tabele) + " DEFAULTVERTPART " + Num(net->oznaka_tabele) + " " + Num(d) +
                     SizeText(d));
  w.vsebina = Num(w.oznaka_tabele) + ". Default Labels Partition of N" + Num(net->oznaka_tabele) + SizeText(d);
  return true;
}

// Appends .net unless a dot stands among the three characters that begin four from the end. For
// a.net these are ".ne", so the name stays; for labels they are "bel", giving labels.net. A longer
// extension is not noticed: a.text becomes a.text.net. Names shorter than four characters are
// tested from their start.
std::string VertexLabelsFileName(const std::string& fileName) {
  const int len = int(fileName.size());
  const int from = len - 3 < 1 ? 0 : len - 4;  // 0-based start of the three characters tested
  const std::string tested = fileName.substr(size_t(from), 3);
  return tested.find('.') == std::string::npos ? fileName + ".net" : fileName;
}

// Writes the vertices whose class lies in the list, renumbered from 1 and labelled with their old
// numbers. For classes 2, 0, 2 and the list [2] the file holds "*Vertices 2", "1 v1" and "2 v3".
bool WriteClusterVerticesAsLabels(Program& p, const std::string& list, const std::string& fileName) {
  const clu1* c = p.Partitions.CurrentPartition;
  if (c == nullptr) return false;
  const std::string name = VertexLabelsFileName(fileName);
  bool ok = true;
  // The file is written beside its old version and then renamed over it, so that a failed write leaves
  // the old file as it was and no partial file.
  std::string temp;
  ObjectFile f;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string pattern = name + ".XXXXXX";
    // mkstemp writes the name it chose back into its argument, so it needs a writable,
    // zero-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = mkstemp(buf.data());
    if (fd < 0) {
      // These errors concern the directory or file system, so another random name would not help.
      // Other failures are retried until the attempts run out.
      if (errno == ENOENT || errno == EACCES || errno == ENOTDIR || errno == EROFS) break;
      continue;
    }
    // The mask can be read only by setting it, so it is put back at once. It is needed because
    // mkstemp creates files that only their owner can read and write.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);  // the permissions of a file made the ordinary way
    close(fd);
    temp = buf.data();
    // The file is reopened by name through ObjectFile. If that fails, the empty file is removed
    // and temp cleared before the next attempt.
    if (f.Create(temp, false)) break;
    std::remove(temp.c_str());
    temp.clear();
  }
  if (!f.IsOpen()) {
    FailWithMessage(p, "It is not possible to write to file " + name, ok);
    return false;
  }
  RangeList ranges;
  ParseRangeList(list, ranges);
  const int n = c->dimen;
  int m = 0;
  // The vertices are counted in a pass of their own because the header line with their number
  // comes first in the file.
  for (int i = 1; i <= n; ++i)
    if (InRangeList(c->p[size_t(i)], ranges)) ++m;
  f.WriteLine("*Vertices " + Num(m));
  int j = 0;
  for (int i = 1; i <= n; ++i)
    if (InRangeList(c->p[size_t(i)], ranges)) f.WriteLine(Num(++j) + " v" + Num(i));
  f.WriteLine("");
  // The rename runs only when closing succeeded, so an incompletely written file never replaces
  // the old one. On either failure the temporary file is removed and no macro line is appended.
  if (!f.Close() || std::rename(temp.c_str(), name.c_str()) != 0) {
    std::remove(temp.c_str());
    FailWithMessage(p, "It is not possible to write to file " + name, ok);
    return false;
  }
  AppendToLog(p, "C " + Num(c->oznaka_tabele) + " WDEFL " + list + " \"" + name + "\"" + SizeText(n));
  return true;
}

}  // namespace tulvo
