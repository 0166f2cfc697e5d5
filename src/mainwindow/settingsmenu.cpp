/*
 * Carries out the Options menu commands that load and save settings files, choose fonts and switch
 * the dialog style. WireSettingsMenu connects the menu items, and also the program's LoadIniFile
 * and SaveIniFile hooks, to the functions here. The settings themselves live in p.state: a command
 * changes them there and then passes them on to the open forms, since each form's dialogs hold
 * their own copy of the style flag. Menu commands ask for a name and log their line after success,
 * while the hooks take a given name and log nothing here.
 */
#include "mainwindow/settingsmenu.h"

#include "drawing/draw.h"
#include "mainwindow/settings.h"
#include "mainwindow/unit1.h"
#include "model/logline.h"
#include "model/objfile.h"
#include "run/program.h"

namespace tulvo::settingsmenu {

namespace {

// Cuts at the last separator of either kind, so "C:\data/run.ini" gives "C:\data"; a bare
// "run.ini" gives "." for the working directory.
std::string DirectoryOf(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : name.substr(0, slash);
}

// On cancel both name and ExportDir stay as they were. On acceptance the directory is remembered
// at once, so the next dialog opens there even if the load or save then fails.
bool AskIniName(Program& p, bool save, std::string& name) {
  tk::FileDialogSpec d;
  d.filter = "Tulvo ini files (*.ini)|*.ini";
  d.initialDir = p.state.ExportDir;
  d.oldStyle = p.state.OldStyleDialogs;
  if (!(save ? p.dialogs.SaveFile(d) : p.dialogs.OpenFile(d))) return false;
  name = WithExtension(d.fileName, ".ini");
  p.state.ExportDir = DirectoryOf(name);
  return true;
}

// Keeps the two state flags opposite to each other. The forms are tested for null, so the state is
// updated even when there is no window to pass it to.
void ApplyOldStyle(Program& p, bool old) {
  p.state.OldStyleDialogs = old;
  p.state.UseLatestCommonDialogs = !old;
  if (p.Form1 != nullptr) {
    p.Form1->Windows7.SetChecked(old);
    p.Form1->OpenDialog1.oldStyle = p.Form1->SaveDialog1.oldStyle = old;
  }
  if (p.Form8 != nullptr) p.Form8->SaveDialog1.oldStyle = old;
}

// The settings just read take effect in the dialogs and the main window's font.
void ApplyLoadedSettings(Program& p) {
  // Passing the flag its own value is not idle: the call derives the opposite flag and brings the
  // menu check mark and the dialogs into line with it.
  ApplyOldStyle(p, p.state.OldStyleDialogs);
  if (p.Form1 != nullptr) p.Form1->ApplyMainWindowFont(false);
}

}  // namespace

bool LoadIni(Program& p, const std::string& fileName) {
  if (!LoadSettingsFile(p, fileName)) {
    p.dialogs.Warning("Cannot open file " + fileName);
    return false;
  }
  ApplyLoadedSettings(p);
  return true;
}

bool SaveIni(Program& p, const std::string& fileName) {
  if (!WritableFileName(fileName)) {
    p.dialogs.Warning("It is not possible to write to file " + fileName);
    return false;
  }
  return SaveSettingsFile(p, fileName);
}

void Load1Click(Program& p) {
  std::string name;
  // From the menu a file that cannot be read ends the command without a message (and without its line).
  if (!AskIniName(p, false, name) || !LoadSettingsFile(p, name)) return;
  ApplyLoadedSettings(p);
  AppendToLog(p, "LOADINI \"" + name + "\"");
}

void Save8Click(Program& p) {
  std::string name;
  // The && chain stops at a cancelled dialog or a failed save, so SAVEINI is logged only for a
  // file that was written.
  if (AskIniName(p, true, name) && SaveIni(p, name)) AppendToLog(p, "SAVEINI \"" + name + "\"");
}

void Windows71Click(Program& p) { ApplyOldStyle(p, !p.state.OldStyleDialogs); }

void Selectfont1Click(Program& p) {
  MainWindow& w = *p.Form1;
  w.FontDialog1.name = p.state.FontName;
  w.FontDialog1.size = p.state.FontSize;
  auto chosen = p.dialogs.PickFont(w.FontDialog1);
  if (!chosen) return;
  w.FontDialog1 = *chosen;
  // Only the name is stored here, whereas the monospaced picker stores the size as well.
  p.state.FontName = chosen->name;
  w.ApplyMainWindowFont(true);
}

void SelectMonospacedFont1Click(Program& p) {
  MainWindow& w = *p.Form1;
  w.FontDialog1.name = p.state.FontMonospacedName;
  w.FontDialog1.size = p.state.FontSize;
  auto chosen = p.dialogs.PickFont(w.FontDialog1);
  if (!chosen) return;
  w.FontDialog1 = *chosen;
  p.state.FontMonospacedName = chosen->name;
  // Both pickers start from this one size, so choosing 10 here also makes the proportional font
  // dialog open at 10.
  p.state.FontSize = chosen->size;
}

void UseDefaultFonts1Click(Program& p) {
  p.state.FontName = "MS Sans Serif";
  p.state.FontMonospacedName = "Courier New";
  p.state.FontSize = 12;
  p.Form1->ApplyMainWindowFont(false);
  p.dialogs.Information("Proportional font set to MS Sans Serif, monospaced to Courier New.");
}

void WireSettingsMenu(Program& p, MainWindow& w) {
  // The handlers hold p by reference, so it must outlive them.
  p.LoadIniFile = [&p](const std::string& name) { return LoadIni(p, name); };
  p.SaveIniFile = [&p](const std::string& name) { return SaveIni(p, name); };
  // Form9 is looked up at the click, so it need not exist yet when the menu is wired.
  w.ReadOptions1.OnClick = [&p] { p.Form9->ShowGroup(p.Form9->GroupBox1); };
  w.Blockmodel1.OnClick = [&p] { p.Form9->ShowGroup(p.Form9->RadioGroup1); };
  w.Load1.OnClick = [&p] { Load1Click(p); };
  w.Save8.OnClick = [&p] { Save8Click(p); };
  w.Windows7.OnClick = [&p] { Windows71Click(p); };
  // Options > Select Font, after Read - Write.
  tk::MenuItem& fonts = w.Options1.AddBefore(w.Blockmodel1, "SelectFont1", "Select Font");
  fonts.Add("Selectfont1", "Proportional Font").OnClick = [&p] { Selectfont1Click(p); };
  fonts.Add("SelectMonospacedFont1", "Monospaced Font").OnClick = [&p] { SelectMonospacedFont1Click(p); };
  fonts.Add("UseDefaultFonts1", "Default Fonts").OnClick = [&p] { UseDefaultFonts1Click(p); };
  for (tk::MenuItem* item : {&w.Simple1, &w.ShortReport1}) {
    item->SetChecked(true);
    item->AutoCheck = true;
  }
  w.UpdatingClusterwithOriginalVertexNumbers1.Tag = 2;
  // The hidden Ulmar menu's two further items have no shortcut and no command: they are never invoked.
  w.Ulmar1.Add("ExtractSubCluster1", "Extract SubCluster from given Cluster according to Partition");
  w.Ulmar1.Add("CLUSTERWrite1", "CLUSTER: Write Cluster Values as Default Vertex Labels to File");
}

}  // namespace tulvo::settingsmenu
