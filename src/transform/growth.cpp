/*
 * Grows a random network in steps until n vertices are present; each step adds m lines, rewires m
 * lines, or adds a vertex with m lines, as one random number decides. The dialog collects the
 * parameters, the generator checks them, opens the event file and runs the loop, and GrowthRun
 * carries out the steps. Its degree order, degree histogram, arc counts and optional rings all
 * mirror the network, so a change to a line must reach each of them. Changes are written to the
 * file as they happen, under the time mark of their step.
 */
#include "transform/growth.h"

#include <memory>
#include <string>
#include <vector>

#include "model/logline.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/degreeorder.h"
#include "transform/linerings.h"
#include "transform/random.h"
#include "transform/randombuild.h"

namespace tulvo {

bool AskExtendedRandomNetwork(Program& p) {
  int n = 1000, m0 = 3, m = 2;
  double prob = 0.33333;
  if (!InputInteger(p.dialogs, "How many vertices", "Input n:", n)) return false;
  // Repeated until the answer fits, because m0 is the upper bound of the next question. Cancelling
  // any question ends the dialog with nothing made.
  do {
    if (!InputInteger(p.dialogs, "With how many isolated vertices to start", "Input m0 >= 1:", m0)) return false;
  } while (m0 < 1 || m0 > n);
  do {
    if (!InputInteger(p.dialogs, "How many lines to add in each step", "Input 1 <= m <= " + IntToText(m0) + ":", m))
      return false;
  } while (m < 1 || m > m0);
  do {
    if (!InputReal(p.dialogs, "Probability to add new lines", "Input 0 <= p <= 1:", prob)) return false;
  } while (prob < 0 || prob > 1);
  // The default shares what is left equally between rewiring and new vertices: p = 0.33333 gives q
  // = 0.333335.
  double q = (1 - prob) / 2;
  do {
    if (!InputReal(p.dialogs, "Probability to rewire lines", "Input 0 <= q< = " + RealToText(1 - prob, 0, 3) + ":", q))
      return false;
  } while (q < 0 || prob + q > 1);
  const bool simple = AskYesNo(p.dialogs, "Network without multiple lines?");
  return GenerateExtendedRandomNetwork(p, n, m0, m, prob, q, simple);
}

namespace {

// The run loop uses the same span as the least gap between two progress lines.
constexpr double kStepLimit = 0.00005;  // days: 4.32 seconds
// The draws one step may make before it gives up as after its time limit, so that a run whose clock
// does not move (a scripted run) ends too; the steps without a new vertex after which a run that can no
// longer end asks whether to go on.
GrowthLimits growthLimits;

class GrowthRun {
 public:
  // With rewiring the lines around every vertex are indexed too (rings), since a rewiring takes the
  // k-th line of a vertex and a line's predecessor there, which a walk finds only in the vertex's degree.
  GrowthRun(Program& p, Network& net, ObjectFile& file, int n, int m, bool simple, bool rewiring)
      : p_(p), net_(net), file_(file), m_(m), simple_(simple), order_(n), cand_(size_t(n) + 1),
        histogram_(1, int64_t(n)), rings_(rewiring ? std::make_unique<LineRings>(n) : nullptr) {}

  // Set to false by GiveUp or by a no in the run loop; it ends the run and puts ERROR into the
  // title.
  bool ok = true;
  // Vertices present so far. Only positions 1..count of the degree order belong to them.
  int count = 0;
  int64_t additions = 0, rewirings = 0, vertexAdditions = 0;

  int MaxDegree() const { return maxDegree_; }

