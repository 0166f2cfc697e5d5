/*
 * Holds the run's report text in one memo and writes it to disk, either whole to the report file
 * or to a file the user picks. Text of other windows goes through x.tmp in the working directory,
 * is added to the memo line by line, and then the whole memo is saved, so the report file mirrors
 * the memo. CreateReportFile sets the name these saves use and so has to run before them. The
 * window's placement comes from a settings file, and a run ended through EndRun saves the report
 * first when automatic reports are on.
 */
#include "model/reportwindow.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/core.h"
#include "model/logline.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/readfor.h"
#include "model/report.h"
#include "model/text.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {

// A failed write only shows a warning and returns, so callers carry on; EndRun, for example, still
// terminates.
void SaveOrWarn(Core& p, const std::string& name, const std::vector<std::string>& lines) {
  if (!SaveLinesUtf8(name, lines)) p.dialogs.Warning("It is not possible to write to file " + name);
}

}  // namespace

ReportWindow::ReportWindow(Core& p)
    : tk::Form("Form4", "Report"),
      File1(Menu().Add("File1", "File")),
      Save1(File1.Add("Save1", "Save")),
      SaveAs1(File1.Add("SaveAs1", "Save As")),
      ClearReport1(File1.Add("ClearReport1", "Empty Report")),
      StopandExitTulvo1(Menu().Add("StopandExitTulvo1", "Stop and Exit Tulvo")),
      p_(p) {
  SetLeft(482);
  SetTop(124);
  SetClientWidth(529);
  SetClientHeight(179);
  // Hidden until a report block opens; opening and closing blocks swap it with the File menu.
  StopandExitTulvo1.SetVisible(false);
  tk::FontSpec f;
  f.name = "Courier New";
  Memo1.SetFont(f);
  Memo1.SetColor(14811135);
  Memo1.WordWrap = false;
  LayoutMemo();
  // The handlers capture this, so the window has to stay at one address while they are bound.
  OnResize = [this] { LayoutMemo(); };
  OnActivate = [this] { FormActivate(); };
  OnCreate = [this] { FormCreate(); };
  Save1.OnClick = [this] { Save1Click(); };
  SaveAs1.OnClick = [this] { SaveAs1Click(); };
  ClearReport1.OnClick = [this] { ClearReport1Click(); };
  StopandExitTulvo1.OnClick = [this] { StopandExitTulvo1Click(); };
  Memo1.OnKeyPress = [this](char& c) { Memo1KeyPress(c); };
}

void ReportWindow::LayoutMemo() { Memo1.SetBounds(0, 0, ClientWidth(), ClientHeight()); }

void ReportWindow::FormCreate() {
  // The reader places the window through p_.Form4, not through this, so that pointer must be set
  // before OnCreate runs.
  std::string ini = p_.InWorkingDir("tulvo.ini");
  if (tk::FileExists(ini)) ReadReportWindowSettings(p_, ini);
}

// Font settings are taken from the run's state at each activation, so a change made elsewhere
// shows once the window is activated again.
void ReportWindow::FormActivate() {
  tk::FontSpec f = Memo1.Font();
  f.size = p_.state.FontSize;
  f.name = p_.state.FontMonospacedName;
  Memo1.SetFont(f);
  Memo1.SetColor(14612478);
}

// With an empty name and this window as source, nothing is appended: the memo goes straight to the
// report file.
void ReportWindow::Save1Click() { AppendLinesToReport(p_, *this, Memo1.Lines(), ""); }

void ReportWindow::SaveAs1Click() {
  SaveDialog1.oldStyle = p_.state.OldStyleDialogs;
  SaveDialog1.defaultExt = "rep";
  SaveDialog1.fileName = "*.rep";
  // Only an empty start directory is filled in; one the dialog already holds is kept.
  if (SaveDialog1.initialDir.empty()) SaveDialog1.initialDir = p_.state.WorkingDir;
  if (!p_.dialogs.SaveFile(SaveDialog1)) return;
  AppendLinesToReport(p_, *this, Memo1.Lines(), SaveDialog1.fileName);
}

void ReportWindow::ClearReport1Click() {
  Memo1.Clear();
  AppendToLog(p_, "EMPTYREPORT");
}

void ReportWindow::StopandExitTulvo1Click() {
  if (AskYesNo(p_.dialogs, "Stop execution and exit Tulvo immediately?")) EndRun(p_, 0);
}

void ReportWindow::Memo1KeyPress(char& key) {
  // Typing # releases a block by hand: the other windows are enabled again and no time line is
  // written.
  if (key == '#') EndInfoReport(p_);
}

void CreateReportFile(Core& p) {
  std::string name = p.InWorkingDir("rep1.rep");
  ObjectFile f;
  f.Create(name, false);
  f.Close();
  p.ReportFileName = name;
}

// An empty name means no report file was created, and then nothing is saved.
void SaveReportAtEndOfRun(Core& p) {
  if (p.state.AutoReport && !p.ReportFileName.empty()) SaveOrWarn(p, p.ReportFileName, p.Form4->Memo1.Lines());
}

