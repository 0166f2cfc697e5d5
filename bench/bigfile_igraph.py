"""igraph's times for the strong components and the all-degree coreness of the big-file benchmark.

Arguments: the arc list ("a b" per line, vertices 1..n) and n. Prints "name seconds" lines.
"""
import sys
import time

import igraph


def main(path, n):
    with open(path) as f:
        arcs = [(int(a) - 1, int(b) - 1) for a, b in (line.split() for line in f)]
    g = igraph.Graph(n=n, edges=arcs, directed=True)
    del arcs
    for name, f in (("ig_strong", lambda: g.connected_components(mode="strong")),
                    ("ig_cores", lambda: g.coreness(mode="all"))):
        start = time.perf_counter()
        f()
        print(name, time.perf_counter() - start, flush=True)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
