/*
 * Finds the occurrences of a small connected network, the fragment, in a second network by
 * backtracking over lines. The fragment's lines are first put in breadth-first order, so each line
 * starts at a vertex that already has an image when its turn comes. A depth-first search then
 * gives these lines distinct lines of the second network one by one, and complete matches are
 * counted into a partition and, on request, a hierarchy and a vector. Checks come before any
 * result object is made. The search marks lines of the second network, and these marks must last
 * until the subnetwork has been extracted.
 */
#include "analysis/fragments.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "analysis/centrality.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/state.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

const char* Bool(bool b) { return b ? "TRUE" : "FALSE"; }

// A line of the fragment in the order of the breadth-first walk, with the end it was met at.
struct FragmentLine {
  // anchor is mapped before the search reaches this line, so candidates are looked for only among
  // the lines at its image. For an arc from 2 to 1 met at vertex 1, anchor is 1, other is 2 and
  // dir is DirIn.
  int anchor = 0, other = 0;
  int dir = DirAll;        // the walk at the anchor's image: all for an edge, out from a tail, in to a head
  bool edge = false;
  double val = 0;
  int rel = 1;
  // Fixed by the list order alone, so it tells the search whether taking this line gives the other
  // end its image and whether giving the line up must remove it.
  bool discovers = false;  // the other end is an end of no line listed before this one
};

// The breadth-first walk from vertex 1: every line once, in the order met, at the vertex it was met at.
// False when the walk leaves a vertex or a line out (the fragment is not connected).
bool OrderFragmentLines(const Network& F, std::vector<FragmentLine>& out) {
  out.clear();
  const int n = F.dimen;
  if (n < 1) return false;
  std::vector<uint8_t> seen(size_t(n) + 1, 0), listed(F.PoolSize(), 0);
  std::vector<int> queue{1};
  seen[1] = 1;
  int reached = 1;
  for (size_t head = 0; head < queue.size(); ++head) {
    const int v = queue[head];
    const LineRef start = F.vl[size_t(v)];
    for (LineRef e = FirstLineAt(F, start, v, DirAll); e; e = NextLineAt(F, start, e, v, DirAll)) {
      // A line hangs at both of its ends; without this test it would be listed again when the walk
      // comes to the second end.
      if (listed[e]) continue;
      listed[e] = 1;
      const Line& L = F.line(e);
      FragmentLine f;
      f.anchor = v;
      f.other = OtherLineEnd(L, v);
      f.edge = L.edge;
      int tail, headEnd;
      GetArcEnds(L, tail, headEnd);
      f.dir = L.edge ? DirAll : tail == v ? DirOut : DirIn;
      f.val = L.val;
      f.rel = L.nnum;
      // Must be read before seen is updated below, or no line would ever count as discovering a
      // vertex.
      f.discovers = !seen[size_t(f.other)];
      out.push_back(f);
      if (!seen[size_t(f.other)]) {
        seen[size_t(f.other)] = 1;
        ++reached;
        queue.push_back(f.other);
      }
    }
  }
  // Both tests are needed to report a full walk: all n vertices reached and all lines listed.
  return reached == n && out.size() == F.LineCount();
}

bool HasLoop(const Network& net) {
  bool loop = false;
  ForEachLine(net, [&](LineRef, const Line& L) { loop = loop || L.i == L.j; });
  return loop;
}

// The label partitions must fit the two networks (plain message boxes).
bool LabelsFit(Program& p, const Network& F, const Network& G, const clu1* c1, const clu1* c2) {
  if (!c1 || !c2) {
    p.dialogs.Information("Select first and second partition in partitions menu to determine labels (colors)!");
    return false;
  }
  if (c1->dimen != F.dimen) {
    p.dialogs.Information("First network and first partition must be of the same dimension!");
    return false;
  }
  if (c2->dimen != G.dimen) {
    p.dialogs.Information("Second network and second partition must be of the same dimension!");
    return false;
  }
  return true;
}

