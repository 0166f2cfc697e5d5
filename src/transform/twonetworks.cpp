#include "transform/twonetworks.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "analysis/walks.h"
#include "model/hierarchy.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {


// The pair of numbers of a title or a macro line: " N<a> and N<b>" and " <a> <b>".
std::string NamePair(const Network& first, const Network& second) {
  return "N" + IntToText(first.oznaka_tabele) + " and N" + IntToText(second.oznaka_tabele);
}
std::string NumberPair(const Network& first, const Network& second) {
  return IntToText(first.oznaka_tabele) + " " + IntToText(second.oznaka_tabele);
}
std::string TwoNetSize(const Network& net) { return " (" + IntToText(net.dimen) + ")"; }

// Appends every line of the source, in the order of its list of all lines, to the target's list of all
// lines with both ends raised by the offset, keeping direction, mark, relation, value, kind and label; the
// caller links the vertex lists afterwards.
void AppendLinesShifted(const Network& source, Network& target, int offset) {
  ForEachLine(source, [&](LineRef, const Line& L) {
    int tail, head;
    GetArcEnds(L, tail, head);
    AppendUnlinkedLine(target, tail + offset, head + offset, L.k, L.nnum, L.val, L.edge, L.opis);
  });
}

// Orders an operand's vertex lists by the other end, then the relation number, with the sort's own
// progress lines; no title, no macro line, no copy.
void SortOperand(Program& p, Network& net) {
  Network* keep = p.nets.CurrentNetwork;
  p.nets.CurrentNetwork = &net;
  SortLinesAroundVertices(p, false, false, false);
  p.nets.CurrentNetwork = keep;
}

// The lines that a sorted operand's walk meets at each vertex v in the direction out, in the order of
// that walk, without walking the vertex lists: an arc at its tail, an edge at its smaller end (the edge
// pass skips an edge at its larger end), both sorted by the other end, then the relation number, with
// fully equal lines in reverse order of the list of all lines, which is the order the sort leaves.
struct TakenLines {
  struct Entry {
    int other;
    int rel;
    LineRef e;
    bool edge;
  };
  std::vector<uint32_t> start;  // entries of vertex v: start[v] .. start[v + 1] - 1
  std::vector<Entry> entries;

  explicit TakenLines(const Network& net) {
    const int n = net.dimen;
    start.assign(size_t(n) + 2, 0);
    std::vector<LineRef> order;
    order.reserve(net.LineCount());
    ForEachLine(net, [&](LineRef e, const Line& L) {
      order.push_back(e);
      ++start[size_t(Taker(L)) + 1];
    });
    for (int v = 1; v <= n + 1; ++v) start[size_t(v)] += start[size_t(v) - 1];
    entries.resize(order.size());
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    // From the newest line back, so that a stable sort leaves equal lines newest first.
    for (size_t k = order.size(); k-- > 0;) {
      const Line& L = net.line(order[k]);
      const int t = Taker(L);
      entries[fill[size_t(t)]++] = {OtherLineEnd(L, t), int(uint16_t(L.nnum)), order[k], L.edge};
    }
    for (int v = 1; v <= n; ++v)
      std::stable_sort(entries.begin() + start[size_t(v)], entries.begin() + start[size_t(v) + 1],
                       [](const Entry& a, const Entry& b) { return a.other != b.other ? a.other < b.other : a.rel < b.rel; });
  }
  static int Taker(const Line& L) {
    if (L.edge) return L.i;
    int tail, head;
    GetArcEnds(L, tail, head);
    return tail;
  }
};

