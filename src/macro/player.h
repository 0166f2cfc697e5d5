// The commands that replay and record sessions: Macro > Play, Macro > Record, File > Repeat Session and
// the start-up log tulvo.log.
#pragma once

#include <string>

namespace tulvo {

class Program;

// Macro > Play (Ctrl+M): ends a recording without asking, then plays a chosen macro file with the
// recorded values offered for confirmation.
void PlayMacro(Program& p);
// File > Repeat Session (Ctrl+S): ends a recording without asking, then plays a chosen session log or
// macro file with the values as written.
void RepeatSession(Program& p);
// Macro > Record: starts recording into a chosen macro file, or (after a Yes) stops the recording.
void RecordMacro(Program& p);
// Shows the main window's open dialog as its caller prepared it and plays the chosen file; then
// refreshes all selectors and switches the drawing window back on.
void PlayLogFile(Program& p);
// Plays the start-up log; false when it stopped before its end (also remembered for the batch run's
// exit status).
bool PlayStartupLog(Program& p, const std::string& fileName);
// True unless the start-up log of this run stopped before its end.
bool StartupLogRanToEnd(const Program& p);

}  // namespace tulvo
