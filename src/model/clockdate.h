// Clock readings (days since 30 December 1899, with the time of day as the fraction) as the dates that
// exported pictures carry.
#pragma once

#include <string>

namespace tulvo {

// "mm-dd-yyyy", and with `withTime` ", h:mm:ss" after it. A reading outside the years 1899 to 9999 (or not
// a number) is taken as 0, 30 December 1899.
std::string ClockDateText(double now, bool withTime);

}  // namespace tulvo
