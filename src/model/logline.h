// Appending a command's line to the session log (or to the macro file being recorded). The file is opened,
// written and closed each time, so that it is complete on disk after every command.
#pragma once

#include <string>

namespace tulvo {

class Core;

// Appends one line to the open log (nothing when none is open). Control characters are written as blanks,
// so that data can never break a macro line in two.
void AppendToLog(Core& p, const std::string& line);

}  // namespace tulvo
