/*
 * Builds and runs the windows in which the user views and edits the current partition, vector,
 * permutation, cluster and hierarchy, and wires the main window's commands for editing, renaming
 * and creating these objects. A menu or double-click handler looks up the current object when it
 * runs, and the window shows it through a callback or, for a hierarchy, a built tree. Edits go
 * straight into the object in memory, and value, member, type and name edits also append a command
 * line to the log. The windows keep no identity of the object they show: the caption, a fixed
 * prefix plus the object's title, plays that part, and on activation a differing caption causes a
 * fresh listing. The prefixes in the activation code and in the show methods therefore have to
 * stay equal, and a changed title has to reach the caption as well.
 */
#include "mainwindow/objecteditors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/reportwindow.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/vector.h"
#include "model/vertexprompt.h"
#include "run/program.h"

namespace tulvo {

namespace {

constexpr int kMemoColor = 0xDEF7FE, kGridColor = 0xF1FFFF;

// Counts the digits before the decimal point by raising a limit tenfold until it exceeds the
// magnitude: 250 passes 10 and 100 and stops at 1000, giving 3. Anything below 10, including 0,
// gives 1, and the count stops at 19. Callers pass a non-negative magnitude.
int Digits(double magnitude) {
  int d = 1;
  for (double limit = 10; magnitude >= limit && d < 19; limit *= 10) ++d;
  return d;
}

// The number readable at the start of the text after its blanks ("12x" reads 12, "" reads 0).
int LeadingInteger(const std::string& text) {
  // Cell texts are padded with blanks on the left and from_chars doesn't skip blanks, so they are
  // passed over here.
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  int value = 0;
  const char* b = text.data() + i;
  const char* e = text.data() + text.size();
  // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over.
  if (*b == '+') ++b;
  // On unreadable or overflowing text from_chars leaves value untouched, so the result is then 0.
  std::from_chars(b, e, value);
  return value;
}

// The real-number twin of LeadingInteger, with the same handling of blanks, plus sign and
// unreadable text. The general format also takes exponents, so "1e3 x" reads 1000.
double LeadingReal(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  double value = 0;
  const char* b = text.data() + i;
  if (*b == '+') ++b;
  std::from_chars(b, text.data() + text.size(), value, std::chars_format::general);
  return value;
}

// Labels can be matched to an object by number only if the network has as many vertices as the
// object has entries; a network without vertex data has no labels to offer.
bool SameSizeNetwork(const Program& p, int n) {
  const Network* net = p.nets.CurrentNetwork;
  return net != nullptr && net->HasVertexData() && net->dimen == n;
}

// Gives an empty text instead of failing when there is no network or vertex data, when v lies
// outside 1..dimen, or when the vertex has no record. Callers can thus pass numbers taken
// unchecked from a permutation or cluster.
std::string Label(const Program& p, int v) {
  const Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData() || v < 1 || v > net->dimen) return {};
  const VertexRef& r = net->vd[size_t(v)];
  return r ? r->id : std::string();
}

// The title's size follows the cluster: in the title, the selector item that showed the old title and the
// selector's text.
void RetitleCluster(Program& p, skupina& c) {
  // A copy, not a reference: the title is overwritten on the next line, and the old text is still
  // needed to find the selector's item.
  const std::string old = c.vsebina;
  c.vsebina = TitleWithSize(old, c.dimen);
  tk::ComboBox& selector = p.Selectors().Cluster;
  std::vector<std::string> items = selector.Items();
  for (std::string& item : items)
    if (item == old) {
      // Only the first item with the old title is changed. If none matches, the items stay as they
      // are and just the selector's text is set below.
      item = c.vsebina;
      selector.SetItems(items);
      break;
    }
  selector.SetText(c.vsebina);
}

// "Save As" of a window's view face: the report file chosen in the save dialog, or nothing on Cancel.
bool AskReportFile(Program& p, std::string& name) {
  tk::FileDialogSpec dialog;
  dialog.oldStyle = p.state.OldStyleDialogs;
  dialog.defaultExt = "rep";
  dialog.fileName = "*.rep";
  // On Cancel name keeps its value and the callers write nothing; an empty name is what the Append
  // to Report commands pass instead.
  if (!p.dialogs.SaveFile(dialog)) return false;
  name = dialog.fileName;
  return true;
}

// The user's font choice on a control: the name, and the size in points when one is given (0 keeps it).
void SetFontName(tk::Control& c, const std::string& name, int size) {
  tk::FontSpec font = c.Font();
  font.name = name;
  if (size > 0) font.size = size;
  // This runs at each activation of a window, so an unchanged font isn't set again.
  if (!(font == c.Font())) c.SetFont(font);
}

// The common wiring of the permutation and cluster windows: a read-only memo and the editor's virtual list
// over the whole client area, Redisplay, Append to Report, Save As, and on activation the colours and a
// fresh list when the current object is no longer the one listed (its title given by `current`).
void WireListWindow(Program& p, tk::Form& f, tk::Memo& memo, tk::VirtualListBox& list, tk::MenuItem& redisplay,
                    tk::MenuItem& save, tk::MenuItem& saveAs, const std::string& face,
                    std::function<const std::string*()> current, std::function<void()> show,
                    std::function<void()> dblClick) {
  memo.ReadOnly = true;
  memo.SetBounds(0, 0, f.ClientWidth(), f.ClientHeight());
  list.SetBounds(0, 0, f.ClientWidth(), f.ClientHeight());
  list.SetVisible(false);
  list.OnDblClick = std::move(dblClick);
  // show is copied here and moved into the activation handler further down, so this line has to
  // stay ahead of that one. The handlers hold references to the form and its controls, which must
  // live as long as the handlers can be called.
  redisplay.OnClick = show;
  save.OnClick = [&p, &f, &memo] { AppendLinesToReport(p, f, memo.Lines(), ""); };
  saveAs.OnClick = [&p, &f, &memo] {
    std::string name;
    if (AskReportFile(p, name)) AppendLinesToReport(p, f, memo.Lines(), name);
  };
  f.OnActivate = [&p, &f, &memo, &list, face, current = std::move(current), show = std::move(show)] {
    SetFontName(memo, p.state.FontMonospacedName, p.state.FontSize);
    SetFontName(list, p.state.FontMonospacedName, p.state.FontSize);
    memo.SetColor(kMemoColor);
    list.SetColor(kGridColor);
    // With the list hidden the window has no editor open, so there is nothing to bring up to date.
    if (!list.Visible()) return;
    // Asked anew at each activation, because the current object may have been switched or removed
    // while another window was in front. A null title means that none is left, and the list is
    // emptied.
    const std::string* title = current();
    if (title == nullptr) list.Clear();
    else if (f.Caption() != face + *title) show();
  };
}

}  // namespace

