"""Core numbers by NetworkX, for the comparisons of the generalized cores.

Input: the first line holds n and the kind ("u" undirected, "d" directed); every further line "a b", an
edge or an arc from a to b, vertices 1..n, no loops and no parallel lines. Output: the core numbers of
vertices 1..n, one line (for a directed graph the library counts input and output lines together).
"""
import sys

import networkx as nx


def main(source, target):
    with open(source) as f:
        n, kind = f.readline().split()
        n = int(n)
        graph = nx.DiGraph() if kind == "d" else nx.Graph()
        graph.add_nodes_from(range(1, n + 1))
        for row in f:
            if row.strip():
                a, b = row.split()
                graph.add_edge(int(a), int(b))
    cores = nx.core_number(graph)
    with open(target, "w") as out:
        out.write(" ".join(str(cores[v]) for v in range(1, n + 1)) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
