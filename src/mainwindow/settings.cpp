/*
 * Saves the program's options and window states as text rows and loads them back. A row is usually
 * a key, a blank and a value; a switch is a bare key, written when its condition holds. Saving
 * collects the rows in one string with Writer and hands it to the file in one piece. Loading
 * parses the file once and lets the existing windows pick their own keys from it, those of the
 * main window being looked up here in a table. Writer and readers must agree on keys, on negated
 * switches and on the order of rows that belong together.
 */
#include "mainwindow/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "mainwindow/blockwindow2m.h"
#include "mainwindow/orderingmenu.h"
#include "mainwindow/unit1.h"
#include "model/objfile.h"
#include "model/readfor.h"
#include "model/reportwindow.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

// The order has to match orderingmenu::kTspOptionItems, because WriteSettingsText takes the item
// from here and its start text from there with the same index.
std::array<const tk::MenuItem*, 4> TspOptionItems(const MainWindow& m) {
  return {&m.Diagonal1, &m.AdditionalVertices01, &m.ValueofAdditionalvertice1, &m.ChangeLinrValue0to01};
}

// Window positions and sizes from a file are kept within what a screen can show.
int Position(int v) { return std::clamp(v, -100000, 100000); }
// A size has no negative side, so -20 becomes 0. Position keeps -20, since a window may lie partly
// left of or above the screen's origin.
int Size(int v) { return std::clamp(v, 0, 100000); }

// Puts the rows of the whole file one after the other into a text: the key (a window's name, a field's
// and a property's) and the value, without a string of the whole row.
class Writer {
 public:
  // Holds a reference and appends to whatever the text already contains, so the string must
  // outlive the Writer and be cleared by the caller for a fresh file.
  explicit Writer(std::string& text) : text_(text) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  void Value(std::string_view key, std::string_view value) { Value(key, {}, {}, value); }
  // The key from its three parts.
  void Value(std::string_view window, std::string_view name, std::string_view property, std::string_view value) {
    // The parts are joined without a separator, so the dots must be in them: "Form9.", "alpha" and
    // ".Text" with the value 5 give the row "Form9.alpha.Text 5".
    text_ += window;
    text_ += name;
    text_ += property;
    text_ += ' ';
    Line(value);
  }
  void Int(std::string_view key, long long v) {
    text_ += key;
    text_ += ' ';
    Number(v);
    text_ += "\r\n";
  }
  // A number with that many decimals as printf's %f puts it, cut to 63 characters.
  void Fixed(std::string_view key, double v, int decimals) {
    text_ += key;
    text_ += ' ';
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    // snprintf ends the text with a zero even when it has to cut it, so the view made from the
    // buffer stops inside it.
    text_ += std::string_view(buf);
    text_ += "\r\n";
  }
  // An option that is off leaves no trace in the file. A reader can act on the key's presence
  // alone, so any state meant by its absence has to be set before the rows are read.
  void Switch(std::string_view key, bool on) {
    if (on) Line(key);
  }
  void Line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
  }
  void Geometry(std::string_view form, const tk::Form& w) {
    const std::pair<std::string_view, int> rows[] = {{".Left", w.Left()},
                                                     {".Top", w.Top()},
                                                     {".Height", w.Height()},
                                                     {".Width", w.Width()},
                                                     {".ClientHeight", w.ClientHeight()},
                                                     {".ClientWidth", w.ClientWidth()}};
    for (const auto& [property, v] : rows) {
      // The form's name goes in first and Int adds the property directly behind it, so that
      // "Form1", ".Left" and 10 become "Form1.Left 10".
      text_ += form;
      Int(property, v);
    }
  }
  void Map(std::string_view key, const std::array<uint8_t, 40>& map) {
    text_ += key;
    text_ += ' ';
    // Each entry with its blank, as made once for every byte.
    static const std::array<std::string, 256> kEntries = [] {
      std::array<std::string, 256> entries;
      for (size_t e = 0; e < entries.size(); ++e) entries[e] = std::to_string(e) + ' ';
      return entries;
    }();
    // A byte cannot exceed 255, so the table of 256 texts needs no range test. The last entry has
    // a blank behind it too, which ReadMap skips.
    for (uint8_t e : map) text_ += kEntries[e];
    text_ += "\r\n";
  }

 private:
  // A whole number in plain decimal, a minus before a negative one.
  void Number(long long v) {
    // A long long has at most 19 digits and a minus, so 24 bytes suffice and the conversion's
    // error code need not be looked at.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    text_.append(buf, r.ptr);
  }
  std::string& text_;
};

// The check items of File > Network > Export Matrix to EPS, in the file's order, and their keys.
std::array<tk::MenuItem*, 7> MatrixEpsSwitches(MainWindow& m) {
  // Entry i belongs to entry i of kMatrixEpsKeys and to the value MatrixSwitch0 + i of MainKey.
  // Moving an item in one place means moving it in the other; a further item also needs a larger
  // array and a later start of Left in MainKey.
  return {&m.OnlyBlackBorders1, &m.DifferentShapeforNegativeValues1, &m.WidthofBoundaryLine1,
          &m.LargeSquaresDiamonds1, &m.UsePartitionColorsforVertexLabels1, &m.DiamondsinGrayScale1,
          &m.LongLabelsonTopRight1};
}
constexpr std::array<std::string_view, 7> kMatrixEpsKeys = {
    "Form1.OnlyBlackBorders1", "Form1.DifferentShapeforNegativeValues1", "Form1.WidthofBoundaryLine1",
    "Form1.LargeSquaresDiamonds1", "Form1.UsePartitionColorsforVertexLabels1", "Form1.DiamondsinGrayScale1",
    "Form1.LongLabelsonTopRight1"};

const ClassColorMaps& Maps(const Program& p) {
  // Start values for a program without a drawing window: the three colour rows are then written
  // all the same. The object is const and shared by all calls.
  static const ClassColorMaps kStart;
  return p.Form8 != nullptr ? p.Form8->Colors : kStart;
}

