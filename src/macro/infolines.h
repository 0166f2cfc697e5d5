// The macro lines of the Info reports: one routine per keyword for the rows of the interpreters' keyword
// tables. Each reads its operands, maps the object numbers and calls the report routine that the Info
// menu calls, which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// N lines.
bool MacroNetworkInfo(MacroLine& m);        // INFONET...   network; k; s
bool MacroMultipleRelations(MacroLine& m);  // INFOMULNET... network
bool MacroNetworkIndices(MacroLine& m);     // NETINDICES   network
bool MacroLineValuesInfo(MacroLine& m);     // INFOLINES    network; the class answer (rest of the line)
bool MacroRecodeLineValues(MacroLine& m);   // RECODEN      network; new-network flag; "class answer"
// C lines.
bool MacroPartitionInfo(MacroLine& m);      // INFOCLU1 partition network / INFOCLU2 partition; count; first; minimum
// H lines.
bool MacroHierarchyInfo(MacroLine& m);      // INFOHIE      hierarchy; minimum frequency
// V lines.
bool MacroVectorInfo(MacroLine& m);         // INFOVEC1 vector network / INFOVEC2 vector; count; first; answer

}  // namespace tulvo
