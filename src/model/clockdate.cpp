/*
 * Turns a day count with a time fraction into month-day-year text by integer calendar arithmetic
 * alone, so no time zone or C library calendar plays a part.
 */
#include "model/clockdate.h"

#include <cmath>
#include <cstdio>

namespace tulvo {

std::string ClockDateText(double now, bool withTime) {
  if (!std::isfinite(now) || now < 0 || now > 2958465) now = 0;
  const long long day = (long long)std::floor(now);
  // The 1e-6 keeps floor from losing a second to rounding; the next line holds a result pushed to
  // midnight at 23:59:59.
  long long secs = (long long)std::floor((now - double(day)) * 86400 + 1e-6);
  if (secs >= 86400) secs = 86399;
  // Civil date of the days since 1 March of the year 0 (day 0 of the clock is 30 December 1899).
  const long long z = day - 25569 + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March: day 0 has doy 304, which gives mp 9, d 30, m 12 and year 1899.
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[96];
  if (withTime)
    std::snprintf(buf, sizeof buf, "%02lld-%02lld-%04lld, %lld:%02lld:%02lld", m, d, y, secs / 3600, secs / 60 % 60,
                  secs % 60);
  else
    std::snprintf(buf, sizeof buf, "%02lld-%02lld-%04lld", m, d, y);
  return buf;
}

}  // namespace tulvo