// One search: the state of the depth-first walk over the listed lines and what the counted occurrences
// leave behind.
class FragmentSearch {
 public:
  FragmentSearch(Program& p, const Network& F, Network& G, const std::vector<FragmentLine>& lines,
                 const clu1* c1, const clu1* c2, const FragmentOptions& o, clu1& marking, hier* h, vec* vector,
                 int vectorVertex)
      : p_(p), F_(F), G_(G), lines_(lines), c1_(c1), c2_(c2), o_(o), marking_(marking), h_(h), vector_(vector),
        vectorVertex_(vectorVertex), ask_(p) {
    // Vertices and line positions count from 1, hence the extra entry; position k in cand_ belongs
    // to lines_[k - 1]. inUse_ is indexed by line reference and so spans the whole pool of G.
    map_.assign(size_t(F.dimen) + 1, 0);
    images_.assign(size_t(G.dimen) + 1, 0);
    cand_.assign(lines.size() + 1, NoLine);
    inUse_.assign(G.PoolSize(), 0);
  }

  // Every start vertex of fragment vertex 1; false when the user stopped the search.
  bool Run() {
    // The cluster limits only the image of fragment vertex 1; the other images may lie anywhere in
    // G. Without a current cluster nothing is searched and the run counts as complete with 0
    // occurrences.
    if (o_.clusterOnly) {
      const skupina* c = p_.Clusters.CurrentCluster;
      if (!c) return true;
      for (int w : CircularMembers(c->k))
        if (!FromStart(w)) return false;
      return true;
    }
    for (int w = 1; w <= G_.dimen; ++w)
      if (!FromStart(w)) return false;
    return true;
  }
  int64_t Count() const { return count_; }

 private:
  // The partitions are touched only when labels are asked for; otherwise c1_ and c2_ may be null.
  bool LabelsAgree(int w, int v) const { return !o_.labeled || c2_->p[size_t(w)] == c1_->p[size_t(v)]; }
  void MapVertex(int v, int w) {
    map_[size_t(v)] = w;
    // A count and not a flag, because with the repeating option several fragment vertices can
    // share one image.
    ++images_[size_t(w)];
  }
  void UnmapVertex(int v) {
    --images_[size_t(map_[size_t(v)])];
    map_[size_t(v)] = 0;
  }

  // Walks all matches that send fragment vertex 1 to w. An unsuitable w is skipped with true,
  // since false is kept for a stop by the user. Needs at least one listed line. On return the map,
  // the image counts and the lines in use are as they were before the call, which the next start
  // relies on.
  bool FromStart(int w) {
    if (w < 1 || w > G_.dimen || !LabelsAgree(w, 1)) return true;
    MapVertex(1, w);
    const int m = int(lines_.size());
    int k = 1;
    while (k >= 1) {
      // steps_ runs on over all start vertices, so the question comes up once in 65536 steps
      // however short the single walks are.
      if ((++steps_ & 0xFFFF) == 0 && !ask_.Continue()) {
        // Undo the walk so far, then stop.
        for (int q = k; q >= 1; --q)
          if (cand_[size_t(q)]) {
            inUse_[cand_[size_t(q)]] = 0;
            if (lines_[size_t(q) - 1].discovers) UnmapVertex(lines_[size_t(q) - 1].other);
            cand_[size_t(q)] = NoLine;
          }
        UnmapVertex(1);
        return false;
      }
      if (MatchFragmentLine(k)) {
        if (k == m)
          CheckInducedAndRecord();
        else
          ++k;
      } else {
        --k;
      }
    }
    UnmapVertex(1);
    return true;
  }

  // The next candidate of line k; false (and the walk of k reset) when there is none.
  bool MatchFragmentLine(int k) {
    const FragmentLine& L = lines_[size_t(k) - 1];
    const int u = map_[size_t(L.anchor)];
    const LineRef start = G_.vl[size_t(u)];
    LineRef c;
    if (!cand_[size_t(k)]) {
      c = FirstLineAt(G_, start, u, L.dir);
    } else {
      const LineRef previous = cand_[size_t(k)];
      // The old candidate and the image it gave must be released before looking on; otherwise the
      // other end would still be tied to the old image and candidates leading elsewhere would be
      // refused.
      inUse_[previous] = 0;
      if (L.discovers) UnmapVertex(L.other);
      c = NextLineAt(G_, start, previous, u, L.dir);
    }
    for (; c; c = NextLineAt(G_, start, c, u, L.dir)) {
      const Line& C = G_.line(c);
      // A line of G serves one fragment line at a time, so two parallel lines in the fragment need
      // two different lines in G.
      if (C.edge != L.edge || inUse_[c]) continue;
      if (o_.values && C.val != L.val) continue;
      if (o_.relations && C.nnum != L.rel) continue;
      const int x = OtherLineEnd(C, u);
      if (!LabelsAgree(x, L.other)) continue;
      const int mapped = map_[size_t(L.other)];
      // If the other end already has an image, the candidate must lead exactly there, which closes
      // cycles. If not, its end must be free unless repeating is on.
      if (mapped ? mapped != x : !o_.repeating && images_[size_t(x)] > 0) continue;
      cand_[size_t(k)] = c;
      inUse_[c] = 1;
      if (!mapped) MapVertex(L.other, x);
      return true;
    }
    cand_[size_t(k)] = NoLine;
    return false;
  }

