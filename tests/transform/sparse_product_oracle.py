#!/usr/bin/python3
"""Reference results for the affiliation projections and the network products.

proj IN OUT: IN holds "r c loops" then "row col value" lines of a 2-mode network (rows 1..r, columns
  1..c, parallel lines allowed). OUT gets "x y value" for x <= y of the row projection: the off-diagonal
  from the sparse product B * B^T, the diagonal from the line values (pairs of lines at a column, each
  line also with itself when loops is 1). Zero entries are left out.
count IN OUT: the same input without parallel lines and with unit values; OUT gets "x y weight" of the
  NetworkX weighted bipartite projection onto the rows (the number of shared columns), x < y.
mult IN OUT: IN holds "n1 m1 n2 m2" then "a" lines "i j value" of the first matrix, a line "-", and
  lines of the second; OUT gets "i j value" of every stored entry of the sparse product, row-major.
"""
import sys

import networkx as nx
import numpy as np
from scipy import sparse


def triplets(lines):
    rows, cols, vals = [], [], []
    for line in lines:
        i, j, w = line.split()
        rows.append(int(i) - 1)
        cols.append(int(j) - 1)
        vals.append(float(w))
    return rows, cols, vals


def main():
    mode, src, dst = sys.argv[1:4]
    lines = [l for l in open(src).read().splitlines() if l.strip()]
    out = []
    if mode == "proj":
        r, c, loops = map(int, lines[0].split())
        rows, cols, vals = triplets(lines[1:])
        b = sparse.coo_matrix((vals, (rows, cols)), shape=(r, c)).tocsr()
        p = (b @ b.T).tocoo()
        squares = np.zeros(r)
        for i, w in zip(rows, vals):
            squares[i] += w * w
        full = p.toarray() if r <= 2000 else None
        for x in range(r):
            d = (full[x, x] + (squares[x] if loops else -squares[x])) / 2
            row = {}
            if abs(d) > 1e-9:
                row[x] = d
            for y in range(x + 1, r):
                if abs(full[x, y]) > 1e-9:
                    row[y] = full[x, y]
            for y in sorted(row):
                out.append("%d %d %.6f" % (x + 1, y + 1, row[y]))
    elif mode == "count":
        r, c, _ = map(int, lines[0].split())
        rows, cols, _ = triplets(lines[1:])
        g = nx.Graph()
        g.add_nodes_from(("r", i) for i in range(r))
        g.add_nodes_from(("c", j) for j in range(c))
        g.add_edges_from((("r", i), ("c", j)) for i, j in zip(rows, cols))
        proj = nx.bipartite.weighted_projected_graph(g, [("r", i) for i in range(r)])
        for (_, a), (_, b), w in proj.edges(data="weight"):
            x, y = min(a, b), max(a, b)
            out.append("%d %d %d" % (x + 1, y + 1, w))
        out.sort(key=lambda s: tuple(int(t) for t in s.split()[:2]))
    elif mode == "mult":
        n1, m1, n2, m2 = map(int, lines[0].split())
        cut = lines.index("-")
        r1, c1, v1 = triplets(lines[1:cut])
        r2, c2, v2 = triplets(lines[cut + 1:])
        a = sparse.coo_matrix((v1, (r1, c1)), shape=(n1, m1)).tocsr()
        b = sparse.coo_matrix((v2, (r2, c2)), shape=(n2, m2)).tocsr()
        p = (a @ b).tocsr()
        p.sort_indices()
        for i in range(p.shape[0]):
            for k in range(p.indptr[i], p.indptr[i + 1]):
                out.append("%d %d %.6f" % (i + 1, p.indices[k] + 1, p.data[k]))
    with open(dst, "w") as f:
        f.write("\n".join(out) + ("\n" if out else ""))


if __name__ == "__main__":
    main()
