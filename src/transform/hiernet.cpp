/*
 * Turns the current hierarchy into a new network in two walks over the shown nodes. The first walk
 * numbers the vertices and so finds how many the network needs; the second writes the labels and
 * adds the lines by those numbers. Both walks must count a node's members alike, or member
 * vertices would run into the number of the next node.
 */
#include "transform/hiernet.h"

#include <string>
#include <vector>

#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool Expanded(const vozel* x) { return x->tip % 3 == 0; }

// The nodes in the order of the numbering: a node, its subtree when it is expanded, its later siblings.
template <class F>
void WalkShownNodes(kaza root, F&& visit) {
  // The sibling is pushed before the subtree, so the subtree is popped and finished first.
  std::vector<kaza> stack;
  if (root) stack.push_back(root);
  while (!stack.empty()) {
    kaza x = stack.back();
    stack.pop_back();
    visit(x);
    if (x->desno) stack.push_back(x->desno);
    if (Expanded(x) && x->naprej) stack.push_back(x->naprej);
  }
}

}  // namespace

void MakeNetworkFromHierarchy(Program& p, bool units, bool useLabels, const Network* labels) {
  hier& h = *p.Hierarchies.CurrentHierarchy;
  int counter = 0;
  WalkShownNodes(h.k, [&](kaza x) {
    x->vrstica = ++counter;
    // Leaves room for the members right after their node: a node numbered 4 with three members
    // keeps 5 to 7, and the next node gets 8.
    if (units && Expanded(x)) counter += int(CircularMembers(x->cluster).size());
  });
  Network*& net = p.nets.CurrentNetwork;
  NewNetwork(p.nets, net, counter, 0);
  ClearNetworkVertexArrays(p.nets, *net);
  MakeDefaultVertices(p.nets, *net, " ");
  Network& g = *net;
  const bool records = g.HasVertexData();
  const bool fromNetwork = useLabels && labels && labels->HasVertexData();
  WalkShownNodes(h.k, [&](kaza x) {
    const int v = x->vrstica;
    if (records) g.vd[size_t(v)]->id = "+" + x->ime;
    // A node without a parent gets no arc; for the others the first walk has already set the
    // parent's number.
    if (x->nazaj) {
      const std::string text = " l \"" + x->imepov + "\" la 360 h2 0 ap 0.5";
      AddLine(g, x->nazaj->vrstica, v, 1, 1, 1.0, false, text);
    }
    if (units && Expanded(x)) {
      int i = v;
      for (int member : CircularMembers(x->cluster)) {
        ++i;
        if (records) {
          if (fromNetwork && member >= 1 && member <= labels->dimen && labels->vd[size_t(member)])
            g.vd[size_t(i)]->id = labels->vd[size_t(member)]->id;
          else
            g.vd[size_t(i)]->id = IntToText(member);
        }
        AddLine(g, v, i, 1, 1, 1.0, false);
      }
    }
  });
  const std::string k = IntToText(g.oznaka_tabele), hn = IntToText(h.oznaka_tabele), n = IntToText(g.dimen);
  const std::string u = units ? "1" : "0";
  g.vsebina = k + ". From Hierarchy H" + hn + " (" + n + ")";
  if (useLabels)
    AppendToLog(p, "N " + k + " HIERNETUL " + hn + " " + IntToText(labels ? labels->oznaka_tabele : 0) + " [" + u +
                       "] (" + n + ")");
  else
    AppendToLog(p, "N " + k + " HIERNET " + hn + " [" + u + "] (" + n + ")");
}

}  // namespace tulvo
