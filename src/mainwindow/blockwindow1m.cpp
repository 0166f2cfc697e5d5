/*
 * Lets the user edit a blockmodel and start a run on it. The base window owns the model and the
 * controls shared by the 1-mode and 2-mode windows: handlers write a change into model_ first and
 * then redraw the lists, cells or captions from it. The 1-mode window adds its own cluster count,
 * densities and constraint questions. Setup must run before the grid is used, since it sizes the
 * grid and shows the controls the choice needs. Two functions at the end copy densities, sizes and
 * repetitions between the windows' models and a settings record.
 */
#include "mainwindow/blockwindow1m.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "clustering/blockmodelrun.h"
#include "mainwindow/blockwindow2m.h"
#include "mainwindow/unit1.h"
#include "model/guard.h"
#include "model/objfile.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/text.h"
#include "model/vertexprompt.h"
#include "run/program.h"

namespace tulvo {

namespace {

constexpr int kNavy = 0x800000;  // red in the low byte
constexpr int kWhite = 0xFFFFFF;
constexpr int kRowHeight = 22;
// Thickness of the line between cells; FillGrid adds one more line than there are columns or rows,
// for the outer border.
constexpr int kGridLine = 2;

// The order must match enum Choice, because the combo's item index is compared with the enum and
// also used to take the model's name from here.
const char* const kChoices[] = {"Structural Equivalence", "Regular Equivalence", "User Defined", "Load MDL File"};
enum Choice { kStructural = 0, kRegular = 1, kUserDefined = 2, kLoadFile = 3 };

// The grid's column width by the number of columns.
int ColumnWidthFor(int n) {
  // Wider images get narrower columns: 5 clusters give 100 a column, 12 give 40, and from 17 on
  // the width stays at 30.
  if (n <= 5) return 100;
  if (n <= 8) return 80;
  if (n <= 11) return 60;
  if (n <= 16) return 40;
  return 30;
}

}  // namespace

// Places the controls, binds the handlers and guards the commands. The model is not touched here:
// the derived window initializes it and fills the lists once its own captions are set.
BlockmodelWindow::BlockmodelWindow(Program& p, std::string name, std::string caption, bool twoMode)
    : tk::Form(std::move(name), std::move(caption)), p_(p), twoMode_(twoMode) {
  SetWidth(760);
  SetHeight(700);
  ComboBox1.SetItems({kChoices[0], kChoices[1], kChoices[2], kChoices[3]});
  ComboBox1.SetBounds(8, 8, 200, 24);
  Button3.SetBounds(216, 8, 120, 25);
  Button4.SetBounds(344, 8, 110, 25);
  RUN.SetCaption("RUN");
  RUN.SetBounds(8, 40, 200, 30);
  Button2.SetCaption("Save as MDL File");
  Button2.SetBounds(216, 42, 150, 25);

  RadioGroup1.SetCaption("Error Type");
  RadioGroup1.SetItems({"Constant", "Size"});
  RadioGroup1.SetItemIndex(0);
  RadioGroup1.SetBounds(8, 80, 110, 64);
  RadioGroup2.SetCaption("Values");
  RadioGroup2.SetItems({"Without", "Averages"});
  RadioGroup2.SetItemIndex(0);
  RadioGroup2.SetBounds(126, 80, 110, 64);
  MinDomFunReg.SetBounds(244, 80, 180, 25);
  CheckBox1.SetCaption("Trace");
  CheckBox1.SetBounds(244, 112, 80, 20);

  Priorities.SetCaption("Prio.");
  Priorities.SetBounds(8, 150, 40, 16);
  ListBox2.SetHint("Double-click to change Priorities");
  ListBox2.SetBounds(8, 166, 40, 230);
  Label2.SetCaption("Weights");
  Label2.SetBounds(56, 150, 80, 16);
  ListBox1.SetHint("Double-click to change Weights");
  ListBox1.SetBounds(56, 166, 236, 230);

  StringGrid1.FixedCols = 0;
  StringGrid1.FixedRows = 0;
  StringGrid1.SetCellSizes(60, kRowHeight, kGridLine);
  // The grid starts empty; FillGrid gives it cells when a user-defined model is set up.
  StringGrid1.SetSize(0, 0);
  StringGrid1.SetBounds(300, 80, 0, 0);

  Panel2.SetBounds(8, 404, 284, 150);
  ListBox3.MultiSelect = true;
  ListBox3.SetBounds(4, 4, 190, 142);
  Label5.SetCaption("Penalty");
  Label5.SetBounds(200, 8, 70, 16);
  Panel1.SetCaption("1");
  Panel1.SetHint("Click to change penalty");
  Panel1.SetColor(kNavy);
  tk::FontSpec white = Panel1.Font();
  white.color = kWhite;
  Panel1.SetFont(white);
  Panel1.SetBounds(200, 28, 70, 30);
  // Adopted controls are placed relative to their panel, which is why ListBox3 sits at 4, 4
  // although Panel2 starts at 8, 404. Hiding Panel2 then hides the type list and the penalty
  // together.
  for (tk::Control* c : std::initializer_list<tk::Control*>{&ListBox3, &Label5, &Panel1}) Panel2.Adopt(*c);

  Constraints.SetCaption("Constraints");
  Constraints.SetBounds(8, 562, 720, 90);
  Label3.SetCaption("In Model");
  Label3.SetBounds(8, 24, 70, 16);
  Label4.SetCaption("Available");
  Label4.SetBounds(8, 56, 70, 16);
  tk::FontSpec mono = MConstraints.Font();
  mono.name = p.state.FontMonospacedName;
  mono.bold = true;
  MConstraints.SetFont(mono);
  MConstraints.SetHint("Double-click to remove selected Constraint");
  MConstraints.SetBounds(80, 20, 630, 24);
  AConstraints.SetHint("Double-click to add Constraint");
  AConstraints.SetBounds(80, 52, 630, 24);
  for (tk::Control* c : std::initializer_list<tk::Control*>{&Label3, &Label4, &MConstraints, &AConstraints})
    Constraints.Adopt(*c);

  ComboBox1.OnChange = [this] { ComboBox1Change(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button4.OnClick = [this] { Button4Click(); };
  RUN.OnClick = [this] { RUNClick(); };
  Button2.OnClick = [this] { Button2Click(); };
  StringGrid1.OnSelectCell = [this](int col, int row) { StringGrid1SelectCell(col, row); };
  ListBox3.OnClick = [this] { ListBox3Click(); };
  Panel1.OnClick = [this] { Panel1Click(); };
  ListBox1.OnDblClick = [this] { ListBox1DblClick(); };
  ListBox2.OnDblClick = [this] { ListBox2DblClick(); };
  MinDomFunReg.OnClick = [this] { MinDomFunRegClick(); };
  RadioGroup1.OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2.OnClick = [this] { RadioGroup2Click(); };
  AConstraints.OnDblClick = [this] { AConstraintsDblClick(); };
  MConstraints.OnDblClick = [this] { MConstraintsDblClick(); };
  OnResize = [this] { FormResize(); };
  // A run or a file that fails for want of memory ends that command only.
  GuardMenu(p, Menu(), {&RUN, &Button2});
}

MainWindow* BlockmodelWindow::Main() const { return p_.Form1; }
// The mode is read from the main window's Tag at each call, not stored here, so a menu command
// that changes the Tag changes what an open window does next.
bool BlockmodelWindow::RandomMode() const { return Main() != nullptr && Main()->Tag == 1; }
// Without a main window the restricted set of controls applies, and ShortReport likewise answers
// true.
bool BlockmodelWindow::Restricted() const { return Main() == nullptr || Main()->Simple1.Checked(); }
bool BlockmodelWindow::ShortReport() const { return Main() == nullptr || Main()->ShortReport1.Checked(); }

// Shows the warning itself when the sizes differ or one of the two is missing, so a caller just
// returns on false.
bool BlockmodelWindow::PartitionFitsNetwork() const {
  const Network* net = p_.nets.CurrentNetwork;
  const clu1* part = p_.Partitions.CurrentPartition;
  if (net != nullptr && part != nullptr && net->dimen == part->dimen) return true;
  ShowWarning(p_.dialogs, "Network and Partition of equal size needed!");
  return false;
}

BlockmodelRunOptions BlockmodelWindow::RunOptions() const {
  BlockmodelRunOptions o;
  o.repetitionsCaption = Button3.Caption();
  o.trace = CheckBox1.Checked();
  o.shortReport = ShortReport();
  o.restrictedOptions = Restricted();
  return o;
}

// Returns 0 without a network, which callers use as an upper bound that rules out asking for a
// number.
int BlockmodelWindow::Vertices() const {
  const Network* net = p_.nets.CurrentNetwork;
  return net != nullptr ? net->dimen : 0;
}

// Bit t of the cell's set stands for block type t. A set of 5 has bits 0 and 2, so the text is the
// short names of types 0 and 2, each followed by a space. Rows and columns count from 1, and a
// position outside the image gives an empty text.
std::string BlockmodelWindow::CellText(int row, int col) const {
  std::string s;
  if (row < 1 || row > kImageLimit || col < 1 || col > kImageLimit) return s;
  const BlockTypeSet set = model_.allowedTypes[size_t(row)][size_t(col)];
  for (int t = 0; t <= model_.lastType; ++t)
    if (set & (1u << t)) s += model_.shortNames[size_t(t)] + " ";
  return s;
}

// Compares the model with listed_, the copy taken when the list texts were last built. A
// difference in one of these fields means that the texts must be built again.
bool BlockmodelWindow::ListsShowModel() const {
  const Blockmodel& m = model_;
  const ListedValues& l = listed_;
  // Doubles are compared by their bits, so a NaN equals itself and does not force a new filling
  // every time, while 0.0 and -0.0 count as different.
  auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
  if (l.lastType != m.lastType || l.longNames != m.longNames || l.priorities != m.priorities ||
      !same(l.density, m.density) || !same(l.diagonalDensity, m.diagonalDensity) ||
      !same(l.offDiagonalDensity, m.offDiagonalDensity))
    return false;
  for (size_t t = 0; t < m.weights.size(); ++t)
    if (!same(l.weights[t], m.weights[t])) return false;
  return true;
}

// Brings the three lists and the two captions in line with the model, doing as little as possible:
// nothing to the lists if they are already as a filling would leave them, the old texts if the
// values are unchanged, else new texts. Callers that want a current item must set it afterwards,
// because the filling clears it.
void BlockmodelWindow::ShowModelValues() {
  const Blockmodel& m = model_;
  std::vector<std::string> types, priorities, weights;
  // Lists that show the model's values already are filled again with the texts they hold, which leaves
  // them as a new filling would: no current item, no selection.
  const bool listed = ListsShowModel();
  // A list filled again with the texts it holds, that has no current item and shows the selection the
  // filling gives it (the chosen cell's allowed types in the list of types, else none), is left as it
  // is: the filling would change nothing in it.
  auto asFilled = [](const tk::ListBox& list) { return list.ItemIndex() == -1 && list.NoneSelected(); };
  auto typesAsFilled = [&] {
    if (selRow_ <= 0 || selCol_ <= 0) return asFilled(ListBox3);
    if (ListBox3.ItemIndex() != -1) return false;
    // With a chosen cell, the type list is as filled when its selected rows are exactly the
    // allowed types of that cell; a row beyond lastType must be unselected.
    const BlockTypeSet set = m.allowedTypes[size_t(selRow_)][size_t(selCol_)];
    for (int t = 0; t < ListBox3.Count(); ++t)
      if (ListBox3.Selected(t) != (t <= m.lastType && (set & (1u << t)) != 0)) return false;
    return true;
  };
  if (listed && asFilled(ListBox2) && asFilled(ListBox1) && typesAsFilled()) {
    ShowModelCaptions();
    return;
  }
  if (listed) {
    types = ListBox3.Items();
    priorities = ListBox2.Items();
    weights = ListBox1.Items();
  } else {
    for (int t = 0; t <= m.lastType; ++t) {
      const std::string& name = m.longNames[size_t(t)];
      // One-digit numbers get two spaces in front: type 3 reads "  3.name" and type 12 reads
      // "12.name".
      types.push_back((t <= 9 ? "  " + IntToText(t) : IntToTextWidth(t, 2)) + "." + name);
      const int pr = m.priorities[size_t(t)];
      priorities.push_back((pr < 10 ? "  " : "") + IntToText(pr));
      std::string w = RealToText(m.weights[size_t(t)], 6, 3) + " " + name;
      // The density type also shows its parameters: one value for a 2-mode model, the diagonal and
      // the off-diagonal value for a 1-mode one.
      if (t == Density)
        w += twoMode_ ? " [" + RealToText(m.density, 0, 2) + "]"
                      : " [" + RealToText(m.diagonalDensity, 0, 2) + " " + RealToText(m.offDiagonalDensity, 0, 2) + "]";
      weights.push_back(w);
    }
    // Record what the texts were built from; ListsShowModel would otherwise compare the next call
    // with outdated values.
    listed_ = {m.lastType, m.longNames, m.weights, m.priorities, m.density, m.diagonalDensity, m.offDiagonalDensity};
  }
  ListBox3.SetItems(std::move(types));
  // Filling the list dropped its selection, so the chosen cell's types are selected again from the
  // model.
  if (selRow_ > 0 && selCol_ > 0)
    for (int t = 0; t <= m.lastType; ++t)
      ListBox3.SetSelected(t, (m.allowedTypes[size_t(selRow_)][size_t(selCol_)] & (1u << t)) != 0);
  ListBox2.SetItems(std::move(priorities));
  ListBox1.SetItems(std::move(weights));
  ShowModelCaptions();
}

void BlockmodelWindow::ShowModelCaptions() {
  MinDomFunReg.SetCaption("Min. dom/fun/reg size: " + IntToText(model_.minDomFunRegSize));
  Button3.SetCaption(RepetitionsCaption());
}

// Brings the window to the state shared by the choices: grid, saving, cell panel and constraints
// hidden. Setup shows them again for a user-defined model. An empty combo is put on structural
// equivalence first, so that the later steps find a valid choice.
void BlockmodelWindow::ShowControls(bool randomStart, bool showClusterButtons) {
  if (ComboBox1.ItemIndex() < 0) ComboBox1.SetItemIndex(kStructural);
  for (tk::Control* c : std::initializer_list<tk::Control*>{&StringGrid1, &Button2, &Panel2, &Constraints})
    c->SetVisible(false);
  Button4.SetVisible(showClusterButtons);
  Button3.SetVisible(randomStart);
  RUN.SetVisible(true);
  ShowExpertControls();
  Show();
}

void BlockmodelWindow::ShowExpertControls() {
  const bool expert = !Restricted();
  for (tk::Control* c : std::initializer_list<tk::Control*>{&RadioGroup1, &RadioGroup2, &MinDomFunReg, &CheckBox1,
                                                            &ListBox1, &ListBox2, &Priorities, &Label2})
    c->SetVisible(expert);
}

// Returns true when a model was read. A cancelled dialog and a failed read end the same way: the
// combo goes back to structural equivalence, which ApplyChoice then applies.
bool BlockmodelWindow::LoadModelFile(bool twoMode) {
  tk::FileDialogSpec& dialog = p_.OpenDialog();
  dialog.initialDir = p_.state.ModelDir;
  dialog.fileName = model_.name;
  dialog.filter = "Model data files (*.mdl)|*.mdl";
  // The dialog record is held by reference, so an extension set by an earlier use is cleared here.
  dialog.defaultExt.clear();
  bool read = false;
  if (p_.dialogs.OpenFile(dialog)) {
    const std::string file = dialog.fileName;
    // The directory is remembered before the read, so the next dialog starts there even if the
    // file cannot be read.
    p_.state.ModelDir = DirectoryOfFile(file);
    read = twoMode ? ReadTwoModeModelFile(p_, model_, file) : ReadModelFile(p_, model_, file);
    if (!read) ShowWarning(p_.dialogs, "Cannot open the file");
  }
  if (!read) {
    ComboBox1.SetItemIndex(kStructural);
    model_.name = kChoices[kStructural];
  }
  return read;
}

// Structural and regular equivalence overwrite the model's settings. A user-defined choice changes
// just the name, so the cells edited so far stay, and a loaded file keeps the name it has.
void BlockmodelWindow::ApplyChoice() {
  const int choice = ComboBox1.ItemIndex();
  if (choice >= kStructural && choice <= kUserDefined) model_.name = kChoices[choice];
  if (choice == kStructural) ApplyStructuralEquivalence(model_);
  else if (choice == kRegular) ApplyRegularEquivalence(model_);
}

void BlockmodelWindow::FillGrid(int rows, int cols) {
  // The limits keep the cells within the range that CellText accepts.
  rows = std::clamp(rows, 0, kImageLimit);
  cols = std::clamp(cols, 0, kImageLimit);
  const int width = ColumnWidthFor(cols);
  StringGrid1.SetCellSizes(width, kRowHeight, kGridLine);
  StringGrid1.SetSize(cols, rows);
  // The model counts rows and columns from 1 and the grid from 0, with the column first in
  // SetCell.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) StringGrid1.SetCell(c - 1, r - 1, CellText(r, c));
  // Room for the columns plus the lines around them: 3 columns of 100 need 300 + 4 * 2 = 308, and
  // 3 rows of 22 need 66 + 8 = 74.
  StringGrid1.SetWidth(cols * width + (cols + 1) * kGridLine);
  StringGrid1.SetHeight(rows * kRowHeight + (rows + 1) * kGridLine);
}

// Builds the combo's texts again from the model. The constraint shown before stays shown if its
// text still occurs; showLast asks for the last one instead, as after reading a file.
void BlockmodelWindow::RebuildConstraintList(bool showLast) {
  const std::string shown = MConstraints.Text();
  std::vector<std::string> texts;
  for (int i = 1; i <= model_.constraintCount(); ++i) texts.push_back(ConstraintText(i));
  const bool listed = std::find(texts.begin(), texts.end(), shown) != texts.end();
  MConstraints.SetItems(texts);
  if (texts.empty()) MConstraints.SetText("");
  else if (showLast) MConstraints.SetText(texts.back());
  else MConstraints.SetText(listed ? shown : std::string());
}

void BlockmodelWindow::ShowRunCaption() {
  const int n = model_.constraintCount();
  RUN.SetCaption(n == 0 ? std::string("RUN") : "RUN  [Constraints=" + IntToText(n) + "]");
}

// Shows the newest constraint, which is the last item because AddConstraint appends. It also runs
// after a cancelled question, where it just repeats the present state.
void BlockmodelWindow::AfterConstraintChange() {
  ShowRunCaption();
  MConstraints.SetText(MConstraints.Count() > 0 ? MConstraints.Items().back() : std::string());
}

// Appends to the model and to the combo together, so that position i in the combo stays constraint
// i in the model; removal relies on this. The numbers are narrowed to a byte, so callers must keep
// them at 255 or below.
bool BlockmodelWindow::AddConstraint(int kind, int penalty, int first, int second) {
  if (model_.constraintCount() >= model_.maxConstraints()) {
    ShowWarning(p_.dialogs, "At most " + IntToText(model_.maxConstraints()) + " constraints!");
    return false;
  }
  model_.constraints.push_back({uint8_t(kind), penalty, uint8_t(first), uint8_t(second)});
  // The constraint is pushed first, because its text is made from the model: the new count is its
  // number, counting from 1.
  MConstraints.AddItem(ConstraintText(model_.constraintCount()));
  return true;
}

bool BlockmodelWindow::AskPenalty(int& penalty) {
  penalty = kStartPenalty;
  return InputInteger2(p_.dialogs, "Input penalty", "", penalty);
}

// Does nothing while the constraints are hidden, so Setup calls it again after showing them. At a
// window width of 760 the group gets 760 - 8 - 30 = 722 and each combo 722 - 80 - 10 = 632.
void BlockmodelWindow::FormResize() {
  if (!Constraints.Visible()) return;
  Constraints.SetWidth(Width() - Constraints.Left() - 30);
  MConstraints.SetWidth(Constraints.Width() - MConstraints.Left() - 10);
  AConstraints.SetWidth(MConstraints.Width());
}

void BlockmodelWindow::ComboBox1Change() { Setup(RandomMode(), true); }

// Makes the clicked cell the chosen one, converted to the model's count from 1, and loads its
// types and penalty into the panel. ListBox3Click and Panel1Click write back to this cell.
void BlockmodelWindow::StringGrid1SelectCell(int col, int row) {
  selRow_ = row + 1;
  selCol_ = col + 1;
  if (selRow_ > kImageLimit || selCol_ > kImageLimit) {
    // 0 marks that no cell is chosen; the handlers below return on it.
    selRow_ = selCol_ = 0;
    return;
  }
  Panel2.SetVisible(true);
  const BlockTypeSet set = model_.allowedTypes[size_t(selRow_)][size_t(selCol_)];
  for (int t = 0; t <= model_.lastType; ++t) ListBox3.SetSelected(t, (set & (1u << t)) != 0);
  Panel1.SetCaption(IntToText(model_.penalties[size_t(selRow_)][size_t(selCol_)]));
}

// Builds the cell's set anew from the selected rows, so unselecting a type removes it. Types 0 and
// 2 give 1 | 4 = 5, and with nothing selected the set is 0.
void BlockmodelWindow::ListBox3Click() {
  if (selRow_ < 1 || selCol_ < 1) return;
  BlockTypeSet set = 0;
  for (int t = 0; t <= model_.lastType; ++t)
    if (ListBox3.Selected(t)) set |= BlockTypeSet(1u << t);
  model_.allowedTypes[size_t(selRow_)][size_t(selCol_)] = set;
  StringGrid1.SetCell(selCol_ - 1, selRow_ - 1, CellText(selRow_, selCol_));
}

void BlockmodelWindow::Panel1Click() {
  if (selRow_ < 1 || selCol_ < 1) return;
  int penalty = model_.penalties[size_t(selRow_)][size_t(selCol_)];
  if (!InputIntegerInRange(p_.dialogs, "Input Penalty", "Number between 1 and 1000000", penalty, 1, 1000000)) return;
  model_.penalties[size_t(selRow_)][size_t(selCol_)] = penalty;
  Panel1.SetCaption(IntToText(penalty));
}

void BlockmodelWindow::ListBox1DblClick() {
  const int t = ListBox1.ItemIndex();
  if (t < 0 || t > model_.lastType) return;
  double w = model_.weights[size_t(t)];
  if (InputRealInRange(p_.dialogs, "New weight ", 0, 999999, w)) model_.weights[size_t(t)] = w;
  // The densities are asked for even if the weight question was cancelled, so they can be changed
  // alone.
  if (t == Density) AskDensities();
  ShowModelValues();
  // ShowModelValues leaves the list without a current item, so the edited row is made current
  // again.
  ListBox1.SetItemIndex(t);
}

void BlockmodelWindow::ListBox2DblClick() {
  const int t = ListBox2.ItemIndex();
  if (t < 0 || t > model_.lastType) return;
  // Priorities run from 1 to the number of block types, which is lastType + 1 because types count
  // from 0.
  const int top = model_.lastType + 1;
  int priority = model_.priorities[size_t(t)];
  if (!InputIntegerInRange(p_.dialogs, "Priority", "Number between 1 and " + IntToText(top), priority, 1, top)) return;
  ChangeBlockPriority(model_, t, priority);
  ShowModelValues();
  ListBox2.SetItemIndex(t);
  // The new order is kept in the model even when it is found wrong; the user is told and can
  // change it further.
  if (!PrioritiesInOrder(model_)) p_.dialogs.Information("Priorities are not OK!");
}

void BlockmodelWindow::MinDomFunRegClick() {
  const int n = MinSizeBound();
  if (n < 1) return;  // no network to size the blocks by
  int v = model_.minDomFunRegSize;
  if (!InputIntegerInRange(p_.dialogs, "Min. dom/fun/reg size", "Input number between 1 and " + IntToText(n), v, 1, n))
    return;
  model_.minDomFunRegSize = v;
  MinDomFunReg.SetCaption("Min. dom/fun/reg size: " + IntToText(v));
}

// The model's error type counts from 1, so "Constant" is 1 and "Size" 2, while the averaging rule
// below takes the index as it is: 0 for "Without", 1 for "Averages".
void BlockmodelWindow::RadioGroup1Click() { model_.errorType = RadioGroup1.ItemIndex() + 1; }
void BlockmodelWindow::RadioGroup2Click() { model_.averagingRule = RadioGroup2.ItemIndex(); }

// Finds the shown text in the combo and removes the constraint at the same position from the
// model, then from the list. If two constraints have the same text, the first one goes.
void BlockmodelWindow::MConstraintsDblClick() {
  const std::string shown = MConstraints.Text();
  if (MConstraints.Count() == 0 || shown.empty()) return;
  const auto& items = MConstraints.Items();
  const auto at = std::find(items.begin(), items.end(), shown);
  if (at == items.end()) return;
  const int i = int(at - items.begin());
  // The question leaves out the first 8 characters of the text and shows at most 200 of the rest.
  const std::string rest = shown.size() > 8 ? shown.substr(8, 200) : std::string();
  if (!AskYesNo(p_.dialogs, "Remove constraint\n" + rest)) return;
  if (i >= model_.constraintCount()) return;
  model_.constraints.erase(model_.constraints.begin() + i);
  // items refers to the combo's own list, so the shortened list is made as a copy before SetItems
  // replaces it.
  std::vector<std::string> left = items;
  left.erase(left.begin() + i);
  MConstraints.SetItems(left);
  ShowRunCaption();
  // The constraint that moved up into the freed position is shown, or nothing if the last one was
  // removed.
  MConstraints.SetText(i < int(left.size()) ? left[size_t(i)] : std::string());
}

// ---------------------------------------------------------------- the 1-mode window

TForm1m::TForm1m(Program& p) : BlockmodelWindow(p, "Form1m", "1-Mode BlockModeling", false) {
  Button3.SetCaption("100 repetitions");
  Button4.SetCaption("2 clusters");
  // The order is part of the logic: AConstraintsDblClick takes an item's position plus 1 as the
  // constraint kind.
  AConstraints.SetItems({"Vertex belongs to selected cluster", "Vertex does not belong to selected cluster",
                         "Two vertices in the same cluster", "Two vertices in different clusters",
                         "Minimum size of selected cluster", "Maximum size of selected cluster"});
  InitBlockmodel(model_);
  ShowModelValues();
}

// Hands the rows of the settings file to the callback as key and number until it returns false or
// the file ends. A file that cannot be opened leaves the caller's values alone.
void BlockmodelWindow::ReadSettingsRows(const std::function<bool(const std::string& key, int value)>& row) {
  ObjectFile in;
  if (!in.OpenRead(p_.InWorkingDir("tulvo.ini"), false)) return;
  in.LimitLineLength(1 << 16);
  std::string line;
  while (in.ReadLine(line)) {
    int pos = 1;
    const std::string key = ScanRangeToken(line, pos);
    // The value is clamped before use: -5 becomes 0 and 250000 becomes 100000.
    if (!row(key, std::clamp(TextToInt(ScanQuotedSignedToken(line, pos)), 0, 100000))) return;
  }
}

// Takes the window's size from the settings. Reading stops at the height row, so a width row
// counts just when it stands before it.
void TForm1m::FormCreate() {
  ReadSettingsRows([this](const std::string& key, int v) {
    if (key == "Form1m.Width") SetWidth(v);
    if (key != "Form1m.Height") return true;
    SetHeight(v);
    return false;
  });
}

std::string TForm1m::ConstraintText(int i) const { return BlockmodelConstraintText(model_, i); }
std::string TForm1m::RepetitionsCaption() const { return IntToText(model_.repetitions) + " repetitions"; }
int TForm1m::MinSizeBound() const { return Vertices(); }

// The two questions are independent: cancelling the first keeps the old diagonal density and still
// asks for the other. The lower bound keeps an entered density above 0.
void TForm1m::AskDensities() {
  double d = model_.diagonalDensity;
  if (InputRealInRange(p_.dialogs, "Dia-density", 0.00001, 1, d)) model_.diagonalDensity = d;
  d = model_.offDiagonalDensity;
  if (InputRealInRange(p_.dialogs, "Out-density", 0.00001, 1, d)) model_.offDiagonalDensity = d;
}

// Prepares the window for a mode and a choice. A cluster count of 0 in the model means that the
// current partition is to be optimized; a random start needs a count and gets 2 if there is none.
// The order matters: the file is read before ApplyChoice, because a failed read changes the
// choice, and the grid is filled after it.
void TForm1m::SetupBlockmodelWindow(bool randomStart, bool loadFile) {
  ShowControls(randomStart, randomStart);
  Blockmodel& m = model_;
  if (randomStart) {
    if (m.clusters == 0) m.clusters = 2;
    Button4.SetCaption(IntToText(m.clusters) + " clusters");
  } else {
    m.clusters = 0;
  }
  bool fileRead = false;
  // The file dialog needs both the choice and loadFile, so opening the window from the menu or
  // changing the cluster count does not ask for the file again.
  if (ComboBox1.ItemIndex() == kLoadFile && loadFile) {
    fileRead = LoadModelFile(false);
    // A model read while the window optimises the current partition keeps that mode.
    if (fileRead && !randomStart) m.clusters = 0;
  }
  ApplyChoice();
  if (ComboBox1.ItemIndex() == kUserDefined) {
    m.modelSize = kImageLimit;
    int n = 0;
    if (RandomMode()) {
      n = m.clusters;
    } else if (const clu1* part = p_.Partitions.CurrentPartition) {
      // The image needs a row for the highest cluster number, not for the number of clusters in
      // use: values 1, 4, 4 give a 4 by 4 grid.
      for (int v = 1; v <= part->dimen; ++v) n = std::max(n, part->p[size_t(v)]);
    }
    FillGrid(n, n);
    StringGrid1.SetVisible(true);
    Button2.SetVisible(true);
    Constraints.SetVisible(true);
    // The shortest of the six constraint texts has 32 characters, so a shorter text means that
    // none is chosen yet and the first is taken.
    if (AConstraints.Text().size() < 30) AConstraints.SetItemIndex(0);
    FormResize();
  }
  // The count may not exceed the model's size. 0 passes through unchanged and is replaced by 2
  // just for a random start.
  m.clusters = std::min(m.clusters, m.modelSize);
  if (randomStart && m.clusters == 0) m.clusters = 2;
  Button4.SetCaption(IntToText(m.clusters) + " clusters");
  RebuildConstraintList(fileRead);
  ShowRunCaption();
  BringToFront();
}

void TForm1m::Button4Click() {
  // The upper bound is the smallest of the model's size, the image limit and the number of
  // vertices, so a network of 5 vertices allows at most 5 clusters.
  const int m = std::min({model_.modelSize, kImageLimit, Vertices()});
  if (m < 2) return;  // no network with two vertices to cluster
  int k = model_.clusters;
  if (!InputIntegerInRange(p_.dialogs, "Number of clusters", "Number between 2 and " + IntToText(m), k, 2, m)) return;
  model_.clusters = k;
  Button4.SetCaption(IntToText(k) + " clusters");
  // The whole setup runs again so that a user-defined grid gets the new number of rows and
  // columns.
  SetupBlockmodelWindow(RandomMode(), false);
}

void TForm1m::Button3Click() {
  int r = model_.repetitions;
  if (!InputInteger(p_.dialogs, "Number of repetitions", "", r)) return;
  model_.repetitions = r;
  Button3.SetCaption(RepetitionsCaption());
}

void TForm1m::RUNClick() {
  // A count of 0 starts from the current partition, which must therefore match the network; a
  // random start does not use it and skips the check.
  if (model_.clusters == 0 && !PartitionFitsNetwork()) return;
  RunBlockmodeling(p_, model_, RunOptions());
}

void TForm1m::Button2Click() { WriteModelFile(p_, model_, StringGrid1.RowCount()); }

// Asks for what the chosen kind needs and adds the constraint if each question was answered. The
// && chains stop at the first cancelled question, so nothing half-filled reaches the model.
void TForm1m::AConstraintsDblClick() {
  const auto& items = AConstraints.Items();
  const auto at = std::find(items.begin(), items.end(), AConstraints.Text());
  const int n = Vertices();
  // Constraints keep vertex numbers in a byte: a network that grew to 256 vertices takes none.
  if (at != items.end() && n >= 256) ShowWarning(p_.dialogs, "Number of vertices must be lower that 256!");
  else if (at != items.end() && p_.nets.CurrentNetwork != nullptr) {
    const int kind = int(at - items.begin()) + 1;
    const int size = ImageSize();
    auto askCluster = [&](int& cluster) {
      cluster = 1;
      // With an image size of 0 there is no cluster to name, so the question is skipped and the
      // constraint is dropped.
      return size >= 1 && InputIntegerInRange(p_.dialogs, "Input cluster", "Number between 1 and " + IntToText(size),
                                              cluster, 1, size);
    };
    int first = 1, second = 1, penalty = kStartPenalty;
    bool ok = false;
    switch (kind) {
      case VertexInCluster:
      case VertexNotInCluster:
        ok = InputVertex(p_, first, "Input vertex") && askCluster(second) && AskPenalty(penalty);
        break;
      case SameCluster:
      case DifferentClusters:
        ok = InputVertex(p_, first, "Input first vertex") && InputVertex(p_, second, "Input second vertex") &&
             AskPenalty(penalty);
        break;
      case MinClusterSize:
      case MaxClusterSize:
        // For the size kinds, first holds the number of vertices and second the cluster: at least
        // 3 vertices in cluster 2 is stored as first 3, second 2.
        ok = askCluster(second) &&
             InputIntegerInRange(p_.dialogs, kind == MinClusterSize ? "Minimum number of vertices" : "Maximum number of vertices",
                                 "Number between 1 and " + IntToText(n), first, 1, n) &&
             AskPenalty(penalty);
        break;
      default: break;
    }
    if (ok) AddConstraint(kind, penalty, first, second);
  }
  AfterConstraintChange();
}

// ---------------------------------------------------------------- the settings rows

BlockmodelSettings BlockmodelSettingsOf(const Program& p) {
  BlockmodelSettings s;
  // A window that does not exist gives a null pointer here, and its fields in the record keep
  // their initial values.
  if (const auto* one = dynamic_cast<const TForm1m*>(p.Form1m.get())) {
    const Blockmodel& m = one->Model();
    s.outDensity1M = m.offDiagonalDensity;
    s.diaDensity1M = m.diagonalDensity;
    s.minDomFunReg1M = m.minDomFunRegSize;
    s.repetitions1M = m.repetitions;
  }
  if (const auto* two = dynamic_cast<const Tform2m*>(p.Form2m.get())) {
    const Blockmodel& m = two->Model();
    s.outDensity2M = m.density;
    s.minDomFunReg2M = m.minDomFunRegSize;
    s.repetitions2M = m.repetitions;
  }
  return s;
}

// The counterpart of BlockmodelSettingsOf: writes the record into the models of the windows that
// exist. ShowModelValues must follow the assignments, since the density texts and the captions
// show these values.
void ApplyBlockmodelSettings(Program& p, const BlockmodelSettings& s) {
  if (auto* one = dynamic_cast<TForm1m*>(p.Form1m.get())) {
    Blockmodel& m = one->Model();
    m.offDiagonalDensity = s.outDensity1M;
    m.diagonalDensity = s.diaDensity1M;
    m.minDomFunRegSize = s.minDomFunReg1M;
    m.repetitions = s.repetitions1M;
    one->ShowModelValues();
  }
  if (auto* two = dynamic_cast<Tform2m*>(p.Form2m.get())) {
    Blockmodel& m = two->Model();
    m.density = s.outDensity2M;
    m.minDomFunRegSize = s.minDomFunReg2M;
    m.repetitions = s.repetitions2M;
    two->ShowModelValues();
  }
}

}  // namespace tulvo
