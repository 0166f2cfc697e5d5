"""The centralities of a network by NetworkX, for the comparisons of the analysis tests.

Input: the first line holds n; every further line "e a b value" (an edge) or "a a b value" (an arc from
a to b), vertices 1..n, no loops and no parallel lines. Output: one line per measure, its name and the
values of vertices 1..n, with the program's normalisations applied to the library's figures.
"""
import sys

import networkx as nx


def main(source, target):
    with open(source) as f:
        n = int(f.readline())
        lines = [row.split() for row in f if row.strip()]
    nodes = list(range(1, n + 1))
    arcs = nx.DiGraph()       # an edge walks both ways
    arcs.add_nodes_from(nodes)
    strengths = nx.DiGraph()  # tie strengths: an edge counts half of its value each way
    strengths.add_nodes_from(nodes)
    for kind, a, b, value in lines:
        a, b, value = int(a), int(b), float(value)
        arcs.add_edge(a, b, weight=value)
        strengths.add_edge(a, b, weight=value / 2 if kind == "e" else value)
        if kind == "e":
            arcs.add_edge(b, a, weight=value)
            strengths.add_edge(b, a, weight=value / 2)
    # Every tie both ways (the library takes the ties of a vertex from its successors); an arc without
    # its opposite gets one of strength 0, which leaves the mutual strengths as they were.
    for a, b in list(strengths.edges()):
        if not strengths.has_edge(b, a):
            strengths.add_edge(b, a, weight=0.0)
    undirected = arcs.to_undirected()
    out = []

    def put(name, values):
        out.append(name + " " + " ".join(repr(float(values[v])) for v in nodes))

    b = nx.betweenness_centrality(arcs, normalized=False)
    put("betweenness", {v: b[v] / ((n - 1) * (n - 2)) for v in nodes})

    # Closeness: the library's reached / sum of distances, times (reached + 1) / n.
    for name, graph, reach in (("closeness0", arcs, nx.ancestors), ("closeness1", arcs.reverse(), nx.ancestors),
                               ("closeness2", undirected, nx.node_connected_component)):
        c = nx.closeness_centrality(graph, wf_improved=False)
        values = {}
        for v in nodes:
            r = len(reach(graph, v)) - (1 if name == "closeness2" else 0)
            values[v] = c[v] * (r + 1) / n
        put(name, values)

    # Hubs and authorities with Euclidean norm 1.
    hubs, auths = nx.hits(arcs, max_iter=100000, tol=1e-15)
    for name, weights in (("hubs", hubs), ("authorities", auths)):
        norm = sum(x * x for x in weights.values()) ** 0.5
        put(name, {v: weights[v] / norm for v in nodes})

    # Clustering coefficients: arcs among the neighbours (an edge is two arcs) over k (k - 1).
    def among(v, radius):
        around = set(nx.single_source_shortest_path_length(undirected, v, cutoff=radius)) - {v}
        return arcs.subgraph(around).number_of_edges(), len(set(undirected[v]) - {v})

    cc1, cc2 = {}, {}
    for v in nodes:
        e1, k = among(v, 1)
        e2, _ = among(v, 2)
        cc1[v] = e1 / k / (k - 1) if k >= 2 else 999999998
        cc2[v] = (e1 / e2 if e2 >= 1 else 0) if k >= 2 else 999999998
    put("cc1", cc1)
    put("cc2", cc2)
    if nx.number_of_selfloops(undirected) == 0 and not any(kind == "a" for kind, *_ in lines):
        simple = nx.Graph(undirected)
        lib = nx.clustering(simple)
        put("cc1undirected", {v: lib[v] if simple.degree(v) >= 2 else 999999998 for v in nodes})
        counted = [v for v in nodes if simple.degree(v) >= 2]
        mean = sum(lib[v] for v in counted) / len(counted) if counted else 0
        out.append("wattsstrogatz " + repr(mean))
        out.append("transitivity " + repr(nx.transitivity(simple)))

    # Burt's constraint; a vertex without lines gets 1.
    c = nx.constraint(strengths, weight="weight")
    put("constraint", {v: c[v] if strengths.degree(v) > 0 else 1.0 for v in nodes})

    with open(target, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
