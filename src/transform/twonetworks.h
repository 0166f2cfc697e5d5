// Operations on two networks: the union of their lines (on the larger vertex set), the union of their
// vertices (the second network's vertices after the first's), intersections with a rule for the values
// of matched lines and differences (relation numbers compared or not), and the extended network that
// lays a shrunk network beside the network it was shrunk from. Each makes one new current network,
// titles it and writes its macro line.
//
// Lines are matched at the vertex where they are taken (the tail of an arc, the smaller end of an edge)
// on their other end and kind, and with relations compared also on the relation number. The operand with
// fewer vertices (the first one when both have as many) is the one whose vertices and lines the result
// keeps; both operands get their vertex lists sorted in place by the other end and relation number.
#pragma once

#include <string>

#include "toolkit/components.h"

namespace tulvo {

class Program;
struct Network;

// The rule of an intersection, 1 to 8: Add, Sub, Mul, Div, Min, Max, 1st, 2nd (any other: missing).
std::string IntersectionRuleText(int rule);
double ApplyIntersectionRule(int rule, double p, double q);

// FUSE: the larger operand with every line of the smaller one added (vertex numbers kept).
void UniteNetworkLines(Program& p, Network& first, Network& second);
// ADDNET: the first network's vertices and lines, then the second's shifted by the first's size; 1-mode.
void UniteNetworkVertices(Program& p, Network& first, Network& second);
// INTERSECT (intersect true, rule) and DIFFERENCE (intersect false, rule 0): relation numbers compared.
void IntersectNetworks(Program& p, Network& first, Network& second, bool intersect, int rule);
// CROSSINTERSECT and CROSSDIFFERENCE: the same without comparing relation numbers.
void CrossIntersectNetworks(Program& p, Network& first, Network& second, bool intersect, int rule);
// ADDEXP: the first (unshrunk) network with the vertices of the second (shrunk by the current partition)
// appended; every line between two classes of the partition is repeated from each class's new vertex.
// Also a new current partition of the extended vertices. False, with a warning and nothing made, when the
// current partition does not have the first network's size or the second network is not smaller.
bool MakeExtendedNetwork(Program& p, Network& first, Network& second);

// SHRCOORC (by partition, with the cluster that was left unshrunk) and SHRCOORH (by hierarchy): a copy of
// the large network `large` with vertex records of its own, every vertex placed where the vertex of the
// shrunk network `shrunk` that stands for it lies. The current partition or hierarchy gives the
// shrinking. False, with a warning and nothing made, when the shrunk network is not the smaller one or
// the shrinking does not give its number of vertices.
bool ShrinkCoordinates(Program& p, Network& shrunk, Network& large, bool byHierarchy, int unshrunk);
// The menu's front end: the shrunk network is the current one, the large one named by its title; by
// partition it asks for the cluster that was not shrunk.
bool AskShrinkCoordinates(Program& p, const std::string& secondTitle, bool byHierarchy);

// The menu's dispatcher: code 1 cross-intersection, 2 cross-difference, 3 union of lines, 4 union of
// vertices, 5 extended network, 11 intersection, 22 difference; the second network named by its title.
// The result is added to the selector. False when nothing was made.
bool RunBinaryNetworkOperation(Program& p, int code, const std::string& secondTitle, tk::ComboBox& selector,
                               int rule);

}  // namespace tulvo
