#include "partitions/vecresults.h"

#include <climits>

#include "model/prompts.h"
#include "model/report.h"
#include "run/program.h"

namespace tulvo {

vec& NewResultVector(Program& p, int n) {
  VectorLists& l = p.Vectors;
  return *NewVector(p, l.VectorList, l.CurrentVector, n);
}

bool CheckVectorDimension(Program& p, int64_t n) {
  if (n < 0) {
    ShowWarning(p.dialogs, "Dimension must not be negative!");
    return false;
  }
  if (n > INT_MAX - 1) {
    ShowWarning(p.dialogs, "Dimension is too large!");
    return false;
  }
  if (!FitsInMemory(p, uint64_t(n + 1) * sizeof(double))) {
    ShowWarning(p.dialogs, kNotEnoughMemory);
    return false;
  }
  return true;
}

}  // namespace tulvo
