"""Reference Kamada-Kawai layout of NetworkX for the drawing tests.

Reads "n" and then one "a b" edge per line (vertices 1..n), writes "v x y" per vertex of
networkx.kamada_kawai_layout on the undirected graph.
"""
import sys

import networkx as nx


def main(source, target):
    with open(source) as f:
        n = int(f.readline())
        g = nx.Graph()
        g.add_nodes_from(range(1, n + 1))
        for row in f:
            words = row.split()
            if len(words) >= 2:
                g.add_edge(int(words[0]), int(words[1]))
    pos = nx.kamada_kawai_layout(g)
    with open(target, "w") as out:
        for v in range(1, n + 1):
            out.write("%d %.17g %.17g\n" % (v, pos[v][0], pos[v][1]))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
