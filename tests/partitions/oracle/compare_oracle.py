#!/usr/bin/python3
"""Independent statistics of two partitions for the comparison tests, with numpy and scipy.

Input: two lines of classes ("a c1 c2 ..." and "b c1 c2 ..."); classes of 999999998 and more are
missing. Output lines "name value": chi-square without correction, Cramer's V, the three mutual
information ratios, the Adjusted Rand Index (pair counting), and Spearman's coefficient computed from
average ranks with 1 - 6 S / (e (e^2 - 1)).
"""
import sys

import numpy as np
from scipy.stats import chi2_contingency, rankdata
from scipy.special import comb


def main():
    rows = {}
    with open(sys.argv[1]) as f:
        for line in f:
            words = line.split()
            rows[words[0]] = np.array([int(w) for w in words[1:]], dtype=np.int64)
    a, b = rows["a"], rows["b"]
    keep = (a < 999999998) & (b < 999999998)
    a, b = a[keep], b[keep]
    n = len(a)
    ra, ia = np.unique(a, return_inverse=True)
    rb, ib = np.unique(b, return_inverse=True)
    table = np.zeros((len(ra), len(rb)), dtype=np.int64)
    np.add.at(table, (ia, ib), 1)
    out = {}
    chi2, _, _, _ = chi2_contingency(table, correction=False)
    out["chi2"] = chi2
    out["cramer"] = np.sqrt(chi2 / n / (min(table.shape) - 1))
    p = table / n
    pr, pc = p.sum(axis=1), p.sum(axis=0)
    nz = p[p > 0]
    h12 = -np.sum(nz * np.log2(nz))
    h1 = -np.sum(pr * np.log2(pr))
    h2 = -np.sum(pc * np.log2(pc))
    mi = 0.0
    for i in range(table.shape[0]):
        for j in range(table.shape[1]):
            if table[i, j] > 0:
                mi += p[i, j] * np.log2(p[i, j] / (pr[i] * pc[j]))
    out["rajski12"] = mi / h12
    out["rajski1to2"] = mi / h2
    out["rajski2to1"] = mi / h1
    sc = comb(table, 2).sum()
    sr = comb(table.sum(axis=1), 2).sum()
    sk = comb(table.sum(axis=0), 2).sum()
    expected = sr * sk / comb(n, 2)
    out["ari"] = (sc - expected) / ((sr + sk) / 2 - expected)
    r1, r2 = rankdata(a, method="average"), rankdata(b, method="average")
    s = np.sum((r1 - r2) ** 2)
    out["spearman"] = 1 - 6 * s / (n * (n * n - 1))
    with open(sys.argv[2], "w") as f:
        for k, v in out.items():
            f.write("%s %.17g\n" % (k, v))


main()
