/*
 * Shrinks the current network in several ways: peeling trees off into a hierarchy, joining chains,
 * dropping vertices of low degree, and collapsing structured constructs of a flow graph. The chain
 * and flow reductions rewrite a working copy, where a line is taken out by setting its k to 0 and
 * DeleteMarkedLines later clears such lines; the vertices that remain are then extracted into a
 * result and the copy is disposed. Results become p.nets.CurrentNetwork and are logged under the
 * number the input had. ExpandReduction goes the other way and needs the reduced network and its
 * hierarchy both to be current.
 */
#include "transform/reduction.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "analysis/cores.h"
#include "analysis/paths.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/logline.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/state.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"
#include "transform/frame.h"

namespace tulvo {

namespace {


// The numbers and members of a subtree count the members below each node: one bottom-up walk instead of
// counting every member up to the root.
void CountMembersBottomUp(kaza root) {
  if (root == nullptr) return;
  std::vector<kaza> order;
  std::vector<kaza> stack{root};
  while (!stack.empty()) {
    kaza x = stack.back();
    stack.pop_back();
    order.push_back(x);
    for (kaza c = x->naprej; c != nullptr; c = c->desno) stack.push_back(c);
  }
  // The own counts of the whole tree must be set before any adding, since this assignment would
  // overwrite sums already passed up. In `order` a node stands before its children, so the reverse
  // run hands a finished count to the parent: an empty root over children with 2 and 3 members
  // ends at 5.
  for (kaza x : order) {
    int own = 0;
    if (x->cluster) {
      // The member list is circular, so the walk ends on coming back to its start, and a single
      // member linked to itself is counted once.
      kazstack q = x->cluster;
      do {
        ++own;
        q = q->nasl;
      } while (q != x->cluster);
    }
    x->num = own;
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if ((*it)->nazaj != nullptr) (*it)->nazaj->num += (*it)->num;
}

// The result of the chain reductions: the vertices of the work network that keep a line, sharing their
// records; the work network goes and gives its number back to the result.
Network* KeepVerticesWithLines(Program& p, Network* work) {
  // The degree doubles as the class of a vertex: extracting classes from 1 upward leaves out those
  // with degree 0, whose lines the joins took away. Callers therefore delete the marked lines
  // first.
  std::vector<int> degrees;
  CountDegrees(*work, degrees, DirAll);
  degrees.resize(size_t(work->dimen) + 1);
  Network* result = nullptr;
  ExtractClustersToNetwork(p.nets, *work, result, degrees, RangeLabel(1, InfiniteInt), true);
  DisposeNetwork(p.nets, work, true);
  result->oznaka_tabele -= 1;
  p.nets.CurrentNetwork = result;
  return result;
}

int OtherEnd(const Network& net, LineRef e, int v) { return OtherLineEnd(net.line(e), v); }

// Seen from v: an arc leaving v, or an edge whose smaller end is v.
bool GoesOutOf(const Line& L, int v) { return L.edge ? L.i == v : (v == L.i) == L.smer; }

// The chain joins of the subdivision and McCabe reductions on the work network.
class ChainReducer {
 public:
  // A null `classes` selects the subdivision form, anything else the McCabe form. The vector is
  // kept by pointer and must outlive the reducer. In the McCabe form `net` must also be the
  // current network, because multiple lines are purged through p.nets.CurrentNetwork.
  ChainReducer(Program& p, Network& net, const std::vector<int>* classes)
      : p_(p), net_(net), n_(net.dimen), classes_(classes), seen_(size_t(net.dimen) + 1, 0) {}

  int Class(int v) const { return classes_ ? (*classes_)[size_t(v)] : 0; }
  // In the McCabe form vertices of class 1 and the first and last vertex are never joined away; in
  // the subdivision form every vertex may go.
  bool Removable(int v) const {
    if (!classes_) return true;
    return Class(v) != 1 && v != 1 && v != n_;
  }

  // Replaces the two live lines at a vertex by one line between its neighbours, relation by
  // relation, until a full pass finds nothing. A path 1-2-3-4 with values 1 becomes 1-3 with value
  // 2 at vertex 2, then 1-4 with value 3 at vertex 3, in a single pass. Lines are only marked here
  // in the subdivision form, so the caller has to delete them. Returns whether anything changed.
  bool JoinSeriesLines() {
    // Without lines the relation set would stay empty, and reading its last element would be
    // undefined.
    if (!net_.l) return false;
    const bool mccabe = classes_ != nullptr;
    std::set<int> relations;
    ForEachLine(net_, [&](LineRef, const Line& L) { relations.insert(L.nnum); });
    // The bound is fixed before any join. Inserting 1 into the set later leaves the iterator
    // valid, but a 1 added while a higher relation is being handled is not visited again in this
    // call; the outer loop of ReduceMcCabe comes back to it.
    const int last = *relations.rbegin();
    bool any = false;
    // Only the relation numbers that lines carry are visited; the arcs the McCabe form adds carry 1.
    for (auto it = relations.begin(); it != relations.end() && *it <= last; ++it) {
      const int r = *it;
      for (;;) {
        bool changed = false;
        for (int v = 1; v <= n_; ++v) {
          if (!Removable(v)) continue;
          const LineRef t = net_.vl[size_t(v)];
          LineRef first = NoLine, second = NoLine;
          int count = 0;
          // The walk stops at the third matching line, since what matters is whether there are
          // exactly two.
          for (LineRef e = FirstLineAt(net_, t, v, DirAll); e && count < 3; e = NextLineAt(net_, t, e, v, DirAll)) {
            Line& L = net_.line(e);
            // A join whose two neighbours are the same vertex leaves a loop there. Taking loops
            // off class 0 vertices keeps them out of the count, so such a vertex can still be
            // joined.
            if (mccabe && Class(v) == 0 && L.i == L.j) L.k = 0;
            if (L.k != 0 && L.nnum == r) {
              if (count == 0) first = e;
              else if (count == 1) second = e;
              ++count;
            }
          }
          if (count != 2) continue;
          const int u = OtherEnd(net_, first, v), w = OtherEnd(net_, second, v);
          if (!mccabe) {
            // A vertex with both lines to the same neighbour stays, as joining it would make a
            // loop. A triangle 1, 2, 3 thus ends as two parallel lines between 2 and 3: the old
            // one and the one that replaced the path through 1.
            if (u == w) continue;
            const Line& a = net_.line(first);
            const int relation = a.nnum;
            const double sum = a.val + net_.line(second).val;
            net_.line(first).k = 0;
            net_.line(second).k = 0;
            AddLine(net_, u, w, 1, relation, sum, true);
          } else {
            // One line has to enter v and the other leave it. With u -> v and v -> w, out1 is
            // false and out2 true, so the new arc runs u -> w; two lines both entering or both
            // leaving are no chain.
            const bool out1 = GoesOutOf(net_.line(first), v), out2 = GoesOutOf(net_.line(second), v);
            if (out1 == out2) continue;
            net_.line(first).k = 0;
            net_.line(second).k = 0;
            const int from = out1 ? w : u, to = out1 ? u : w;
            AddLine(net_, from, to, 1, 1, 1.0, false);
            relations.insert(1);
          }
          changed = true;
        }
        // Purging waits until the joins for this relation have run dry. Two branches 1 -> 2 -> 4
        // and 1 -> 3 -> 4 have then become two parallel arcs 1 -> 4, and merging them may bring an
        // end vertex down to two lines, so a successful purge starts another round.
        if (!changed && mccabe) {
          // The lines taken out go first, so that no merge pairs a live line with a dead one.
          DeleteMarkedLines(net_, 1);
          if (PurgeLoopsOrMultipleLines(p_, p_.nets.CurrentNetwork, false, SumValues)) changed = true;
        }
        if (!changed) break;
        any = true;
      }
    }
    return any;
  }

  // Is there a path from `from` to `to` that avoids the two lines and passes only vertices of class 0?
  bool PathAvoidingLines(int from, int to, LineRef l1, LineRef l2) {
    // A fresh stamp makes all earlier marks in `seen_` stale, so the array needs no clearing
    // between searches.
    ++stamp_;
    seen_[size_t(from)] = stamp_;
    stack_.clear();
    stack_.push_back(from);
    while (!stack_.empty()) {
      const int x = stack_.back();
      stack_.pop_back();
      const LineRef t = net_.vl[size_t(x)];
      for (LineRef e = FirstLineAt(net_, t, x, DirOut); e; e = NextLineAt(net_, t, e, x, DirOut)) {
        const Line& L = net_.line(e);
        if (L.k <= 0 || e == l1 || e == l2) continue;
        const int y = OtherLineEnd(L, x);
        // The target is tested before its class, so `to` may have any class. The start is not
        // tested either; the class 0 rule binds just the vertices in between.
        if (y == to) return true;
        if (seen_[size_t(y)] != stamp_ && Class(y) == 0) {
          seen_[size_t(y)] = stamp_;
          stack_.push_back(y);
        }
      }
    }
    return false;
  }

  // Handles vertices with exactly two live outgoing lines, to a and b, and marks one of them when
  // the other makes it redundant. Each change marks one more line and adds none, so the loop must
  // end. ReduceMcCabe calls this when no chain can be joined, and the cut can open new chains.
  bool CutRedundantBranches() {
    bool any = false;
    for (;;) {
      bool changed = false;
      for (int v = 1; v <= n_; ++v) {
        const LineRef t = net_.vl[size_t(v)];
        LineRef first = NoLine, second = NoLine;
        int count = 0;
        for (LineRef e = FirstLineAt(net_, t, v, DirOut); e && count < 3; e = NextLineAt(net_, t, e, v, DirOut)) {
          if (net_.line(e).k == 0) continue;
          if (count == 0) first = e;
          else if (count == 1) second = e;
          ++count;
        }
        if (count != 2) continue;
        const int a = OtherEnd(net_, first, v), b = OtherEnd(net_, second, v);
        // Shortcuts come first: with v -> a, v -> b and a -> b, the line v -> b goes and v -> a ->
        // b remains, which the joining step can shorten if a keeps no other lines. The last two
        // tests handle loops: if a leads back to v, the line v -> a goes, and likewise for b. The
        // end that is passed through must be removable in the shortcut tests but not in the loop
        // tests.
        if (Removable(a) && PathAvoidingLines(a, b, first, second))
          net_.line(second).k = 0;
        else if (Removable(b) && PathAvoidingLines(b, a, first, second))
          net_.line(first).k = 0;
        else if (PathAvoidingLines(a, v, first, second))
          net_.line(first).k = 0;
        else if (PathAvoidingLines(b, v, first, second))
          net_.line(second).k = 0;
        else
          continue;
        changed = true;
      }
      if (!changed) break;
      any = true;
    }
    return any;
  }

 private:
  Program& p_;
  Network& net_;
  int n_;
  const std::vector<int>* classes_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
  std::vector<int> stack_;
};

}  // namespace

// ---------------------------------------------------------------- hierarchy reduction

void ReduceToHierarchy(Program& p) {
  // Peels vertices with at most one live line, pass by pass, until none is left, and records on
  // which neighbour each one hung. Meanwhile k == LineCountLimit marks the lines already taken out
  // of the input network itself, so they must be reset before the extraction.
  Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  const int m = net.oznaka_tabele;
  kazhi h = NewHierarchy(p, p.Hierarchies.HierarchyList, p.Hierarchies.CurrentHierarchy);
  h->dimen = n;

  // Live lines per vertex: a loop counts once, parallel lines each.
  std::vector<int> live(size_t(n) + 1, 0), pass(size_t(n) + 1, 0), hang(size_t(n) + 1, 0);
  std::vector<int> blocked(size_t(n) + 1, 0);  // the pass in which a removed vertex last hung on it
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (L.k == LineCountLimit) return;
    ++live[size_t(L.i)];
    if (L.j != L.i) ++live[size_t(L.j)];
  });

