// The network listing of the network view window: a network shown as text, either as lists of its
// out-neighbours and edge neighbours or, for a small network with vertex records, as a binary or valued
// matrix in which multiple lines are summed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/components.h"

namespace tulvo {

class Core;
struct Network;

// The parts of the network window the listing writes into: the window (shown, captioned), its memo
// (cleared and filled) and its line list (hidden).
struct NetworkView {
  tk::Form& window;
  tk::Memo& Memo1;
  tk::Control& Lineslist;
};

// Asks for the presentation (a matrix is offered below 100 vertices with vertex records) and, for lists
// of more than 100 vertices, for the range of vertices; then lists the network in the view. With "Auto
// Report?" on, a complete listing also goes to the report file. A cancelled prompt ends the command.
void ViewNetworkInReport(Core& p, const Network& net, const NetworkView& view);

// The listing's own parts, for the view and its tests: the lists of vertices first..last, and the
// matrix of presentation type 1 (binary) or 2 (valued) with its column width and decimals. `ask` is
// put the continue question; false stops the lists where they are.
bool ListNetworkLines(const Network& net, int first, int last, std::vector<std::string>& out,
                      const std::function<bool()>& ask);
void ListNetworkMatrix(const Network& net, int type, int width, int decimals, std::vector<std::string>& out);

}  // namespace tulvo
