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

// The value of a line: the rest after its tag (pos, 1-based, is the blank after the tag) and one blank.
std::string_view GedcomTagValue(std::string_view line, int pos);
// The year of the DATE line that follows the current one; 999999998 when there is none. When the next
// line is no DATE line, held is set: that line is in InputLine, to be handled next.
int ReadFollowingYear(Program& p, NetworkReadState& st, bool& held);

// Fills st.net (one vertex per individual counted by recognition) from the open file. On an error the
// partition and vectors it made are disposed of and st.ok is cleared.
void ReadGedcomOreGraph(Program& p, NetworkReadState& st);

}  // namespace tulvo
