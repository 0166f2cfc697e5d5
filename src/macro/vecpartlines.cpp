/*
 * Plays the macro lines that compare two partitions and those that lead between vectors,
 * partitions and permutations. A routine maps the object numbers in the order in which the line
 * has them; the objects become current, and most of the called routines find them there instead of
 * getting them as arguments. Bracketed text is read after the numbers, from the scan position they
 * leave behind. False comes back for an operand that cannot be mapped, for a refused option or
 * size, and where a called routine reports failure.
 */
#include "macro/vecpartlines.h"

#include <string>

#include "macro/interpreters.h"
#include "model/prompts.h"
#include "partitions/partcompare.h"
#include "partitions/vecpartitions.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool VecPartMapVector(MacroLine& m) { return m.Map('V', m.Integer(), m.run.VectorStart) != 0; }
bool VecPartMapPermutation(MacroLine& m) { return m.Map('P', m.Integer(), m.run.PermutationStart) != 0; }

// The text between the next "[" from the scan position and the following "]" (to the end without one);
// the scan position moves past it.
std::string Bracketed(MacroLine& m) {
  // The scan position counts from 1 and string indexes from 0, hence the -1 here and the +2 below.
  // With "]" at index 12 the position becomes 14, which is index 13, the character after the
  // bracket.
  const size_t open = m.line.find('[', size_t(m.pos - 1));
  if (open == std::string::npos) return {};
  size_t close = m.line.find(']', open + 1);
  if (close == std::string::npos) close = m.line.size();
  m.pos = int(close) + 2;
  return m.line.substr(open + 1, close - open - 1);
}

// Compares the current vector with the current partition, so both must have been mapped before.
bool SameSize(MacroLine& m) {
  if (m.p.Vectors.CurrentVector->dimen == m.p.Partitions.CurrentPartition->dimen) return true;
  ShowWarning(m.p.dialogs, "Partition and Vector must be of same dimensions!");
  return false;
}

}  // namespace

bool MacroComparePartitions(MacroLine& m) {
  // The mode is the character after the eight of INFO2CLU: "INFO2CLU2" gives 2, and a bare keyword
  // gives 0 and is refused. The test comes before any mapping, so a refused line leaves the
  // current objects alone.
  const int mode = m.keyword.size() > 8 ? m.keyword[8] - '0' : 0;
  if (mode != 1 && mode != 2) {
    ShowWarning(m.p.dialogs, "Unknown command: " + m.line);
    return false;
  }
  if (!m.MapPartitionOperand()) return false;
  clu1* c1 = m.p.Partitions.CurrentPartition;
  if (!m.Map('C', m.Integer(), m.run.SecondPartitionStart)) return false;
  clu1* c2 = m.p.Partitions.CurrentPartition;
  // Mapping the second operand made it current; the first is put back so that it is the current
  // partition during the comparison and after it.
  m.p.Partitions.CurrentPartition = c1;
  return ComparePartitions(m.p, *c1, *c2, mode);
}

bool MacroPartitionFromVector(MacroLine& m) {
  if (!VecPartMapVector(m)) return false;
  return MakePartitionFromVector(m.p, Bracketed(m));
}

bool MacroPartitionByStep(MacroLine& m) {
  if (!VecPartMapVector(m)) return false;
  const std::string text = Bracketed(m);
  const size_t comma = text.find(',');
  // Without a comma, find returns npos and substr takes the whole text, so the step is 0.
  // "[2,0.5]" gives first 2 and step 0.5.
  const double first = MacroReal(text.substr(0, comma));
  const double step = comma == std::string::npos ? 0 : MacroReal(text.substr(comma + 1));
  // The row is true: a refused step shows its reason and the run goes on.
  MakePartitionByThresholdStep(m.p, first, step);
  return true;
}

bool MacroPartitionByTruncating(MacroLine& m) { return VecPartMapVector(m) && MakePartitionByTruncating(m.p); }

bool MacroCountMinMaxVector(MacroLine& m) {
  if (!m.MapPartitionOperand() || !VecPartMapVector(m)) return false;
  return CountMinMaxByClusters(m.p);
}

bool MacroCountByClusters(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  // Only the counts: no vector takes part, as when the line was recorded.
  kazvec saved = m.p.Vectors.CurrentVector;
  // CountMinMaxByClusters gets just the program, so the current vector is taken away for the
  // length of the call.
  m.p.Vectors.CurrentVector = nullptr;
  const bool ok = CountMinMaxByClusters(m.p);
  // The old vector returns only if none is current after the call; one that became current in the
  // meantime stays.
  if (m.p.Vectors.CurrentVector == nullptr) m.p.Vectors.CurrentVector = saved;
  return ok;
}

bool MacroPermutationFromVector(MacroLine& m) {
  if (!VecPartMapVector(m)) return false;
  MakePermutationFromVector(m.p);
  return true;
}

bool MacroShrinkVector(MacroLine& m) {
  if (!VecPartMapVector(m) || !m.MapPartitionOperand()) return false;
  const std::string text = Bracketed(m);
  const size_t comma = text.find(',');
  const int s = MacroInteger(text.substr(0, comma));
  // "[10,2]" gives s 10 and kind 2. Without a comma the kind is 0, which the range test below
  // refuses.
  const int kind = comma == std::string::npos ? 0 : MacroInteger(text.substr(comma + 1));
  if (kind < 1 || kind > 5) {
    ShowWarning(m.p.dialogs, "Unknown command: " + m.line);
    return false;
  }
  if (!SameSize(m)) return false;
  return ShrinkVector(m.p, s, kind);
}

bool MacroExtractSubvector(MacroLine& m) {
  if (!VecPartMapVector(m) || !m.MapPartitionOperand()) return false;
  // Unlike Bracketed, this keeps the brackets: the list runs from the first nonblank character to
  // the "]" inclusive, or to the end of the line without one. When only blanks are left, the list
  // is empty.
  const size_t from = m.line.find_first_not_of(' ', size_t(m.pos - 1));
  std::string list;
  if (from != std::string::npos) {
    const size_t close = m.line.find(']', from);
    list = m.line.substr(from, close == std::string::npos ? std::string::npos : close - from + 1);
  }
  // Tested after both mappings, since SameSize looks at the current objects.
  if (!SameSize(m)) return false;
  ExtractSubvector(m.p, list);
  return true;
}

bool MacroVectorFromPartition(MacroLine& m) {
  if (!m.MapPartitionOperand()) return false;
  MakeVectorFromPartition(m.p);
  return true;
}

bool MacroVectorFromPermutation(MacroLine& m) {
  if (!VecPartMapPermutation(m)) return false;
  MakeVectorFromPermutation(m.p);
  return true;
}

bool MacroComposePartitionVector(MacroLine& m) {
  if (!m.MapPartitionOperand() || !VecPartMapVector(m)) return false;
  ComposePartitionWithVector(m.p);
  return true;
}

bool MacroComposePermutationVector(MacroLine& m) {
  // The permutation number comes first in the line, so it must be mapped first; || keeps that
  // order and stops at the first failure.
  if (!VecPartMapPermutation(m) || !VecPartMapVector(m)) return false;
  ComposePermutationWithVector(m.p);
  return true;
}

}  // namespace tulvo
