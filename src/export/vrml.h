// The VRML 1.0 scene of the drawing: lines as thin cylinders or square bars with a cone in the middle of
// every arc, vertices as spheres, ellipsoids or boxes inside hyperlink anchors.
#pragma once

#include <string>

namespace tulvo {

class Program;

// The name the scene is written under: ".wrl" appended when none of the second to fourth characters
// from the end is a full stop.
std::string VrmlFileName(const std::string& name);

// Writes the current network as laid out in the drawing window and logs "E <net> VRML ..."; false when
// the file could not be written (message shown, no macro line).
bool ExportVrml(Program& p, const std::string& file_name, bool with_partition, bool with_vector, float vertex_size,
                float line_size, const std::string& background, int mark_vertices, bool arcs_shown, bool edges_shown);

}  // namespace tulvo
