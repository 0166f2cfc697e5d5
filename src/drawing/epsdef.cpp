/*
 * Builds a window of default values for drawing exports, and a list window from which its colour
 * fields are filled. The first window holds the values as text in its fields; clicking a number
 * field asks for a number, and clicking a colour field opens the list with that field's tag. The
 * tag ties the parts together: FieldOfTag turns it into a field, both for a colour picked in the
 * list and for a colour row of a settings file. Setting a colour takes two steps, the field's text
 * and then its painting, after which the label fields are recoloured because their look depends on
 * other fields. A settings file is applied row by row with that last step put off to the end.
 */
#include "drawing/epsdef.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "drawing/barve.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/readfor.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

// All three colour bytes full; also what a word that names no colour gives for tags 1 and 8 to 11.
constexpr int kWhite = 16777215;
// The constructor makes the panel under this name and FormCreate finds it again by it, so both
// must use the same constant.
constexpr const char* kBackground = "Background";

// The reference returned is bound to a member of the form, so later code reaches the control
// without a lookup by name.
tk::Edit& Field(tk::Form& f, const char* name, const std::string& text) {
  tk::Edit& e = f.Make<tk::Edit>(name);
  e.SetText(text);
  return e;
}

// The items go in before the index, so that index 0 has an item to select; a group therefore
// starts on its first choice.
tk::RadioGroup& Choice(tk::Form& f, const char* name, const char* caption, std::vector<std::string> items) {
  tk::RadioGroup& r = f.Make<tk::RadioGroup>(name);
  r.SetCaption(caption);
  r.SetItems(std::move(items));
  r.SetItemIndex(0);
  return r;
}

tk::CheckBox& Switch(tk::Form& f, const char* name, const char* caption, bool checked) {
  tk::CheckBox& c = f.Make<tk::CheckBox>(name);
  c.SetCaption(caption);
  c.SetChecked(checked);
  return c;
}

// Works on a copy of the whole font and puts it back, so that size and boldness survive a change
// of colour.
void SetTextColor(tk::Edit& e, int color) {
  tk::FontSpec font = e.Font();
  font.color = color;
  e.SetFont(font);
}

}  // namespace

