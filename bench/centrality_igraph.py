"""igraph's times for the all-sources centralities of the centrality benchmark, on the same network.

Arguments: the edge list ("a b" per line, vertices 1..n) and n. Prints "name seconds" lines.
"""
import sys
import time

import igraph


def timed(name, f):
    start = time.perf_counter()
    f()
    print(name, time.perf_counter() - start, flush=True)


def main(path, n):
    with open(path) as f:
        edges = [(int(a) - 1, int(b) - 1) for a, b in (line.split() for line in f)]
    g = igraph.Graph(n=n, edges=edges, directed=False)
    timed("ig_closeness", lambda: g.closeness())
    timed("ig_betweenness", lambda: g.betweenness())


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
