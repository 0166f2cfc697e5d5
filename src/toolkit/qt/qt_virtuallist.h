// The Qt side of the virtual list box: a list view over a model that formats a row only when the view
// asks for it, and the standard icons of the speed buttons.
#pragma once

#include <functional>
#include <string>

#include "toolkit/components.h"

class QIcon;
class QWidget;

namespace tulvo::tk {

// The widget of a virtual list; `live` tells whether user actions may reach the component.
QWidget* MakeVirtualListWidget(QWidget* parent, VirtualListBox& list, std::function<bool()> live);
// Mirrors a change of the component into its widget.
void ApplyVirtualList(QWidget* widget, VirtualListBox& list, Prop what);
// The widget of a virtual grid: a table view whose cells the grid formats when shown, edited in place with
// every change of the editor's text handed to the grid at once.
QWidget* MakeVirtualGridWidget(QWidget* parent, VirtualGrid& grid, std::function<bool()> live);
void ApplyVirtualGrid(QWidget* widget, VirtualGrid& grid, Prop what);
// The platform's standard icon for a speed button's glyph ("open", "save", "edit"); a null icon for others.
QIcon SpeedButtonIcon(QWidget* widget, const std::string& glyph);

}  // namespace tulvo::tk
