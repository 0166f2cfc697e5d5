// The report window: everything commands report, saved into the run's report file rep1.rep, and while
// a command runs the one way to stop the program.
#pragma once

#include <string>
#include <vector>

#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Core;
class SettingsFile;

class ReportWindow : public tk::Form {
 public:
  explicit ReportWindow(Core& p);

  tk::Memo& Memo1 = Make<tk::Memo>("Memo1");
  tk::MenuItem& File1;
  tk::MenuItem& Save1;
  tk::MenuItem& SaveAs1;
  tk::MenuItem& ClearReport1;
  tk::MenuItem& StopandExitTulvo1;
  tk::FileDialogSpec SaveDialog1;

  void FormCreate();
  void FormActivate();
  void Save1Click();
  void SaveAs1Click();
  void ClearReport1Click();
  void StopandExitTulvo1Click();
  void Memo1KeyPress(char& key);

 private:
  void LayoutMemo();
  Core& p_;
};

// Makes the report file rep1.rep in the working directory empty and remembers its name.
void CreateReportFile(Core& p);
// At the end of a run (EXIT, the end of the start-up log or its stop on an error, File > Exit, Stop and
// Exit): with Auto Report on, the report file gets everything the report window holds, the lines
// written after the last block closed included.
void SaveReportAtEndOfRun(Core& p);
// Ends the program with this status once the report file holds the whole report.
void EndRun(Core& p, int status);
// Applies the report window's keys (Form4.Left ... Form4.ClientWidth) of a settings file.
void ReadReportWindowSettings(Core& p, const std::string& settingsFile);
void ReadReportWindowSettings(Core& p, const SettingsFile& file);
// With a file name: saves the lines there. Without: appends them to the report under the window's caption
// (unless the window is the report window itself) and saves the report window into the report file.
void AppendLinesToReport(Core& p, tk::Form& window, const std::vector<std::string>& lines,
                         const std::string& fileName);
void AppendListBoxToReport(Core& p, tk::Form& window, tk::ListBox& list, const std::string& fileName);
void AppendTreeViewToReport(Core& p, tk::Form& window, tk::TreeView& tree, const std::string& fileName);
// Appends the lines of the transfer file x.tmp to the report under the caption.
void AppendTmpFileToReport(Core& p, const std::string& caption);

}  // namespace tulvo
