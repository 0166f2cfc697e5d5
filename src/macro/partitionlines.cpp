/*
 * Runs the macro lines that make, combine and write partitions and permutations. The helpers at
 * the top take operands, bracketed lists and size tokens off the line, moving one shared scan
 * position, so they must be called in the order of the line. Mapping an operand replaces the
 * current object of its kind, which is why lines with two partitions or two permutations save a
 * pointer after each mapping. Sizes are checked and questions put before the routine that does the
 * work is called, and a cancelled question fails the line.
 */
#include "macro/partitionlines.h"

#include "macro/interpreters.h"
#include "model/prompts.h"
#include "model/text.h"
#include "partitions/compositions.h"
#include "partitions/partcombine.h"
#include "partitions/partcommands.h"
#include "partitions/permcommands.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool PartitionPlaying(const MacroLine& m) { return m.p.state.MacroPlaying; }

// A whole bracketed list: from the character after the one at the scan position up to and including the
// first "]" at or after it; the scan position moves past the "]". A line whose list is not closed fails.
bool WholeList(MacroLine& m, std::string& list) {
  // The scan position counts from 1 and the string from 0. A position of 0 is treated like 1.
  const size_t at = m.pos > 0 ? size_t(m.pos - 1) : 0;
  // A position past the end of the line counts as a list that is not closed.
  const size_t close = at < m.line.size() ? m.line.find(']', at) : std::string::npos;
  if (close == std::string::npos) {
    m.p.dialogs.Information("List of clusters not closed with ] in line: " + m.line);
    return false;
  }
  // With the position on the blank before "[1-3,6]", say 8, at is 7, the "]" is found at 14 and
  // the list is the 7 characters from 8 on, brackets included. If the "]" is at the start point
  // itself, the list is empty.
  const size_t from = at + 1;
  list = from <= close ? m.line.substr(from, close - from + 1) : std::string();
  // One step passes the "]" and one turns the index back into a position counted from 1: index 14
  // gives 16.
  m.pos = int(close) + 2;
  return true;
}

// While playing, a list with a "?" is asked for; a cancel fails the line.
bool AskListWhilePlaying(MacroLine& m, std::string& list, bool& asked) {
  // Set before the early return, so the caller can rely on it whenever the result is true.
  asked = false;
  if (!PartitionPlaying(m) || list.find('?') == std::string::npos) return true;
  // The brackets are taken off for the question, so "[1-?]" is offered as "1-?", and are put back
  // around the answer because the routines get the list with them.
  std::string answer = list.size() >= 2 ? list.substr(1, list.size() - 2) : std::string();
  if (!InputCommaList(m.p.dialogs, "Select clusters", "Example: 1-3,6,10-15", answer)) return false;
  list = "[" + answer + "]";
  asked = true;
  return true;
}

// For lines that don't need to know whether the user was asked; MacroFuseClusters does need it and
// calls the two steps itself.
bool ReadList(MacroLine& m, std::string& list) {
  bool asked;
  return WholeList(m, list) && AskListWhilePlaying(m, list, asked);
}

// A whole number that may be negative (classes and constants).
int PartitionSignedInteger(MacroLine& m) { return MacroInteger(m.SignedToken()); }

// While playing, the value read is offered as the answer; false when the question is cancelled.
bool PartitionAskWhilePlaying(MacroLine& m, const std::string& caption, const std::string& prompt, int& value) {
  // Outside a played macro this is true at once and value stays as it was read.
  return !PartitionPlaying(m) || InputInteger(m.p.dialogs, caption, prompt, value);
}

