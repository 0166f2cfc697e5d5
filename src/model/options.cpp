#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "model/core.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/readfor.h"
#include "model/report.h"
#include "model/text.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {

// The window's layout in pixels: the client area, the margins and the rows of the groups.
constexpr int kClientWidth = 480, kClientHeight = 640;
constexpr int kMargin = 6, kIndent = 10, kTitle = 26, kRowHeight = 22, kStep = 24, kButtonHeight = 28;

constexpr const char* kCoordinatesWarning = "Coordinates cannot be saved if vertices labels are not saved!";

// A settings line of this many bytes or more ends the reading of the main window and the Options window,
// so that a file without line breaks cannot grow a line without bound. (Their reading refused a line longer
// than 64 KiB once it filled the reading buffer, which holds a megabyte.)
constexpr size_t kSettingsLineRefused = size_t(1) << 20;

// An item number from a file that names no item of the group leaves the group as it was.
void SetItemInRange(tk::RadioGroup& group, int i) {
  if (i >= 0 && i < group.Count()) group.SetItemIndex(i);
}

void LayOut(OptionsWindow& o);

}  // namespace

void OptionsWindow::SetUpControls() {
  RadioGroup1.SetCaption("Type of Connection");
  RadioGroup1.SetItems({"  0..Min Number of Links", "  1..Null", "  2..Complete", "  3..Row-Dominant",
                        "  4..Col-Dominant", "  5..Row-Regular", "  6..Col-Regular", "  7..Regular",
                        "  8..Row-Functional", "  9..Col-Functional", "10..Degree Density"});
  RadioGroup1.SetItemIndex(0);
  GroupBox1.SetCaption("Read / Save Options");
  GroupBox2.SetCaption("Type of Fragment");
  Panel32a.SetCaption("Hierarchical Clustering");
  relconst.SetCaption("Clustering wih Constraint");
  SignedOptions.SetCaption("Partitioning Signed Graphs");

  CheckBox1.SetCaption("Read - Save vertices labels?");
  CheckBox1.SetChecked(true);
  CheckBox2.SetCaption("Auto Report?");
  CheckBox9.SetCaption("Ore: Different relations for male and female links");
  CheckBox19.SetCaption("Ore: Generate Godparent relation");
  CheckBox3.SetCaption("GEDCOM - Pgraph ");
  CheckBox3.SetChecked(true);
  CheckBox10.SetCaption("Bipartite Pgraph");
  CheckBox8.SetCaption("Pgraph+labels");

  CheckBox5.SetCaption("Induced");
  CheckBox5.SetChecked(true);
  CheckBox4.SetCaption("Labeled");
  CheckBox6.SetCaption("Check values of lines");
  CheckBox16.SetCaption("Check relation numbers");
  CheckBox7.SetCaption("Check only Cluster");
  CheckBox11.SetCaption("Extract subnetwork");
  CheckBox11.SetChecked(true);
  CheckBox14.SetCaption("     Retain all vertices after extracting");
  CheckBox13.SetCaption("Same vertices determine one fragment at most");
  CheckBox13.SetChecked(true);
  ProdHier.SetCaption("     Create Hierarchy with fragments");
  ProdHier.SetChecked(true);
  ProdHier.SetVisible(false);
  CheckBox15.SetCaption("Repeating vertices in fragment allowed");

  RadioGroup3.SetCaption("Clustering Method");
  RadioGroup3.SetItems({"General", "Minimum", "Maximum", "Average", "Ward", "Ward^2"});
  RadioGroup3.SetItemIndex(4);
  for (tk::Edit* e : {&Edit3, &Edit4, &Edit6, &Edit7, &Edit8, &Edit5, &Edit9}) e->SetText("Default");
  method.SetCaption("Method");
  method.SetItems({"Minimum", "Maximum", "Average"});
  method.SetItemIndex(1);
  Strategy.SetCaption("Strategy");
  Strategy.SetItems({"Strict", "Leader", "Tolerant"});
  Strategy.SetItemIndex(2);

  alpha.SetText("0.5");
  Edit10.SetText("1000");
  Edit11.SetText("1");
  Edit12.SetText("1");
  Edit13.SetText("0");
  Edit14.SetText("0.01");
  RelaxedBalance.SetCaption("Relaxed balance");
  RelPrespec.SetCaption("Prespecification");
  CheckBox18.SetCaption("Diagonal blocks could only be Positive or Null");
  RadioGroup2.SetCaption("Location of Null blocks");
  RadioGroup2.SetItems({"anywhere", "on diagonal", "off diagonal"});
  RadioGroup2.SetItemIndex(0);
  CheckListBox1.SetItems({" Fix (First) Network", " Fix (First) Partition", " Fix (First) Vector", " Fix Cluster",
                          " Fix Permutation", " Fix Hierarchy", " Fix (Second) Network", " Fix (Second) Partition",
                          " Fix (Second) Vector", " Fix (Third) Partition"});
  CheckListBox1.SetColor(14612478);
  GroupBox3.SetVisible(false);
  for (size_t k = 0; k < ColorPanels.size(); ++k) {
    ColorPanels[k] = &Make<tk::Button>("Panel" + std::to_string(k));
    ColorPanels[k]->SetCaption(std::to_string(k));
    ColorPanels[k]->Tag = int(k);
  }
  Button1.SetCaption("Default Partition Colors");
  Button2.SetCaption("Default GreyScale 1");
  Button3.SetCaption("Default GreyScale 2");
  Button5.SetCaption("Partition Colors <- Relation Colors");
  // The relaxed-balance controls are shown only while "Relaxed balance" is checked.
  for (tk::Control* c : std::initializer_list<tk::Control*>{&Edit13, &Edit14, &CheckBox18, &RadioGroup2, &RelPrespec})
    c->SetVisible(false);
  SetUpSignedControls();
  LayOut(*this);
}

