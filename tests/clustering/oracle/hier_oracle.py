#!/usr/bin/python3
"""SciPy as the reference for the clustering tests.

Input: "n m", n rows of m values (a point per vertex), then "L count" and count lines "i j" (1-based).
Output: for each line "D i j euclidean cityblock canberra cosine-distance" of the two rows; then for the
linkage methods single, complete, average and ward on the Euclidean distances of the points: "M name",
"H" and the n - 1 merge heights in order, and for every k = 1..n "K k" and the cluster label of each point
when the tree is cut into k clusters.
"""
import sys

import numpy as np
from scipy.cluster import hierarchy
from scipy.spatial import distance


def main(src, dst):
    with open(src) as f:
        words = f.read().split()
    pos = 0
    n, m = int(words[0]), int(words[1])
    pos = 2
    pts = np.array([float(w) for w in words[pos:pos + n * m]]).reshape(n, m)
    pos += n * m
    assert words[pos] == "L"
    count = int(words[pos + 1])
    pos += 2
    out = []
    for _ in range(count):
        i, j = int(words[pos]), int(words[pos + 1])
        pos += 2
        a, b = pts[i - 1], pts[j - 1]
        out.append("D %d %d %.17g %.17g %.17g %.17g" % (
            i, j, distance.euclidean(a, b), distance.cityblock(a, b), distance.canberra(a, b),
            distance.cosine(a, b)))
    d = distance.pdist(pts)
    for method in ("single", "complete", "average", "ward"):
        z = hierarchy.linkage(d, method=method)
        out.append("M " + method)
        out.append("H " + " ".join("%.17g" % h for h in z[:, 2]))
        for k in range(1, n + 1):
            cut = hierarchy.cut_tree(z, n_clusters=[k])[:, 0]
            out.append("K %d %s" % (k, " ".join(str(c) for c in cut)))
    with open(dst, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
