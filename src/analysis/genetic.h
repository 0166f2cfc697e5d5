// Genetic structure of a pedigree: an acyclic network whose arcs run from parents to children, with the
// founders (vertices without in-lines) labelled by a gene in the current partition. For every gene the
// expected share of it in every vertex (founders carrying it 1, other founders 0, every other vertex the
// mean of its parents' shares), then every vertex's dominant gene and that gene's share.
#pragma once

namespace tulvo {

class Program;

// On the current network and partition (the gene labels): one vector per gene, in the order of each gene's
// lowest-numbered founder, then the dominant gene partition and vector (current). False, with a warning
// and nothing made, when the sizes differ, the network is not acyclic, no founder has a positive class, or
// the gene vectors (genes x vertices values) would not fit in memory.
bool ComputeGeneticStructure(Program& p);

}  // namespace tulvo