namespace {

// A field's label, the next one of the window's labels.
tk::Label& FieldLabel(OptionsWindow& o, int& labels, tk::Control& group, const std::string& caption, int left, int top,
                      int width) {
  tk::Label& label = o.Make<tk::Label>("Label" + std::to_string(++labels));
  label.SetCaption(caption);
  label.SetBounds(left, top, width, kRowHeight);
  group.Adopt(label);
  return label;
}

// Places every control in its group, the groups over the whole client area, and gives the fields the labels
// that tell what they hold.
void LayOut(OptionsWindow& o) {
  int labels = 0;
  o.SetClientWidth(kClientWidth);
  o.SetClientHeight(kClientHeight);
  // Every group covers the client area; one of them shows at a time.
  const int gw = kClientWidth - 2 * kMargin, gh = kClientHeight - 2 * kMargin;
  for (tk::Control* g : std::initializer_list<tk::Control*>{&o.RadioGroup1, &o.GroupBox1, &o.GroupBox2, &o.GroupBox3,
                                                           &o.Panel32a, &o.Panel40, &o.relconst, &o.SignedOptions})
    g->SetBounds(kMargin, kMargin, gw, gh);
  const int inner = gw - 2 * kIndent;  // the width of a row inside a group
  auto place = [](tk::Control& group, tk::Control& c, int left, int top, int width, int height) {
    c.SetBounds(left, top, width, height);
    group.Adopt(c);
  };
  // A labelled field: the label on the left, the field on the right.
  auto field = [&](tk::Control& group, tk::Control& edit, const std::string& caption, int top, int labelWidth) {
    FieldLabel(o, labels, group, caption, kIndent, top, labelWidth - 4);
    place(group, edit, kIndent + labelWidth, top, inner - labelWidth, kRowHeight);
  };

  // "Read / Save Options", top to bottom.
  {
    int y = kTitle;
    const int lw = 200;
    field(o.GroupBox1, o.MaskEdit2, "Threshold", y, lw), y += kStep;
    field(o.GroupBox1, o.MaskEdit1, "Max. vertices to draw", y, lw), y += kStep;
    field(o.GroupBox1, o.MaskEdit3, "Large Network (Vertices)", y, lw), y += kStep;
    for (tk::CheckBox* c : {&o.CheckBox1, &o.CheckBox12, &o.CheckBox17, &o.EqualVertexLabelsCheck, &o.EqualLineLabelsCheck,
                            &o.CheckBox2, &o.CheckBox9, &o.CheckBox19, &o.CheckBox3, &o.CheckBox10, &o.CheckBox8})
      place(o.GroupBox1, *c, kIndent, y, inner, kRowHeight), y += kStep;
    field(o.GroupBox1, o.Edit1, "x / 0 =", y, lw), y += kStep;
    field(o.GroupBox1, o.Edit2, "0 / 0 =", y, lw), y += kStep;
    place(o.GroupBox1, o.IgnoreMissing, kIndent, y, inner, kRowHeight), y += kStep;
    place(o.GroupBox1, o.SaveUnicode, kIndent, y, inner, kRowHeight);
  }
  // "Type of Fragment".
  {
    int y = kTitle;
    for (tk::CheckBox* c : {&o.CheckBox5, &o.CheckBox4, &o.CheckBox6, &o.CheckBox16, &o.CheckBox7, &o.CheckBox11, &o.CheckBox14,
                            &o.CheckBox13, &o.ProdHier, &o.CheckBox15})
      place(o.GroupBox2, *c, kIndent, y, inner, kRowHeight), y += kStep;
  }
  // The class colour panels, eight to a row, and the presets under them.
  {
    const int columns = 8, pw = inner / columns, ph = 32;
    for (size_t k = 0; k < o.ColorPanels.size(); ++k)
      place(o.GroupBox3, *o.ColorPanels[k], kIndent + int(k % columns) * pw, kIndent + int(k / columns) * (ph + 4),
            pw - 4, ph);
    int y = kIndent + 5 * (ph + 4) + kStep;
    for (tk::Button* b : {&o.Button1, &o.Button2, &o.Button3, &o.Button5})
      place(o.GroupBox3, *b, kIndent, y, inner, kButtonHeight), y += kButtonHeight + 6;
  }
  // "Hierarchical Clustering": the method on the left, the dendrogram fields on the right.
  {
    place(o.Panel32a, o.RadioGroup3, kIndent, kTitle, 150, kTitle + 6 * kStep + 8);
    const int left = kIndent + 160, lw = 140, ew = inner - 160 - lw;
    int y = kTitle;
    const std::pair<tk::Edit*, const char*> fields[] = {
        {&o.Edit3, "Vertical step"},  {&o.Edit4, "Fontsize"},         {&o.Edit6, "Dendrogram start"},
        {&o.Edit7, "Total width"},    {&o.Edit8, "Line width"},       {&o.Edit5, "Minimum distance"},
        {&o.Edit9, "Maximum distance"}, {&o.Edit15, "Label length"}};
    for (const auto& [edit, caption] : fields) {
      FieldLabel(o, labels, o.Panel32a, caption, left, y, lw - 4);
      place(o.Panel32a, *edit, left + lw, y, ew, kRowHeight);
      y += kStep;
    }
  }
  // Repeat Last Command: the operands kept fixed, and the button that starts the repetitions.
  place(o.Panel40, o.CheckListBox1, kIndent, kIndent, inner, 10 * 22 + 8);
  place(o.Panel40, o.Button4, kIndent, kIndent + 10 * 22 + 8 + 10, 200, kButtonHeight);
  // "Clustering wih Constraint": method and strategy side by side.
  place(o.relconst, o.method, kIndent, kTitle, inner / 2 - 4, kTitle + 3 * kStep + 8);
  place(o.relconst, o.Strategy, kIndent + inner / 2 + 4, kTitle, inner / 2 - 4, kTitle + 3 * kStep + 8);
  // "Partitioning Signed Graphs", top to bottom.
  {
    int y = kTitle;
    const int lw = 290;
    field(o.SignedOptions, o.Edit10, "Number of repetitions", y, lw), y += kStep;
    field(o.SignedOptions, o.alpha, "Importance of Neg/Pos errors (alpha)", y, lw), y += kStep;
    auto labelled = [&](tk::Label& label, tk::Edit& edit) {
      label.SetBounds(kIndent, y, lw - 4, kRowHeight);
      o.SignedOptions.Adopt(label);
      place(o.SignedOptions, edit, kIndent + lw, y, inner - lw, kRowHeight);
      y += kStep;
    };
    labelled(o.Label16, o.Edit11);
    labelled(o.Label17, o.Edit12);
    place(o.SignedOptions, o.RelaxedBalance, kIndent, y, inner, kRowHeight), y += kStep;
    place(o.SignedOptions, o.RelPrespec, kIndent, y, inner, kRowHeight), y += kStep;
    labelled(o.Label19, o.Edit14);
    labelled(o.Label18, o.Edit13);
    place(o.SignedOptions, o.RadioGroup2, kIndent, y, inner, kTitle + 3 * kStep + 8), y += kTitle + 3 * kStep + 12;
    place(o.SignedOptions, o.CheckBox18, kIndent, y, inner, kRowHeight), y += kStep;
    const int runTop = gh - kIndent - kButtonHeight;
    place(o.SignedOptions, o.StringGrid1, kIndent, y, inner, runTop - 6 - y);
    place(o.SignedOptions, o.Button6, kIndent, runTop, 120, kButtonHeight);
  }
}

}  // namespace