  void AddLinesStep() {
    ++additions;
    int added = 0;
    const double t0 = p_.clock.Now();
    int64_t draws = 0;
    while (added < m_) {
      // Needed because the loop may find no arc to add: while only one vertex is present, b is the
      // same as a in every draw.
      if (GiveUp(t0, draws)) return;
      // One end is drawn evenly from the vertices present; the other comes from Candidates, which
      // favours high degrees.
      const int apos = int(p_.random.Next(uint32_t(count))) + 1;
      const int a = order_.At(apos);
      const int k = Candidates(count);
      for (int c = 1; c <= k; ++c) {
        const int bpos = cand_[size_t(c)];
        const int b = order_.At(bpos);
        if (b == a || (simple_ && HasArc(a, b))) continue;
        AddArc(a, b);
        Raise(b);
        MoveUp(bpos);
        Raise(a);
        MoveUp(apos);
        ++added;
        break;
      }
    }
  }

  void AddVertexStep() {
    ++vertexAdditions;
    // Raised before the draws, so that Candidates(count - 1) leaves out the new vertex and no loop
    // can arise.
    ++count;
    const int v = count;
    Write("AV " + IntToText(v) + " v" + IntToText(v));
    int added = 0;
    std::vector<int> recorded;
    // This loop has no GiveUp. A threshold of 0 admits all older vertices, and there are at least
    // m0 >= m of them, so even a simple network has m different neighbours to offer.
    while (added < m_) {
      const int k = Candidates(count - 1);
      recorded.clear();
      for (int c = 1; c <= k && added < m_; ++c) {
        const int bpos = cand_[size_t(c)];
        const int b = order_.At(bpos);
        if (simple_ && HasArc(v, b)) continue;
        AddArc(v, b);
        Raise(b);
        ++added;
        recorded.push_back(bpos);
      }
      // Candidates are held as positions, so vertices are moved only after the walk over them;
      // moving earlier would put other vertices at the positions still to come.
      for (int pos : recorded) MoveUp(pos);
    }
    // The new vertex has kept degree 0 and the last position until now, so its m lines are counted
    // at once and it moves up from `count`.
    for (int i = 0; i < m_; ++i) Raise(v);
    MoveUp(count);
  }

  void RewireLinesStep() {
    ++rewirings;
    int done = 0;
    const double t0 = p_.clock.Now();
    int64_t draws = 0;
    while (done < m_) {
      if (GiveUp(t0, draws)) return;
      // f is a place in the running sum of degrees along the order. With degrees 5, 3, 2 and f = 7
      // the position is 2 and `before` is 5, so the second line of that vertex is taken.
      const int64_t f = int64_t(p_.random.Next(uint32_t((additions + vertexAdditions) * m_))) + 1;
      int64_t before = 0;
      const int pos = order_.PositionOfSum(f, before);
      // Leaves this step early but does not clear `ok`, so the run goes on.
      if (pos == 0 || pos >= count) return;
      const int u = order_.At(pos);
      const LineRef start = net_.vl[size_t(u)];
      LineRef e = NoLine;
      if (rings_) {
        e = rings_->FromStart(u, start, f - before);
      } else {
        e = FirstLineAt(net_, start, u, DirAll);
        for (int64_t s = 1; s < f - before && e; ++s) e = NextLineAt(net_, start, e, u, DirAll);
      }
      if (!e) return;
      int tail = 0, head = 0;
      GetArcEnds(net_.line(e), tail, head);
      // Only the end at u moves, and the direction stays: with u = 4, w = 7 and x = 9 the arc 4 to
      // 7 becomes 9 to 7, and 7 to 4 becomes 7 to 9.
      const bool uTail = tail == u;
      const int w = uTail ? head : tail;
      const int k = Candidates(count);
      for (int c = 1; c <= k; ++c) {
        const int xpos = cand_[size_t(c)];
        const int x = order_.At(xpos);
        // Choosing u would change nothing, and choosing w would make a loop.
        if (x == u || x == w) continue;
        if (simple_ && (uTail ? HasArc(x, w) : HasArc(w, x))) continue;
        // Written while tail and head still name the old arc; both are overwritten below.
        Write("DA " + IntToText(tail) + " " + IntToText(head));
        MoveEnd(e, u, x);
        Count(tail, head, -1);
        tail = uTail ? x : w;
        head = uTail ? w : x;
        Count(tail, head, +1);
        Write("AA " + IntToText(tail) + " " + IntToText(head));
        Raise(x);
        MoveUp(xpos);
        Lower(u);
        MoveDown(pos);
        ++done;
        break;
      }
    }
  }

