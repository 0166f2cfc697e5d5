// The drawing as a Kinemage: kinemages of groups of point lists (spheres, labels or balls for the
// vertices) and of vector and arrow lists (edges and arcs), whose "animate" groups a viewer shows one
// after the other. Three forms: the current network (0); the current and every following network,
// partition or vector as frames (1); the relations of a multiple-relations network as groups (2).
#pragma once

#include <string>

#include "model/partition.h"

namespace tulvo {

class Program;

// ".kin" appended when none of the last four characters is a full stop.
std::string KinemageFileName(const std::string& name);

// Writes the file and logs "E <net> MAGE ..."; false when the file could not be written (message shown,
// no macro line). list_kind: 1 spheres, 2 labels, 3 balls.
bool ExportKinemage(Program& p, const std::string& file_name, int list_kind, bool with_partition, bool with_vector,
                    float resize, int mark_vertices, int neighbours, const clu1* cluster_partition,
                    const clu1* colour_partition, bool arcs_shown, bool edges_shown, int form);

}  // namespace tulvo