void OptionsWindow::ShowGroup(tk::Control& group) {
  for (tk::Control* g : std::initializer_list<tk::Control*>{&RadioGroup1, &GroupBox1, &GroupBox2, &GroupBox3,
                                                           &Panel32a, &Panel40, &relconst, &SignedOptions})
    g->SetVisible(g == &group);
  Show();
}

void OptionsWindow::ShowValues() {
  const RunState& s = p_->state;
  MaskEdit2.SetTextIfChanged(RealToText(s.ReadLineThreshold, 10, 4));
  MaskEdit1.SetTextIfChanged(IntToTextWidth(s.MaxVerticesToDraw, 10));
  MaskEdit3.SetTextIfChanged(IntToTextWidth(s.LargeNetworkLimit, 10));
  Edit1.SetTextIfChanged(RealToText(s.XDivZeroResult, 15, 2));
  Edit2.SetTextIfChanged(RealToText(s.ZeroDivZeroResult, 15, 2));
}

void OptionsWindow::Bind(Core& p) {
  p_ = &p;
  RunState& s = p.state;
  RadioGroup1.OnClick = [this, &s] { s.ConnectionType = RadioGroup1.ItemIndex(); };
  CheckBox1.OnClick = [this, &s, &p] {
    s.SaveVertexLabels = CheckBox1.Checked();
    if (!CheckBox1.Checked() && CheckBox12.Checked()) {
      p.dialogs.Warning(kCoordinatesWarning);
      CheckBox12.SetChecked(false);
    }
  };
  CheckBox12.OnClick = [this, &s, &p] {
    if (CheckBox12.Checked() && !s.SaveVertexLabels) {
      p.dialogs.Warning(kCoordinatesWarning);
      CheckBox12.SetChecked(false);
    }
  };
  CheckBox2.OnClick = [this, &s] { s.AutoReport = CheckBox2.Checked(); };
  CheckBox3.OnClick = [this, &s] { s.GedcomAsPgraph = CheckBox3.Checked(); };
  CheckBox8.OnClick = [this, &s] { s.GedcomPgraphLabels = CheckBox8.Checked(); };
  CheckBox10.OnClick = [this, &s] { s.GedcomBipartitePgraph = CheckBox10.Checked(); };
  CheckBox9.OnClick = [this, &s] { s.OreMaleFemaleRelations = CheckBox9.Checked(); };
  CheckBox19.OnClick = [this, &s] { s.OreGodparentRelation = CheckBox19.Checked(); };
  CheckBox11.OnClick = [this] { CheckBox14.SetVisible(CheckBox11.Checked()); };
  CheckBox13.OnClick = [this] {
    ProdHier.SetVisible(!CheckBox13.Checked());
    if (CheckBox13.Checked()) ProdHier.SetChecked(true);
  };
  // Signed-graph partitioning: the relaxed-balance rule, the grid, the mode rule (signedoptions.cpp).
  BindSignedControls(p);

  // The fields change only through their prompts.
  MaskEdit1.OnClick = [this, &s, &p] {
    int v = s.MaxVerticesToDraw;
    if (InputInteger(p.dialogs, "Input new threshold", "Highest number of vertices to draw", v) && v > 0)
      s.MaxVerticesToDraw = v;
    ShowValues();
  };
  MaskEdit2.OnClick = [this, &s, &p] {
    double v = s.ReadLineThreshold;
    if (InputReal(p.dialogs, "Input new threshold", "New threshold for reading lines", v)) s.ReadLineThreshold = v;
    ShowValues();
  };
  MaskEdit3.OnClick = [this, &s, &p] {
    int v = s.LargeNetworkLimit;
    if (InputInteger(p.dialogs, "Input number of vertices", "Limit for Large Network", v) && v > 0)
      s.LargeNetworkLimit = v;
    ShowValues();
  };
  Edit1.OnClick = [this, &s, &p] {
    double v = s.XDivZeroResult;
    if (InputReal(p.dialogs, "Input new result", "x / 0 =", v)) s.XDivZeroResult = v;
    ShowValues();
  };
  Edit2.OnClick = [this, &s, &p] {
    double v = s.ZeroDivZeroResult;
    if (InputReal(p.dialogs, "Input new result", "0 / 0 =", v)) s.ZeroDivZeroResult = v;
    ShowValues();
  };
  struct Field { tk::Edit& e; const char* title; const char* prompt; bool real; const char* start; };
  const Field fields[] = {
      {Edit3, "Input step", "Vertical step (0=default)", false, "Default"},
      {Edit4, "Input height", "Fontsize (0=default)", false, "Default"},
      {Edit6, "Input dendrogram start", "Dendrogram start at (0=default)", false, "Default"},
      {Edit7, "Input dendrogram width", "Total dendrogram width (0=default)", false, "Default"},
      {Edit8, "Input line width", "Line width (0=default)", false, "Default"},
      {Edit5, "Input minimum distance", "Start drawing dendrogram at distance (0=default)", true, "Default"},
      {Edit9, "Input maximum distance", "Stop drawing dendrogram at distance (0=default)", true, "Default"},
      {Edit15, "Length of label", "Input length of label (0=default)", false, "10"},
  };
  for (const Field& f : fields) {
    f.e.OnClick = [f, &p] {
      const int start = TextToInt(f.e.Text());
      double value = start;
      if (f.real) {
        if (!InputReal(p.dialogs, f.title, f.prompt, value)) return;
      } else {
        int v = start;
        if (!InputInteger(p.dialogs, f.title, f.prompt, v)) return;
        value = v;
      }
      if (value > 0) f.e.SetText(f.real ? RealToText(value, 0, 2) : IntToText(int64_t(value)));
      else if (value == 0) f.e.SetText(f.start);
    };
  }
  // The fields of "Partitioning Signed Graphs": asked again until the answer lies in the range.
  struct Ranged { tk::Edit& e; const char* title; const char* prompt; int max; };
  const Ranged whole[] = {
      {Edit10, "Input number of repetitions", "", 10000000},
      {Edit11, "Min size of (Row) Clusters", "for 1-mode and 2-mode networks", 100000},
      {Edit12, "Min size of Col Clusters", "for 2-mode networks only", 100000},
      {Edit13, "Input number of Null blocks", "", 100000},
  };
  for (const Ranged& f : whole) {
    f.e.OnClick = [f, &p] {
      int v = TextToInt(f.e.Text());
      if (InputIntegerInRange(p.dialogs, f.title, f.prompt, v, 0, f.max)) f.e.SetText(IntToText(v));
    };
  }
  alpha.OnClick = [this, &p] {
    double v = double(TextToSingle(alpha.Text()));
    if (InputRealInRange(p.dialogs, "Input alpha", 0, 1, v)) alpha.SetText(RealToText(v, 0, 2));
  };
  Edit14.OnClick = [this, &p] {
    double v = double(TextToSingle(Edit14.Text()));
    if (InputRealInRange(p.dialogs, "Penalty for small Null blocks", 0, 1000000, v)) Edit14.SetText(RealToText(v, 0, 6));
  };
  ShowValues();
}

