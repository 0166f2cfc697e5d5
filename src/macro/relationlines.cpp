/*
 * Runs the macro lines that work on relation numbers. Each routine maps its network first, which
 * makes it the current one, then scans what remains of the line and calls the transform. Where a
 * line can either change its network or make a new one, the choice is derived from the line's own
 * numbers before mapping. All reads share the position m.pos, which the list reader moves by hand.
 */
#include "macro/relationlines.h"

#include <string>

#include "macro/interpreters.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/relations.h"

namespace tulvo {

namespace {

// Gives the current network's pointer itself, so it has to be used after mapping to mean the
// network of this line.
Network*& RelationCurrent(MacroLine& m) { return m.p.nets.CurrentNetwork; }

// Reads and maps the network operand; makeNew: the head number differs from the operand as written.
bool RelationMapWithNewTest(MacroLine& m, bool& makeNew) {
  // The raw operand is kept because the comparison is between numbers as written, not mapped ones:
  // head 5 with operand 3 gives true, head 3 with operand 3 gives false.
  const int written = m.Integer();
  makeNew = m.HeadNumber() != written;
  return m.Map('N', written, m.run.NetworkStart) != 0;
}

// A whole bracketed list: from the character after the one at the scan position up to and including the
// first "]"; the scan goes on after it. A list that is not closed fails the line.
bool BracketedList(MacroLine& m, std::string& list) {
  // m.pos counts from 1 and string indexes from 0. With m.pos 12 and "[1-3]" at indexes 12 to 16,
  // at is 11, the list is the 5 characters from index 12, and m.pos becomes 18, just behind the
  // bracket.
  const size_t at = m.pos > 0 ? size_t(m.pos - 1) : 0;
  const size_t close = at < m.line.size() ? m.line.find(']', at) : std::string::npos;
  if (close == std::string::npos) {
    m.p.dialogs.Information("List not closed with ] in line: " + m.line);
    return false;
  }
  const size_t from = at + 1;
  // When the "]" is itself the character at the scan position, from lies beyond close and the list
  // is empty.
  list = from <= close ? m.line.substr(from, close - from + 1) : std::string();
  m.pos = int(close) + 2;
  return true;
}

}  // namespace

bool MacroExtractRelations(MacroLine& m) {
  if (m.MapNetworkOperand() == 0) return false;
  std::string list;
  if (!BracketedList(m, list)) return false;
  // A question mark anywhere in the list asks the user. The brackets are taken off for the
  // question, so "[?]" offers "?", and put back afterwards because the list is passed on with
  // them.
  if (list.find('?') != std::string::npos) {
    std::string inner = list.size() >= 2 ? list.substr(1, list.size() - 2) : std::string();
    if (!InputCommaList(m.p.dialogs, "Select Relation Number(s)", "Example: 1-3,6,10-15", inner)) return false;
    list = "[" + inner + "]";
  }
  ExtractRelations(m.p, list);
  return true;
}

bool MacroCanonicalRelations(MacroLine& m) {
  bool makeNew;
  if (!RelationMapWithNewTest(m, makeNew)) return false;
  // Note the sense: 0 in the line gives true, any other number false.
  const bool zeroLegal = m.Integer() == 0;
  CanonicalRelationNumbering(m.p, RelationCurrent(m), makeNew, zeroLegal);
  return true;
}

bool MacroValuesToRelations(MacroLine& m) {
  bool makeNew;
  if (!RelationMapWithNewTest(m, makeNew)) return false;
  LineValuesToRelationNumbers(m.p, makeNew);
  return true;
}

bool MacroRelationsToValues(MacroLine& m) {
  bool makeNew;
  if (!RelationMapWithNewTest(m, makeNew)) return false;
  RelationNumbersToLineValues(m.p, makeNew);
  return true;
}

bool MacroChangeRelations(MacroLine& m) {
  bool makeNew;
  if (!RelationMapWithNewTest(m, makeNew)) return false;
  std::string list;
  if (!BracketedList(m, list)) return false;
  // The number and the label follow the list, so both reads depend on BracketedList having moved
  // m.pos past the "]".
  const int r = m.Integer();
  const std::string label = ScanQuotedSignedToken(m.line, m.pos);
  return ChangeRelationNumbersLabels(m.p, r, list, label, makeNew);
}

bool MacroPartitionToRelations(MacroLine& m) {
  bool makeNew;
  if (!RelationMapWithNewTest(m, makeNew)) return false;
  if (m.MapPartitionOperand() == 0) return false;
  const clu1* part = m.p.Partitions.CurrentPartition;
  // A partition of 10 cannot be applied to a network of 12 vertices; the sizes must match before
  // the relations are set.
  if (!part || part->dimen != RelationCurrent(m)->dimen) {
    ShowWarning(m.p.dialogs, "Network and Partition of equal size needed!");
    return false;
  }
  PartitionToMultiRelationNetwork(m.p, makeNew);
  return true;
}

bool MacroRelationsToThreeMode(MacroLine& m) {
  if (m.MapNetworkOperand() == 0) return false;
  MultiRelationToThreeModeNetwork(m.p);
  return true;
}

}  // namespace tulvo
