#include "files/gedcomwrite.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "files/gedcom.h"
#include "files/linesource.h"
#include "files/netwrite.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/rangelist.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool Contains(const Vertex* v, const char* word) {
  return v && v->opis && v->opis->text.find(word) != std::string::npos;
}

}  // namespace

void WriteOreAsGedcom(Program& p, const Network& net, NetworkWriteState& ws) {
  const int n = net.dimen;
  auto rec = [&](int v) -> const Vertex* { return net.HasVertexData() ? net.vd[size_t(v)].get() : nullptr; };
  WriteOutputLine(p, "0 HEAD");
  WriteOutputLine(p, " 1 CHAR ASCII");
  WriteOutputLine(p, " 1 FILE " + ws.fileName);

  // Marriage lines: the edges, or without edges the lines of relation 1; numbered in insertion order.
  std::vector<LineRef> order;
  bool anyEdge = false;
  if (net.l) {
    LineRef first = net.line(net.l).nextl, e = first;
    do {
      order.push_back(e);
      anyEdge = anyEdge || net.line(e).edge;
      e = net.line(e).nextl;
    } while (e != first);
  }
  std::vector<int> family(net.PoolSize(), 0);  // line -> its family number, 0 for a parent line
  struct Couple {
    int husband, wife;
    LineRef line;
  };
  std::vector<Couple> couples;
  for (LineRef e : order) {
    const Line& L = net.line(e);
    if (anyEdge ? !L.edge : L.nnum != 1) continue;
    int husband, wife;
    if (L.edge) {
      bool smallerIsWife = Contains(rec(L.i), "ellipse");
      wife = smallerIsWife ? L.i : L.j;
      husband = smallerIsWife ? L.j : L.i;
    } else {
      GetArcEnds(L, wife, husband);  // from the wife to the husband
    }
    couples.push_back({husband, wife, e});
    family[e] = int(couples.size());
  }

  std::vector<int> singleOf(size_t(n) + 1, 0);  // parent -> its single-parent family
  struct Single {
    int parent;
    std::vector<int> children;
  };
  std::vector<Single> singles;
  const int marriages = int(couples.size());
  auto singleFamily = [&](int parent, int child) {
    if (!singleOf[size_t(parent)]) {
      singles.push_back({parent, {}});
      singleOf[size_t(parent)] = marriages + int(singles.size());
    }
    // Children come in increasing order: a child already in the family (two arcs from one parent) is
    // its last one, and is neither listed nor pointed to again.
    std::vector<int>& children = singles[size_t(singleOf[size_t(parent)] - marriages - 1)].children;
    if (!children.empty() && children.back() == child) return;
    children.push_back(child);
    WriteOutputLine(p, " 1 FAMC @F" + IntToText(singleOf[size_t(parent)]) + "@");
  };

  for (int i = 1; i <= n; ++i) {
    SavingProgressCheck(p, ws);
    const Vertex* v = rec(i);
    WriteOutputLine(p, "0 @I" + IntToText(i) + "@ INDI");
    WriteOutputLine(p, " 1 NAME " + EscapeLabel(v ? v->id : "v" + IntToText(i)));
    WriteOutputLine(p, Contains(v, "ellipse") ? " 1 SEX F" : Contains(v, "triangle") ? " 1 SEX M" : " 1 SEX X");
    int firstParent = 0, secondParent = 0;
    bool found = false;
    const LineRef start = net.vl[size_t(i)];
    for (LineRef e = FirstLineInOrder(net, start, i, DirAll); e; e = NextLineInOrder(net, start, e, i, DirAll)) {
      const Line& L = net.line(e);
      if (family[e]) {
        WriteOutputLine(p, " 1 FAMS @F" + IntToText(family[e]) + "@");
        continue;
      }
      int tail, head;
      GetArcEnds(L, tail, head);
      if (head != i) continue;
      if (!firstParent) {
        firstParent = tail;
        continue;
      }
      if (found) continue;
      LineRef m;
      if (anyEdge) {
        m = FindLine(net, tail, firstParent, true, true);
      } else if (Contains(rec(tail), "ellipse")) {
        m = FindLineOfRelation(net, tail, firstParent, 1, true, false);
      } else {
        m = FindLineOfRelation(net, firstParent, tail, 1, true, false);
      }
      if (m && family[m]) {
        WriteOutputLine(p, " 1 FAMC @F" + IntToText(family[m]) + "@");
        found = true;
      } else {
        secondParent = tail;
      }
    }
    if (!found && firstParent) singleFamily(firstParent, i);
    if (secondParent) singleFamily(secondParent, i);
  }

  // Each child once per family, however many lines join it to the wife (a reader takes every CHIL line
  // for a pair of parent arcs).
  std::vector<int> listedIn(size_t(n) + 1, 0);
  for (int k = 0; k < marriages; ++k) {
    const Couple& c = couples[size_t(k)];
    WriteOutputLine(p, "0 @F" + IntToText(k + 1) + "@ FAM");
    WriteOutputLine(p, " 1 HUSB @I" + IntToText(c.husband) + "@");
    WriteOutputLine(p, " 1 WIFE @I" + IntToText(c.wife) + "@");
    const LineRef start = net.vl[size_t(c.wife)];
    for (LineRef e = FirstLineInOrder(net, start, c.wife, DirOut); e;
         e = NextLineInOrder(net, start, e, c.wife, DirOut)) {
      int child = OtherLineEnd(net.line(e), c.wife);
      if (listedIn[size_t(child)] == k + 1) continue;
      if (FindLine(net, c.husband, child, true, false)) {
        listedIn[size_t(child)] = k + 1;
        WriteOutputLine(p, " 1 CHIL @I" + IntToText(child) + "@");
      }
    }
  }
  for (size_t k = 0; k < singles.size(); ++k) {
    const Single& s = singles[k];
    WriteOutputLine(p, "0 @F" + IntToText(marriages + int(k) + 1) + "@ FAM");
    WriteOutputLine(p, std::string(Contains(rec(s.parent), "ellipse") ? " 1 WIFE @I" : " 1 HUSB @I") +
                           IntToText(s.parent) + "@");
    for (int child : s.children) WriteOutputLine(p, " 1 CHIL @I" + IntToText(child) + "@");
  }
  WriteOutputLine(p, "0 TRLR");
}

