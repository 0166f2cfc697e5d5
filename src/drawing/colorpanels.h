// The class colour panels of the Options window: one of the three class colour maps shown as 40
// coloured panels, a click that exchanges the colours of two classes, and the preset maps. The drawing
// window's Colors > Partition Colors > for Vertices, for Font and Colors > Relation Colors open them.
#pragma once

#include <array>
#include <cstdint>

namespace tulvo {

class Program;

using ClassColorMap = std::array<uint8_t, 40>;

// The map being edited, chosen by the Tag of the drawing window's item Partition Colors: 1 the vertex
// map, 2 the font map, any other the relation map.
ClassColorMap& EditedClassColorMap(Program& p);
// Paints the 40 panels from the map: colour, hint (the colour's name) and a white caption on dark colours.
void PaintPartitionColorPanels(Program& p, const ClassColorMap& map);
// Exchanges entries k and the asked class j of the edited map; false on Cancel (nothing changed).
bool AskClassForColor(Program& p, int k, ClassColorMap& map);
// The presets: 1 default colours, 2 and 3 the grey scales, 5 copy from the other map.
void ApplyColorPreset(Program& p, int button);
// Connects the panels, the presets and the drawing window's three opening commands.
void WireClassColorPanels(Program& p);

}  // namespace tulvo
