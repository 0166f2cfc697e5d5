// The Options window: thresholds and limits for reading and drawing, the results of divisions by zero, the
// switches of the readers and writers, the options of fragment search, of hierarchical clustering, of
// clustering with a constraint and of signed-graph partitioning. Most options live both in a run-wide
// variable and in the control that shows it; the click rules (options.cpp) keep the two equal.
#pragma once

#include <array>
#include <cstdint>
#include <forward_list>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/components.h"

namespace tulvo {

class Core;

// A settings file read whole at one opening, split into the lines that every window's reader takes from
// it. A line ends at a line feed; a carriage return just before it (or at the end of the file) is not
// part of the line, one elsewhere is; the last line counts when it holds a byte, with or without its line
// end. An empty file has no lines.
class SettingsFile {
 public:
  struct Line {
    // Past the byte-order mark; a line that is not UTF-8 is taken as Latin-1 and held in UTF-8.
    std::string_view text;
    // The line's bytes as they stand in the file.
    std::string_view bytes;
    // The first word of the text as ScanRangeToken takes it from position 1, and the position it leaves
    // behind the word. Every key is ASCII and Latin-1 leaves ASCII bytes as they are, so a word that is a
    // key is the same word at the same place in the bytes.
    std::string_view key;
    int afterKey = 1;
    // std::hash of the key, for SettingsKeySet.
    size_t keyHash = 0;
  };

  // Reads a regular file; a file that cannot be opened leaves Opened false and no lines, and so does a
  // large one (16 MiB or more) whose bytes and lines the run's memory has no room for.
  SettingsFile(const Core& p, const std::string& fileName);
  // The lines of bytes held already, as those of a file that holds them.
  explicit SettingsFile(std::string bytes);
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  bool Opened() const { return opened_; }
  // The file starts with the UTF-8 byte-order mark (which no line holds).
  bool Marked() const { return marked_; }
  const std::vector<Line>& Lines() const { return lines_; }
  // The number of lines the main window and the Options window read: a line of a megabyte or more (its
  // carriage return counted) ends their reading before it.
  size_t LinesWithinLimit() const { return withinLimit_; }

 private:
  std::string bytes_;
  std::forward_list<std::string> latin1_;  // the lines taken as Latin-1, in UTF-8 (most files have none)
  std::vector<Line> lines_;
  size_t withinLimit_ = 0;
  bool opened_ = false, marked_ = false;
  // Splits bytes_ into the lines.
  void Split();
};

// The keys of one window's reader and what each of them stands for, looked up by the hash of a line's key
// that the file took once: the places of a table of at least four times as many places as keys hold an
// entry's number or nothing, and the entries after a key's place are tried in turn up to an empty one.
// Most lines, the other windows', end at an empty place without a comparison of their keys.
template <class Value>
class SettingsKeyTable {
 public:
  // The keys of a table whose entries' first members are the keys and second members their values (a
  // key again keeps its first value); the keys' texts live as long as the table.
  template <class Table>
  static SettingsKeyTable Of(const Table& table) {
    SettingsKeyTable keys;
    keys.mask_ = 63;
    while (keys.mask_ + 1 < 4 * std::size(table)) keys.mask_ = 2 * keys.mask_ + 1;
    keys.places_.assign(keys.mask_ + 1, 0);
    for (const auto& [key, value] : table) keys.Add(key, value);
    return keys;
  }
  // What the line's key stands for, or null.
  const Value* Find(const SettingsFile::Line& line) const {
    for (size_t at = line.keyHash & mask_;; at = (at + 1) & mask_) {
      const uint32_t entry = places_[at];
      if (entry == 0) return nullptr;
      const Entry& e = entries_[entry - 1];
      if (e.hash == line.keyHash && e.key == line.key) return &e.value;
    }
  }

