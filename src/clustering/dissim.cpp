/*
 * Computes how unlike two vertices are, from their neighbour sets, from the values of their lines,
 * or from their coordinates in a group of vectors. For the first two kinds a measurer copies the
 * lines of the network into flat arrays; an outer vertex is set once and then compared with many
 * others. One public routine writes the results into a new network among the members of a cluster,
 * and two others put them on the lines of the current network or of its copy. The vector routine
 * does not need the measurer and works line by line.
 */
#include "clustering/dissim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "analysis/cores.h"
#include "model/cluster.h"
#include "model/core.h"
#include "model/intlist.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/utils.h"

namespace tulvo {

namespace {

const char* Word(bool b) { return b ? "TRUE" : "FALSE"; }

// The lines of every vertex by direction, in the order of the walks around it: the other end and the
// value of each line coming in and going out (an edge and a loop in both).
struct Adjacency {
  // The lines of x in direction d fill the places start[d][x] up to, but not including, start[d][x
  // + 1] of the other two arrays.
  std::vector<int64_t> start[2];
  std::vector<int32_t> end[2];
  std::vector<double> value[2];

  // The values are stored only on request; the set measures need just the ends, and for them value
  // stays empty.
  Adjacency(const Network& net, bool values) {
    const int n = net.dimen;
    for (int d : {DirIn, DirOut}) {
      start[d].assign(size_t(n) + 2, 0);
      end[d].reserve(size_t(net.LineCount()) * 2);
      if (values) value[d].reserve(size_t(net.LineCount()) * 2);
      for (int x = 1; x <= n; ++x) {
        start[d][size_t(x)] = int64_t(end[d].size());
        const LineRef first = net.vl[size_t(x)];
        for (LineRef e = FirstLineAt(net, first, x, d); e; e = NextLineAt(net, first, e, x, d)) {
          const Line& L = net.line(e);
          end[d].push_back(OtherLineEnd(L, x));
          if (values) value[d].push_back(L.val);
        }
      }
      // This closing entry, one past the last vertex, lets End read start[x + 1] for vertex n as
      // well.
      start[d][size_t(n) + 1] = int64_t(end[d].size());
    }
  }
  int64_t Begin(int d, int x) const { return start[d][size_t(x)]; }
  int64_t End(int d, int x) const { return start[d][size_t(x) + 1]; }
};

// One non-zero place of a vertex's two value vectors.
struct ValueEntry {
  // Vertex numbers begin at 1, so w = 0 marks a place that is not in use.
  int32_t w;
  double in, out;
};

// The measures of one network with their options: the sets or value vectors of an outer vertex u are
// built once, then compared with any number of vertices v.
class Measurer {
 public:
  // Measures 5 and 6 take both directions whatever was asked for, and only they have the adjacency
  // store line values.
  Measurer(const Network& net, int measure, int direction, bool includeVertex, bool normalize, int pp)
      : net_(net),
        n_(net.dimen),
        measure_(measure),
        dir_(measure >= 5 ? DirAll : direction),
        include_(includeVertex),
        normalize_(normalize),
        p_(double(pp)),
        adj_(net, measure >= 5) {
    if (measure_ <= 4) {
      for (auto& m : mark_) m.assign(size_t(n_) + 1, 0);
      std::vector<int> degrees;
      CountDegrees(net, degrees, dir_);
      // One pass finds the two largest degrees. Equal maxima count as both: degrees 3, 5, 5 end
      // with d1 = 5 and d2 = 5.
      int64_t d1 = 0, d2 = 0;
      for (int v = 1; v <= n_; ++v) {
        const int64_t d = degrees[size_t(v)];
        if (d > d1) d2 = d1, d1 = d;
        else if (d > d2) d2 = d;
      }
      // Including the vertex itself enlarges a neighbour set by one, and by two for All, where it
      // joins both the In and the Out set. Degrees 5 and 3 with All then give delta = 7 + 5 = 12.
      const int raise = include_ ? (dir_ == DirAll ? 2 : 1) : 0;
      delta_ = double(d1 + raise) + double(d2 + raise);
    } else {
      // The outer list gets its full size here and is never resized, so references to its entries
      // stay valid while more vectors are built.
      vectors_.resize(size_t(n_) + 1);
      built_.assign(size_t(n_) + 1, 0);
      dense_.assign(size_t(n_) + 1, {0, 0, 0});
    }
  }

