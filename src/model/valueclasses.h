// Class boundaries for dividing a range of values: the range of the current vector or of the current
// network's line values, the user's dividing values or number of classes, and the class of a value.
#pragma once

#include <string>
#include <vector>

namespace tulvo {

class Core;

// Finds the range (max, min) and obtains the answer: the preset answer in InputLine (a macro's operand)
// or the one typed into "Dividing values or #Clusters", which is then kept in InputLine. False when
// there is nothing to divide, on Cancel or for an empty answer.
bool AskDividingValues(Core& p, double& max, double& min, bool fromVector, std::string& answer);
// The boundaries bounds[1..count] in the order given: the dividing values, or for "#k" the k - 1 values
// min + i (max - min) / (k - 1), i = 0 .. k - 2 (to 5 decimals). False when there are none.
bool GetClassBoundaries(Core& p, int& count, double& max, double& min, std::vector<double>& bounds,
                        bool fromVector);
// 0 for x <= bounds[1], j for bounds[j] < x <= bounds[j + 1], count for x above every boundary.
int FindValueClass(double x, const std::vector<double>& bounds, int count);
// The mean of a[1..n]; n >= 1.
double MeanOfIntegers(const std::vector<int>& a, int n);

}  // namespace tulvo
