// The main window's commands of the centralities and vertex indices: Net > Partitions > Domain, the Net >
// Vector items for closeness, betweenness, important vertices, structural holes, clustering coefficients
// and centers, and Operations > Vector > Harmonic Function and Diffusion Partition. Each handler checks
// what it needs, asks its parameters, calls the analysis and shows the new objects in the selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace centralitymenu {

// Connects the items to the handlers below.
void WireCentralityMenu(Program& p, MainWindow& w);

// Net > Partitions > Domain, by direction 0 input, 1 output, 2 all.
void DomainCommand(Program& p, int direction);
// Net > Vector > Centrality.
void ClosenessCommand(Program& p, int direction);
void Betweenness2Click(Program& p);
// Net > Vector > Important Vertices.
void HubsAuyhorities1Click(Program& p);
void ImportantVertices1Click(Program& p);
// Net > Vector.
void StructuralHoles1Click(Program& p);
void C11Click(Program& p);
void C21Click(Program& p);
void Centers1Click(Program& p);
// Operations > Vector.
void HarmonicFunctionCommand(Program& p, int direction);
void DiffusionPartition1Click(Program& p);

}  // namespace centralitymenu
}  // namespace tulvo