  // Each pass looks only at the vertices that can go in it (at most one live line), in increasing order;
  // a vertex on which a vertex removed in the same pass hangs waits for the next pass. The vertices whose
  // count drops to one or none are the candidates of the next pass.
  std::vector<int> candidates, next, removedOrder, passStart;
  for (int v = 1; v <= n; ++v)
    if (live[size_t(v)] <= 1) candidates.push_back(v);
  int passes = 0;
  // On a path 1-2-3, pass 1 removes 1 and 3, both hanging on 2; the count of 2 falls to 0 and pass
  // 2 removes it with nothing to hang on. The tree then has 2 at the top with 1 and 3 below it.
  while (!candidates.empty()) {
    const int current = passes + 1;
    bool removed = false;
    next.clear();
    for (int j : candidates) {
      if (pass[size_t(j)] || live[size_t(j)] > 1) continue;
      // For two vertices joined just to each other, removing the first drops the second to 0 while
      // it is still a candidate of this pass. Waiting one pass gives it a later pass number than
      // the vertex hanging on it, which the building of the forest relies on.
      if (blocked[size_t(j)] == current) continue;  // it is in `next` already
      if (!removed) {
        removed = true;
        passes = current;
        passStart.push_back(int(removedOrder.size()));
      }
      pass[size_t(j)] = current;
      removedOrder.push_back(j);
      if (live[size_t(j)] == 0) continue;
      const LineRef t = net.vl[size_t(j)];
      LineRef e = FirstLineAt(net, t, j, DirAll);
      while (e && net.line(e).k == LineCountLimit) e = NextLineAt(net, t, e, j, DirAll);
      if (!e) continue;  // not reached: the count says there is a live line
      Line& L = net.line(e);
      const int u = OtherLineEnd(L, j);
      // If the last live line is a loop, u is j itself and the vertex hangs on itself. It later
      // gets a node under the root and a second one below that, from which ExpandReduction
      // rebuilds the loop.
      hang[size_t(j)] = u;
      L.k = LineCountLimit;
      --live[size_t(j)];
      if (u != j) {
        --live[size_t(u)];
        blocked[size_t(u)] = current;
        if (live[size_t(u)] <= 1 && !pass[size_t(u)]) next.push_back(u);
      }
    }
    if (!removed) break;
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    candidates.swap(next);
  }
  // The closing entry marks the end of the last pass, so pass L occupies positions passStart[L -
  // 1] up to, but not including, passStart[L].
  passStart.push_back(int(removedOrder.size()));

