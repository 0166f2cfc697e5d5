#!/usr/bin/python3
"""Independent answers for the partitions computed from a network, by NetworkX.

Input (argv[1]): "n <n>", lines "a <u> <v>" (arc) or "e <u> <v>" (edge), "class <v> <c>" and
"order <v1> <v2> ...". Output (argv[2]), one row per vertex where it applies:
  strong <v> <group>   the strong component of v in the subgraph of its class (group: its lowest member)
  weak <v> <group>     the same for weak components
  bowtie <v> <class>   1 largest strong component, 2 its ancestors, 3 its descendants, 4 tubes,
                       5 tendrils, 0 others
  color <v> <colour>   greedy colouring in the given order, colours from 1
  core <v> <core>      core numbers of the undirected simple graph
"""
import sys
import networkx as nx

n = 0
arcs, edges, cls, order = [], [], {}, []
for row in open(sys.argv[1]):
    w = row.split()
    if not w:
        continue
    if w[0] == "n":
        n = int(w[1])
    elif w[0] == "a":
        arcs.append((int(w[1]), int(w[2])))
    elif w[0] == "e":
        edges.append((int(w[1]), int(w[2])))
    elif w[0] == "class":
        cls[int(w[1])] = int(w[2])
    elif w[0] == "order":
        order = [int(x) for x in w[1:]]

V = list(range(1, n + 1))
D = nx.DiGraph()
D.add_nodes_from(V)
D.add_edges_from(arcs)
for u, v in edges:
    D.add_edge(u, v)
    D.add_edge(v, u)
U = nx.Graph()
U.add_nodes_from(V)
U.add_edges_from(arcs + edges)
out = open(sys.argv[2], "w")

if cls:
    for kind, comps in (("strong", nx.strongly_connected_components), ("weak", nx.weakly_connected_components)):
        values = sorted(set(cls.values()))
        for c in values:
            sub = D.subgraph([v for v in V if cls[v] == c])
            for comp in comps(sub):
                g = min(comp)
                for v in comp:
                    out.write(f"{kind} {v} {g}\n")

sccs = list(nx.strongly_connected_components(D))
if sccs:
    big = max(len(s) for s in sccs)
    tops = [s for s in sccs if len(s) == big]
    if len(tops) == 1:
        S = tops[0]
        anc = set()
        desc = set()
        for s in S:
            anc |= nx.ancestors(D, s)
            desc |= nx.descendants(D, s)
        IN = anc - S
        OUT = desc - S
        rest = set(V) - S - IN - OUT
        R = D.subgraph(rest | IN)
        reached = set()
        for s in IN:
            reached |= nx.descendants(R, s)
        reached &= rest
        T = D.subgraph(rest | OUT)
        reaching = set()
        for s in OUT:
            reaching |= nx.ancestors(T, s)
        reaching &= rest
        weak = nx.node_connected_component(D.to_undirected(), next(iter(S)))
        for v in V:
            c = 1 if v in S else 2 if v in IN else 3 if v in OUT else 4 if v in reached and v in reaching else \
                5 if v in weak else 0
            out.write(f"bowtie {v} {c}\n")

if order:
    col = nx.greedy_color(U, strategy=lambda G, colors: iter(order))
    for v in V:
        out.write(f"color {v} {col[v] + 1}\n")

S = nx.Graph(U)
S.remove_edges_from(nx.selfloop_edges(S))
for v, c in nx.core_number(S).items():
    out.write(f"core {v} {c}\n")
