/*
 * Builds the Tools menu, connects its items to their handlers and starts outside programs for
 * them. A registered program lives in its slot's menu item: the caption carries number and name,
 * the hint the path and parameters, and visibility tells whether the slot is in use. SyncPrograms
 * copies the slots to the settings after a change in the menu, and ProgramsRead fills the slots
 * from the settings after a file is read. The menu must be constructed before WireToolsMenu runs.
 * Slots and the bridges start programs through StartConfirmed, which asks unless the given key is
 * already in the Confirmed set.
 */
#include "mainwindow/toolsmenu.h"

#include <algorithm>
#include <cctype>

#include "files/statbridges.h"
#include "files/tabexport.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/prompts.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

// Slot names EP11 .. EP251 and their design captions EP1 .. EP25.
std::string SlotName(int k) { return "EP" + std::to_string(k) + "1"; }

}  // namespace

// The members are references, and C++ initialises them in the order the class declares them, not
// in the order of this list. A parent such as SendtoR1 must therefore stay declared before the
// items added to it.
ToolsMenu::ToolsMenu(tk::MenuItem& menu, const tk::MenuItem& before)
    : Tools1(menu.AddBefore(before, "Tools1", "&Tools")),
      ProgramR1(Tools1.Add("ProgramR1", "R")),
      SendtoR1(ProgramR1.Add("SendtoR1", "Send to R")),
      CurrentNetwork1(SendtoR1.Add("CurrentNetwork1", "Current Network")),
      NetworksselectedbyCluster1(SendtoR1.Add("NetworksselectedbyCluster1", "Networks selected by Cluster")),
      AllNetworks1(SendtoR1.Add("AllNetworks1", "All Networks")),
      CurrentOnly1(SendtoR1.Add("CurrentOnly1", "Current Vector")),
      SelectedbyCluster1(SendtoR1.Add("SelectedbyCluster1", "Vectors selected by Cluster")),
      All24(SendtoR1.Add("All24", "All Vectors")),
      AllNetworksandVectors1(SendtoR1.Add("AllNetworksandVectors1", "All Networks and Vectors")),
      LocateRGui1(ProgramR1.Add("LocateRGui1", "Locate R")),
      SPSS1(Tools1.Add("SPSS1", "SPSS")),
      SendtoSPSS1(SPSS1.Add("SendtoSPSS1", "Send to SPSS")),
      CurrentNetwork2(SendtoSPSS1.Add("CurrentNetwork2", "Current Network")),
      CurrentPartition1(SendtoSPSS1.Add("CurrentPartition1", "Current Partition")),
      PartitionsselectedbyCluster1(SendtoSPSS1.Add("PartitionsselectedbyCluster1", "Partitions selected by Cluster")),
      AllPArtitions1(SendtoSPSS1.Add("AllPArtitions1", "All Partitions")),
      CurentVector1(SendtoSPSS1.Add("CurentVector1", "Current Vector")),
      VectorsselectedbyCluster1(SendtoSPSS1.Add("VectorsselectedbyCluster1", "Vectors selected by Cluster")),
      AllVectors1(SendtoSPSS1.Add("AllVectors1", "All Vectors")),
      AllPartitionsandVectors1(SendtoSPSS1.Add("AllPartitionsandVectors1", "All Partitions and Vectors")),
      LocateSPSS1(SPSS1.Add("LocateSPSS1", "Locate SPSS")),
      abDelimited1(Tools1.Add("abDelimited1", "Export to Tab Delimited File")),
      CurrentNetwork3(abDelimited1.Add("CurrentNetwork3", "Current Network")),
      CurrentPartition2(abDelimited1.Add("CurrentPartition2", "Current Partition")),
      PartitionsselectedbyCluster2(abDelimited1.Add("PartitionsselectedbyCluster2", "Partitions selected by Cluster")),
      AllPartitions2(abDelimited1.Add("AllPartitions2", "All Partitions")),
      CurrentVector1(abDelimited1.Add("CurrentVector1", "Current Vector")),
      VectorsselectedbyCluster2(abDelimited1.Add("VectorsselectedbyCluster2", "Vectors selected by Cluster")),
      AllVectors2(abDelimited1.Add("AllVectors2", "All Vectors")),
      AllPartitionsandVectors2(abDelimited1.Add("AllPartitionsandVectors2", "All Partitions and Vectors")),
      WebBrowser1(Tools1.Add("WebBrowser1", "Web Browser")),
      Separator1(Tools1.Add("ToolsSeparator1", "-")),
      AddPro1(Tools1.Add("AddPro1", "Add Program")),
      EditProgram1(Tools1.Add("EditProgram1", "Edit Parameters")),
      RemoveProgram1(Tools1.Add("RemoveProgram1", "Remove Program")),
      Separator2(Tools1.Add("ToolsSeparator2", "-")) {
  // The slots' position among the menu's items and their count.
  Tools1.Tag = 9;
  // AddProgram reads this text back as the number of slots it may search.
  Tools1.SetHint(std::to_string(kExternalProgramSlots));
  // Nine items already hang directly under Tools1, so the first slot gets the zero-based position
  // 9 held in Tag. An item added above the slots shifts that number.
  for (int k = 1; k <= kExternalProgramSlots; ++k) {
    tk::MenuItem& slot = Tools1.Add(SlotName(k), "EP" + std::to_string(k));
    slot.SetVisible(false);
    // Only the first nine slots get a key: slot 1 has Ctrl+F1, slot 9 has Ctrl+F9, and slots 10 to
    // 25 have none.
    if (k <= 9) slot.ShortCut = "Ctrl+F" + std::to_string(k);
    // Slots count from 1 in names and captions but from 0 in the array, so slot k is EP[k - 1].
    EP[size_t(k - 1)] = &slot;
  }
}