  // The forest, from the last pass down. The node of a vertex is the first one made for it (the search
  // from the root finds that one: a match is not searched below).
  std::vector<kaza> nodeOf(size_t(n) + 1, nullptr), lastChild(size_t(n) + 1, nullptr);
  kaza root = h->k;
  kaza rootLast = nullptr;
  auto label = [&](int v) -> std::string {
    if (!net.HasVertexData() || !net.vd[size_t(v)]) return "v" + IntToText(v);
    return net.vd[size_t(v)]->id;
  };
  auto makeNode = [&](kaza parent, kaza& last, int v) {
    kaza x = AddChildNode(parent, label(v), "", v, 1.0, 0, 1, last);
    last = x;
    if (!nodeOf[size_t(v)]) nodeOf[size_t(v)] = x;
    return x;
  };
  // A vertex goes in a later pass than those hanging on it, so going down from the last pass finds
  // the parent's node already made, except for loops and for parents that were never removed.
  for (int L = passes; L >= 1; --L) {
    for (int k = passStart[size_t(L - 1)]; k < passStart[size_t(L)]; ++k) {
      const int j = removedOrder[size_t(k)];
      kaza x;
      const int u = hang[size_t(j)];
      if (u == 0) {
        x = makeNode(root, rootLast, j);
      } else {
        // A missing parent is a vertex that stayed in the network, or j itself in the case of a
        // loop. It gets a node under the root at once, and that node has no members of its own,
        // because members are added just for removed vertices.
        kaza parent = nodeOf[size_t(u)];
        if (!parent) parent = makeNode(root, rootLast, u);
        // The node of j is made under u's first node; j's own entry keeps the first node made for it.
        x = AddChildNode(parent, label(j), "", j, 1.0, 0, 1, lastChild[size_t(u)]);
        lastChild[size_t(u)] = x;
        if (!nodeOf[size_t(j)]) nodeOf[size_t(j)] = x;
      }
      AppendCircular(x->cluster, j);
    }
  }
  CountMembersBottomUp(root);

