// The macro lines of the transforms of one network (kind N): transpose, edges and arcs, bidirected
// arcs, removals, additions, sorting and the line-value transforms. One routine per keyword for the rows
// of the network interpreter's keyword table. Most decide between a new network and working in place by
// comparing the head number with the network operand as written; the line-value rows carry their own
// flag as last operand.
#pragma once

namespace tulvo {

struct MacroLine;

// Head number against operand: a new network when they differ.
bool MacroTranspose(MacroLine& m);            // TRAN
bool MacroDefaultLabels(MacroLine& m);        // DEFAULTLAB
bool MacroEdgesToArcs(MacroLine& m);          // ETOA
bool MacroArcsToEdges(MacroLine& m);          // ATOE
bool MacroSimplifySum(MacroLine& m);          // SIMPLS
bool MacroSimplifyNumber(MacroLine& m);       // SIMPLD
bool MacroSimplifyMin(MacroLine& m);          // SIMPLMIN
bool MacroSimplifyMax(MacroLine& m);          // SIMPLMAX
bool MacroSimplifySingle(MacroLine& m);       // SIMPLSINGLE
bool MacroDeleteLoops(MacroLine& m);          // DLOOPS
bool MacroBidirectedToEdges(MacroLine& m);    // BATOE + SUM, MIN or MAX
bool MacroBidirectedToOneArc(MacroLine& m);   // BATOA + MIN, MAX or 45MAX
bool MacroRemoveEdges(MacroLine& m);          // REMEDG
bool MacroRemoveArcs(MacroLine& m);           // REMARC
bool MacroRemoveUpper(MacroLine& m);          // REMUPPER
bool MacroRemoveLower(MacroLine& m);          // REMLOWER
bool MacroSortAroundVertices(MacroLine& m);   // SORTLINE
bool MacroSortAscending(MacroLine& m);        // SORTLINEASC
bool MacroSortDescending(MacroLine& m);       // SORTLINEDESC
bool MacroRemoveBelow(MacroLine& m);          // REMLINL   network; bound (signed)
bool MacroRemoveAbove(MacroLine& m);          // REMLINH   network; bound (signed)
bool MacroRemoveWithin(MacroLine& m);         // REMLININT network; lower; upper (signed)
bool MacroKeepExtremeLines(MacroLine& m);     // REMLINVALVERT network; k; order; ties
// Always a new network (the head number is not used).
bool MacroTransposeTwoMode(MacroLine& m);     // TRAN2M
bool MacroValuesToLabels(MacroLine& m);       // VALTOLAB
bool MacroSiblingEdges(MacroLine& m);         // ADDSIBL + direction digit
bool MacroSourceAndSink(MacroLine& m);        // ADDSS network; value
bool MacroAddVertices(MacroLine& m);          // NCOPY network; count (asked while playing)
// Line values, with the new-network flag as last operand.
bool MacroMultiplyValues(MacroLine& m);       // MULLINVAL network by factor flag
bool MacroAddToValues(MacroLine& m);          // ADDLINVAL network constant flag
bool MacroMinConstant(MacroLine& m);          // MINCONSTLINVAL network constant flag
bool MacroMaxConstant(MacroLine& m);          // MAXCONSTLINVAL network constant flag
bool MacroPowerValues(MacroLine& m);          // POWERLINVAL network to exponent flag
bool MacroAbsValues(MacroLine& m);            // ABSLINVAL
bool MacroSqrtAbsValues(MacroLine& m);        // ABSSQRTLINVAL
bool MacroTruncateValues(MacroLine& m);       // TRUNCLINVAL
bool MacroExpValues(MacroLine& m);            // EXPLINVAL
bool MacroLnValues(MacroLine& m);             // LNLINVAL
bool MacroNormalizeSum(MacroLine& m);         // NORSUMLINVAL
bool MacroNormalizeMax(MacroLine& m);         // NORMAXLINVAL

}  // namespace tulvo
