#!/usr/bin/env python3
"""Degree histograms of networkx's random graph generators, the reference of the random network tests.

Usage: networkx_degrees.py KIND SAMPLES ARGS...
  gnp N P               undirected G(n, p): degrees
  gnp_directed N P      directed G(n, p): out-degrees, then in-degrees
  bipartite N1 N2 P     bipartite G(n1, n2, p): degrees of the first set, then of the second
  ba N M                Barabasi-Albert: degrees
Prints one line per histogram: "name total count_0 count_1 ...", summed over the samples (seeds 1..SAMPLES),
then "edges <mean number of edges>".
"""
import sys

import networkx as nx
from networkx.algorithms import bipartite


def histogram(values):
    h = [0] * (max(values, default=0) + 1)
    for v in values:
        h[v] += 1
    return h


def main():
    kind, samples = sys.argv[1], int(sys.argv[2])
    args = sys.argv[3:]
    sums = {}
    edges = 0
    for seed in range(1, samples + 1):
        if kind == "gnp":
            g = nx.fast_gnp_random_graph(int(args[0]), float(args[1]), seed=seed)
            parts = {"degree": [d for _, d in g.degree()]}
        elif kind == "gnp_directed":
            g = nx.fast_gnp_random_graph(int(args[0]), float(args[1]), seed=seed, directed=True)
            parts = {"out": [d for _, d in g.out_degree()], "in": [d for _, d in g.in_degree()]}
        elif kind == "bipartite":
            n1 = int(args[0])
            g = bipartite.random_graph(n1, int(args[1]), float(args[2]), seed=seed)
            parts = {"first": [g.degree(v) for v in range(n1)],
                     "second": [g.degree(v) for v in range(n1, g.number_of_nodes())]}
        elif kind == "ba":
            g = nx.barabasi_albert_graph(int(args[0]), int(args[1]), seed=seed)
            parts = {"degree": [d for _, d in g.degree()]}
        else:
            sys.exit("unknown kind " + kind)
        edges += g.number_of_edges()
        for name, values in parts.items():
            h = histogram(values)
            s = sums.setdefault(name, [])
            if len(s) < len(h):
                s.extend([0] * (len(h) - len(s)))
            for k, c in enumerate(h):
                s[k] += c
    for name, s in sums.items():
        print(name, sum(s), " ".join(str(c) for c in s))
    print("edges", edges / samples)


if __name__ == "__main__":
    main()