namespace {

// The Options window's keys: its switches (in the order of the reader's table of them), its texts (in
// the order of that table), and the other keys. A line's key is looked up once in a table of them; a key
// the table does not hold belongs to another window, and its line is passed over.
enum class OptionsKind { Switch, Text, Left, Top, Height, Width, ClientHeight, ClientWidth, Maskedit2, Maskedit1,
                         Maskedit3, Edit1, Edit2, RadioGroup3, Method, Strategy, RadioGroup2 };
struct OptionsKey {
  OptionsKind kind;
  int index = 0;  // of a switch or a text
};

constexpr std::string_view kOptionsSwitchKeys[] = {
    "Form9.CheckBox3", "Form9.CheckBox8", "Form9.CheckBox9", "Form9.CheckBox19", "Form9.CheckBox10",
    "Form9.CheckBox2", "Form9.CheckBox1.Checked", "Form9.CheckBox12", "Form9.CheckBox5", "Form9.ProdHier",
    "Form9.EqualVertexLabelsCheck", "Form9.EqualLineLabelsCheck", "Form9.CheckBox11", "Form9.CheckBox13",
    "Form9.CheckBox4", "Form9.CheckBox6", "Form9.CheckBox16", "Form9.CheckBox17", "Form9.CheckBox7",
    "Form9.CheckBox14", "Form9.CheckBox15", "Form9.RelPrespec", "Form9.CheckBox18", "Form9.SaveUnicode",
    "Form9.IgnoreMissing", "Form9.RelaxedBalance"};
constexpr std::string_view kOptionsTextKeys[] = {
    "Form9.alpha.Text", "Form9.Edit10.Text", "Form9.Edit11.Text", "Form9.Edit12.Text", "Form9.Edit13.Text",
    "Form9.Edit14.Text", "Form9.Edit3.Text", "Form9.Edit4.Text", "Form9.Edit5.Text", "Form9.Edit6.Text",
    "Form9.Edit7.Text", "Form9.Edit8.Text", "Form9.Edit9.Text", "Form9.Edit15.Text"};

// The Options window's keys and what each stands for.
const SettingsKeyTable<OptionsKey> kOptionsKeys = SettingsKeyTable<OptionsKey>::Of([] {
  using K = OptionsKind;
  std::unordered_map<std::string_view, OptionsKey> keys = {
      {"Form9.Left", {K::Left}}, {"Form9.Top", {K::Top}}, {"Form9.Height", {K::Height}},
      {"Form9.Width", {K::Width}}, {"Form9.ClientHeight", {K::ClientHeight}},
      {"Form9.ClientWidth", {K::ClientWidth}}, {"Form9.Maskedit2.Text", {K::Maskedit2}},
      {"Form9.Maskedit1.Text", {K::Maskedit1}}, {"Form9.Maskedit3.Text", {K::Maskedit3}},
      {"Form9.Edit1.Text", {K::Edit1}}, {"Form9.Edit2.Text", {K::Edit2}},
      {"Form9.RadioGroup3.ItemIndex", {K::RadioGroup3}}, {"Form9.method.ItemIndex", {K::Method}},
      {"Form9.strategy.ItemIndex", {K::Strategy}}, {"Form9.RadioGroup2.ItemIndex", {K::RadioGroup2}}};
  for (int i = 0; i < int(std::size(kOptionsSwitchKeys)); ++i) keys.emplace(kOptionsSwitchKeys[i], OptionsKey{K::Switch, i});
  for (int i = 0; i < int(std::size(kOptionsTextKeys)); ++i) keys.emplace(kOptionsTextKeys[i], OptionsKey{K::Text, i});
  return keys;
}());

// The Options window's key of a line's first word, or none. Keys compare exactly, letter case included.
const OptionsKey* OptionsWindowKey(const SettingsFile::Line& line) { return kOptionsKeys.Find(line); }

// The first word of a line as ScanRangeToken takes it from position 1 (the separators are those of a
// range: blank ( ) , - / [ ] |), and the position it leaves behind the word; without a copy of the word.
// The line lies in a string of the file's bytes or of a converted line: the byte just behind it is a
// carriage return, a line feed or the string's closing zero, so that the C library's span functions,
// which stop there at the latest, do the scanning.
std::pair<std::string_view, int> FirstWord(std::string_view text) {
  static constexpr char kSeparators[] = " (),-/[]|";
  // A word's end: a separator, or a byte that the span stops at without being one (a zero or a carriage
  // return inside the line, or the byte behind it).
  static constexpr char kWordEnds[] = " (),-/[]|\r\n";
  const char* const p = text.data();
  const size_t n = text.size();
  const size_t start = std::min(std::strspn(p, kSeparators), n);
  size_t end = start < n ? start + std::strcspn(p + start, kWordEnds) : n;
  while (end < n && (p[end] == '\0' || std::strchr(kSeparators, p[end]) == nullptr)) end += 1 + std::strcspn(p + end + 1, kWordEnds);
  end = std::min(end, n);
  return {text.substr(start, end - start), int(end + 1)};
}

}  // namespace

