#!/usr/bin/env python3
"""Independent figures for the vector commands, computed with numpy and scipy.

Input (argv[1]): the first line holds n; then lines "vec NAME v1 .. vn" (x, y, xm: x with missing
values, deg: angles in degrees, v: vertex values) and lines "line A B KIND VALUE"
(KIND "a" for an arc from A to B, "e" for an edge; vertices 1..n). Output (argv[2]): lines "NAME v1 v2 ...".
"""
import sys

import numpy as np
from scipy import sparse, stats


def main(src, dst):
    vecs, lines = {}, []
    with open(src) as f:
        n = int(f.readline())
        for row in f:
            w = row.split()
            if w[0] == "vec":
                vecs[w[1]] = np.array([float(x) for x in w[2:]])
            elif w[0] == "line":
                lines.append((int(w[1]) - 1, int(w[2]) - 1, w[3] == "e", float(w[4])))
    out = {}
    x, y = vecs["x"], vecs["y"]

    out["mean"] = [x.mean()]
    out["std"] = [x.std(ddof=0)]
    out["standardized"] = (x - x.mean()) / x.std(ddof=0)
    xm = vecs["xm"]
    used = (xm < 999999998) & (y < 999999998)
    out["pearson"] = [stats.pearsonr(xm[used], y[used])[0]]
    out["used"] = [int(used.sum())]
    fit = stats.linregress(x, y)
    out["slope"] = [fit.slope]
    out["intercept"] = [fit.intercept]
    out["estimates"] = fit.intercept + fit.slope * x
    out["errors"] = y - (fit.intercept + fit.slope * x)
    # Angles in -90..270 degrees, as the program's polar angle gives them.
    angle = np.degrees(np.arctan2(y, x))
    angle = np.where(angle < -90, angle + 360, angle)
    out["radius"] = np.hypot(x, y)
    out["angle"] = angle
    theta = np.radians(vecs["deg"])
    out["cartx"] = x * np.cos(theta)
    out["carty"] = x * np.sin(theta)

    # Neighbour and line sums by direction: 0 in, 1 out, 2 all. A loop is met once at its vertex.
    v = vecs["v"]
    rows = {d: [] for d in range(3)}
    for a, b, edge, val in lines:
        for d in range(3):
            if a == b:
                rows[d].append((a, a, val))
                continue
            if edge or d == 2:
                rows[d].append((a, b, val))
                rows[d].append((b, a, val))
            elif d == 0:
                rows[d].append((b, a, val))
            else:
                rows[d].append((a, b, val))
    for d in range(3):
        r = np.array([t[0] for t in rows[d]], dtype=int)
        c = np.array([t[1] for t in rows[d]], dtype=int)
        val = np.array([t[2] for t in rows[d]])
        ones = sparse.coo_matrix((np.ones(len(r)), (r, c)), shape=(n, n)).tocsr()
        valued = sparse.coo_matrix((val, (r, c)), shape=(n, n)).tocsr()
        out["vecsum%d" % d] = ones @ v
        out["linesum%d" % d] = valued @ np.ones(n)

    # The value matrix: an arc at its tail's row, an edge at both ends (an edge loop twice).
    r, c, val = [], [], []
    for a, b, edge, x_ in lines:
        r.append(a)
        c.append(b)
        val.append(x_)
        if edge:
            r.append(b)
            c.append(a)
            val.append(x_)
    A = sparse.coo_matrix((val, (r, c)), shape=(n, n)).tocsr()
    w = v.copy()
    for _ in range(3):
        w = A @ w
    out["netvec3"] = w

    with open(dst, "w") as f:
        for name, values in out.items():
            f.write(name + " " + " ".join(repr(float(t)) for t in values) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
