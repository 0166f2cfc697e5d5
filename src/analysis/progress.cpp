/*
 * Counts gathered by the inline Check lead here to Due, which writes through the report block.
 */
#include "analysis/progress.h"

#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

ProgressTicker::ProgressTicker(Program& p, bool enabled) : p_(p), enabled_(enabled) {
  if (enabled_) startTime_ = p.clock.Now();
}

void ProgressTicker::Due(double percent) {
  started_ = true;
  // Starts a new stride, so Check stays quiet for 4096 steps.
  pending_ = 0;
  ReportProgress(p_, percent, startTime_);
}

void ProgressTicker::Finish(int n) {
  if (enabled_ && n > 1000000) ReportLine(p_, RealToText(100, 7, 2) + "% finished.");
}

}  // namespace tulvo
