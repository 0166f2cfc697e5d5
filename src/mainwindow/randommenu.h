// The main window's handlers of the random network generators: Net > Random Network (out-degree range,
// number of arcs, Bernoulli/Poisson, scale-free, small-world), Partition > Make Network > Random Network
// and Partitions > Make Random Network. Each checks what it needs, asks or lets the generator's prompting
// routine ask, runs the generator and shows the new objects in the selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace randommenu {

// Connects the items to the handlers below and sets their start values (Free checked).
void WireRandomMenu(Program& p, MainWindow& w);

void VertexDegree1Click(Program& p);
void NoofLines1Click(Program& p);
// Bernoulli/Poisson, kind 1 to 7.
void BernoulliCommand(Program& p, int kind);
// Scale Free: kind 1 directed, 2 undirected, 3 acyclic; the adding mode from Adding > Free.
void ScaleFreeCommand(Program& p, int kind);
void Free1Click(Program& p);
void SmallWorld1Click(Program& p);
// Partition > Make Network > Random Network > Undirected, Input, Output.
void Undirected4Click(Program& p);
void RandomByPartitionCommand(Program& p, bool output);
// Partitions > Make Random Network.
void MakeRandomNetwork2Click(Program& p);

}  // namespace randommenu
}  // namespace tulvo
