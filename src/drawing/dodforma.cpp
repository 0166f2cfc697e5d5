/*
 * Lists the lines at one vertex as rows of a virtual list and turns mouse actions on a row into
 * edits of the current network. ListVertexLines collects line references in rows_, and the list
 * asks Row for the text of a row when it needs it. An edit reads its row back with ReadRow, asks
 * the user, changes the network and calls ListVertexLines again, because the references and the
 * list's row count describe the network before the edit. The layout written by FormatRow is shared
 * with RowLength and ReadRow, so the three must change together.
 */
#include "drawing/dodforma.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "drawing/draw.h"
#include "drawing/paint.h"
#include "model/logline.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/reportwindow.h"
#include "model/state.h"
#include "model/text.h"
#include "model/vertexprompt.h"
#include "run/program.h"
#include "transform/direction.h"

namespace tulvo {

namespace {

const char kNewlineRow[] = "      Newline";

// A number wider than its field is written in full, never cut, so it pushes the rest of the row to
// the right.
void AppendNumber(std::string& out, int64_t value, int width, bool left) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  const size_t len = size_t(r.ptr - buf);
  if (!left && len < size_t(width)) out.append(size_t(width) - len, ' ');
  out.append(buf, len);
  if (left && len < size_t(width)) out.append(size_t(width) - len, ' ');
}

std::string Trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

// Columns a..b (1-based, both included) of a row, or what of them it has.
std::string_view Columns(std::string_view row, size_t a, size_t b) {
  if (row.size() < a) return {};
  return row.substr(a - 1, std::min(b, row.size()) - a + 1);
}

std::string Value4(double v) { return RealToText(v, 0, 4); }

}  // namespace

TForm2::TForm2(Program& p)
    : tk::Form("Form2", "Zeza Vezodado - Networks"),
      File1(Menu().Add("File1", "File")),
      Save1(File1.Add("Save1", "Append to Report")),
      SaveAs1(File1.Add("SaveAs1", "Save As")),
      p_(p) {
  Memo1.ReadOnly = true;
  Lineslist.SetVisible(false);
  OnActivate = [this] { FormActivate(); };
  Lineslist.OnDblClick = [this] { LineslistDblClick(); };
  Lineslist.OnMouseUp = [this](int button) { LineslistMouseUp(button); };
  Save1.OnClick = [this] { Save1Click(); };
  SaveAs1.OnClick = [this] { SaveAs1Click(); };
  // Both controls fill the client area; whether Lineslist is visible decides which face is in use,
  // also for the two save commands.
  OnResize = [this] {
    Memo1.SetBounds(0, 0, ClientWidth(), ClientHeight());
    Lineslist.SetBounds(0, 0, ClientWidth(), ClientHeight());
  };
  SetWidth(700);
  SetHeight(500);
  Resized();
}

// Builds the fixed columns ReadRow relies on, with NumberWidth 10: relation in 1-10, first end in
// 14-23, the kind sign in 24, second end from 25, the value from 41. Arcs are written tail first,
// edges in their stored order.
void TForm2::FormatRow(LineRef e, std::string& out) const {
  out.clear();
  const Network& net = *listed_;
  const Line& L = net.line(e);
  int first, second;
  if (L.edge) {
    first = L.i;
    second = L.j;
  } else {
    GetArcEnds(L, first, second);
  }
  const char kind = L.edge ? '-' : '.';
  AppendNumber(out, L.nnum, NumberWidth, false);
  out += ":  ";
  AppendNumber(out, first, NumberWidth, false);
  out += kind;
  AppendNumber(out, second, NumberWidth + 1, true);
  out += " val=";
  out += Value4(L.val);
  out += ' ';
  if (net.HasVertexData() && net.vd[size_t(first)] && net.vd[size_t(second)]) {
    out += " / ";
    out += net.vd[size_t(first)]->id;
    out += kind;
    out += net.vd[size_t(second)]->id;
  }
  if (L.opis) {
    const std::string& label = net.LineLabel(e);
    const size_t at = label.find(" l ");
    if (at != std::string::npos) {
      // Token positions count from 1: a " l " found at index 0 fills positions 1 to 3, so its
      // token starts at 4.
      int pos = int(at) + 4;
      out += " [";
      out += UnescapeLabel(ScanQuotedToken(label, pos));
      out += "]";
    }
  }
}