  // Lines back to normal; the ends of the lines never taken out are kept.
  std::vector<int> kept(size_t(n) + 1, 0);
  ForEachLine(net, [&](LineRef, Line& L) {
    if (L.k == LineCountLimit) {
      L.k = 1;
    } else {
      kept[size_t(L.i)] = 1;
      kept[size_t(L.j)] = 1;
    }
  });
  Network* reduced = nullptr;
  // A vertex survives exactly when it is an end of a line that was never taken out. A network that
  // is a pure tree therefore reduces to no vertices at all.
  ExtractClustersToNetwork(p.nets, net, reduced, kept, RangeLabel(1, 1), false);
  SetTransformTitle(*reduced, m, "Reduction (hierarchy) of N");
  LogTransform(p, *reduced, "RED", m, " ");
  p.nets.CurrentNetwork = reduced;
  h->vsebina =
      IntToText(h->oznaka_tabele) + ". Tree in N" + IntToText(reduced->oznaka_tabele) + " (" + IntToText(n) + ")";
}

// Puts the peeled trees back on the reduced network. Both inputs are checked in full before the
// new network is created, so a mismatch returns false with a warning and leaves the current
// network as it was.
bool ExpandReduction(Program& p) {
  Network& R = *p.nets.CurrentNetwork;
  hier& H = *p.Hierarchies.CurrentHierarchy;
  const int size = H.dimen;
  const int m = R.oznaka_tabele;
  const std::string mismatch = "Reduced network and hierarchy do not match!";

  // place[i] is the number vertex i gets in the expanded network. It is read from the vertex's
  // description text; where that is missing, not an integer or 0, i itself is used.
  std::vector<int> place(size_t(R.dimen) + 1, 0);
  for (int i = 1; i <= R.dimen; ++i) {
    int a = i;
    if (R.HasVertexData() && R.vd[size_t(i)] && R.vd[size_t(i)]->opis) {
      int32_t read = 0;
      if (TryTextToInt(R.vd[size_t(i)]->opis->text, read) && read != 0) a = read;
    }
    if (a < 1 || a > size) {
      ShowWarning(p.dialogs, mismatch);
      return false;
    }
    place[size_t(i)] = a;
  }
  kaza root = H.k;
  {
    std::vector<kaza> stack;
    // Node ids become indices into arrays of `size` + 1 entries further on, so every node below
    // the root is checked here.
    if (root && root->naprej) stack.push_back(root->naprej);
    while (!stack.empty()) {
      kaza x = stack.back();
      stack.pop_back();
      if (x->id < 1 || x->id > size) {
        ShowWarning(p.dialogs, mismatch);
        return false;
      }
      if (x->desno) stack.push_back(x->desno);
      if (x->naprej) stack.push_back(x->naprej);
    }
  }

  Network* E = nullptr;
  NewNetwork(p.nets, E, size, 0);
  ClearNetworkVertexArrays(p.nets, *E);
  const bool records = E->HasVertexData();
  if (records && R.HasVertexData())
    for (int i = 1; i <= R.dimen; ++i) E->vd[size_t(place[size_t(i)])] = R.vd[size_t(i)];
  // The lines come back as edges of value 1 in relation 1; direction, value and relation are not
  // carried over.
  ForEachLine(R, [&](LineRef, const Line& L) {
    AddLine(*E, place[size_t(L.i)], place[size_t(L.j)], 1, 1, 1.0, true);
  });

  // Depth first: a node, its children, then its later siblings; s is the node's ancestor below the root.
  struct Item {
    kaza node;
    kaza top;
  };
  std::vector<Item> stack;
  if (root && root->naprej) stack.push_back({root->naprej, nullptr});
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    kaza x = it.node;
    kaza top = it.top ? it.top : x;
    const int id = x->id;
    // A node directly under the root has no parent vertex and so adds no line. Any deeper node
    // adds the edge to its parent, and for a loop's inner node parent and child have the same id.
    if (x->nazaj != root) {
      AddLine(*E, x->nazaj->id, id, 1, 1, 1.0, true);
      const double r1 = p.random.NextReal();
      const double r2 = p.random.NextReal();
      if (records) {
        const VertexRef& s = E->vd[size_t(top->id)];
        VertexRef v = NewVertexRecord(x->ime, s ? s->opis : NewDescCell(" "));
        // A restored vertex is scattered closely around the top vertex of its tree: a draw of 0.8
        // shifts it by 0.3 / 30 = 0.01. The top node was visited earlier, so its record exists by
        // now, and its position serves the whole tree.
        v->x = (s ? s->x : 0) + (r1 - 0.5) / 30;
        v->y = (s ? s->y : 0) + (r2 - 0.5) / 30;
        E->vd[size_t(id)] = std::move(v);
      }
    } else if (records && !E->vd[size_t(id)]) {
      const double r1 = p.random.NextReal();
      const double r2 = p.random.NextReal();
      VertexRef v = NewVertexRecord(x->ime, NewDescCell(" "));
      v->x = r1;
      v->y = r2;
      E->vd[size_t(id)] = std::move(v);
    }
    // A sibling inherits the top this node was given, not the node itself: under the root that is
    // null, so each tree starts its own top. Children are pushed last and so come off the stack
    // first.
    if (x->desno) stack.push_back({x->desno, it.top});
    if (x->naprej) stack.push_back({x->naprej, top});
  }
  // A vertex that neither the network nor the hierarchy places still gets a record of its own.
  if (records)
    for (int v = 1; v <= size; ++v)
      if (!E->vd[size_t(v)]) E->vd[size_t(v)] = NewVertexRecord("v" + IntToText(v), NewDescCell(" "));

  const std::string hnum = IntToText(H.oznaka_tabele);
  SetTransformTitle(*E, m, "Expand Reduction of N", " [" + hnum + "]");
  LogTransform(p, *E, "INVRED", m, " " + hnum + " ");
  p.nets.CurrentNetwork = E;
  return true;
}

