/*
 * Binds the shared list and size routines to vectors: results join VectorList, and sizes are
 * checked per double.
 */
#include "partitions/vecresults.h"

#include "partitions/results.h"
#include "run/program.h"

namespace tulvo {

vec& NewResultVector(Program& p, int n) {
  VectorLists& l = p.Vectors;
  return *NewVector(p, l.VectorList, l.CurrentVector, n);
}

bool CheckVectorDimension(Program& p, int64_t n) { return CheckDimension(p, n, sizeof(double)); }

}  // namespace tulvo