  // Must run before With, which compares against the vertex set here. The work depends on the
  // lines of u alone, so callers keep u in the outer loop and vary v.
  void SetOuter(int u) {
    u_ = u;
    if (measure_ <= 4) {
      // A new stamp value makes the marks of the previous outer vertex stale at once, without
      // clearing n places.
      ++stamp_;
      a_ = include_ ? (dir_ == DirAll ? 2 : 1) : 0;
      for (int d : Passes()) {
        std::vector<uint32_t>& m = Set(d);
        if (include_) m[size_t(u)] = stamp_;
        for (int64_t k = adj_.Begin(d, u); k < adj_.End(d, u); ++k) {
          m[size_t(adj_.end[d][size_t(k)])] = stamp_;
          ++a_;
        }
      }
    } else {
      Build(u);
    }
  }

  double With(int v) {
    const int u = u_;
    if (measure_ >= 5) return u == v ? 0 : ValueDistance(v);
    // When the vertex itself is included, u in its own set and v in its own set are taken as
    // matching each other, so these places count as common from the start. The union starts as the
    // set of u and grows by what only v has.
    int64_t inter = include_ ? (dir_ == DirAll ? 2 : 1) : 0, both = inter, uni = a_;
    for (int d : Passes()) {
      const std::vector<uint32_t>& m = Set(d);
      for (int64_t k = adj_.Begin(d, v); k < adj_.End(d, v); ++k) {
        int w = adj_.end[d][size_t(k)];
        // The roles of u and v are exchanged in the neighbours of v, so that a tie between the two
        // is no difference. If u and v are joined only by an edge, N(u) = {v} and N(v) = {u}; u is
        // looked up as v, is found, and the dissimilarity is 0.
        if (w == v) w = u;
        else if (w == u) w = v;
        if (m[size_t(w)] == stamp_) ++inter;
        else ++uni;
        ++both;
      }
    }
    // With both sets empty the formulas below would divide by 0. Two different isolated vertices
    // are given the largest dissimilarity, 1.
    if (uni == 0) return u == v ? 0 : 1;
    const double U = double(uni), I = double(inter), A = double(a_), B = double(both);
    switch (measure_) {
      case 1: return (U - I) / delta_;
      case 2: return 1 - I / U;
      case 3: return (U - I) / (U + I);
      default: return std::max(A - I, B - I) / std::max(A, B);
    }
  }

 private:
  // The directions walked: In then Out for All, else the one direction.
  struct PassList {
    int d[2];
    int count;
    const int* begin() const { return d; }
    const int* end() const { return d + count; }
  };
  PassList Passes() const { return dir_ == DirAll ? PassList{{DirIn, DirOut}, 2} : PassList{{dir_, dir_}, 1}; }
  // In and Out are kept apart only for All; a single direction uses the first mark array whichever
  // one it is.
  std::vector<uint32_t>& Set(int d) { return mark_[dir_ == DirAll ? d : 0]; }
  const std::vector<uint32_t>& Set(int d) const { return mark_[dir_ == DirAll ? d : 0]; }