// The member references are bound to controls made in the initializer list, so by the time the
// body runs every field exists with its start text. The body then hooks up the clicks, paints the
// colour fields and places everything. The start texts hold until a settings file is read over
// them.
TForm10::TForm10(Program& p)
    : tk::Form("Form10", "EPS, SVG, X3D, and VRML Defaults"),
      ic(Field(*this, "ic", "White")),
      bc(Field(*this, "bc", "Black")),
      lc(Field(*this, "lc", "Black")),
      bw(Field(*this, "bw", "1")),
      lr(Field(*this, "lr", "11")),
      lphi(Field(*this, "lphi", "285")),
      fos(Field(*this, "fos", "15")),
      la(Field(*this, "la", "0")),
      xy(Field(*this, "xy", "1")),
      Shape(Choice(*this, "Shape", "Shape", {"ellipse", "box", "diamond", "triangle"})),
      Edit1(Field(*this, "Edit1", "shapes.cfg")),
      OverwriteShapes(Switch(*this, "OverwriteShapes", "Export options overwrite Shapes file", true)),
      linc(Field(*this, "linc", "Blue")),
      linw(Field(*this, "linw", "2")),
      arcc(Field(*this, "arcc", "Black")),
      arcw(Field(*this, "arcw", "1")),
      ars(Field(*this, "ars", "1")),
      ap(Field(*this, "ap", "0")),
      llc(Field(*this, "llc", "Black")),
      lla(Field(*this, "lla", "0")),
      lp(Field(*this, "lp", "0.5")),
      lfos(Field(*this, "lfos", "15")),
      llr(Field(*this, "llr", "10")),
      llphi(Field(*this, "llphi", "90")),
      Pattern(Choice(*this, "Pattern", "Pattern", {"Solid", "Dots"})),
      StraightLinesOnly1(Switch(*this, "StraightLinesOnly1", "Only straight lines", false)),
      Edit3(Field(*this, "Edit3", "15")),
      Edit2(Field(*this, "Edit2", "15")),
      Edit4(Field(*this, "Edit4", "15")),
      Edit5(Field(*this, "Edit5", "15")),
      Edit7(Field(*this, "Edit7", "No")),
      Edit8(Field(*this, "Edit8", "0")),
      Edit9(Field(*this, "Edit9", "1")),
      Edit11(Field(*this, "Edit11", "1")),
      Edit12(Field(*this, "Edit12", "1")),
      RGBColors(Switch(*this, "RGBColors", "EPS: Use RGB colors instead of CMYK", false)),
      effect3d(Switch(*this, "effect3d", "SVG: 3D Effect on Vertices", false)),
      Edit6(Field(*this, "Edit6", "No")),
      bck_col1(Field(*this, "bck_col1", "No")),
      bck_col2(Field(*this, "bck_col2", "No")),
      Gradients(Choice(*this, "Gradients", "Gradient", {"None", "Linear", "Radial"})),
      p_(p) {
  // Colour fields open the picker; number fields ask for a number.
  const std::pair<tk::Edit*, int> colours[] = {{&ic, 1},   {&bc, 2},    {&lc, 3},        {&linc, 4},
                                               {&arcc, 5}, {&llc, 6},   {&Edit6, 8},     {&Edit7, 9},
                                               {&bck_col1, 10}, {&bck_col2, 11}};
  // The handlers outlive this loop and its local array, so each keeps its own copy of the field
  // pointer and tag.
  for (auto [field, tag] : colours) {
    tk::Edit* f = field;
    const int t = tag;
    f->OnClick = [this, f, t] { OpenPicker(t, *f); };
    // Each call also recolours the label fields from whatever is painted so far. Early passes may
    // use a background that is not painted yet; the pass for tag 8 and those after it put that
    // right.
    ShowFieldColor(t, f->Text());
  }
  const std::pair<tk::Edit*, const char*> numbers[] = {
      {&bw, "Border Width"}, {&lr, "Label Position (polar): Radius"}, {&lphi, "Label Position (polar): Angle"},
      {&fos, "Font Size"}, {&la, "Label Angle"}, {&xy, "x/y Ratio"}, {&linw, "Edge Width"}, {&arcw, "Arc Width"},
      {&ars, "Arrow Size"}, {&ap, "Arrow Position"}, {&lla, "Label Angle"}, {&lp, "Label Position (on line)"},
      {&lfos, "Font Size"}, {&llr, "Label Position (polar): Radius"}, {&llphi, "Label Position (polar): Angle"},
      {&Edit11, "Size of Vertices"}, {&Edit12, "X3D, VRML Size of Lines"}, {&Edit3, "EPS Border (Left)"},
      {&Edit2, "EPS Border (Right)"}, {&Edit4, "EPS Border (Top)"}, {&Edit5, "EPS Border (Bottom)"},
      {&Edit8, "Border Radius"}, {&Edit9, "Border Width"}};
  // The prompt is copied into a string that the handler owns.
  for (auto [field, prompt] : numbers) {
    tk::Edit* f = field;
    const std::string text = prompt;
    f->OnClick = [this, f, text] { EditNumberField(*f, text); };
  }
  // The window's layout: three columns of captioned fields.
  struct Row {
    // A row without a control is a heading over the column's full width; a row with an empty
    // caption gets no label, since its check box carries its own text.
    const char* caption;
    tk::Control* control;
  };
  const std::vector<std::vector<Row>> columns = {
      {{"EPS/SVG Vertex Default", nullptr}, {"Interior Color", &ic}, {"Border Color", &bc}, {"Label Color", &lc},
       {"Border Width", &bw}, {"Label Position (polar): Radius", &lr}, {"Angle", &lphi}, {"Font Size", &fos},
       {"Label Angle", &la}, {"x/y Ratio", &xy}, {"Shape", &Shape}, {"Shapes file", &Edit1},
       {"", &OverwriteShapes}},
      {{"EPS/SVG Line Default", nullptr}, {"Edge Color", &linc}, {"Edge Width", &linw}, {"Arc Color", &arcc},
       {"Arc Width", &arcw}, {"Arrow Size", &ars}, {"Arrow Position", &ap}, {"Label Color", &llc},
       {"Label Angle", &lla}, {"Label Position (on line)", &lp}, {"Font Size", &lfos},
       {"Label Position (polar): Radius", &llr}, {"Angle", &llphi}, {"Pattern", &Pattern},
       {"", &StraightLinesOnly1}},
      {{"EPS Border", nullptr}, {"Left", &Edit3}, {"Right", &Edit2}, {"Top", &Edit4}, {"Bottom", &Edit5},
       {"Border Color", &Edit7}, {"Border Radius", &Edit8}, {"Border Width", &Edit9},
       {"EPS, SVG, X3D, VRML Size of Vertices", &Edit11}, {"X3D, VRML Width of Lines", &Edit12}, {"", &RGBColors},
       {"", &effect3d}, {"Background Colors", nullptr}, {"Bckg. Color 1", &Edit6}, {"Bckg. Color 2", &bck_col1},
       {"Bckg. Color 3", &bck_col2}, {"Gradient", &Gradients}}};
  // Each column: the labels, and the fields beside them.
  constexpr int kColumn = 380, kLabelWidth = 250;
  // Label numbers run on through all columns, which keeps the names Label1, Label2 and so on
  // distinct.
  int x = 8, labelNo = 0, bottom = 0;
  // The window's colour is that of the panel that holds all of its labels and fields.
  tk::Panel& back = Make<tk::Panel>(kBackground);
  for (const std::vector<Row>& column : columns) {
    int y = 8;
    for (const Row& row : column) {
      // The cast gives null for a null control too, so headings count as not tall and the
      // static_cast below is reached only for a real radio group.
      const bool tall = dynamic_cast<tk::RadioGroup*>(row.control) != nullptr;
      if (row.caption[0] != 0 || row.control == nullptr) {
        tk::Label& label = Make<tk::Label>("Label" + std::to_string(++labelNo));
        label.SetCaption(row.caption);
        label.SetBounds(x, y, row.control == nullptr ? kColumn - 10 : kLabelWidth, 22);
        back.Adopt(label);
        if (row.control == nullptr) {
          y += 26;
          continue;
        }
      }
      // A choice is as tall as its caption and its items.
      const int height = tall ? 24 + 24 * static_cast<tk::RadioGroup*>(row.control)->Count() : 22;
      // A check box starts at the column's left edge and is 370 wide. Other controls start 255 to
      // the right and are 115 wide, so both kinds end at x + 370, 10 short of the next column.
      if (dynamic_cast<tk::CheckBox*>(row.control) != nullptr)
        row.control->SetBounds(x, y, kColumn - 10, 22);
      else
        row.control->SetBounds(x + kLabelWidth + 5, y, kColumn - kLabelWidth - 15, height);
      back.Adopt(*row.control);
      y += height + 4;
      bottom = std::max(bottom, y);
    }
    x += kColumn;
  }
  // The columns start at 8, 388 and 768, which leaves x at 1148 and a width of 1156. The third
  // column is the tallest and ends at 524, giving a height of 532.
  SetClientWidth(x + 8);
  SetClientHeight(bottom + 8);
  // The panel starts at 0, 0 and fills the client area, so the positions worked out for the window
  // also hold inside the panel.
  back.SetBounds(0, 0, ClientWidth(), ClientHeight());
  // Whether the radius is zero decides which background the vertex label field shows, so a change
  // of the text must recolour it.
  lr.OnChange = [this] { lrChange(); };
  Edit1.OnClick = [this] { Edit1Click(); };
  OnCreate = [this] { FormCreate(); };
  RefreshLabelBackground();
}

