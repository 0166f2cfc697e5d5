// GEDCOM genealogies: the line rules shared by the readers, and the reader of the Ore graph (one vertex
// per individual, parent arcs and spouse edges) with its partition of brothers and sisters, its vectors
// of record numbers and years, and the godparent pass.
#pragma once

#include <string_view>

namespace tulvo {

class Program;
struct NetworkReadState;

// The first run of decimal digits from the 1-based position: 0 or no digits give def; a value above
// limit sets tooBig (the caller abandons the read).
int ParseDigitRun(std::string_view line, int pos, int def, int limit, bool& tooBig);

// The year of a DATE line; 999999998 when it has none.
int ParseGedcomYear(std::string_view line);

// Fills st.net (one vertex per individual counted by recognition) from the open file. On an error the
// partition and vectors it made are disposed of and st.ok is cleared.
void ReadGedcomOreGraph(Program& p, NetworkReadState& st);

}  // namespace tulvo