// ---------------------------------------------------------------- subdivisions and McCabe

void ReduceSubdivisions(Program& p) {
  // `cur` refers to the current network pointer and denotes the copy once CopyNetwork has run, so
  // the input's number has to be read before that.
  Network*& cur = p.nets.CurrentNetwork;
  const int m = cur->oznaka_tabele;
  CopyNetwork(p.nets, cur, 0, true);
  Network* work = cur;
  ChainReducer reducer(p, *work, nullptr);
  reducer.JoinSeriesLines();
  DeleteMarkedLines(*work, 1);
  Network* result = KeepVerticesWithLines(p, work);
  SetTransformTitle(*result, m, "Reduction (betweenness) of N");
  LogTransform(p, *result, "REDB", m, " ");
}

void ReduceMcCabe(Program& p) {
  Network*& cur = p.nets.CurrentNetwork;
  const clu1& partition = *p.Partitions.CurrentPartition;
  const int m = cur->oznaka_tabele;
  const int c = partition.oznaka_tabele;
  // Vertices beyond the end of the partition keep class 0 and can be joined like the others.
  std::vector<int> classes(size_t(cur->dimen) + 1, 0);
  for (int v = 1; v <= cur->dimen && v <= partition.dimen; ++v) classes[size_t(v)] = partition.p[size_t(v)];
  CopyNetwork(p.nets, cur, 0, true);
  Network* work = cur;
  ChainReducer reducer(p, *work, &classes);
  bool changed;
  do {
    // Branches are cut just when no chain could be joined. Marked lines are deleted in every
    // round, also after the last one, so none reaches the degree count that picks the vertices of
    // the result.
    changed = reducer.JoinSeriesLines();
    if (!changed) changed = reducer.CutRedundantBranches();
    DeleteMarkedLines(*work, 1);
  } while (changed);
  Network* result = KeepVerticesWithLines(p, work);
  SetTransformTitle(*result, m, "Reduction (McCabe) of N", " according to C" + IntToText(c));
  LogTransform(p, *result, "MCCABE", m, " " + IntToText(c));
}

// ---------------------------------------------------------------- degree

void ReduceByDegree(Program& p, int minimum, bool recursive, bool makeNew, bool clusterOnly) {
  Network* net = p.nets.CurrentNetwork;
  const int n = net->dimen;
  const int m = net->oznaka_tabele;
  const int dir = p.nets.DirectionMode;
  kazclu D = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  std::vector<int> degrees;
  CountDegrees(*net, degrees, dir);
  // `d` is the new partition's own array. It holds degrees, which the recursive form lowers, and
  // ends up as 0 for removed and 1 for kept vertices, so the partition stays as a record of the
  // choice.
  std::vector<int>& d = D->p;
  for (int v = 1; v <= n; ++v) d[size_t(v)] = degrees[size_t(v)];

  // With clusterOnly just the members of the current cluster may go; when there is no current
  // cluster there are no candidates and nothing is removed.
  std::vector<char> candidate(size_t(n) + 1, clusterOnly ? 0 : 1);
  const skupina* cluster = p.Clusters.CurrentCluster;
  if (clusterOnly && cluster)
    for (int v : CircularMembers(cluster->k))
      if (v >= 1 && v <= n) candidate[size_t(v)] = 1;

  if (recursive) {
    std::vector<int> waiting;
    for (int v = 1; v <= n; ++v)
      if (candidate[size_t(v)] && d[size_t(v)] < minimum) waiting.push_back(v);
    // The walk follows the lines whose far end loses one from its count when v goes, so for
    // one-way modes it runs along outgoing lines in mode 0 and incoming ones in mode 1.
    const int walk = dir == 0 ? DirOut : dir == 1 ? DirIn : DirAll;
    // `waiting` is a queue that grows while it is read, hence the index. A vertex enters it once,
    // at the start or when its count crosses below the minimum, since lower counts are no longer
    // touched. With minimum 2 on a path 1-2-3 counted in both directions, 1 and 3 start the queue
    // and pull 2 in; the single form would keep 2.
    for (size_t head = 0; head < waiting.size(); ++head) {
      const int v = waiting[head];
      const LineRef t = net->vl[size_t(v)];
      for (LineRef e = FirstLineAt(*net, t, v, walk); e; e = NextLineAt(*net, t, e, v, walk)) {
        const int u = OtherLineEnd(net->line(e), v);
        if (d[size_t(u)] >= minimum) {
          --d[size_t(u)];
          if (d[size_t(u)] < minimum && candidate[size_t(u)]) waiting.push_back(u);
        }
      }
    }
  }
  for (int v = 1; v <= n; ++v) d[size_t(v)] = (d[size_t(v)] < minimum && candidate[size_t(v)]) ? 0 : 1;

  const std::string ranges = RangeLabel(1, InfiniteInt - 2);
  if (makeNew) {
    Network* target = nullptr;
    ExtractClustersToNetwork(p.nets, *net, target, d, ranges, true);
    p.nets.CurrentNetwork = target;
  } else {
    ExtractClustersInPlace(p.nets, d, ranges);
  }
  // The result is looked up again through the current pointer, which serves both the new network
  // and the reduction in place.
  Network& result = *p.nets.CurrentNetwork;
  std::string what = DirectionWord(dir) + (recursive ? "(recursive) " : "");
  std::string keyword = "DEGRED";
  std::string body;
  std::string operand;
  if (clusterOnly) {
    const int s = cluster ? cluster->oznaka_tabele : 0;
    body =
        " degree reduction of N" + IntToText(m) + " according to S" + IntToText(s) + " [" + IntToText(minimum) + "] (";
    keyword = "DEGREDCLS";
    operand = " " + IntToText(s);
  } else {
    body = "degree reduction of N" + IntToText(m) + " [" + IntToText(minimum) + "] (";
  }
  result.vsebina = IntToText(result.oznaka_tabele) + ". " + what + body + IntToText(result.dimen) + ")";
  D->vsebina = IntToText(D->oznaka_tabele) + ". " + what + body + IntToText(n) + ")";
  // In the logged numbers the third is 0 for a recursive run and 1 for a single one, while the
  // fourth is 1 when a new network was made.
  AppendToLog(p, "N " + IntToText(result.oznaka_tabele) + " " + keyword + " " + IntToText(m) + operand + " [" +
                     IntToText(dir) + "," + IntToText(minimum) + "," + (recursive ? "0" : "1") + "," +
                     (makeNew ? "1" : "0") + "] (" + IntToText(result.dimen) + ")");
}