namespace toolsmenu {

namespace {

ToolsMenu& Tools(MainWindow& w) { return w.Tools; }

// Takes off the padding that Padded adds. Leading and inner blanks stay, and a text of blanks
// alone becomes empty.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Brings a path to exactly kPathWidth characters, so that the parameters begin at index 100.
// "/usr/bin/vim" has 12 characters and gets 88 blanks; a longer path is cut. A path that is
// already padded comes back unchanged.
std::string Padded(const std::string& path) {
  std::string s = path.substr(0, size_t(kPathWidth));
  s.resize(size_t(kPathWidth), ' ');
  return s;
}

// The name of a slot: its caption less "k. ".
std::string SlotLabel(const tk::MenuItem& slot, int k) {
  // The search from position 0 is a prefix test: "3. Plot" in slot 3 gives "Plot", while a caption
  // without the prefix is returned whole.
  const std::string prefix = std::to_string(k) + ". ";
  const std::string& c = slot.Caption();
  return c.rfind(prefix, 0) == 0 ? c.substr(prefix.size()) : c;
}

std::string KeptPath(const std::string& kept) { return TrimRight(kept.substr(0, std::min(kept.size(), size_t(kPathWidth)))); }
// The size test is needed because substr throws when its start lies beyond the end, as it would
// for an empty hint. A text of exactly 100 characters has no parameters.
std::string KeptParameters(const std::string& kept) {
  return kept.size() > size_t(kPathWidth) ? kept.substr(size_t(kPathWidth), size_t(kParameterLimit)) : std::string();
}

// Settings.Programs holds the shown slots in their order, as the settings file writes them.
void SyncPrograms(MainWindow& w) {
  // The list is rebuilt from nothing and has no gaps. With slots 1 and 3 shown it gets two
  // entries, and the next ProgramsRead puts the second one into slot 2.
  ToolsMenu& t = Tools(w);
  std::vector<SettingsCarry::ExternalProgram> shown;
  for (int k = 1; k <= kExternalProgramSlots; ++k) {
    const tk::MenuItem& slot = *t.EP[size_t(k - 1)];
    if (!slot.Visible()) continue;
    const std::string& kept = slot.Hint();
    shown.push_back({SlotLabel(slot, k), kept.substr(0, std::min(kept.size(), size_t(kPathWidth))), KeptParameters(kept)});
  }
  w.Settings.Programs = std::move(shown);
}

// A cluster that exists but is empty counts as no selection.
bool HasMembers(const Program& p) { return p.Clusters.CurrentCluster != nullptr && p.Clusters.CurrentCluster->dimen > 0; }

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for letters outside ASCII.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Programs of Windows' command interpreter cannot run here.
bool WindowsOnly(const std::string& path) {
  // The extension is compared in lower case, so "RUN.BAT" matches too. The length test keeps the
  // start position size - 4 from wrapping round on short names.
  const std::string l = Lower(path);
  return l.size() >= 4 && (l.compare(l.size() - 4, 4, ".bat") == 0 || l.compare(l.size() - 4, 4, ".com") == 0);
}

// ---- Send to R and SPSS, tab-delimited tables

void SendToR(Program& p, MainWindow& w, const Network* net, const vec* vector, int mode) {
  // The handlers pass mode 0 for the current object, 1 for those selected by the cluster and 2 for
  // all of them. They pass null for a kind of object the command does not concern.
  SendObjectsToR(p, net, vector, mode, w.Settings.RGui);
}

void SendToSpss(Program& p, MainWindow& w, const Network* net, const clu1* part, const vec* vector, int mode) {
  SendObjectsToSpss(p, net, part, vector, mode, w.Settings.Spss);
}

// The save dialog of the tab-delimited commands; false when cancelled.
bool AskTabFile(Program& p, MainWindow& w, bool twoFilters) {
  // The dialog's record belongs to the window and is shared, so every field is set anew here.
  // After a true result the callers take the file name and the filter from it.
  tk::FileDialogSpec& d = w.SaveDialog1;
  d.initialDir = p.state.NetDir;
  d.fileName.clear();
  d.defaultExt = "txt";
  // Both filters have the same pattern; only the index of the chosen one tells them apart, and
  // TabPartitionsVectors reads it to decide the form of the table.
  d.filter = twoFilters ? "Tab delimited files (*.txt)|*.txt|Tab delimited files with object names (*.txt)|*.txt"
                        : "Tab delimited files (*.txt)|*.txt";
  d.filterIndex = 1;
  if (!p.dialogs.SaveFile(d)) return false;
  // The folder is kept with its final slash, so "/data/nets/a.txt" makes NetDir "/data/nets/". A
  // name without a slash leaves NetDir as it was.
  const size_t slash = d.fileName.find_last_of('/');
  if (slash != std::string::npos) p.state.NetDir = d.fileName.substr(0, slash + 1);
  return true;
}

// In the calls from the menu, selection is 0 for the current object, 1 for those in the cluster
// and -1 for all; kind is 1 for partitions, 2 for vectors and 0 for both.
void TabPartitionsVectors(Program& p, MainWindow& w, int selection, int kind) {
  if (!AskTabFile(p, w, true)) return;
  WriteTabPartitionsVectors(p, w.SaveDialog1.fileName, selection, kind, w.SaveDialog1.filterIndex == 2 ? 2 : 1);
}

// ---- Paths

void Locate(Program& p, MainWindow& w, std::string& path, const std::string& filter) {
  // The path parameter refers to a field of the settings, so a choice changes the setting at once
  // and a cancelled dialog leaves it alone. Both kinds of slash are accepted when the old path is
  // split, since it may be a Windows path.
  tk::FileDialogSpec& d = w.OpenDialog1;
  const size_t slash = path.find_last_of("/\\");
  d.filter = filter;
  d.filterIndex = 1;
  d.defaultExt.clear();
  d.initialDir = slash == std::string::npos ? std::string() : path.substr(0, slash);
  d.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!p.dialogs.OpenFile(d)) return;
  path = d.fileName;
  // Choosing the program counts as confirming it. The key is the bare path, the same one that
  // StartTool and OpenLinkInBrowser pass to StartConfirmed.
  Tools(w).Confirmed.insert(path);
}

// ---- External programs

void AddProgram(Program& p, MainWindow& w) {
  ToolsMenu& t = Tools(w);
  // The clamp keeps the loop inside EP whatever the hint's text converts to.
  const int count = std::clamp(TextToInt(t.Tools1.Hint()), 0, kExternalProgramSlots);
  int k = 0;
  // Takes the lowest hidden slot, so a removed slot 2 is used again before slot 4. If none is
  // hidden, k stays 0.
  for (int i = 1; i <= count && k == 0; ++i)
    if (!t.EP[size_t(i - 1)]->Visible()) k = i;
  if (k == 0) {
    p.dialogs.Information("Maximum " + std::to_string(count) + " programs can be added");
    return;
  }
  tk::MenuItem& slot = *t.EP[size_t(k - 1)];
  tk::FileDialogSpec& d = w.OpenDialog1;
  d.filter = "Programs (*)|*";
  d.filterIndex = 1;
  d.defaultExt.clear();
  d.initialDir = "/";
  d.fileName.clear();
  if (!p.dialogs.OpenFile(d)) return;
  const std::string path = d.fileName;
  // A long path is refused here because Padded would cut it and so name a different file.
  if (path.size() > size_t(kPathWidth)) {
    ShowWarning(p.dialogs, "The path of a program may have at most 100 characters: " + path);
    return;
  }
  std::string kept = Padded(path);
  const std::optional<std::string> parameters = p.dialogs.InputBox(path, "Type input parameters for the program", "");
  if (!parameters) return;
  kept += parameters->substr(0, size_t(kParameterLimit));
  // The slot is still hidden at this point. Cancelling the next prompt leaves it free, because
  // visibility alone marks a slot as used, and the next program put there overwrites the hint.
  slot.SetHint(kept);
  const std::optional<std::string> name = p.dialogs.InputBox(path, "Name of the option", path);
  if (!name) return;
  slot.SetCaption(std::to_string(k) + ". " + *name);
  slot.SetVisible(true);
  SyncPrograms(w);
}

// Fills the list of registered programs; true when it holds at least one.
bool ListExternalPrograms(MainWindow& w) {
  ToolsMenu& t = Tools(w);
  tk::ListBox& list = w.ListBox1;
  list.ClearItems();
  list.SetBounds(0, 0, w.ClientWidth(), w.ClientHeight());
  for (int k = 1; k <= kExternalProgramSlots; ++k) {
    const tk::MenuItem& slot = *t.EP[size_t(k - 1)];
    if (!slot.Visible()) continue;
    // The caption is cut to 29 characters and the path to 59, each with at least one blank after
    // it, which gives columns of 30 and 60. The cuts affect the display only. The number at the
    // front of the caption survives and is what ProgramListDblClick reads.
    std::string line = slot.Caption().substr(0, 29) + " ";
    line.resize(std::max<size_t>(line.size(), 30), ' ');
    std::string path = KeptPath(slot.Hint()).substr(0, 59) + " ";
    path.resize(std::max<size_t>(path.size(), 60), ' ');
    list.AddItem(line + path + KeptParameters(slot.Hint()));
  }
  return list.Count() > 0;
}

void ShowProgramList(MainWindow& w, int tag, const std::string& hint) {
  // The tag tells ProgramListDblClick what a double click means: 1 edits the program, 2 removes
  // it.
  w.ListBox1.Tag = tag;
  w.ListBox1.SetHint(hint);
  if (ListExternalPrograms(w)) w.ListBox1.SetVisible(true);
}

void ProgramListDblClick(Program& p, MainWindow& w) {
  ToolsMenu& t = Tools(w);
  tk::ListBox& list = w.ListBox1;
  const int row = list.ItemIndex();
  if (row >= 0 && row < list.Count()) {
    // The line begins with the slot's number and a full stop.
    const std::string& item = list.Items()[size_t(row)];
    // The row cannot serve as the slot number, since hidden slots are left out of the list. A line
    // starting "12. Plot" gives 12, whatever row it stands in.
    const int number = TextToInt(item.substr(0, item.find('.')));
    if (number >= 1 && number <= kExternalProgramSlots) {
      tk::MenuItem& slot = *t.EP[size_t(number - 1)];
      const std::string name = SlotLabel(slot, number);
      if (list.Tag == 1) {
        // The name and the parameters are asked separately; cancelling one prompt keeps the old
        // value and does not undo the other.
        if (const auto renamed = p.dialogs.InputBox("Rename option", name + " to", name))
          slot.SetCaption(std::to_string(number) + ". " + *renamed);
        // The old text is copied because the hint is replaced below. A changed text is also a new
        // key for StartConfirmed, so new parameters bring the question back on the next start.
        const std::string kept = slot.Hint();
        if (const auto parameters = p.dialogs.InputBox("Type parameters for", name, KeptParameters(kept)))
          slot.SetHint(Padded(kept.substr(0, std::min(kept.size(), size_t(kPathWidth)))) +
                       parameters->substr(0, size_t(kParameterLimit)));
      } else if (list.Tag == 2) {
        // Removing only hides the slot. SyncPrograms then leaves it out of the settings, and
        // AddProgram can use it again.
        if (AskYesNo(p.dialogs, "Do you want to remove program " + name + "?")) slot.SetVisible(false);
      }
      SyncPrograms(w);
    }
  }
  list.SetVisible(false);
}

void RunExternalProgram(Program& p, MainWindow& w, const tk::MenuItem& slot) {
  if (!slot.Visible()) return;
  const std::string& kept = slot.Hint();
  const std::string path = KeptPath(kept), parameters = KeptParameters(kept);
  bool started = false;
  // The key is the whole kept text, path and parameters together, so a confirmation holds for just
  // this combination. An empty path or a Windows script never reaches the question.
  if (!path.empty() && !WindowsOnly(path))
    started = StartConfirmed(p, w, tk::ProgramLaunch{path, SplitParameters(parameters), p.state.NetDir, {}}, kept);
  if (!started) p.dialogs.Warning("Cannot run the program!");
}

}  // namespace

