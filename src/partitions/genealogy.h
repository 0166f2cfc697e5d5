// Layers of the vertices of a genealogy (arcs from parents to children): the breadth-first genealogy
// layers, and the genealogical and generational depth partitions of an acyclic network.
//
// Every routine works on the current network, makes its result with NewPartition (appended, made
// current), titles it and appends its macro line to the session log. The callers open the report blocks;
// the depth partitions write their progress lines into the caller's block.
#pragma once

namespace tulvo {

class Program;

// GENLAYER (plain): a breadth-first walk from every vertex not reached yet, one level down along an arc,
// one up against it, the same level across an edge; the lowest level of the network becomes 1.
void MakeGenealogyLayers(Program& p);

// GENLAYER (P-graph): tree parts stripped, the sources and sinks of the remaining core placed by longest
// paths, the other core vertices between them, the trees hung back on. False, with "Network is not
// acyclic!" and no partition left, when the network has a directed cycle or an edge.
bool MakeGenealogicalDepthLayers(Program& p);

// GENERATION: the genealogical layers, then every vertex moved as close to its parents and then to its
// children as the arcs allow. False as MakeGenealogicalDepthLayers.
bool MakeGenerationalDepthLayers(Program& p);

}  // namespace tulvo
