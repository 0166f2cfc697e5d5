#!/usr/bin/env python3
"""Times networkx's generators for the random network benchmark: prints "<name> <seconds> <edges>".

Usage: networkx_generators.py gnp|ba|ws N AVERAGE_DEGREE
"""
import sys
import time

import networkx as nx

kind, n, d = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
start = time.perf_counter()
if kind == "gnp":
    g = nx.fast_gnp_random_graph(n, d / (n - 1), seed=1)
elif kind == "ba":
    g = nx.barabasi_albert_graph(n, int(d / 2), seed=1)
elif kind == "ws":
    g = nx.watts_strogatz_graph(n, int(d), 0.1, seed=1)
else:
    sys.exit("unknown kind " + kind)
print(kind, time.perf_counter() - start, g.number_of_edges())