// The intersection (intersect) or the difference of two sorted operands into a new current network with
// the smaller operand's vertices.
void MergeLineLists(Program& p, Network& first, Network& second, bool relations, bool intersect, int rule) {
  SortOperand(p, first);
  if (&second != &first) SortOperand(p, second);
  const bool swap = second.dimen < first.dimen;
  const Network& A = swap ? second : first;
  const Network& B = swap ? first : second;
  const TakenLines a(A);
  std::optional<TakenLines> own;
  if (&B != &A) own.emplace(B);
  const TakenLines& b = own ? *own : a;
  Network* result = swap ? &second : &first;
  CopyNetwork(p.nets, result, 0, false);
  Network& R = *result;
  auto add = [&](int v, LineRef e, double value) {
    const Line& L = A.line(e);
    AppendUnlinkedLine(R, v, OtherLineEnd(L, v), L.k, L.nnum, value, L.edge, L.opis);
  };
  for (int v = 1; v <= A.dimen; ++v) {
    const uint32_t aFrom = a.start[size_t(v)], aTo = a.start[size_t(v) + 1];
    if (aFrom == aTo) continue;
    const uint32_t bFrom = b.start[size_t(v)], bTo = b.start[size_t(v) + 1];
    for (int pass = 0; pass < 2; ++pass) {
      const bool edges = pass == 1;
      uint32_t i = aFrom, j = bFrom;
      auto nextA = [&] {
        while (i < aTo && a.entries[i].edge != edges) ++i;
      };
      auto nextB = [&] {
        while (j < bTo && b.entries[j].edge != edges) ++j;
      };
      nextA();
      nextB();
      while (i < aTo && j < bTo) {
        const TakenLines::Entry &x = a.entries[i], &y = b.entries[j];
        if (x.other < y.other || (relations && x.other == y.other && x.rel < y.rel)) {
          if (!intersect) add(v, x.e, A.line(x.e).val);
          ++i;
          nextA();
        } else if (x.other > y.other || (relations && x.other == y.other && x.rel > y.rel)) {
          ++j;
          nextB();
        } else {
          if (intersect) add(v, x.e, ApplyIntersectionRule(rule, A.line(x.e).val, B.line(y.e).val));
          ++i;
          nextA();
        }
      }
      if (!intersect)
        for (; i < aTo; ++i, nextA()) add(v, a.entries[i].e, A.line(a.entries[i].e).val);
    }
  }
  LinkVertexListsInListOrder(R);
  p.nets.CurrentNetwork = result;
}

void TitleAndLogMerge(Program& p, const Network& first, const Network& second, bool intersect, int rule,
                      bool cross) {
  Network& R = *p.nets.CurrentNetwork;
  const std::string k = IntToText(R.oznaka_tabele);
  const std::string kind = cross ? (intersect ? "Cross-Intersection" : "Cross-Difference")
                                 : (intersect ? "Intersection" : "Difference");
  R.vsebina = k + ". " + kind + " of " + NamePair(first, second) +
              (intersect ? " [" + IntersectionRuleText(rule) + "]" : std::string()) + TwoNetSize(R);
  const std::string keyword = cross ? (intersect ? "CROSSINTERSECT" : "CROSSDIFFERENCE")
                                    : (intersect ? "INTERSECT" : "DIFFERENCE");
  AppendToLog(p, "N " + k + " " + keyword + " " + NumberPair(first, second) +
                     (intersect ? " " + IntToText(rule) : std::string()) + TwoNetSize(R));
}

}  // namespace

std::string IntersectionRuleText(int rule) {
  static const char* const kTexts[] = {"Add", "Sub", "Mul", "Div", "Min", "Max", "1st", "2nd"};
  return rule >= 1 && rule <= 8 ? kTexts[rule - 1] : "";
}

double ApplyIntersectionRule(int rule, double p, double q) {
  switch (rule) {
    case 1: return p + q;
    case 2: return p - q;
    case 3: return p * q;
    case 4: return q == 0 ? InfiniteReal : p / q;
    case 5: return std::min(p, q);
    case 6: return std::max(p, q);
    case 7: return p;
    case 8: return q;
    default: return InfiniteReal;
  }
}