// ---------------------------------------------------------------- partitions and vectors

TForm3::TForm3(Program& p, std::string name, std::string caption, bool vectors)
    : tk::Form(std::move(name), std::move(caption)),
      Memo1(Make<tk::Memo>("Memo1")),
      File1(Menu().Add("File1", "File")),
      Save1(File1.Add("Save1", "Append to Report")),
      SaveAs1(File1.Add("SaveAs1", "Save As")),
      Redisplay1(Menu().Add("Redisplay1", "Redisplay")),
      StringGrid1(Make<tk::VirtualGrid>("StringGrid1")),
      p_(p),
      vectors_(vectors) {
  Memo1.ReadOnly = true;
  Memo1.SetBounds(0, 0, ClientWidth(), ClientHeight());
  StringGrid1.SetBounds(0, 0, ClientWidth(), ClientHeight());
  StringGrid1.SetVisible(false);
  // Editing starts from the text displayed, padding included; the parsers in SetEditText skip the
  // blanks again.
  StringGrid1.OnGetEditText = [this](int col, int row) { return StringGrid1.Cell(col, row); };
  StringGrid1.OnSetEditText = [this](int col, int row, const std::string& t) { SetEditText(col, row, t); };
  Redisplay1.OnClick = [this] { ShowEditor(true); };
  Save1.OnClick = [this] { AppendLinesToReport(p_, *this, Memo1.Lines(), ""); };
  SaveAs1.OnClick = [this] {
    std::string name;
    if (AskReportFile(p_, name)) AppendLinesToReport(p_, *this, Memo1.Lines(), name);
  };
  OnActivate = [this] { Activate(); };
}

// Opens the grid on the current vector or partition, chosen by vectors_. It measures the values
// first, since the column width and the cell texts both depend on width_, then switches the window
// from memo to grid and installs the cell callback.
void TForm3::ShowEditor(bool withLabels) {
  // -1 stands for "no current object". An object with dimension 0 is still shown, as a grid with
  // just its heading row.
  const int n = vectors_ ? (p_.Vectors.CurrentVector ? p_.Vectors.CurrentVector->dimen : -1)
                         : (p_.Partitions.CurrentPartition ? p_.Partitions.CurrentPartition->dimen : -1);
  if (n < 0) {
    StringGrid1.Clear();
    return;
  }
  std::string title;
  if (vectors_) {
    const vec& v = *p_.Vectors.CurrentVector;
    // The magnitude counts, not the sign, so -1234.5 widens the column as much as 1234.5 does. A
    // largest magnitude of 123.4 has 3 digits and gives a width of 13.
    double largest = 0;
    for (int i = 1; i <= n; ++i) largest = std::max(largest, std::fabs(v.p[size_t(i)]));
    width_ = Digits(largest) + 10;
    title = "Editing Vector: " + v.vsebina;
  } else {
    const clu1& c = *p_.Partitions.CurrentPartition;
    // A largest value of 25 has 2 digits and gives a width of 3, which leaves a blank in front of
    // the widest number.
    int largest = 0;
    for (int i = 1; i <= n; ++i) largest = std::max(largest, c.p[size_t(i)]);
    width_ = Digits(largest) + 1;
    title = "Editing Partition: " + c.vsebina;
  }
  // Activate compares this caption with the title of the current object to decide whether the grid
  // is still up to date.
  SetCaption(title);
  // The File menu writes the memo's lines, and the memo is emptied here, so the menu is hidden
  // while the grid is in use.
  File1.SetVisible(false);
  Redisplay1.SetVisible(true);
  Memo1.Clear();
  StringGrid1.SetVisible(true);
  Show();
  const bool labels = withLabels && SameSizeNetwork(p_, n);
  // Tag keeps the number of the network whose labels are shown, so that Activate can tell when
  // another network has become current. It is 0 when there is no label column.
  Tag = labels ? p_.nets.CurrentNetwork->oznaka_tabele : 0;
  // Column widths in points of the grid's 12-point font, at the screen's 96 pixels per inch; the rows a
  // fifth of an inch high.
  constexpr double kPixelsPerPoint = 96.0 / 72.0;
  auto pixels = [](int points) { return int(std::lround(points * kPixelsPerPoint)); };
  // Eight points are allowed per character. With 96 / 72 pixels per point, a partition width of 3
  // makes 24 points, 32 pixels, and 47 with the margin; a vector width of 13 makes 96 points, 128
  // pixels, and 138 with the margin.
  StringGrid1.ColWidths = {pixels(NumberWidth * 8) + 10,
                           vectors_ ? pixels(width_ * 8 - 8) + 10 : pixels(width_ * 8) + 15, labels ? 3 * 64 : 0};
  // 96 / 5 is 19.2, so a row is 19 pixels high.
  StringGrid1.DefaultRowHeight = int(std::lround(96.0 / 5));
  // Row 0 holds the headings, so a grid row number is also the vertex number and there are n + 1
  // rows. The callback fetches the current object afresh at each call instead of keeping a
  // pointer; if that object has since been removed or replaced by a shorter one, the cells beyond
  // it come out blank.
  StringGrid1.SetCells(labels ? 3 : 2, n + 1, [this](int col, int row) -> std::string {
    if (row == 0) return col == 0 ? "Vertex" : col == 1 ? "Val" : "Label";
    if (col == 0) return IntToTextWidth(row, NumberWidth) + " ";
    if (col == 2) return Label(p_, row);
    if (vectors_) {
      const vec* v = p_.Vectors.CurrentVector;
      return v && row <= v->dimen ? RealToText(v->p[size_t(row)], width_, 6) : std::string();
    }
    const clu1* c = p_.Partitions.CurrentPartition;
    return c && row <= c->dimen ? IntToTextWidth(c->p[size_t(row)], width_) : std::string();
  });
}