 private:
  void Write(const std::string& line) { file_.WriteLine(line); }

  // Without a display only the count of draws ends a step, so that a batch result does not depend on
  // the machine's speed.
  bool GiveUp(double t0, int64_t& draws) {
    const bool inTime = p_.dialogs.Unattended() || p_.clock.Now() - t0 <= kStepLimit;
    // The counter belongs to the calling step, so each step starts with its full allowance.
    if (inTime && ++draws <= growthLimits.stepDraws) return false;
    for (const char* s : {" WARNING! ", " It happens that there are too many lines in network - ",
                          " it is not possible to continue without generating network with multiple lines!",
                          " Try again or change probabilities - ",
                          " decrease probabilities for adding and rewiring lines."})
      ReportLine(p_, s);
    ok = false;
    return true;
  }

  // The degree-threshold rule over positions 1..L; the candidates' positions are cand_[1..k].
  int Candidates(int L) {
    // The order runs from high to low degree, so the vertices that reach the threshold are its
    // leading ones. With degrees 3, 1, 0 the threshold is 0 to 3, and the vertices qualify in 4, 2
    // and 1 of the 4 cases; a vertex without lines thus keeps a chance.
    const int d = int(p_.random.Next(uint32_t(maxDegree_) + 1));
    const int k = order_.LeadingAtLeast(d, L);
    RandomPermutation(p_, cand_, k);
    return k;
  }

  bool HasArc(int a, int b) {
    // A pair stays in the table after its last arc is gone, so a count of 0 also means no arc.
    const int64_t* c = arcs_.Find(randomnet::PairKey(a, b));
    return c && *c > 0;
  }
  void Count(int a, int b, int by) {
    const uint64_t key = randomnet::PairKey(a, b);
    int64_t* c = arcs_.Find(key);
    // Parallel arcs are counted, so taking away one of two leaves the pair marked as present.
    arcs_.Insert(key, (c ? *c : 0) + by);
  }
  void AddArc(int a, int b) {
    // Read before AddLine changes the lists, since the rings need to know the line after which the
    // new one was put in.
    const LineRef atA = net_.vl[size_t(a)], atB = net_.vl[size_t(b)];
    const LineRef e = AddLine(net_, a, b, 1, 1, 1.0, false);
    // Past the index's node numbers (2^31 lines) the walks take over.
    if (rings_ && e >= LineRings::kMaxLine) rings_.reset();
    if (rings_) {
      rings_->Linked(e, a, atA);
      rings_->Linked(e, b, atB);
    }
    Count(a, b, +1);
    Write("AA " + IntToText(a) + " " + IntToText(b));
  }

  // Degrees with their histogram, which keeps the maximum.
  void Raise(int v) {
    // This changes the degree only; the caller has to restore the order with MoveUp afterwards.
    const int d = order_.Degree(v) + 1;
    --histogram_[size_t(d - 1)];
    order_.Add(v, 1);
    // The histogram starts with the single entry for degree 0, which holds all n vertices, and
    // grows as higher degrees appear.
    if (size_t(d) >= histogram_.size()) histogram_.resize(size_t(d) + 1, 0);
    ++histogram_[size_t(d)];
    if (d > maxDegree_) maxDegree_ = d;
  }
  // When the last vertex of the highest degree is lowered, the maximum falls to the next degree
  // that still has a vertex.
  void Lower(int v) {
    const int d = order_.Degree(v) - 1;
    --histogram_[size_t(d + 1)];
    order_.Add(v, -1);
    ++histogram_[size_t(d)];
    while (maxDegree_ > 0 && histogram_[size_t(maxDegree_)] <= 0) --maxDegree_;
  }

