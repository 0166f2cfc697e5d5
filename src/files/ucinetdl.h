// UCINET DL files: the reader of their full-matrix form (one or several relations, 1-mode or 2-mode,
// with row, column and relation labels) and the writer of the header that goes before the matrices.
#pragma once

namespace tulvo {

class Program;
struct Network;
struct NetworkReadState;
struct NetworkWriteState;

// Reads from the line after the dimension line (which is in InputLine) to the end of the file into
// st.net and titles the network. Clears st.ok after "Error in matrix definition!".
void ReadUcinetDl(Program& p, NetworkReadState& st);

// Writes the header from "DL" up to and including "DATA:"; the matrices are WriteNetworkFile's. A
// network without lines gets no level labels and no "DATA:" line, so that reading the file back gives
// the same network.
void WriteUcinetDlHeader(Program& p, const Network& net, NetworkWriteState& ws);

}  // namespace tulvo