// ---------------------------------------------------------------- structural flow graphs

namespace {

// kRemoved lies outside the range 0 to 8 that ReduceFlowGraph extracts; a new type for a surviving
// vertex must stay within that range.
enum FlowType { kEntry = 1, kExit = 2, kStatement = 3, kDecision = 4, kJunction = 5, kRemoved = 9 };

// Rewrites small patterns of a flow graph, each time leaving one statement vertex in place of the
// whole construct. Types are set once from the line counts; afterwards a rule changes a type just
// to kRemoved, so the rewrites must keep the surviving vertices true to their type.
class FlowReducer {
 public:
  FlowReducer(Network& net) : net_(net), n_(net.dimen), type_(size_t(net.dimen) + 1, 0) {}

  std::vector<int>& Types() { return type_; }

  void TypeVertices() {
    for (int v = 1; v <= n_; ++v) {
      const int in = CountActiveLinesAt(net_, v, DirIn), out = CountActiveLinesAt(net_, v, DirOut);
      int t = in == 0 ? kEntry : out == 0 ? kExit : out == 1 ? kStatement : kDecision;
      // More than one incoming line overrides the type found from the outgoing ones.
      // ReduceFlowGraph splits such vertices beforehand, so a junction there is a vertex that
      // merely gathers lines and passes them on by one arc.
      if (in > 1) t = kJunction;
      type_[size_t(v)] = t;
    }
  }

  // Any success starts again from Sequence, because the loop and branch rules expect bodies shrunk
  // to a single statement. EntryExit has to wait until the end, as it removes the last statement
  // between entry and exit.
  void Reduce() {
    TypeVertices();
    for (;;) {
      if (Passes(&FlowReducer::Sequence)) continue;
      if (Passes(&FlowReducer::WhileLoop)) continue;
      if (Passes(&FlowReducer::RepeatLoop)) continue;
      if (Passes(&FlowReducer::Branch)) continue;
      break;
    }
    for (int i = 1; i <= n_; ++i) EntryExit(i);
    DeleteMarkedLines(net_, 1);
  }

 private:
  // Repeats passes of the rule over the vertices until one changes nothing.
  bool Passes(bool (FlowReducer::*rule)(int)) {
    bool any = false;
    for (;;) {
      bool changed = false;
      for (int i = 1; i <= n_; ++i)
        if ((this->*rule)(i)) changed = true;
      if (!changed) return any;
      any = true;
    }
  }
  int Type(int v) const { return type_[size_t(v)]; }
  LineRef FirstOut(int v) const { return FirstActiveLineAt(net_, v, DirOut); }
  LineRef FirstIn(int v) const { return FirstActiveLineAt(net_, v, DirIn); }
  LineRef NextOut(int v, LineRef e) const { return NextActiveLineAt(net_, net_.vl[size_t(v)], e, v, DirOut); }
  LineRef NextIn(int v, LineRef e) const { return NextActiveLineAt(net_, net_.vl[size_t(v)], e, v, DirIn); }
  int End(LineRef e, int v) const { return OtherLineEnd(net_.line(e), v); }
  void Take(LineRef e) { net_.line(e).k = 0; }
  void Arc(int a, int b) { AddLine(net_, a, b, 1, 1, 1.0, false); }

