"""Reference results of the operations on two simple networks, from NetworkX (Debian's python3-networkx).

Usage: networkx_twonet_oracle.py INPUT OUTPUT

INPUT: a line "n1 n2 directed", a line "m1", m1 lines "a b w" of the first network, a line "m2", m2 lines
"a b w" of the second (vertices from 1, no two lines with the same ends).

OUTPUT, sections each headed by its name and holding "a b w" rows sorted as texts (for undirected
networks a <= b):
  intersection  the lines of both, on the smaller network's vertices (the first when equal); w is the
                value in the smaller network plus the value in the other one
  difference    the lines of the smaller network (the first when equal) that the other one lacks
  union         the lines of the composition of both; w is 1
  disjoint      the lines of the disjoint union, the second network's vertices after the first's
"""
import sys

import networkx as nx


def read(f, n, directed):
    G = nx.DiGraph() if directed else nx.Graph()
    G.add_nodes_from(range(1, n + 1))
    for _ in range(int(f.readline())):
        a, b, w = map(int, f.readline().split())
        G.add_edge(a, b, weight=w)
    return G


def rows(G, weight):
    out = []
    for a, b, d in G.edges(data=True):
        if not G.is_directed() and a > b:
            a, b = b, a
        out.append("%d %d %d" % (a, b, weight(a, b, d)))
    return sorted(out)


def main():
    source, target = sys.argv[1:3]
    with open(source) as f:
        n1, n2, directed = map(int, f.readline().split())
        G1 = read(f, n1, directed)
        G2 = read(f, n2, directed)
    small, other = (G2, G1) if n2 < n1 else (G1, G2)
    # The intersection and the difference want equal vertex sets: the smaller one on the larger's vertices.
    padded = small.copy()
    padded.add_nodes_from(other.nodes)
    both = nx.intersection(padded, other)
    only = nx.difference(padded, other)
    out = ["intersection"]
    out += rows(both, lambda a, b, d: small[a][b]["weight"] + other[a][b]["weight"])
    out.append("difference")
    out += rows(only, lambda a, b, d: small[a][b]["weight"])
    out.append("union")
    out += rows(nx.compose(G1, G2), lambda a, b, d: 1)
    out.append("disjoint")
    # disjoint_union numbers the vertices from 0: the first network's first.
    out += rows(nx.convert_node_labels_to_integers(nx.disjoint_union(G1, G2), first_label=1), lambda a, b, d: 1)
    with open(target, "w") as f:
        f.write("\n".join(out) + "\n")


main()