// Settings from the working directory replace the start texts; the window colour is set afterwards
// and is not taken from the file. The panel has to be coloured as well, because it covers the
// whole client area.
void TForm10::FormCreate() {
  const std::string ini = p_.state.WorkingDir + "/tulvo.ini";
  ReadExportDefaultsSettings(ini);
  WindowColor = 9146230;
  if (auto* back = dynamic_cast<tk::Panel*>(FindComponent(kBackground))) back->SetColor(WindowColor);
}

// Gives null for a tag without a field, such as 7 or 0. Callers that take a tag from outside test
// for it; the settings reader relies on its key table holding only tags listed here.
tk::Edit* TForm10::FieldOfTag(int tag) {
  switch (tag) {
    case 1: return &ic;
    case 2: return &bc;
    case 3: return &lc;
    case 4: return &linc;
    case 5: return &arcc;
    case 6: return &llc;
    case 8: return &Edit6;
    case 9: return &Edit7;
    case 10: return &bck_col1;
    case 11: return &bck_col2;
    default: return nullptr;
  }
}

void TForm10::RefreshLabelBackground() {
  // Previews the label on what lies behind it: with radius 0 it sits on the vertex, so the
  // interior colour is used, and with any other radius, such as the starting 11, the background
  // colour of Edit6.
  lc.SetColor(TextToInt(lr.Text()) != 0 ? Edit6.Color() : ic.Color());
  llc.SetColor(Edit6.Color());
  // The interior field shows its name in the label colour, so this must come after any painting of
  // ic, which sets black or white text.
  SetTextColor(ic, lc.Font().color);
}

