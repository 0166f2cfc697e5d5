// The X3D 3.0 scene of the drawing (XML encoding): lines as cylinders with cone arrowheads, vertices as
// spheres, ellipsoids, boxes, cylinders or cones inside anchors, and labels as text shapes.
#pragma once

#include <string>

namespace tulvo {

class Program;

// ".x3d" appended when none of the second to fourth characters from the end is a full stop.
std::string X3dFileName(const std::string& name);

// Writes the current network as laid out in the drawing window and logs "E <net> X3D ..."; false when
// the file could not be written (message shown, no macro line).
bool ExportX3d(Program& p, const std::string& file_name, bool with_partition, bool with_vector, float vertex_size,
               float line_size, const std::string& background, int mark_vertices, bool arcs_shown, bool edges_shown);

}  // namespace tulvo
