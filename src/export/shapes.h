// The vertex shapes of one export: the shapes file (its grammar and the default file written when it is
// missing or too short), the built-in shapes made from the export-defaults window, the export's shape
// list, the resolution of each vertex's shape attributes from its description, and the placement of a
// line end on a hook point of a vertex's shape.
#pragma once

#include <string>
#include <string_view>

#include "export/exportstate.h"

namespace tulvo {

// The shapes file's content as the program writes it when the user's file is missing or too short.
std::string DefaultShapesFileText();
// The name a relative file name of the export has in the working directory (absolute names stay).
std::string InWorkingDir(const Program& p, const std::string& name);

// Resets the drawn extents; replaces a shapes file that cannot be opened or holds fewer than 1152 bytes
// by the default file "shapes.cfg" (in the working directory), written beside it and renamed over it.
void PrepareShapesFile(ExportState& s);
bool WriteDefaultShapesFile(const std::string& fileName);
// default_shape := "circdef" and the shape list starts with the built-in shape of the window's Shape.
void MakeDefaultShape(ExportState& s);
// A shape built from the export-defaults window: kind 1 box, 2 diamond, 3 triangle, 4 cross, 5 empty,
// anything else ellipse. Its name is default_shape.
ShapeDefinition MakeBuiltInShape(const ExportState& s, int kind);
// The index of the newest shape of that name (exact case), or -1.
int FindShape(const ExportState& s, std::string_view name);
// Adds the named shape from the shapes file, or replaces the name by default_shape when the file cannot
// be opened or has no such shape.
void LoadShapeFromFile(ExportState& s, std::string& name);
// Fills the shape fields of vertices[i] from the vertex's description.
void ResolveVertexShape(ExportState& s, int i, std::string_view description);
// Moves a line end (px, py), the centre of vertex v in the line's page frame, onto a hook point of v's
// shape: hook h > 0 the h-th point, h < 0 the point nearest to the direction, 0 the centre.
void MoveLineEndToHook(const ExportState& s, std::string_view hookText, int v, double& px, double& py,
                       double direction);

// The number at the start of a word (sign, digits, fraction, exponent); 0 when there is none.
double LeadingNumber(std::string_view word);
// The word begins with a number (a sign, a full stop, a digit).
bool StartsWithNumber(std::string_view word);
// The word is a number in full.
bool IsWholeNumber(std::string_view word);

}  // namespace tulvo