// A size token: one of the row's letters names the current object's dimension (read as it stands); any
// other token is a number, and `number` says so.
int PartitionSizeToken(MacroLine& m, const std::string& letters, bool& number) {
  // A letter outside the row's set is treated as a number, as is an empty token. With "NCV", a
  // token starting with P goes to MacroInteger.
  const std::string t = m.Token();
  number = t.empty() || letters.find(t[0]) == std::string::npos;
  if (number) return MacroInteger(t);
  const PartitionLists& l = m.p.Partitions;
  switch (t[0]) {
    // When there is no current object of the kind named, the size is 0.
    case 'N': return m.p.nets.CurrentNetwork ? m.p.nets.CurrentNetwork->dimen : 0;
    case 'C': return l.CurrentPartition ? l.CurrentPartition->dimen : 0;
    case 'P': return l.CurrentPermutation ? l.CurrentPermutation->dimen : 0;
    case 'V': return m.p.Vectors.CurrentVector ? m.p.Vectors.CurrentVector->dimen : 0;
  }
  return 0;
}

// The first partition (remembered) and the second, of commands on two partitions.
bool TwoPartitions(MacroLine& m, clu1*& c1, clu1*& c2) {
  if (!m.MapPartitionOperand()) return false;
  // Must be saved now, because mapping the second partition makes that one current.
  c1 = m.p.Partitions.CurrentPartition;
  // The second partition is counted from a start of its own in the run state, not from that of the
  // first.
  if (!m.Map('C', m.Integer(), m.run.SecondPartitionStart)) return false;
  c2 = m.p.Partitions.CurrentPartition;
  return true;
}

bool SameDimensions(MacroLine& m, const clu1& a, const clu1& b, const char* warning) {
  if (a.dimen == b.dimen) return true;
  ShowWarning(m.p.dialogs, warning);
  return false;
}

const char kSameDimensions[] = "Partitions must be of same dimensions!";

bool TwoOfSameDimension(MacroLine& m, clu1*& c1, clu1*& c2) {
  // The order matters: c1 and c2 are set only when TwoPartitions succeeds, so the sizes may not be
  // looked at before that.
  return TwoPartitions(m, c1, c2) && SameDimensions(m, *c1, *c2, kSameDimensions);
}

bool TwoPermutations(MacroLine& m, clu1*& p1, clu1*& p2) {
  // Both permutations are counted from the same start, unlike the two partitions above.
  if (!m.Map('P', m.Integer(), m.run.PermutationStart)) return false;
  p1 = m.p.Partitions.CurrentPermutation;
  if (!m.Map('P', m.Integer(), m.run.PermutationStart)) return false;
  p2 = m.p.Partitions.CurrentPermutation;
  return true;
}

bool PartitionMapPermutation(MacroLine& m) { return m.Map('P', m.Integer(), m.run.PermutationStart) != 0; }

}  // namespace

// ---------------------------------------------------------------- C lines

bool MacroWriteVerticesAsLabels(MacroLine& m) {
  if (!m.MapHead('C', m.run.PartitionStart)) return false;
  std::string list;
  if (!WholeList(m, list)) return false;
  // The file name stands after the list, so it can be read only once WholeList has moved the scan
  // position past the "]".
  return WriteClusterVerticesAsLabels(m.p, list, m.FileName());
}

bool MacroDefaultLabelsPartition(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  const std::string t = m.Token();
  int size = 0;
  bool ask = false;
  if (!t.empty() && t[0] == '?') {
    ask = true;  // in every kind of run, offering 0
  } else if (!t.empty() && (t[0] == 'P' || t[0] == 'C' || t[0] == 'V')) {
    const PartitionLists& l = m.p.Partitions;
    if (t[0] == 'P') size = l.CurrentPermutation ? l.CurrentPermutation->dimen : 0;
    if (t[0] == 'C') size = l.CurrentPartition ? l.CurrentPartition->dimen : 0;
    if (t[0] == 'V') size = m.p.Vectors.CurrentVector ? m.p.Vectors.CurrentVector->dimen : 0;
  } else {
    size = MacroInteger(t);
    ask = PartitionPlaying(m);
  }
  if (ask && !InputInteger(m.p.dialogs, "Dimension of Partition", "", size)) return false;
  return MakeDefaultLabelsPartition(m.p, size);
}

