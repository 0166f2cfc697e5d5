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

// The number a cross-reference name carries, for finding its record: the first run of decimal digits
// from the 1-based position, -1 when there is none. Unlike ParseDigitRun, a name numbered 0 (genealogy
// programs number their records from "@I0000@") keeps 0, so that a pointer to it reaches the record
// and not the one that carries the default number. A value above limit sets tooBig.
int ParseXrefNumber(std::string_view line, int pos, int limit, bool& tooBig);

// The fields of a GEDCOM line as views into the line, for the readers, which look at every line of the
// file and need no string of their own for it: the same tokens and the same positions (1-based) as
// ReadGedcomTag, IsGedcomRecordLine and ReadGedcomRecordType (model/utils.h) give.
std::string_view GedcomTagView(std::string_view line, int& pos);
bool GedcomRecordLineAt(std::string_view line, int& pos);
std::string_view GedcomRecordTypeView(std::string_view line, int& pos);
// The first token of a text, blanks and tabs separating.
std::string_view GedcomFirstToken(std::string_view s);

// The level number at the start of a line; -1 when the line does not begin with one.
int GedcomLevel(std::string_view line);

// The year of a DATE line; 999999998 when it has none.
int ParseGedcomYear(std::string_view line);

// The value of a line: the rest after its tag (pos, 1-based, is the blank after the tag) and one blank.
std::string_view GedcomTagValue(std::string_view line, int pos);
// The year of the DATE line of the event in InputLine; 999999998 when there is none. The date is the
// next line when that is a DATE line, else the first DATE line one level below the event among the
// event's own lines (a TYPE or a place may come first), which are passed over up to it. When no date
// is found, held is set: the line after the event's lines is in InputLine, to be handled next.
int ReadFollowingYear(Program& p, NetworkReadState& st, bool& held);

// Fills st.net (one vertex per individual counted by recognition) from the open file. On an error the
// partition and vectors it made are disposed of and st.ok is cleared.
void ReadGedcomOreGraph(Program& p, NetworkReadState& st);

}  // namespace tulvo
