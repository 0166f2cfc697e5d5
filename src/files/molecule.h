// Ball-and-stick and Mac molecule files: atoms become vertices, described by the size and colour of
// their element, and bonds become edges.
#pragma once

#include <string_view>

namespace tulvo {

class Program;
struct NetworkReadState;

// True when the line holds ";BONDS", its letters in any case: the line before the bonds.
bool IsBondsLine(std::string_view line);

// Reads the file, opened again at its start, into st.net. A bond that names an atom the file does not
// hold is left out, with a report line.
void ReadMoleculeFile(Program& p, NetworkReadState& st);

}  // namespace tulvo