bool MacroBinarize(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  std::string list;
  if (!ReadList(m, list)) return false;
  BinarizePartition(m.p, m.p.Partitions.CurrentPartition, list);
  return true;
}

bool MacroFuseClusters(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  // The cluster number stands before the list on the line, so it is read first although it is used
  // last.
  int k = PartitionSignedInteger(m);
  std::string list;
  bool asked = false;
  if (!WholeList(m, list) || !AskListWhilePlaying(m, list, asked)) return false;
  // The new number is asked for only if the list was. A played line with a list free of "?" runs
  // with the number as written.
  if (asked && !InputInteger(m.p.dialogs, "New cluster number", "Select new cluster number", k)) return false;
  FuseClusters(m.p, m.p.Partitions.CurrentPartition, list, k);
  return true;
}

bool MacroExtractPartition(MacroLine& m) {
  clu1 *c1, *c2;
  if (!TwoOfSameDimension(m, c1, c2)) return false;
  std::string list;  // handed on as written: this row asks no question
  if (!WholeList(m, list)) return false;
  return ExtractPartition(m.p, *c1, *c2, list);
}

bool MacroAddPartitions(MacroLine& m) {
  clu1 *c1, *c2;
  return TwoOfSameDimension(m, c1, c2) && AddPartitions(m.p, *c1, *c2);
}

bool MacroMinPartitions(MacroLine& m) {
  clu1 *c1, *c2;
  return TwoOfSameDimension(m, c1, c2) && MinPartitions(m.p, *c1, *c2);
}

bool MacroMaxPartitions(MacroLine& m) {
  clu1 *c1, *c2;
  return TwoOfSameDimension(m, c1, c2) && MaxPartitions(m.p, *c1, *c2);
}

bool MacroCoverPartition(MacroLine& m) {
  clu1 *c1, *c2;
  if (!TwoPartitions(m, c1, c2)) return false;
  // The number is read before the sizes are compared, but the question waits until they match, so
  // the user isn't asked about a line that will fail anyway.
  int k = PartitionSignedInteger(m);
  if (!SameDimensions(m, *c1, *c2, kSameDimensions)) return false;
  if (!PartitionAskWhilePlaying(m, "Select cluster number", "", k)) return false;
  return CoverPartition(m.p, *c1, *c2, k);
}

bool MacroMergePartitions(MacroLine& m) {
  clu1 *c1, *c2;
  if (!TwoPartitions(m, c1, c2)) return false;
  if (!m.Map('C', m.Integer(), m.run.ThirdPartitionStart)) return false;
  clu1* c3 = m.p.Partitions.CurrentPartition;
  // Two comparisons are enough: if the first equals both others, those equal each other.
  if (c1->dimen != c2->dimen || c1->dimen != c3->dimen) {
    ShowWarning(m.p.dialogs, "All three partitions must be of same dimensions!");
    return false;
  }
  return MergePartitions(m.p, *c1, *c2, *c3);
}

bool MacroFusePartitions(MacroLine& m) {
  clu1 *c1, *c2;
  // Any two sizes are accepted, so this uses TwoPartitions and not TwoOfSameDimension.
  return TwoPartitions(m, c1, c2) && FusePartitions(m.p, *c1, *c2);
}

bool MacroIntersectPartitions(MacroLine& m) {
  clu1 *c1, *c2;
  return TwoOfSameDimension(m, c1, c2) && IntersectPartitions(m.p, *c1, *c2);
}

bool MacroInsertPartition(MacroLine& m) {
  clu1 *c1, *c2;
  if (!TwoPartitions(m, c1, c2)) return false;
  // The partition to put back: it stays current and is read by the routine as the current partition.
  if (!m.Map('C', m.Integer(), m.run.ThirdPartitionStart)) return false;
  std::string list;
  if (!WholeList(m, list)) return false;
  if (!SameDimensions(m, *c1, *c2, "Select two partitions of equal dimension first!")) return false;
  return InsertPartition(m.p, *c1, *c2, list);
}