// For a single change of colour. The settings reader calls PaintFieldColor directly instead, to
// refresh once after many rows.
void TForm10::ShowFieldColor(int tag, const std::string& name) {
  if (PaintFieldColor(tag, name)) RefreshLabelBackground();
}

bool TForm10::PaintFieldColor(int tag, const std::string& name) {
  tk::Edit* f = FieldOfTag(tag);
  // Tested before the tag is used as an index below, so a tag without a field never reaches the
  // array.
  if (f == nullptr) return false;
  // One remembered name and value per tag. The colour is looked up again only when the name
  // differs from the last one, but the field is painted either way. The slot must be per tag,
  // since the same unknown word gives 0 under tag 2 and white under tag 1.
  NamedFieldColor& known = fieldColors_[size_t(tag)];
  if (!known.known || known.name != name) {
    // The default colour of a word that names no colour: the field's own start colour.
    const int fallback = tag == 2 || tag == 3 || tag == 5 || tag == 6 ? 0 : tag == 4 ? 16711680 : kWhite;
    known.name = name;
    known.value = ColorNameToColor(name, fallback);
    known.known = true;
  }
  const int value = known.value;
  switch (tag) {
    // The border field turns to white text on every colour but white, where white text would
    // vanish.
    case 2:
      f->SetColor(value);
      SetTextColor(*f, value == kWhite ? 0 : kWhite);
      break;
    // Label fields show their colour as the text only; their background belongs to
    // RefreshLabelBackground.
    case 3:
    case 6:
      SetTextColor(*f, value);
      break;
    // Black text on the chosen colour, and white only on pure black. For ic this is temporary, as
    // the refresh replaces it with the label colour.
    default:
      f->SetColor(value);
      SetTextColor(*f, value == 0 ? kWhite : 0);
  }
  return true;
}

void TForm10::lrChange() { RefreshLabelBackground(); }

// Does nothing while no picker is attached. The tag must be set before a colour is clicked,
// because the list finds the field to fill by it; the field's present name is then selected.
void TForm10::OpenPicker(int tag, const tk::Edit& field) {
  if (Picker == nullptr) return;
  Picker->Show();
  Picker->Tag = tag;
  Picker->ShowColourInPicker(field.Text());
}

// The field is marked by colour and bold type while the question is open and gets its plain look
// back whether or not a number was given. Without an answer its text stays as it was.
void TForm10::EditNumberField(tk::Edit& field, const std::string& prompt) {
  tk::FontSpec font = field.Font();
  font.color = 128;
  font.bold = true;
  field.SetFont(font);
  double value = TextToReal(field.Text());
  if (InputReal(p_.dialogs, prompt, "", value)) {
    // A value within 0.00001 of a whole number is written without decimals, others with two:
    // 3.000001 becomes 3 and 2.5 becomes 2.50.
    if (std::fabs(value - std::nearbyint(value)) < 1e-5)
      field.SetText(RealToText(value, 0, 0));
    else
      field.SetText(RealToText(value, 0, 2));
  }
  font.color = 0;
  font.bold = false;
  field.SetFont(font);
}

// The shapes file name changes only when the dialog reports a chosen file.
void TForm10::Edit1Click() {
  tk::FileDialogSpec d;
  d.defaultExt = "cfg";
  d.filter = "EPS Configuration file (*.cfg)|*.cfg";
  d.oldStyle = p_.state.OldStyleDialogs;
  if (p_.dialogs.OpenFile(d)) Edit1.SetText(d.fileName);
}