// Saving comes first because the memo's text would be lost once the run terminates.
void EndRun(Core& p, int status) {
  SaveReportAtEndOfRun(p);
  p.Terminate(status);
}

namespace {

// The report window's keys. A line's key is looked up once in a table of them; a key the table does not
// hold belongs to another window, and its line is passed over.
enum class ReportKey { Left, Top, Height, Width, ClientHeight, ClientWidth };

// The report window's keys and what each stands for.
const SettingsKeyTable<ReportKey> kReportKeys = SettingsKeyTable<ReportKey>::Of([] {
  using K = ReportKey;
  // The map is a temporary, but its keys view string literals, which outlive the table. Six keys
  // need 24 places, so the table keeps its minimum of 64.
  return std::unordered_map<std::string_view, ReportKey>{
      {"Form4.Left", K::Left}, {"Form4.Top", K::Top}, {"Form4.Height", K::Height}, {"Form4.Width", K::Width},
      {"Form4.ClientHeight", K::ClientHeight}, {"Form4.ClientWidth", K::ClientWidth}};
}());

// The report window's key of a line's first word, or none. Keys compare exactly, letter case included.
std::optional<ReportKey> ReportWindowKey(const SettingsFile::Line& line) {
  const ReportKey* key = kReportKeys.Find(line);
  if (key == nullptr) return std::nullopt;
  return *key;
}

}  // namespace

void ReadReportWindowSettings(Core& p, const std::string& settingsFile) {
  ReadReportWindowSettings(p, SettingsFile(p, settingsFile));
}

void ReadReportWindowSettings(Core& p, const SettingsFile& file) {
  if (!file.Opened()) return;
  ReportWindow& w = *p.Form4;
  // A file with the byte-order mark is read as UTF-8: its lines as they stand.
  for (const SettingsFile::Line& line : file.Lines()) {
    const std::optional<ReportKey> key = ReportWindowKey(line);
    if (!key) continue;
    int pos = line.afterKey;
    // The scan works on a copy of the position, since the line is shared with other windows'
    // readers. Values are applied at once in file order, so of two Form4.Left lines with 100 and
    // 200, the window ends at 200.
    const int v = TextToInt(ScanQuotedSignedToken(file.Marked() ? line.bytes : line.text, pos));
    switch (*key) {
      case ReportKey::Left: w.SetLeft(v); break;
      case ReportKey::Top: w.SetTop(v); break;
      case ReportKey::Height: w.SetHeight(v); break;
      case ReportKey::Width: w.SetWidth(v); break;
      case ReportKey::ClientHeight: w.SetClientHeight(v); break;
      case ReportKey::ClientWidth: w.SetClientWidth(v); break;
    }
  }
}

// A given file name receives just these lines and leaves the report alone. Without one, lines of
// another window are appended under its caption, while Form4's own are in the memo already and
// would otherwise appear twice.
void AppendLinesToReport(Core& p, tk::Form& window, const std::vector<std::string>& lines,
                         const std::string& fileName) {
  if (!fileName.empty()) {
    SaveOrWarn(p, fileName, lines);
    return;
  }
  if (window.Name() != "Form4") {
    SaveOrWarn(p, p.InWorkingDir("x.tmp"), lines);
    AppendTmpFileToReport(p, window.Caption());
    p.Form4->Show();
  }
  // The memo is read afresh here so that lines appended just above are included.
  SaveOrWarn(p, p.ReportFileName, p.Form4->Memo1.Lines());
}

namespace {

// Differs from AppendLinesToReport in not testing the window's name: without a file name the lines
// are appended whatever window they come from.
void AppendAlways(Core& p, tk::Form& window, const std::vector<std::string>& lines, const std::string& fileName) {
  if (!fileName.empty()) {
    SaveOrWarn(p, fileName, lines);
    return;
  }
  SaveOrWarn(p, p.InWorkingDir("x.tmp"), lines);
  AppendTmpFileToReport(p, window.Caption());
  p.Form4->Show();
  SaveOrWarn(p, p.ReportFileName, p.Form4->Memo1.Lines());
}

}  // namespace

void AppendListBoxToReport(Core& p, tk::Form& window, tk::ListBox& list, const std::string& fileName) {
  AppendAlways(p, window, list.Items(), fileName);
}

void AppendTreeViewToReport(Core& p, tk::Form& window, tk::TreeView& tree, const std::string& fileName) {
  AppendAlways(p, window, tree.TextLines(), fileName);
}

// Expects x.tmp to be written beforehand. While reports are silenced, ReportLine drops every line
// and the memo stays unchanged.
void AppendTmpFileToReport(Core& p, const std::string& caption) {
  ReportLine(p, "");
  ReportLine(p, kReportRule);
  ReportLine(p, caption);
  ReportLine(p, kReportRule);
  std::vector<std::string> lines;
  LoadLines(p.InWorkingDir("x.tmp"), lines);
  for (const auto& l : lines) ReportLine(p, l);
  ReportLine(p, "");
}

}  // namespace tulvo
