// One run of the program: the core (services, run-wide state, object lists, report blocks), the tables of
// the layers above it and the windows. Tests make a fresh one for each case; nothing survives elsewhere.
// The windows of the layers above are known here only as pointers; the main window's module creates them
// (src/mainwindow/application.h) and reaches the lower layers through MainWindowLink.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/core.h"
#include "run/macrostate.h"
#include "run/netformats.h"
#include "run/windows.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"
#include "toolkit/platform.h"

namespace tulvo {

class MainWindow;
class TForm8;
class TForm10;

class Program : public Core {
 public:
  Program(tk::Dialogs& dialogs, tk::Clock& clock, tk::EventPump& events);
  ~Program() override;

  // The readers and writers of foreign network formats (empty entries: not yet available).
  NetworkFormats NetFormats;

  // The macro player's tables of the run being played (bases, parameters) and the start-up log's outcome.
  MacroSession Macro;

  // The main window, when there is one (null in runs without windows), and what the lower layers may ask
  // of it.
  MainWindow* Form1 = nullptr;
  MainWindowLink* Main = nullptr;
  // The other windows, in the order in which report blocks disable them, then the three never disabled.
  std::unique_ptr<tk::Form> Form2, Form3;
  std::unique_ptr<tk::Form> Form5, Form6, Form7;
  // The drawing window (made with the main window, src/mainwindow/application.h; null in a bare run) and
  // the same window as a form.
  TForm8* Form8 = nullptr;
  tk::Form* DrawWindow = nullptr;
  std::unique_ptr<tk::Form> Form10, Form11, Form12, Form1m, Form2m, Form13;
  // The export-defaults window (Form10 as its own class; null in a bare run).
  TForm10* ExportDefaults = nullptr;

  // The main window's selectors and file dialogs, or spare ones in a run without a main window; whether
  // a macro file is being recorded (its Record item is checked).
  ObjectSelectors Selectors();
  tk::FileDialogSpec& OpenDialog();
  tk::FileDialogSpec& SaveDialog();
  bool RecordingMacro();

  // The settings file read from and written to a named file (LOADINI, SAVEINI); set by the main window's
  // module, empty in a run without a main window. False (message shown) when it cannot be done.
  std::function<bool(const std::string&)> LoadIniFile, SaveIniFile;

  // Outside programs, as the Tools menu keeps them: the path of R ('R') or SPSS ('S'), and the start of a
  // program (which asks first about one that the user has not confirmed in this run). Set by the main
  // window's module; in a run without a main window no path is kept and nothing is started.
  std::function<std::string(char tool)> ToolPath;
  std::function<bool(const tk::ProgramLaunch& launch)> StartTool;

  // The windows a report block disables, the main window first (when there is one).
  std::vector<tk::Form*> BlockedWindows() const override;

 private:
  SpareSelectors spare_;
};

}  // namespace tulvo