// Writes an edited cell back: column 2 changes the vertex label in the current network, column 1
// the value in the vector or partition, and edits in the number column are ignored. Edits for rows
// past the end of the current object are dropped, since that object may have changed since the
// grid was filled.
void TForm3::SetEditText(int col, int row, const std::string& text) {
  if (col == 2) {
    Network* net = p_.nets.CurrentNetwork;
    if (net == nullptr || !net->HasVertexData() || row > net->dimen) return;
    // A reference to the network's own slot, so that a new or copied record assigned to r below
    // replaces the one the network holds.
    VertexRef& r = net->vd[size_t(row)];
    // A record shared with another network gets one of its own first.
    if (!r) r = NewVertexRecord(text, {});
    else if (r->refs > 1) r = CopyVertexRecord(*r);
    r->id = text;
    return;
  }
  if (col != 1) return;
  if (vectors_) {
    vec* v = p_.Vectors.CurrentVector;
    if (v == nullptr || row > v->dimen) return;
    // Text that can't be read as a number counts as 0 and is stored as such.
    const double x = LeadingReal(text);
    // Leaving a cell with the same value must not put a line in the log.
    if (x == v->p[size_t(row)]) return;
    v->p[size_t(row)] = x;
    AppendToLog(p_, "V " + IntToText(v->oznaka_tabele) + " PUT " + IntToText(row) + " " +
                        LogReal(x, 30, 6));
  } else {
    clu1* c = p_.Partitions.CurrentPartition;
    if (c == nullptr || row > c->dimen) return;
    const int x = LeadingInteger(text);
    // As for vectors, an unchanged class number is neither stored nor logged. Typing "4x" for
    // vertex 7 of partition 2, where another number stood, stores 4 and logs "C 2 PUT 7 4".
    if (x == c->p[size_t(row)]) return;
    c->p[size_t(row)] = x;
    AppendToLog(p_, "C " + IntToText(c->oznaka_tabele) + " PUT " + IntToText(row) + " " + IntToText(x));
  }
}

// Refreshes fonts and colours, then checks in two steps whether the grid still fits: first the
// network behind the labels, then the object itself.
void TForm3::Activate() {
  // The grid's font is as high as a fifth of its rows: a sixth of an inch, 12 points.
  SetFontName(Memo1, p_.state.FontMonospacedName, p_.state.FontSize);
  SetFontName(StringGrid1, p_.state.FontMonospacedName, 12);
  Memo1.SetColor(kMemoColor);
  StringGrid1.SetColor(kGridColor);
  if (!StringGrid1.Visible()) return;
  // Three columns mean that labels are shown. If their network is no longer the current one, the
  // grid is rebuilt without them. That rebuild also sets the caption to the current object's
  // title, so the comparison below finds them equal and doesn't bring the labels back.
  if (StringGrid1.ColCount() == 3 &&
      (p_.nets.CurrentNetwork == nullptr || p_.nets.CurrentNetwork->oznaka_tabele != Tag))
    ShowEditor(false);
  const std::string* title = nullptr;
  if (vectors_ && p_.Vectors.CurrentVector) title = &p_.Vectors.CurrentVector->vsebina;
  if (!vectors_ && p_.Partitions.CurrentPartition) title = &p_.Partitions.CurrentPartition->vsebina;
  // These prefixes must equal those ShowEditor puts in the caption; otherwise the grid would be
  // rebuilt at each activation.
  const std::string face = vectors_ ? "Editing Vector: " : "Editing Partition: ";
  if (title == nullptr) {
    StringGrid1.Clear();  // the object edited is gone
  } else if (Caption() != face + *title) {
    ShowEditor(true);
  }
}

// ---------------------------------------------------------------- permutations

TForm5::TForm5(Program& p)
    : tk::Form("Form5", "Permutations"),
      Memo1(Make<tk::Memo>("Memo1")),
      File1(Menu().Add("File1", "File")),
      Save1(File1.Add("Save1", "Append to Report")),
      SaveAs1(File1.Add("SaveAs1", "Save As")),
      Redisplay1(Menu().Add("Redisplay1", "Redisplay")),
      ListBox1(Make<tk::VirtualListBox>("ListBox1")),
      p_(p) {
  // The prefix given here must be the one ShowEditor writes, because the shared activation handler
  // compares the two.
  WireListWindow(
      p_, *this, Memo1, ListBox1, Redisplay1, Save1, SaveAs1, "Editing Permutation: ",
      [this]() -> const std::string* {
        const clu1* c = p_.Partitions.CurrentPermutation;
        return c ? &c->vsebina : nullptr;
      },
      [this] { ShowEditor(); }, [this] { ListBox1DblClick(); });
}

// Tested again for each row rather than stored, so rows drawn after a change of network follow the
// new one.
bool TForm5::Labels() const {
  const clu1* c = p_.Partitions.CurrentPermutation;
  return c != nullptr && SameSizeNetwork(p_, c->dimen);
}

// List rows count from 0 and positions from 1, so row 2 shows position 3. The text is the
// position, the vertex placed there and, with a network of the same size, the label of that
// vertex, not of the position. A row outside the permutation gives an empty text.
std::string TForm5::Row(int i) const {
  const clu1* c = p_.Partitions.CurrentPermutation;
  if (c == nullptr || i < 0 || i >= c->dimen) return {};
  const int v = c->p[size_t(i + 1)];
  std::string row = IntToTextWidth(i + 1, NumberWidth) + "." + IntToTextWidth(v, NumberWidth);
  if (Labels()) row += " - " + Label(p_, v);
  return row;
}