// First half of the drawing window's rows. WriteSettingsText puts the row of Form10.Left between
// this half and the second one, which is why they are two functions.
void WriteDrawWindowRows(Writer& w, const TForm8& d) {
  // Labels take precedence if both items are checked, and with neither checked no row is written.
  if (d.withLabels1.Checked()) w.Line("Form8.withLabels1");
  else if (d.withValues1.Checked()) w.Line("Form8.withValues1");
  w.Switch("Form8.DefinedonInputFile1", d.DefinedonInputFile1.Checked());
  w.Switch("Form8.AsDefinedonInputFile1", d.AsDefinedonInputFile1.Checked());
  // The state sits in the item's Tag, where 1 means without controls; with any other value the row
  // is written.
  w.Switch("Form8.SVGwithControls", d.SVG1.Tag != 1);
  w.Int("Form8.Edges1.Tag", d.Edges1.Tag);
  w.Int("Form8.Lines1.Tag", d.Lines1.Tag);
  w.Geometry("Form8", d);
  w.Fixed("Form8.SizeofVertices", d.SizeofVertices, 10);
  w.Fixed("Form8.SizeofVertexBorder", d.SizeofVertexBorder, 10);
  w.Int("Form8.LabelStart", d.LabelStart);
  w.Int("Form8.LabelStop", d.LabelStop);
  w.Fixed("Form8.SizeofLines", d.SizeofLines, 10);
  w.Fixed("Form8.SizeofArrows", d.SizeofArrows, 10);
  w.Fixed("Form8.SizeofFont", d.SizeofFont, 10);
  w.Int("Form8.MarkVerticesUsing", d.MarkVerticesUsing);
  w.Int("Form8.BackGroundColor", d.BackGroundColor);
  w.Int("Form8.VertexColor", d.VertexColor);
  w.Int("Form8.VertexBorder", d.VertexBorderColor);
  w.Int("Form8.ArcColor", d.ArcColor);
  w.Int("Form8.EdgeColor", d.EdgeColor);
  w.Int("Form8.FontColor", d.FontColor);
  w.Int("Form8.FontLinesColor", d.FontLinesColor);
}

void WriteDrawWindowRows2(Writer& w, const TForm8& d) {
  w.Switch("Form8.Stopafterfirstinterrupt1", d.Stopafterfirstinterrupt1.Checked());
  w.Switch("Form8.Random1", d.Random1.Checked());
  w.Switch("Form8.Circular1", d.Circular1.Checked());
  w.Switch("Form8.Given1", d.Given1.Checked());
  w.Switch("Form8.Givenz1", d.Givenz1.Checked());
  w.Switch("Form8.Forget2", d.Forget2.Checked());
  w.Switch("Form8.Similarities2", d.Similarities2.Checked());
  w.Switch("Form8.Dissimilarities1", d.Dissimilarities1.Checked());
  w.Switch("Form8.realsizes1", d.Realsizes1.Checked());
  // This row has no separate key: the item's whole caption, with the value it shows, is the row.
  // Rewording such a caption therefore changes the text in the file as well.
  w.Line(d.Maxnumber1.Caption());
  w.Line(d.Wait1.Caption());
  w.Fixed("FruchtFaktor", d.FruchtFaktor, 2);
  w.Switch("Arrowsinthemiddle1", d.Arrowsinthemiddle1.Checked());
  w.Switch("Redrawduringmoving1", d.Redrawduringmoving1.Checked());
  // The two keys below are negated although they do not look it: the row is present when the item
  // is not checked.
  w.Switch("Redrawaftermoving1", !d.aftermoving1.Checked());
  w.Switch("Redrawonpaint1", !d.onpaint1.Checked());
  w.Switch("RealProportions1", d.RealProportions1.Checked());
  w.Switch("ofVertices1", d.ofVertices1.Checked());
  w.Switch("Drawvertex1", d.Drawvertex1.Checked());
  // The key is spelled differently from the field. The key is what stands in the file, so the
  // field can be renamed without touching saved settings, but not the other way round.
  w.Switch("Drawattachedlines1", d.Dreaattachedlines1.Checked());
  // At most one of these four rows is written, for the first checked item in this order.
  if (d.KamadaKawai1.Checked()) w.Line("Form8.KamadaKawai1");
  else if (d.FruchtRein2D1.Checked()) w.Line("Form8.FruchtRein2D1");
  else if (d.FruchtRein3D1.Checked()) w.Line("Form8.FruchtRein3D1");
  else if (d.No2.Checked()) w.Line("Form8.No2");
  w.Switch("UseGrayScale1", d.UseGrayScale1.Checked());
  w.Switch("UseColors1", d.UseColors1.Checked());
  w.Switch("DifferentWidths1", d.DifferentWidths1.Checked());
  w.Switch("Greyscale1", d.Greyscale1.Checked());
  w.Line(d.Stopevery30sek1.Caption());
  w.Switch("Form8.Network1", d.Network1.Checked());
  w.Switch("Form8.Partition1", d.Partition1.Checked());
  w.Switch("Form8.Both1", d.Both1.Checked());
  w.Switch("Form8.DifferentWidths2", d.DifferentWidths2.Checked());
  w.Switch("Form8.SecondPartitionforFont1", d.SecondPartitionforFont1.Checked());
  w.Switch("Form8.UseThirdPartitionforFontSize1", d.UseThirdPartitionforFontSize1.Checked());
  w.Switch("Form8.SelectedGroup1", d.SelectedGroup1.Checked());
}

// Left is not among the geometry rows here, because WriteSettingsText has already written it
// between the two halves of the drawing window's rows.
void WriteExportDefaultsRows(Writer& w, const TForm10& e) {
  w.Int("Form10.Top", e.Top());
  w.Int("Form10.Height", e.Height());
  w.Int("Form10.Width", e.Width());
  w.Int("Form10.ClientHeight", e.ClientHeight());
  w.Int("Form10.ClientWidth", e.ClientWidth());
  w.Value("SizeofVertices", e.Edit11.Text());
  w.Value("SizeofLines", e.Edit12.Text());
  w.Value("Form10.Edit6", e.Edit6.Text());
  // The strings complete the key behind "Form10." and are part of the file format. The order of
  // the pairs is the order of the rows.
  const std::pair<const char*, const tk::Edit*> first[] = {
      {"ic", &e.ic}, {"bc", &e.bc}, {"la", &e.la}, {"lr", &e.lr}, {"lphi", &e.lphi}, {"lc", &e.lc},
      {"fos", &e.fos}, {"bw", &e.bw}, {"linc", &e.linc}, {"arcc", &e.arcc}, {"linw", &e.linw},
      {"arcw", &e.arcw}, {"ars", &e.ars}, {"ap", &e.ap}, {"lp", &e.lp}, {"xy", &e.xy}};
  for (const auto& [name, field] : first) w.Value("Form10.", name, {}, field->Text());
  w.Int("Form10.Pattern.ItemIndex", e.Pattern.ItemIndex());
  w.Int("Form10.shape.ItemIndex", e.Shape.ItemIndex());
  const std::pair<const char*, const tk::Edit*> second[] = {
      {"llc", &e.llc}, {"llr", &e.llr}, {"llphi", &e.llphi}, {"lla", &e.lla}, {"lfos", &e.lfos}};
  for (const auto& [name, field] : second) w.Value("Form10.", name, {}, field->Text());
  w.Int("Form10.Gradients.ItemIndex", e.Gradients.ItemIndex());
  w.Value("Form10.Edit7", e.Edit7.Text());
  w.Value("Form10.bck_col1", e.bck_col1.Text());
  w.Switch("Form10.effect3d", e.effect3d.Checked());
  w.Switch("Form10.OverwriteShapes", !e.OverwriteShapes.Checked());
  w.Switch("Form10.RGBColors", e.RGBColors.Checked());
  w.Switch("Form10.StraightLinesOnly1", e.StraightLinesOnly1.Checked());
  w.Value("Form10.bck_col2", e.bck_col2.Text());
}

