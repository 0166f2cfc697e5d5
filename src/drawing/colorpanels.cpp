/*
 * Shows one of the three class colour maps on the 40 panels of Form9 and edits it in place. The
 * Tag of PartitionColors1 is the shared state that picks the map: Open sets it, and panel clicks
 * and presets look the map up again when they run. A click swaps two entries, a preset replaces
 * the whole map, and the changed panels are repainted.
 */
#include "drawing/colorpanels.h"

#include <string>

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "model/prompts.h"
#include "run/program.h"

namespace tulvo {

namespace {

bool IsDark(uint8_t entry) {
  switch (entry) {
    case 4: case 8: case 9: case 12: case 13: case 14: case 18: case 33: case 35: case 37: case 39: return true;
    default: return false;
  }
}

void PaintColorPanel(tk::Button& panel, int k, const ClassColorMap& map) {
  const tipbarva c = GetClassColor(k, map);
  panel.SetColor(c.i);
  panel.SetHint(std::string(c.s));
  tk::FontSpec f = panel.Font();
  // The caption follows the table row that the class maps to, not the class itself; k indexes the
  // map directly and must lie in 0..39.
  f.color = IsDark(map[size_t(k)]) ? 16777215 : 0;
  panel.SetFont(f);
}

void Open(Program& p, int tag, const char* defaults, const char* copy) {
  p.Form8->PartitionColors1.Tag = tag;
  OptionsWindow& o = *p.Form9;
  o.Button1.SetCaption(defaults);
  o.Button5.SetCaption(copy);
  // The map is found through the Tag, so the Tag has to be set before this call.
  PaintPartitionColorPanels(p, EditedClassColorMap(p));
  o.ShowGroup(o.GroupBox3);
}

}  // namespace

ClassColorMap& EditedClassColorMap(Program& p) {
  ClassColorMaps& m = p.Form8->Colors;
  const int tag = p.Form8->PartitionColors1.Tag;
  return tag == 1 ? m.PartitionColors : tag == 2 ? m.PartitionColors2 : m.RelationColors;
}

void PaintPartitionColorPanels(Program& p, const ClassColorMap& map) {
  for (int k = 0; k < 40; ++k) PaintColorPanel(*p.Form9->ColorPanels[size_t(k)], k, map);
}

bool AskClassForColor(Program& p, int k, ClassColorMap& map) {
  const uint8_t c = map[size_t(k)];
  int j = k;
  do {
    if (!InputInteger(p.dialogs, "Input cluster number between 0 and 39  ", "Selected color should represent cluster ",
                      j))
      return false;
  } while (j < 0 || j > 39);
  // With map[3] = 3 and map[7] = 7, answering 7 on panel 3 leaves 7 in entry 3 and 3 in entry 7.
  // Answering k itself changes nothing.
  map[size_t(k)] = map[size_t(j)];
  map[size_t(j)] = c;
  // The answered class's panel shows its new colour (the blink).
  PaintColorPanel(*p.Form9->ColorPanels[size_t(j)], j, map);
  return true;
}

void ApplyColorPreset(Program& p, int button) {
  ClassColorMaps& maps = p.Form8->Colors;
  ClassColorMap& map = EditedClassColorMap(p);
  switch (button) {
    case 1: {
      const ClassColorMaps start;
      // The font map starts with the same swaps as the relation map, so one default serves both.
      map = &map == &maps.PartitionColors ? start.PartitionColors : start.RelationColors;
      break;
    }
    case 2: {
      // Each row 0..39 occurs exactly once, so no two classes share a row; class 0 takes row 32,
      // class 1 row 13.
      const uint8_t grey[40] = {32, 13, 34, 6,  39, 0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 14, 15, 16, 17,
                                18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 12, 33, 35, 36, 37, 38};
      for (size_t k = 0; k < 40; ++k) map[k] = grey[k];
      break;
    }
    case 3: {
      const uint8_t grey[40] = {6, 36, 32, 38, 34, 12, 33, 39, 35, 37, 13, 0,  1,  2,  3,  4,  5,  7,  8,  9,
                                10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
      for (size_t k = 0; k < 40; ++k) map[k] = grey[k];
      break;
    }
    case 5:
      // The vertex map copies the relation map; the font and relation maps both copy the vertex
      // map.
      map = &map == &maps.PartitionColors ? maps.RelationColors : maps.PartitionColors;
      break;
    default: return;
  }
  PaintPartitionColorPanels(p, map);
}

void WireClassColorPanels(Program& p) {
  if (p.Form8 == nullptr || p.Form9 == nullptr) return;
  OptionsWindow& o = *p.Form9;
  for (int k = 0; k < 40; ++k) {
    tk::Button& panel = *o.ColorPanels[size_t(k)];
    panel.OnClick = [&p, k, &panel] {
      ClassColorMap& map = EditedClassColorMap(p);
      if (AskClassForColor(p, k, map)) PaintColorPanel(panel, k, map);
    };
  }
  o.Button1.OnClick = [&p] { ApplyColorPreset(p, 1); };
  o.Button2.OnClick = [&p] { ApplyColorPreset(p, 2); };
  o.Button3.OnClick = [&p] { ApplyColorPreset(p, 3); };
  o.Button5.OnClick = [&p] { ApplyColorPreset(p, 5); };
  TForm8& d = *p.Form8;
  d.Vertices2.OnClick = [&p] { Open(p, 1, "Default Vertex Colors", "Vertex Colors <- Relation Colors"); };
  d.Font2.OnClick = [&p] { Open(p, 2, "Default Font Colors", "Font Colors <- Vertex Colors"); };
  d.RelationColors1.OnClick = [&p] { Open(p, 0, "Default Relation Colors", "Relation Colors <- Vertex Colors"); };
}

}  // namespace tulvo