void UniteNetworkLines(Program& p, Network& first, Network& second) {
  Network& larger = second.dimen > first.dimen ? second : first;
  Network& smaller = &larger == &first ? second : first;
  // A copy of the larger operand, its lines and then the smaller one's in bulk: the lists that adding the
  // smaller one's lines one by one to a copy would give.
  Network* result = &larger;
  CopyNetwork(p.nets, result, 0, false);
  Network& R = *result;
  R.ReserveLines(size_t(larger.LineCount()) + smaller.LineCount());
  AppendLinesShifted(larger, R, 0);
  if (smaller.l) {
    R.mulnet = larger.mulnet + " " + smaller.mulnet;
    AppendLinesShifted(smaller, R, 0);
  }
  LinkVertexListsInListOrder(R);
  p.nets.CurrentNetwork = result;
  const std::string k = IntToText(R.oznaka_tabele);
  R.vsebina = k + ". Fusion of " + NamePair(first, second) + TwoNetSize(R);
  AppendToLog(p, "N " + k + " FUSE " + NumberPair(first, second) + TwoNetSize(R));
}

void UniteNetworkVertices(Program& p, Network& first, Network& second) {
  Network* result = &first;
  CopyNetwork(p.nets, result, second.dimen, false);
  Network& R = *result;
  // The second network's records and relation labels; then both networks' lines in bulk.
  CopyLinesShifted(p.nets, second, R, first.dimen, false);
  R.ReserveLines(size_t(first.LineCount()) + second.LineCount());
  AppendLinesShifted(first, R, 0);
  AppendLinesShifted(second, R, first.dimen);
  LinkVertexListsInListOrder(R);
  R.dimen2 = 0;
  p.nets.CurrentNetwork = result;
  const std::string k = IntToText(R.oznaka_tabele);
  R.vsebina = k + ". Adding " + NamePair(first, second) + TwoNetSize(R);
  AppendToLog(p, "N " + k + " ADDNET " + NumberPair(first, second) + TwoNetSize(R));
}

void IntersectNetworks(Program& p, Network& first, Network& second, bool intersect, int rule) {
  MergeLineLists(p, first, second, true, intersect, intersect ? rule : 0);
  TitleAndLogMerge(p, first, second, intersect, rule, false);
}

void CrossIntersectNetworks(Program& p, Network& first, Network& second, bool intersect, int rule) {
  MergeLineLists(p, first, second, false, intersect, intersect ? rule : 0);
  TitleAndLogMerge(p, first, second, intersect, rule, true);
}