SettingsFile::SettingsFile(const Core& p, const std::string& fileName) {
  uint64_t size = 0;
  std::FILE* f = tk::OpenRegularFile(fileName, &size);
  if (f == nullptr) return;
  // A settings file is small. Any other file is held whole with a record for each of its lines (a file
  // of short lines takes many times its size), so a large one is taken only when the memory has room.
  constexpr uint64_t kLarge = uint64_t(16) << 20;
  if (size >= kLarge && !FitsInMemory(p, size)) {
    std::fclose(f);
    return;
  }
  // One byte more than the size: a file that grew since is read to its end too.
  bytes_.resize(size_t(size) + 1);
  size_t len = 0;
  for (;;) {
    if (len == bytes_.size()) bytes_.resize(bytes_.size() * 2);
    const size_t n = std::fread(bytes_.data() + len, 1, bytes_.size() - len, f);
    if (n == 0) break;
    len += n;
  }
  std::fclose(f);
  bytes_.resize(len);
  const std::string_view all(bytes_);
  if (len >= kLarge) {
    const uint64_t lines = uint64_t(std::count(all.begin(), all.end(), '\n')) + 1;
    if (!FitsInMemory(p, len + lines * sizeof(Line))) {
      std::string().swap(bytes_);
      return;
    }
  }
  Split();
}