void WireToolsMenu(Program& p, MainWindow& w) {
  ToolsMenu& t = Tools(w);
  // These getters look up the current object at each click, not once at wiring. The handlers copy
  // them, because they are locals and a reference to them would dangle after this function
  // returns; p and w are held by reference and must outlive the menu.
  auto net = [&p] { return p.nets.CurrentNetwork; };
  auto part = [&p] { return p.Partitions.CurrentPartition; };
  auto vector = [&p] { return p.Vectors.CurrentVector; };
  // True lets the command go on. The handlers call it after testing for a current object, so the
  // warning about the cluster appears only when there is something to export.
  auto clusterMessage = [&p](const char* kind) {
    if (HasMembers(p)) return true;
    ShowWarning(p.dialogs, std::string("Put sequential numbers of ") + kind + " that you want to export to Cluster first!");
    return false;
  };
  // ---- Send to R
  t.CurrentNetwork1.OnClick = [&, net] { if (net()) SendToR(p, w, net(), nullptr, 0); };
  t.NetworksselectedbyCluster1.OnClick = [&, net, clusterMessage] {
    if (net() && clusterMessage("Networks")) SendToR(p, w, net(), nullptr, 1);
  };
  t.AllNetworks1.OnClick = [&, net] { if (net()) SendToR(p, w, net(), nullptr, 2); };
  t.CurrentOnly1.OnClick = [&, vector] { if (vector()) SendToR(p, w, nullptr, vector(), 0); };
  t.SelectedbyCluster1.OnClick = [&, vector, clusterMessage] {
    if (vector() && clusterMessage("Vectors")) SendToR(p, w, nullptr, vector(), 1);
  };
  t.All24.OnClick = [&, vector] { if (vector()) SendToR(p, w, nullptr, vector(), 2); };
  // One of the two kinds is enough here; the other pointer may be null.
  t.AllNetworksandVectors1.OnClick = [&, net, vector] {
    if (net() || vector()) SendToR(p, w, net(), vector(), 2);
  };
  // ---- Send to SPSS
  t.CurrentNetwork2.OnClick = [&, net] { if (net()) SendToSpss(p, w, net(), nullptr, nullptr, 0); };
  t.CurrentPartition1.OnClick = [&, part] { if (part()) SendToSpss(p, w, nullptr, part(), nullptr, 0); };
  t.PartitionsselectedbyCluster1.OnClick = [&, part, clusterMessage] {
    if (part() && clusterMessage("Partitions")) SendToSpss(p, w, nullptr, part(), nullptr, 1);
  };
  t.AllPArtitions1.OnClick = [&, part] { if (part()) SendToSpss(p, w, nullptr, part(), nullptr, 2); };
  t.CurentVector1.OnClick = [&, vector] { if (vector()) SendToSpss(p, w, nullptr, nullptr, vector(), 0); };
  t.VectorsselectedbyCluster1.OnClick = [&, vector, clusterMessage] {
    if (vector() && clusterMessage("Vectors")) SendToSpss(p, w, nullptr, nullptr, vector(), 1);
  };
  t.AllVectors1.OnClick = [&, vector] { if (vector()) SendToSpss(p, w, nullptr, nullptr, vector(), 2); };
  t.AllPartitionsandVectors1.OnClick = [&, part, vector] {
    if (part() || vector()) SendToSpss(p, w, nullptr, part(), vector(), 2);
  };
  // ---- Export to Tab Delimited File
  t.CurrentNetwork3.OnClick = [&, net] {
    if (net() && AskTabFile(p, w, false)) WriteTabNetwork(p, *net(), w.SaveDialog1.fileName);
  };
  t.CurrentPartition2.OnClick = [&, part] { if (part()) TabPartitionsVectors(p, w, 0, 1); };
  t.PartitionsselectedbyCluster2.OnClick = [&, part, clusterMessage] {
    if (part() && clusterMessage("Partitions")) TabPartitionsVectors(p, w, 1, 1);
  };
  t.AllPartitions2.OnClick = [&, part] { if (part()) TabPartitionsVectors(p, w, -1, 1); };
  t.CurrentVector1.OnClick = [&, vector] { if (vector()) TabPartitionsVectors(p, w, 0, 2); };
  t.VectorsselectedbyCluster2.OnClick = [&, vector, clusterMessage] {
    if (vector() && clusterMessage("Vectors")) TabPartitionsVectors(p, w, 1, 2);
  };
  t.AllVectors2.OnClick = [&, vector] { if (vector()) TabPartitionsVectors(p, w, -1, 2); };
  t.AllPartitionsandVectors2.OnClick = [&, part, vector] {
    if (part() || vector()) TabPartitionsVectors(p, w, -1, 0);
  };
  // ---- Paths and programs
  t.LocateRGui1.OnClick = [&] { Locate(p, w, w.Settings.RGui, "R|R|All files|*"); };
  t.LocateSPSS1.OnClick = [&] { Locate(p, w, w.Settings.Spss, "Programs|*|All files|*"); };
  t.WebBrowser1.OnClick = [&] { Locate(p, w, w.Settings.WebBrowser, "Programs|*"); };
  t.AddPro1.OnClick = [&] { AddProgram(p, w); };
  t.EditProgram1.OnClick = [&] { ShowProgramList(w, 1, "Double click to edit"); };
  t.RemoveProgram1.OnClick = [&] { ShowProgramList(w, 2, "Double click to remove"); };
  w.ListBox1.OnDblClick = [&] { ProgramListDblClick(p, w); };
  // Each handler copies its slot pointer, as the loop variable is gone when the item is clicked.
  for (tk::MenuItem* slot : t.EP) slot->OnClick = [&p, &w, slot] { RunExternalProgram(p, w, *slot); };
  // ---- What the bridges and the macro lines use
  p.ToolPath = [&w](char tool) {
    // The settings are read at every call, so a path changed by Locate is used from the next call
    // on. Any letter but R and S gives an empty path.
    return tool == 'R' ? w.Settings.RGui : tool == 'S' ? w.Settings.Spss : std::string();
  };
  p.StartTool = [&p, &w](const tk::ProgramLaunch& launch) { return StartConfirmed(p, w, launch, launch.program); };
}