  // The value vectors of x in increasing order of the other end, summed in the walk's order and
  // normalised by their sums when asked; only the places that were set are cleared afterwards.
  void Build(int x) {
    // A vector is built at its first use and kept, so later comparisons with the same vertex only
    // read it.
    if (built_[size_t(x)]) return;
    built_[size_t(x)] = 1;
    touched_.clear();
    for (int d : {DirIn, DirOut}) {
      for (int64_t k = adj_.Begin(d, x); k < adj_.End(d, x); ++k) {
        const int w = adj_.end[d][size_t(k)];
        ValueEntry& e = dense_[size_t(w)];
        // The first line to w claims its place and records it; further lines to the same w add to
        // that place.
        if (e.w == 0) e.w = w, touched_.push_back(w);
        (d == DirIn ? e.in : e.out) += adj_.value[d][size_t(k)];
      }
    }
    // ValueDistance merges two lists and relies on increasing vertex numbers.
    std::sort(touched_.begin(), touched_.end());
    std::vector<ValueEntry>& list = vectors_[size_t(x)];
    list.reserve(touched_.size());
    double sumIn = 0, sumOut = 0;
    for (int w : touched_) {
      ValueEntry& e = dense_[size_t(w)];
      list.push_back(e);
      sumIn += e.in, sumOut += e.out;
      // The scratch place has to be zero again before the next vertex is built, or its sums would
      // leak into that vector.
      e = {0, 0, 0};
    }
    if (normalize_)
      for (ValueEntry& e : list) {
        // Incoming and outgoing values have separate sums: outgoing values 1 and 3 become 0.25 and
        // 0.75. A sum of zero or less leaves its values unchanged.
        if (sumIn > 0) e.in /= sumIn;
        if (sumOut > 0) e.out /= sumOut;
      }
  }

  // d5 and d6 of u and v: the places of either vertex's vectors merged in increasing order; the places
  // of neither add exactly 0, so the sum is the sum over all vertices.
  double ValueDistance(int v) {
    // The vector of u was built by SetOuter, so only the one of v may still be missing.
    Build(v);
    const int u = u_;
    const std::vector<ValueEntry>& a = vectors_[size_t(u)];
    const std::vector<ValueEntry>& b = vectors_[size_t(v)];
    double sum = 0, inUU = 0, inUV = 0, inVV = 0, inVU = 0;
    const bool squares = measure_ == 5;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
      // A list that is used up reports the largest int, so the other one supplies the remaining
      // places. Lists with places 2, 5 and 5, 7 are visited as 2, 5, 7, and at 2 the second list
      // counts as zero.
      const int wa = i < a.size() ? a[i].w : INT32_MAX, wb = j < b.size() ? b[j].w : INT32_MAX;
      const int w = std::min(wa, wb);
      double ai = 0, ao = 0, bi = 0, bo = 0;
      if (wa == w) ai = a[i].in, ao = a[i].out, ++i;
      if (wb == w) bi = b[j].in, bo = b[j].out, ++j;
      // Places u and v are held back from the sum, because there a loop would be compared with a
      // line between the two vertices. The first letter names whose vector is read, the second the
      // place in it.
      if (w == u) inUU = ai, inVU = bi;
      if (w == v) inUV = ai, inVV = bi;
      if (w == u || w == v) continue;
      sum += squares ? (ai - bi) * (ai - bi) + (ao - bo) * (ao - bo) : std::fabs(ai - bi) + std::fabs(ao - bo);
    }
    // The held-back values are compared like with like: loop against loop, and the line from v to
    // u against the line from u to v. The factor p weights both differences. For measure 5 with
    // sum 5, p = 1, equal loops and values between the two that differ by 2, the result is sqrt(5
    // + 4) = 3.
    const double loops = inUU - inVV, between = inUV - inVU;
    if (squares) return std::sqrt(sum + p_ * loops * loops + p_ * between * between);
    return std::sqrt(sum + p_ * std::fabs(loops) + p_ * std::fabs(between));
  }

