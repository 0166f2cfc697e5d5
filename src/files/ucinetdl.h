// UCINET DL files: the reader of their full-matrix form (one or several relations, 1-mode or 2-mode,
// with row, column and relation labels) and the writer of the header that goes before the matrices.
#pragma once

#include <string_view>

namespace tulvo {

class Program;
struct Network;
struct NetworkReadState;
struct NetworkWriteState;

// The text that gives the size of a DL file, from the dimension line or from the "DL" line itself:
// most programs write the keywords on the "DL" line ("dl n=5", "DL N=5 FORMAT=FULLMATRIX"), and they
// are read as if they stood on the next line. For a "DL" line whose rest begins with "N=", "NR=" or
// "DIM" (in any case) that rest, for a "DL" line without them an empty text (the next line gives the
// size), and for any other line the line itself.
std::string_view DlSizeText(std::string_view line);

// Reads from the line after the dimension line (which is in InputLine; or from the line after the "DL"
// line when that gives the size) to the end of the file into st.net and titles the network. Clears st.ok
// after "Error in matrix definition!".
void ReadUcinetDl(Program& p, NetworkReadState& st);

// Writes the header from "DL" up to and including "DATA:"; the matrices are WriteNetworkFile's. A
// network without lines gets no level labels and no "DATA:" line, so that reading the file back gives
// the same network.
void WriteUcinetDlHeader(Program& p, const Network& net, NetworkWriteState& ws);

}  // namespace tulvo