// Adds up the widths of FormatRow's parts without building the string, because ListVertexLines
// measures every row it lists. Relation 1, ends 3 and 12 and value 2.5 give 10 + 3 + 10 + 1 + 11 +
// 5 = 40, plus 7 for "2.5000" and its space, so 47 without vertex labels.
size_t TForm2::RowLength(LineRef e) const {
  const Network& net = *listed_;
  const Line& L = net.line(e);
  if (L.opis) {
    // Rows with a line label are rare: they are measured by formatting them.
    std::string text;
    FormatRow(e, text);
    return text.size();
  }
  int first, second;
  if (L.edge) {
    first = L.i;
    second = L.j;
  } else {
    GetArcEnds(L, first, second);
  }
  auto digits = [](int64_t v) {
    char buf[24];
    return size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
  };
  size_t len = std::max<size_t>(digits(L.nnum), NumberWidth) + 3 + std::max<size_t>(digits(first), NumberWidth) + 1 +
               std::max<size_t>(digits(second), NumberWidth + 1) + 5;
  // The value with four decimals, as RealToText writes it (a value that rounds to zero has no sign).
  char buf[400];
  // The longest finite double has 309 digits before the point, so with sign, point and four
  // decimals it still fits in 400 characters.
  auto r = std::to_chars(buf, buf + sizeof buf, L.val, std::chars_format::fixed, 4);
  size_t value = r.ec == std::errc() ? size_t(r.ptr - buf) : Value4(L.val).size();
  // For -0.00001 to_chars writes "-0.0000", one character more than the row shows.
  if (buf[0] == '-' && std::fabs(L.val) < 0.00005) --value;
  len += value + 1;
  if (net.HasVertexData() && net.vd[size_t(first)] && net.vd[size_t(second)])
    len += 3 + net.vd[size_t(first)]->id.size() + 1 + net.vd[size_t(second)]->id.size();
  return len;
}

std::string TForm2::Row(int i) const {
  if (i == int(rows_.size())) return kNewlineRow;
  if (i < 0 || i > int(rows_.size())) return {};
  // The rows show the listed network; when it is gone or its lines changed behind the editor's back, a
  // stale row shows empty rather than a line of another network.
  const LineRef e = rows_[size_t(i)];
  // listed_ is only compared with the networks in the list and not followed, since the network it
  // points to may already be gone.
  const Network* net = p_.nets.NetworkList;
  while (net != nullptr && net != listed_) net = net->nasl;
  if (net == nullptr || e >= net->PoolSize()) return {};
  const Line& L = net->line(e);
  // A reference within the pool may by now hold another line; one that no longer touches the
  // vertex is not shown.
  if (L.i != vertex_ && L.j != vertex_) return {};
  std::string out;
  FormatRow(e, out);
  return out;
}

void TForm2::ListVertexLines(int v, int selectRow) {
  Network* net = p_.nets.CurrentNetwork;
  if (net == nullptr || v < 1 || v > net->dimen) return;
  SetCaption("Editing Network: " + net->vsebina + ". Vertex:" + IntToText(v));
  Memo1.Clear();
  Lineslist.SetVisible(true);
  Lineslist.Tag = v;
  // FormActivate closes the editor when the caption or listed_ does not match the current network,
  // so both are set before Show.
  listed_ = net;
  vertex_ = v;
  rows_.clear();
  Lineslist.Clear();
  Show();
  int extent = 0;
  int target = -1;
  const LineRef start = net->vl[size_t(v)];
  const double perChar = double(p_.state.FontSize) * 1.2;
  // Three passes give the row order: arcs into v, arcs out of v, then edges. An arc from v to
  // itself meets both arc conditions, so the second pass leaves it out.
  for (int pass = 0; pass < 3; ++pass) {
    for (LineRef e = FirstLineInOrder(*net, start, v, DirAll); e != NoLine;
         e = NextLineInOrder(*net, start, e, v, DirAll)) {
      const Line& L = net->line(e);
      bool take;
      if (pass == 2) {
        take = L.edge;
      } else if (L.edge) {
        take = false;
      } else {
        int tail, head;
        GetArcEnds(L, tail, head);
        take = pass == 0 ? head == v : tail == v && L.i != L.j;
      }
      if (!take) continue;
      // The width is an estimate of 1.2 times the font size per character: at size 10 a row of 47
      // characters counts as 564.
      const int width = int(std::lround(double(RowLength(e)) * perChar));
      if (width > extent) extent = width;
      // For a loop both ends are v, so the other end is v as well.
      const int other = L.i == v ? L.j : L.i;
      if (selectRow < 0 && other == -selectRow) target = int(rows_.size());
      rows_.push_back(e);
    }
  }
  // After a deletion the same index falls on the row that moved up; if the last of 5 line rows
  // went, index 4 is now the Newline row.
  if (selectRow >= 0) target = selectRow;
  Lineslist.SetRows(int(rows_.size()) + 1, [this](int i) { return Row(i); });
  Lineslist.SetHorizontalExtent(extent);
  Lineslist.SetItemIndex(target);
}