  const Network& net_;
  int n_, measure_, dir_;
  bool include_, normalize_;
  double p_;
  Adjacency adj_;
  // d1..d4: the sets of u as stamps (In and Out for All; one set otherwise), |N(u)|, the degree sum.
  std::vector<uint32_t> mark_[2];
  // Starts at 0 like the marks themselves, so SetOuter has to raise it before the marks can tell
  // neighbours from other vertices.
  uint32_t stamp_ = 0;
  int64_t a_ = 0;
  double delta_ = 1;
  int u_ = 0;
  // d5, d6: the vectors of every vertex built so far, and the scratch places of the one being built.
  std::vector<std::vector<ValueEntry>> vectors_;
  std::vector<char> built_;
  std::vector<ValueEntry> dense_;
  std::vector<int> touched_;
};

const char* DissimDirectionWord(int d) { return d == DirIn ? "Input" : d == DirOut ? "Output" : "All"; }

// Builds the bracketed part of a network's name: the direction for measures 1 to 4, the
// normalisation and p for the others.
std::string DirectionText(int measure, int direction, bool normalize, int pp) {
  if (measure <= 4) return std::string(" [") + DissimDirectionWord(direction) + "] ";
  return std::string(normalize ? " [norm, " : " [") + "p=" + IntToText(pp) + "] ";
}

// The measures on neighbour sets (d1 to d4) count by direction: input, output or all; d5 and d6 always
// take both.
// The dissimilarities of vertices are numbered 1 to 6 (those of vectors 7 to 10).
bool MeasureFits(Core& p, int measure) {
  if (measure >= 1 && measure <= 6) return true;
  ShowWarning(p.dialogs, "Dissimilarity must be 1, 2, 3, 4, 5 or 6!");
  return false;
}

bool DirectionFits(Core& p, int measure, int direction) {
  // Measures 5 and 6 pass with whatever direction is set, since they do not use it.
  if (measure >= 5 || (direction >= DirIn && direction <= DirAll)) return true;
  ShowWarning(p.dialogs, "Direction must be 0 (Input), 1 (Output) or 2 (All)!");
  return false;
}

void ReportHeader(Core& p, int measure, int direction) {
  BeginReport(p, "Dissimilarities");
  ReportLine(p, "");
  if (measure <= 4) {
    ReportLine(p, std::string(" N(v) are ") + DissimDirectionWord(direction) + " neighbours of vertex v.");
    ReportLine(p, " | stands for set cardinality.");
  }
  std::vector<std::string> text;
  switch (measure) {
    case 1:
      text = {" + stands for symmetric sum of sets.",
              " 1st maxdegree and 2nd maxdegree stand for largest degree and second largest degree in network, "
              "respectivelly.",
              "", " d1(u,v) = | N(u) + N(v) | / (1st maxdegree + 2nd maxdegree)"};
      break;
    case 2:
      text = {" + stands for symmetric sum, U stands for union of sets.", "", "            | N(u) + N(v) |",
              " d2(u,v) = -----------------", "            | N(u) U N(v) |"};
      break;
    case 3:
      text = {" + stands for symmetric sum.", "", "            | N(u) + N(v) |", " d3(u,v) = -----------------",
              "            |N(u)| + |N(v)|"};
      break;
    case 4:
      text = {" \\ stands for difference of sets.", "", "            max(|N(u)\\N(v)|,|N(v)\\N(u)|)",
              "d4(u,v) = ------------------------------", "                 max(|N(u)|,|N(v|)"};
      break;
    case 5: text = {" d5 - Corrected Euclidean-like dissimilarity"}; break;
    default: text = {" d6 - Corrected Manhattan-like dissimilarity"}; break;
  }
  for (const std::string& t : text) ReportLine(p, t);
  ReportLine(p, "");
}

// The members of the cluster, each once, in the cluster's order.
std::vector<int> DistinctMembers(const skupina& c) {
  std::vector<int> out;
  // A repeated member would produce a second row and duplicate lines in the result, so only its
  // first occurrence is kept.
  std::unordered_set<int> seen;
  for (int v : CircularMembers(c.k))
    if (seen.insert(v).second) out.push_back(v);
  return out;
}

}  // namespace

double PairDissimilarity(const Network& net, int measure, int direction, bool includeVertex, bool normalize,
                         int pp, int u, int v) {
  // The measurer copies the lines of the whole network even for this single pair, so many pairs
  // are better served by one measurer.
  Measurer m(net, measure, direction, includeVertex, normalize, pp);
  m.SetOuter(u);
  return m.With(v);
}