bool MakeExtendedNetwork(Program& p, Network& first, Network& second) {
  const clu1* C = p.Partitions.CurrentPartition;
  const int N = first.dimen, M = second.dimen;
  if (M >= N) {
    ShowWarning(p.dialogs, "First network must be original, second shrunk!");
    return false;
  }
  if (!C || C->dimen != N) {
    ShowWarning(p.dialogs, "First network must match in size with selected partition");
    return false;
  }
  const int c = C->oznaka_tabele;
  // The shrunk network's lines, in place: value 3 and the magenta label.
  if (second.l) {
    const uint32_t magenta = p.nets.LineLabelPool.Add(" c Magenta ");
    ForEachLine(second, [&](LineRef, Line& L) {
      L.val = 3.0;
      L.opis = magenta;
    });
  }
  // The result's lines go in bulk into its list of all lines, in the order adding them one by one would
  // give: the first network's, the shrunk network's raised by N, then the red ones.
  Network* result = &first;
  CopyNetwork(p.nets, result, M, false);
  Network& R = *result;
  CopyLinesShifted(p.nets, second, R, N, false);
  R.ReserveLines(size_t(first.LineCount()) * 3 + second.LineCount());
  AppendLinesShifted(first, R, 0);
  AppendLinesShifted(second, R, N);
  // The red label: one node shared by the lines of a positive mark, as adding a labelled line shares it.
  uint32_t red = 0;
  auto redLabel = [&](int mark) {
    if (mark <= 0) return p.nets.LineLabelPool.Add(" c Red ");
    if (!red) red = p.nets.LineLabelPool.Find(" c Red ");
    if (!red) red = p.nets.LineLabelPool.Add(" c Red ");
    return red;
  };
  // The vertices of each class value, in increasing number; the j-th added vertex stands for the class
  // that is j-th in order of first appearance, and every line of its members that leaves the class is
  // repeated from it.
  std::unordered_map<int, std::vector<int>> members;
  std::vector<int> firsts;  // the first vertex of each class value, in increasing number
  for (int v = 1; v <= N; ++v) {
    auto [it, fresh] = members.try_emplace(C->p[size_t(v)]);
    if (fresh) firsts.push_back(v);
    it->second.push_back(v);
  }
  // The lines at each vertex in the order of FirstLineAt / NextLineAt, as compact arrays.
  LineWalks walks;
  CollectLineWalks(first, DirAll, WalkOrder::AtPointer, true, walks);
  for (int j = 1; j <= M && j <= int(firsts.size()); ++j) {
    const int e = C->p[size_t(firsts[size_t(j) - 1])];
    for (int i : members[e]) {
      const uint64_t end = walks.End(i);
      for (uint64_t k = walks.Begin(i); k < end; ++k) {
        if (k + 8 < end) __builtin_prefetch(&first.line(walks.line[k + 8]));
        const int other = walks.other[k];
        if (C->p[size_t(other)] == e) continue;  // both ends in the class (a loop too)
        const Line& L = first.line(walks.line[k]);
        int tail, head;
        GetArcEnds(L, tail, head);
        // An arc keeps its direction: it leaves the class's vertex when it left the member.
        const bool fromNew = L.edge ? i == L.i : tail == i;
        const uint32_t label = redLabel(L.k);
        if (fromNew)
          AppendUnlinkedLine(R, N + j, other, L.k, L.nnum, 2.0, L.edge, label);
        else
          AppendUnlinkedLine(R, other, N + j, L.k, L.nnum, 2.0, L.edge, label);
      }
    }
  }
  LinkVertexListsInListOrder(R);
  PartitionLists& P = p.Partitions;
  kazclu part = NewPartition(p, P.PartitionList, P.CurrentPartition, N + M, true);
  for (int v = 1; v <= N; ++v) part->p[size_t(v)] = C->p[size_t(v)];
  for (int k = 1; k <= M; ++k) part->p[size_t(N + k)] = M + k;
  const std::string tail = "Adding/expanding " + NamePair(first, second) + " according to C" + IntToText(c) + " (" +
                           IntToText(N + M) + ")";
  part->vsebina = IntToText(part->oznaka_tabele) + ". " + tail;
  p.nets.CurrentNetwork = result;
  R.vsebina = IntToText(R.oznaka_tabele) + ". " + tail;
  AppendToLog(p, "N " + IntToText(R.oznaka_tabele) + " ADDEXP " + NumberPair(first, second) + " " + IntToText(c) +
                     TwoNetSize(R));
  return true;
}