// Turns a row's text back into fields for the edits. False for the Newline row and for a stale
// row, whose text is empty, so callers stop before they touch the network.
bool TForm2::ReadRow(int i, RowFields& f) const {
  if (i < 0 || i >= int(rows_.size())) return false;
  const std::string row = Row(i);
  if (row.size() < 41) return false;
  f.relation = TextToInt(Trimmed(Columns(row, 1, 10)));
  f.first = TextToInt(Trimmed(Columns(row, 14, 23)));
  f.kind = row[23];
  f.edge = f.kind == '-';
  f.second = TextToInt(Trimmed(Columns(row, 25, 34)));
  int pos = 41;
  f.valueText = ScanSpaceToken(row, pos);
  // The value is the one displayed, with four decimals: a stored 0.12346 is read here as 0.1235.
  f.value = TextToReal(f.valueText);
  // A relation number or an end wider than its columns shifts the row: the line's own record then holds.
  const Line& L = listed_->line(rows_[size_t(i)]);
  int first = L.i, second = L.j;
  if (!L.edge) GetArcEnds(L, first, second);
  if (f.relation != L.nnum || f.first != first || f.second != second || f.edge != L.edge) {
    f.relation = L.nnum;
    f.first = first;
    f.second = second;
    f.edge = L.edge;
    f.kind = L.edge ? '-' : '.';
    f.valueText = Value4(L.val);
    f.value = L.val;
  }
  return true;
}

void TForm2::LineslistDblClick() {
  const int v = Lineslist.Tag;
  const int row = Lineslist.ItemIndex();
  if (row < 0 || p_.nets.CurrentNetwork == nullptr) return;
  // The index just past the line rows is the Newline row, which adds a line; on other rows a
  // double click deletes.
  if (row == int(rows_.size())) AddLineAt(v);
  else DeleteRowLine(v, row);
}

void TForm2::LineslistMouseUp(int button) {
  const int v = Lineslist.Tag;
  const int row = Lineslist.ItemIndex();
  // Unlike the double click, these buttons do nothing on the Newline row, because there is no line
  // to change or subdivide.
  if (row < 0 || row >= int(rows_.size()) || p_.nets.CurrentNetwork == nullptr) return;
  if (button == 2) ChangeRowLine(v, row);
  else if (button == 3) SubdivideRowLine(v, row);
}

void TForm2::AddLineAt(int v) {
  Network& net = *p_.nets.CurrentNetwork;
  std::string text = "1";
  int32_t w = 0;
  for (;;) {
    auto answer = p_.dialogs.InputBox("Add line In/Out of vertex:" + IntToText(v),
                                      "Into vertex (+),  Out of vertex (-), Edge (nosign)", text);
    if (!answer) return;
    text = *answer;
    // The widening to 64 bits matters for -2147483648, whose absolute value does not fit in 32
    // bits. A rejected answer stays in text and is offered again.
    if (TryTextToInt(text, w) && w != 0 && std::llabs(int64_t(w)) <= net.dimen) break;
  }
  // The sign is taken from the text, because the number alone cannot tell "+5" from "5". At vertex
  // 7, "5" gives the edge 5-7, "+5" the arc from 5 to 7 and "-5" the arc from 7 to 5.
  const bool edge = text.empty() || (text[0] != '-' && text[0] != '+');
  int a, b;
  if (w < 0) {
    a = v;
    b = -w;
  } else {
    a = w;
    b = v;
  }
  AddLine(net, a, b, 1, 1, 1.0, edge);
  AppendToLog(p_, "E " + IntToText(net.oznaka_tabele) + (edge ? " ADDE [" : " ADDA [") + IntToText(a) + "," +
                      IntToText(b) + "] (" + IntToText(net.dimen) + ")");
  ListVertexLines(v, Lineslist.ItemIndex());
}