 private:
  struct Entry {
    std::string_view key;
    size_t hash;
    Value value;
  };
  void Add(std::string_view key, const Value& value) {
    const size_t hash = std::hash<std::string_view>{}(key);
    size_t at = hash & mask_;
    for (; places_[at] != 0; at = (at + 1) & mask_)
      if (entries_[places_[at] - 1].key == key) return;
    entries_.push_back({key, hash, value});
    places_[at] = uint32_t(entries_.size());
  }
  std::vector<Entry> entries_;
  std::vector<uint32_t> places_;
  size_t mask_ = 0;
};

class OptionsWindow : public tk::Form {
 public:
  OptionsWindow() : tk::Form("Form9", "Options") {
    SaveUnicode.SetCaption("Save Files as Unicode UTF8 with BOM?");
    IgnoreMissing.SetCaption("Ignore Missing Values in Info/Vector?");
    CheckBox12.SetCaption("Save coordinates of vertices?");
    CheckBox12.SetChecked(true);
    CheckBox17.SetCaption("Save complete vertex description?");
    EqualVertexLabelsCheck.SetCaption("Check equality of vertex descriptions by reading?");
    EqualVertexLabelsCheck.SetChecked(true);
    EqualLineLabelsCheck.SetCaption("Check equality of line descriptions by reading?");
    EqualLineLabelsCheck.SetChecked(true);
    Edit15.SetText("10");
    Button4.SetCaption("Repeat Last Command");
    SetUpControls();
  }
  tk::CheckBox& SaveUnicode = Make<tk::CheckBox>("SaveUnicode");
  tk::CheckBox& IgnoreMissing = Make<tk::CheckBox>("IgnoreMissing");
  tk::CheckBox& CheckBox12 = Make<tk::CheckBox>("CheckBox12");
  tk::CheckBox& CheckBox17 = Make<tk::CheckBox>("CheckBox17");
  tk::CheckBox& EqualVertexLabelsCheck = Make<tk::CheckBox>("EqualVertexLabelsCheck");
  tk::CheckBox& EqualLineLabelsCheck = Make<tk::CheckBox>("EqualLineLabelsCheck");
  tk::Edit& Edit15 = Make<tk::Edit>("Edit15");
  tk::Button& Button4 = Make<tk::Button>("Button4");  // its tag is the silence flag of report blocks