  void MoveUp(int pos) { order_.MoveUp(pos); }
  void MoveDown(int pos) { order_.MoveDown(pos, count); }

  // Moves the end u of line e to x: out of u's list (whose pointer becomes the line's predecessor there),
  // in as x's newest line; the ends are kept in order with the direction unchanged.
  void MoveEnd(LineRef e, int u, int x) {
    LineRef pred = e;
    if (rings_) {
      // The predecessor must be asked for before the line leaves u's ring, and x's pointer read
      // before it moves to this line.
      pred = rings_->Predecessor(e, u);
      rings_->Unlinked(e, u);
      rings_->Linked(e, x, net_.vl[size_t(x)]);
    } else {
      while (NextAt(net_, pred, u) != e) pred = NextAt(net_, pred, u);
    }
    Line& L = net_.line(e);
    // Remembers which side of the line belonged to u, as the ends are changed further down.
    const bool atI = L.i == u;
    const LineRef after = atI ? L.nexti : L.nextj;
    // A line that is its own predecessor was the only one at u, whose list is now empty.
    if (pred == e) {
      net_.vl[size_t(u)] = NoLine;
    } else {
      Line& P = net_.line(pred);
      (P.i == u ? P.nexti : P.nextj) = after;
      net_.vl[size_t(u)] = pred;
    }
    LineRef& link = atI ? L.nexti : L.nextj;
    // Lists are circular and the vertex points to its newest line: the moved line takes over that
    // line's link to the oldest, and the former newest links to the moved one. In an empty list it
    // links to itself.
    if (const LineRef tailAtX = net_.vl[size_t(x)]) {
      Line& T = net_.line(tailAtX);
      LineRef& tlink = T.i == x ? T.nexti : T.nextj;
      link = tlink;
      tlink = e;
    } else {
      link = e;
    }
    net_.vl[size_t(x)] = e;
    (atI ? L.i : L.j) = x;
    // Lines keep i no larger than j. If 9 replaces i = 4 beside j = 7, ends and links are swapped
    // to 7, 9 and `smer` is flipped, so the arc still runs from 9 to 7.
    if (L.i > L.j) {
      std::swap(L.i, L.j);
      std::swap(L.nexti, L.nextj);
      L.smer = !L.smer;
    }
  }