  // Without sub, an occurrence counts only if G has no further lines among the images. A path of 2
  // edges laid into a triangle sees 6 line ends where 2 * 2 = 4 are expected and is dropped; a
  // triangle in a triangle gives 6 = 2 * 3 and is kept.
  void CheckInducedAndRecord() {
    if (!o_.sub) {
      // Each line of G among the images is seen from both ends; the matched ones give 2m.
      int64_t seen = 0;
      for (int j = 1; j <= F_.dimen; ++j) {
        const int w = map_[size_t(j)];
        const LineRef start = G_.vl[size_t(w)];
        for (LineRef e = FirstLineAt(G_, start, w, DirAll); e; e = NextLineAt(G_, start, e, w, DirAll))
          if (images_[size_t(OtherLineEnd(G_.line(e), w))] > 0) ++seen;
      }
      if (seen != 2 * int64_t(lines_.size())) return;
    }
    RecordFragment();
  }

  // The bytes of the first length vertices of the sorted list, so length must not exceed its size.
  // A stored 2 5 thus matches a new 2 5 9, but not 1 2 5.
  std::string Key(size_t length) const {
    return std::string(reinterpret_cast<const char*>(list_.data()), length * sizeof(int));
  }

  // Takes every mapping as an occurrence of its own: an undirected triangle without labels is
  // found 6 times in one triangle of G, adding 6 to the marking of each of its vertices. With
  // sameVertices and a hierarchy only the first of the six counts. The rejections stand before any
  // output is touched, so a dropped occurrence leaves no trace.
  void RecordFragment() {
    list_.clear();
    for (size_t q = 1; q < cand_.size(); ++q) {
      const Line& C = G_.line(cand_[q]);
      list_.push_back(C.i);
      list_.push_back(C.j);
    }
    std::sort(list_.begin(), list_.end());
    // Duplicates must go, as a vertex is an end of several lines but is to be marked once per
    // occurrence.
    list_.erase(std::unique(list_.begin(), list_.end()), list_.end());
    if (!o_.repeating && int(list_.size()) != F_.dimen) return;
    if (o_.sameVertices && h_) {
      // A stored occurrence agrees when its members stand at the start of the new list.
      for (size_t length : lengths_)
        if (length <= list_.size() && stored_.count(Key(length))) return;
      stored_.insert(Key(list_.size()));
      lengths_.insert(list_.size());
    }
    // Marks the matched lines for the extraction in FindFragments; marking a line again for a
    // later occurrence changes nothing.
    for (size_t q = 1; q < cand_.size(); ++q) G_.line(cand_[q]).k = int16_t(LineCountLimit);
    ++count_;
    for (int v : list_) ++marking_.p[size_t(v)];
    if (h_) {
      lastChild_ = AddChildNode(h_->k, IntToText(count_), "", int(count_), 1.0, kNodePlain, 0, lastChild_);
      for (int v : list_) AppendCircular(lastChild_->cluster, v);
      lastChild_->num = F_.dimen;
      h_->k->num += F_.dimen;
    }
    if (count_ % 100 == 0) ReportLine(p_, " " + IntToText(count_) + " fragments found.");
    // Counts how often a vertex of G plays the part of the marked fragment vertex; in the triangle
    // case each of the three gets 2.
    if (vector_) vector_->p[size_t(map_[size_t(vectorVertex_)])] += 1;
  }

