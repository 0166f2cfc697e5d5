// Vega graphs: one vertex a line with its coordinates and neighbours, one network a file or several
// networks one after the other; and the writers of Vega and ball-and-stick files, which list vertices
// the same way.
#pragma once

namespace tulvo {

class Program;
struct Network;
struct NetworkReadState;
struct NetworkWriteState;

// One vertex line (in InputLine) of the network being read; st.vertexLinesRead is the number of vertex
// lines of this network before it. Clears st.ok after its message.
void ReadVegaLine(Program& p, NetworkReadState& st);

// The vertex lines of a Vega file, and the name line, count and vertex lines of a ball-and-stick file.
void WriteVega(Program& p, const Network& net, NetworkWriteState& ws);
void WriteBallAndStick(Program& p, const Network& net, NetworkWriteState& ws);

}  // namespace tulvo