  Program& p_;
  Network& net_;
  ObjectFile& file_;
  int m_;
  bool simple_;
  DegreeOrder order_;
  // Positions in the degree order, not vertex numbers.
  std::vector<int> cand_;
  std::vector<int64_t> histogram_;
  int maxDegree_ = 0;
  randomnet::PairTable arcs_;
  std::unique_ptr<LineRings> rings_;
};

}  // namespace

const GrowthLimits& CurrentGrowthLimits() { return growthLimits; }
// The former limits return when the object goes out of scope, so nested objects undo their changes
// in reverse order.
ScopedGrowthLimits::ScopedGrowthLimits(GrowthLimits l) : saved_(growthLimits) { growthLimits = l; }
ScopedGrowthLimits::~ScopedGrowthLimits() { growthLimits = saved_; }

bool GenerateExtendedRandomNetwork(Program& p, int n, int m0, int m, double prob, double q, bool simple) {
  if (!(m0 >= 1 && m0 <= n && m >= 1 && m <= m0 && prob >= 0 && q >= 0 && prob + q <= 1)) {
    p.dialogs.Information("Extended model needs 1 <= m0 <= n, 1 <= m <= m0, p >= 0, q >= 0 and p + q <= 1!");
    return false;
  }
  // The rings of a run with rewiring take two nodes of 20 bytes per line.
  const uint64_t lines = uint64_t(n) * uint64_t(m);
  // For n = 1000, m = 2 and q > 0 the last argument is 16000 + 80000 + 4000 = 100000 bytes.
  if (!randomnet::RoomFor(p, uint64_t(n), lines, uint64_t(n) * 16 + (q > 0 ? lines * 40 + uint64_t(n) * 4 : 0)))
    return false;
  const std::string name = p.state.NetDir + "/random.tim";
  ObjectFile file;
  // Opened before the network is started, so a file that cannot be written leaves no network
  // behind.
  if (!file.Create(name, false)) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + name);
    return false;
  }
  file.WriteLine("*Vertices " + IntToText(n));
  file.WriteLine("TI 1");
  for (int v = 1; v <= m0; ++v) file.WriteLine("AV " + IntToText(v) + " v" + IntToText(v));
  Network& net = randomnet::StartNetwork(p, n, 0, true);
  GrowthRun run(p, net, file, n, m, simple, q > 0);
  BeginReport(p, "Generating random network with " + IntToText(n) + " vertices...");
  ReportLine(p, "Development of network in time events format is written in file: " + name);
  const double began = p.clock.Now();
  p.LastProgressTime = began;
  run.count = m0;
  p.random.Randomize(p.clock);
  int64_t t = 1, stepsWithoutVertex = 0;
  // Once an arc exists and no step can add a vertex, only the user can end the run.
  const bool cannotEnd = prob + q >= 1;
  while (run.count < n && run.ok) {
    const double now = p.clock.Now();
    if (now - p.LastProgressTime > kStepLimit) {
      ReportLine(p, IntToText(run.count) + " vertices generated so far.   Time spent: " +
                        FormatElapsed(now - began).substr(0, 50));
      p.LastProgressTime = now;
    }
    // One number decides the step: with p = q = 0.3, 0.2 adds lines, 0.5 rewires and 0.7 adds a
    // vertex.
    const double r = p.random.NextReal();
    ++t;
    file.WriteLine("TI " + Int64ToText(t));
    if (r < prob) {
      run.AddLinesStep();
    } else if (r < prob + q && run.MaxDegree() > 0) {
      run.RewireLinesStep();
    } else {
      // A rewiring draw also lands here while no line exists, as there is nothing to rewire yet.
      run.AddVertexStep();
      // The increment below turns this into 0, so the count starts afresh after a new vertex.
      stepsWithoutVertex = -1;
    }
    if (cannotEnd && ++stepsWithoutVertex >= growthLimits.endlessSteps) {
      stepsWithoutVertex = 0;
      if (!AskYesNo(p.dialogs, "Still want to continue?")) run.ok = false;
    }
  }
  ReportLine(p, Int64ToText(run.additions) + " additions of " + IntToText(m) + " lines.");
  ReportLine(p, Int64ToText(run.rewirings) + " rewires of " + IntToText(m) + " lines.");
  ReportLine(p, Int64ToText(run.vertexAdditions) + " addittions of 1 vertex, and " + IntToText(m) +
                    " lines attached to it.");
  EndReport(p);
  if (!file.Close()) ShowWarning(p.dialogs, "It is not possible to write to file " + name);
  const std::string k = IntToText(net.oznaka_tabele);
  std::string title = k + ". ";
  if (!run.ok) title += "ERROR: ";
  if (simple) title += "Simple ";
  net.vsebina = title + "Extended Random Network [" + IntToText(m0) + ", " + IntToText(m) + ", " +
                RealToText(prob, 0, 3) + ", " + RealToText(q, 0, 3) + "] (" + IntToText(n) + ")";
  AppendToLog(p, "N " + k + (simple ? " EXTRNDS  [" : " EXTRND  [") + IntToText(m0) + "," + IntToText(m) + "," +
                     LogReal(prob, 0, 3) + "," + LogReal(q, 0, 3) +
                     "] (" + IntToText(n) + ")");
  // A run that was cut short also returns true; its network is kept, with ERROR in the title.
  return true;
}

}  // namespace tulvo
