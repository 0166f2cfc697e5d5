// GEDCOM genealogies read as P-graphs: couples and single individuals as vertices with arcs from
// children to their parents' couple, or, bipartite, individuals and families as vertices.
#pragma once

namespace tulvo {

class Program;
struct NetworkReadState;

// Reads the open file twice (numbering, then building) and makes its own network, which becomes
// current. On an error nothing it made is left and st.ok is cleared.
void ReadGedcomPgraph(Program& p, NetworkReadState& st);

// Reads the open file once into st.net (individuals, then families). On an error the vectors it made
// are disposed of and st.ok is cleared.
void ReadGedcomBipartitePgraph(Program& p, NetworkReadState& st);

}  // namespace tulvo
