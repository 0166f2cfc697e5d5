#!/usr/bin/env python3
"""Reference results of the graph library for the transform tests.

Usage: igraph_oracle.py MODE INPUT OUTPUT
INPUT: first line "n directed(0/1)", then one line "a b w idx" per line (vertices from 1, in order).
MODE simplify: for sum, min and max the multiple lines merged (loops kept), the first line's idx kept.
MODE reverse: every arc turned round, in the order of the lines.
MODE mutual: each pair of opposite arcs made one edge, values by sum, min and max.
OUTPUT: blocks "# <name>" followed by lines "a b w idx" (idx -1 where it does not apply).
"""
import sys

import igraph


def main():
    mode, src, dst = sys.argv[1:4]
    with open(src) as f:
        n, directed = map(int, f.readline().split())
        edges, w, idx = [], [], []
        for line in f:
            a, b, v, i = line.split()
            edges.append((int(a) - 1, int(b) - 1))
            w.append(int(v))
            idx.append(int(i))
    g = igraph.Graph(n=n, edges=edges, directed=bool(directed))
    g.es["w"] = w
    g.es["idx"] = idx
    out = []
    if mode == "simplify":
        for comb in ("sum", "min", "max"):
            h = g.copy()
            h.simplify(multiple=True, loops=False, combine_edges={"w": comb, "idx": "first"})
            out.append("# " + comb)
            rows = sorted((e["idx"], e.source + 1, e.target + 1, int(e["w"])) for e in h.es)
            out += ["%d %d %d %d" % (a, b, v, i) for i, a, b, v in rows]
    elif mode == "reverse":
        h = g.copy()
        h.reverse_edges()
        out.append("# reverse")
        out += ["%d %d %d %d" % (e.source + 1, e.target + 1, int(e["w"]), e["idx"]) for e in h.es]
    elif mode == "mutual":
        for comb in ("sum", "min", "max"):
            h = g.copy()
            h.to_undirected(mode="mutual", combine_edges={"w": comb})
            out.append("# " + comb)
            rows = sorted((min(e.tuple) + 1, max(e.tuple) + 1, int(e["w"])) for e in h.es)
            out += ["%d %d %d -1" % r for r in rows]
    else:
        sys.exit("unknown mode " + mode)
    with open(dst, "w") as f:
        f.write("\n".join(out) + "\n")


main()
