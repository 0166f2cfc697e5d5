// MDL MOL connection tables: atoms become vertices labelled by their element, bonds become edges.
#pragma once

namespace tulvo {

class Program;
struct NetworkReadState;

// Reads the atom and bond blocks, from the line after the counts line, into st.net. Bond lines whose
// atom numbers are not atoms of the file (property lines) add nothing.
void ReadMdlMol(Program& p, NetworkReadState& st);

}  // namespace tulvo