bool ShrinkCoordinates(Program& p, Network& shrunk, Network& large, bool byHierarchy, int unshrunk) {
  const int m2 = large.dimen;
  if (m2 < shrunk.dimen) {
    ShowWarning(p.dialogs, "First network must be of lower dimension!");
    return false;
  }
  std::vector<int> cls(size_t(m2) + 1, 0);
  int number = 0;
  bool fits = true;
  if (byHierarchy) {
    const hier* h = p.Hierarchies.CurrentHierarchy;
    if (!h) return false;
    std::vector<int> marks(size_t(m2) + 1, 0);
    if (!FillClassesFromHierarchy(*h, cls, marks, m2)) {
      ShowWarning(p.dialogs, "Error in hierarchy");
      return false;
    }
    number = h->oznaka_tabele;
  } else {
    const clu1* C = p.Partitions.CurrentPartition;
    if (!C) return false;
    number = C->oznaka_tabele;
    // The partition must give every vertex of the large network a class that shrinking can number.
    fits = C->dimen == m2;
    for (int v = 1; fits && v <= m2; ++v) {
      int c = C->p[size_t(v)];
      if (unshrunk != 0) c = c == unshrunk ? 0 : c == 0 ? unshrunk : c;
      if (c < 0 || c >= kMissingClass) fits = false;
      cls[size_t(v)] = c;
    }
  }
  std::vector<int> newv(size_t(m2) + 1, 0);
  int total = 0, clusters = 0;
  if (fits) CanonicalRenumberZerosApart(cls, newv, m2, total, clusters);
  if (!fits || total != shrunk.dimen) {
    ShowWarning(p.dialogs, "Partition/Hierarchy does not match!");
    return false;
  }
  Network* copy = &large;
  CopyNetworkWithVertexData(p.nets, copy, 0);
  Network& R = *copy;
  if (R.HasVertexData() && shrunk.HasVertexData())
    for (int i = 1; i <= m2; ++i) {
      const Vertex* from = shrunk.vd[size_t(newv[size_t(i)])].get();
      Vertex* to = R.vd[size_t(i)].get();
      if (!from || !to) continue;
      to->x = from->x;
      to->y = from->y;
      to->z = from->z;
    }
  p.nets.CurrentNetwork = copy;
  const std::string k = IntToText(R.oznaka_tabele), a = IntToText(shrunk.oznaka_tabele),
                    b = IntToText(large.oznaka_tabele);
  const std::string how =
      byHierarchy ? "H" + IntToText(number) : "C" + IntToText(number) + " [" + IntToText(unshrunk) + "]";
  R.vsebina = k + ". Replace coordinates in N" + b + " using shrinking N" + a + " according to " + how + TwoNetSize(R);
  AppendToLog(p, "N " + k + (byHierarchy ? " SHRCOORH " : " SHRCOORC ") + a + " " + b + " " + IntToText(number) +
                     (byHierarchy ? std::string() : " " + IntToText(unshrunk)) + TwoNetSize(R));
  return true;
}

bool AskShrinkCoordinates(Program& p, const std::string& secondTitle, bool byHierarchy) {
  Network* large = nullptr;
  FindNetworkByTitle(p.nets, large, secondTitle);
  Network* shrunk = p.nets.CurrentNetwork;
  if (!shrunk || !large) {
    ShowWarning(p.dialogs, "Select two networks first!");
    return false;
  }
  int unshrunk = 0;
  if (!byHierarchy &&
      !InputInteger(p.dialogs, "Do no shrink selected cluster", "Select cluster which was not shrunk", unshrunk))
    unshrunk = 0;
  return ShrinkCoordinates(p, *shrunk, *large, byHierarchy, unshrunk);
}

bool RunBinaryNetworkOperation(Program& p, int code, const std::string& secondTitle, tk::ComboBox& selector,
                               int rule) {
  Network* second = nullptr;
  FindNetworkByTitle(p.nets, second, secondTitle);
  Network* first = p.nets.CurrentNetwork;
  if (!first || !second) {
    ShowWarning(p.dialogs, "Select two networks first!");
    return false;
  }
  BeginReport(p, "Executing binary operation");
  bool made = true;
  switch (code) {
    case 1: CrossIntersectNetworks(p, *first, *second, true, rule); break;
    case 2: CrossIntersectNetworks(p, *first, *second, false, 0); break;
    case 3: UniteNetworkLines(p, *first, *second); break;
    case 4: UniteNetworkVertices(p, *first, *second); break;
    case 5: made = MakeExtendedNetwork(p, *first, *second); break;
    case 11: IntersectNetworks(p, *first, *second, true, rule); break;
    case 22: IntersectNetworks(p, *first, *second, false, 0); break;
    default: made = false; break;
  }
  EndReport(p);
  if (!made) return false;
  UpdateNetworkCombo(p, p.nets.CurrentNetwork, selector, true);
  return true;
}

}  // namespace tulvo
