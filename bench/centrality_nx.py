"""NetworkX's times for the centrality benchmark, on the same networks.

Arguments: the edge list of the large network ("a b" per line, vertices 1..n), the edge list of the
betweenness network, the number of betweenness sources, the betweenness network's number of vertices.
Prints "name seconds" lines.
"""
import sys
import time

import networkx as nx


def timed(name, f):
    start = time.perf_counter()
    result = f()
    print(name, time.perf_counter() - start, flush=True)
    return result


def main(large, medium, sources, vertices):
    g = timed("nx_read", lambda: nx.read_edgelist(large, nodetype=int, create_using=nx.Graph))
    timed("nx_cc1", lambda: (nx.clustering(g), nx.transitivity(g)))
    timed("nx_hubs", lambda: nx.hits(g, max_iter=100000, tol=1e-8))
    timed("nx_closeness_search", lambda: nx.single_source_shortest_path_length(g, 1))
    del g
    h = nx.read_edgelist(medium, nodetype=int, create_using=nx.Graph)
    h.add_nodes_from(range(1, vertices + 1))
    timed("nx_betweenness_sample", lambda: nx.betweenness_centrality(h, k=sources, seed=1, normalized=False))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