bool MacroExpandPartition(MacroLine& m) {
  clu1 *c1, *c2;
  if (!TwoPartitions(m, c1, c2)) return false;
  const int k = PartitionSignedInteger(m);
  // Equal sizes pass: 10 with 15 or 10 with 10 goes on, 15 with 10 is refused.
  if (c1->dimen > c2->dimen) {
    ShowWarning(m.p.dialogs, "First partition must be of lower (or equal) dimension!");
    return false;
  }
  return ExpandPartition(m.p, *c1, *c2, k);
}

bool MacroNullPartition(MacroLine& m) {
  bool number;
  int size = PartitionSizeToken(m, "NCV", number);
  // Only a written number is offered for change while playing; a size taken from a current object
  // is used without a question.
  if (number && !PartitionAskWhilePlaying(m, "Dimension of null partition", "", size)) return false;
  return MakeConstantPartition(m.p, size, 0);
}

bool MacroConstantPartition(MacroLine& m) {
  const int value = PartitionSignedInteger(m);
  bool number;
  int size = PartitionSizeToken(m, "NCV", number);
  if (number && !PartitionAskWhilePlaying(m, "Dimension of constant partition", "", size)) return false;
  return MakeConstantPartition(m.p, size, value);
}

bool MacroRandomTwoModePartition(MacroLine& m) {
  // The four are initialised from left to right, in the order of the line. Reading them as
  // arguments of one call would not guarantee that order.
  int rows = m.Integer(), cols = m.Integer(), k1 = m.Integer(), k2 = m.Integer();
  // The questions come one after another, and the first cancel skips the rest and fails the line.
  if (!PartitionAskWhilePlaying(m, "Number of Rows", "Input number of vertices in the first mode", rows) ||
      !PartitionAskWhilePlaying(m, "Number of Cols", "Input number of vertices in the second mode", cols) ||
      !PartitionAskWhilePlaying(m, "Number of Row clusters", "", k1) ||
      !PartitionAskWhilePlaying(m, "Number of Col clusters", "", k2))
    return false;
  return MakeRandomTwoModePartition(m.p, rows, cols, k1, k2);
}

bool MacroRandomPartition(MacroLine& m) {
  int k = m.Integer(), n = m.Integer();
  if (!PartitionAskWhilePlaying(m, "Number of clusters", "", k) ||
      !PartitionAskWhilePlaying(m, "Dimension of random partition", "", n))
    return false;
  // The line gives the number of clusters before the dimension, while the routine takes the
  // dimension first.
  return MakeRandomPartition(m.p, n, k);
}

bool MacroCanonicalPartition(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  // The routine takes a flag that is true for 0 on the line and false for any other number.
  CanonizePartition(m.p, m.Integer() == 0);
  return true;
}

bool MacroCanonicalByFrequencies(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  CanonizeByFrequencies(m.p);
  return true;
}

bool MacroReorderPartition(MacroLine& m) {
  if (!m.MapPartitionOperand() || !PartitionMapPermutation(m)) return false;
  const PartitionLists& l = m.p.Partitions;
  if (l.CurrentPartition->dimen != l.CurrentPermutation->dimen) {
    ShowWarning(m.p.dialogs, "Cannot reorder partition!");
    return false;
  }
  return ReorderPartition(m.p);
}

bool MacroPartitionFromPermutation(MacroLine& m) {
  if (!PartitionMapPermutation(m)) return false;
  int k = m.Integer();
  // The permutation has to be mapped before this, since its dimension is part of the prompt: 40
  // vertices give "between 1 and 40".
  const std::string prompt = "between 1 and " + IntToText(m.p.Partitions.CurrentPermutation->dimen);
  if (!PartitionAskWhilePlaying(m, "Number of clusters", prompt, k)) return false;
  return MakePartitionFromPermutation(m.p, k);
}

