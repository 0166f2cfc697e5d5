// Net > Transform > Reduction and Operations > Expand Reduction: peeling the tree-like parts of a network
// off into a hierarchy and building the network back from the two; joining chains of lines
// (subdivisions and McCabe's design reduction of flow graphs); removing vertices of low degree; and the
// structural reduction of program flow graphs. Each works on the current network and makes its result
// the current network (and hierarchy or partition), titled and logged.
#pragma once

namespace tulvo {

class Program;

// RED: the vertices peeled off pass after pass (those left with at most one line) become a forest in a
// new current hierarchy; the rest, where every vertex lies on two remaining lines, a new current network
// whose vertex descriptions hold the vertices' old numbers. The input is left as it was.
void ReduceToHierarchy(Program& p);
// INVRED: a new current network of the current hierarchy's size from the current (reduced) network and
// the hierarchy. False, with a warning and nothing made, when a vertex number in the network's
// descriptions or in the hierarchy's nodes lies outside the hierarchy's size.
bool ExpandReduction(Program& p);

// REDB: every vertex on exactly two lines of one relation is replaced by one edge carrying the sum.
void ReduceSubdivisions(Program& p);
// MCCABE: McCabe's design reduction of the current network as a flow graph (entry vertex 1, exit vertex
// n) keeping the vertices of class 1 of the current partition, which must have the network's size.
void ReduceMcCabe(Program& p);

// DEGRED and DEGREDCLS: removes the vertices whose degree (by DirectionMode) is below the minimum, once
// or recursively, with clusterOnly only members of the current cluster; a new current partition marks
// the kept vertices. makeNew: into a new network, else in place.
void ReduceByDegree(Program& p, int minimum, bool recursive, bool makeNew, bool clusterOnly);

// FLOWRED: false, with nothing made, when the current network is not a flow graph with one entry and
// one exit on whose paths every vertex lies.
bool ReduceFlowGraph(Program& p);

inline const char* const kNotDataFlow = "Network does not represent data flow!";

}  // namespace tulvo
