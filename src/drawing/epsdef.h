// The export-defaults window ("EPS, SVG, X3D, and VRML Defaults") and its colour picker ("Colors EPS/SVG ").
// The window's values are the texts of its edit fields, the indices of its radio groups and the states of
// its check boxes; the exporters read them directly at every export, and the settings file reads and
// writes them by their component names (every field below is a public component for that reason).
#pragma once

#include <array>
#include <string>

#include "toolkit/components.h"

namespace tulvo {

class Program;
class SettingsFile;
class TForm13;

class TForm10 : public tk::Form {
 public:
  explicit TForm10(Program& p);

  // ---- group "EPS/SVG Vertex Default"
  tk::Edit &ic, &bc, &lc, &bw, &lr, &lphi, &fos, &la, &xy;
  tk::RadioGroup& Shape;      // "ellipse", "box", "diamond", "triangle"
  tk::Edit& Edit1;            // "Shapes file"
  tk::CheckBox& OverwriteShapes;
  // ---- group "EPS/SVG Line Default"
  tk::Edit &linc, &linw, &arcc, &arcw, &ars, &ap, &llc, &lla, &lp, &lfos, &llr, &llphi;
  tk::RadioGroup& Pattern;    // "Solid", "Dots"
  tk::CheckBox& StraightLinesOnly1;
  // ---- group "EPS Border"
  tk::Edit &Edit3, &Edit2, &Edit4, &Edit5, &Edit7, &Edit8, &Edit9;
  // ---- sizes and switches
  tk::Edit &Edit11, &Edit12;
  tk::CheckBox &RGBColors, &effect3d;
  // ---- group "Background Colors"
  tk::Edit &Edit6, &bck_col1, &bck_col2;
  tk::RadioGroup& Gradients;  // "None", "Linear", "Radial"

  int WindowColor = 9146230;
  TForm13* Picker = nullptr;  // the colour picker that the colour fields open

  // ---- hooks and handlers
  void FormCreate();
  // Reads the window's keys from a settings file; a file that cannot be opened changes nothing.
  void ReadExportDefaultsSettings(const std::string& fileName);
  void ReadExportDefaultsSettings(const SettingsFile& file);
  // A colour field's click: shows the picker for that field (its Tag) with the field's colour selected.
  void OpenPicker(int tag, const tk::Edit& field);
  // A number field's click: asks for a real number with the prompt as the dialog's title.
  void EditNumberField(tk::Edit& field, const std::string& prompt);
  void Edit1Click();
  void lrChange();
  // The colour field a picker Tag serves (1 ic, 2 bc, 3 lc, 4 linc, 5 arcc, 6 llc, 8 Edit6, 9 Edit7,
  // 10 bck_col1, 11 bck_col2); null for any other Tag.
  tk::Edit* FieldOfTag(int tag);
  // Shows a colour name in a field as its kind says (background or text colour).
  void ShowFieldColor(int tag, const std::string& name);

 private:
  void RefreshLabelBackground();
  // ShowFieldColor without the label background, which the caller refreshes; false for a Tag of no field.
  bool PaintFieldColor(int tag, const std::string& name);
  // The colour a field's name stands for, kept for the name the field showed last (a settings load
  // gives most fields the names they show).
  struct NamedFieldColor {
    std::string name;
    int value = 0;
    bool known = false;
  };
  std::array<NamedFieldColor, 12> fieldColors_;
  Program& p_;
};

class TForm13 : public tk::Form {
 public:
  explicit TForm13(TForm10& defaults);
  tk::ListBox& ListaBarv;  // the 97 named colours and "No"; Tag = the field served
  int Tag = 0;
  void FormCreate();
  // Selects the first item equal to the name, else the last one ("No").
  void ShowColourInPicker(const std::string& name);
  // Applies the selected colour to the field that the Tag names.
  void ListaBarvClick();

 private:
  TForm10& defaults_;
};

}  // namespace tulvo