void TForm2::DeleteRowLine(int v, int row) {
  RowFields f;
  if (!ReadRow(row, f)) return;
  Network& net = *p_.nets.CurrentNetwork;
  if (!AskYesNo(p_.dialogs, "Delete line: rel=" + IntToText(f.relation) + ", " + IntToText(f.first) + f.kind +
                                IntToText(f.second) + ", val= " + f.valueText + " ?"))
    return;
  // The line is named by its ends, relation, kind and value rather than by its reference, so all
  // the fields must come from the same ReadRow.
  DeleteLine(net, f.first, f.second, f.relation, f.edge, f.value);
  AppendToLog(p_, "E " + IntToText(net.oznaka_tabele) + (f.edge ? " DELE [" : " DELA [") + IntToText(f.first) + "," +
                      IntToText(f.second) + "," + IntToText(f.relation) + "," + LogReal(f.value, 0, 4) + "] (" +
                      IntToText(net.dimen) + ")");
  ListVertexLines(v, row);
}

// Asks for the value and then the relation number; cancelling the first question still brings the
// second. The fields in f are a copy, so rebuilding the list in between does not disturb them.
void TForm2::ChangeRowLine(int v, int row) {
  RowFields f;
  if (!ReadRow(row, f)) return;
  Network& net = *p_.nets.CurrentNetwork;
  const std::string head = IntToText(f.first) + f.kind + IntToText(f.second);
  const std::string net0 = "E " + IntToText(net.oznaka_tabele);
  double value = f.value;
  double changed = value;
  if (InputReal(p_.dialogs, "Change line value " + IntToText(f.relation) + ": " + head, "New line value", changed) &&
      ChangeLineValue(net, f.first, f.second, f.edge, f.relation, value, changed)) {
    AppendToLog(p_, net0 + (f.edge ? " CHVALE [" : " CHVALA [") + IntToText(f.first) + "," + IntToText(f.second) +
                        "," + IntToText(f.relation) + ", " + LogReal(value, 0, 4) + ", " + LogReal(changed, 0, 4) + "] (" +
                        IntToText(net.dimen) + ")");
    ListVertexLines(v, row);
    // The relation change below looks for the line by its value, which is now the new one: after
    // 2.5 became 4 it has to pass 4.
    value = changed;
  }
  int relation = f.relation;
  if (InputInteger(p_.dialogs, "Change relation number " + IntToText(f.relation) + ": " + head,
                   "New relation number", relation) &&
      ChangeLineRelation(net, f.first, f.second, f.edge, f.relation, relation, value)) {
    AppendToLog(p_, net0 + (f.edge ? " CHRNUME [" : " CHRNUMA [") + IntToText(f.first) + "," + IntToText(f.second) +
                        "," + IntToText(f.relation) + ", " + LogReal(value, 0, 4) + ", " + IntToText(relation) + "] (" +
                        IntToText(net.dimen) + ")");
    ListVertexLines(v, row);
  }
}