void WriteOptionsRows(Writer& w, const OptionsWindow& o) {
  w.Value("Form9.Maskedit2.Text", o.MaskEdit2.Text());
  w.Value("Form9.Maskedit1.Text", o.MaskEdit1.Text());
  w.Value("Form9.Maskedit3.Text", o.MaskEdit3.Text());
  w.Value("Form9.Edit1.Text", o.Edit1.Text());
  w.Value("Form9.Edit2.Text", o.Edit2.Text());
  w.Switch("Form9.CheckBox8", o.CheckBox8.Checked());
  w.Switch("Form9.CheckBox9", o.CheckBox9.Checked());
  w.Switch("Form9.CheckBox19", o.CheckBox19.Checked());
  // Negated, like the other rows here with a "!" before the box: the key stands for the unchecked
  // box. Changing one of these conditions would reverse the meaning of files saved earlier.
  w.Switch("Form9.CheckBox3", !o.CheckBox3.Checked());
  w.Switch("Form9.CheckBox10", o.CheckBox10.Checked());
  w.Switch("Form9.CheckBox12", !o.CheckBox12.Checked());
  w.Switch("Form9.CheckBox2", o.CheckBox2.Checked());
  w.Switch("Form9.CheckBox17", o.CheckBox17.Checked());
  w.Switch("Form9.CheckBox5", !o.CheckBox5.Checked());
  w.Switch("Form9.CheckBox4", o.CheckBox4.Checked());
  w.Switch("Form9.CheckBox6", o.CheckBox6.Checked());
  w.Switch("Form9.CheckBox16", o.CheckBox16.Checked());
  w.Switch("Form9.CheckBox7", o.CheckBox7.Checked());
  w.Switch("Form9.CheckBox11", !o.CheckBox11.Checked());
  w.Switch("Form9.CheckBox13", !o.CheckBox13.Checked());
  w.Switch("Form9.CheckBox14", o.CheckBox14.Checked());
  w.Switch("Form9.CheckBox15", o.CheckBox15.Checked());
  // Depends on two boxes: the row is written when both ProdHier and CheckBox13 are unchecked.
  // While CheckBox13 is checked, the file holds no ProdHier row whatever the state of ProdHier.
  w.Switch("Form9.ProdHier", !o.ProdHier.Checked() && !o.CheckBox13.Checked());
  w.Switch("Form9.EqualVertexLabelsCheck", !o.EqualVertexLabelsCheck.Checked());
  w.Switch("Form9.EqualLineLabelsCheck", !o.EqualLineLabelsCheck.Checked());
  w.Int("Form9.RadioGroup3.ItemIndex", o.RadioGroup3.ItemIndex());
  w.Int("Form9.method.ItemIndex", o.method.ItemIndex());
  w.Int("Form9.strategy.ItemIndex", o.Strategy.ItemIndex());
  const std::pair<const char*, const tk::Edit*> texts[] = {
      {"alpha", &o.alpha}, {"Edit10", &o.Edit10}, {"Edit11", &o.Edit11}, {"Edit12", &o.Edit12},
      {"Edit13", &o.Edit13}, {"Edit14", &o.Edit14}, {"Edit3", &o.Edit3}, {"Edit4", &o.Edit4},
      {"Edit5", &o.Edit5}, {"Edit6", &o.Edit6}, {"Edit7", &o.Edit7}, {"Edit8", &o.Edit8},
      {"Edit9", &o.Edit9}, {"Edit15", &o.Edit15}};
  for (const auto& [name, field] : texts) w.Value("Form9.", name, ".Text", field->Text());
  w.Switch("Form9.RelaxedBalance", o.RelaxedBalance.Checked());
  w.Switch("Form9.RelPrespec", o.RelPrespec.Checked());
  w.Switch("Form9.CheckBox18", o.CheckBox18.Checked());
  w.Switch("Form9.SaveUnicode", o.SaveUnicode.Checked());
  w.Switch("Form9.IgnoreMissing", o.IgnoreMissing.Checked());
  w.Int("Form9.RadioGroup2.ItemIndex", o.RadioGroup2.ItemIndex());
}

}  // namespace

std::string SettingsFileName(const Program& p) { return p.InWorkingDir("tulvo.ini"); }

void WriteSettingsFile(Program& p, ObjectFile& file) {
  // The whole file goes to it in one write. The text's room is kept for the next file of the thread, so
  // that saving again takes no new memory; a text of a large file gives its room back.
  thread_local std::string text;
  WriteSettingsText(p, text);
  file.Write(text);
  // Tests the capacity, not the length, because clearing a string keeps its memory. The swap with
  // an empty temporary is what gives the memory back; below 65536 bytes it is kept for the next
  // save.
  if (text.capacity() > 65536) std::string().swap(text);
}

