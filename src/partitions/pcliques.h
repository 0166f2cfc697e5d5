// The p-cliques partition of the current network: groups in which every member has at least the share p
// of its lines to other members, found inside the bi-components, and the vertices outside them told apart
// by how they link to the groups.
#pragma once

namespace tulvo {

class Program;

// PCLIQUES: a new current partition; DirectionMode 1 counts out- and in-lines apart (strong), 2 every
// line as an out-line (weak). Classes: 1 no lines, 2 pendant in the first pass (or all lines peeled
// away), 3 an isolated mutual pair, 4 pendant later, 5 outside every p-clique and not linked to them by
// p, 6 outside but linked, 7 and up the p-cliques. The network itself is left as it is: the
// bi-components are found on a copy.
void MakePCliquesPartition(Program& p, double proportion);

}  // namespace tulvo
