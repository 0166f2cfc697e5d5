// The macro lines of the multiple-relation commands (kind N): relations extracted, renumbered, traded
// with line values, changed, set from a partition, and the 3-mode network. One routine per keyword for
// the rows of the network interpreter's keyword table. Except MULTEXTR and MRNTO3MODE, the new-network
// choice is the head number compared with the network operand as written.
#pragma once

namespace tulvo {

struct MacroLine;

bool MacroExtractRelations(MacroLine& m);        // MULTEXTR       network; [list]
bool MacroCanonicalRelations(MacroLine& m);      // CANONREL       network; 0 (relation 0 renumbered) or 1
bool MacroValuesToRelations(MacroLine& m);       // LINVALTORELNUM network
bool MacroRelationsToValues(MacroLine& m);       // RELNUMTOLINVAL network
bool MacroChangeRelations(MacroLine& m);         // CHRELNUMLAB    network; [list]; number; "label"
bool MacroPartitionToRelations(MacroLine& m);    // PARTTOMRN      network; partition
bool MacroRelationsToThreeMode(MacroLine& m);    // MRNTO3MODE     network

}  // namespace tulvo