// Builds the text anew, dropping what the string held. For a missing main, options, drawing or
// export window the rows are left out or carry start values, so the set of rows depends on which
// windows exist at the time of the save.
void WriteSettingsText(Program& p, std::string& text) {
  text.clear();
  text.reserve(8192);
  Writer w(text);
  const RunState& s = p.state;
  // Default values used when there is no main window, so that the rows taken from c further down
  // need no test of their own.
  static const SettingsCarry kStart;
  const SettingsCarry& c = p.Form1 != nullptr ? p.Form1->Settings : kStart;
  w.Value("Net_Dir", s.NetDir);
  w.Value("Export_Dir", s.ExportDir);
  w.Value("Macro_Dir", s.MacroDir);
  w.Value("Model_Dir", s.ModelDir);
  w.Int("NetReadFilter", s.NetReadFilter);
  w.Int("NetWriteFilter", s.NetWriteFilter);
  w.Int("EpsFilter", s.EpsFilter);
  MainWindow* m = p.Form1;
  if (m != nullptr) w.Geometry("Form1", *m);
  // The blockmodeling windows' sizes and the 2-mode window's diagonal switch.
  if (p.Form1m != nullptr && p.Form2m != nullptr) {
    w.Int("Form1m.Width", p.Form1m->Width());
    w.Int("Form2m.Width", p.Form2m->Width());
    w.Int("Form1m.Height", p.Form1m->Height());
    w.Int("Form2m.Height", p.Form2m->Height());
    // The pointer's own type does not show the diagonal box, hence the cast. If the window turns
    // out to be of another type, the cast gives null and the switch row is left out.
    const auto* two = dynamic_cast<const Tform2m*>(p.Form2m.get());
    w.Switch("Form2m.IgnoreDiagonal", two != nullptr && two->IgnoreDiagonal.Checked());
  }
  w.Int("Form1.RepeatLastCommand", m != nullptr ? m->RepeatLastCommandComplete1.Tag : 0);
  w.Int("Form1.FontSize", s.FontSize);
  if (m != nullptr) {
    // The five rows name the selectors that are hidden. ReadMainWindowLines shows all five first
    // and then hides those it finds a row for, so a file without these rows shows them all.
    w.Switch("Form1.Secondnet", !m->Druginet.Visible());
    w.Switch("Form1.Secondpart", !m->Drugipart.Visible());
    w.Switch("Form1.Thirdpart", !m->TretjiPart.Visible());
    w.Switch("Form1.Secondvect", !m->Drugivekt.Visible());
    w.Switch("Form1.Secondperm", !m->Drugiperm.Visible());
  }
  if (m != nullptr) {
    const std::array<tk::MenuItem*, 7> matrix = MatrixEpsSwitches(*m);
    for (size_t i = 0; i < matrix.size(); ++i) w.Switch(kMatrixEpsKeys[i], matrix[i]->Checked());
  }
  w.Switch("Form1.amongconn1.checked", m != nullptr && m->amongconn1.Checked());
  w.Switch("Form1.IncludeLoops1", m != nullptr && m->IncludeLoops1.Checked());
  w.Switch("Form1.MultipleLines2", m != nullptr && m->MultipleLines2.Checked());
  w.Switch("Form1.UseMaxinsteadofSum1", m != nullptr && m->UseMaxinsteadofSum1.Checked());
  w.Switch("Form1.UpperTriangleonly1", m != nullptr && m->UpperTriangleonly1.Checked());
  w.Switch("Form1.Includevertexinitsneighourhood1", m != nullptr && m->Includevertexinitsneighourhood1.Checked());
  w.Switch("Form1.ReportMatrix1", m != nullptr && m->ReportMatrix1.Checked());
  w.Switch("Form1.Normalized4d51", m != nullptr && m->Normalized4d51.Checked());
  if (m != nullptr) {
    // Free starts out checked, so the row records the departure from that, and reading it clears
    // the check mark.
    w.Switch("Form1.Free1", !m->Free1.Checked());
    w.Switch("Form1.WithoutNormalization1", m->WithoutNormalization1.Checked());
    w.Switch("Form1.NormalizeFlow1", m->NormalizeFlow1.Checked());
    w.Switch("Form1.NormalizeMax1", m->NormalizeMax1.Checked());
    w.Switch("Form1.LogarithmicWeights1", m->LogarithmicWeights1.Checked());
  }
  // A fresh installation has both blockmodeling switches checked and the Ulmar value 2.
  w.Switch("Form1.Simple1", m != nullptr && !m->Simple1.Checked());
  w.Switch("Form1.ShortReport1", m != nullptr && !m->ShortReport1.Checked());
  // The key does not tell what it carries: the row stands for OldStyleDialogs. Reading it sets
  // that flag and clears UseLatestCommonDialogs along with it.
  w.Switch("Form1.Windows7", s.OldStyleDialogs);
  w.Int("Form1.UpdatingClusterwithOriginalVertexNumbers1", m != nullptr ? m->UpdatingClusterwithOriginalVertexNumbers1.Tag : 2);
  w.Value("Form1.FontName", s.FontName);
  w.Value("Form1.FontMonospacedName", s.FontMonospacedName);
  if (m != nullptr) {
    // The Hints of these four controls serve as storage for the colour texts. The reader puts the
    // texts back into the same Hints, so a Hint used for something else would end up in the file
    // as a colour.
    w.Value("Form1.PanelColors", m->Panel6.Hint());
    w.Value("Form1.PanelColorsWin64", m->Panel5.Hint());
    w.Value("Form1.DropDownColors", m->Relations.Hint());
    w.Value("Form1.DropDownColorsWin64", m->Clustering.Hint());
    w.Int("Form1.FontColors", m->Relations.Font().color);
  }
  w.Value("Form1.WebBrowser1.Hint", c.WebBrowser);
  w.Value("Form1.LocateRGui1.Hint", c.RGui);
  w.Value("Form1.LocateSPSS1.Hint", c.Spss);
  for (size_t i = 0; i < c.Programs.size(); ++i) {
    const SettingsCarry::ExternalProgram& e = c.Programs[i];
    // A program takes three lines: key and name, path, parameters. From the tenth on (i = 9) a
    // second blank stands before the name, which the reader skips. The three must stay together,
    // as the second and third have no key.
    w.Line("Form1.EP " + std::string(i + 1 >= 10 ? " " : "") + e.name);
    w.Line(e.path);
    // Empty parameters are written as a single blank, and the reader turns exactly that text back
    // into an empty one.
    w.Line(e.parameters.empty() ? std::string(" ") : e.parameters);
  }
  // The travelling-salesman option items keep their values in their captions.
  for (size_t k = 0; k < orderingmenu::kTspOptionItems.size(); ++k)
    w.Line("TSP." + (m != nullptr ? TspOptionItems(*m)[k]->Caption() : std::string(orderingmenu::kTspOptionItems[k].start)));
  if (p.Form9 != nullptr) WriteOptionsRows(w, *p.Form9);
  if (p.Form8 != nullptr) WriteDrawWindowRows(w, *p.Form8);
  if (p.ExportDefaults != nullptr) w.Int("Form10.Left", p.ExportDefaults->Left());
  if (p.Form8 != nullptr) WriteDrawWindowRows2(w, *p.Form8);
  if (p.ExportDefaults != nullptr) WriteExportDefaultsRows(w, *p.ExportDefaults);
  w.Geometry("Form4", *p.Form4);
  if (p.Form8 != nullptr) {
    w.Switch("MarkUsingVector", p.Form8->VectorValues1.Checked());
    w.Switch("MarkUsingPartition", p.Form8->PartitionClasses1.Checked());
    w.Int("DecimalPlaces", p.Form8->DecimalPlaces);
  }
  if (p.Form9 != nullptr) {
    w.Geometry("Form9", *p.Form9);
    w.Switch("Form9.CheckBox1.Checked", !p.Form9->CheckBox1.Checked());
  }
  const ClassColorMaps& maps = Maps(p);
  w.Map("PartitionColors", maps.PartitionColors);
  w.Map("PartitionColors2", maps.PartitionColors2);
  w.Map("RelationColors", maps.RelationColors);
  const BlockmodelSettings b = BlockmodelSettingsOf(p);
  w.Fixed("BlockOutDensity1M", b.outDensity1M, 10);
  w.Fixed("BlockDiaDensity1M", b.diaDensity1M, 10);
  w.Fixed("BlockOutDensity2M", b.outDensity2M, 10);
  w.Int("BlockMinDomFunReg1M", b.minDomFunReg1M);
  w.Int("BlockMinDomFunReg2M", b.minDomFunReg2M);
  w.Int("BlockRepetitions1M", b.repetitions1M);
  w.Int("BlockRepetitions2M", b.repetitions2M);
}

