// A permutation by R-enumeration (positions averaged over the neighbours until the sum of squared
// position differences along the lines stops falling) and the network in which the vertices of each class
// of a partition are merged into one.
#pragma once

namespace tulvo {

class Program;

// RENUM / RENUMW: from the current permutation (of the current network's size), at most maxSteps
// rounds over the lines in DirectionMode; weighted averages weigh each position by its vertex's degree.
// Reports the criterion into the open report block; the new permutation becomes current.
void MakeREnumerationPermutation(Program& p, int maxSteps, bool weighted);

// IDENT: a new current network with one vertex per class 1..max of the current partition (of the
// network's size) and every line carried over between the classes of its ends (loops and multiple lines
// kept); each class is shown by its lowest-numbered member's vertex record. False, and nothing made,
// when a class is 0 or below or above the number of vertices.
bool IdentifyByPartition(Program& p);

}  // namespace tulvo
