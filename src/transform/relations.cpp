/*
 * Reads and rewrites the relation number (nnum) that a line carries, together with mulnet, the
 * network's text of label entries such as *2* "advice". The operations that can work in place
 * first call BeginTransform, which settles the network to change, then pass over its lines, and
 * finish with the title and log entry. Extraction and the 3-mode conversion build new networks
 * instead: they keep reading the source while appending unlinked lines to the copy, and link the
 * vertex lists once all lines are in. Numbers and labels are separate stores, so an operation that
 * changes numbers must itself decide what happens to mulnet.
 */
#include "transform/relations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/frame.h"

namespace tulvo {

namespace {

// Keeps a class number within 0 .. 65535: class 65537 becomes 1 and class -1 becomes 65535.
constexpr int kRelationMask = 0xFFFF;

// The length test keeps a lone double quote as it is, since one character cannot be both the
// opening and the closing quote.
std::string Unquoted(const std::string& label) {
  if (label.size() >= 2 && label.front() == '"' && label.back() == '"') return label.substr(1, label.size() - 2);
  return label;
}

// The first `count` characters of a UTF-8 text.
std::string RelationFirstCharacters(const std::string& text, int count) {
  // i counts bytes while k counts characters, so the cut never falls inside a multi-byte
  // character.
  size_t i = 0;
  for (int k = 0; k < count && i < text.size(); ++k) i += Utf8CharLength(text, i);
  return text.substr(0, i);
}

std::string Entry(int r, const std::string& label) { return "*" + IntToText(r) + "* \"" + label + "\" "; }

}  // namespace

void ExtractRelations(Program& p, const std::string& rangeText) {
  BeginReport(p, "Extracting relation(s)");
  Network* const src = p.nets.CurrentNetwork;
  const int a = src->oznaka_tabele;
  RangeList list;
  ParseRangeList(rangeText, list);
  // The lines of every selected relation, in list order, gathered in one pass.
  std::unordered_map<int, std::vector<LineRef>> byRelation;
  ForEachLine(*src, [&](LineRef e, const Line& L) {
    if (InRangeList(L.nnum, list)) byRelation[L.nnum].push_back(e);
  });
  std::vector<int> relations;
  for (const auto& [r, lines] : byRelation) relations.push_back(r);
  // The map yields its keys in no fixed order; sorting makes the numbering of the new networks,
  // and which one ends up current, predictable.
  std::sort(relations.begin(), relations.end());
  for (int r : relations) {
    // After the first round this is the network extracted just before, which serves only as the
    // model for the copy; the lines still come from src.
    Network* net = p.nets.CurrentNetwork;
    CopyNetwork(p.nets, net, 0, false);
    const std::vector<LineRef>& lines = byRelation[r];
    net->ReserveLines(lines.size());
    for (LineRef e : lines) {
      const Line& L = src->line(e);
      int tail, head;
      GetArcEnds(L, tail, head);
      AppendUnlinkedLine(*net, tail, head, L.k, L.nnum, L.val, L.edge, L.opis);
    }
    LinkVertexListsInListOrder(*net);
    const std::string label = GetRelationLabel(r, src->mulnet);
    if (!label.empty()) net->mulnet = "*" + IntToText(r) + "* " + label;
    const std::string text = Unquoted(label);
    const std::string part = text.empty() ? std::string() : " [" + RelationFirstCharacters(text, 15) + "]";
    net->vsebina = IntToText(net->oznaka_tabele) + ". Relation :" + IntToText(r) + part + " of N" + IntToText(a) +
                   " (" + IntToText(net->dimen) + ")";
    p.nets.CurrentNetwork = net;
  }
  const Network& cur = *p.nets.CurrentNetwork;
  AppendToLog(p, "N " + IntToText(cur.oznaka_tabele) + " MULTEXTR " + IntToText(a) + " " + rangeText + " (" +
                     IntToText(cur.dimen) + ")");
  EndReport(p);
}

void CanonicalRelationNumbering(Program& p, Network*& net, bool makeNew, bool zeroLegal) {
  BeginReport(p, "Canonical numbering of relations");
  const int a = BeginTransform(p, net, makeNew);
  // A network without lines keeps its labels untouched, and the guard ensures that used.back()
  // below has an element.
  if (net->l) {
    std::vector<int> used;
    ForEachLine(*net, [&](LineRef, const Line& L) { used.push_back(L.nnum); });
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    const int b = used.back();
    std::unordered_map<int, int> renumber;
    int next = 1;
    // With relations 0, 3 and 7 in use, 0 stays 0 while 3 and 7 become 1 and 2; when zero is legal
    // they become 1, 2 and 3. The counter advances only for numbers that get a new one.
    for (int q : used) renumber[q] = q == 0 && !zeroLegal ? 0 : next++;
    ForEachLine(*net, [&](LineRef, Line& L) { L.nnum = renumber[L.nnum]; });
    // The label entries of used relations (and of relation 0 while it stays 0) under their new numbers.
    const std::string& old = net->mulnet;
    std::string rebuilt;
    size_t i = old.find('*');
    while (i != std::string::npos) {
      const size_t close = old.find('*', i + 1);
      if (close == std::string::npos) break;
      const int q = TextToInt(old.substr(i + 1, close - i - 1));
      // Positions here count from 1, so close + 2 is the character just after the closing star;
      // pos - 1 below turns the position back into an index.
      int pos = int(close) + 2;
      const std::string label = ScanQuotedSignedToken(old, pos);
      const auto it = renumber.find(q);
      // The second alternative keeps a label of relation 0 even when no line carries relation 0
      // and the map therefore has no entry for it.
      if (q <= b && (it != renumber.end() || (q == 0 && !zeroLegal)))
        rebuilt += Entry(it != renumber.end() ? it->second : 0, label);
      i = size_t(pos - 1) < old.size() ? old.find('*', size_t(pos - 1)) : std::string::npos;
    }
    net->mulnet = rebuilt;
  }
  SetTransformTitle(*net, a, "Canonical Relations Numbering of N");
  LogTransform(p, *net, "CANONREL", a, zeroLegal ? " 0" : " 1");
  EndReport(p);
}

void LineValuesToRelationNumbers(Program& p, bool makeNew) {
  BeginReport(p, "Storing line values as relation numbers");
  Network*& net = p.nets.CurrentNetwork;
  const int a = BeginTransform(p, net, makeNew);
  net->mulnet.clear();
  ForEachLine(*net, [&](LineRef, Line& L) {
    const double t = std::trunc(std::fabs(L.val));
    // The remainder is taken before the conversion because a double beyond the range of int cannot
    // be converted. A value of -65539.7 gives 65539 and then relation 3; infinities and NaN give
    // 0.
    L.nnum = std::isfinite(t) ? int(std::fmod(t, 65536.0)) : 0;
  });
  FinishTransform(p, *net, a, "Relation Numbers obtained from Line Values of N", "LINVALTORELNUM");
  EndReport(p);
}

void RelationNumbersToLineValues(Program& p, bool makeNew) {
  BeginReport(p, "Storing relation numbers as line values");
  Network*& net = p.nets.CurrentNetwork;
  const int a = BeginTransform(p, net, makeNew);
  // Overwrites the values but leaves numbers and labels alone. Numbers in 0 .. 65535 survive the
  // way back through LineValuesToRelationNumbers, though that clears the labels.
  ForEachLine(*net, [&](LineRef, Line& L) { L.val = L.nnum; });
  FinishTransform(p, *net, a, "Line Values obtained from Relation Numbers of N", "RELNUMTOLINVAL");
  EndReport(p);
}

bool RelationLabelAllowed(const std::string& label) { return label.find_first_of("\"\r\n") == std::string::npos; }

bool ChangeRelationNumbersLabels(Program& p, int r, const std::string& rangeText, const std::string& label,
                                 bool makeNew) {
  // Character references are resolved before the check, so that one standing for a double quote is
  // refused as well, and the refusal comes before any network is made.
  const std::string resolved = UnescapeLabel(label);
  if (!RelationLabelAllowed(resolved)) {
    ShowWarning(p.dialogs, "A relation label cannot hold a double quote or a line break!");
    return false;
  }
  BeginReport(p, "Changing relation numbers and labels");
  Network*& net = p.nets.CurrentNetwork;
  const int a = BeginTransform(p, net, makeNew);
  RangeList list;
  ParseRangeList(rangeText, list);
  bool changed = false;
  ForEachLine(*net, [&](LineRef, Line& L) {
    if (InRangeList(L.nnum, list)) {
      L.nnum = r;
      changed = true;
    }
  });
  // The label is added only when some line took relation r. Older entries, including one for r
  // itself, stay behind the new one.
  if (changed) net->mulnet = Entry(r, resolved) + net->mulnet;
  SetTransformTitle(*net, a,
                    "Relation numbers " + rangeText + " changed to " + IntToText(r) + " [" + resolved + "] in N");
  AppendToLog(p, "N " + IntToText(net->oznaka_tabele) + " CHRELNUMLAB " + IntToText(a) + " " + rangeText + " " +
                     IntToText(r) + " \"" + EscapeLabel(resolved) + "\"");
  EndReport(p);
  return true;
}

void PartitionToMultiRelationNetwork(Program& p, bool makeNew) {
  BeginReport(p, "Transforming network to a multiple relation network according to partition");
  Network*& net = p.nets.CurrentNetwork;
  const clu1& part = *p.Partitions.CurrentPartition;
  const int a = BeginTransform(p, net, makeNew);
  ForEachLine(*net, [&](LineRef, Line& L) {
    // The partition is indexed by vertex number and needs a value for both ends of every line.
    // Ends in classes 2 and 2 give relation 2, ends in classes 2 and 3 give 0.
    const int ci = part.p[size_t(L.i)], cj = part.p[size_t(L.j)];
    L.nnum = ci == cj ? (ci & kRelationMask) : 0;
  });
  SetTransformTitle(*net, a, "Multiple relations network obtained from N", " using C" + IntToText(part.oznaka_tabele));
  LogTransform(p, *net, "PARTTOMRN", a, " " + IntToText(part.oznaka_tabele));
  EndReport(p);
}

void MultiRelationToThreeModeNetwork(Program& p) {
  BeginReport(p, "Transforming multirelational network to 3-Mode network");
  Network* const src = p.nets.CurrentNetwork;
  const int a = src->oznaka_tabele, n = src->dimen, rows = src->dimen2;
  int R = 0;
  ForEachLine(*src, [&](LineRef, const Line& L) { R = std::max(R, L.nnum); });
  const bool twoMode = rows > 0;
  // In a 1-mode network vertex v gets a second copy n + v to serve as head. With n = 5 and R = 2,
  // base is 10, relation 1 is vertex 11 and the new network has 12 vertices; a 2-mode network of 5
  // vertices needs only 7.
  const int base = twoMode ? n : 2 * n;  // relation r is vertex base + r
  Network* net = src;
  CopyNetwork(p.nets, net, base - n + R, false);
  PartitionLists& P = p.Partitions;
  kazclu part = NewPartition(p, P.PartitionList, P.CurrentPartition, base + R, true);
  // Class 1 holds the tails or rows, class 2 the head copies or columns, and class 3 the relation
  // vertices.
  for (int v = 1; v <= base + R; ++v) part->p[size_t(v)] = v > base ? 3 : twoMode ? (v <= rows ? 1 : 2) : v <= n ? 1 : 2;
  if (net->HasVertexData()) {
    if (!twoMode)
      for (int v = n + 1; v <= 2 * n; ++v)
        if (src->HasVertexData() && src->vd[size_t(v - n)]) net->vd[size_t(v)] = CopyVertexRecord(*src->vd[size_t(v - n)]);
    for (int r = 1; r <= R; ++r)
      if (net->vd[size_t(base + r)]) net->vd[size_t(base + r)]->id = Unquoted(GetRelationLabel(r, src->mulnet));
  }
  // The three modes are now told by the partition, not by a row count, and the labels go because
  // the relations have become vertices and the new lines all carry relation 1.
  net->dimen2 = 0;
  net->mulnet.clear();
  // An upper bound: a line becomes three when its relation is at least 1, otherwise one.
  net->ReserveLines(size_t(src->LineCount()) * 3);
  ForEachLine(*src, [&](LineRef, const Line& L) {
    int u, v;
    GetArcEnds(L, u, v);
    const int r = L.nnum;
    // A line becomes a triangle of tail, head and relation vertex. With n = 5, an arc from 2 to 4
    // in relation 1 gives 2 to 9, 2 to 11 and 9 to 11, all with the original value; a loop at 3
    // turns into a line from 3 to 8.
    const int w = twoMode ? v : n + v;
    AppendUnlinkedLine(*net, u, w, L.k, 1, L.val, L.edge, L.opis);
    // A line of relation 0 (or below) has no relation vertex: it keeps only its own line.
    if (r >= 1) {
      AppendUnlinkedLine(*net, u, base + r, L.k, 1, L.val, L.edge, L.opis);
      AppendUnlinkedLine(*net, w, base + r, L.k, 1, L.val, L.edge, L.opis);
    }
  });
  LinkVertexListsInListOrder(*net);
  p.nets.CurrentNetwork = net;
  SetTransformTitle(*net, a, "3-Mode Network obtained from Multiple relations network N");
  part->vsebina = IntToText(part->oznaka_tabele) + ". 3-Mode Partition of N" + IntToText(net->oznaka_tabele) + " (" +
                  IntToText(net->dimen) + ")";
  LogTransform(p, *net, "MRNTO3MODE", a);
  EndReport(p);
}

}  // namespace tulvo
