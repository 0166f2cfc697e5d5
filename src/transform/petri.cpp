#include "transform/petri.h"

#include <string>
#include <utility>
#include <vector>

#include "model/hierarchy.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

// What a batch run does where a user would be asked "Exit execution?": it stops at its bound.
std::string BatchStop(const std::string& where) {
  return "Exit execution? No one can answer in a batch run: execution stopped " + where + ".";
}

// The net compiled once: for each transition the places it needs tokens from (with the weights) and the
// change of each place's tokens when it fires.
struct PetriNet {
  int places = 0, transitions = 0;
  struct Need {
    int place, weight;
  };
  std::vector<std::vector<Need>> needs;     // by transition index 1..transitions
  std::vector<std::vector<Need>> changes;  // weight = the change of the place's tokens
};

// A line between two places or two transitions fails the check; the message names its stored ends.
bool CheckPetriNet(const Network& net, int places, std::string& message) {
  if (!net.l) return true;
  LineRef e = net.l;
  do {
    const Line& L = net.line(e);
    const bool a = L.i <= places, b = L.j <= places;
    if (a == b) {
      message = "Network and partition do not match! Error at arc " + IntToText(L.i) + "." + IntToText(L.j);
      return false;
    }
    e = L.nextl;
  } while (e != net.l);
  return true;
}

PetriNet CompileNet(const Network& net, int places) {
  PetriNet pn;
  pn.places = places;
  pn.transitions = net.dimen > places ? net.dimen - places : 0;
  pn.needs.resize(size_t(pn.transitions) + 1);
  pn.changes.resize(size_t(pn.transitions) + 1);
  std::vector<int> seen(size_t(places) + 1, 0), mark(size_t(places) + 1, 0), delta(size_t(places) + 1, 0);
  std::vector<int> touched;
  std::vector<std::pair<int, int>> weight(size_t(places) + 1, {0, 0});
  for (int k = 1; k <= pn.transitions; ++k) {
    const int t = places + k;
    const LineRef tail = net.vl[size_t(t)];
    // The weight from s to t: the lines from s to t, as counted among s's lines (the same lines stand in
    // t's list).
    for (LineRef f = FirstLineAt(net, tail, t, DirAll); f; f = NextLineAt(net, tail, f, t, DirAll)) {
      const Line& L = net.line(f);
      const int s = OtherLineEnd(L, t);
      if (s < 1 || s > places) continue;
      if (weight[size_t(s)].first != k) weight[size_t(s)] = {k, 0};
      if ((L.i == s && L.j == t && L.smer) || (L.i == t && L.j == s && !L.smer)) ++weight[size_t(s)].second;
    }
    for (LineRef e = FirstLineAt(net, tail, t, DirIn); e; e = NextLineAt(net, tail, e, t, DirIn)) {
      const int s = OtherLineEnd(net.line(e), t);
      if (s < 1 || s > places || seen[size_t(s)] == k) continue;
      seen[size_t(s)] = k;
      pn.needs[size_t(k)].push_back({s, weight[size_t(s)].second});
    }
    touched.clear();
    for (LineRef e = FirstLineAt(net, tail, t, DirAll); e; e = NextLineAt(net, tail, e, t, DirAll)) {
      const Line& L = net.line(e);
      const int s = OtherLineEnd(L, t);
      if (s < 1 || s > places) continue;
      const bool fromT = L.edge ? L.i == t : (t == L.i) == L.smer;
      if (mark[size_t(s)] != k) {
        mark[size_t(s)] = k;
        touched.push_back(s);
      }
      delta[size_t(s)] += fromT ? 1 : -1;
    }
    for (int s : touched) {
      if (delta[size_t(s)] != 0) pn.changes[size_t(k)].push_back({s, delta[size_t(s)]});
      delta[size_t(s)] = 0;
    }
  }
  return pn;
}

bool Enabled(const PetriNet& pn, const std::vector<int>& marking, int k) {
  for (const PetriNet::Need& need : pn.needs[size_t(k)])
    if (marking[size_t(need.place)] < need.weight) return false;
  return true;
}

void Fire(const PetriNet& pn, std::vector<int>& marking, int k) {
  for (const PetriNet::Need& c : pn.changes[size_t(k)]) marking[size_t(c.place)] += c.weight;
}

std::string MarkingText(const std::vector<int>& marking, int places, bool trailingBlanks) {
  std::string s;
  for (int i = 1; i <= places; ++i) {
    if (!trailingBlanks && i > 1) s += ' ';
    s += IntToText(marking[size_t(i)]);
    if (trailingBlanks) s += ' ';
  }
  return s;
}

std::string VertexName(const Network& net, int v) {
  if (net.HasVertexData() && net.vd[size_t(v)]) return net.vd[size_t(v)]->id;
  return "v" + IntToText(v);
}

std::string Operands(const Network& net, const clu1& c) {
  return "N" + IntToText(net.oznaka_tabele) + " according to C" + IntToText(c.oznaka_tabele);
}

}  // namespace

