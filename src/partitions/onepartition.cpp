/*
 * Fills a new partition with one value, then titles and logs it under the number it received on
 * creation.
 */
#include "partitions/onepartition.h"

#include <algorithm>

#include "model/logline.h"
#include "model/partition.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

void MakeConstantPartition(Program& p, int n, int value) {
  // Clamped first, so -3 gives "(0)" in title and log too.
  n = std::max(n, 0);
  // A reference, so after NewPartition w means the new partition, not the previous one.
  kazclu& w = p.Partitions.CurrentPartition;
  NewPartition(p, p.Partitions.PartitionList, w, n, true);
  for (int i = 1; i <= n; ++i) w->p[size_t(i)] = value;
  const std::string number = IntToText(w->oznaka_tabele);
  w->vsebina = number + ". Constant [" + IntToText(value) + "] partition (" + IntToText(n) + ")";
  AppendToLog(p, "C " + number + " CONSTANTC " + IntToText(value) + " (" + IntToText(n) + ")");
}

}  // namespace tulvo
