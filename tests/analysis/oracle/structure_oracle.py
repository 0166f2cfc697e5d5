"""The triadic census and the triangles on every edge by NetworkX, for the comparisons of the analysis
tests.

Input: the first line holds n; every further line "a x y" (an arc from x to y) or "e x y" (an edge), vertices
1..n, no loops. Output: the line "census" with the 16 counts in the order 003, 012, 102, 021D, 021U, 021C,
111D, 111U, 030T, 030C, 201, 120D, 120U, 120C, 210, 300 (an edge is an arc each way); then for every edge
of the input, in input order, the line "edge x y" and the number of triangles of the undirected graph of
the edges that hold it.
"""
import sys

import networkx as nx

ORDER = ["003", "012", "102", "021D", "021U", "021C", "111D", "111U", "030T", "030C", "201", "120D", "120U",
         "120C", "210", "300"]


def main(source, target):
    with open(source) as f:
        n = int(f.readline())
        rows = [row.split() for row in f if row.strip()]
    arcs = nx.DiGraph()
    arcs.add_nodes_from(range(1, n + 1))
    edges = nx.Graph()
    edges.add_nodes_from(range(1, n + 1))
    for kind, x, y in rows:
        x, y = int(x), int(y)
        arcs.add_edge(x, y)
        if kind == "e":
            arcs.add_edge(y, x)
            edges.add_edge(x, y)
    census = nx.triadic_census(arcs)
    out = ["census " + " ".join(str(census[t]) for t in ORDER)]
    for kind, x, y in rows:
        if kind == "e":
            x, y = int(x), int(y)
            out.append("edge %d %d %d" % (x, y, len(list(nx.common_neighbors(edges, x, y)))))
    with open(target, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
