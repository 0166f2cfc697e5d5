"""Embeddings of a small pattern in a network, from NetworkX's graph matchers (Debian's python3-networkx).

Usage: fragment_oracle.py MODE INPUT OUTPUT

MODE plain, or labeled: a pattern vertex may land only on a vertex of the same class.
INPUT: a line "nF nG directed", a line of nF classes of the pattern's vertices, a line of nG classes of the
network's vertices, then a line "mF" and mF lines "a b" of the pattern, a line "mG" and mG lines "a b" of
the network (vertices from 1, simple, no loops).
OUTPUT: a line "induced non-induced induced-sets non-induced-sets": the numbers of induced embeddings
(subgraph isomorphisms), of embeddings (subgraph monomorphisms) and of their distinct vertex sets; then
two lines with, for each vertex of the network, how many distinct vertex sets of each kind hold it.
"""
import sys

import networkx as nx
from networkx.algorithms import isomorphism


def read(f, directed, n, classes):
    G = nx.DiGraph() if directed else nx.Graph()
    for v in range(1, n + 1):
        G.add_node(v, c=classes[v - 1])
    for _ in range(int(f.readline())):
        a, b = map(int, f.readline().split())
        G.add_edge(a, b)
    return G


def main():
    mode, source, target = sys.argv[1:4]
    with open(source) as f:
        nF, nG, directed = map(int, f.readline().split())
        cF = list(map(int, f.readline().split()))
        cG = list(map(int, f.readline().split()))
        F = read(f, directed, nF, cF)
        G = read(f, directed, nG, cG)
    match = (lambda a, b: a["c"] == b["c"]) if mode == "labeled" else None
    Matcher = isomorphism.DiGraphMatcher if directed else isomorphism.GraphMatcher
    out = []
    counts, perVertex = [], []
    for iterate in ("subgraph_isomorphisms_iter", "subgraph_monomorphisms_iter"):
        maps = list(getattr(Matcher(G, F, node_match=match), iterate)())
        sets = {frozenset(m.keys()) for m in maps}
        counts.append((len(maps), len(sets)))
        perVertex.append(" ".join(str(sum(1 for s in sets if v in s)) for v in range(1, nG + 1)))
    out.append("%d %d %d %d" % (counts[0][0], counts[1][0], counts[0][1], counts[1][1]))
    out += perVertex
    with open(target, "w") as f:
        f.write("\n".join(out) + "\n")


main()