// Compares the members of the current cluster pairwise and stores the values as lines of a new
// network. It returns false without a message when there is no network or the cluster is missing
// or empty; the other checks explain themselves in a warning.
bool ComputeDissimilarityNetwork(Core& p, int measure, bool undirected, bool includeVertex, bool reportMatrix,
                                 bool normalize, int pp) {
  Networks& nets = p.nets;
  const skupina* cluster = p.Clusters.CurrentCluster;
  if (nets.CurrentNetwork == nullptr || cluster == nullptr || cluster->k == nullptr) return false;
  if (!MeasureFits(p, measure)) return false;
  if (!DirectionFits(p, measure, nets.DirectionMode)) return false;
  Network& net = *nets.CurrentNetwork;
  const int n = net.dimen;
  const std::vector<int> members = DistinctMembers(*cluster);
  // Members serve as indices into arrays of size n + 1 below, so numbers out of range must stop
  // the run before anything is made.
  for (int v : members)
    if (v > n || v < 1) {
      ShowWarning(p.dialogs, "Error: Number in cluster larger than dimension of network!");
      return false;
    }
  const int direction = nets.DirectionMode;
  Network* result = nullptr;
  if (!BuildClusterSubnetwork(nets, result, members, false)) return false;
  // The result's vertex k is the k-th smallest member.
  std::vector<int> sorted = members;
  std::sort(sorted.begin(), sorted.end());
  // Maps a vertex to its number in the result. Members 7, 3, 5 get 3, 1, 2, while the printed rows
  // and columns keep the cluster's order 7, 3, 5.
  std::vector<int> position(size_t(n) + 1, 0);
  for (size_t k = 0; k < sorted.size(); ++k) position[size_t(sorted[k])] = int(k) + 1;

  ReportHeader(p, measure, direction);
  if (reportMatrix) {
    std::string labels = "       ", numbers = "       ";
    for (int v : members) {
      labels += VertexLabelPadded(net, v, 6) + " ";
      numbers += IntToTextWidth(v, 6) + " ";
    }
    ReportLine(p, labels);
    ReportLine(p, numbers);
    ReportLine(p, "");
  }
  // The measurer works on the full network, so neighbours outside the cluster count as well.
  Measurer measurer(net, measure, direction, includeVertex, normalize, pp);
  const double start = p.clock.Now();
  const size_t count = members.size();
  for (size_t r = 0; r < count; ++r) {
    const int u = members[r];
    if (!reportMatrix) ReportProgress(p, double(r + 1) / double(count) * 100, start);
    measurer.SetOuter(u);
    std::string row;
    if (reportMatrix) {
      row = IntToTextWidth(u, 6) + " ";
      // A printed value takes 6 characters and a blank, so 7 blanks for each skipped column keep
      // the upper triangle aligned with the headings.
      if (undirected) row.append(r * 7, ' ');
    }
    // The undirected case visits a pair once and adds an edge; the directed case visits it in both
    // orders and adds two arcs. The diagonal is computed as well and comes out as 0.
    for (size_t c = undirected ? r : 0; c < count; ++c) {
      const int v = members[c];
      const double value = measurer.With(v);
      if (reportMatrix) row += RealToText(value, 6, 4) + " ";
      // Values up to Epsilon get no line, so two members without a line between them in the result
      // are ones found to be practically equal. The printed matrix still shows them.
      if (std::fabs(value) > Epsilon)
        AddLine(*result, position[size_t(u)], position[size_t(v)], 1, 1, value, undirected);
    }
    if (reportMatrix) ReportLine(p, row);
  }
  result->vsebina = IntToText(result->oznaka_tabele) + ". Dissimilarity d" + IntToText(measure) +
                    DirectionText(measure, direction, normalize, pp) + "among vertices in Cluster" +
                    IntToText(cluster->oznaka_tabele) + " according to N" + IntToText(net.oznaka_tabele) + " (" +
                    IntToText(result->dimen) + ")";
  AppendToLog(p, "N " + IntToText(result->oznaka_tabele) + " DISS " + IntToText(net.oznaka_tabele) + " " +
                     IntToText(cluster->oznaka_tabele) + " [" + IntToText(measure) + " " + IntToText(direction) + " " +
                     Word(undirected) + " " + Word(includeVertex) + " " + Word(reportMatrix) + " " +
                     Word(normalize) + " " + IntToText(pp) + "] (" + IntToText(n) + ")");
  nets.CurrentNetwork = result;
  ReportLine(p, "");
  EndReport(p);
  return true;
}