bool RunPetriNetRandom(Program& p) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& c = *p.Partitions.CurrentPartition;
  const int places = c.dimen;
  std::string message;
  if (!CheckPetriNet(net, places, message)) {
    ShowWarning(p.dialogs, message);
    return false;
  }
  const PetriNet pn = CompileNet(net, places);
  BeginReport(p, "Execution of Petri net!");
  p.random.Randomize(p.clock);
  std::vector<int> marking(size_t(places) + 1, 0);
  for (int i = 1; i <= places; ++i) marking[size_t(i)] = c.p[size_t(i)];
  ReportLine(p, " Start with          -> " + MarkingText(marking, places, true));
  ReportLine(p, "");
  kazclu m = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, places, true);
  std::vector<int> order(size_t(pn.transitions) + 1, 0);
  int fired = 0;
  bool interrupted = false;
  for (;;) {
    RandomPermutation(p, order, pn.transitions);
    int chosen = 0;
    for (int k = 1; k <= pn.transitions; ++k)
      if (Enabled(pn, marking, order[size_t(k)])) {
        chosen = order[size_t(k)];
        break;
      }
    if (chosen == 0) break;
    Fire(pn, marking, chosen);
    ++fired;
    ReportLine(p, IntToTextWidth(fired, 7) + " Firing of " + VertexName(net, places + chosen) + " -> " +
                      MarkingText(marking, places, true));
    if (fired % 200 == 0) {
      // No one can answer in a batch run: the run stops here rather than fire for ever, and says so.
      if (p.dialogs.Unattended()) {
        p.dialogs.Information(BatchStop("after " + IntToText(fired) + " firings"));
        interrupted = true;
        break;
      }
      if (AskYesNo(p.dialogs, "Exit execution?")) {
        interrupted = true;
        break;
      }
    }
  }
  ReportLine(p, interrupted ? " Interrupted!!!" : " No more firings possible!");
  for (int i = 1; i <= places; ++i) m->p[size_t(i)] = marking[size_t(i)];
  const std::string num = IntToText(m->oznaka_tabele), size = IntToText(places);
  m->vsebina = num + ". Petri Execution of " + Operands(net, c) + " (" + size + ")";
  AppendToLog(p, "C " + num + " PETRI " + IntToText(net.oznaka_tabele) + " " + IntToText(c.oznaka_tabele) + " (" +
                     size + ")");
  EndReport(p);
  return true;
}

constexpr int kNodesPerQuestion = 1000000;

bool RunPetriNetComplete(Program& p, int depth) {
  const Network& net = *p.nets.CurrentNetwork;
  const clu1& c = *p.Partitions.CurrentPartition;
  const int places = c.dimen;
  std::string message;
  if (!CheckPetriNet(net, places, message)) {
    p.dialogs.Information(message);
    return false;
  }
  const PetriNet pn = CompileNet(net, places);
  BeginReport(p, "Executing Petri Net");
  kazhi h = NewHierarchy(p, p.Hierarchies.HierarchyList, p.Hierarchies.CurrentHierarchy);
  std::vector<int> start(size_t(places) + 1, 0);
  for (int i = 1; i <= places; ++i) start[size_t(i)] = c.p[size_t(i)];
  h->k->imepov = "Start";
  h->k->ime = MarkingText(start, places, false);

  // Depth first, children in the order of their transitions; each frame is a node whose transitions are
  // being tried, with its marking.
  struct Frame {
    kaza node;
    int level;  // the level of the children
    int next;   // the next transition index to try
    std::vector<int> marking;
    kaza lastChild;
  };
  std::vector<Frame> stack;
  stack.push_back({h->k, 1, 1, start, nullptr});
  int nodes = 1, leaves = 0, deepest = 0;
  bool stop = false;
  std::vector<int> work;
  while (!stack.empty()) {
    Frame& f = stack.back();
    int k = f.next;
    while (!stop && k <= pn.transitions && !Enabled(pn, f.marking, k)) ++k;
    if (stop || k > pn.transitions) {
      // Done with this node: it counts as a leaf of its ancestors when it has no children.
      kaza x = f.node;
      stack.pop_back();
      if (x->nazaj) {
        if (x->naprej == nullptr) {
          ++leaves;
          ++x->nazaj->num;
        } else {
          x->nazaj->num += x->num;
        }
      }
      continue;
    }
    f.next = k + 1;
    work = f.marking;
    Fire(pn, work, k);
    ++nodes;
    const int level = f.level;
    kaza child = AddChildNode(f.node, MarkingText(work, places, false), VertexName(net, places + k), nodes,
                              double(level), 0, 1, f.lastChild);
    f.lastChild = child;
    // Without a limit a net that fires for ever goes deeper for ever; with one the tree can still grow
    // past any memory. The question comes at every further 200 levels first reached without a limit,
    // and at every million nodes.
    const bool deeper = depth == 0 && level > deepest && level % 200 == 0;
    if (level > deepest) deepest = level;
    if (deeper || nodes % kNodesPerQuestion == 0) {
      if (p.dialogs.Unattended()) {
        p.dialogs.Information(BatchStop(deeper ? "at level " + IntToText(level) : "after " + IntToText(nodes) + " nodes"));
        stop = true;
      } else if (AskYesNo(p.dialogs, "Exit execution?")) {
        stop = true;
      }
    }
    if (!stop && (depth == 0 || level < depth)) {
      stack.push_back({child, level + 1, 1, work, nullptr});
    } else if (child->nazaj) {
      ++leaves;
      ++child->nazaj->num;
    }
  }
  h->dimen = leaves;
  const std::string num = IntToText(h->oznaka_tabele), d = IntToText(depth), l = IntToText(leaves);
  h->vsebina = num + ". Petri Execution of " + Operands(net, c) + " [" + d + "] (" + l + ")";
  AppendToLog(p, "H " + num + " PETRIH " + IntToText(net.oznaka_tabele) + " " + IntToText(c.oznaka_tabele) + " [" +
                     d + "] (" + l + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