SettingsFile::SettingsFile(std::string bytes) : bytes_(std::move(bytes)) { Split(); }

void SettingsFile::Split() {
  const std::string_view all(bytes_);
  opened_ = true;
  marked_ = all.substr(0, 3) == "\xEF\xBB\xBF";
  withinLimit_ = SIZE_MAX;
  const size_t first = marked_ ? 3 : 0;
  // A line ends at a line feed, which no UTF-8 sequence holds: in a file that is UTF-8 as a whole every
  // line is UTF-8.
  const bool utf8 = IsValidUtf8(all.substr(first));
  size_t feeds = 0;
  for (size_t at = all.find('\n', first); at != std::string_view::npos; at = all.find('\n', at + 1)) ++feeds;
  lines_.reserve(feeds + 1);
  for (size_t at = first; at < all.size();) {
    const size_t feed = all.find('\n', at);
    const size_t end = feed == std::string_view::npos ? all.size() : feed;
    if (end - at >= kSettingsLineRefused && withinLimit_ == SIZE_MAX) withinLimit_ = lines_.size();
    Line& line = lines_.emplace_back();
    line.bytes = all.substr(at, end - at - (end > at && all[end - 1] == '\r' ? 1 : 0));
    if (utf8 || IsValidUtf8(line.bytes)) {
      line.text = line.bytes;
    } else {
      line.text = latin1_.emplace_front(Latin1ToUtf8(line.bytes));
    }
    const auto [key, afterKey] = FirstWord(line.text);
    line.key = key;
    line.afterKey = afterKey;
    line.keyHash = std::hash<std::string_view>{}(key);
    at = end + 1;
  }
  withinLimit_ = std::min(withinLimit_, lines_.size());
}