  // ---- the settings file: groups, fields and switches
  // Groups, one shown at a time.
  tk::RadioGroup& RadioGroup1 = Make<tk::RadioGroup>("RadioGroup1");  // "Type of Connection"
  tk::Panel& GroupBox1 = Make<tk::Panel>("GroupBox1");                // "Read / Save Options"
  tk::Panel& GroupBox2 = Make<tk::Panel>("GroupBox2");                // "Type of Fragment"
  tk::Panel& Panel32a = Make<tk::Panel>("Panel32a");                  // "Hierarchical Clustering"
  tk::Panel& relconst = Make<tk::Panel>("relconst");                  // "Clustering wih Constraint"
  tk::Panel& SignedOptions = Make<tk::Panel>("SignedOptions");        // "Partitioning Signed Graphs"
  // "Read / Save Options".
  tk::Edit& MaskEdit2 = Make<tk::Edit>("MaskEdit2");  // ReadLineThreshold
  tk::Edit& MaskEdit1 = Make<tk::Edit>("MaskEdit1");  // MaxVerticesToDraw
  tk::Edit& MaskEdit3 = Make<tk::Edit>("MaskEdit3");  // LargeNetworkLimit
  tk::Edit& Edit1 = Make<tk::Edit>("Edit1");          // XDivZeroResult
  tk::Edit& Edit2 = Make<tk::Edit>("Edit2");          // ZeroDivZeroResult
  tk::CheckBox& CheckBox1 = Make<tk::CheckBox>("CheckBox1");
  tk::CheckBox& CheckBox2 = Make<tk::CheckBox>("CheckBox2");
  tk::CheckBox& CheckBox9 = Make<tk::CheckBox>("CheckBox9");
  tk::CheckBox& CheckBox19 = Make<tk::CheckBox>("CheckBox19");
  tk::CheckBox& CheckBox3 = Make<tk::CheckBox>("CheckBox3");
  tk::CheckBox& CheckBox10 = Make<tk::CheckBox>("CheckBox10");
  tk::CheckBox& CheckBox8 = Make<tk::CheckBox>("CheckBox8");
  // "Type of Fragment".
  tk::CheckBox& CheckBox5 = Make<tk::CheckBox>("CheckBox5");
  tk::CheckBox& CheckBox4 = Make<tk::CheckBox>("CheckBox4");
  tk::CheckBox& CheckBox6 = Make<tk::CheckBox>("CheckBox6");
  tk::CheckBox& CheckBox16 = Make<tk::CheckBox>("CheckBox16");
  tk::CheckBox& CheckBox7 = Make<tk::CheckBox>("CheckBox7");
  tk::CheckBox& CheckBox11 = Make<tk::CheckBox>("CheckBox11");
  tk::CheckBox& CheckBox14 = Make<tk::CheckBox>("CheckBox14");
  tk::CheckBox& CheckBox13 = Make<tk::CheckBox>("CheckBox13");
  tk::CheckBox& ProdHier = Make<tk::CheckBox>("ProdHier");
  tk::CheckBox& CheckBox15 = Make<tk::CheckBox>("CheckBox15");
  // "Hierarchical Clustering".
  tk::RadioGroup& RadioGroup3 = Make<tk::RadioGroup>("RadioGroup3");
  tk::Edit& Edit3 = Make<tk::Edit>("Edit3");
  tk::Edit& Edit4 = Make<tk::Edit>("Edit4");
  tk::Edit& Edit6 = Make<tk::Edit>("Edit6");
  tk::Edit& Edit7 = Make<tk::Edit>("Edit7");
  tk::Edit& Edit8 = Make<tk::Edit>("Edit8");
  tk::Edit& Edit5 = Make<tk::Edit>("Edit5");
  tk::Edit& Edit9 = Make<tk::Edit>("Edit9");
  // "Clustering wih Constraint".
  tk::RadioGroup& method = Make<tk::RadioGroup>("method");
  tk::RadioGroup& Strategy = Make<tk::RadioGroup>("Strategy");
  // "Partitioning Signed Graphs".
  tk::Edit& alpha = Make<tk::Edit>("alpha");
  tk::Edit& Edit10 = Make<tk::Edit>("Edit10");
  tk::Edit& Edit11 = Make<tk::Edit>("Edit11");
  tk::Edit& Edit12 = Make<tk::Edit>("Edit12");
  tk::Edit& Edit13 = Make<tk::Edit>("Edit13");
  tk::Edit& Edit14 = Make<tk::Edit>("Edit14");
  tk::CheckBox& RelaxedBalance = Make<tk::CheckBox>("RelaxedBalance");
  tk::CheckBox& RelPrespec = Make<tk::CheckBox>("RelPrespec");
  tk::CheckBox& CheckBox18 = Make<tk::CheckBox>("CheckBox18");
  tk::RadioGroup& RadioGroup2 = Make<tk::RadioGroup>("RadioGroup2");  // "Location of Null blocks"
  // Repeat Last Command: the check list of the operand roles that stay fixed in every repetition (first
  // network, partition and vector, cluster, permutation, hierarchy, second network, partition and vector,
  // third partition) and the button Button4 above, which starts the repetitions.
  tk::Panel& Panel40 = Make<tk::Panel>("Panel40");
  tk::CheckListBox& CheckListBox1 = Make<tk::CheckListBox>("CheckListBox1");
  // Signed-graph partitioning: the labels that follow the network's mode, the prespecification grid and
  // RUN (signedoptions.cpp; RUN's click is bound by the main window's balance menu).
  tk::Label& Label16 = Make<tk::Label>("Label16");
  tk::Label& Label17 = Make<tk::Label>("Label17");
  tk::Label& Label18 = Make<tk::Label>("Label18");
  tk::Label& Label19 = Make<tk::Label>("Label19");
  tk::StringGrid& StringGrid1 = Make<tk::StringGrid>("StringGrid1");
  tk::Button& Button6 = Make<tk::Button>("Button6");
  // The class colour panels: one clickable panel per class 0..39 (Panel0 .. Panel39) and the presets.
  tk::Panel& GroupBox3 = Make<tk::Panel>("GroupBox3");
  std::array<tk::Button*, 40> ColorPanels{};
  tk::Button& Button1 = Make<tk::Button>("Button1");
  tk::Button& Button2 = Make<tk::Button>("Button2");
  tk::Button& Button3 = Make<tk::Button>("Button3");
  tk::Button& Button5 = Make<tk::Button>("Button5");

  // Binds the click rules and the field prompts to the run's variables and dialogs, and shows the
  // variables' start values in the fields.
  void Bind(Core& p);
  // Shows the run's thresholds, limits and division results in their fields.
  void ShowValues();
  // Applies the Options window's keys of a settings file; a file that cannot be opened changes nothing.
  void ReadOptionsSettings(const std::string& fileName);
  void ReadOptionsSettings(const SettingsFile& file);
  // Shows one group and hides the others.
  void ShowGroup(tk::Control& group);
  // Signed-graph partitioning (signedoptions.cpp): the controls of the network's mode, the controls of
  // relaxed balance for the given state of its switch, and the grid sized by the current partition.
  void ApplySignedModeRule();
  void ApplyRelaxedBalanceRule(bool relaxed);
  void SizePrespecificationGrid();

 private:
  void SetUpControls();
  void SetUpSignedControls();
  void BindSignedControls(Core& p);
  Core* p_ = nullptr;
};

}  // namespace tulvo
