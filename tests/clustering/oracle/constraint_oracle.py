#!/usr/bin/python3
"""References for clustering with a relational constraint and for the symmetric-acyclic decomposition.

Input "R n m" and m lines "i j w" (edges of an undirected network, 1-based): prints "MIN" and the sorted
weights of a minimum spanning forest (SciPy), then for the complete ("MAX") and average ("AVG") linkage
restricted to linked clusters, by a plain greedy search (the pair of linked clusters at the smallest
linkage merges first; the linkage is the largest or the mean value of the lines between them), one line
"C height v1 v2 ..." per cluster made.

Input "S n m" and m lines "kind i j" (kind a for an arc i -> j, e for an edge): prints one line
"C v1 v2 ..." for every cluster of the decomposition (NetworkX): the connected components of the mutual
ties, contracted level by level while mutual ties remain, then the strong components of what is left.
"""
import sys

import networkx as nx
import numpy as np
from scipy.sparse import csr_matrix
from scipy.sparse.csgraph import minimum_spanning_tree


def linkage(n, lines, combine):
    members = {v: frozenset([v]) for v in range(1, n + 1)}
    between = {}
    for i, j, w in lines:
        between.setdefault(frozenset([i, j]), []).append(w)
    out = []
    nxt = n + 1
    while between:
        key = min(between, key=lambda k: combine(between[k]))
        h = combine(between[key])
        a, b = tuple(key)
        del between[key]
        new = nxt
        nxt += 1
        members[new] = members[a] | members[b]
        out.append("C %.17g %s" % (h, " ".join(str(v) for v in sorted(members[new]))))
        merged = {}
        for k in list(between):
            if a in k or b in k:
                (other,) = tuple(k - {a, b})
                merged.setdefault(frozenset([new, other]), []).extend(between.pop(k))
        between.update(merged)
    return out


def relational(words):
    n, m = int(words[1]), int(words[2])
    lines = []
    for k in range(m):
        i, j, w = int(words[3 + 3 * k]), int(words[4 + 3 * k]), float(words[5 + 3 * k])
        lines.append((i, j, w))
    dense = np.zeros((n, n))
    for i, j, w in lines:
        dense[i - 1][j - 1] = w
    forest = minimum_spanning_tree(csr_matrix(dense))
    out = ["MIN " + " ".join("%.17g" % w for w in sorted(forest.data))]
    out.append("MAX")
    out += linkage(n, lines, max)
    out.append("AVG")
    out += linkage(n, lines, lambda ws: sum(ws) / len(ws))
    return out


def decomposition(words):
    n, m = int(words[1]), int(words[2])
    arcs = set()
    for k in range(m):
        kind, i, j = words[3 + 3 * k], int(words[4 + 3 * k]), int(words[5 + 3 * k])
        if i == j:
            continue
        arcs.add((i, j))
        if kind == "e":
            arcs.add((j, i))
    nodes = {v: frozenset([v]) for v in range(1, n + 1)}
    clusters = []
    while True:
        mutual = nx.Graph()
        mutual.add_nodes_from(nodes)
        mutual.add_edges_from((a, b) for a, b in arcs if (b, a) in arcs)
        if mutual.number_of_edges() == 0:
            break
        comp_of, new_nodes = {}, {}
        for comp in nx.connected_components(mutual):
            name = min(comp)
            new_nodes[name] = frozenset().union(*(nodes[x] for x in comp))
            for x in comp:
                comp_of[x] = name
            if len(comp) > 1:
                clusters.append(new_nodes[name])
        arcs = {(comp_of[a], comp_of[b]) for a, b in arcs if comp_of[a] != comp_of[b]}
        nodes = new_nodes
    g = nx.DiGraph()
    g.add_nodes_from(nodes)
    g.add_edges_from(arcs)
    for comp in nx.strongly_connected_components(g):
        if len(comp) > 1:
            clusters.append(frozenset().union(*(nodes[x] for x in comp)))
    return ["C " + " ".join(str(v) for v in sorted(c)) for c in clusters]


def main(src, dst):
    with open(src) as f:
        words = f.read().split()
    out = relational(words) if words[0] == "R" else decomposition(words)
    with open(dst, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