void ProgramsRead(MainWindow& w, bool fromLoadedFile) {
  ToolsMenu& t = Tools(w);
  // All slots are hidden first, so programs of the earlier settings do not linger when the new
  // list is shorter.
  for (tk::MenuItem* slot : t.EP) slot->SetVisible(false);
  std::vector<SettingsCarry::ExternalProgram>& programs = w.Settings.Programs;
  // Entries beyond the 25 slots are dropped from the settings as well, which keeps the list and
  // the slots equal.
  if (programs.size() > size_t(kExternalProgramSlots)) programs.resize(size_t(kExternalProgramSlots));
  for (size_t i = 0; i < programs.size(); ++i) {
    tk::MenuItem& slot = *t.EP[i];
    const SettingsCarry::ExternalProgram& e = programs[i];
    slot.SetCaption(std::to_string(i + 1) + ". " + e.name);
    slot.SetHint(Padded(e.path) + e.parameters.substr(0, size_t(kParameterLimit)));
    slot.SetVisible(true);
    // The key must be the complete hint, because RunExternalProgram passes that same text.
    if (!fromLoadedFile) t.Confirmed.insert(slot.Hint());
  }
  if (!fromLoadedFile)
    for (const std::string* path : {&w.Settings.RGui, &w.Settings.Spss, &w.Settings.WebBrowser})
      if (!path->empty()) t.Confirmed.insert(*path);
}

