// Report blocks: every command writes its text into the report window between an opening and a closing
// call. While a block is open the other windows are disabled and the report window offers only
// "Stop and Exit Tulvo"; ReportLine is the one place where pending window messages are handled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/components.h"

namespace tulvo {

class Core;

inline const std::string kReportRule(78, '-');
inline const std::string kWorking = " Working...";
inline const std::string kTimeSpent = " Time spent:  ";

void BeginReport(Core& p, const std::string& title);
void BeginInfoReport(Core& p, const std::string& title);
void ReportLine(Core& p, const std::string& text);
// The lines of the blocks in order, as ReportLine would write them one by one (a long report made
// beforehand, perhaps by several threads).
void ReportLines(Core& p, std::vector<tk::Memo::Block>& blocks);
void EndReport(Core& p);
void EndInfoReport(Core& p);
// Warning box, ok := false, then the block is released without a time line.
void FailWithMessage(Core& p, const std::string& message, bool& ok);
// As FailWithMessage, closing the shared object file first.
void FailAndCloseFile(Core& p, const std::string& message, bool& ok);

// Whether an object of this many bytes can be made: within the run's memory budget when one is set,
// else within the free memory and swap of the machine. A file's header can claim any size; a reader asks
// before it allocates and refuses the file with kNotEnoughMemory instead of ending the program. An object
// of a few pages (kFewBytes) is weighed against the budget alone: the program's every other allocation (a
// line's text, a report line) takes as much without asking the system.
bool FitsInMemory(const Core& p, uint64_t bytes);
inline constexpr uint64_t kFewBytes = 64 << 10;
// The bytes that FitsInMemory allows (0: nothing known, no limit); `fresh`: the system's figures read
// again rather than a recent reading given again.
uint64_t MemoryRoom(const Core& p, bool fresh = false);
inline const std::string kNotEnoughMemory = "Not enough memory!";
// Bytes that one vertex of a network read from a file takes (record, arrays and bookkeeping).
inline constexpr uint64_t kBytesPerVertex = 128;

// A date-time difference (days) as a time of day h:mm:ss: 25 hours show as 1:00:00.
std::string FormatElapsed(double days);
// The silence flag of Repeat Last Command: while set, blocks write nothing and touch no window.
bool ReportsSilenced(const Core& p);
// "  12.50% finished. Time spent: 0:00:10" once more than 10 seconds passed since the last one.
// Returns true when it wrote the line.
bool ReportProgress(Core& p, double percent, double startTime, const std::string& what = "% finished. Time spent: ");

}  // namespace tulvo
