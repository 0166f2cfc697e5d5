"""igraph's times for the energy layout benchmark, on the same network.

Arguments: the edge list ("a b" per line, vertices 1..n) and n. Prints "name seconds" lines, each the
best of three runs of igraph's default Kamada-Kawai and Fruchterman-Reingold layouts. Above 1,000
vertices igraph's default Fruchterman-Reingold sums the repulsion only over the vertices of nearby grid
cells; igraph_fr_all_pairs is the same layout over all pairs of vertices (grid="nogrid"), as ours sums
them, timed once: it takes seconds.
"""
import sys
import time

import igraph


def best(f, runs=3):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


def main(edges, n):
    pairs = []
    with open(edges) as f:
        for line in f:
            a, b = line.split()
            pairs.append((int(a) - 1, int(b) - 1))
    g = igraph.Graph(n=n, edges=pairs)
    print("igraph_kk", best(lambda: g.layout_kamada_kawai()), flush=True)
    print("igraph_fr", best(lambda: g.layout_fruchterman_reingold()), flush=True)
    print("igraph_fr_all_pairs", best(lambda: g.layout_fruchterman_reingold(grid="nogrid"), runs=1), flush=True)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
