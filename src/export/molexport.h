// The drawing as an MDL molfile: every vertex an atom at its drawing position, every shown line a bond;
// with partition colours each atom's element is the symbol of its class colour, otherwise hydrogen.
#pragma once

#include <string>

namespace tulvo {

class Program;

// ".mol" appended when none of the last four characters is a full stop.
std::string MdlMolFileName(const std::string& name);

// Writes the current network and logs "E <net> MDLMOL ..."; false when the file could not be written
// (message shown, no macro line).
bool ExportMdlMol(Program& p, const std::string& file_name, bool with_partition, float resize, bool arcs_shown,
                  bool edges_shown);

}  // namespace tulvo
