// Info > Memory: the memory of the computer and of the process's address space, in kilobytes.
#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/info.h"
#include "model/logline.h"
#include "model/report.h"
#include "model/reportwindow.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"

namespace tulvo {

std::string FormatThousands(double x) {
  const long long v = std::llround(x);
  if (v == 0) return {};
  const char sep = tk::LocaleSeparators().thousands;
  // Subtracting in unsigned arithmetic gives the magnitude even for the lowest long long, whose
  // negation would overflow.
  unsigned long long u = v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
  std::string digits = std::to_string(u);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before a digit when the number of digits left is a multiple of 3: for
    // 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(sep);
    out.push_back(digits[i]);
  }
  return v < 0 ? "-" + out : out;
}

std::string FormatKilobytes(double x) {
  std::string s = FormatThousands(x);
  // Longer texts are not cut; they push the rest of the row to the right. A value that rounds to 0
  // becomes 15 blanks.
  return s.size() < 15 ? MakeBlanks(int(15 - s.size())) + s : s;
}

namespace {

double Kilobytes(uint64_t bytes) { return double(bytes) / 1024.0; }

// " (+1,234 kB since last call)", or "" before the first report; the last free amount becomes `now`.
std::string ChangeSinceLastCall(Program& p, double now, bool emptyWhenUnchanged) {
  // Lives in the program state so that it lasts from one report to the next; -1 stands for no
  // report yet.
  double& last = p.state.LastFreeMemory;
  std::string text;
  if (last != -1 && !(emptyWhenUnchanged && last == now)) {
    const double diff = now - last;
    // Only the plus is added here, as FormatThousands brings its own minus: going from 5000 to
    // 3766 gives " (-1,234 kB since last call)".
    text = std::string(diff > 0 ? " (+" : " (") + FormatThousands(diff) + " kB since last call)";
  }
  // Stored even when no text is returned, so the next report compares with this one.
  last = now;
  return text;
}

}  // namespace

void ReportMemoryStatus(Program& p, const tk::MemoryStatus& m) {
  const double physical = Kilobytes(m.availablePhysical), virt = Kilobytes(m.availableVirtual);
  // A free address space above 3000000 kB counts as 64-bit even if the system query says
  // otherwise.
  const std::string system = tk::Is64BitSystem() || virt > 3000000 ? "64bit OS" : "32bit OS";
  if (!ReportsSilenced(p)) p.Form4->Show();
  const std::string rule = MakeDashes(88);
  ReportLine(p, rule);
  ReportLine(p, "Global Memory Status, " + system);
  ReportLine(p, rule);
  ReportLine(p, "kilobytes of physical memory:           " + FormatKilobytes(Kilobytes(m.totalPhysical)) + " kB");
  // Exactly one of the two free amounts, the smaller, carries the change since the previous report.
  const bool physicalIsSmaller = m.availableVirtual >= m.availablePhysical;
  // ChangeSinceLastCall replaces the stored amount, so it must run just once per report; the two
  // opposite conditions, here and at the virtual line, ensure that. Equal amounts count as
  // physical.
  const std::string physicalChange = physicalIsSmaller ? ChangeSinceLastCall(p, physical, false) : "";
  ReportLine(p, "kilobytes of free physical memory:      " + FormatKilobytes(physical) + " kB" + physicalChange);
  ReportLine(p, "percent of memory in use:               " + IntToTextWidth(m.memoryLoad, 13) + " %");
  ReportLine(p, "");
  ReportLine(p, "kilobytes of paging file space:         " + FormatKilobytes(Kilobytes(m.totalSwap)) + " kB");
  ReportLine(p, "kilobytes of free paging file space:    " + FormatKilobytes(Kilobytes(m.availableSwap)) + " kB");
  ReportLine(p, "");
  ReportLine(p, "kilobytes of virtual address space:     " + FormatKilobytes(Kilobytes(m.totalVirtual)) + " kB");
  const std::string virtualChange = physicalIsSmaller ? "" : ChangeSinceLastCall(p, virt, true);
  ReportLine(p, "kilobytes of free virtual address space:" + FormatKilobytes(virt) + " kB" + virtualChange);
  ReportLine(p, rule);
  AppendToLog(p, "MEMORYSTATUS");
}

void ReportMemoryStatus(Program& p) {
  tk::MemoryStatus m;
  // If the reading fails, the report is still written, from the default-constructed figures.
  if (auto read = tk::ReadMemoryStatus()) m = *read;
  ReportMemoryStatus(p, m);
}

}  // namespace tulvo
