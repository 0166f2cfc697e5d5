// Comparison of two partitions of one vertex set: the crosstabulation with chi-square, Cramer's V,
// Rajski's information coefficients and the Adjusted Rand Index, and Spearman's rank correlation of the
// class numbers. Both write a report block, leave their figures in CommandResults 1..5 and write one
// macro line; they make no object.
#pragma once

#include <string>
#include <vector>

#include "model/partition.h"

namespace tulvo {

class Program;

// The current partition (C1) against the one titled secondTitle (C2); mode 1 crosstabulation, 2 Spearman.
// "Select two different partitions of same dimensions first!" when one is missing, they differ in size or
// are one object.
void AskComparePartitions(Program& p, const std::string& secondTitle, int mode);
// The execute routine (also of the INFO2CLU line): refuses partitions of different sizes or one partition
// twice with "Partitions must be of same dimensions!". CommandResults 1..5 start as -999999999.
// False when refused.
bool ComparePartitions(Program& p, const clu1& c1, const clu1& c2, int mode);
// The crosstabulation report; false (nothing reported, with a message) when the table would be too large.
bool CrosstabulatePartitions(Program& p, const clu1& c1, const clu1& c2);
void SpearmanRankCorrelation(Program& p, const clu1& c1, const clu1& c2);
// ranks[order[k]] := the mean of the positions of the run of equal classes (classes[order[k]]) around k.
void AssignMidRanks(const std::vector<int>& classes, const std::vector<int>& order, std::vector<double>& ranks, int n);

}  // namespace tulvo