// Gives the lines of the current network, or of its copy when makeNew is 1, the dissimilarity of
// their two ends as value. Only joined pairs are measured, so the work follows the number of lines
// and not of vertex pairs.
bool ComputeDissimilarityLineValues(Core& p, int measure, bool includeVertex, bool normalize, int pp, int makeNew) {
  Networks& nets = p.nets;
  if (nets.CurrentNetwork == nullptr) return false;
  if (!MeasureFits(p, measure)) return false;
  if (!DirectionFits(p, measure, nets.DirectionMode)) return false;
  // The source is bound before the copy is made and the target after it; without a copy both names
  // refer to the same network.
  Network& source = *nets.CurrentNetwork;
  if (makeNew == 1) CopyNetwork(nets, nets.CurrentNetwork, 0, true);
  Network& target = *nets.CurrentNetwork;
  const int n = source.dimen;
  const int direction = nets.DirectionMode;
  ReportHeader(p, measure, direction);
  Measurer measurer(source, measure, direction, includeVertex, normalize, pp);
  // The new values are kept aside until every pair is done, so that working in place never reads a
  // value it has already replaced.
  std::vector<std::pair<LineRef, double>> values;
  values.reserve(target.LineCount());
  const double start = p.clock.Now();
  for (int u = 1; u <= n; ++u) {
    ReportProgress(p, double(u) / double(n) * 100, start);
    const LineRef first = source.vl[size_t(u)], firstCopy = target.vl[size_t(u)];
    // Source and target are walked in step, which relies on the copy listing the lines around a
    // vertex in the same order as the source.
    LineRef copy = FirstLineAt(target, firstCopy, u, DirAll);
    bool outerSet = false;
    for (LineRef e = FirstLineAt(source, first, u, DirAll); e && copy;
         e = NextLineAt(source, first, e, u, DirAll), copy = NextLineAt(target, firstCopy, copy, u, DirAll)) {
      const int v = OtherLineEnd(source.line(e), u);
      // A line is met from both ends and is handled from the one with the smaller number. A loop
      // passes this test and gets the value 0.
      if (v < u) continue;
      // The outer vertex is prepared only when a line needs it, so vertices joined only to smaller
      // numbers cost no set-up.
      if (!outerSet) measurer.SetOuter(u), outerSet = true;
      values.emplace_back(copy, measurer.With(v));
    }
  }
  for (const auto& [e, value] : values) target.line(e).val = value;
  target.vsebina = IntToText(target.oznaka_tabele) + ". Dissimilarity d" + IntToText(measure) +
                   DirectionText(measure, direction, normalize, pp) + " in N" + IntToText(source.oznaka_tabele) + " (" +
                   IntToText(n) + ")";
  AppendToLog(p, "N " + IntToText(target.oznaka_tabele) + " DISSIMLINE " + IntToText(source.oznaka_tabele) + " [" +
                     IntToText(measure) + " " + IntToText(direction) + " " + Word(includeVertex) + " " +
                     Word(normalize) + " " + IntToText(pp) + " " + IntToText(makeNew) + "] (" + IntToText(n) + ")");
  EndReport(p);
  return true;
}