void TForm5::ShowEditor() {
  const clu1* c = p_.Partitions.CurrentPermutation;
  if (c == nullptr) return;
  // Set before Show, so that if showing the window activates it, the activation handler finds a
  // matching caption and doesn't call this method again.
  SetCaption("Editing Permutation: " + c->vsebina);
  File1.SetVisible(false);
  Redisplay1.SetVisible(true);
  Memo1.Clear();
  ListBox1.SetVisible(true);
  Show();
  // The rows are produced on demand by Row from the current permutation, so Interchange needs no
  // copy of the list to keep in step.
  ListBox1.SetRows(c->dimen, [this](int i) { return Row(i); });
}

// Asks which vertex should trade places with the one in the selected row and leaves the exchange
// to Interchange.
void TForm5::ListBox1DblClick() {
  clu1* c = p_.Partitions.CurrentPermutation;
  const int r = ListBox1.ItemIndex();
  if (c == nullptr || r < 0 || r >= c->dimen) return;
  const int a = c->p[size_t(r + 1)];
  // The prompt starts with the row's own vertex; accepting it unchanged makes Interchange do
  // nothing.
  int b = a;
  const std::string caption = "Interchanging two vertices in permutation ";
  const Network* net = p_.nets.CurrentNetwork;
  bool ok;
  // With a network of the same size the vertex prompt is used, otherwise a plain number is asked
  // for.
  if (net != nullptr && net->dimen == c->dimen) ok = InputVertex(p_, b, caption);
  else ok = InputInteger(p_.dialogs, caption, "Interchange vertices " + IntToText(a) + " and ", b);
  if (ok) Interchange(b);
}

// Puts vertex b in the selected row and the row's old vertex where b stood, so a permutation stays
// one. With 3 1 2, row 0 selected and b = 2, a is 3 and b is found at position 3, and the result
// is 2 1 3. The row is read from the list and checked again here, apart from the checks in the
// double-click handler.
void TForm5::Interchange(int b) {
  clu1* c = p_.Partitions.CurrentPermutation;
  const int r = ListBox1.ItemIndex();
  if (c == nullptr || r < 0 || r >= c->dimen) return;
  const int i = r + 1, a = c->p[size_t(i)];
  // Numbers outside 1..dimen would break the permutation, and b == a would log an exchange that
  // changes nothing.
  if (b < 1 || b > c->dimen || b == a) return;
  // 0 means "not found", as positions start at 1. If b is nowhere in the permutation, just the
  // selected row is written and logged.
  int j = 0;
  for (int k = 1; k <= c->dimen && j == 0; ++k)
    if (c->p[size_t(k)] == b) j = k;
  // An exchange is logged as two separate PUT lines, one per position written. In the example
  // above they are "PUT 3 3" and "PUT 1 2" after the permutation's number.
  const std::string head = "P " + IntToText(c->oznaka_tabele) + " PUT ";
  if (j != 0) {
    c->p[size_t(j)] = a;
    AppendToLog(p_, head + IntToText(j) + " " + IntToText(a));
  }
  c->p[size_t(i)] = b;
  AppendToLog(p_, head + IntToText(i) + " " + IntToText(b));
  // Keeps the edited row selected, so it can be exchanged again at once.
  ListBox1.SetItemIndex(r);
}

// ---------------------------------------------------------------- clusters

TForm6::TForm6(Program& p)
    : tk::Form("Form6", "Form6"),
      Memo1(Make<tk::Memo>("Memo1")),
      File1(Menu().Add("File1", "File")),
      Save1(File1.Add("Save1", "Append to Report")),
      SaveAs1(File1.Add("SaveAs1", "Save As")),
      Redisplay1(Menu().Add("Redisplay1", "Redisplay")),
      ListBox1(Make<tk::VirtualListBox>("ListBox1")),
      p_(p) {
  // As in the permutation window, the prefix has to match the caption set by ShowEditor.
  WireListWindow(
      p_, *this, Memo1, ListBox1, Redisplay1, Save1, SaveAs1, "Editing Cluster: ",
      [this]() -> const std::string* {
        const skupina* c = p_.Clusters.CurrentCluster;
        return c ? &c->vsebina : nullptr;
      },
      [this] { ShowEditor(); }, [this] { ListBox1DblClick(); });
}

// Rows come from members_, and one more row after the last member offers to add a vertex; with 4
// members that is row 4. The network needn't be as large as the cluster here, since members are
// vertex numbers: a label is appended for those that lie within the current network.
std::string TForm6::Row(int i) const {
  if (i < 0 || i > int(members_.size())) return {};
  if (i == int(members_.size())) return "  Add new vertex";
  const int v = members_[size_t(i)];
  std::string row = IntToTextWidth(i + 1, NumberWidth) + "." + IntToTextWidth(v, NumberWidth);
  const std::string label = Label(p_, v);
  if (p_.nets.CurrentNetwork && p_.nets.CurrentNetwork->HasVertexData() && v >= 1 &&
      v <= p_.nets.CurrentNetwork->dimen)
    row += " - " + label;
  return row;
}

void TForm6::ShowEditor() {
  const skupina* c = p_.Clusters.CurrentCluster;
  if (c == nullptr) return;
  SetCaption("Editing Cluster: " + c->vsebina);
  File1.SetVisible(false);
  Redisplay1.SetVisible(true);
  Memo1.Clear();
  ListBox1.SetVisible(true);
  Show();
  // Row and the double-click handler index this vector, so it has to be refilled whenever the
  // cluster's own list changes. It must be ready before SetRows, which takes its size plus one for
  // the adding row.
  members_ = CircularMembers(c->k);
  ListBox1.SetRows(int(members_.size()) + 1, [this](int i) { return Row(i); });
}

