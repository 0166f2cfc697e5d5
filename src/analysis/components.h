// Connected pieces of the current network: strong components (vertices that reach each other along
// arcs; an edge leads both ways), weak components (direction ignored), periodic strong components (each
// strong component split into its cyclic classes) and bi-components (maximal pieces without an
// articulation point, found on lines).
//
// The searches are depth-first and iterative, and visit the lines of a vertex in the FirstLineAt order;
// the numbering of the results depends on that order.
#pragma once

#include <vector>

#include "model/hierarchy.h"
#include "model/partition.h"

namespace tulvo {

class Program;

// Fills result[1..n] (resized to n + 1) for the current network with component numbers 1, 2, ... in the
// order in which the components are completed, 0 for the vertices of components smaller than minSize.
// kind 1: strong, anything else weak. largest := the size of the largest counted component (0 when
// none). Returns the number of counted components. No report block, no macro line; with showProgress
// progress lines go into the caller's block.
int FindComponents(Program& p, std::vector<int>& result, int kind, int minSize, int& largest, bool showProgress);

// COMP: a new current partition of the strong (kind 1) or weak components of at least minSize vertices
// (strong ones renumbered by first appearance), in its own report block; partition := it. Returns the
// number of components. CommandResults 1..3: the count, the largest size and its share of the vertices.
int ComputeComponentPartition(Program& p, kazclu& partition, int kind, int minSize, bool writeMacroLine);

// COMPPER: a new current partition of the cyclic classes of the strong components of at least minSize
// vertices; returns the number of classes (also CommandResults 1).
int ComputePeriodicComponents(Program& p, int minSize);

// BIC: the bi-components of the current network, or of a copy of it with makeNewNetwork (the copy
// becomes current): a new current hierarchy with a node per bi-component of at least minSize vertices,
// each line's relation number set to the number of its bi-component (0 for none), the relation labels
// cleared, and with makeVertexPartitions the partitions of the vertices in exactly one bi-component and
// of the number of bi-components of every vertex (articulation points above 1). CommandResults 1: the
// number of bi-components.
void ComputeBiComponents(Program& p, kazhi& hierarchy, bool writeMacroLine, bool makeVertexPartitions, int minSize,
                         bool makeNewNetwork);

}  // namespace tulvo
