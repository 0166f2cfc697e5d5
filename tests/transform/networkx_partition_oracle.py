"""Reference results of the network commands by partitions, from NetworkX (Debian's python3-networkx).

Usage: networkx_partition_oracle.py MODE INPUT OUTPUT

INPUT: a line "n directed", a line of n integers (classes, the kept flags 0/1, or a permutation), then
one line "a b w" per line of the network (vertices 1..n). Rows are printed sorted as texts.

MODE quotient: every vertex with its class's block; prints "A B sum count" for every pair of blocks
    joined by lines (A, B numbered 1, 2, ... by first occurrence along the vertices; for undirected
    networks A <= B), the pairs within one block included.
MODE subgraph: the subgraph induced by the vertices flagged 1, renumbered 1..m in vertex order; prints
    "a b w" of every line, sorted.
MODE relabel: vertex P[i] becomes i; prints "a b w" of every line, sorted.
"""
import sys

import networkx as nx


def main():
    mode, source, target = sys.argv[1:4]
    with open(source) as f:
        n, directed = map(int, f.readline().split())
        values = list(map(int, f.readline().split()))
        rows = [tuple(map(int, line.split())) for line in f if line.strip()]
    G = nx.MultiDiGraph() if directed else nx.MultiGraph()
    G.add_nodes_from(range(1, n + 1))
    for a, b, w in rows:
        G.add_edge(a, b, weight=w)
    out = []
    if mode == "quotient":
        number = {}
        for v in range(1, n + 1):
            number.setdefault(values[v - 1], len(number) + 1)
        blocks = {}
        for v in range(1, n + 1):
            blocks.setdefault(number[values[v - 1]], set()).add(v)
        name = {frozenset(b): k for k, b in blocks.items()}

        def data(b, c):
            lines = [d["weight"] for u, v, d in G.edges(b | c, data=True)
                     if (u in b and v in c) or (not directed and u in c and v in b)]
            return {"weight": sum(lines), "count": len(lines)}

        Q = nx.quotient_graph(G, list(blocks.values()), edge_data=data,
                              create_using=nx.DiGraph if directed else nx.Graph)
        for b, c, d in Q.edges(data=True):
            x, y = name[b], name[c]
            if not directed and x > y:
                x, y = y, x
            out.append((x, y, d["weight"], d["count"]))
        # The quotient has no loops: the lines inside a block are added up here.
        for k, b in blocks.items():
            inside = [d["weight"] for u, v, d in G.subgraph(b).edges(data=True)]
            if inside:
                out.append((k, k, sum(inside), len(inside)))
    elif mode == "subgraph":
        kept = [v for v in range(1, n + 1) if values[v - 1]]
        H = nx.convert_node_labels_to_integers(G.subgraph(kept), first_label=1, ordering="sorted")
        for u, v, d in H.edges(data=True):
            out.append((u, v, d["weight"]) if directed or u <= v else (v, u, d["weight"]))
    elif mode == "relabel":
        H = nx.relabel_nodes(G, {values[i]: i + 1 for i in range(n)})
        for u, v, d in H.edges(data=True):
            out.append((u, v, d["weight"]) if directed or u <= v else (v, u, d["weight"]))
    with open(target, "w") as f:
        for row in sorted(" ".join(map(str, row)) for row in out):
            f.write(row + "\n")


if __name__ == "__main__":
    main()