// A double click on the last row adds a vertex, one on a member removes it after a question. The
// cluster is changed first; members_, the rows and the log follow if that succeeded.
void TForm6::ListBox1DblClick() {
  skupina* c = p_.Clusters.CurrentCluster;
  const int r = ListBox1.ItemIndex();
  if (c == nullptr || r < 0) return;
  const int s = int(members_.size());
  // The row just past the members is the one that adds.
  if (r >= s) {
    int v = 0;
    // The prompt starts at 0, which the test v > 0 rejects, so accepting it unchanged adds
    // nothing. If AddClusterMember refuses the number, the list and the log stay as they are.
    if (InputInteger(p_.dialogs, "Adding new vertex", "Input vertex number", v) && v > 0 &&
        AddClusterMember(*c, v)) {
      members_.push_back(v);
      ListBox1.SetRows(int(members_.size()) + 1, [this](int i) { return Row(i); });
      // s is the size before the addition and so the index of the new member: with 4 members it is
      // 4, and the adding row moves to 5.
      ListBox1.SetItemIndex(s);
      AppendToLog(p_, "S " + IntToText(c->oznaka_tabele) + " ADDCLS " + IntToText(v));
    }
  } else {
    const int v = members_[size_t(r)];
    if (AskYesNo(p_.dialogs, "Delete vertex " + IntToText(v) + "?") && RemoveClusterMember(*c, v)) {
      members_ = CircularMembers(c->k);
      ListBox1.SetRows(int(members_.size()) + 1, [this](int i) { return Row(i); });
      // The same index now shows the member that followed the deleted one. After deleting the last
      // of 4 members, row 3 is the adding row.
      ListBox1.SetItemIndex(r);
      AppendToLog(p_, "S " + IntToText(c->oznaka_tabele) + " DELCLS " + IntToText(v));
    }
  }
  // Runs after a cancelled prompt too. The window's caption has to follow the new title, or the
  // next activation would take the cluster for a different one and list it again.
  RetitleCluster(p_, *c);
  SetCaption("Editing Cluster: " + c->vsebina);
}

// ---------------------------------------------------------------- hierarchies

std::string FormatHierarchyNodeCaption(const vozel& node) {
  // The type of the node indexes this table. With imepov "A", ime "b", number 5 and type 2 the
  // caption is "A b (5) (Cut)"; a type above 3 has no entry and shows the number alone.
  static const char* const tails[] = {")", ") (Close)", ") (Cut)", ") (Border)"};
  if (node.tip > 3) return IntToText(node.num);
  return node.imepov + " " + node.ime + " (" + IntToText(node.num) + tails[node.tip];
}

// Collects the vertices of a node and its descendants in a new circular list, without duplicates,
// in order of first occurrence. The caller owns the list and frees it with FreeCircular; it is
// null for a null node or when no vertices were found.
stacktype* GatherSubtreeMembers(const vozel* node) {
  kazstack tail = nullptr;
  if (node == nullptr) return tail;
  std::unordered_set<int> seen;
  auto take = [&](const vozel* x) {
    for (int v : CircularMembers(x->cluster))
      if (seen.insert(v).second) AppendCircular(tail, v);
  };
  // Children before their parent: an explicit post-order walk over the node's descendants.
  struct Frame {
    const vozel* n;
    bool childrenDone;
  };
  std::vector<Frame> stack;
  // The node itself is not put on the stack: the walk goes on to right siblings, and those of the
  // starting node don't belong to its subtree. Its own members are taken at the end.
  if (node->naprej != nullptr) stack.push_back({node->naprej, false});
  while (!stack.empty()) {
    // f refers into the vector and is invalid after a push or pop. That is why the flag is set
    // before the push and the node pointer is copied before the pop.
    Frame& f = stack.back();
    if (!f.childrenDone) {
      f.childrenDone = true;
      if (f.n->naprej != nullptr) stack.push_back({f.n->naprej, false});
      continue;
    }
    const vozel* x = f.n;
    stack.pop_back();
    take(x);
    // The sibling takes the place of the finished node, so the stack holds one frame per level,
    // however many siblings there are. For a node R with children A and B, where A has a child C,
    // the order is C, A, B, R.
    if (x->desno != nullptr) stack.push_back({x->desno, false});
  }
  take(node);
  return tail;
}

TForm7::TForm7(Program& p)
    : tk::Form("Form7", "Hierarchy"),
      TreeView1(Make<tk::SelectTreeView>("TreeView1")),
      File1(Menu().Add("File1", "File")),
      Save1(File1.Add("Save1", "Append to Report")),
      SaveAs1(File1.Add("SaveAs1", "Save As")),
      Edit1(Menu().Add("Edit1", "Edit")),
      ChangeType1(Edit1.Add("ChangeType1", "Change Type")),
      ChangeName1(Edit1.Add("ChangeName1", "Change Name")),
      ShowSubtree1(Edit1.Add("ShowSubtree1", "Show Subtree")),
      Up1(Edit1.Add("Up1", "Push Up")),
      Down(Edit1.Add("Down", "Push Down")),
      p_(p) {
  TreeView1.SetBounds(0, 0, ClientWidth(), ClientHeight());
  TreeView1.SetVisible(false);
  ChangeType1.ShortCut = "Ctrl+T";
  ChangeName1.ShortCut = "Ctrl+N";
  ShowSubtree1.ShortCut = "Ctrl+S";
  Up1.ShortCut = "Ctrl+U";
  Down.ShortCut = "Ctrl+D";
  // Show Subtree starts switched on, so a double click lists the members of the whole subtree
  // until the user turns it off.
  ShowSubtree1.SetChecked(true);
  ChangeType1.OnClick = [this] { ChangeType(); };
  ChangeName1.OnClick = [this] { ChangeName(); };
  ShowSubtree1.OnClick = [this] { ShowSubtree1.SetChecked(!ShowSubtree1.Checked()); };
  Up1.OnClick = [this] { Push(true); };
  Down.OnClick = [this] { Push(false); };
  TreeView1.OnDblClick = [this] { ShowMembers(); };
  TreeView1.OnRightMouseDown = [this] { ShowMembers(); };
  Save1.OnClick = [this] { AppendTreeViewToReport(p_, *this, TreeView1, ""); };
  SaveAs1.OnClick = [this] {
    std::string name;
    if (AskReportFile(p_, name)) AppendTreeViewToReport(p_, *this, TreeView1, name);
  };
  // The tree has its own activation handler, since it has no memo or list. The caption again tells
  // which hierarchy is shown.
  OnActivate = [this] {
    SetFontName(TreeView1, p_.state.FontName, p_.state.FontSize);
    TreeView1.SetColor(kGridColor);
    if (!TreeView1.Visible()) return;
    const hier* h = p_.Hierarchies.CurrentHierarchy;
    if (h == nullptr) {
      // Both maps hold addresses of tree items, so they are emptied together with the tree.
      nodeOf_.clear();
      itemOf_.clear();
      TreeView1.ClearTree();
    } else if (Caption() != "Viewing Hierarchy: " + h->vsebina) {
      BuildHierarchyView();
    }
  };
}