namespace {

// A colour map line: 40 entries, else the identity. Entries outside 0..39 are taken modulo 40 by the
// colour table, so they are kept as bytes.
void ReadMap(std::string_view line, int pos, std::array<uint8_t, 40>& map) {
  // The entries are gathered here and copied to the map at the end, so the map changes in one step
  // from its old state to 40 new entries, never to a mixture.
  std::array<uint8_t, 40> read{};
  size_t n = 0;
  // A map as the writer puts it, numbers of one to nine digits between blanks, is read in place; a line
  // with any other token is read token by token below. The line is a settings file's: the byte behind it
  // is a carriage return, a line feed or a string's closing zero, where the C library's span functions
  // stop at the latest. They take the blanks and the digits, so that the fuzz build's comparison reports
  // come a few times a number rather than several times a byte.
  bool plain = true;
  const char* const text = line.data();
  // The position counts from 1 and the pointer from 0, hence the minus 1. A position behind the
  // line is drawn back to its end, where the loop stops at once with nothing read.
  for (size_t at = pos > 1 ? std::min(size_t(pos - 1), line.size()) : 0; n < 40;) {
    at += std::strspn(text + at, " ");
    if (at >= line.size()) break;
    const size_t digits = std::strspn(text + at, "0123456789");
    const size_t end = at + digits;
    // A token must consist of one to nine digits and end at a blank or at the line's end: 12
    // passes, while 12a, -3 and a number of ten digits switch to the slower reading. Nine digits
    // fit an unsigned long of 32 bits.
    plain = digits > 0 && digits < 10 && (end == line.size() || text[end] == ' ');
    if (!plain) break;
    // Numbers above 39 are stored as 39, so 45 becomes 39, just as the clamp in the slower reading
    // does it. Both ways must give the same map for the same numbers.
    read[n++] = uint8_t(std::min(std::strtoul(text + at, nullptr, 10), 39ul));
    at = end;
  }
  // The slower reading starts again at the front of the list, so the count must go back to 0 as
  // well; otherwise the entries read so far would be stored twice.
  if (!plain) n = 0;
  for (std::string t = plain ? std::string() : ScanQuotedSignedToken(line, pos); !t.empty() && n < 40; t = ScanQuotedSignedToken(line, pos))
    read[n++] = uint8_t(std::clamp(TextToInt(t), 0, 39));
  // A short list is not filled up: with 39 good entries all are dropped and the map becomes 0, 1,
  // 2 up to 39. Entries after the fortieth are not looked at.
  if (n < 40)
    for (size_t k = 0; k < 40; ++k) read[k] = uint8_t(k);
  map = read;
}

// The byte just after `chars` characters of s from byte `at`. A character is its whole UTF-8 sequence: a
// text cut inside one would be written as bytes no longer UTF-8, read back as Latin-1 and cut again
// elsewhere, changing at every save.
size_t SkipCharacters(std::string_view s, size_t at, size_t chars) {
  // An ASCII byte is a character of its own.
  for (; chars > 0 && at < s.size(); --chars) at += static_cast<unsigned char>(s[at]) < 0x80 ? 1 : Utf8CharLength(s, at);
  // If the text has fewer characters than asked for, the result is its end. The minimum also
  // covers a start behind the end, so the result can be used directly as a start for substr.
  return std::min(at, s.size());
}

// The row is "TSP." followed by the caption, so the number lies four characters further on in the
// row than in the caption: keep 16 goes with from 16 + 4 + 1 = 21. The caller must give a from of
// at least 1, as from - 1 is unsigned. When a caption is reworded, both numbers passed for it have
// to follow.
void SetCaptionNumber(tk::MenuItem& item, std::string_view line, size_t keep, size_t from) {
  // Characters "from" to "from + 9" of the line (counted from 1) replace the number after "keep" ones.
  const auto skip = SkipCharacters;
  const size_t start = skip(line, 0, from - 1);
  const std::string_view number = line.substr(start, skip(line, start, 10) - start);
  const std::string& caption = item.Caption();
  const size_t kept = skip(caption, 0, keep);
  // A caption that ends in that number already stays as it is.
  if (caption.size() == kept + number.size() && std::string_view(caption).substr(kept) == number) return;
  item.SetCaption(caption.substr(0, kept) + std::string(number));
}

// The main window's keys. A line's key is looked up once in a table of them; a key the table does not
// hold belongs to another window, and its line is passed over.
enum class MainKey {
  MatrixSwitch0,  // .. MatrixSwitch0 + 6: the switches of MatrixEpsSwitches, in its order
  // The values 1 to 6 are used without names for the remaining matrix switches.
  // ReadMainWindowLines takes everything below Left as such a switch, so no other key may be put
  // before Left.
  Left = MatrixSwitch0 + 7, Top, Height, Width, ClientHeight, ClientWidth, FontSize, Secondnet, Secondpart,
  Thirdpart, Secondvect, Secondperm, NetDir, ExportDir, MacroDir, ModelDir, NetReadFilter, NetWriteFilter,
  EpsFilter, IncludeLoops, MultipleLines, UseMax, UpperTriangle, IncludeVertex, ReportMatrix, Normalized,
  AmongConnected, Free, Simple, ShortReport, WithoutNormalization, NormalizeFlow, NormalizeMax,
  LogarithmicWeights, TspDiagonal, TspNumber, TspValue, TspChange, WebBrowser, RGui, Spss, RepeatLastCommand,
  OutDensity1M, DiaDensity1M, OutDensity2M, MinDomFunReg1M, MinDomFunReg2M, Repetitions1M, Repetitions2M,
  UpdatingCluster, Windows7, FontName, FontMonospacedName, PanelColors, PanelColorsWin64, DropDownColors,
  DropDownColorsWin64, FontColors, ExternalProgram, PartitionColors, PartitionColors2, RelationColors,
};

// The main window's keys and what each stands for.
const SettingsKeyTable<MainKey> kMainKeys = SettingsKeyTable<MainKey>::Of([] {
  using K = MainKey;
  // The keys are views of string literals, which last for the whole run. The TSP keys are listed
  // with and without an ampersand, because the rows are written from captions, where an ampersand
  // marks the access key.
  std::unordered_map<std::string_view, MainKey> keys = {
      {"Form1.Left", K::Left}, {"Form1.Top", K::Top}, {"Form1.Height", K::Height}, {"Form1.Width", K::Width},
      {"Form1.ClientHeight", K::ClientHeight}, {"Form1.ClientWidth", K::ClientWidth},
      {"Form1.FontSize", K::FontSize}, {"Form1.Secondnet", K::Secondnet}, {"Form1.Secondpart", K::Secondpart},
      {"Form1.Thirdpart", K::Thirdpart}, {"Form1.Secondvect", K::Secondvect},
      {"Form1.Secondperm", K::Secondperm}, {"Net_Dir", K::NetDir}, {"Export_Dir", K::ExportDir},
      {"Macro_Dir", K::MacroDir}, {"Model_Dir", K::ModelDir}, {"NetReadFilter", K::NetReadFilter},
      {"NetWriteFilter", K::NetWriteFilter}, {"EpsFilter", K::EpsFilter},
      {"Form1.IncludeLoops1", K::IncludeLoops}, {"Form1.MultipleLines2", K::MultipleLines},
      {"Form1.UseMaxinsteadofSum1", K::UseMax}, {"Form1.UpperTriangleonly1", K::UpperTriangle},
      {"Form1.Includevertexinitsneighourhood1", K::IncludeVertex}, {"Form1.ReportMatrix1", K::ReportMatrix},
      {"Form1.Normalized4d51", K::Normalized}, {"Form1.amongconn1.checked", K::AmongConnected},
      {"Form1.Free1", K::Free}, {"Form1.Simple1", K::Simple}, {"Form1.ShortReport1", K::ShortReport},
      {"Form1.WithoutNormalization1", K::WithoutNormalization}, {"Form1.NormalizeFlow1", K::NormalizeFlow},
      {"Form1.NormalizeMax1", K::NormalizeMax}, {"Form1.LogarithmicWeights1", K::LogarithmicWeights},
      {"TSP.Diagonal", K::TspDiagonal}, {"TSP.&Diagonal", K::TspDiagonal}, {"TSP.Number", K::TspNumber},
      {"TSP.&Number", K::TspNumber}, {"TSP.Value", K::TspValue}, {"TSP.&Value", K::TspValue},
      {"TSP.Change", K::TspChange}, {"TSP.&Change", K::TspChange}, {"Form1.WebBrowser1.Hint", K::WebBrowser},
      {"Form1.LocateRGui1.Hint", K::RGui}, {"Form1.LocateSPSS1.Hint", K::Spss},
      {"Form1.RepeatLastCommand", K::RepeatLastCommand}, {"BlockOutDensity1M", K::OutDensity1M},
      {"BlockDiaDensity1M", K::DiaDensity1M}, {"BlockOutDensity2M", K::OutDensity2M},
      {"BlockMinDomFunReg1M", K::MinDomFunReg1M}, {"BlockMinDomFunReg2M", K::MinDomFunReg2M},
      {"BlockRepetitions1M", K::Repetitions1M}, {"BlockRepetitions2M", K::Repetitions2M},
      {"Form1.UpdatingClusterwithOriginalVertexNumbers1", K::UpdatingCluster}, {"Form1.Windows7", K::Windows7},
      {"Form1.FontName", K::FontName}, {"Form1.FontMonospacedName", K::FontMonospacedName},
      {"Form1.PanelColors", K::PanelColors}, {"Form1.PanelColorsWin64", K::PanelColorsWin64},
      {"Form1.DropDownColors", K::DropDownColors}, {"Form1.DropDownColorsWin64", K::DropDownColorsWin64},
      {"Form1.FontColors", K::FontColors}, {"Form1.EP", K::ExternalProgram},
      {"PartitionColors", K::PartitionColors}, {"PartitionColors2", K::PartitionColors2},
      {"RelationColors", K::RelationColors}};
  // The index becomes the enumerator's offset: "Form1.LargeSquaresDiamonds1" stands at 3 and gets
  // MatrixSwitch0 + 3, from which the reader computes the index of the menu item again.
  for (size_t i = 0; i < kMatrixEpsKeys.size(); ++i) keys.emplace(kMatrixEpsKeys[i], MainKey(int(K::MatrixSwitch0) + int(i)));
  return keys;
}());

// The main window's key of a line's first word, or none. Keys compare exactly, letter case included.
std::optional<MainKey> MainWindowKey(const SettingsFile::Line& line) {
  const MainKey* key = kMainKeys.Find(line);
  if (key == nullptr) return std::nullopt;
  return *key;
}

// The main window's keys from the lines of a settings file.
void ReadMainWindowLines(Program& p, const SettingsFile& file) {
  // Not tested here: both callers make sure that the main window exists before they come in.
  MainWindow& m = *p.Form1;
  RunState& s = p.state;
  SettingsCarry& c = m.Settings;
  // The rows tell only which selectors are hidden, so all are shown first; otherwise one hidden
  // before the load would stay hidden. The dialog style, the fonts and the program list get start
  // values for the same reason. Settings not listed here keep their present value when the file
  // has no row for them.
  for (tk::ComboBox* b : {&m.Druginet, &m.Drugipart, &m.TretjiPart, &m.Drugivekt, &m.Drugiperm}) b->SetVisible(true);
  s.OldStyleDialogs = false;
  s.UseLatestCommonDialogs = true;
  s.FontName = "MS Sans Serif";
  s.FontMonospacedName = "Courier New";
  c.Programs.clear();
  // Starts from the present values, takes the rows' values during the loop and is applied once
  // after it. A missing row therefore leaves its value as it was.
  BlockmodelSettings block = BlockmodelSettingsOf(p);
  const std::array<tk::MenuItem*, 7> matrix = MatrixEpsSwitches(m);
  const std::vector<SettingsFile::Line>& lines = file.Lines();
  // Looking ahead for the lines of an external program compares with this count, not with the
  // number of all lines, so lines beyond the limit are treated as if the file ended there.
  const size_t count = file.LinesWithinLimit();
  // The window's position and size rows each set what the row before them of the same kind set (a
  // client width is the window's width less the fixed frame), and the resize handler they run lays out
  // the lists from the width alone, as the layout after the rows does again: the last of each kind is set
  // once, after the rows, so that a load lays out the lists once, not once a row. The height rows set
  // nothing that lasts: the lists' layout after the rows gives the window the height of its lists.
  std::optional<int> left, top, width;
  // An external program's lines that end the file end the reading.
  bool stop = false;
  for (size_t i = 0; !stop && i < count; ++i) {
    const std::string_view line = lines[i].text;
    const std::optional<MainKey> found = MainWindowKey(lines[i]);
    if (!found) continue;
    const MainKey key = *found;
    // The token scan takes this as a position counted from 1, while the lambda rest takes it as an
    // offset from 0 and so passes the blank. For Net_Dir it is 8, and offset 8 is the path's first
    // character.
    const int afterKey = lines[i].afterKey;
    // The value token behind the key and its number, made only for the keys that take them.
    auto value = [&] {
      // The scan moves its position, so it works on a copy, and a second call would read the same
      // token again.
      int vpos = afterKey;
      return ScanQuotedSignedToken(line, vpos);
    };
    auto number = [&] { return TextToInt(value()); };
    // Everything behind the key and one blank, for the keys that take it.
    auto rest = [&] { return size_t(afterKey) < line.size() ? std::string(line.substr(size_t(afterKey))) : std::string(); };
    using K = MainKey;
    // Settled before the switch statement, because six of the seven matrix values have no name
    // that a case label could use.
    if (key < K::Left) {
      matrix[size_t(int(key) - int(K::MatrixSwitch0))]->SetChecked(true);
      continue;
    }
    switch (key) {
      case K::Left: left = Position(number()); break;
      case K::Top: top = Position(number()); break;
      case K::Height: break;
      case K::Width: width = Size(number()); break;
      case K::ClientHeight: break;
      // The difference is the part of the width the frame takes: with a window of 816 and a client
      // area of 800, a row of 900 gives 916. If the file has both width rows, the later one
      // counts.
      case K::ClientWidth: width = Size(number()) + (m.Width() - m.ClientWidth()); break;
      case K::FontSize: {
        const int size = number();
        // Zero and negative sizes leave the present size alone, and large ones are limited: 500
        // becomes 200.
        s.FontSize = size > 0 ? std::min(size, 200) : s.FontSize;
        break;
      }
      case K::Secondnet: m.Druginet.SetVisible(false); break;
      case K::Secondpart: m.Drugipart.SetVisible(false); break;
      case K::Thirdpart: m.TretjiPart.SetVisible(false); break;
      case K::Secondvect: m.Drugivekt.SetVisible(false); break;
      case K::Secondperm: m.Drugiperm.SetVisible(false); break;
      case K::NetDir: s.NetDir = rest(); break;
      case K::ExportDir: s.ExportDir = rest(); break;
      case K::MacroDir: s.MacroDir = rest(); break;
      case K::ModelDir: s.ModelDir = rest(); break;
      case K::NetReadFilter: s.NetReadFilter = uint8_t(number()); break;
      case K::NetWriteFilter: s.NetWriteFilter = uint8_t(number()); break;
      case K::EpsFilter: s.EpsFilter = uint8_t(number()); break;
      case K::IncludeLoops: m.IncludeLoops1.SetChecked(true); break;
      case K::MultipleLines: m.MultipleLines2.SetChecked(true); break;
      case K::UseMax: m.UseMaxinsteadofSum1.SetChecked(true); break;
      case K::UpperTriangle: m.UpperTriangleonly1.SetChecked(true); break;
      case K::IncludeVertex: m.Includevertexinitsneighourhood1.SetChecked(true); break;
      case K::ReportMatrix: m.ReportMatrix1.SetChecked(true); break;
      case K::Normalized: m.Normalized4d51.SetChecked(true); break;
      case K::AmongConnected: m.amongconn1.SetChecked(true); break;
      case K::Free: m.Free1.SetChecked(false); break;
      case K::Simple: m.Simple1.SetChecked(false); break;
      case K::ShortReport: m.ShortReport1.SetChecked(false); break;
      case K::WithoutNormalization: m.WithoutNormalization1.SetChecked(true); break;
      case K::NormalizeFlow: m.NormalizeFlow1.SetChecked(true); break;
      case K::NormalizeMax: m.NormalizeMax1.SetChecked(true); break;
      case K::LogarithmicWeights: m.LogarithmicWeights1.SetChecked(true); break;
      case K::TspDiagonal: SetCaptionNumber(m.Diagonal1, line, 16, 21); break;
      case K::TspNumber: SetCaptionNumber(m.AdditionalVertices01, line, 31, 36); break;
      case K::TspValue: SetCaptionNumber(m.ValueofAdditionalvertice1, line, 27, 32); break;
      case K::TspChange: SetCaptionNumber(m.ChangeLinrValue0to01, line, 24, 29); break;
      case K::WebBrowser: c.WebBrowser = rest(); break;
      case K::RGui: c.RGui = rest(); break;
      case K::Spss: c.Spss = rest(); break;
      case K::RepeatLastCommand: m.RepeatLastCommandComplete1.Tag = std::max(0, number()); break;
      case K::OutDensity1M: block.outDensity1M = double(TextToSingle(value())); break;
      case K::DiaDensity1M: block.diaDensity1M = double(TextToSingle(value())); break;
      case K::OutDensity2M: block.outDensity2M = double(TextToSingle(value())); break;
      case K::MinDomFunReg1M: block.minDomFunReg1M = number(); break;
      case K::MinDomFunReg2M: block.minDomFunReg2M = number(); break;
      // Fewer than 100 repetitions are raised to 100, so a row with 5 gives 100; the 2-mode row
      // below follows the same rule.
      case K::Repetitions1M: block.repetitions1M = std::max(100, number()); break;
      case K::Repetitions2M: block.repetitions2M = std::max(100, number()); break;
      case K::UpdatingCluster: m.UpdatingClusterwithOriginalVertexNumbers1.Tag = number(); break;
      case K::Windows7:
        s.OldStyleDialogs = true;
        s.UseLatestCommonDialogs = false;
        break;
      case K::FontName: s.FontName = rest(); break;
      case K::FontMonospacedName: s.FontMonospacedName = rest(); break;
      // Only stores the text in the Hint. The panels get their colour from the row handled next.
      case K::PanelColors: m.Panel6.SetHint(value()); break;
      case K::PanelColorsWin64: {
        const std::string v = value();
        const int colour = TextToInt(v);
        m.Panel5.SetHint(v);
        for (tk::Panel* pn : {&m.Panel1, &m.Panel2, &m.Panel3, &m.Panel5, &m.Panel6, &m.Panel7}) pn->SetColor(colour);
        break;
      }
      case K::DropDownColors: m.Relations.SetHint(value()); break;
      case K::DropDownColorsWin64: {
        const std::string v = value();
        const int colour = TextToInt(v);
        m.Clustering.SetHint(v);
        for (tk::ComboBox* b : {&m.Relations, &m.Druginet, &m.Clustering, &m.Drugipart, &m.TretjiPart, &m.Vector,
                                &m.Drugivekt, &m.Permutation, &m.Drugiperm, &m.Cluster, &m.Hierarchy})
          b->SetColor(colour);
        break;
      }
      case K::FontColors: {
        const int colour = number();
        // The element type is spelled out because the list mixes several kinds of controls, and a
        // plain braced list could not settle on one pointer type.
        for (tk::Control* b : std::initializer_list<tk::Control*>{
                 &m.Relations, &m.Druginet, &m.Clustering, &m.Drugipart, &m.TretjiPart, &m.Vector, &m.Drugivekt,
                 &m.Permutation, &m.Drugiperm, &m.Cluster, &m.Hierarchy, &m.NetButton, &m.PartButton,
                 &m.VecButton, &m.PermButton, &m.Label3, &m.Label5}) {
          // Changes a copy of the control's own font, so that its name, size and style stay and
          // only the colour is replaced.
          tk::FontSpec f = b->Font();
          f.color = colour;
          b->SetFont(f);
        }
        break;
      }
      case K::ExternalProgram: {
        // The next two lines: the program's path and its parameters (empty when the file ends first).
        const bool more = i + 2 < count;
        const std::string path(i + 1 < count ? lines[i + 1].text : std::string_view());
        const std::string parameters(more ? lines[i + 2].text : std::string_view());
        i += more ? 2 : 1;
        // A program beyond the last slot is dropped, but its lines have been passed over already,
        // so the rows behind it are still read correctly.
        if (c.Programs.size() < size_t(kExternalProgramSlots)) {
          size_t at = size_t(afterKey);
          while (at < line.size() && line[at] == ' ') ++at;
          // A key with nothing behind it can put the start behind the line's end, where substr
          // would throw. The limit makes the name empty instead.
          at = std::min(at, line.size());
          // Up to 200 characters of the name.
          c.Programs.push_back({std::string(line.substr(at, SkipCharacters(line, at, 200) - at)), path,
                                parameters == " " ? "" : parameters});
        }
        stop = !more;
        break;
      }
      case K::PartitionColors:
      case K::PartitionColors2:
      case K::RelationColors: {
        // The colour maps belong to the drawing window; without one the row is ignored.
        if (p.Form8 == nullptr) break;
        ClassColorMaps& maps = p.Form8->Colors;
        ReadMap(line, afterKey, key == K::PartitionColors ? maps.PartitionColors
                                : key == K::PartitionColors2 ? maps.PartitionColors2 : maps.RelationColors);
        break;
      }
      default: break;
    }
  }
  // The optionals tell a missing row from the value 0: without a row the window keeps its place
  // and width.
  if (left) m.SetLeft(*left);
  if (top) m.SetTop(*top);
  if (width) m.SetWidth(*width);
  ApplyBlockmodelSettings(p, block);
  // Comes after the loop, when the program list is complete. The flag passed along is set by
  // LoadSettingsFile before it calls this function.
  toolsmenu::ProgramsRead(m, c.PathsFromLoadedFile);
  m.LayoutListPanels();
}

}  // namespace