void TForm2::SubdivideRowLine(int v, int row) {
  RowFields f;
  if (!ReadRow(row, f)) return;
  if (!AskYesNo(p_.dialogs, "Subdivide line: " + IntToText(f.first) + f.kind + IntToText(f.second) + " ?")) return;
  if (!CopyNetworkAddVertices(p_, p_.nets.CurrentNetwork, 1)) return;
  // Taken only after the copy, so that it refers to the network with the added vertex, whose
  // number is n.
  Network& net = *p_.nets.CurrentNetwork;
  const int n = net.dimen;
  if (net.HasVertexData() && net.vd[size_t(n)] && net.vd[size_t(f.first)] && net.vd[size_t(f.second)]) {
    Vertex& added = *net.vd[size_t(n)];
    const Vertex& a = *net.vd[size_t(f.first)];
    const Vertex& b = *net.vd[size_t(f.second)];
    added.id.clear();
    // The new vertex stands at a corner, not on the line: ends (0.2, 0.3) and (0.8, 0.9) put it at
    // (0.2, 0.9), and the mirror answer below moves it to (0.8, 0.3). Only z is the mean.
    added.x = a.x;
    added.y = b.y;
    added.z = (a.z + b.z) / 2;
    added.opis = NewDescCell(" empty ");
  }
  // The label is fetched before the line is deleted, so that both halves can carry it.
  const LineRef found = FindLine(net, f.first, f.second, true, f.edge);
  const uint32_t label = found != NoLine ? net.line(found).opis : 0;
  DeleteLine(net, f.first, f.second, f.relation, f.edge, f.value);
  AddLine(net, f.first, n, 1, f.relation, 1.0, true, {}, label);
  AddLine(net, n, f.second, 1, f.relation, 1.0, f.edge, {}, label);
  if (EditFromDrawing && p_.Form8 != nullptr) {
    auto repaint = [this] {
      if (p_.Form8->RealProportions1.Checked()) ApplyRealXYProportions(*p_.Form8);
      else DrawNetwork(p_, p_.Form8->MarkVerticesUsing, true);
    };
    // Painted before the question, so that the user sees the bend that may be mirrored.
    repaint();
    if (AskYesNo(p_.dialogs, "Mirror new line ?") && net.HasVertexData() && net.vd[size_t(n)]) {
      net.vd[size_t(n)]->x = net.vd[size_t(f.second)]->x;
      net.vd[size_t(n)]->y = net.vd[size_t(f.first)]->y;
      repaint();
    }
  }
  AddTitleToSelector(p_.Selectors().Relations, net.vsebina);
  // The list still shows the earlier network until this call; -n selects the row that leads to the
  // new vertex.
  ListVertexLines(v, -n);
}

void TForm2::FormActivate() {
  tk::FontSpec font = Memo1.Font();
  font.name = p_.state.FontMonospacedName;
  font.size = p_.state.FontSize;
  Memo1.SetFont(font);
  Lineslist.SetFont(font);
  Memo1.SetColor(0xDEF7FE);
  Lineslist.SetColor(0xF1FFFF);
  if (Lineslist.Visible()) {
    const Network* net = p_.nets.CurrentNetwork;
    // Only the start of the caption is compared, since the vertex number follows the name. A
    // renamed or replaced current network closes the editor.
    const std::string expected = "Editing Network: " + (net ? net->vsebina : std::string());
    if (net == nullptr || Caption().rfind(expected, 0) != 0 || net != listed_) Close();
  }
}

// Goes through the list's own count, so the saved text ends with the Newline row, and each row is
// formatted here.
std::vector<std::string> TForm2::ListedRows() const {
  std::vector<std::string> rows;
  rows.reserve(size_t(Lineslist.Count()));
  for (int i = 0; i < Lineslist.Count(); ++i) rows.push_back(Lineslist.Row(i));
  return rows;
}

void TForm2::Save1Click() {
  if (Lineslist.Visible()) AppendLinesToReport(p_, *this, ListedRows(), "");
  else AppendLinesToReport(p_, *this, Memo1.Lines(), "");
}

void TForm2::SaveAs1Click() {
  SaveDialog1.oldStyle = p_.state.OldStyleDialogs;
  SaveDialog1.defaultExt = "rep";
  SaveDialog1.fileName = "*.rep";
  if (!p_.dialogs.SaveFile(SaveDialog1)) return;
  if (Lineslist.Visible()) AppendLinesToReport(p_, *this, ListedRows(), SaveDialog1.fileName);
  else AppendLinesToReport(p_, *this, Memo1.Lines(), SaveDialog1.fileName);
}

// The cast gives null both when there is no Form2 and when it is a window of another type.
TForm2* NetworkWindow(Program& p) { return dynamic_cast<TForm2*>(p.Form2.get()); }

void AskEditVertexLines(Program& p) {
  Network* net = p.nets.CurrentNetwork;
  TForm2* window = NetworkWindow(p);
  if (net == nullptr || window == nullptr) return;
  int vertex = 1;
  for (;;) {
    std::string prompt = "Select vertex number or vertex label:";
    if (!InputVertexSearch(p, "Edit lines incident to vertex", prompt, vertex)) {
      // Cleared on cancel too, so a later subdivision does not repaint the drawing because of an
      // earlier opening from there.
      window->EditFromDrawing = false;
      return;
    }
    if (vertex >= 1 && vertex <= net->dimen) break;
  }
  window->EditFromDrawing = false;
  // Row 0 is the first line, or the Newline row when the vertex has no lines.
  window->ListVertexLines(vertex, 0);
}

}  // namespace tulvo