// Rebuilds the whole tree for the current hierarchy and fills the two maps between items and
// nodes. It returns false, with the old view untouched, if there is nothing to show or the user
// declines a large tree.
bool TForm7::BuildHierarchyView() {
  hier* h = p_.Hierarchies.CurrentHierarchy;
  if (h == nullptr || h->k == nullptr) return false;
  // Count first, iteratively: a tree of more than 1000 nodes is built only on request.
  long long count = 0;
  {
    std::vector<const vozel*> stack{h->k};
    while (!stack.empty()) {
      const vozel* x = stack.back();
      stack.pop_back();
      // A node is counted when it leaves the stack; the order of visits doesn't matter for the
      // total. Exactly 1000 nodes are still built without a question.
      ++count;
      for (const vozel* c = x->naprej; c != nullptr; c = c->desno) stack.push_back(c);
    }
  }
  if (count > 1000 &&
      !AskYesNo(p_.dialogs, "Hierarchy has " + IntToText(int(count)) +
                                " nodes. It will take some time to build the tree. Do you still want to see it?"))
    return false;
  nodeOf_.clear();
  itemOf_.clear();
  TreeView1.ClearTree();
  // Set before Show, so that an activation caused by showing the window sees a matching caption
  // and doesn't start a second build.
  SetCaption("Viewing Hierarchy: " + h->vsebina);
  TreeView1.SetVisible(true);
  Show();
  // Preorder: a node, then its children's subtrees in order; each under its parent's item, found by map.
  int index = 0;
  tk::TreeNode& root = TreeView1.Root().Add(FormatHierarchyNodeCaption(*h->k));
  // vrstica receives the node's row in the fully expanded tree, counted from 0 at the top.
  h->k->vrstica = index++;
  nodeOf_[&root] = h->k;
  itemOf_[h->k] = &root;
  std::vector<vozel*> stack;
  for (vozel* c = h->k->naprej; c != nullptr; c = c->desno) stack.push_back(c);
  // The stack is popped from its end, so the children are reversed to come off in their own order:
  // 1 2 3 is stored as 3 2 1 and 1 is taken first.
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    vozel* x = stack.back();
    stack.pop_back();
    // A parent is added before its children, so its item is already in the map. This relies on
    // nazaj leading to the parent in each node below the top; a wrong link would make at() throw.
    tk::TreeNode& item = itemOf_.at(x->nazaj)->Add(FormatHierarchyNodeCaption(*x));
    x->vrstica = index++;
    nodeOf_[&item] = x;
    itemOf_[x] = &item;
    // Only the children just pushed are reversed. The entries below the mark are siblings of
    // earlier nodes that are still waiting, already in the right order.
    const size_t mark = stack.size();
    for (vozel* c = x->naprej; c != nullptr; c = c->desno) stack.push_back(c);
    std::reverse(stack.begin() + std::ptrdiff_t(mark), stack.end());
  }
  TreeView1.Changed();
  // Push also comes through here, so with automatic reports switched on a moved node adds the tree
  // to the report again.
  if (p_.state.AutoReport) AppendTreeViewToReport(p_, *this, TreeView1, "");
  return true;
}

// With no item selected the lookup fails and the result is null, which the callers take as
// "nothing to do".
vozel* TForm7::SelectedNode() const {
  auto it = nodeOf_.find(TreeView1.Selected());
  return it == nodeOf_.end() ? nullptr : it->second;
}

// Selects by node rather than by item, because a rebuild replaces the items while the nodes stay.
// A node without an item clears the selection.
void TForm7::SelectNode(const vozel* node) {
  auto it = itemOf_.find(node);
  TreeView1.SetSelected(it == itemOf_.end() ? nullptr : it->second);
}

// Steps the type through 0, 1, 2, 3 and back to 0, that is plain, Close, Cut and Border. The top
// node can't be changed. The tree's shape stays the same, so just the item's text is replaced and
// no rebuild is needed.
void TForm7::ChangeType() {
  hier* h = p_.Hierarchies.CurrentHierarchy;
  vozel* x = SelectedNode();
  if (h == nullptr || x == nullptr || x == h->k) return;
  x->tip = uint8_t((x->tip + 1) % 4);
  itemOf_.at(x)->text = FormatHierarchyNodeCaption(*x);
  TreeView1.Changed();
  AppendToLog(p_, "H " + IntToText(h->oznaka_tabele) + " CHTYPE [" + EscapeNodeName(x->ime) + "," +
                      IntToText(x->tip) + "] (" + IntToText(h->dimen) + ")");
}

void TForm7::ChangeName() {
  hier* h = p_.Hierarchies.CurrentHierarchy;
  vozel* x = SelectedNode();
  if (h == nullptr || x == nullptr || x == h->k) return;
  std::optional<std::string> answer = p_.dialogs.InputBox("Editing Hierarchy " + h->vsebina, "Enter new label", x->ime);
  if (!answer) return;
  // The log line identifies the node by its former name and then gives the new one, so the old
  // name is kept before it is overwritten.
  const std::string old = x->ime;
  x->ime = *answer;
  itemOf_.at(x)->text = FormatHierarchyNodeCaption(*x);
  TreeView1.Changed();
  AppendToLog(p_, "H " + IntToText(h->oznaka_tabele) + " CHNAME [" + EscapeNodeName(old) + "," +
                      EscapeNodeName(x->ime) + "] (" + IntToText(h->dimen) + ")");
}

