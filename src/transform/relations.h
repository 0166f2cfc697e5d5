// Multiple-relation networks: the relation number of every line (0 .. 65535) and the relation labels of
// the network ("*1* "friendship" *2* "advice" "). Relations are extracted into networks of their own,
// renumbered, traded with line values, changed with a new label, set from a partition, and turned into a
// 3-mode network with one vertex per relation.
#pragma once

#include <string>

namespace tulvo {

class Program;
struct Network;

// MULTEXTR: one new network per relation number in the bracketed list that some line carries, in
// increasing relation order; the last becomes current.
void ExtractRelations(Program& p, const std::string& rangeText);
// CANONREL: the used relation numbers become 1, 2, 3 ... in increasing order (relation 0 stays 0 unless
// zero is legal); the labels of unused relations go.
void CanonicalRelationNumbering(Program& p, Network*& net, bool makeNew, bool zeroLegal);
// LINVALTORELNUM: relation := |value| truncated, its low 16 bits; the relation labels are cleared.
void LineValuesToRelationNumbers(Program& p, bool makeNew);
// RELNUMTOLINVAL: value := relation number.
void RelationNumbersToLineValues(Program& p, bool makeNew);
// CHRELNUMLAB: the lines of the listed relations get relation r, and r the label (character references
// resolved) in front of the relation labels. False, with a warning and nothing changed, for a label that
// holds a double quote or a line break.
bool ChangeRelationNumbersLabels(Program& p, int r, const std::string& rangeText, const std::string& label,
                                 bool makeNew);
// True when the label can stand between double quotes in the relation labels.
bool RelationLabelAllowed(const std::string& label);
// PARTTOMRN: a line inside one class of the current partition gets that class as relation, others 0.
void PartitionToMultiRelationNetwork(Program& p, bool makeNew);
// MRNTO3MODE: a new network with one vertex per relation 1..R after the vertices (a 1-mode network is
// doubled first) and the "3-Mode Partition" of its three kinds of vertices.
void MultiRelationToThreeModeNetwork(Program& p);

}  // namespace tulvo