bool ExtractClustersToGedcom(Program& p, const std::string& input, const std::string& output) {
  std::string answer;
  if (!InputCommaList(p.dialogs, "Select clusters", "Example: 1-3,6,9-15", answer)) return false;
  RangeList classes;
  ParseRangeList("[" + answer + "]", classes);
  BeginReport(p, "Saving to GEDCOM file");
  netfile::LineSource in;
  // The output replaces an earlier file only when it is complete (a failed extraction keeps the old one).
  ObjectFile out;
  if (!in.Open(input, false) || !out.Create(output, false)) {
    bool ok = true;
    FailWithMessage(p, "Cannot open file " + (in.IsOpen() ? output : input), ok);
    EndReport(p);
    return false;
  }
  int64_t linesRead = 0;
  std::string line;
  auto next = [&] {
    std::string_view view;
    if (!in.Next(view)) return false;
    line.assign(view.data(), view.size());
    if (++linesRead % 20000 == 0) ReportLine(p, "    " + Int64ToText(linesRead) + " lines read ... ");
    return true;
  };
  auto write = [&](std::string_view s) { out.WriteLine(s); };
  // Ends the extraction: with the trailer the file takes its place (false when writing it failed),
  // without it the file is dropped.
  auto finish = [&](bool trailer) {
    FreeRangeList(classes);
    bool written = false;
    if (trailer) {
      write("0 TRLR");
      ReportLine(p, "    " + Int64ToText(linesRead) + " lines read ... ");
      written = out.Close();
    } else {
      out.Abandon();
    }
    in.Close();
    if (trailer && !written) {
      bool ok = true;
      FailWithMessage(p, "It is not possible to write to file " + output, ok);
      return false;
    }
    EndReport(p);
    return written;
  };
  if (!next() || line.compare(0, 6, "0 HEAD") != 0) {
    ShowWarning(p.dialogs, "First line in GEDCOM file must be: 0 HEAD!");
    finish(false);
    return false;
  }
  auto recordType = [&](std::string& type) {
    int pos = 1;
    if (!IsGedcomRecordLine(line, pos)) return false;
    type = ReadGedcomRecordType(line, pos);
    return true;
  };
  // The header, up to the first INDI record. The current line is written before the next is read, so
  // the file's last line (its own trailer) is never copied.
  bool more = true;
  std::string type;
  for (;;) {
    if (recordType(type) && type == "INDI") break;
    std::string current = line;
    if (!next()) {
      more = false;
      break;
    }
    write(current);
  }
  const clu1* partition = p.Partitions.CurrentPartition;
  std::vector<int> wanted;
  bool familiesStarted = false, stop = false;
  int ordinal = 0;
  while (more && !stop) {
    recordType(type);
    bool copy;
    if (type == "INDI") {
      ++ordinal;
      copy = partition && ordinal <= partition->dimen && InRangeList(partition->p[size_t(ordinal)], classes);
    } else if (type == "FAM") {
      if (!familiesStarted) {
        std::sort(wanted.begin(), wanted.end());
        familiesStarted = true;
      }
      int levelEnd = 1;
      ScanSpaceToken(line, levelEnd);
      bool tooBig = false;
      int number = ParseDigitRun(line, levelEnd, 0, InfiniteInt, tooBig);
      auto it = std::find(wanted.begin(), wanted.end(), number);
      if (tooBig) {
        stop = true;
        break;
      }
      copy = it != wanted.end();
      if (copy) wanted.erase(it);
    } else {
      copy = true;
    }
    // The record: this line and those up to the next record line.
    for (;;) {
      std::string current = line;
      bool has = next();
      if (!has) {
        more = false;
        break;
      }
      if (copy) {
        write(current);
        if (type == "INDI") {
          int pos = 1;
          std::string tag = ReadGedcomTag(current, pos);
          if (tag == "FAMS" || tag == "FAMC") {
            bool tooBig = false;
            int f = ParseDigitRun(current, pos, 0, InfiniteInt, tooBig);
            if (tooBig) {
              stop = true;
              line = current;
              break;
            }
            if (std::find(wanted.begin(), wanted.end(), f) == wanted.end()) wanted.push_back(f);
          }
        }
      }
      int pos = 1;
      if (IsGedcomRecordLine(line, pos)) break;
    }
  }
  if (stop) {
    // A family number beyond any count: the extraction is abandoned and its output removed.
    ShowWarning(p.dialogs, "Error, value too big!");
    p.dialogs.Information(line);
    finish(false);
    return false;
  }
  return finish(true);
}

}  // namespace tulvo
