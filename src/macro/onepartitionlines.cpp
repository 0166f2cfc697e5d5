/*
 * Reads a value and a size from one macro line and hands both to MakeConstantPartition. The size
 * is the dimension of the current network, partition or vector, or a number.
 */
#include "macro/onepartitionlines.h"

#include "macro/interpreters.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/vector.h"
#include "partitions/onepartition.h"
#include "run/program.h"

namespace tulvo {

bool MacroConstantPartition(MacroLine& m) {
  Program& p = m.p;
  const int value = MacroInteger(m.SignedToken());
  const std::string token = m.Token();
  int size = 0;
  // An empty token gives a null character, which matches no letter and so falls through to the
  // number branch.
  const char first = token.empty() ? '\0' : token[0];
  if (first == 'N') {
    // Without a current object the size is 0.
    size = p.nets.CurrentNetwork ? p.nets.CurrentNetwork->dimen : 0;
  } else if (first == 'C') {
    size = p.Partitions.CurrentPartition ? p.Partitions.CurrentPartition->dimen : 0;
  } else if (first == 'V') {
    size = p.Vectors.CurrentVector ? p.Vectors.CurrentVector->dimen : 0;
  } else {
    size = MacroInteger(token);
    // A played macro asks for the size; a replayed session log takes it as written.
    if (p.state.MacroPlaying && !InputInteger(p.dialogs, "Dimension of constant partition", "", size)) return false;
  }
  MakeConstantPartition(p, size, value);
  return true;
}

}  // namespace tulvo
