#include "model/report.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "model/core.h"
#include "model/logline.h"
#include "model/reportwindow.h"
#include "model/text.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {

// A window that holds the state already is left as it is: a read in a macro, which opens no block,
// enables windows that are enabled.
void SetWindowsEnabled(Core& p, bool enabled) {
  std::vector<tk::Form*> forms = p.BlockedWindows();
  if (forms.empty()) return;
  if (forms.front()->Enabled() != enabled) forms.front()->SetEnabled(enabled);
  bool state = forms.front()->Enabled();
  for (size_t i = 1; i < forms.size(); ++i)
    if (forms[i]->Enabled() != state) forms[i]->SetEnabled(state);
  p.Form4->File1.SetVisible(enabled);
  p.Form4->StopandExitTulvo1.SetVisible(!enabled);
}

void Open(Core& p, const std::string& title, bool working) {
  if (!ReportsSilenced(p)) {
    ReportWindow& w = *p.Form4;
    w.Show();
    w.BringToFront();
    w.Memo1.AddLine("");
    ReportLine(p, kReportRule);
    w.Memo1.AddLine(title);
    ReportLine(p, kReportRule);
    w.SetCaption("Report");
    if (working) w.Memo1.AddLine(kWorking);
    AppendToLog(p, "Msg " + title);
    SetWindowsEnabled(p, false);
  }
  p.LastProgressTime = p.CommandStartTime = p.clock.Now();
}

// Monotonic nanoseconds for spacing the event handling of report lines. A report of millions of lines
// asks for it at every line, so the coarse clock (a few milliseconds fine, read without a system call)
// is taken where there is one.
int64_t EventsTick() {
#ifdef CLOCK_MONOTONIC_COARSE
  timespec t{};
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) == 0) return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
#endif
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Release(Core& p) {
  if (p.state.AutoReport) AppendLinesToReport(p, *p.Form4, p.Form4->Memo1.Lines(), "");
  SetWindowsEnabled(p, true);
}

}  // namespace

bool ReportsSilenced(const Core& p) { return p.Form9->Button4.Tag != 0; }

void BeginReport(Core& p, const std::string& title) { Open(p, title, true); }
void BeginInfoReport(Core& p, const std::string& title) { Open(p, title, false); }

void ReportLine(Core& p, const std::string& text) {
  if (ReportsSilenced(p)) return;
  p.Form4->Memo1.AddLine(text);
  p.Form4->Memo1.Repaint();
  // Pending events go through at most every 30 ms: a file of millions of comment lines is not held up by
  // the window system, and a long command still answers the Stop item.
  const int64_t now = EventsTick();
  if (p.LastEventsTick != INT64_MIN && now - p.LastEventsTick < 30'000'000) return;
  p.LastEventsTick = now;
  p.events.ProcessPending();
}

void ReportLines(Core& p, std::vector<tk::Memo::Block>& blocks) {
  if (ReportsSilenced(p)) return;
  for (tk::Memo::Block& b : blocks) {
    p.Form4->Memo1.AddLines(std::move(b));
    p.Form4->Memo1.Repaint();
    const int64_t now = EventsTick();
    if (p.LastEventsTick != INT64_MIN && now - p.LastEventsTick < 30'000'000) continue;
    p.LastEventsTick = now;
    p.events.ProcessPending();
  }
  blocks.clear();
}

std::string FormatElapsed(double days) {
  double frac = days - std::floor(days);
  long long ms = std::llround(frac * 86400000.0);
  if (ms >= 86400000LL) ms -= 86400000LL;
  long long s = ms / 1000;
  long long h = s / 3600, m = (s / 60) % 60, sec = s % 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", h, m, sec);
  std::string out(buf);
  if (out.size() > 50) out.resize(50);
  return out;
}

void EndReport(Core& p) {
  if (ReportsSilenced(p)) return;
  std::string line = kTimeSpent + FormatElapsed(p.clock.Now() - p.CommandStartTime);
  tk::Memo& memo = p.Form4->Memo1;
  if (memo.LineCount() > 0 && memo.LastLine() == kWorking)
    memo.SetLine(memo.LineCount() - 1, line);
  else
    memo.AddLine(line);
  Release(p);
}

void EndInfoReport(Core& p) {
  if (ReportsSilenced(p)) return;
  Release(p);
}

void FailWithMessage(Core& p, const std::string& message, bool& ok) {
  p.dialogs.Warning(message);
  ok = false;
  EndInfoReport(p);
}

void FailAndCloseFile(Core& p, const std::string& message, bool& ok) {
  p.dialogs.Warning(message);
  ok = false;
  p.DataFile.Close();
  EndInfoReport(p);
}

uint64_t MemoryRoom(const Core& p, bool fresh) {
  uint64_t room = p.state.MemoryBudget;
  const tk::MemoryFigures figures = tk::ReadMemoryFigures(fresh);
  if (const auto& m = figures.system) {
    uint64_t free = m->availablePhysical + m->availableSwap;
    if (room == 0 || free < room) room = free;
  }
  // The process's own limits count too: a limit on its address space or its control group's memory.
  if (const auto& own = figures.process)
    if (room == 0 || *own < room) room = std::max<uint64_t>(*own, 1);
  return room;
}

bool FitsInMemory(const Core& p, uint64_t bytes) {
  if (bytes <= kFewBytes) return p.state.MemoryBudget == 0 || bytes <= p.state.MemoryBudget;
  if (const uint64_t room = MemoryRoom(p); room == 0 || bytes <= room) return true;
  // A recent reading given again is lessened by the pages taken since: only fresh figures refuse.
  const uint64_t room = MemoryRoom(p, true);
  return room == 0 || bytes <= room;
}

bool ReportProgress(Core& p, double percent, double startTime, const std::string& what) {
  double now = p.clock.Now();
  if (now - p.LastProgressTime <= 10.0 / 86400.0) return false;
  ReportLine(p, RealToText(percent, 7, 2) + what + FormatElapsed(now - startTime));
  p.LastProgressTime = now;
  return true;
}

}  // namespace tulvo
