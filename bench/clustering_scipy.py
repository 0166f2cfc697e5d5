#!/usr/bin/python3
"""Times SciPy's hierarchical clustering for the clustering benchmark: reads the float64 points (n rows of
3) that clustering_bench wrote, computes their Euclidean distances once and writes to the output file the
seconds of pdist and of linkage by single, average and ward, one per line."""
import sys
import time

import numpy as np
from scipy.cluster import hierarchy
from scipy.spatial import distance

path, out = sys.argv[1], sys.argv[2]
pts = np.fromfile(path, dtype=np.float64).reshape(-1, 3)
start = time.perf_counter()
d = distance.pdist(pts)
lines = ["pdist %.3f" % (time.perf_counter() - start)]
for method in ("single", "average", "ward"):
    start = time.perf_counter()
    hierarchy.linkage(d, method=method)
    lines.append("%s %.3f" % (method, time.perf_counter() - start))
with open(out, "w") as f:
    f.write("\n".join(lines) + "\n")