namespace {

// The export defaults' keys. A line's key is looked up once in a table of them; a key the table does not
// hold belongs to another window, and its line is passed over.
enum class ExportKey {
  Left, Top, Height, Width, ClientHeight, ClientWidth, SizeofVertices, SizeofLines, ColourField, lr, lphi, la,
  fos, bw, linw, arcw, ars, ap, lp, xy, llr, llphi, lla, lfos, Pattern, Shape, Gradients, effect3d,
  OverwriteShapes, RGBColors, StraightLinesOnly,
};

// A key and, for a colour field, the field's tag (FieldOfTag).
struct ExportEntry {
  ExportKey key;
  // Stays 0 for keys that are not colour fields, and no field has that tag.
  int tag = 0;
};

// The export defaults' keys and what each stands for.
const SettingsKeyTable<ExportEntry> kExportKeys = SettingsKeyTable<ExportEntry>::Of([] {
  using K = ExportKey;
  // The keys are views of string literals, which last as long as the program. VRMLBackGroundColor
  // and Form10.Edit6 both lead to tag 8, so when a file holds both, the later line wins. A new
  // colour key needs a tag that FieldOfTag knows, since the reader uses the field without a null
  // test.
  return std::unordered_map<std::string_view, ExportEntry>{
      {"Form10.Left", {K::Left}}, {"Form10.Top", {K::Top}}, {"Form10.Height", {K::Height}},
      {"Form10.Width", {K::Width}}, {"Form10.ClientHeight", {K::ClientHeight}},
      {"Form10.ClientWidth", {K::ClientWidth}}, {"SizeofVertices", {K::SizeofVertices}},
      {"SizeofLines", {K::SizeofLines}}, {"VRMLBackGroundColor", {K::ColourField, 8}},
      {"Form10.Edit6", {K::ColourField, 8}}, {"Form10.ic", {K::ColourField, 1}}, {"Form10.bc", {K::ColourField, 2}},
      {"Form10.lc", {K::ColourField, 3}}, {"Form10.linc", {K::ColourField, 4}},
      {"Form10.arcc", {K::ColourField, 5}}, {"Form10.llc", {K::ColourField, 6}},
      {"Form10.Edit7", {K::ColourField, 9}}, {"Form10.bck_col1", {K::ColourField, 10}},
      {"Form10.bck_col2", {K::ColourField, 11}}, {"Form10.lr", {K::lr}}, {"Form10.lphi", {K::lphi}},
      {"Form10.la", {K::la}}, {"Form10.fos", {K::fos}}, {"Form10.bw", {K::bw}}, {"Form10.linw", {K::linw}},
      {"Form10.arcw", {K::arcw}}, {"Form10.ars", {K::ars}}, {"Form10.ap", {K::ap}}, {"Form10.lp", {K::lp}},
      {"Form10.xy", {K::xy}}, {"Form10.llr", {K::llr}}, {"Form10.llphi", {K::llphi}}, {"Form10.lla", {K::lla}},
      {"Form10.lfos", {K::lfos}}, {"Form10.Pattern.ItemIndex", {K::Pattern}},
      {"Form10.shape.ItemIndex", {K::Shape}}, {"Form10.Gradients.ItemIndex", {K::Gradients}},
      {"Form10.effect3d", {K::effect3d}}, {"Form10.OverwriteShapes", {K::OverwriteShapes}},
      {"Form10.RGBColors", {K::RGBColors}}, {"Form10.StraightLinesOnly1", {K::StraightLinesOnly}}};
}());

// The export defaults' key of a line's first word, or none. Keys compare exactly, letter case included.
const ExportEntry* ExportDefaultsKey(const SettingsFile::Line& line) {
  return kExportKeys.Find(line);
}

}  // namespace

void TForm10::ReadExportDefaultsSettings(const std::string& fileName) {
  // The temporary file object lives until the call returns, so the lines stay valid while they are
  // read.
  ReadExportDefaultsSettings(SettingsFile(p_, fileName));
}

