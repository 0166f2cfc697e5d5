// The macro lines of clustering with a relational constraint, the cuts and subtrees of its cluster tree
// and the symmetric-acyclic decomposition: one routine per keyword for the rows of the C and H
// interpreters' tables. Each maps its object operands and calls the routine that the menu command calls,
// which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// C lines.
bool MacroRelationalConstraint(MacroLine& m);  // RELCONSTRAINT network [method strategy]
bool MacroCutTreeByThreshold(MacroLine& m);    // CRCTHRES tree partition; heights vector; threshold
bool MacroCutTreeBySize(MacroLine& m);         // CRCNUM tree partition; cluster size
// H lines.
bool MacroExtractSubtree(MacroLine& m);        // CRCHIER tree partition; heights vector; node
bool MacroSymmetricAcyclic(MacroLine& m);      // SYMACIKL network

}  // namespace tulvo