// Exchanges the selected node with its neighbour among the children of the same parent; it never
// moves to another level. With siblings A B C D, pushing C up or B down both give A C B D.
void TForm7::Push(bool up) {
  hier* h = p_.Hierarchies.CurrentHierarchy;
  vozel* x = SelectedNode();
  if (h == nullptr || x == nullptr || x == h->k) return;
  // Pushing x down is pushing its next sibling up; y is the node that moves up, before its previous one.
  vozel* y = up ? x : x->desno;
  // Ends here if the node is already last when pushed down or first when pushed up.
  if (y == nullptr || y->levo == nullptr) return;
  // All neighbours are read before the first link is changed, because the assignments below
  // overwrite the links they are found by.
  vozel* before = y->levo;
  vozel* z = before->levo;
  vozel* w = y->desno;
  // If there was no node before the pair, y becomes the first child and the parent's link has to
  // lead to it.
  if (z != nullptr) z->desno = y;
  else y->nazaj->naprej = y;
  y->levo = z;
  y->desno = before;
  before->levo = y;
  before->desno = w;
  if (w != nullptr) w->levo = before;
  // The order of the items and the row numbers have changed, so the tree is built anew, and the
  // moved node is selected again in it.
  BuildHierarchyView();
  SelectNode(x);
}

// Lists the members of the selected node in the cluster window, either its own or those of its
// whole subtree, depending on the Show Subtree mark.
void TForm7::ShowMembers() {
  vozel* x = SelectedNode();
  TForm6* cluster = dynamic_cast<TForm6*>(p_.Form6.get());
  if (x == nullptr || cluster == nullptr) return;
  const ObjectView view{*cluster, cluster->Memo1, cluster->File1, cluster->Redisplay1, cluster->ListBox1};
  const std::string text = FormatHierarchyNodeCaption(*x);
  if (ShowSubtree1.Checked()) {
    kazstack members = GatherSubtreeMembers(x);
    ShowClusterMembers(p_, members, "Subtree of " + text, view);
    // The gathered list belongs to this method and is freed after the display. The node's own
    // cluster in the other branch stays with the hierarchy and must not be freed.
    FreeCircular(members);
  } else {
    ShowClusterMembers(p_, x->cluster, text, view);
  }
}

// ---------------------------------------------------------------- the main window's items

void CreateObjectEditors(Program& p) {
  // Partitions and vectors share one window class; the last argument tells which of the two an
  // instance edits.
  p.Form3 = std::make_unique<TForm3>(p, "Form3", "Zeza Vezodado - Clusterings", false);
  p.Form12 = std::make_unique<TForm3>(p, "Form12", "Vectors", true);
  p.Form5 = std::make_unique<TForm5>(p);
  p.Form6 = std::make_unique<TForm6>(p);
  p.Form7 = std::make_unique<TForm7>(p);
}

// The program holds its windows by a base type, hence the cast. If the window doesn't exist yet or
// there is no current object, the command does nothing; the four commands below work the same way.
void EditCurrentPartition(Program& p) {
  if (auto* f = dynamic_cast<TForm3*>(p.Form3.get()); f && p.Partitions.CurrentPartition) f->ShowEditor(true);
}
void EditCurrentVector(Program& p) {
  if (auto* f = dynamic_cast<TForm3*>(p.Form12.get()); f && p.Vectors.CurrentVector) f->ShowEditor(true);
}
void EditCurrentPermutation(Program& p) {
  if (auto* f = dynamic_cast<TForm5*>(p.Form5.get()); f && p.Partitions.CurrentPermutation) f->ShowEditor();
}
void EditCurrentCluster(Program& p) {
  if (auto* f = dynamic_cast<TForm6*>(p.Form6.get()); f && p.Clusters.CurrentCluster) f->ShowEditor();
}
void EditCurrentHierarchy(Program& p) {
  if (auto* f = dynamic_cast<TForm7*>(p.Form7.get()); f && p.Hierarchies.CurrentHierarchy) f->BuildHierarchyView();
}

namespace {

// " Cluster has " / " Vector has " n " vertices ..." before showing more than 1000 entries.
bool AskLarge(Program& p, const char* kind, int n) {
  // Up to 1000 entries the question isn't asked at all, and the answer counts as yes.
  return n <= 1000 || p.dialogs.YesNo(std::string(kind) + IntToText(n) +
                                      " vertices. It will take some time to show it on the screen. " +
                                      " Do you really want to see it? ");
}

// Change Label: the name asked (the old one on Cancel), the title rebuilt, the selector refilled with the
// current object kept, and the kind's line logged in any case.
template <class T, class Fill>
void Rename(Program& p, T* object, int size, tk::ComboBox& selector, const char* head, const char* keyword,
            Fill fill) {
  if (object == nullptr) return;
  const std::string name = InputObjectName(p.dialogs, object->vsebina);
  // For object 3 with 25 entries and the name "north" the title becomes "3. north (25)".
  object->vsebina = IntToText(object->oznaka_tabele) + ". " + name + " (" + IntToText(size) + ")";
  const int index = selector.ItemIndex();
  // fill takes the pointer by reference and may change it, so it gets a copy; object is still
  // needed for the selector's text and the log line.
  T* keep = object;
  fill(keep);
  selector.SetItemIndex(index);
  selector.SetText(object->vsebina);
  AppendToLog(p, std::string(head) + IntToText(object->oznaka_tabele) + keyword + EscapeLabel(name));
}

// Shows a newly made object in its selector. The count is read after the item was added, so with
// five items the new one has index 4.
void AddTitle(tk::ComboBox& selector, const std::string& title) {
  selector.AddItem(title);
  selector.SetItemIndex(selector.Count() - 1);
  selector.SetText(title);
}

}  // namespace

