// Commands that combine the current partition with the second (and third) partition named in the main
// window's selectors: extraction of a sub-partition, Merge, Cover with, Add, Min, Max, Fuse, the two
// Expand commands and Intersection. The Ask front ends find the operands by their titles, check them,
// ask the parameters, run the command and show its title in the selector; the execute routines (also
// called by the macro lines) make the new partition current, title it and append its macro line.
#pragma once

#include <string>

#include "model/partition.h"
#include "toolkit/components.h"

namespace tulvo {

class Program;

// The ways of AskCombinePartitions.
enum CombineWay { CombineAdd = 1, CombineMin = 2, CombineMax = 3 };

void AskExtractPartition(Program& p, const std::string& secondTitle, tk::ComboBox& selector,
                         const std::string& defaultList);
void AskMergePartitions(Program& p, const std::string& secondTitle, const std::string& thirdTitle,
                        tk::ComboBox& selector);
void AskCoverPartition(Program& p, const std::string& secondTitle, tk::ComboBox& selector);
void AskCombinePartitions(Program& p, const std::string& secondTitle, tk::ComboBox& selector, int way);
void AskFusePartitions(Program& p, const std::string& secondTitle, tk::ComboBox& selector);
void AskExpandPartition(Program& p, const std::string& secondTitle, tk::ComboBox& selector);
bool AskInsertPartition(Program& p, const std::string& secondTitle, const std::string& thirdTitle,
                        tk::ComboBox& selector, const std::string& defaultList);
void AskIntersectPartitions(Program& p, const std::string& secondTitle, tk::ComboBox& selector);

// The execute routines. Operands of one dimension where the command needs it (the callers check; a
// mismatch makes nothing and gives false).
// The classes of c1 of the vertices whose class in c2 lies in the list, in vertex order (a new current
// partition, not yet titled).
clu1& ExtractPartitionByRanges(Program& p, const clu1& c1, const clu1& c2, const std::string& list);
bool ExtractPartition(Program& p, const clu1& c1, const clu1& c2, const std::string& list);
// W(v) := c2(v) when c3(v) != 0, else c1(v).
bool MergePartitions(Program& p, const clu1& c1, const clu1& c2, const clu1& c3);
// W(v) := k when c2(v) != 0, else c1(v).
bool CoverPartition(Program& p, const clu1& c1, const clu1& c2, int k);
// Sum (999999998 when either class is missing), minimum, maximum (a missing class gives way).
bool AddPartitions(Program& p, const clu1& c1, const clu1& c2);
bool MinPartitions(Program& p, const clu1& c1, const clu1& c2);
bool MaxPartitions(Program& p, const clu1& c1, const clu1& c2);
// c1 followed by c2, whose classes are shifted above c1's unless they already lie above them.
bool FusePartitions(Program& p, const clu1& c1, const clu1& c2);
// The class in c1 (a partition of the network shrunk by c2, cluster k not shrunk) of every vertex of the
// larger network. c2 is not changed.
bool ExpandPartition(Program& p, const clu1& c1, const clu1& c2, int k);
// The current partition (of a network extracted by the listed classes of c2) put back into c1.
bool InsertPartition(Program& p, const clu1& c1, const clu1& c2, const std::string& list);
// One class per distinct pair of classes, numbered in the order of the pair's first vertex, with a
// report line per class.
bool IntersectPartitions(Program& p, const clu1& c1, const clu1& c2);

}  // namespace tulvo
