// Line and vertex attributes for the export: the line defaults of the export-defaults window, the
// curvature of loops and parallel lines, the words of a line's description (keywords, or plain values in
// a fixed order), the drawing window's line options, the line ends on hook points, and the vertex
// attribute step that restates the EPS graphics state when it changes.
#pragma once

#include <string>

#include "export/exportstate.h"
#include "export/psout.h"

namespace tulvo {

struct Line;

// Counts the parallel lines of every line in one walk per vertex: parallel_count[e] is the number of
// lines between the line's ends in either direction, parallel_position[e] its position among those that
// leave its start vertex the same way (split into two sides when all go one way).
void ComputeParallelLines(ExportState& s);

void LoadLineDefaults(ExportState& s);
// Resolves the attributes of line e; from and to are its start and end vertex, h1 and h2 the hook texts.
void ParseLineDescription(ExportState& s, uint32_t e, int& from, int& to, std::string& h1, std::string& h2);
void PlaceLineEnds(ExportState& s, uint32_t e, int from, int to, std::string h1, std::string h2);
// The vertex attribute step of vertex i; with out (EPS) the changed graphics state is written.
void PrepareVertexAttributes(ExportState& s, int i, PsOut* out);

}  // namespace tulvo