// Reads the main window's keys alone and leaves PathsFromLoadedFile as it stands, whereas
// LoadSettingsFile sets it and passes the file on to the other windows too. A file that could not
// be opened changes nothing.
void ReadMainWindowSettings(Program& p, const std::string& fileName) {
  if (p.Form1 == nullptr) return;
  const SettingsFile file(p, fileName);
  if (file.Opened()) ReadMainWindowLines(p, file);
}

bool SaveSettingsFile(Program& p, const std::string& fileName) {
  ObjectFile f;
  if (!f.Create(fileName, false)) {
    p.dialogs.Warning("It is not possible to write to file " + fileName);
    return false;
  }
  WriteSettingsFile(p, f);
  // WriteSettingsFile returns no result, so the result of closing is the check that follows the
  // write. On failure the user is warned and the caller gets false.
  if (!f.Close()) {
    p.dialogs.Warning("It is not possible to write to file " + fileName);
    return false;
  }
  return true;
}

// The temporary lives until the call returns, so all windows read from one parsed file.
bool LoadSettingsFile(Program& p, const std::string& fileName) { return LoadSettingsFile(p, SettingsFile(p, fileName)); }

// The file is tested before anything is touched, so false means that no setting has changed. The
// windows then read the same lines one after the other, each leaving the keys it does not know,
// and a window that does not exist is left out without making the load fail.
bool LoadSettingsFile(Program& p, const SettingsFile& file) {
  if (!file.Opened()) return false;
  if (p.Form1 != nullptr) {
    // Set first: the Tools menu then leaves the file's programs unconfirmed.
    p.Form1->Settings.PathsFromLoadedFile = true;
    ReadMainWindowLines(p, file);
  }
  if (p.Form9 != nullptr) p.Form9->ReadOptionsSettings(file);
  if (p.Form8 != nullptr) p.Form8->ReadDrawWindowSettings(file);
  if (p.ExportDefaults != nullptr) p.ExportDefaults->ReadExportDefaultsSettings(file);
  if (p.Form4 != nullptr) ReadReportWindowSettings(p, file);
  return true;
}

}  // namespace tulvo
