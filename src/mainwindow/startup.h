// Program start: the windows' creation handlers in their fixed order.
#pragma once

namespace tulvo {

class Program;

// Runs the creation handlers: the main window's first (it settles the working directory, opens the session
// log and the report file), then those of the other windows, which read their keys from the settings file
// in that directory.
void CreateWindows(Program& p);

}  // namespace tulvo