void OptionsWindow::ReadOptionsSettings(const std::string& fileName) {
  if (p_ != nullptr) ReadOptionsSettings(SettingsFile(*p_, fileName));
}

void OptionsWindow::ReadOptionsSettings(const SettingsFile& file) {
  if (p_ == nullptr || !file.Opened()) return;
  RunState& s = p_->state;
  // The switches and the texts in the order of their keys (kOptionsSwitchKeys, kOptionsTextKeys), and
  // what a switch's key sets it to.
  struct Switch { tk::CheckBox& box; bool to; };
  const Switch switches[] = {
      {CheckBox3, false}, {CheckBox8, true}, {CheckBox9, true}, {CheckBox19, true}, {CheckBox10, true},
      {CheckBox2, true}, {CheckBox1, false}, {CheckBox12, false}, {CheckBox5, false}, {ProdHier, false},
      {EqualVertexLabelsCheck, false}, {EqualLineLabelsCheck, false}, {CheckBox11, false}, {CheckBox13, false},
      {CheckBox4, true}, {CheckBox6, true}, {CheckBox16, true}, {CheckBox17, true}, {CheckBox7, true},
      {CheckBox14, true}, {CheckBox15, true}, {RelPrespec, true}, {CheckBox18, true}, {SaveUnicode, true},
      {IgnoreMissing, true}, {RelaxedBalance, true}};
  static_assert(std::size(switches) == std::size(kOptionsSwitchKeys));
  tk::Edit* const texts[] = {&alpha, &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit3,
                             &Edit4, &Edit5,  &Edit6,  &Edit7,  &Edit8,  &Edit9,  &Edit15};
  static_assert(std::size(texts) == std::size(kOptionsTextKeys));
  // The fields of the run's thresholds, limits and division results show what their keys set once the
  // whole file is read (no other key sets those values or reads the fields).
  bool shown = false;
  for (size_t i = 0; i < file.LinesWithinLimit(); ++i) {
    const SettingsFile::Line& line = file.Lines()[i];
    const OptionsKey* key = OptionsWindowKey(line);
    if (key == nullptr) continue;
    // The value token behind the key and its number, made only for the keys that take them.
    auto value = [&] {
      int pos = line.afterKey;
      return ScanQuotedSignedToken(line.text, pos);
    };
    auto number = [&] { return TextToInt(value()); };
    using K = OptionsKind;
    switch (key->kind) {
      case K::Switch: switches[key->index].box.SetChecked(switches[key->index].to); break;
      case K::Text: texts[key->index]->SetTextIfChanged(value()); break;
      case K::Left: SetLeft(number()); break;
      case K::Top: SetTop(number()); break;
      case K::Height: SetHeight(number()); break;
      case K::Width: SetWidth(number()); break;
      case K::ClientHeight: SetClientHeight(number()); break;
      case K::ClientWidth: SetClientWidth(number()); break;
      case K::Maskedit2: s.ReadLineThreshold = TextToReal(value()); shown = true; break;
      case K::Maskedit1: s.MaxVerticesToDraw = number(); shown = true; break;
      case K::Maskedit3: s.LargeNetworkLimit = number(); shown = true; break;
      case K::Edit1: s.XDivZeroResult = TextToReal(value()); shown = true; break;
      case K::Edit2: s.ZeroDivZeroResult = TextToReal(value()); shown = true; break;
      case K::RadioGroup3: SetItemInRange(RadioGroup3, number()); break;
      case K::Method: SetItemInRange(method, number()); break;
      case K::Strategy: SetItemInRange(Strategy, number()); break;
      case K::RadioGroup2: SetItemInRange(RadioGroup2, number()); break;
    }
  }
  if (shown) ShowValues();
}

}  // namespace tulvo