void TForm10::ReadExportDefaultsSettings(const SettingsFile& file) {
  // A file that could not be opened leaves every field as it is.
  if (!file.Opened()) return;
  // The label background follows the colours of the fields and the label radius, and nothing a row sets
  // reads it: it is refreshed once, after the rows, when a colour row was read.
  bool painted = false;
  // Rows are applied in file order, so a repeated key ends with its last value, and a key that is
  // absent keeps what the window already shows.
  for (const SettingsFile::Line& line : file.Lines()) {
    const ExportEntry* entry = ExportDefaultsKey(line);
    if (entry == nullptr) continue;
    // The value: the rest after the key and one separator.
    const size_t pos = size_t(line.afterKey);
    // A key with nothing after it can put the position beyond the end, where substr would throw;
    // such a line gives an empty value.
    const std::string value(pos < line.text.size() ? line.text.substr(pos) : std::string_view());
    using K = ExportKey;
    switch (entry->key) {
      case K::Left: SetLeft(TextToInt(value)); break;
      case K::Top: SetTop(TextToInt(value)); break;
      case K::Height: SetHeight(TextToInt(value)); break;
      case K::Width: SetWidth(TextToInt(value)); break;
      case K::ClientHeight: SetClientHeight(TextToInt(value)); break;
      case K::ClientWidth: SetClientWidth(TextToInt(value)); break;
      case K::SizeofVertices: Edit11.SetTextIfChanged(value); break;
      case K::SizeofLines: Edit12.SetTextIfChanged(value); break;
      case K::ColourField:
        FieldOfTag(entry->tag)->SetTextIfChanged(value);
        // The call stands before painted on purpose: the other way round, the first painted row
        // would stop the later colour rows from being painted at all.
        painted = PaintFieldColor(entry->tag, value) || painted;
        break;
      case K::lr: lr.SetTextIfChanged(value); break;
      case K::lphi: lphi.SetTextIfChanged(value); break;
      case K::la: la.SetTextIfChanged(value); break;
      case K::fos: fos.SetTextIfChanged(value); break;
      case K::bw: bw.SetTextIfChanged(value); break;
      case K::linw: linw.SetTextIfChanged(value); break;
      case K::arcw: arcw.SetTextIfChanged(value); break;
      case K::ars: ars.SetTextIfChanged(value); break;
      case K::ap: ap.SetTextIfChanged(value); break;
      case K::lp: lp.SetTextIfChanged(value); break;
      case K::xy: xy.SetTextIfChanged(value); break;
      case K::llr: llr.SetTextIfChanged(value); break;
      case K::llphi: llphi.SetTextIfChanged(value); break;
      case K::lla: lla.SetTextIfChanged(value); break;
      case K::lfos: lfos.SetTextIfChanged(value); break;
      case K::Pattern: Pattern.SetItemIndex(TextToInt(value)); break;
      case K::Shape: Shape.SetItemIndex(TextToInt(value)); break;
      case K::Gradients: Gradients.SetItemIndex(TextToInt(value)); break;
      // For the four switches the presence of the key is the setting and its value is ignored.
      // Each row moves a switch away from its start state, which is why OverwriteShapes, checked
      // at the start, is cleared while the other three are set. No row can move one back.
      case K::effect3d: effect3d.SetChecked(true); break;
      case K::OverwriteShapes: OverwriteShapes.SetChecked(false); break;
      case K::RGBColors: RGBColors.SetChecked(true); break;
      case K::StraightLinesOnly: StraightLinesOnly1.SetChecked(true); break;
    }
  }
  if (painted) RefreshLabelBackground();
  SetTextColor(ic, lc.Font().color);
}

// ---------------------------------------------------------------- the colour picker

TForm13::TForm13(TForm10& defaults)
    : tk::Form("Form13", "Colors EPS/SVG "), ListaBarv(Make<tk::ListBox>("ListaBarv")), defaults_(defaults) {
  std::vector<std::string> names;
  for (const NamedColor& c : kNamedColors) names.emplace_back(c.name);
  ListaBarv.SetItems(std::move(names));
  ListaBarv.OnClick = [this] { ListaBarvClick(); };
  OnCreate = [this] { FormCreate(); };
  // Called here as well as from OnCreate, so the list has its size as soon as it is built; running
  // it twice does no harm, as it only sets fixed values.
  FormCreate();
}

void TForm13::FormCreate() {
  ListaBarv.SetColor(14612478);
  ListaBarv.SetBounds(4, 4, 180, 400);
  SetClientWidth(188);
  SetClientHeight(408);
}

// Names must match exactly, letter case included. A name not in the list selects the last entry;
// with an empty list the index becomes -1, which the click handler passes over.
void TForm13::ShowColourInPicker(const std::string& name) {
  for (int i = 0; i < ListaBarv.Count(); ++i)
    if (ListaBarv.Items()[size_t(i)] == name) {
      ListaBarv.SetItemIndex(i);
      return;
    }
  ListaBarv.SetItemIndex(ListaBarv.Count() - 1);
}

void TForm13::ListaBarvClick() {
  const int index = ListaBarv.ItemIndex();
  if (index < 0 || index >= ListaBarv.Count()) return;
  std::string name = ListaBarv.Items()[size_t(index)];
  // Only the background and border colours take "No".
  if (name == "No" && !(Tag >= 8 && Tag <= 11)) name = "White";
  tk::Edit* field = defaults_.FieldOfTag(Tag);
  if (field == nullptr) return;
  // The text is set first and the same name is then painted, so what the field says and what it
  // shows agree. ShowFieldColor also recolours the label fields, which may depend on the colour
  // just picked.
  field->SetText(name);
  defaults_.ShowFieldColor(Tag, name);
}

}  // namespace tulvo
