#include "macro/player.h"

#include "macro/runner.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/reportwindow.h"
#include "model/selectors.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {

// Lines go back to a fresh session log; replayed lines never go into the macro file being recorded.
void StopRecording(Program& p) {
  if (p.Main) {
    p.Main->RecordItem().SetChecked(false);
    p.Main->RecordItem().SetCaption("Record");
  }
  OpenNewSessionLog(p);
  p.state.MacroRecording = false;
}

// ".mcr" unless one of the three characters before the name's last one is a full stop.
std::string MacroFileName(const std::string& name) {
  const size_t n = name.size();
  for (size_t i = n >= 4 ? n - 4 : 0; i + 1 < n; ++i)
    if (name[i] == '.') return name;
  return name + ".mcr";
}

// What every file run's caller does afterwards.
bool PlayFile(Program& p, const std::string& fileName) {
  bool ok = RunMacroFile(p, fileName, FileRunState(p), "");
  RefreshObjectCombos(p, p.Selectors());
  p.state.DrawWindowOff = false;
  return ok;
}

}  // namespace

void PlayLogFile(Program& p) {
  tk::FileDialogSpec& dialog = p.OpenDialog();
  if (!p.dialogs.OpenFile(dialog)) return;
  p.state.MacroDir = DirectoryOfFile(dialog.fileName);
  PlayFile(p, dialog.fileName);
}

void PlayMacro(Program& p) {
  if (p.RecordingMacro()) StopRecording(p);
  p.state.MacroPlaying = true;
  tk::FileDialogSpec& dialog = p.OpenDialog();
  dialog.initialDir = p.state.MacroDir;
  dialog.defaultExt = "mcr";
  dialog.fileName.clear();
  dialog.filter = "Tulvo macro file (*.mcr)|*.mcr";
  PlayLogFile(p);
  p.state.MacroPlaying = false;
}

void RepeatSession(Program& p) {
  if (p.RecordingMacro()) StopRecording(p);
  p.state.MacroPlaying = false;
  tk::FileDialogSpec& dialog = p.OpenDialog();
  dialog.defaultExt = "log";
  dialog.fileName.clear();
  dialog.filter = "Tulvo log files (*.log; *.mcr)|*.log;*.mcr";
  dialog.initialDir = p.state.WorkingDir;
  PlayLogFile(p);
}

void RecordMacro(Program& p) {
  // Recording is the state of the main window's Record item.
  if (!p.Main) return;
  tk::MenuItem& record = p.Main->RecordItem();
  if (record.Checked()) {
    if (AskYesNo(p.dialogs, "Are you sure you want to stop recording?")) StopRecording(p);
    return;
  }
  tk::FileDialogSpec& dialog = p.SaveDialog();
  dialog.fileName.clear();
  dialog.defaultExt.clear();  // the extension rule below is the command's own
  dialog.filter = "Tulvo macro files (*.mcr)|*.mcr";
  dialog.initialDir = p.state.MacroDir;
  if (!p.dialogs.SaveFile(dialog)) return;
  const std::string chosen = dialog.fileName;
  const std::string file = MacroFileName(chosen);
  // A file that cannot be created leaves the session log in place: nothing is recorded.
  if (!WriteLogHeader(p, file)) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + file);
    return;
  }
  p.state.LogFile = file;
  record.SetChecked(true);
  p.state.MacroRecording = true;
  record.SetCaption("Recording to file: " + chosen);
  p.state.MacroDir = DirectoryOfFile(chosen);
}

bool PlayStartupLog(Program& p, const std::string& fileName) {
  p.state.MacroPlaying = false;
  bool ok = PlayFile(p, fileName);
  p.Macro.StartupLogRanToEnd = ok;
  SaveReportAtEndOfRun(p);
  return ok;
}

bool StartupLogRanToEnd(const Program& p) { return p.Macro.StartupLogRanToEnd; }

}  // namespace tulvo