  Program& p_;
  const Network& F_;
  Network& G_;
  const std::vector<FragmentLine>& lines_;
  const clu1* c1_;
  const clu1* c2_;
  const FragmentOptions& o_;
  clu1& marking_;
  hier* h_;
  vec* vector_;
  int vectorVertex_;
  InterruptQuestion ask_;
  // map_ goes from fragment vertex to its image, 0 for none; images_ holds for a vertex of G the
  // number of fragment vertices now on it.
  std::vector<int> map_, images_;
  // The line of G now matched to each fragment line, NoLine for none; it is also the place from
  // which the search for the next candidate resumes.
  std::vector<LineRef> cand_;
  std::vector<uint8_t> inUse_;
  std::vector<int> list_;
  std::unordered_set<std::string> stored_;
  // The list sizes present in stored_, so that only prefixes of these sizes are looked up.
  std::set<size_t> lengths_;
  kaza lastChild_ = nullptr;
  int64_t count_ = 0;
  uint64_t steps_ = 0;
};

// The first fragment vertex met along the listed lines (anchor first, then the other end) whose label
// reads as a number above 0; 0 when none.
int MarkedFragmentVertex(const Network& F, const std::vector<FragmentLine>& lines) {
  if (!F.HasVertexData()) return 0;
  auto marked = [&](int v) { return F.vd[size_t(v)] && TextToInt(F.vd[size_t(v)]->id) > 0; };
  for (const FragmentLine& L : lines) {
    if (marked(L.anchor)) return L.anchor;
    if (marked(L.other)) return L.other;
  }
  return 0;
}

}  // namespace

// Induced search with labels and relations gives "Ind/Lab/Rel "; the closing space lets the titles
// join the next word directly.
std::string FragmentOptionText(const FragmentOptions& o) {
  std::string s = o.sub ? "Sub" : "Ind";
  if (o.labeled) s += "/Lab";
  if (o.values) s += "/Val";
  if (o.relations) s += "/Rel";
  if (o.clusterOnly) s += "/Clu";
  return s + " ";
}

bool FindFragments(Program& p, Network& fragment, Network& second, clu1* c1, clu1* c2, const FragmentOptions& o,
                   int mode) {
  Network& F = fragment;
  Network& G = second;
  // Set first, so that refusals and a search stopped by the user both leave this value; only a
  // complete search replaces it with the count.
  p.CommandResults[1] = -InfiniteInt;
  if (o.labeled && !LabelsFit(p, F, G, c1, c2)) return false;
  PartitionLists& P = p.Partitions;
  const bool newMarking = mode == 1;
  // Any mode but 1 adds to the counts already in the current partition, which therefore must have
  // one entry per vertex of G.
  if (!newMarking && (!P.CurrentPartition || P.CurrentPartition->dimen != G.dimen)) {
    ShowWarning(p.dialogs, "Second network and current partition must be of the same dimension!");
    return false;
  }
  // Comes after newMarking is settled: 10001 still adds to the current partition, though the log
  // line shows 1.
  if (mode > 10000) mode -= 10000;
  BeginReport(p, "Searching fragments");
  std::vector<FragmentLine> lines;
  const bool connected = OrderFragmentLines(F, lines);
  ResetLineMarks(F);
  std::string refusal;
  // The induced check counts every line from two different ends, which a loop does not have. The
  // connection test precedes the test for lines, so an empty network is refused as not connected.
  if (HasLoop(G) || HasLoop(F))
    refusal = "In fragment searching loops are not allowed. Remove them first.";
  else if (!connected)
    refusal = "Fragment must be a connected graph!";
  else if (lines.empty())
    refusal = "Fragment must have at least one line!";
  if (!refusal.empty()) {
    ShowWarning(p.dialogs, refusal);
    EndReport(p);
    return false;
  }
  const int nG = G.dimen;
  hier* h = nullptr;
  if (o.hierarchy) {
    h = NewHierarchy(p, p.Hierarchies.HierarchyList, p.Hierarchies.CurrentHierarchy);
    h->dimen = nG;
  }
  const int vectorVertex = MarkedFragmentVertex(F, lines);
  vec* vector = vectorVertex ? NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, nG) : nullptr;
  clu1* marking = newMarking ? NewPartition(p, P.PartitionList, P.CurrentPartition, nG, true) : P.CurrentPartition;

  FragmentSearch search(p, F, G, lines, c1, c2, o, *marking, h, vector, vectorVertex);
  const bool complete = search.Run();
  const int64_t count = search.Count();
  // A stopped search still keeps, titles and logs what it found so far, and the function returns
  // true.
  if (complete) p.CommandResults[1] = double(count);
  ReportLine(p, IntToText(count) + " fragments found.");
  if (!complete) ReportLine(p, "Search stopped before its end.");

  const std::string O = FragmentOptionText(o);
  const std::string like = O + "fragments like N" + IntToText(F.oznaka_tabele) + " in N" + IntToText(G.oznaka_tabele);
  if (o.extract) {
    Network* sub = nullptr;
    // The range applies to the occurrence counts: from 1 it takes the vertices that lie in some
    // occurrence, from 0 also those with none. This has to run before the marks on G's lines are
    // reset below.
    ExtractClustersToNetwork(p.nets, G, sub, marking->p, o.retain ? "[0-2000000]" : "[1-2000000]", true);
    DeleteMarkedLines(*sub, LineCountLimit);
    ResetLineMarks(*sub);
    p.nets.CurrentNetwork = sub;
    sub->vsebina =
        IntToText(sub->oznaka_tabele) + ". Subnetwork induced by " + like + " (" + IntToText(sub->dimen) + ")";
  }
  ResetLineMarks(G);
  if (h) h->vsebina = IntToText(h->oznaka_tabele) + ". " + like + " (" + IntToText(h->dimen) + ")";
  if (newMarking)
    marking->vsebina = IntToText(marking->oznaka_tabele) + ". " + like + " (" + IntToText(marking->dimen) + ")";
  if (vector)
    vector->vsebina = IntToText(vector->oznaka_tabele) + ". " + like + " [Marking] (" + IntToText(vector->dimen) + ")";
  const std::string keyword = o.sub ? (o.labeled ? "FRAGSL" : "FRAGSNL") : (o.labeled ? "FRAGNSL" : "FRAGNSNL");
  std::string line = "C " + IntToText(P.CurrentPartition->oznaka_tabele) + " " + keyword + "  " +
                     IntToText(F.oznaka_tabele) + " " + IntToText(G.oznaka_tabele);
  if (o.labeled) line += " " + IntToText(c1->oznaka_tabele) + " " + IntToText(c2->oznaka_tabele);
  line += std::string(" ") + Bool(o.values) + " " + Bool(o.clusterOnly) + " " + Bool(o.extract) + " " +
          Bool(o.sameVertices) + " " + Bool(o.retain) + " " + Bool(o.repeating) + " " + IntToText(mode) + " " +
          Bool(o.relations) + " " + Bool(o.hierarchy) + " (" + IntToText(P.CurrentPartition->dimen) + ")";
  AppendToLog(p, line);
  EndReport(p);
  return true;
}