// Connects menu items, buttons and selectors to the commands. The handlers find the current object
// and the window at the moment of the click, so wiring doesn't depend on the windows having been
// created. They keep references to the program and the main window, which both must outlive them.
void WireObjectEditors(Program& p, MainWindow& w) {
  w.Edit2.OnClick = w.SpeedButton12.OnClick = [&p] { EditCurrentPartition(p); };
  w.Edit3.OnClick = w.SpeedButton15.OnClick = [&p] { EditCurrentVector(p); };
  w.Edit5.OnClick = w.SpeedButton17.OnClick = [&p] { EditCurrentPermutation(p); };
  w.Edit6.OnClick = w.SpeedButton18.OnClick = [&p] { EditCurrentCluster(p); };
  w.Edit4.OnClick = w.SpeedButton16.OnClick = w.Hierarchy.OnDblClick = [&p] { EditCurrentHierarchy(p); };
  // A double click on the cluster or vector selector opens the view, with a question above 1000
  // entries, whereas the Edit commands open the editor. Both use the same window, whose controls
  // are handed over in an ObjectView.
  w.Cluster.OnDblClick = [&p] {
    skupina* c = p.Clusters.CurrentCluster;
    auto* f = dynamic_cast<TForm6*>(p.Form6.get());
    if (c == nullptr || f == nullptr || !AskLarge(p, " Cluster has ", c->dimen)) return;
    ViewCluster(p, *c, ObjectView{*f, f->Memo1, f->File1, f->Redisplay1, f->ListBox1});
  };
  w.Vector.OnDblClick = [&p] {
    vec* v = p.Vectors.CurrentVector;
    auto* f = dynamic_cast<TForm3*>(p.Form12.get());
    if (v == nullptr || f == nullptr || !AskLarge(p, " Vector has ", v->dimen)) return;
    ViewVector(p, *v, ObjectView{*f, f->Memo1, f->File1, f->Redisplay1, f->StringGrid1});
  };

  // The size is read before Rename tests for a missing object, so each of these handlers guards it
  // with 0.
  w.ChangeName1.OnClick = [&p, &w] {
    Network* net = p.nets.CurrentNetwork;
    Rename(p, net, net ? net->dimen : 0, w.Relations, "N ", " NETNAME ",
           [&](Network*& cursor) { FillNetworkCombo(p, cursor, w.Relations); });
  };
  w.ChangeName2.OnClick = [&p, &w] {
    clu1* c = p.Partitions.CurrentPartition;
    Rename(p, c, c ? c->dimen : 0, w.Clustering, "C ", " CLUNAME ",
           [&](clu1*& cursor) { FillPartitionCombo(p, cursor, w.Clustering, true); });
  };
  // Permutations have the same type as partitions and use the same fill function; the last
  // argument, false here and true above, keeps the two selectors apart.
  w.ChangeName3.OnClick = [&p, &w] {
    clu1* c = p.Partitions.CurrentPermutation;
    Rename(p, c, c ? c->dimen : 0, w.Permutation, "P ", " PERNAME ",
           [&](clu1*& cursor) { FillPartitionCombo(p, cursor, w.Permutation, false); });
  };
  w.ChangeName6.OnClick = [&p, &w] {
    vec* v = p.Vectors.CurrentVector;
    Rename(p, v, v ? v->dimen : 0, w.Vector, "V ", " VECNAME ",
           [&](vec*& cursor) { FillVectorCombo(p, cursor, w.Vector); });
  };
  w.ChangeName4.OnClick = [&p, &w] {
    skupina* c = p.Clusters.CurrentCluster;
    Rename(p, c, c ? c->dimen : 0, w.Cluster, "S ", " CLSNAME ",
           [&](skupina*& cursor) { FillClusterCombo(p, cursor, w.Cluster); });
  };
  w.ChangeName5.OnClick = [&p, &w] {
    hier* h = p.Hierarchies.CurrentHierarchy;
    Rename(p, h, h ? h->dimen : 0, w.Hierarchy, "H ", " HIENAME ",
           [&](hier*& cursor) { FillHierarchyCombo(p, cursor, w.Hierarchy); });
  };

  w.CreateEmptyCluster1.OnClick = [&p, &w] {
    MakeEmptyCluster(p);
    AddTitle(w.Cluster, p.Clusters.CurrentCluster->vsebina);
  };
  w.CreateCompleteCluster1.OnClick = [&p, &w] {
    // The current network's size is offered as the default, or 0 without a network. Cancel makes
    // no cluster.
    int n = p.nets.CurrentNetwork ? p.nets.CurrentNetwork->dimen : 0;
    if (!InputInteger(p.dialogs, "Dimension of cluster", "", n)) return;
    MakeCompleteCluster(p, n);
    AddTitle(w.Cluster, p.Clusters.CurrentCluster->vsebina);
  };
  w.ExtractCluster1.OnClick = [&p, &w] {
    if (p.Hierarchies.CurrentHierarchy == nullptr) return;
    std::optional<std::string> name = p.dialogs.InputBox("Extracting Cluster", "Select Cluster", "");
    // The selector gets a new entry only if a name was given and a cluster was really made;
    // otherwise the current cluster may be an older one that is already listed.
    if (name && MakeClusterFromHierarchyNode(p, *name)) AddTitle(w.Cluster, p.Clusters.CurrentCluster->vsebina);
  };
  w.MakePartition2.OnClick = [&p, &w] {
    if (p.Hierarchies.CurrentHierarchy == nullptr) return;
    // A failed conversion leaves no partition behind, so nothing is added then.
    if (MakePartitionFromHierarchy(p)) AddTitle(w.Clustering, p.Partitions.CurrentPartition->vsebina);
  };
  w.MakePermutation3.OnClick = [&p, &w] {
    if (p.Hierarchies.CurrentHierarchy == nullptr) return;
    // As above, the title is added only after a successful conversion.
    if (MakePermutationFromHierarchy(p)) AddTitle(w.Permutation, p.Partitions.CurrentPermutation->vsebina);
  };
}

}  // namespace tulvo