  // For i -> a -> b with i and a both statements, a is dropped and i -> b is added, so i still has
  // one outgoing line and can absorb the next statement.
  bool Sequence(int i) {
    if (Type(i) != kStatement) return false;
    const LineRef e1 = FirstOut(i);
    if (!e1) return false;
    const int a = End(e1, i);
    if (Type(a) != kStatement) return false;
    const LineRef e2 = FirstOut(a);
    if (!e2) return false;
    const int b = End(e2, a);
    Take(e1);
    Take(e2);
    Arc(i, b);
    type_[size_t(a)] = kRemoved;
    return true;
  }

  // The pattern is e -> a -> i, i -> b -> a and i -> c, with junction a, decision i and statement
  // b as the body. It becomes e -> b -> c. Either outgoing line of i may be the body, so both are
  // tried, and the junction must have exactly two ways in: the return from b and the entry from e.
  bool WhileLoop(int i) {
    if (Type(i) != kDecision || CountActiveLinesAt(net_, i, DirOut) != 2) return false;
    const LineRef in = FirstIn(i);
    if (!in) return false;
    const int a = End(in, i);
    if (Type(a) != kJunction) return false;
    const LineRef o1 = FirstOut(i);
    const LineRef o2 = o1 ? NextOut(i, o1) : NoLine;
    if (!o1 || !o2) return false;
    LineRef body = NoLine, exit = NoLine, back = NoLine;
    for (int turn = 0; turn < 2 && !body; ++turn) {
      const LineRef tryBody = turn == 0 ? o1 : o2;
      const int b = End(tryBody, i);
      const LineRef bl = FirstOut(b);
      if (bl && End(bl, b) == a) {
        body = tryBody;
        exit = turn == 0 ? o2 : o1;
        back = bl;
      }
    }
    if (!body) return false;
    const int b = End(body, i), c = End(exit, i);
    if (Type(b) != kStatement || CountActiveLinesAt(net_, a, DirIn) != 2) return false;
    LineRef other = FirstIn(a);
    while (other && other == back) other = NextIn(a, other);
    if (!other) return false;
    const int e = End(other, a);
    Arc(e, b);
    Arc(b, c);
    type_[size_t(a)] = kRemoved;
    type_[size_t(i)] = kRemoved;
    Take(in);
    Take(body);
    Take(back);
    Take(exit);
    Take(other);
    return true;
  }

  // Here the test follows the body: e -> b -> d -> i, with i going back to junction b or on to c.
  // It becomes e -> d -> c, and b and i are removed.
  bool RepeatLoop(int i) {
    if (Type(i) != kDecision || CountActiveLinesAt(net_, i, DirOut) != 2) return false;
    const LineRef o1 = FirstOut(i);
    const LineRef o2 = o1 ? NextOut(i, o1) : NoLine;
    if (!o1 || !o2) return false;
    for (int turn = 0; turn < 2; ++turn) {
      const LineRef ib = turn == 0 ? o1 : o2;
      const LineRef ic = turn == 0 ? o2 : o1;
      const int b = End(ib, i);
      const LineRef bd = FirstOut(b);
      if (!bd) continue;
      const int d = End(bd, b);
      const LineRef da = FirstOut(d);
      if (!da || End(da, d) != i) continue;
      if (Type(b) != kJunction || CountActiveLinesAt(net_, b, DirIn) != 2 || Type(d) != kStatement) return false;
      LineRef eb = FirstIn(b);
      while (eb && eb == ib) eb = NextIn(b, eb);
      if (!eb) return false;
      const int e = End(eb, b), c = End(ic, i);
      Arc(e, d);
      Arc(d, c);
      type_[size_t(b)] = kRemoved;
      type_[size_t(i)] = kRemoved;
      Take(da);
      Take(ib);
      Take(bd);
      Take(ic);
      Take(eb);
      return true;
    }
    return false;
  }

  // Collapses alternatives that start at decision i and meet again at b. With pv -> i, i -> a ->
  // b, i -> c -> b and b -> s, statement a stands for the whole: pv -> a -> s remains and i, c and
  // b are removed. `direct` is a first outgoing line that leads straight to a junction, as in a
  // choice with an empty alternative.
  bool Branch(int i) {
    if (Type(i) != kDecision) return false;
    LineRef ia = FirstOut(i);
    if (!ia) return false;
    LineRef direct = NoLine;
    int a = End(ia, i);
    if (Type(a) == kJunction) {
      direct = ia;
      ia = NextOut(i, ia);
      if (!ia) return false;
      a = End(ia, i);
    }
    if (Type(a) != kStatement) return false;
    const LineRef ab = FirstOut(a);
    if (!ab) return false;
    const int b = End(ab, a);
    std::vector<LineRef> taken;
    std::vector<int> gone;
    for (LineRef ic = NextOut(i, ia); ic; ic = NextOut(i, ic)) {
      const int c = End(ic, i);
      if (c == b) {
        taken.push_back(ic);
      } else if (Type(c) == kStatement) {
        const LineRef cb = FirstOut(c);
        if (cb && End(cb, c) == b) {
          taken.push_back(ic);
          taken.push_back(cb);
          gone.push_back(c);
        }
      }
    }
    if (!direct && taken.empty()) return false;
    if (direct) taken.push_back(direct);
    taken.push_back(ia);
    taken.push_back(ab);
    // The lines into i and out of b must lie outside the construct. Nothing has been changed up to
    // this point, so returning false leaves the graph intact.
    auto isTaken = [&](LineRef e) { return std::find(taken.begin(), taken.end(), e) != taken.end(); };
    LineRef pin = FirstIn(i);
    while (pin && isTaken(pin)) pin = NextIn(i, pin);
    LineRef bout = FirstOut(b);
    while (bout && isTaken(bout)) bout = NextOut(b, bout);
    if (!pin || !bout) return false;  // the construct has no way in or out: left alone
    const int pv = End(pin, i), s = End(bout, b);
    for (LineRef e : taken) Take(e);
    for (int c : gone) type_[size_t(c)] = kRemoved;
    type_[size_t(i)] = kRemoved;
    type_[size_t(b)] = kRemoved;
    Take(pin);
    Take(bout);
    Arc(pv, a);
    Arc(a, s);
    return true;
  }