bool AskFindFragments(Program& p, const FragmentOptions& o, const std::string& secondNetwork,
                      const std::string& secondPartition, tk::ComboBox& partitions, tk::ComboBox& hierarchies,
                      tk::ComboBox& networks, tk::ComboBox& vectors) {
  // Known vertex sets are compared only while a hierarchy is being built, so the option would have
  // no effect without one.
  if (o.sameVertices && !o.hierarchy) {
    ShowWarning(p.dialogs,
                "Checking that \"Same vertices determine one fragment at most\"\n"
                "cannot be performed without creating Hieararchy as a result.");
    return false;
  }
  Network* G = nullptr;
  FindNetworkByTitle(p.nets, G, secondNetwork);
  Network* F = p.nets.CurrentNetwork;
  if (!F || !G) {
    ShowWarning(p.dialogs, "Select first and second network!");
    return false;
  }
  clu1* c1 = nullptr;
  clu1* c2 = nullptr;
  if (o.labeled) {
    // Taken before the search, which is called with mode 1 and makes a new partition for its
    // counts.
    c1 = p.Partitions.CurrentPartition;
    c2 = FindPartitionByTitle(p, secondPartition);
    if (!LabelsFit(p, *F, *G, c1, c2)) return false;
  }
  const int hierarchiesBefore = p.Hierarchies.NextHierarchyNumber;
  if (!FindFragments(p, *F, *G, c1, c2, o, 1)) return false;
  AddTitleToSelector(partitions, p.Partitions.CurrentPartition->vsebina);
  // A changed number shows that the search made a hierarchy; otherwise the title of an older one
  // would be added to the selector again.
  if (p.Hierarchies.NextHierarchyNumber != hierarchiesBefore && p.Hierarchies.CurrentHierarchy)
    AddTitleToSelector(hierarchies, p.Hierarchies.CurrentHierarchy->vsebina);
  FillVectorCombo(p, p.Vectors.CurrentVector, vectors);
  if (o.extract) UpdateNetworkCombo(p, p.nets.CurrentNetwork, networks, true);
  return true;
}

}  // namespace tulvo
