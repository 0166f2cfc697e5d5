// The boundary of a command: an allocation that fails anywhere inside it ends that command the way a read
// error does, not the program. "Not enough memory!" is shown, the objects the command had made so far are
// disposed of and their numbers given back, a file being written is dropped (the old one stays) and the
// report block is closed.
#pragma once

#include <functional>

#include "toolkit/components.h"

namespace tulvo {

class Core;

// Runs the command and returns its result; false after a failed allocation.
bool RunGuarded(Core& p, const std::function<bool()>& command);
// Puts the click handler of every item below root (and of the given buttons) inside the boundary; a
// window calls it once its handlers are set.
void GuardMenu(Core& p, tk::MenuItem& root, std::initializer_list<tk::Button*> buttons = {});

}  // namespace tulvo