// Treats the chosen vectors as coordinates: a line's new value is the dissimilarity between the
// coordinate rows of its two ends. The cluster holds the numbers of vectors here, not of vertices.
bool ComputeVectorDissimilarities(Core& p, int measure, int makeNew) {
  Networks& nets = p.nets;
  const skupina* cluster = p.Clusters.CurrentCluster;
  if (nets.CurrentNetwork == nullptr || cluster == nullptr || cluster->k == nullptr) {
    ShowWarning(p.dialogs, "Network, Vector(s), and Cluster with Vector numbers needed!");
    return false;
  }
  if (measure < kFirstVectorMeasure || measure > kLastVectorMeasure) {
    ShowWarning(p.dialogs, "Dissimilarity of vectors must be 7, 8, 9 or 10!");
    return false;
  }
  const int n = nets.CurrentNetwork->dimen;
  // Cluster members that match no loaded vector have no effect. If none match, measures 7 to 9
  // give 0 on the lines and measure 10 gives 1.
  std::unordered_set<int> numbers;
  for (int v : CircularMembers(cluster->k)) numbers.insert(v);
  std::vector<const std::vector<double>*> chosen;
  for (const vec* v = p.Vectors.VectorList; v; v = v->nasl) {
    if (!numbers.count(v->oznaka_tabele)) continue;
    // The size is checked before the copy is made, since the loop over the lines indexes the
    // vectors by vertex number without further tests.
    if (v->dimen != n || v->p.size() < size_t(n) + 1) {
      ShowWarning(p.dialogs, "All Vectors must be of the same dimension as Network!");
      return false;
    }
    chosen.push_back(&v->p);
  }
  // Bound before the copy, so that the name and the log line can still give the number of the
  // network the lines came from.
  Network& source = *nets.CurrentNetwork;
  if (makeNew == 1) CopyNetwork(nets, nets.CurrentNetwork, 0, true);
  Network& target = *nets.CurrentNetwork;
  // Ordered by measure number, so the order must stay in step with the cases of the switch below.
  static const char* const names[4] = {"Euclidean", "Manhattan", "Canberra", "(1-Cosine)/2"};
  const std::string name = names[measure - kFirstVectorMeasure];
  BeginReport(p, name + " dissimilarities");
  const double total = double(target.LineCount());
  const double start = p.clock.Now();
  double done = 0;
  ForEachLine(target, [&](LineRef, Line& L) {
    ReportProgress(p, done / total * 100, start);
    ++done;
    double sum = 0, x = 0, y = 0, z = 0;
    for (const std::vector<double>* values : chosen) {
      const double a = (*values)[size_t(L.i)], b = (*values)[size_t(L.j)];
      // For ends with coordinates (1, 2) and (4, 6), measure 7 collects 9 + 16 and ends as 5,
      // measure 8 gives 3 + 4 = 7, and measure 9 gives 3/5 + 4/8 = 1.1. The last measure only
      // gathers the product and the two squared lengths; its value is formed after the loop.
      switch (measure) {
        case 7: sum += (a - b) * (a - b); break;
        case 8: sum += std::fabs(a - b); break;
        case 9:
          // A coordinate with a + b = 0 is left out, as its quotient would divide by 0.
          if (std::fabs(a + b) > 0) sum += std::fabs(a - b) / std::fabs(a + b);
          break;
        default: x += a * b, y += a * a, z += b * b; break;
      }
    }
    if (measure == 7) sum = std::sqrt(sum);
    // The cosine is mapped to 0..1: equal directions give 0, perpendicular ones 0.5, opposite ones
    // 1. An end whose coordinates are practically all zero has no direction, and its line gets 1
    // instead of a division by 0.
    if (measure == 10) sum = y > Epsilon * Epsilon && z > Epsilon * Epsilon ? (1 - x / std::sqrt(y * z)) / 2 : 1;
    L.val = sum;
  });
  target.vsebina = IntToText(target.oznaka_tabele) + ". " + name +
                   " dissimilarity among Vectors determined by Cluster" + IntToText(cluster->oznaka_tabele) + " in N" +
                   IntToText(source.oznaka_tabele) + " (" + IntToText(n) + ")";
  AppendToLog(p, "N " + IntToText(target.oznaka_tabele) + " DISSVEC " + IntToText(source.oznaka_tabele) + " " +
                     IntToText(cluster->oznaka_tabele) + " [" + IntToText(measure) + "," + IntToText(makeNew) + "] (" +
                     IntToText(n) + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