bool MacroComposePartitionPermutation(MacroLine& m) {
  // The operands are mapped from left to right, and a failure stops the chain before the routine
  // runs. The next function names the same two kinds the other way round.
  return m.MapPartitionOperand() && PartitionMapPermutation(m) && ComposePartitionPermutation(m.p);
}

bool MacroComposePermutationPartition(MacroLine& m) {
  return PartitionMapPermutation(m) && m.MapPartitionOperand() && ComposePermutationPartition(m.p);
}

bool MacroComposePartitionPartition(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  // Saved before the second mapping replaces it. If the line names the same number twice, the
  // mapping is simply done twice.
  clu1* c1 = m.p.Partitions.CurrentPartition;
  if (!m.MapPartitionOperand()) return false;  // the second is mapped like the first
  return ComposePartitionPartition(m.p, *c1, *m.p.Partitions.CurrentPartition);
}

bool MacroComposePermutations(MacroLine& m) {
  clu1 *p1, *p2;
  return TwoPermutations(m, p1, p2) && ComposePermutations(m.p, *p1, *p2);
}

// ---------------------------------------------------------------- P lines

bool MacroPermutationFromPartition(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  // The line maps only the partition; the permutation handed on is whichever one is current at
  // that moment.
  MakePermutationFromPartition(m.p, m.p.Partitions.CurrentPermutation);
  return true;
}

bool MacroIdentityPermutation(MacroLine& m) {
  bool number;
  int size = PartitionSizeToken(m, "NCV", number);
  if (number && !PartitionAskWhilePlaying(m, "Dimension of identity permutation", "", size)) return false;
  return MakeIdentityPermutation(m.p, size);
}

bool MacroRandomPermutation(MacroLine& m) {
  bool number;
  int size = PartitionSizeToken(m, "NCV", number);
  if (number && !PartitionAskWhilePlaying(m, "Dimension of random permutation", "", size)) return false;
  return MakeRandomPermutation(m.p, size);
}

bool MacroRandomTwoModePermutation(MacroLine& m) {
  // The rows token knows N (the row vertices of the current network) and C; anything else is a number.
  const std::string r = m.Token();
  int rows = 0;
  if (!r.empty() && r[0] == 'N')
    rows = m.p.nets.CurrentNetwork ? m.p.nets.CurrentNetwork->dimen2 : 0;
  else if (!r.empty() && r[0] == 'C')
    rows = m.p.Partitions.CurrentPartition ? m.p.Partitions.CurrentPartition->dimen : 0;
  else
    rows = MacroInteger(r);
  bool number;
  int size = PartitionSizeToken(m, "NCV", number);
  // Both questions depend on the size token: when it is a letter, the number of rows isn't asked
  // for either, even if it was written as a number.
  if (number && (!PartitionAskWhilePlaying(m, "Dimension of random permutation", "", size) ||
                 !PartitionAskWhilePlaying(m, "Number of vertices in the first subset", "", rows)))
    return false;
  return MakeRandomTwoModePermutation(m.p, size, rows);
}

// The routine gets no permutation as an argument, so the mapping has to succeed first; otherwise
// the line fails without calling it.
bool MacroInversePermutation(MacroLine& m) { return PartitionMapPermutation(m) && MakeInversePermutation(m.p); }

bool MacroMirrorPermutation(MacroLine& m) {
  if (!PartitionMapPermutation(m)) return false;
  MakeMirrorPermutation(m.p);
  return true;
}

bool MacroFusePermutations(MacroLine& m) {
  clu1 *p1, *p2;
  // No size comparison is made before the two permutations are handed on, in the order of the
  // line.
  return TwoPermutations(m, p1, p2) && FusePermutations(m.p, *p1, *p2);
}

}  // namespace tulvo