bool StartConfirmed(Program& p, MainWindow& w, const tk::ProgramLaunch& launch, const std::string& key) {
  ToolsMenu& t = Tools(w);
  if (!t.Confirmed.count(key)) {
    std::string what = launch.program;
    for (const std::string& a : launch.args) what += " " + a;
    if (!AskYesNo(p.dialogs, "Start the program " + what + "?")) return false;
    // The key is stored before the start, so a program that fails to start is not asked about
    // again. False therefore means either a No or a failed start.
    t.Confirmed.insert(key);
  }
  return t.Launch(launch);
}

// The text -f "my file.txt" -v gives three arguments: -f, my file.txt and -v. Quotes may also
// stand inside a word, so a"b c"d becomes ab cd, and a bare pair of quotes gives an empty
// argument. A quote that is not closed runs to the end of the text.
std::vector<std::string> SplitParameters(const std::string& text) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Without this test, blanks at the end of the text would add an empty argument.
    if (i >= text.size()) break;
    std::string arg;
    bool quoted = false;
    for (; i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t')); ++i) {
      if (text[i] == '"') quoted = !quoted;
      else arg += text[i];
    }
    args.push_back(arg);
  }
  return args;
}

bool OpenLinkInBrowser(Program& p, MainWindow& w, const std::string& link) {
  const bool web = link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0 || link.rfind("mailto:", 0) == 0;
  const size_t colon = link.find(':'), slash = link.find('/');
  const bool relative = !link.empty() && link[0] != '/' && link[0] != '-' && link[0] != '\\' &&
                        (colon == std::string::npos || (slash != std::string::npos && slash < colon));
  if (!(web || relative) || link.find_first_of("\r\n") != std::string::npos) return false;
  const std::string& browser = w.Settings.WebBrowser;
  if (!browser.empty() && tk::FileExists(browser))
    return StartConfirmed(p, w, tk::ProgramLaunch{browser, {link}, p.state.NetDir, {}}, browser);
  // No browser of this system is kept (the default names Windows' one): the desktop's opener.
  return tk::StartProgram(tk::ProgramLaunch{"xdg-open", {link}, p.state.NetDir, {}});
}

}  // namespace toolsmenu
}  // namespace tulvo