  // Reduces entry -> statement -> exit to one arc, the form in which a fully structured graph
  // ends.
  void EntryExit(int i) {
    if (Type(i) != kEntry) return;
    const LineRef e1 = FirstOut(i);
    if (!e1) return;
    const int a = End(e1, i);
    if (Type(a) != kStatement) return;
    const LineRef e2 = FirstOut(a);
    if (!e2) return;
    const int b = End(e2, a);
    if (Type(b) != kExit) return;
    Arc(i, b);
    Take(e1);
    Take(e2);
    type_[size_t(a)] = kRemoved;
  }

  Network& net_;
  int n_;
  std::vector<int> type_;
};

// Accepts a network with exactly one vertex without incoming lines, exactly one without outgoing
// lines, and every vertex on a path between the two. An empty network fails, having no entry.
bool CheckFlowGraph(const Network& net) {
  const int n = net.dimen;
  int entry = 0, exit = 0, entries = 0, exits = 0;
  for (int v = 1; v <= n; ++v) {
    if (!FirstActiveLineAt(net, v, DirIn)) {
      ++entries;
      entry = v;
    }
    if (!FirstActiveLineAt(net, v, DirOut)) {
      ++exits;
      exit = v;
    }
  }
  if (entries != 1 || exits != 1) return false;
  std::vector<int> marks(size_t(n) + 1, 0);
  if (!MarkVerticesOnPaths(net, marks, entry, exit)) return false;
  for (int v = 1; v <= n; ++v)
    if (!marks[size_t(v)]) return false;
  return true;
}

}  // namespace

bool ReduceFlowGraph(Program& p) {
  Network* input = p.nets.CurrentNetwork;
  if (!CheckFlowGraph(*input)) return false;
  const int n = input->dimen;
  const int m = input->oznaka_tabele;
  // The junctions are counted before copying, since the copy has to be made with room for one
  // extra vertex per junction.
  std::vector<int> junctions;
  for (int v = 1; v <= n; ++v)
    if (CountActiveLinesAt(*input, v, DirIn) > 1) junctions.push_back(v);
  Network*& cur = p.nets.CurrentNetwork;
  CopyNetwork(p.nets, cur, int(junctions.size()), true);
  Network& work = *cur;
  std::vector<LineRef> in;
  int added = n;
  // The k-th junction found gets the number n + k: with n = 5 and junctions 3 and 5, the new
  // vertices are 6 and 7. Lines into the junction are led to the new vertex, which passes on to
  // the old one by a single arc. That lets a decision or exit that was also a meeting point be
  // typed by its outgoing lines.
  for (int k : junctions) {
    const int v = ++added;
    in.clear();
    const LineRef t = work.vl[size_t(k)];
    // The incoming lines are collected first, because adding arcs during the walk would change the
    // lists being walked.
    for (LineRef e = FirstLineAt(work, t, k, DirIn); e; e = NextLineAt(work, t, e, k, DirIn))
      if (work.line(e).k > 0) in.push_back(e);
    for (LineRef e : in) {
      const int b = OtherLineEnd(work.line(e), k);
      AddLine(work, b, v, 1, 1, 1.0, false);
      work.line(e).k = 0;
      if (work.HasVertexData() && work.vd[size_t(v)] && work.vd[size_t(k)] && work.vd[size_t(b)]) {
        work.vd[size_t(v)]->x = (work.vd[size_t(k)]->x + work.vd[size_t(b)]->x) / 2;
        work.vd[size_t(v)]->y = (work.vd[size_t(k)]->y + work.vd[size_t(b)]->y) / 2;
      }
    }
    AddLine(work, v, k, 1, 1, 1.0, false);
  }
  DeleteMarkedLines(work, 1);

  FlowReducer reducer(work);
  // For 1 -> 2, 2 -> 3, 2 -> 4, 3 -> 5, 4 -> 5, 5 -> 6, vertex 7 is put before 5. Branch collapses
  // 2, 7 and one alternative, Sequence absorbs 5, and EntryExit leaves 1 -> 6. Graphs that do not
  // fit the rules keep more vertices, possibly added ones.
  reducer.Reduce();
  Network* result = nullptr;
  ExtractClustersToNetwork(p.nets, work, result, reducer.Types(), RangeLabel(0, 8), true);
  Network* w = &work;
  DisposeNetwork(p.nets, w, true);
  // The working copy had taken a number of its own; with it gone, the result moves down by one.
  // This must precede the title and log, which use the number.
  result->oznaka_tabele -= 1;
  p.nets.CurrentNetwork = result;
  SetTransformTitle(*result, m, "Reduction (flow) of N");
  LogTransform(p, *result, "FLOWRED", m, " ");
  return true;
}

}  // namespace tulvo
